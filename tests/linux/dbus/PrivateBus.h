#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace lexenta::testing {

// A session bus of the test's own, with stand-ins for desktop services started on it, so that the
// program's D-Bus clients meet the same protocol as on a desktop without one being there. The bus
// starts no service of the machine's.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();

    bool Started() const { return !address_.isEmpty(); }

    // Where other programs find this bus (what DBUS_SESSION_BUS_ADDRESS would say).
    const QString& Address() const { return address_; }

    // A new client connection, as another program on the bus would have; each call gives another.
    QDBusConnection Connect();

    // Runs one of the stand-in scripts beside this test with `arguments`, and waits until it owns
    // `service`. False when it did not come up.
    bool StartFake(const QString& script, const QString& service, const QStringList& arguments = {});

    // Runs `program` as a client of this bus, with `environment` added to the test's own, and
    // waits until it owns `service`. For a desktop service of the machine's own.
    bool StartProgram(const QString& program, const QStringList& arguments, const QString& service,
                      const QProcessEnvironment& environment = {});

    // Calls `method` of interface `interface` at /control of `service` and waits for the answer.
    QDBusMessage Control(const QString& service, const QString& interface, const QString& method,
                         const QVariantList& arguments = {});

    // Waits until `service` has no owner any more.
    bool WaitUntilGone(const QString& service);

private:
    bool HasOwner(const QString& service);

    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    QDBusConnection control_{QString()};
    std::vector<std::unique_ptr<QProcess>> fakes_;
    QStringList connections_;
};

// Runs the event loop until `condition` holds; false when it did not within a generous while
// (this is a guard against hanging, not a measure of speed).
bool WaitFor(const std::function<bool()>& condition);

}  // namespace lexenta::testing
