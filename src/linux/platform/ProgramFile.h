#pragma once

#include <QString>

#include <filesystem>

namespace lexenta {

// The running program file's full path, resolved by the system rather than from argv[0] or the
// current folder, as it was when the process started (an upgrade may replace the file meanwhile).
std::filesystem::path ProgramFilePath();

// The application title derived from a program file's name: the name without its folder and without
// everything from the first dot, every character after the first in lower case ("AbcDef.exe" gives
// "Abcdef").
QString ApplicationTitleFor(const std::filesystem::path& programFile);

// This process's title; it captions message boxes and is the tray icon's tooltip.
const QString& ApplicationTitle();

}  // namespace lexenta
