#pragma once

#include <QApplication>
#include <QByteArray>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lexenta {

// The program's command line with the web engine's switches added. Qt WebEngine reads its switches
// from the application's command line, after "--webEngineArgs", so they need no change to the
// environment that the programs started later (the user's browser, for a link) inherit. Switches the
// user gives after "--webEngineArgs" come after these and win. The engine would take the user's
// QTWEBENGINE_CHROMIUM_FLAGS (`usersFlags`) instead of every switch on the command line, so those go
// on the command line too, after ours and before the user's own command-line switches.
class WebEngineArguments {
public:
    WebEngineArguments(const std::vector<std::string>& commandLine, const std::optional<std::string>& usersFlags);

    // For the application object, which keeps both for its whole life.
    int& Count() { return count_; }
    char** Values() { return values_.data(); }

private:
    std::vector<QByteArray> arguments_;
    std::vector<char*> values_;
    int count_ = 0;
};

// The user's QTWEBENGINE_CHROMIUM_FLAGS; nothing when it is not set.
std::optional<std::string> UsersEngineFlags();

// The application object, made with what the web engine and the display connection read while it is
// constructed. The user's QTWEBENGINE_CHROMIUM_FLAGS, which `arguments` carry, is taken out of this
// process's environment first, so that the engine reads the command line; programs started later get
// the user's environment as it was (see OpenInDefaultBrowser). The rest of the environment is exactly
// the user's again when it returns, before the engine starts any thread of its own.
std::unique_ptr<QApplication> CreateWebEngineApplication(WebEngineArguments& arguments);

// Starts the web engine, before the first page exists. With `pageAccessibility` the pages are
// open to assistive technology, which Qt WebEngine 6.4 decides once, as it starts, and which
// costs the engine work; the environment the user's programs inherit is left as it was.
void StartWebEngine(bool pageAccessibility);

}  // namespace lexenta
