/*
 * Builds the message in two steps: it picks the reason why the hotkey cannot be counted on, then
 * sets that reason and the command that calls the window back into the surrounding text.
 */
#include "linux/app/NoWayBackNotice.h"

#include "linux/platform/dbus/ApplicationService.h"

namespace lexenta {

QString NoWayBackNotice(bool portalKey)
{
    const QString why =
        portalKey
            ? QStringLiteral("Ctrl+Shift+D has not been shown to reach Lexenta. Another program may hold the key; a "
                             "key the desktop keeps for Lexenta through its portal counts once it has been pressed "
                             "(or, on Plasma, once kglobalaccel has it).")
            : QStringLiteral("Ctrl+Shift+D could not be had: another program may hold it.");
    // Passing both texts to one arg call fills %1 and %2 together, so a "%2" inside the first is
    // not replaced.
    return QStringLiteral("Lexenta: closing the window ended Lexenta, as nothing could have called the window back: no "
                          "tray icon shows, and %1 To call the window back with a key of your own, bind one in the "
                          "desktop's keyboard settings to this command:\n    %2")
        .arg(why, ApplicationService::ActivationCommand(QStringLiteral(LEXENTA_APP_ID)));
}

}  // namespace lexenta
