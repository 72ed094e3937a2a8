#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace lexenta::test {

// What a check run in a child process found wrong; empty when everything held.
class ChildReport {
public:
    void Expect(bool holds, std::string_view what);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Runs `body` in a forked child, so that whatever it does to the process (its mounts, its user)
// ends with it. Returns the child's report, or why the child did not finish.
std::string RunInChild(const std::function<void(ChildReport&)>& body);

// Gives the calling child its own mount namespace where it may mount filesystems: directly when it
// is root, otherwise inside a new user namespace that maps it to root. Nothing mounted there is seen
// outside, and it all goes away when the child ends, however it ends. Returns false on failure.
bool EnterPrivateMountNamespace(ChildReport& report);

// Makes the calling child an ordinary user for whom file modes count, handing it `folder`.
// A child that is not root already is one.
bool BecomeOrdinaryUser(const std::filesystem::path& folder, ChildReport& report);

// Mount helpers for a child inside its private mount namespace.
bool MountTmpfs(const std::filesystem::path& mountPoint, std::string_view size, ChildReport& report);
bool RemountReadOnly(const std::filesystem::path& mountPoint, ChildReport& report);

}  // namespace lexenta::test
