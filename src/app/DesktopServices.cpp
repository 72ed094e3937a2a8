#include "app/DesktopServices.h"

#include "dictionary/WindowSettings.h"
#include "platform/none/GlobalHotkeyNone.h"
#include "platform/none/TrayHostNone.h"
#include "platform/ProgramFile.h"
#include "platform/webengine/WebEngineBrowserView.h"
#include "platform/x11/GlobalHotkeyX11.h"
#include "platform/x11/TrayHostX11.h"
#include "platform/x11/XcbConnection.h"

namespace lexenta {

TfrmMain::Services DesktopServices()
{
    const bool x11 = xcb::Connection() != nullptr;
    // The values are matched by position, so their order must follow the fields of Services.
    return {
        CreateWebBrowserView,
        x11 ? CreateGlobalHotkeyX11() : CreateGlobalHotkeyNone(),
        x11 ? CreateTrayHostX11() : CreateTrayHostNone(),
        SettingsPathFor(ProgramFilePath()),
    };
}

}  // namespace lexenta
