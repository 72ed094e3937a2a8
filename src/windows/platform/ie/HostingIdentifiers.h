#pragma once

#include <windows.h>

namespace lexenta::win32 {

// Identifiers of the engine's hosting conventions that mingw-w64's headers name but its libraries
// do not define, as Microsoft documents them.

// The command group of the engine's own commands (copy, select all, ...), CGID_MSHTML.
inline constexpr GUID kMshtmlCommands = {0xDE4BA900, 0x59CA, 0x11CF, {0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// The command group in which the engine asks its host before it shows a dialog of its own,
// CGID_DocHostCommandHandler.
inline constexpr GUID kDocHostCommands = {0xF38BC242, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};

// The service through which the engine hands a download to its host, SID_SDownloadManager: the
// download manager interface's own identifier.
inline constexpr GUID kDownloadManagerService = {
    0x988934A4, 0x064B, 0x11D3, {0xBB, 0x80, 0x00, 0x10, 0x4B, 0x35, 0xE7, 0xF9}};

}  // namespace lexenta::win32
