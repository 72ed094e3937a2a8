/*
 * Runs the portal-based hotkey against a fake desktop portal on a private bus and checks when the
 * key becomes available, is refused, lost or given back. A test usually starts the fake with knobs
 * that choose its behaviour, registers the key through PortalHotkey, and then steers and questions
 * the fake through its control interface. Results arrive as bus messages, so tests wait for a
 * condition, and before they assert that something did not happen they flush the connection.
 * Ownership of a bus name shows which copy of the program holds the key.
 */
#include "PrivateBus.h"
#include "platform/portal/GlobalHotkeyPortal.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace lexenta::testing {
namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
// The fake answers this extra interface under the portal's own bus name; tests use it to list
// calls and sessions and to cause presses, answers and losses.
const QString kControl = QStringLiteral("org.lexenta.test.FakePortal");
const QString kAppId = QStringLiteral("org.lexenta.Test");
// The application id followed by the key's name. A bus name has one owner at a time, which is how
// two copies of the program settle who holds the key.
const QString kClaim = QStringLiteral("org.lexenta.Test.LexentaKey");
// The form in which the fake logs the shortcut it was asked for: name, preferred trigger and
// description. It is part of the expected call strings, so a change to any of the three shows up
// there.
const QString kWanted = QStringLiteral("LexentaKey:CTRL+SHIFT+D:Show the dictionary window");

// The program's hotkey on a connection of its own to a private bus, as the main window claims it.
class PortalHotkey {
public:
    // Members are initialised in the order they are declared, not as listed here: the connection,
    // then the hotkey made on it, then the spies that watch the hotkey. The spies exist before
    // anything is registered, so no signal is missed.
    explicit PortalHotkey(PrivateBus& bus)
        : connection_(bus.Connect()), hotkey_(CreateGlobalHotkeyPortal(connection_, kAppId)),
          pressed(hotkey_.get(), &GlobalHotkey::HotKeyPressed), changes(hotkey_.get(), &GlobalHotkey::AvailabilityChanged)
    {
    }

    // True means the request was sent, not that the key is bound; the tests wait for Available()
    // to learn that.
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
        // The call blocks until the answer arrives. Signals and replies delivered before it are
        // queued for this thread meanwhile, not yet handled.
        connection_.call(QDBusMessage::createMethodCall(service, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"),
                                                        QStringLiteral("Ping")));
        // Handles what was queued, so a count read after Sync includes the messages that came
        // before the answer.
        QCoreApplication::processEvents();
    }

private:
    QDBusConnection connection_;
    std::unique_ptr<GlobalHotkey> hotkey_;

public:
    // These stand after hotkey_ because they connect to it on construction; moved above it, they
    // would be given a pointer that is not set yet.
    QSignalSpy pressed;
    QSignalSpy changes;
};

class GlobalHotkeyPortalTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a bus that did not start is
    // reported once rather than as a string of timeouts.
    void SetUp() override { ASSERT_TRUE(bus.Started()); }

    bool StartPortal(const QStringList& knobs = {})
    {
        return bus.StartFake(QStringLiteral("fake_portal.py"), kPortal, knobs);
    }

    // If the portal gives no usable answer, value(0) yields an empty variant and so an empty list;
    // a failed question looks the same as no calls.
    QStringList Calls()
    {
        return bus.Control(kPortal, kControl, QStringLiteral("Calls")).arguments().value(0).toStringList();
    }

    // Asks again until the call shows up or the wait runs out, as the program's requests reach the
    // portal some time after Register returns.
    bool Called(const QString& call)
    {
        return WaitFor([&] { return Calls().contains(call); });
    }

    // Asks over a new connection, independent of the program's own. The result is empty when
    // nobody owns the claim.
    QString OwnerOfClaim()
    {
        return bus.Connect().interface()->serviceOwner(kClaim).value();
    }

    // Watches for the program giving its claim on the key back. The watcher tells this thread;
    // the connection's own interface object signals on the bus's thread, where a spy would race
    // with the test.
    std::unique_ptr<QDBusServiceWatcher> WatchClaimReleased()
    {
        return std::make_unique<QDBusServiceWatcher>(kClaim, bus.Connect(),
                                                     QDBusServiceWatcher::WatchForUnregistration);
    }

    PrivateBus bus;
};

