/*
 * Writes a bus configuration into a temporary folder, runs dbus-daemon on it and starts helper
 * programs as clients of that bus. The constructor reads the address the daemon prints; Connect()
 * opens connections to it, and StartProgram() passes it to children in their environment.
 * StartFake() is StartProgram() with a Python script. Starting a helper and WaitUntilGone() both
 * poll HasOwner() through WaitFor(), asking over the control connection that the constructor opens
 * last.
 */
#include "PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

namespace lexenta::testing {

namespace {

// A session bus that can start no service by itself: the machine's own, a portal for one, would
// answer in place of the test's stand-ins.
constexpr const char* kConfiguration =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

PrivateBus::PrivateBus()
{
    // An early return leaves address_ empty, which is how Started() reports failure; nothing is
    // thrown.
    if (!folder_.isValid())
        return;
    QFile configuration(folder_.filePath(QStringLiteral("bus.conf")));
    if (!configuration.open(QIODevice::WriteOnly) ||
        configuration.write(QString::fromLatin1(kConfiguration).arg(folder_.path()).toUtf8()) < 0)
        return;
    // Closing flushes the buffered text, so the daemon finds the whole configuration on disk.
    configuration.close();
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + configuration.fileName(),
                                                  QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted())
        return;
    QDeadlineTimer deadline(30000);
    // Waits for a complete line, since the address could arrive in pieces; waitForReadyRead()
    // works without a running event loop.
    while (!daemon_.canReadLine() && !deadline.hasExpired())
        daemon_.waitForReadyRead(1000);
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    control_ = Connect();
}

PrivateBus::~PrivateBus()
{
    for (auto& fake : fakes_) {
        fake->terminate();
        fake->waitForFinished();
    }
    // Qt keeps named connections in a process-wide table until they are disconnected by name;
    // control_ is among these names.
    for (const QString& name : connections_)
        QDBusConnection::disconnectFromBus(name);
    daemon_.terminate();
    daemon_.waitForFinished();
}

QDBusConnection PrivateBus::Connect()
{
    // Connection names are the process's, shared by every bus a test has open at once.
    static int made = 0;
    // The counter spans instances: if one bus took private1 and private2, the next bus begins at
    // private3. A repeated name would return the existing connection, possibly to another bus.
    connections_.push_back(QStringLiteral("private%1").arg(++made));
    return QDBusConnection::connectToBus(address_, connections_.back());
}

bool PrivateBus::StartFake(const QString& script, const QString& service, const QStringList& arguments)
{
    return StartProgram(QStringLiteral("/usr/bin/python3"),
                        QStringList{QStringLiteral(LEXENTA_FAKES_DIR "/") + script} + arguments, service);
}

bool PrivateBus::StartProgram(const QString& program, const QStringList& arguments, const QString& service,
                              const QProcessEnvironment& environment)
{
    auto started = std::make_unique<QProcess>();
    QProcessEnvironment inherited = QProcessEnvironment::systemEnvironment();
    inherited.insert(environment);
    // Inserted last, so neither the inherited environment nor the caller's can point the program
    // at another bus.
    inherited.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    started->setProcessEnvironment(inherited);
    started->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    started->start(program, arguments);
    // Stored before the wait, so the destructor also ends a program that never came to own its
    // name.
    fakes_.push_back(std::move(started));
    return WaitFor([&] { return HasOwner(service); });
}

QDBusMessage PrivateBus::Control(const QString& service, const QString& interface, const QString& method,
                                 const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/control"), interface, method);
    call.setArguments(arguments);
    return control_.call(call);
}

bool PrivateBus::WaitUntilGone(const QString& service)
{
    return WaitFor([&] { return !HasOwner(service); });
}

bool PrivateBus::HasOwner(const QString& service)
{
    // interface() may be null without a connection, hence the order of the two checks.
    return control_.isConnected() && control_.interface()->isServiceRegistered(service).value();
}

bool WaitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(30000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Delivers pending D-Bus signals to objects of this thread; a condition that depends on
        // them could not come true without it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

}  // namespace lexenta::testing
