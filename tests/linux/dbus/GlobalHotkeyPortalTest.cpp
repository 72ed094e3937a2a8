#include "linux/platform/portal/GlobalHotkeyPortal.h"
#include "PrivateBus.h"
#include "TemporaryFolder.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>

namespace lexenta::testing {
namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kControl = QStringLiteral("org.lexenta.test.FakePortal");
const QString kAppId = QStringLiteral("org.lexenta.Test");
const QString kClaim = QStringLiteral("org.lexenta.Test.LexentaKey");
const QString kWanted = QStringLiteral("LexentaKey:CTRL+SHIFT+D:Show the dictionary window");
const QString kCreate = "CreateSession lexenta " + kWanted;
const QString kBind = "BindShortcuts " + kWanted;
const QString kList = QStringLiteral("ListShortcuts");
const QString kRegister = QStringLiteral("Register org.lexenta.Test");

// The program's hotkey on a connection of its own to a private bus, as the main window claims it.
class PortalHotkey {
public:
    explicit PortalHotkey(PrivateBus& bus)
        : connection_(bus.Connect()),
          hotkey_(CreateGlobalHotkeyPortal(connection_, kAppId)),
          pressed(hotkey_.get(), &GlobalHotkey::HotKeyPressed),
          changes(hotkey_.get(), &GlobalHotkey::AvailabilityChanged)
    {
    }

    bool Register()
    {
        const quint32 id = hotkey_->AddAtom(QStringLiteral("LexentaKey"));
        return hotkey_->Register(id, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_D);
    }

    GlobalHotkey& operator*() { return *hotkey_; }
    GlobalHotkey* operator->() { return hotkey_.get(); }
    QDBusConnection& Connection() { return connection_; }

    // Whatever the bus delivered to this connection before the daemon's answer to this has been
    // handled: the daemon answers in the order it was asked.
    void Sync(const QString& service)
    {
        connection_.call(QDBusMessage::createMethodCall(
            service, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
        QCoreApplication::processEvents();
    }

private:
    QDBusConnection connection_;
    std::unique_ptr<GlobalHotkey> hotkey_;

public:
    QSignalSpy pressed;
    QSignalSpy changes;
};

class GlobalHotkeyPortalTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.Started()); }

    bool StartPortal(const QStringList& knobs)
    {
        return bus.StartFake(QStringLiteral("fake_portal.py"), kPortal, knobs);
    }

    // A folder with the desktop entry that portals from 1.19 on look for.
    QString DesktopEntries()
    {
        std::ofstream(entries / (kAppId.toStdString() + ".desktop")) << "[Desktop Entry]\nType=Application\n";
        return QStringLiteral("--desktop-entries=") + QString::fromStdString(entries.Path().string());
    }

    QStringList Calls()
    {
        return bus.Control(kPortal, kControl, QStringLiteral("Calls")).arguments().value(0).toStringList();
    }

    bool Called(const QString& call)
    {
        return WaitFor([&] { return Calls().contains(call); });
    }

    QStringList Sessions()
    {
        return bus.Control(kPortal, kControl, QStringLiteral("Sessions")).arguments().value(0).toStringList();
    }

    void Press(const QString& token = QString())
    {
        bus.Control(kPortal, kControl, QStringLiteral("Press"), {QString(), QStringLiteral("LexentaKey"), token});
    }

    void Describe(const QString& trigger) { bus.Control(kPortal, kControl, QStringLiteral("Describe"), {trigger}); }

    QString OwnerOfClaim() { return bus.Connect().interface()->serviceOwner(kClaim).value(); }

    // Registers and waits until the portal has been asked `last` and its answer is handled.
    void RegisterUntil(PortalHotkey& hotkey, const QString& last)
    {
        ASSERT_TRUE(hotkey.Register()) << "the request is under way; the answer comes later";
        ASSERT_TRUE(Called(last));
        hotkey.Sync(kPortal);
        hotkey.Sync(QStringLiteral("org.freedesktop.DBus"));
    }

