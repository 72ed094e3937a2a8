/*
 * Maps the window position and the last dictionary onto integer keys of an IniFile, under the
 * sections FormPos and Dic. Each call that reads or writes settings opens the file anew; the
 * writers change that copy in memory and must finish with UpdateFile, without which nothing
 * reaches the disk.
 */
#include "dictionary/WindowSettings.h"

#include "dictionary/IniFile.h"

namespace lexenta {
namespace {

constexpr std::string_view kFormSection = "FormPos";
constexpr std::string_view kLeftKey = "Left";
constexpr std::string_view kTopKey = "Top";
constexpr std::string_view kDicSection = "Dic";
constexpr std::string_view kLastDicKey = "LastDic";

}  // namespace

std::filesystem::path SettingsPathFor(const std::filesystem::path& programFile)
{
    std::filesystem::path settings = programFile;
    // Appends to the file name itself, where "/=" would add a path component: "lexenta.exe"
    // becomes "lexenta.exe.ini".
    settings += ".ini";
    return settings;
}

WindowSettings ReadWindowSettings(const std::filesystem::path& settingsFile)
{
    const WindowSettings defaults;
    const IniFile ini(settingsFile);
    WindowSettings settings;
    settings.left = ini.ReadInteger(kFormSection, kLeftKey, defaults.left);
    settings.top = ini.ReadInteger(kFormSection, kTopKey, defaults.top);
    settings.lastDic = ini.ReadInteger(kDicSection, kLastDicKey, defaults.lastDic);
    return settings;
}

void WriteWindowSettings(const std::filesystem::path& settingsFile, const WindowSettings& settings)
{
    IniFile ini(settingsFile);
    ini.WriteInteger(kFormSection, kLeftKey, settings.left);
    ini.WriteInteger(kFormSection, kTopKey, settings.top);
    ini.WriteInteger(kDicSection, kLastDicKey, settings.lastDic);
    ini.UpdateFile();
}

void WriteLastDic(const std::filesystem::path& settingsFile, DictionaryIndex lastDic)
{
    IniFile ini(settingsFile);
    ini.WriteInteger(kDicSection, kLastDicKey, lastDic);
    ini.UpdateFile();
}

}  // namespace lexenta
