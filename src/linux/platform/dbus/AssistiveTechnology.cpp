/*
 * Asks the accessibility service on the session bus, with blocking calls, whether assistive
 * technology is in use. Either of two status properties is enough, and a failed read counts as no.
 */
#include "linux/platform/dbus/AssistiveTechnology.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>

namespace lexenta {
namespace {

const QString kService = QStringLiteral("org.a11y.Bus");

bool StatusSays(QDBusInterface& properties, const QString& name)
{
    const QDBusReply<QDBusVariant> reply =
        properties.call(QStringLiteral("Get"), QStringLiteral("org.a11y.Status"), name);
    return reply.isValid() && reply.value().variant().toBool();
}

}  // namespace

bool AssistiveTechnologyRuns(const QDBusConnection& sessionBus)
{
    // Checked before any call to the service, since a call to an absent but activatable one would
    // start it.
    if (!sessionBus.isConnected() || !sessionBus.interface() || !sessionBus.interface()->isServiceRegistered(kService))
        return false;
    QDBusInterface properties(kService, QStringLiteral("/org/a11y/bus"),
                              QStringLiteral("org.freedesktop.DBus.Properties"), sessionBus);
    // A desktop that hangs must not hold up the program's start for long.
    properties.setTimeout(1000);
    // The timeout holds for each call, so these two reads can take about two seconds together; the
    // second is skipped when the first says yes.
    return StatusSays(properties, QStringLiteral("IsEnabled")) ||
           StatusSays(properties, QStringLiteral("ScreenReaderEnabled"));
}

}  // namespace lexenta
