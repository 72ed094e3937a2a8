#pragma once

#include <QString>

namespace lexenta {

// What standard error says when a close ends the program because nothing could call the window
// back. `portalKey`: the hotkey is the one the desktop's portal lends, whose working is known only
// once a press arrives; otherwise it is the program's own grab, which another program may hold.
QString NoWayBackNotice(bool portalKey);

}  // namespace lexenta
