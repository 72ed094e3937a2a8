/*
 * Carries one portal call from sending to its single answer. The constructor subscribes to the
 * Response signal on the predicted path before it sends, and moves the subscription if the reply
 * names another path. A Response and a failed call both end in Finish, which emits Answered and
 * schedules deletion, so callers must not keep the pointer afterwards.
 */
#include "linux/platform/portal/PortalRequest.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace lexenta::portal {
namespace {

constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

}  // namespace

PortalRequest::PortalRequest(const QDBusConnection& bus, const QString& token, const QDBusMessage& call,
                             QObject* parent)
    : QObject(parent), bus_(bus)
{
    Listen(PathFor(bus_, token));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isError()) {
            Finish(Failed, {});
            return;
        }
        // Portals before 0.9 chose the path themselves.
        if (reply.value().path() != path_)
            Listen(reply.value().path());
    });
}

QString PortalRequest::PathFor(const QDBusConnection& bus, const QString& token)
{
    // A unique name such as ":1.42" loses its colon and has its dots replaced, so token "t" gives
    // a path ending in "/request/1_42/t".
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    return QStringLiteral("%1/request/%2/%3").arg(QLatin1String(kPath), sender, token);
}

void PortalRequest::Listen(const QString& path)
{
    // Empty only on the first call; later the old subscription is dropped, so one path is heard at
    // a time.
    if (!path_.isEmpty())
        bus_.disconnect(QLatin1String(kService), path_, QLatin1String(kRequestInterface), QStringLiteral("Response"),
                        this, SLOT(OnResponse(uint, QVariantMap)));
    path_ = path;
    bus_.connect(QLatin1String(kService), path_, QLatin1String(kRequestInterface), QStringLiteral("Response"), this,
                 SLOT(OnResponse(uint, QVariantMap)));
}

void PortalRequest::OnResponse(uint code, const QVariantMap& results)
{
    Finish(code, results);
}

void PortalRequest::Finish(uint code, const QVariantMap& results)
{
    // Deletion waits for the event loop, so a second outcome can still arrive here; the flag keeps
    // Answered to one emission.
    if (finished_)
        return;
    finished_ = true;
    bus_.disconnect(QLatin1String(kService), path_, QLatin1String(kRequestInterface), QStringLiteral("Response"), this,
                    SLOT(OnResponse(uint, QVariantMap)));
    emit Answered(code, results);
    deleteLater();
}

}  // namespace lexenta::portal
