#pragma once

#include <filesystem>
#include <string>

namespace lexenta::win32 {

// The running program file's full path, as the system knows it.
std::filesystem::path ProgramFilePath();

// The application title from a program file's name, with the system's lower case.
std::wstring ApplicationTitleFor(const std::filesystem::path& programFile);

// This process's title; it captions message boxes and is the tray icon's tooltip.
const std::wstring& ApplicationTitle();

}  // namespace lexenta::win32
