#include "core/system/UserFolders.h"

#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace lexenta {
namespace {

// The base directory rules take only absolute paths from the environment; a relative one would
// name a different folder from every working folder, so it counts as unset.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> HomeFolder()
{
    if (auto home = AbsoluteFromEnvironment("HOME"))
        return home;
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> UserConfigFolder()
{
    // Written by hand: Qt's QStandardPaths (6.4) takes a relative XDG_CONFIG_HOME as it is.
    if (auto configHome = AbsoluteFromEnvironment("XDG_CONFIG_HOME"))
        return configHome;
    if (auto home = HomeFolder())
        return *home / ".config";
    return std::nullopt;
}

bool MayReplaceFilesIn(const std::filesystem::path& folder)
{
    // Making a file needs write access to the folder, and reaching it search access.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace lexenta
