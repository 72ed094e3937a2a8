#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace lexenta {

class ApplicationAdaptor;

// The standard org.freedesktop.Application interface, offered on the session bus under the
// application id, so that a desktop without global keys of its own for programs can still bind
// a key to a command that brings the running program to the front. Only Activate does anything.
// The first copy of the program keeps the name; a later copy offers nothing and runs as usual.
class ApplicationService : public QObject {
    Q_OBJECT
public:
    ApplicationService(const QDBusConnection& bus, const QString& appId, QObject* parent = nullptr);
    ~ApplicationService() override;

    // The object path the interface sits at: the id with its dots as slashes ("/org/example/App").
    static QString PathFor(const QString& appId);

    // The command that calls Activate, for users to bind a key to where the desktop gives the
    // program none.
    static QString ActivationCommand(const QString& appId);

    // Asks the bus for the name and offers the interface once it has it; returns at once.
    void Offer();

signals:
    // Whether the bus gave us the name (false also without a bus).
    void Offered(bool offered);
    // A caller asked for the program's window; `activationToken` is the desktop's proof of the
    // user action behind it, empty when the caller passed none.
    void ActivateRequested(const QString& activationToken);

private:
    QDBusConnection bus_;
    QString appId_;
    ApplicationAdaptor* adaptor_ = nullptr;
    bool registered_ = false;
};

}  // namespace lexenta
