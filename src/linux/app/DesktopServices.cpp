#include "linux/app/DesktopServices.h"

#include "linux/app/NoWayBackNotice.h"

#include "core/WindowSettings.h"
#include "core/system/UserFolders.h"
#include "linux/platform/ProgramFile.h"
#include "linux/platform/common/MemoryMonitorFallback.h"
#include "linux/platform/common/TrayHostAnyOf.h"
#include "linux/platform/dbus/ApplicationService.h"
#include "linux/platform/gio/MemoryMonitorGio.h"
#include "linux/platform/none/GlobalHotkeyNone.h"
#include "linux/platform/none/TaskBarNone.h"
#include "linux/platform/none/WindowActivationNone.h"
#include "linux/platform/none/WindowFrameNone.h"
#include "linux/platform/portal/GlobalHotkeyPortal.h"
#include "linux/platform/portal/MemoryMonitorPortal.h"
#include "linux/platform/statusnotifier/TrayHostStatusNotifier.h"
#include "linux/platform/wayland/WindowActivationWayland.h"
#include "linux/platform/webengine/WebEngineBrowserView.h"
#include "linux/platform/x11/GlobalHotkeyX11.h"
#include "linux/platform/x11/TaskBarX11.h"
#include "linux/platform/x11/TrayHostX11.h"
#include "linux/platform/x11/WindowActivationX11.h"
#include "linux/platform/x11/WindowFrameX11.h"
#include "linux/platform/x11/XcbConnection.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QStandardPaths>

namespace lexenta {
namespace {

const QString kAppId = QStringLiteral(LEXENTA_APP_ID);

std::unique_ptr<GlobalHotkey> HotkeyFor(const SessionDisplays& session, bool x11)
{
    // In a Wayland session an X grab hears only the keys typed into X programs, whatever platform
    // our windows run on: only the compositor sees them all, and it lends them out through the portal.
    if (session.wayland) {
        // Where the desktop looks for entries too (the user's data folder, then the system's).
        const bool entry = !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, kAppId + ".desktop").isEmpty();
        auto connectToPortal = [calls = 0]() mutable {
            return QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                 QStringLiteral("lexenta-portal-%1").arg(++calls));
        };
        return CreateGlobalHotkeyPortal(QDBusConnection::sessionBus(), connectToPortal, {kAppId, entry});
    }
    return x11 ? CreateGlobalHotkeyX11() : CreateGlobalHotkeyNone();
}

std::unique_ptr<TrayHost> TrayHostFor(bool x11)
{
    // Qt shows its icon in a D-Bus tray where one is, and in an XEmbed tray otherwise.
    std::vector<std::unique_ptr<TrayHost>> hosts;
    hosts.push_back(CreateTrayHostStatusNotifier(QDBusConnection::sessionBus()));
    if (x11)
        hosts.push_back(CreateTrayHostX11());
    return CreateTrayHostAnyOf(std::move(hosts));
}

}  // namespace

TfrmMain::Services DesktopServices(const SessionDisplays& session)
{
    const bool x11 = xcb::Connection() != nullptr;
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    std::shared_ptr<WindowActivation> activation = x11       ? CreateWindowActivationX11()
                                                   : wayland ? CreateWindowActivationWayland()
                                                             : CreateWindowActivationNone();
    // Chosen once, so that the file is read from where it will be written.
    const std::filesystem::path program = ProgramFilePath();
    return {
        CreateWebBrowserView,
        HotkeyFor(session, x11),
        TrayHostFor(x11),
        std::move(activation),
        x11 ? CreateTaskBarX11() : CreateTaskBarNone(),
        x11 ? CreateWindowFrameX11() : CreateWindowFrameNone(),
        SettingsPathFor(program, MayReplaceFilesIn(program.parent_path()), UserConfigFolder()),
        !wayland,
        // The portal where it runs (it is the only way out of a sandbox), GLib's monitor where no
        // portal answers; both pass on the same desktop monitor's warnings.
        CreateMemoryMonitorFallback(CreateMemoryMonitorPortal(QDBusConnection::sessionBus()), CreateMemoryMonitorGio),
        NoWayBackNotice(session.wayland),
    };
}

}  // namespace lexenta
