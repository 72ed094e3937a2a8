/*
 * Turns environment variables into flags, then uses them to decide whether Qt's command line gets
 * "-platform xcb" added or stays as it was.
 */
#include "linux/app/QtPlatformChoice.h"

#include <QtGlobal>

#include <algorithm>

namespace lexenta {

SessionDisplays SessionDisplaysFromEnvironment()
{
    // A variable that is set but empty counts as not set.
    return {
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
        !qEnvironmentVariableIsEmpty("DISPLAY"),
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"),
    };
}

std::vector<std::string> QtArguments(const std::vector<std::string>& arguments, const SessionDisplays& session)
{
    const bool platformArgument = std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument == "-platform" || argument == "--platform";
    });
    if (!session.wayland || !session.x11 || session.platformChosen || platformArgument || arguments.empty())
        return arguments;
    // The program name must stay first, so {"lexenta", "-x"} becomes {"lexenta", "-platform",
    // "xcb", "-x"}.
    std::vector<std::string> chosen{arguments.front(), "-platform", "xcb"};
    chosen.insert(chosen.end(), arguments.begin() + 1, arguments.end());
    return chosen;
}

}  // namespace lexenta
