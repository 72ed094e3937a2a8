#include "core/system/AtomicFile.h"

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <system_error>

namespace lexenta {
namespace {

// The attributes a user sets on a file and expects to keep across a save.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The file a path finally names: a symbolic link stays in place and its target is replaced.
std::optional<std::filesystem::path> ResolveLinks(const std::filesystem::path& path, DWORD attributes)
{
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return path;
    const HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::wstring target(MAX_PATH, L'\0');
    DWORD length =
        ::GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), FILE_NAME_NORMALIZED);
    if (length >= target.size()) {
        target.resize(length);
        length =
            ::GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(file);
    if (length == 0 || length >= target.size())
        return std::nullopt;
    target.resize(length);
    return std::filesystem::path(target);
}

bool WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

std::wstring TemporaryPrefix(const std::filesystem::path& target)
{
    return L"." + target.filename().wstring() + L".tmp-";
}

struct TemporaryFile {
    std::filesystem::path path;
    HANDLE handle = INVALID_HANDLE_VALUE;
};

// A new file beside `target`, carrying the attributes the target has.
std::optional<TemporaryFile> CreateBeside(const std::filesystem::path& target, DWORD attributes)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        TemporaryFile temporary;
        temporary.path = target;
        temporary.path.replace_filename(TemporaryPrefix(target) + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                        std::to_wstring(counter++));
        temporary.handle = ::CreateFileW(temporary.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes, nullptr);
        if (temporary.handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS)
            continue;
        if (temporary.handle == INVALID_HANDLE_VALUE)
            return std::nullopt;
        return temporary;
    }
    return std::nullopt;
}

bool HasEnded(DWORD processId)
{
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD exitCode = 0;
    const bool ended = ::GetExitCodeProcess(process, &exitCode) && exitCode != STILL_ACTIVE;
    ::CloseHandle(process);
    return ended;
}

// A save killed before its rename leaves its temporary file behind, named after the process that
// wrote it. Once that process is gone, nobody will finish it. A live writer holds its file open
// without sharing, so even a recycled process id cannot lose it a file still being written.
void RemoveAbandonedTemporaries(const std::filesystem::path& target)
{
    const std::wstring prefix = TemporaryPrefix(target);
    const std::filesystem::path folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::wstring name = entry.path().filename().wstring();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::wstring owner = name.substr(prefix.size(), name.find(L'-', prefix.size()) - prefix.size());
        if (owner.empty() || owner.find_first_not_of(L"0123456789") != std::wstring::npos || owner.size() > 9)
            continue;
        if (HasEnded(static_cast<DWORD>(std::stoul(owner))))
            ::DeleteFileW(entry.path().c_str());
    }
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::path target = path;
    DWORD kept = 0;
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        const auto resolved = ResolveLinks(path, attributes);
        if (!resolved)
            return false;
        target = *resolved;
        attributes = ::GetFileAttributesW(target.c_str());
        // The read-only attribute is the user's "do not change"; a rename would slip past it.
        constexpr DWORD kRefused = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kRefused) != 0)
            return false;
        kept = attributes & kKeptAttributes;
    } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
        return false;
    }

    auto temporary = CreateBeside(target, kept);
    if (!temporary)
        return false;
    const bool flushed = WriteAll(temporary->handle, bytes) && ::FlushFileBuffers(temporary->handle);
    const bool closed = ::CloseHandle(temporary->handle);
    // One rename, so that the old file stays whole until the new one takes its name. ReplaceFileW
    // would also carry the old file's security descriptor over, but one of its failures leaves
    // neither file under the target's name.
    if (!flushed || !closed ||
        !::MoveFileExW(temporary->path.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temporary->path.c_str());
        return false;
    }
    RemoveAbandonedTemporaries(target);
    return true;
}

}  // namespace lexenta
