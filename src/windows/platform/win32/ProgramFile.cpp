/*
 * Finds the path of the running program and derives the application's title from its file name.
 */
#include "windows/platform/ProgramFile.h"

#include "core/ApplicationTitle.h"

#include <windows.h>

namespace lexenta::win32 {

std::filesystem::path ProgramFilePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit fills the whole buffer, so only a smaller length is complete;
        // otherwise the buffer doubles from 260 to 520 and so on. A failure returns 0 and yields
        // an empty path.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ApplicationTitleFor(const std::filesystem::path& programFile)
{
    const auto lowerCase = [](std::u16string_view text) {
        std::wstring lower(text.begin(), text.end());
        if (!lower.empty())
            ::CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
        return std::u16string(lower.begin(), lower.end());
    };
    const std::wstring name = programFile.filename().wstring();
    const std::u16string title = ApplicationTitleFromFileName(std::u16string(name.begin(), name.end()), lowerCase);
    return {title.begin(), title.end()};
}

const std::wstring& ApplicationTitle()
{
    // Worked out on the first call and kept, so the returned reference stays valid.
    static const std::wstring title = ApplicationTitleFor(ProgramFilePath());
    return title;
}

}  // namespace lexenta::win32
