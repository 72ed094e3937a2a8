#pragma once

class QWebEnginePage;

namespace lexenta {

// Answers every request of the page for a device, the screen, notifications or the location with a
// refusal, as the user would who never grants a dictionary page any of them. Qt WebEngine changed how
// a page asks in 6.8; the build takes the one source that fits the Qt it builds with.
void RefuseDevicePermissions(QWebEnginePage& page);

}  // namespace lexenta
