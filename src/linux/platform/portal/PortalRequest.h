#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace lexenta::portal {

// The portals' well-known name and object.
inline constexpr const char* kService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPath = "/org/freedesktop/portal/desktop";

// A portal call that answers later: the call returns a Request object at once, and the outcome
// comes as that object's Response signal, after any dialog the portal shows. Listens on the path
// the portal will use before sending, so that an early answer is not missed.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    // The portal's codes, with a call that failed on the bus counted as Failed.
    enum Code : uint { Success = 0, Cancelled = 1, Failed = 2 };

    // Sends `call`, whose options must carry "handle_token" = `token`.
    PortalRequest(const QDBusConnection& bus, const QString& token, const QDBusMessage& call,
                  QObject* parent = nullptr);

    // The object path a portal gives the request `token` of this connection.
    static QString PathFor(const QDBusConnection& bus, const QString& token);

signals:
    // Once, with the portal's results; then the request deletes itself.
    void Answered(uint code, const QVariantMap& results);

private slots:
    void OnResponse(uint code, const QVariantMap& results);

private:
    void Listen(const QString& path);
    void Finish(uint code, const QVariantMap& results);

    QDBusConnection bus_;
    QString path_;
    bool finished_ = false;
};

}  // namespace lexenta::portal
