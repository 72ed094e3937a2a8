/*
 * Reads a whole disk file through a Win32 handle and tells a missing file apart from an unreadable
 * one; bytes gathered before a failed read are dropped, so partial content is not returned.
 */
#include "core/system/FileBytes.h"

#include <windows.h>

namespace lexenta {

FileBytes ReadFileBytes(const std::filesystem::path& path)
{
    // Other programs may hold the file open for writing, or be about to rename over it.
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? FileReadStatus::Missing : FileReadStatus::Unreadable, {}};
    }

    FileBytes result{FileReadStatus::Unreadable, {}};
    LARGE_INTEGER size{};
    // Pipes and character devices such as NUL can be opened too; they are turned away here with
    // the status still Unreadable.
    if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileSizeEx(file, &size)) {
        result.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
        char buffer[65536];
        for (;;) {
            DWORD count = 0;
            if (!::ReadFile(file, buffer, sizeof buffer, &count, nullptr)) {
                result.bytes.clear();
                break;
            }
            // A successful read of zero bytes means end of file; an empty file gets here on the
            // first pass.
            if (count == 0) {
                result.status = FileReadStatus::Read;
                break;
            }
            result.bytes.append(buffer, count);
        }
    }
    ::CloseHandle(file);
    return result;
}

}  // namespace lexenta
