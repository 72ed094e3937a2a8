#include "linux/platform/portal/MemoryMonitorPortal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace lexenta {

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kMemoryMonitor = QStringLiteral("org.freedesktop.portal.MemoryMonitor");

class MemoryMonitorPortal final : public MemoryMonitor {
    Q_OBJECT
public:
    explicit MemoryMonitorPortal(const QDBusConnection& bus)
    {
        // Without a session bus a call is never answered at all; whoever chose this monitor hears
        // so once the event loop runs, as it would hear a portal's refusal.
        if (!bus.isConnected()) {
            QMetaObject::invokeMethod(this, &MemoryMonitor::Unavailable, Qt::QueuedConnection);
            return;
        }
        // Listening first, so that no warning sent while the portal answers is missed. The match
        // follows the portal's name, so a portal that restarts is heard again.
        QDBusConnection(bus).connect(kPortal, kPortalPath, kMemoryMonitor, QStringLiteral("LowMemoryWarning"), this,
                                     SLOT(Warned(uchar)));
        // The interface's version says the portal offers it; asking also starts a portal that
        // the bus starts on demand.
        QDBusMessage ask = QDBusMessage::createMethodCall(
            kPortal, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        ask.setArguments({kMemoryMonitor, QStringLiteral("version")});
        auto* answer = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(ask), this);
        connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            if (call->isError())
                emit Unavailable();
        });
    }

private slots:
    void Warned(uchar level) { emit LowMemoryWarning(level); }
};

}  // namespace

std::unique_ptr<MemoryMonitor> CreateMemoryMonitorPortal(const QDBusConnection& bus)
{
    return std::make_unique<MemoryMonitorPortal>(bus);
}

}  // namespace lexenta

#include "MemoryMonitorPortal.moc"