// The calls are compared as a whole and in order, so a missing, extra or swapped request fails the
// case.
struct PortalVersion {
    const char* name;
    QStringList knobs;
    QStringList calls;
};

void PrintTo(const PortalVersion& version, std::ostream* out) { *out << version.name; }

class GlobalHotkeyPortalBinding : public GlobalHotkeyPortalTest, public ::testing::WithParamInterface<PortalVersion> {};

// Follows one binding from the request to a press: the key becomes available with a single change
// signal, the portal saw the expected calls, the claim belongs to this connection, and of three
// presses only the matching one gets through.
TEST_P(GlobalHotkeyPortalBinding, BindsTheKeyAndShowsOnlyOurPresses)
{
    ASSERT_TRUE(StartPortal(GetParam().knobs));
    PortalHotkey hotkey(bus);
    ASSERT_TRUE(hotkey.Register()) << "the request is under way; the answer comes later";
    // The portal's answer has not been handled yet, so the key must not count as available.
    EXPECT_FALSE(hotkey->Available());
    ASSERT_TRUE(WaitFor([&] { return hotkey->Available(); }));
    EXPECT_EQ(hotkey.changes.count(), 1);
    EXPECT_EQ(Calls(), GetParam().calls);
    // baseService is the connection's unique bus name, so this proves that the program itself
    // holds the claim and not another connection.
    EXPECT_EQ(OwnerOfClaim(), hotkey.Connection().baseService());

    const QString session = bus.Control(kPortal, kControl, QStringLiteral("Sessions")).arguments().value(0).toStringList().value(0);
    ASSERT_FALSE(session.isEmpty());
    // Another program's session and another shortcut of ours are not our key; the last press is.
    bus.Control(kPortal, kControl, QStringLiteral("Press"), {session + QStringLiteral("x"), QStringLiteral("LexentaKey"), QString()});
    bus.Control(kPortal, kControl, QStringLiteral("Press"), {session, QStringLiteral("Other"), QString()});
    bus.Control(kPortal, kControl, QStringLiteral("Press"), {session, QStringLiteral("LexentaKey"), QStringLiteral("token-1")});
    // The valid press is sent last, so once it has arrived the two before it have been delivered
    // as well.
    ASSERT_TRUE(WaitFor([&] { return hotkey.pressed.count() > 0; }));
    hotkey.Sync(kPortal);
    // A count of exactly one shows that the foreign session and the other shortcut were dropped.
    ASSERT_EQ(hotkey.pressed.count(), 1);
    const QList<QVariant> press = hotkey.pressed.takeFirst();
    EXPECT_EQ(press.at(0).toUInt(), 1u);
    EXPECT_EQ(press.at(1).toUInt(), 12345u) << "the portal's time of the press";
    EXPECT_EQ(press.at(2).toString(), QStringLiteral("token-1"));
}

INSTANTIATE_TEST_SUITE_P(
    Portals, GlobalHotkeyPortalBinding,
    ::testing::Values(
        // Debian 12's portal: no registry, so the program goes on without declaring itself.
        PortalVersion{"Portal116", {}, {"CreateSession lexenta " + kWanted, "BindShortcuts " + kWanted}},
        // Plasma 5.27 binds what CreateSession names and says so in its answer already; its
        // kglobalaccel confirms the key.
        PortalVersion{"Plasma527",
                      {"--trigger-in-create", "--kglobalaccel=granted"},
                      {"CreateSession lexenta " + kWanted, "BindShortcuts " + kWanted, "getComponent lexenta", "allShortcutInfos"}},
        // Newer portals want the application id before anything else.
        PortalVersion{"Portal119", {"--registry"},
                      {"Register org.lexenta.Test", "CreateSession lexenta " + kWanted, "BindShortcuts " + kWanted}}));

