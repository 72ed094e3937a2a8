#include "windows/platform/ShellOpen.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace lexenta::win32 {

bool OpenInDefaultBrowser(std::wstring_view url)
{
    const std::wstring address(url);
    const auto result =
        reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOW));
    return result > 32;
}

}  // namespace lexenta::win32
