#pragma once

#include <string>
#include <vector>

namespace lexenta {

// What the session offers, as the environment tells it.
struct SessionDisplays {
    bool wayland = false;         // WAYLAND_DISPLAY is set: a Wayland session
    bool x11 = false;             // DISPLAY is set: an X server, Xwayland in a Wayland session
    bool platformChosen = false;  // QT_QPA_PLATFORM is set: the user chose Qt's platform
};

SessionDisplays SessionDisplaysFromEnvironment();

// The command line QApplication is given. In a Wayland session with Xwayland, the windows run on
// Xwayland unless the user chose otherwise (QT_QPA_PLATFORM or -platform): there a program can
// place its window, keep it off the task bar and have it keep a fixed size, none of which a
// Wayland client may. The choice goes on the command line rather than into the environment, so
// that the programs we start (the user's browser) get the user's own environment.
std::vector<std::string> QtArguments(const std::vector<std::string>& arguments, const SessionDisplays& session);

}  // namespace lexenta