    // Watches for the program giving its claim on the key back. The watcher tells this thread;
    // the connection's own interface object signals on the bus's thread, where a spy would race
    // with the test.
    std::unique_ptr<QDBusServiceWatcher> WatchClaimReleased()
    {
        return std::make_unique<QDBusServiceWatcher>(kClaim, bus.Connect(),
                                                     QDBusServiceWatcher::WatchForUnregistration);
    }

    test::TemporaryFolder entries;
    PrivateBus bus;
};

// A frontend and a backend, and what the user does in the backend's dialog.
struct Desktop {
    const char* name;
    QStringList knobs;
    bool entries;       // the program's desktop entry is installed
    QStringList calls;  // what the portal is asked, in order, before it all settles
    bool key;           // the program has the key for the close rule once it has
};

void PrintTo(const Desktop& desktop, std::ostream* out)
{
    *out << desktop.name;
}

class GlobalHotkeyPortalDesktops : public GlobalHotkeyPortalTest, public ::testing::WithParamInterface<Desktop> {};

TEST_P(GlobalHotkeyPortalDesktops, ReadTheKeyFromTheEvidenceAndKeepTheSession)
{
    const Desktop& desktop = GetParam();
    ASSERT_TRUE(StartPortal(desktop.entries ? desktop.knobs + QStringList{DesktopEntries()} : desktop.knobs));
    PortalHotkey hotkey(bus);
    RegisterUntil(hotkey, desktop.calls.last());
    WaitFor([&] { return hotkey->Available() == desktop.key; });
    EXPECT_EQ(hotkey->Available(), desktop.key);
    EXPECT_EQ(hotkey.changes.count(), desktop.key ? 1 : 0);
    EXPECT_EQ(Calls(), desktop.calls) << "never asked twice, and no session closed on any answer";
    ASSERT_EQ(Sessions().size(), 1);
    EXPECT_EQ(OwnerOfClaim(), hotkey.Connection().baseService());

    // A press is evidence of the key on every desktop; its timestamp is the compositor's clock.
    Press(QStringLiteral("token-1"));
    ASSERT_TRUE(WaitFor([&] { return hotkey.pressed.count() == 1; }));
    const QList<QVariant> press = hotkey.pressed.takeFirst();
    EXPECT_EQ(press.at(0).toUInt(), 1u);
    EXPECT_EQ(press.at(1).toUInt(), 0u) << "no X user time";
    EXPECT_EQ(press.at(2).toString(), QStringLiteral("token-1"));
    EXPECT_TRUE(hotkey->Available());
}

const QStringList kPlasma527Seen{kCreate, "getComponent lexenta", "allShortcutInfos"};
const QStringList kNoTrigger{kCreate, kBind, kList};
const QStringList kDeclaredNoTrigger{kRegister, kCreate, kBind, kList};
const QStringList kDeclaredBound{kRegister, kCreate, kBind};

