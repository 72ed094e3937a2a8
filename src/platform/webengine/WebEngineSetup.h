#pragma once

#include <QApplication>
#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

namespace lexenta {

// The program's command line with the web engine's switches added. Qt WebEngine reads its switches
// from the application's command line, after "--webEngineArgs", so they need no change to the
// environment that the programs started later (the user's browser, for a link) inherit. A user's own
// QTWEBENGINE_CHROMIUM_FLAGS replaces them all, as the engine does for any program; switches the user
// gives after "--webEngineArgs" come after these and win.
class WebEngineArguments {
public:
    explicit WebEngineArguments(const std::vector<std::string>& commandLine);

    // For the application object, which keeps both for its whole life.
    int& Count() { return count_; }
    char** Values() { return values_.data(); }

private:
    std::vector<QByteArray> arguments_;
    std::vector<char*> values_;
    int count_ = 0;
};

// The application object, made with what the web engine and the display connection read while it is
// constructed. When it returns, the environment is exactly the user's again, before the engine starts
// any thread of its own.
std::unique_ptr<QApplication> CreateWebEngineApplication(WebEngineArguments& arguments);

// Starts the web engine, before the first page exists. With `pageAccessibility` the pages are
// open to assistive technology, which Qt WebEngine 6.4 decides once, as it starts, and which
// costs the engine work; the environment the user's programs inherit is left as it was.
void StartWebEngine(bool pageAccessibility);

}  // namespace lexenta
