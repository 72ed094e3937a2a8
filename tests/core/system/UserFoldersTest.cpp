/*
 * Tests how the user's config folder is chosen and whether a folder is judged fit for replacing
 * files. The first suite changes environment variables through an Environment object, which
 * restores them when the test ends. The second needs changes of user or mounts that a process
 * cannot simply take back, so each case runs in a child process. Its findings come back as text,
 * and an empty report means success.
 */
#include "core/system/UserFolders.h"
#include "IsolatedProcess.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <pwd.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace lexenta {
namespace {

namespace fs = std::filesystem;
using test::ChildReport;
using test::TemporaryFolder;

// Sets or unsets variables for one test and puts them back afterwards.
class Environment {
public:
    ~Environment()
    {
        for (const auto& [name, value] : saved_) {
            // An empty optional means the variable did not exist, which is not the same as being
            // set to an empty string.
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    void Set(const std::string& name, const std::optional<std::string>& value)
    {
        // The pointer leads into the environment itself, so its text is copied before setenv or
        // unsetenv can change it.
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Looks up the effective user in the password database, independently of HOME. A user without an
// entry gives an empty path.
fs::path PasswordFileHome()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? fs::path(entry->pw_dir) : fs::path();
}

struct ConfigCase {
    const char* name;
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> home;
    // A function rather than a path, so the password database is consulted when the test runs and
    // not when the table is built.
    std::function<fs::path()> expected;
};

void PrintTo(const ConfigCase& c, std::ostream* out)
{
    *out << c.name;
}

class UserConfigFolderTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(UserConfigFolderTest, FollowsTheBaseDirectoryRules)
{
    Environment environment;
    // Both variables are set or unset in every case, so the environment of whoever runs the tests
    // cannot influence the answer.
    environment.Set("XDG_CONFIG_HOME", GetParam().xdgConfigHome);
    environment.Set("HOME", GetParam().home);
    EXPECT_EQ(UserConfigFolder(), std::optional<fs::path>(GetParam().expected()));
}

// The order these rows fix: an absolute XDG_CONFIG_HOME is used as it is, then .config under an
// absolute HOME, then .config under the password entry's home. Empty or relative values count as
// unset: "settings" with HOME at /home/kim gives /home/kim/.config, and HOME set to "kim" falls
// through to the password entry.
INSTANTIATE_TEST_SUITE_P(
    Environments, UserConfigFolderTest,
    ::testing::Values(
        ConfigCase{"XdgConfigHome", "/srv/kim/settings", "/home/kim", [] { return fs::path("/srv/kim/settings"); }},
        ConfigCase{"EmptyXdgConfigHome", "", "/home/kim", [] { return fs::path("/home/kim/.config"); }},
        ConfigCase{"RelativeXdgConfigHomeIsIgnored", "settings", "/home/kim",
                   [] { return fs::path("/home/kim/.config"); }},
        ConfigCase{"UnsetXdgConfigHome", std::nullopt, "/home/kim", [] { return fs::path("/home/kim/.config"); }},
        ConfigCase{"NoHomeVariable", std::nullopt, std::nullopt, [] { return PasswordFileHome() / ".config"; }},
        ConfigCase{"RelativeHome", std::nullopt, "kim", [] { return PasswordFileHome() / ".config"; }}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) { return info.param.name; });

// Each case prepares a folder in a child process of its own (as an ordinary user where modes are to
// count, or with a private mount namespace) and says whether a save may go there.
struct AccessCase {
    const char* name;
    // Runs inside the child. On failure it returns nothing, and the reason it recorded in child is
    // what fails the test.
    std::function<std::optional<fs::path>(const fs::path& scratch, ChildReport& child)> prepare;
    bool expected;
};

void PrintTo(const AccessCase& c, std::ostream* out)
{
    *out << c.name;
}

class MayReplaceFilesInTest : public ::testing::TestWithParam<AccessCase> {};

TEST_P(MayReplaceFilesInTest, AnswersForThisProcess)
{
    // Owned by the parent, so the folder outlives the child and is removed with the rights the
    // test started with.
    TemporaryFolder scratch;
    const std::string report = test::RunInChild([&](ChildReport& child) {
        // Without a folder the question is not asked, since its answer would say nothing about the
        // case.
        if (const auto folder = GetParam().prepare(scratch.Path(), child))
            child.Expect(MayReplaceFilesIn(*folder) == GetParam().expected, "wrong answer for " + folder->string());
    });
    EXPECT_EQ(report, "");
}

std::optional<fs::path> BindReadOnly(const fs::path& folder, ChildReport& child)
{
    // The order matters, and each step runs only if the one before succeeded. The private
    // namespace keeps the mounts out of the rest of the system. Binding the folder onto itself
    // turns it into a mount point, and only the remount makes it read-only, because Linux ignores
    // MS_RDONLY on the first bind.
    const bool bound = test::EnterPrivateMountNamespace(child) &&
                       ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                       ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    child.Expect(bound, "cannot bind the folder read-only");
    return bound ? std::optional(folder) : std::nullopt;
}

// Permission bits do not hold root back, so the cases that depend on them first become an ordinary
// user. OwnFolder keeps the user running the tests, and the missing folder must give false rather
// than an error.
INSTANTIATE_TEST_SUITE_P(
    Folders, MayReplaceFilesInTest,
    ::testing::Values(
        AccessCase{"OwnFolder", [](const fs::path& scratch, ChildReport&) { return std::optional(scratch); }, true},
        AccessCase{"OrdinaryUsersOwnFolder",
                   [](const fs::path& scratch, ChildReport& child) {
                       return test::BecomeOrdinaryUser(scratch, child) ? std::optional(scratch) : std::nullopt;
                   },
                   true},
        // The folder of an installed copy: there to read and run programs from, not to write.
        AccessCase{"SystemsProgramFolder",
                   [](const fs::path& scratch, ChildReport& child) {
                       return test::BecomeOrdinaryUser(scratch, child) ? std::optional(fs::path("/usr/bin"))
                                                                       : std::nullopt;
                   },
                   false},
        // Read-only mounts stop root too.
        AccessCase{"ReadOnlyMount", BindReadOnly, false},
        AccessCase{"MissingFolder",
                   [](const fs::path& scratch, ChildReport&) { return std::optional(scratch / "missing"); }, false}),
    [](const ::testing::TestParamInfo<AccessCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lexenta
