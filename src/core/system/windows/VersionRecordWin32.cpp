/*
 * Takes a program's version from its VERSIONINFO resource by asking for the size, loading the
 * block and looking up its root, and returns nothing when a step fails.
 */
#include "core/system/VersionRecord.h"

#include <windows.h>

#include <vector>

namespace lexenta {

// The fixed part of the program file's VERSIONINFO resource, through the system's own reader.
std::optional<FileVersion> ReadFileVersion(const std::filesystem::path& programFile)
{
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(programFile.c_str(), &handle);
    if (size == 0)
        return std::nullopt;
    std::vector<BYTE> information(size);
    if (!::GetFileVersionInfoW(programFile.c_str(), 0, size, information.data()))
        return std::nullopt;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The lookup makes fixed point into the information buffer, so that vector must outlive it.
    if (!::VerQueryValueW(information.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
        length < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    // Each DWORD packs two parts: 0x00020005 gives 2 and 5.
    return FileVersion{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                       LOWORD(fixed->dwFileVersionLS)};
}

}  // namespace lexenta
