#include "PrivateBus.h"
#include "linux/platform/common/MemoryMonitorFallback.h"
#include "linux/platform/gio/MemoryMonitorGio.h"
#include "linux/platform/portal/MemoryMonitorPortal.h"

#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace lexenta::testing {
namespace {

const QString kLowMemoryMonitor = QStringLiteral("org.freedesktop.LowMemoryMonitor");
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

// The system bus with a stand-in of low-memory-monitor, for the whole test program: GLib keeps the
// first system bus it meets, and its memory monitor, for the life of the process.
class SystemBusEnvironment : public ::testing::Environment {
public:
    static PrivateBus& Bus()
    {
        if (!bus_) {
            bus_ = std::make_unique<PrivateBus>();
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus_->Address().toUtf8());
            bus_->StartFake(QStringLiteral("fake_low_memory_monitor.py"), kLowMemoryMonitor);
        }
        return *bus_;
    }

    void TearDown() override { bus_.reset(); }

private:
    static inline std::unique_ptr<PrivateBus> bus_;
};

const auto* const kSystemBusEnvironment = ::testing::AddGlobalTestEnvironment(new SystemBusEnvironment);

PrivateBus& SystemBus()
{
    return SystemBusEnvironment::Bus();
}

void Warn(int level)
{
    const QDBusMessage answer =
        SystemBus().Control(kLowMemoryMonitor, QStringLiteral("org.lexenta.test.FakeLowMemoryMonitor"),
                            QStringLiteral("Warn"), {QVariant::fromValue(uchar(level))});
    ASSERT_NE(answer.type(), QDBusMessage::ErrorMessage) << answer.errorMessage().toStdString();
}

std::vector<int> Levels(const QSignalSpy& warnings)
{
    std::vector<int> levels;
    for (const QList<QVariant>& warning : warnings)
        levels.push_back(warning.at(0).toInt());
    return levels;
}

// Lets the bus deliver what is on its way, so that a test sees every warning there is to see.
void Settle()
{
    QTest::qWait(300);
}

// GLib subscribes to the system's monitor some time after it is made, in the portal and in the
// test alike, and nothing tells when: warnings go out until one is heard, and are then forgotten.
void WarnUntilHeard(QSignalSpy& warnings)
{
    for (int attempt = 0; attempt < 100 && warnings.isEmpty(); ++attempt) {
        Warn(50);
        QTest::qWait(100);
    }
    ASSERT_FALSE(warnings.isEmpty()) << "no warning was heard";
    Settle();
    warnings.clear();
}

class MemoryMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SystemBus().Started());
        ASSERT_TRUE(session.Started());
    }

    // The machine's own portal frontend, whose MemoryMonitor passes on what GLib's monitor hears
    // on the system bus. It needs no desktop backend for that.
    void StartPortal()
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), SystemBus().Address());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        ASSERT_TRUE(session.StartProgram(QStringLiteral("/usr/libexec/xdg-desktop-portal"), {}, kPortal, environment));
    }

    PrivateBus session;
    QTemporaryDir runtime;
};

TEST_F(MemoryMonitorTest, ThePortalPassesOnEachWarningWithItsLevel)
{
    StartPortal();
    const std::unique_ptr<MemoryMonitor> monitor = CreateMemoryMonitorPortal(session.Connect());
    QSignalSpy warnings(monitor.get(), &MemoryMonitor::LowMemoryWarning);
    QSignalSpy unavailable(monitor.get(), &MemoryMonitor::Unavailable);
    WarnUntilHeard(warnings);
    Warn(50);
    Warn(255);
    ASSERT_TRUE(WaitFor([&] { return warnings.count() >= 2; }));
    Settle();
    EXPECT_EQ(Levels(warnings), (std::vector<int>{50, 255}));
    EXPECT_EQ(unavailable.count(), 0);
}

TEST_F(MemoryMonitorTest, WithoutAPortalThePortalsMonitorSaysSo)
{
    const std::unique_ptr<MemoryMonitor> monitor = CreateMemoryMonitorPortal(session.Connect());
    QSignalSpy unavailable(monitor.get(), &MemoryMonitor::Unavailable);
    EXPECT_TRUE(WaitFor([&] { return unavailable.count() == 1; }));
}

TEST_F(MemoryMonitorTest, WithoutASessionBusThePortalsMonitorSaysSo)
{
    // As where the session has no bus at all: the connection never opens.
    const QDBusConnection nowhere =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere"));
    ASSERT_FALSE(nowhere.isConnected());
    const std::unique_ptr<MemoryMonitor> monitor = CreateMemoryMonitorPortal(nowhere);
    QSignalSpy unavailable(monitor.get(), &MemoryMonitor::Unavailable);
    EXPECT_TRUE(WaitFor([&] { return unavailable.count() == 1; }));
}

TEST_F(MemoryMonitorTest, GLibsMonitorHearsTheSystemsMonitorWithoutAPortal)
{
    const std::unique_ptr<MemoryMonitor> monitor = CreateMemoryMonitorGio();
    QSignalSpy warnings(monitor.get(), &MemoryMonitor::LowMemoryWarning);
    WarnUntilHeard(warnings);
    Warn(100);
    ASSERT_TRUE(WaitFor([&] { return warnings.count() >= 1; }));
    Settle();
    EXPECT_EQ(Levels(warnings), std::vector<int>{100});
}

// The program's own choice: the portal where it answers, else GLib's monitor, and one warning for
// each the desktop gives either way.
TEST_F(MemoryMonitorTest, OneWarningForEachTheDesktopGivesWithOrWithoutAPortal)
{
    for (const bool portal : {true, false}) {
        SCOPED_TRACE(portal ? "portal" : "no portal");
        PrivateBus bus;
        if (portal) {
            QProcessEnvironment environment;
            environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), SystemBus().Address());
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            ASSERT_TRUE(bus.StartProgram(QStringLiteral("/usr/libexec/xdg-desktop-portal"), {}, kPortal, environment));
        }
        int fellBack = 0;
        const std::unique_ptr<MemoryMonitor> monitor =
            CreateMemoryMonitorFallback(CreateMemoryMonitorPortal(bus.Connect()), [&] {
                ++fellBack;
                return CreateMemoryMonitorGio();
            });
        QSignalSpy warnings(monitor.get(), &MemoryMonitor::LowMemoryWarning);
        QSignalSpy unavailable(monitor.get(), &MemoryMonitor::Unavailable);
        WarnUntilHeard(warnings);
        Warn(50);
        ASSERT_TRUE(WaitFor([&] { return warnings.count() >= 1; }));
        Settle();
        EXPECT_EQ(Levels(warnings), std::vector<int>{50});
        EXPECT_EQ(fellBack, portal ? 0 : 1);
        EXPECT_EQ(unavailable.count(), 0);
    }
}

}  // namespace
}  // namespace lexenta::testing