// keepsSession separates two outcomes: false means the program gives up and releases its claim,
// true means the portal bound the shortcut without a usable key and the session stays open.
struct Refusal {
    const char* name;
    QStringList knobs;
    QString lastCall;  // what the portal was last asked before the program gave up; empty: nothing
    bool keepsSession;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class GlobalHotkeyPortalRefusal : public GlobalHotkeyPortalTest, public ::testing::WithParamInterface<Refusal> {};

// Every refusal must leave the key unavailable without a change signal. How the test knows the
// program is finished depends on whether the claim is released.
TEST_P(GlobalHotkeyPortalRefusal, LeavesTheProgramWithoutAHotkeyAndSaysNothing)
{
    ASSERT_TRUE(StartPortal(GetParam().knobs));
    // The watcher and its spy are set up before Register, because a portal that refuses quickly
    // could lead to a release before anyone listened.
    const auto claim = WatchClaimReleased();
    QSignalSpy released(claim.get(), &QDBusServiceWatcher::serviceUnregistered);
    PortalHotkey hotkey(bus);
    ASSERT_TRUE(hotkey.Register());
    // With the session kept there is no release to wait for. The test waits for the last expected
    // call instead, then flushes, so that the portal's answer to it has been handled before
    // availability is checked.
    if (GetParam().keepsSession) {
        ASSERT_TRUE(Called(GetParam().lastCall));
        hotkey.Sync(kPortal);
    } else {
        // The claim goes back once the program gave up.
        ASSERT_TRUE(WaitFor([&] { return !released.isEmpty(); }));
        if (!GetParam().lastCall.isEmpty()) {
            EXPECT_TRUE(Calls().contains(GetParam().lastCall));
        }
        EXPECT_TRUE(bus.Control(kPortal, kControl, QStringLiteral("Sessions")).arguments().value(0).toStringList().isEmpty())
            << "a refused session is closed";
    }
    EXPECT_FALSE(hotkey->Available());
    // Availability started as false and stayed so; a signal here would announce a change that did
    // not happen.
    EXPECT_EQ(hotkey.changes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Portals, GlobalHotkeyPortalRefusal,
    ::testing::Values(Refusal{"NoGlobalShortcuts", {"--no-global-shortcuts"}, {}, false},
                      Refusal{"UserRefuses", {"--bind=cancel"}, "Session.Close", false},
                      Refusal{"PortalFails", {"--bind=fail"}, "Session.Close", false},
                      // The desktop gave the key to another program: bound, but without a trigger.
                      Refusal{"KeyTakenElsewhere", {"--bind=empty"}, "BindShortcuts " + kWanted, true},
                      // Plasma 5.27's portal says bound; only its kglobalaccel knows the key went elsewhere.
                      Refusal{"KeyTakenElsewhereOnPlasma527",
                              {"--trigger-in-create", "--kglobalaccel=taken"},
                              "allShortcutInfos",
                              true}));

// No fake is started, so nobody owns the portal's name. The release of the claim marks the moment
// the program stopped trying.
TEST_F(GlobalHotkeyPortalTest, WithoutAPortalTheProgramRunsWithoutAHotkey)
{
    const auto claim = WatchClaimReleased();
    QSignalSpy released(claim.get(), &QDBusServiceWatcher::serviceUnregistered);
    PortalHotkey hotkey(bus);
    ASSERT_TRUE(hotkey.Register());
    ASSERT_TRUE(WaitFor([&] { return !released.isEmpty(); }));
    EXPECT_FALSE(hotkey->Available());
    EXPECT_EQ(hotkey.changes.count(), 0);
}

// Both copies use the same application id and therefore compete for one claim. The second must
// neither take it, nor ask the portal, nor react to a press.
TEST_F(GlobalHotkeyPortalTest, ASecondCopyRunsWithoutTheKeyAndTheFirstKeepsIt)
{
    ASSERT_TRUE(StartPortal());
    PortalHotkey first(bus);
    ASSERT_TRUE(first.Register());
    ASSERT_TRUE(WaitFor([&] { return first->Available(); }));

    PortalHotkey second(bus);
    second.Register();
    // The flush goes to the bus daemon, not the portal, since the daemon decides who owns a name;
    // its answer about the claim comes before this one.
    second.Sync(QStringLiteral("org.freedesktop.DBus"));
    EXPECT_FALSE(second->Available());
    EXPECT_EQ(OwnerOfClaim(), first.Connection().baseService());

    bus.Control(kPortal, kControl, QStringLiteral("Press"), {QString(), QStringLiteral("LexentaKey"), QString()});
    ASSERT_TRUE(WaitFor([&] { return first.pressed.count() == 1; }));
    // The first copy receiving the press does not prove that the second has handled its messages,
    // so it is flushed before its zero is trusted.
    second.Sync(kPortal);
    EXPECT_EQ(second.pressed.count(), 0);
    EXPECT_EQ(Calls().filter(QStringLiteral("CreateSession")).size(), 1) << "only the first copy asks the desktop";
    EXPECT_TRUE(first->Available());
}

// With this knob the fake keeps the bind request open until the Answer control is called, like a
// dialog the user has left standing.
TEST_F(GlobalHotkeyPortalTest, AnUnansweredDialogBlocksNothingAndItsAnswerBindsTheKey)
{
    ASSERT_TRUE(StartPortal({QStringLiteral("--bind=hold")}));
    PortalHotkey hotkey(bus);
    ASSERT_TRUE(hotkey.Register());
    ASSERT_TRUE(Called("BindShortcuts " + kWanted));
    // Returning from this shows that the connection still works while the request is pending, and
    // makes the check below meaningful.
    hotkey.Sync(kPortal);
    EXPECT_FALSE(hotkey->Available()) << "nothing is bound while the user has not answered";
    bus.Control(kPortal, kControl, QStringLiteral("Answer"));
    EXPECT_TRUE(WaitFor([&] { return hotkey->Available(); }));
}

struct Loss {
    const char* name;
    const char* control;  // what the portal does to the binding
    bool comesBack;       // the binding returns by itself when the portal does
};

void PrintTo(const Loss& loss, std::ostream* out) { *out << loss.name; }

class GlobalHotkeyPortalLoss : public GlobalHotkeyPortalTest, public ::testing::WithParamInterface<Loss> {};

// Binds the key first and then takes the binding away in one of three ways. When the portal itself
// ended, a new one is started, and the key must return without a second Register.
TEST_P(GlobalHotkeyPortalLoss, IsReportedAtOnce)
{
    ASSERT_TRUE(StartPortal());
    PortalHotkey hotkey(bus);
    ASSERT_TRUE(hotkey.Register());
    ASSERT_TRUE(WaitFor([&] { return hotkey->Available(); }));

    bus.Control(kPortal, kControl, QString::fromLatin1(GetParam().control));
    ASSERT_TRUE(WaitFor([&] { return !hotkey->Available(); }));
    // The first change was the key becoming available and the second its loss, so entry 1 must
    // carry false.
    ASSERT_EQ(hotkey.changes.count(), 2);
    EXPECT_FALSE(hotkey.changes.at(1).at(0).toBool());

    if (GetParam().comesBack) {
        // The new fake takes the same bus name, so the old one has to be gone before it starts.
        ASSERT_TRUE(bus.WaitUntilGone(kPortal));
        ASSERT_TRUE(StartPortal());
        EXPECT_TRUE(WaitFor([&] { return hotkey->Available(); })) << "a portal that comes back binds the key again";
    }
}

INSTANTIATE_TEST_SUITE_P(Portals, GlobalHotkeyPortalLoss,
                         ::testing::Values(Loss{"PortalEnds", "Quit", true},
                                           Loss{"UserTakesTheKeyOff", "Unbind", false},
                                           Loss{"PortalClosesTheSession", "CloseSessions", false}));

TEST_F(GlobalHotkeyPortalTest, UnregisterGivesTheKeyBack)
{
    ASSERT_TRUE(StartPortal());
    PortalHotkey hotkey(bus);
    ASSERT_TRUE(hotkey.Register());
    ASSERT_TRUE(WaitFor([&] { return hotkey->Available(); }));
    hotkey->Unregister();
    // Checked without waiting: the program's own state must change within Unregister, while
    // closing the session and releasing the claim are seen over the bus and need the waits below.
    EXPECT_FALSE(hotkey->Available());
    EXPECT_TRUE(Called(QStringLiteral("Session.Close")));
    EXPECT_TRUE(WaitFor([&] { return OwnerOfClaim().isEmpty(); }));
}

}  // namespace
}  // namespace lexenta::testing