INSTANTIATE_TEST_SUITE_P(
    Portals, GlobalHotkeyPortalDesktops,
    ::testing::Values(
        // Debian 12: Plasma 5.27 binds what CreateSession names, and kglobalaccel confirms the key;
        // BindShortcuts there would only open System Settings.
        Desktop{"Plasma527Portal1160",
                {"--frontend=1.16.0", "--backend=plasma5", "--kglobalaccel=granted"},
                false,
                kPlasma527Seen,
                true},
        // The portal describes the key it was asked for; kglobalaccel gave it to another program.
        Desktop{"Plasma527KeyTakenElsewhere",
                {"--frontend=1.16.0", "--backend=plasma5", "--kglobalaccel=taken"},
                false,
                kPlasma527Seen,
                false},
        // From 1.16.1 the portal drops CreateSession's shortcuts, so Plasma 5.27 binds nothing.
        Desktop{"Plasma527Portal1161",
                {"--frontend=1.16.1", "--backend=plasma5"},
                false,
                {kCreate, kBind, "SystemSettings", kList},
                false},
        // Plasma 6 answers an accepted dialog with nothing; ListShortcuts tells.
        Desktop{"Plasma6", {"--frontend=1.19", "--backend=plasma6"}, true, kDeclaredNoTrigger, true},
        Desktop{"Plasma6Refused",
                {"--frontend=1.19", "--backend=plasma6", "--user=refuses"},
                true,
                kDeclaredNoTrigger,
                false},
        // GNOME 48.0 answers a success with a code it never set, after ShortcutsChanged.
        Desktop{"Gnome480", {"--frontend=1.19", "--backend=gnome48.0"}, true, kDeclaredBound, true},
        Desktop{"Gnome480Refused",
                {"--frontend=1.19", "--backend=gnome48.0", "--user=refuses"},
                true,
                kDeclaredNoTrigger,
                false},
        Desktop{"Gnome49", {"--frontend=1.19", "--backend=gnome49"}, true, kDeclaredBound, true},
        Desktop{"Gnome49Refused",
                {"--frontend=1.19", "--backend=gnome49", "--user=refuses"},
                true,
                kDeclaredNoTrigger,
                false},
        // Hyprland describes every key as "": only a press shows that the user bound one.
        Desktop{"Hyprland", {"--frontend=1.19", "--backend=hyprland"}, true, kDeclaredNoTrigger, false},
        // Without a desktop entry the declaration fails; a 1.19 portal serves the program anyway.
        Desktop{"Portal119WithoutDesktopEntry", {"--frontend=1.19", "--backend=gnome49"}, false, kDeclaredBound, true},
        Desktop{"Portal121", {"--frontend=1.21", "--backend=gnome49"}, true, kDeclaredBound, true}),
    [](const ::testing::TestParamInfo<Desktop>& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    QStringList knobs;
    QStringList calls;
};

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class GlobalHotkeyPortalRefusal : public GlobalHotkeyPortalTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(GlobalHotkeyPortalRefusal, LeavesTheProgramWithoutAHotkeyAndTheClaimFree)
{
    ASSERT_TRUE(StartPortal(GetParam().knobs));
    const auto claim = WatchClaimReleased();
    QSignalSpy released(claim.get(), &QDBusServiceWatcher::serviceUnregistered);
    PortalHotkey hotkey(bus);
    ASSERT_TRUE(hotkey.Register());
    ASSERT_TRUE(WaitFor([&] { return !released.isEmpty(); })) << "no session holds the key, so the claim goes back";
    EXPECT_EQ(Calls(), GetParam().calls);
    EXPECT_TRUE(Sessions().isEmpty());
    EXPECT_FALSE(hotkey->Available());
    EXPECT_EQ(hotkey.changes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Portals, GlobalHotkeyPortalRefusal,
    ::testing::Values(
        // A desktop whose portal has no GlobalShortcuts (GNOME before 48, most wlroots desktops).
        Refusal{"NoGlobalShortcuts", {"--frontend=1.16.0", "--backend=none"}, {}},
        // From 1.21 a program that could not declare its id (no desktop entry) gets no session.
        Refusal{"Portal121WithoutDesktopEntry", {"--frontend=1.21", "--backend=gnome49"}, {kRegister, kCreate}}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(GlobalHotkeyPortalTest, APortalThatComesOnlyAfterTheProgramIsAskedThen)
{
    const auto claim = WatchClaimReleased();
    QSignalSpy released(claim.get(), &QDBusServiceWatcher::serviceUnregistered);
    PortalHotkey hotkey(bus);
    ASSERT_TRUE(hotkey.Register());
    ASSERT_TRUE(WaitFor([&] { return !released.isEmpty(); })) << "no portal yet: nothing to claim the key for";
    ASSERT_TRUE(StartPortal({"--frontend=1.16.0", "--backend=plasma5"}));
    EXPECT_TRUE(WaitFor([&] { return hotkey->Available(); }));
}

TEST_F(GlobalHotkeyPortalTest, APortalThatFailedAtLoginIsAskedAgainWhenItRestarts)
{
    // At login the portal may start before the desktop's backend is ready, and offer no shortcuts.
    ASSERT_TRUE(StartPortal({"--frontend=1.16.0", "--backend=none"}));
    const auto claim = WatchClaimReleased();
    QSignalSpy released(claim.get(), &QDBusServiceWatcher::serviceUnregistered);
    PortalHotkey hotkey(bus);
    ASSERT_TRUE(hotkey.Register());
    ASSERT_TRUE(WaitFor([&] { return !released.isEmpty(); }));
    EXPECT_FALSE(hotkey->Available());
    bus.Control(kPortal, kControl, QStringLiteral("Quit"));
    ASSERT_TRUE(bus.WaitUntilGone(kPortal));
    ASSERT_TRUE(StartPortal({"--frontend=1.16.0", "--backend=plasma5"}));
    EXPECT_TRUE(WaitFor([&] { return hotkey->Available(); }));
}

TEST_F(GlobalHotkeyPortalTest, AnAnswerWithoutAKeyIsNotAskedAgainWhenThePortalRestarts)
{
    ASSERT_TRUE(StartPortal({"--frontend=1.19", "--backend=gnome49", "--user=refuses"}));
    PortalHotkey hotkey(bus);
    RegisterUntil(hotkey, kList);
    bus.Control(kPortal, kControl, QStringLiteral("Quit"));
    ASSERT_TRUE(bus.WaitUntilGone(kPortal));
    ASSERT_TRUE(StartPortal({"--frontend=1.19", "--backend=gnome49"}));
    hotkey.Sync(kPortal);
    hotkey.Sync(QStringLiteral("org.freedesktop.DBus"));
    EXPECT_EQ(Calls(), QStringList()) << "GNOME would show its dialog again";
    EXPECT_FALSE(hotkey->Available());
}

TEST_F(GlobalHotkeyPortalTest, AKeyTheUserAssignsLaterCountsAndOneTakenOffNoLonger)
{
    // The user refused in the dialog, then gives the program a key in the desktop's settings: the
    // session kept open is the one that gets it.
    ASSERT_TRUE(StartPortal({"--frontend=1.19", "--backend=gnome49", "--user=refuses"}));
    PortalHotkey hotkey(bus);
    RegisterUntil(hotkey, kList);
    ASSERT_FALSE(hotkey->Available());
    Describe(QStringLiteral("Press <ctrl><alt>D"));
    ASSERT_TRUE(WaitFor([&] { return hotkey->Available(); }));
    Describe(QString());
    EXPECT_TRUE(WaitFor([&] { return !hotkey->Available(); }));
    EXPECT_EQ(hotkey.changes.count(), 2);
}

TEST_F(GlobalHotkeyPortalTest, ADesktopThatNeverDescribesAKeyTakesNoneAwayByDescribingItEmpty)
{
    ASSERT_TRUE(StartPortal({"--frontend=1.16.1", "--backend=hyprland"}));
    PortalHotkey hotkey(bus);
    RegisterUntil(hotkey, kList);
    Press();
    ASSERT_TRUE(WaitFor([&] { return hotkey->Available(); }));
    Describe(QString());
    hotkey.Sync(kPortal);
    EXPECT_TRUE(hotkey->Available());
}

TEST_F(GlobalHotkeyPortalTest, ASecondCopyRunsWithoutTheKeyAndTheFirstKeepsIt)
{
    ASSERT_TRUE(StartPortal({"--frontend=1.16.0", "--backend=plasma5"}));
    PortalHotkey first(bus);
    ASSERT_TRUE(first.Register());
    ASSERT_TRUE(WaitFor([&] { return first->Available(); }));

    PortalHotkey second(bus);
    second.Register();
    second.Sync(QStringLiteral("org.freedesktop.DBus"));
    EXPECT_FALSE(second->Available());
    EXPECT_EQ(OwnerOfClaim(), first.Connection().baseService());

    Press();
    ASSERT_TRUE(WaitFor([&] { return first.pressed.count() == 1; }));
    second.Sync(kPortal);
    EXPECT_EQ(second.pressed.count(), 0);
    EXPECT_EQ(Calls().filter(QStringLiteral("CreateSession")).size(), 1) << "only the first copy asks the desktop";
    EXPECT_TRUE(first->Available());
}

TEST_F(GlobalHotkeyPortalTest, AnUnansweredDialogBlocksNothingAndItsAnswerBindsTheKey)
{
    ASSERT_TRUE(StartPortal({"--frontend=1.16.1", "--backend=plasma6", "--user=waits"}));
    PortalHotkey hotkey(bus);
    RegisterUntil(hotkey, kBind);
    EXPECT_FALSE(hotkey->Available()) << "nothing is bound while the user has not answered";
    bus.Control(kPortal, kControl, QStringLiteral("Answer"));
    EXPECT_TRUE(WaitFor([&] { return hotkey->Available(); }));
}

struct Loss {
    const char* name;
    const char* control;  // what the portal does to the binding
    QVariantList arguments;
    bool comesBack;  // the binding returns by itself when the portal does
};

void PrintTo(const Loss& loss, std::ostream* out)
{
    *out << loss.name;
}

class GlobalHotkeyPortalLoss : public GlobalHotkeyPortalTest, public ::testing::WithParamInterface<Loss> {};

TEST_P(GlobalHotkeyPortalLoss, IsReportedAtOnce)
{
    ASSERT_TRUE(StartPortal({"--frontend=1.16.0", "--backend=plasma5"}));
    PortalHotkey hotkey(bus);
    ASSERT_TRUE(hotkey.Register());
    ASSERT_TRUE(WaitFor([&] { return hotkey->Available(); }));

    bus.Control(kPortal, kControl, QString::fromLatin1(GetParam().control), GetParam().arguments);
    ASSERT_TRUE(WaitFor([&] { return !hotkey->Available(); }));
    ASSERT_EQ(hotkey.changes.count(), 2);
    EXPECT_FALSE(hotkey.changes.at(1).at(0).toBool());

    if (GetParam().comesBack) {
        ASSERT_TRUE(bus.WaitUntilGone(kPortal));
        ASSERT_TRUE(StartPortal({"--frontend=1.16.0", "--backend=plasma5"}));
        EXPECT_TRUE(WaitFor([&] { return hotkey->Available(); })) << "a portal that comes back binds the key again";
    }
}

INSTANTIATE_TEST_SUITE_P(Portals, GlobalHotkeyPortalLoss,
                         ::testing::Values(Loss{"PortalEnds", "Quit", {}, true},
                                           Loss{"UserTakesTheKeyOff", "Describe", {QString()}, false},
                                           Loss{"PortalClosesTheSession", "CloseSessions", {}, false}),
                         [](const ::testing::TestParamInfo<Loss>& info) { return std::string(info.param.name); });

TEST_F(GlobalHotkeyPortalTest, UnregisterGivesTheKeyBack)
{
    ASSERT_TRUE(StartPortal({"--frontend=1.16.0", "--backend=plasma5"}));
    PortalHotkey hotkey(bus);
    ASSERT_TRUE(hotkey.Register());
    ASSERT_TRUE(WaitFor([&] { return hotkey->Available(); }));
    hotkey->Unregister();
    EXPECT_FALSE(hotkey->Available());
    EXPECT_TRUE(Called(QStringLiteral("Session.Close")));
    EXPECT_TRUE(WaitFor([&] { return OwnerOfClaim().isEmpty(); }));
}

}  // namespace
}  // namespace lexenta::testing
