/*
 * Keeps the window's position and last dictionary in an ini file, whose path depends on where the
 * user may write. Each write starts from an IniFile on the same path, sets its own keys and ends
 * in UpdateMakingFolders, which makes missing folders before the file is updated.
 */
#include "core/WindowSettings.h"

#include "core/IniFile.h"

#include <system_error>

namespace lexenta {
namespace {

constexpr std::string_view kFormSection = "FormPos";
constexpr std::string_view kLeftKey = "Left";
constexpr std::string_view kTopKey = "Top";
constexpr std::string_view kDicSection = "Dic";
constexpr std::string_view kLastDicKey = "LastDic";
constexpr std::string_view kUserSettingsFolder = "Lexenta";

// Makes the missing folders above `file`, outermost first. The settings are the user's own, so a
// folder made for them is the user's alone, as the desktop's base directory rules ask. Another copy
// making the same folder at the same moment is no failure.
bool MakeFoldersFor(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path();
    std::error_code error;
    // The recursion ends at an empty parent (a bare file name), at a root, which is its own
    // parent, or at a folder that exists. A folder that cannot be examined counts as missing, and
    // the attempt to create it decides.
    if (folder.empty() || folder == file || std::filesystem::is_directory(folder, error))
        return true;
    if (!MakeFoldersFor(folder))
        return false;
    // A false result without an error means the folder was already there, as when another copy
    // made it first.
    if (!std::filesystem::create_directory(folder, error))
        return !error && std::filesystem::is_directory(folder, error);
    // Reached only for a folder made by this call, so one that existed keeps its permissions.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return !error;
}

void UpdateMakingFolders(IniFile& ini, const std::filesystem::path& settingsFile)
{
    if (!MakeFoldersFor(settingsFile))
        throw IniWriteError(settingsFile);
    ini.UpdateFile();
}

}  // namespace

std::filesystem::path SettingsPathFor(const std::filesystem::path& programFile)
{
    std::filesystem::path settings = programFile;
    // Appends to the whole name, where replace_extension would drop an existing ending: "a.exe"
    // becomes "a.exe.ini".
    settings += ".ini";
    return settings;
}

std::filesystem::path SettingsPathFor(const std::filesystem::path& programFile, bool programFolderWritable,
                                      const std::optional<std::filesystem::path>& userConfigFolder)
{
    if (programFolderWritable || !userConfigFolder)
        return SettingsPathFor(programFile);
    // Only the file name is joined, since an absolute path on the right of "/" would replace the
    // folders before it.
    return *userConfigFolder / kUserSettingsFolder / SettingsPathFor(programFile.filename());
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
    UpdateMakingFolders(ini, settingsFile);
}

void WriteLastDic(const std::filesystem::path& settingsFile, DictionaryIndex lastDic)
{
    IniFile ini(settingsFile);
    ini.WriteInteger(kDicSection, kLastDicKey, lastDic);
    UpdateMakingFolders(ini, settingsFile);
}

}  // namespace lexenta
