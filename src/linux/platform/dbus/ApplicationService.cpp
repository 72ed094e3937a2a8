/*
 * Publishes the program's activation interface on a D-Bus connection and claims the application id
 * as its bus name. Offer exports the object, sends RequestName without waiting for the answer and
 * reports through Offered; the object stays exported only if the bus made this connection the
 * name's primary owner. Calls then reach the adaptor, which emits ActivateRequested on this
 * object.
 */
#include "linux/platform/dbus/ApplicationService.h"

#include "linux/platform/dbus/ApplicationAdaptor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace lexenta {
namespace {

// Makes the bus refuse a name already taken instead of putting this connection in line for it.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;

}  // namespace

// The adaptor is a child of this object: that is how ExportAdaptors finds it, and how it gets
// deleted.
ApplicationService::ApplicationService(const QDBusConnection& bus, const QString& appId, QObject* parent)
    : QObject(parent), bus_(bus), appId_(appId), adaptor_(new ApplicationAdaptor(this))
{
}

ApplicationService::~ApplicationService()
{
    if (registered_)
        bus_.unregisterObject(PathFor(appId_));
}

QString ApplicationService::PathFor(const QString& appId)
{
    QString path = u'/' + appId;
    path.replace(u'.', u'/');
    // D-Bus object paths allow no hyphens: "org.example.My-App" becomes "/org/example/My_App".
    path.replace(u'-', u'_');
    return path;
}

QString ApplicationService::ActivationCommand(const QString& appId)
{
    return QStringLiteral(
               "gdbus call --session --dest %1 --object-path %2 --method org.freedesktop.Application.Activate \"{}\"")
        .arg(appId, PathFor(appId));
}

void ApplicationService::Offer()
{
    if (!bus_.isConnected() || appId_.isEmpty()) {
        // Emitted before Offer returns, so listeners must be connected beforehand.
        emit Offered(false);
        return;
    }
    // In place before the name is ours, so that no caller who sees the name finds no object.
    registered_ = bus_.registerObject(PathFor(appId_), this, QDBusConnection::ExportAdaptors);
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    call << appId_ << kDoNotQueue;
    // The watcher is a child of this object, so a reply that comes after its destruction calls
    // nothing.
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        const bool owned = registered_ && !reply.isError() && reply.value() == kPrimaryOwner;
        if (!owned && registered_) {
            bus_.unregisterObject(PathFor(appId_));
            registered_ = false;
        }
        emit Offered(owned);
    });
}

}  // namespace lexenta
