#include "core/system/UserFolders.h"

#include <windows.h>

#include <shlobj.h>

#include <string>

namespace lexenta {

// The user's roaming application data folder (%APPDATA%), where Windows programs keep their
// settings.
std::optional<std::filesystem::path> UserConfigFolder()
{
    PWSTR folder = nullptr;
    if (FAILED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder))) {
        ::CoTaskMemFree(folder);
        return std::nullopt;
    }
    std::filesystem::path path(folder);
    ::CoTaskMemFree(folder);
    return path;
}

// Asks the system by doing it: a file made there and renamed over another, then both removed.
// The folder's access rights, a read-only medium and whatever else stands in the way all answer.
bool MayReplaceFilesIn(const std::filesystem::path& folder)
{
    const std::wstring stem = (folder / (L".lexenta-probe-" + std::to_wstring(::GetCurrentProcessId()))).wstring();
    const std::wstring first = stem + L"-1";
    const std::wstring second = stem + L"-2";
    for (const std::wstring& name : {first, second}) {
        const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            ::DeleteFileW(first.c_str());
            return false;
        }
        ::CloseHandle(file);
    }
    const bool replaced = ::MoveFileExW(first.c_str(), second.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
    ::DeleteFileW(first.c_str());
    ::DeleteFileW(second.c_str());
    return replaced;
}

}  // namespace lexenta
