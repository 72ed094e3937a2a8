#include "linux/platform/portal/GlobalHotkeyPortal.h"
#include "PrivateBus.h"
#include "StandardErrorCapture.h"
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
// What the backends do besides answering: Plasma opens its shortcut settings at every bind, GNOME
// shows its dialog.
const QString kSettings = QStringLiteral("SystemSettings");
const QString kDialog = QStringLiteral("Dialog");
const QString kInfos = QStringLiteral("allShortcutInfos");
QString AskedFor(const char* component)
{
    return QStringLiteral("getComponent ") + QLatin1String(component);
}
const QString kNoEntryNotice = QStringLiteral("Lexenta: the desktop gives global shortcuts only to programs it knows");

// The program's hotkey on a connection of its own to a private bus, as the main window claims it.
class PortalHotkey {
public:
    PortalHotkey(PrivateBus& bus, bool hasDesktopEntry)
        : connection_(bus.Connect()),
          hotkey_(CreateGlobalHotkeyPortal(connection_, [&bus] { return bus.Connect(); }, {kAppId, hasDesktopEntry})),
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

    // The portal, and the program's desktop entry installed where the portal looks for it.
    bool StartPortal(const QStringList& knobs)
    {
        std::ofstream(entries / (kAppId.toStdString() + ".desktop")) << "[Desktop Entry]\nType=Application\n";
        return bus.StartFake(QStringLiteral("fake_portal.py"), kPortal,
                             knobs + QStringList{QStringLiteral("--desktop-entries=") +
                                                 QString::fromStdString(entries.Path().string())});
    }

    // What the desktop remembers across restarts of its portal.
    QString Memory() const
    {
        return QStringLiteral("--memory=") + QString::fromStdString((memory / "kept.json").string());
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
    test::TemporaryFolder memory;
    PrivateBus bus;
};

// A frontend and a backend, and what the user does in the backend's dialog.
struct Desktop {
    const char* name;
    QStringList knobs;
    bool entry;         // the program's desktop entry is installed
    QStringList calls;  // what the portal is asked, in order, before it all settles
    bool keyAtOnce;     // the program counts the key before any press
    bool pressReaches;  // a press of the key reaches the program
};

void PrintTo(const Desktop& desktop, std::ostream* out)
{
    *out << desktop.name;
}

class GlobalHotkeyPortalDesktops : public GlobalHotkeyPortalTest, public ::testing::WithParamInterface<Desktop> {};

TEST_P(GlobalHotkeyPortalDesktops, CountTheKeyOnlyOnProofAndKeepTheSession)
{
    const Desktop& desktop = GetParam();
    ASSERT_TRUE(StartPortal(desktop.knobs));
    PortalHotkey hotkey(bus, desktop.entry);
    RegisterUntil(hotkey, desktop.calls.last());
    WaitFor([&] { return hotkey->Available() == desktop.keyAtOnce; });
    EXPECT_EQ(hotkey->Available(), desktop.keyAtOnce);
    EXPECT_EQ(Calls(), desktop.calls) << "never asked twice, and no session closed on any answer";
    ASSERT_EQ(Sessions().size(), 1);
    EXPECT_EQ(OwnerOfClaim(), hotkey.Connection().baseService());

    // A press the desktop delivers is proof on every desktop; its timestamp is the compositor's clock.
    Press(QStringLiteral("token-1"));
    if (!desktop.pressReaches) {
        hotkey.Sync(kPortal);
        EXPECT_EQ(hotkey.pressed.count(), 0);
        EXPECT_FALSE(hotkey->Available()) << "the key the desktop describes is another program's";
        return;
    }
    ASSERT_TRUE(WaitFor([&] { return hotkey.pressed.count() == 1; }));
    const QList<QVariant> press = hotkey.pressed.takeFirst();
    EXPECT_EQ(press.at(0).toUInt(), 1u);
    EXPECT_EQ(press.at(1).toUInt(), 0u) << "no X user time";
    EXPECT_EQ(press.at(2).toString(), QStringLiteral("token-1"));
    EXPECT_TRUE(hotkey->Available());
    EXPECT_EQ(hotkey.changes.count(), 1);
}

const QStringList kPlasma527Seen{kCreate, AskedFor("token_lexenta"), AskedFor("lexenta"), kInfos};
const QStringList kPlasma6Seen{kRegister, kCreate, kList, kBind, kSettings, AskedFor("org.lexenta.Test"), kInfos};
const QStringList kGnome48Seen{kRegister, kCreate, kList, kBind, kDialog};

INSTANTIATE_TEST_SUITE_P(
    Portals, GlobalHotkeyPortalDesktops,
    ::testing::Values(
        // Debian 12: Plasma 5.27 binds what CreateSession names, and kglobalaccel confirms the key;
        // BindShortcuts there would only open System Settings.
        Desktop{"Plasma527", {"--frontend=1.16.0", "--backend=plasma5"}, false, kPlasma527Seen, true, true},
        // The portal describes the key it was asked for; kglobalaccel gave it to another program.
        Desktop{"Plasma527KeyTakenElsewhere",
                {"--frontend=1.16.0", "--backend=plasma5", "--key=taken"},
                false,
                kPlasma527Seen,
                false,
                false},
        // Debian 13: Plasma 6 binds at once and kglobalaccel, under the id the program declared,
        // confirms the key.
        Desktop{"Plasma6", {"--frontend=1.20", "--backend=plasma6"}, true, kPlasma6Seen, true, true},
        // A copy without a desktop entry declares nothing; Plasma names its keys after the session.
        Desktop{"Plasma6WithoutDesktopEntry",
                {"--frontend=1.20", "--backend=plasma6"},
                false,
                {kCreate, kList, kBind, kSettings, AskedFor("token_lexenta"), kInfos},
                true,
                true},
        Desktop{"Plasma6KeyTakenElsewhere",
                {"--frontend=1.20", "--backend=plasma6", "--key=taken"},
                true,
                kPlasma6Seen,
                false,
                false},
        // A record that cannot be read proves nothing; a press still does.
        Desktop{"Plasma6UnreadableRecord",
                {"--frontend=1.20", "--backend=plasma6", "--kglobalaccel=unreadable"},
                true,
                kPlasma6Seen,
                false,
                true},
        // GNOME 48 answers the dialog's Add with code 2 and the key described, and nothing else
        // tells whether the key is ours: another program may have it.
        Desktop{"Gnome48", {"--frontend=1.20", "--backend=gnome48"}, true, kGnome48Seen, false, true},
        Desktop{"Gnome48KeyTakenElsewhere",
                {"--frontend=1.20", "--backend=gnome48", "--key=taken"},
                true,
                kGnome48Seen,
                false,
                false},
        Desktop{"Gnome48Refused",
                {"--frontend=1.20", "--backend=gnome48", "--user=refuses"},
                true,
                kGnome48Seen,
                false,
                false},
        // Without an app id GNOME refuses at once, with no dialog.
        Desktop{"Gnome48WithoutDesktopEntry",
                {"--frontend=1.20", "--backend=gnome48"},
                false,
                {kCreate, kList, kBind},
                false,
                false},
        // Hyprland describes every key as "": only a press shows that the user bound one.
        Desktop{"Hyprland",
                {"--frontend=1.20", "--backend=hyprland"},
                true,
                {kRegister, kCreate, kList, kBind},
                false,
                true},
        Desktop{"Portal121", {"--frontend=1.21", "--backend=gnome48"}, true, kGnome48Seen, false, true}),
    [](const ::testing::TestParamInfo<Desktop>& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    QStringList knobs;
    bool entry;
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
    PortalHotkey hotkey(bus, GetParam().entry);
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
        Refusal{"NoGlobalShortcuts", {"--frontend=1.16.0", "--backend=none"}, true, {}},
        // From 1.21 a program that could not declare its id (no desktop entry) gets no session.
        Refusal{"Portal121WithoutDesktopEntry", {"--frontend=1.21", "--backend=gnome48"}, false, {kCreate}}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A later start of the program, after one that the desktop gave the key.
struct SecondStart {
    const char* name;
    QStringList knobs;
    QStringList calls;  // what the second start asks
    bool keyAtOnce;
};

void PrintTo(const SecondStart& start, std::ostream* out)
{
    *out << start.name;
}

class GlobalHotkeyPortalSecondStart : public GlobalHotkeyPortalTest,
                                      public ::testing::WithParamInterface<SecondStart> {};

TEST_P(GlobalHotkeyPortalSecondStart, BindsNothingTheDesktopKeepsAndShowsNoDialog)
{
    ASSERT_TRUE(StartPortal(GetParam().knobs));
    {
        PortalHotkey first(bus, true);
        RegisterUntil(first, GetParam().knobs.contains(QStringLiteral("--backend=gnome48")) ? kDialog : kInfos);
    }
    ASSERT_TRUE(Called(QStringLiteral("Session.Close")));
    const qsizetype before = Calls().size();
    PortalHotkey second(bus, true);
    ASSERT_TRUE(second.Register());
    WaitFor([&] { return Calls().mid(before) == GetParam().calls && second->Available() == GetParam().keyAtOnce; });
    second.Sync(kPortal);
    EXPECT_EQ(Calls().mid(before), GetParam().calls);
    EXPECT_EQ(second->Available(), GetParam().keyAtOnce);
}

INSTANTIATE_TEST_SUITE_P(
    Portals, GlobalHotkeyPortalSecondStart,
    ::testing::Values(
        // Plasma 6 lists the key it keeps; a bind would open System Settings at every login.
        SecondStart{"Plasma6",
                    {"--frontend=1.20", "--backend=plasma6"},
                    {kRegister, kCreate, kList, AskedFor("org.lexenta.Test"), kInfos},
                    true},
        // The key another program holds is described as "" from then on, and binding again changes nothing.
        SecondStart{"Plasma6KeyTakenElsewhere",
                    {"--frontend=1.20", "--backend=plasma6", "--key=taken"},
                    {kRegister, kCreate, kList},
                    false},
        // GNOME lists nothing before a bind, and binds a granted key again without its dialog.
        SecondStart{"Gnome48", {"--frontend=1.20", "--backend=gnome48"}, {kRegister, kCreate, kList, kBind}, false}),
    [](const ::testing::TestParamInfo<SecondStart>& info) { return std::string(info.param.name); });

TEST_F(GlobalHotkeyPortalTest, APortalThatComesOnlyAfterTheProgramIsAskedThen)
{
    const auto claim = WatchClaimReleased();
    QSignalSpy released(claim.get(), &QDBusServiceWatcher::serviceUnregistered);
    PortalHotkey hotkey(bus, false);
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
    PortalHotkey hotkey(bus, false);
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
    ASSERT_TRUE(StartPortal({"--frontend=1.20", "--backend=gnome48", "--user=refuses"}));
    PortalHotkey hotkey(bus, true);
    RegisterUntil(hotkey, kDialog);
    bus.Control(kPortal, kControl, QStringLiteral("Quit"));
    ASSERT_TRUE(bus.WaitUntilGone(kPortal));
    ASSERT_TRUE(StartPortal({"--frontend=1.20", "--backend=gnome48"}));
    hotkey.Sync(kPortal);
    hotkey.Sync(QStringLiteral("org.freedesktop.DBus"));
    EXPECT_EQ(Calls(), QStringList()) << "GNOME would show its dialog again";
    EXPECT_FALSE(hotkey->Available());
}

TEST_F(GlobalHotkeyPortalTest, AKeyGnomeGrantedIsAskedForAgainWhenThePortalRestartsAndWorksThere)
{
    // Code 2 with the key described is GNOME's grant, not a refusal: the new portal binds it
    // again without a dialog, and the key's presses reach the new session.
    const QStringList knobs{"--frontend=1.20", "--backend=gnome48", Memory()};
    ASSERT_TRUE(StartPortal(knobs));
    PortalHotkey hotkey(bus, true);
    RegisterUntil(hotkey, kDialog);
    Press();
    ASSERT_TRUE(WaitFor([&] { return hotkey->Available(); }));
    bus.Control(kPortal, kControl, QStringLiteral("Quit"));
    ASSERT_TRUE(WaitFor([&] { return !hotkey->Available(); }));
    ASSERT_TRUE(StartPortal(knobs));
    ASSERT_TRUE(Called(kBind));
    hotkey.Sync(kPortal);
    EXPECT_EQ(Calls(), (QStringList{kRegister, kCreate, kList, kBind}));
    Press();
    EXPECT_TRUE(WaitFor([&] { return hotkey->Available(); }));
}

struct Notice {
    const char* name;
    QStringList knobs;
    bool entry;
    QString last;  // the portal's last call of an attempt
    int notices;   // how often the program tells why it has no key
};

void PrintTo(const Notice& notice, std::ostream* out)
{
    *out << notice.name;
}

class GlobalHotkeyPortalNotice : public GlobalHotkeyPortalTest, public ::testing::WithParamInterface<Notice> {};

TEST_P(GlobalHotkeyPortalNotice, SaysOnceWhyAProgramWithoutADesktopEntryHasNoKey)
{
    ASSERT_TRUE(StartPortal(GetParam().knobs));
    const test::StandardErrorCapture standardError;
    PortalHotkey hotkey(bus, GetParam().entry);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_TRUE(hotkey.Register());
        ASSERT_TRUE(WaitFor([&] { return Calls().count(GetParam().last) == attempt; }));
        hotkey.Sync(kPortal);
        hotkey->Unregister();
    }
    const QString text = QString::fromStdString(standardError.Text());
    EXPECT_EQ(text.count(kNoEntryNotice), GetParam().notices) << text.toStdString();
    if (GetParam().notices > 0) {
        EXPECT_TRUE(text.contains(QStringLiteral("org.lexenta.Test.desktop")));
        EXPECT_TRUE(text.contains(QStringLiteral("gdbus call --session --dest org.lexenta.Test --object-path "
                                                 "/org/lexenta/Test --method org.freedesktop.Application.Activate")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Portals, GlobalHotkeyPortalNotice,
    ::testing::Values(
        Notice{"Gnome48WithoutDesktopEntry", {"--frontend=1.20", "--backend=gnome48"}, false, kBind, 1},
        // The user's Cancel needs no explaining.
        Notice{"Gnome48Refused", {"--frontend=1.20", "--backend=gnome48", "--user=refuses"}, true, kDialog, 0},
        // Plasma names a program without an entry by its session, and gives it the key.
        Notice{"Plasma6WithoutDesktopEntry", {"--frontend=1.20", "--backend=plasma6"}, false, kInfos, 0}),
    [](const ::testing::TestParamInfo<Notice>& info) { return std::string(info.param.name); });

TEST_F(GlobalHotkeyPortalTest, AKeyTheUserAssignsLaterCountsAndOneTakenOffNoLonger)
{
    // Another program holds Ctrl+Shift+D, so the key Plasma describes is no key of ours; the user
    // then gives the program another in System Settings, and takes it off again.
    ASSERT_TRUE(StartPortal({"--frontend=1.20", "--backend=plasma6", "--key=taken"}));
    PortalHotkey hotkey(bus, true);
    RegisterUntil(hotkey, kInfos);
    ASSERT_FALSE(hotkey->Available());
    Describe(QStringLiteral("Ctrl+Alt+K"));
    ASSERT_TRUE(WaitFor([&] { return hotkey->Available(); }));
    Describe(QString());
    EXPECT_TRUE(WaitFor([&] { return !hotkey->Available(); }));
    EXPECT_EQ(hotkey.changes.count(), 2);
}

TEST_F(GlobalHotkeyPortalTest, ADesktopThatNeverDescribesAKeyTakesNoneAwayByDescribingItEmpty)
{
    ASSERT_TRUE(StartPortal({"--frontend=1.20", "--backend=hyprland"}));
    PortalHotkey hotkey(bus, true);
    RegisterUntil(hotkey, kBind);
    Press();
    ASSERT_TRUE(WaitFor([&] { return hotkey->Available(); }));
    Describe(QString());
    hotkey.Sync(kPortal);
    EXPECT_TRUE(hotkey->Available());
}

TEST_F(GlobalHotkeyPortalTest, ASecondCopyRunsWithoutTheKeyAndTheFirstKeepsIt)
{
    ASSERT_TRUE(StartPortal({"--frontend=1.16.0", "--backend=plasma5"}));
    PortalHotkey first(bus, false);
    ASSERT_TRUE(first.Register());
    ASSERT_TRUE(WaitFor([&] { return first->Available(); }));

    PortalHotkey second(bus, false);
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

TEST_F(GlobalHotkeyPortalTest, AnUnansweredDialogBlocksNothingAndAfterItsAnswerThePressCounts)
{
    ASSERT_TRUE(StartPortal({"--frontend=1.20", "--backend=gnome48", "--user=waits"}));
    PortalHotkey hotkey(bus, true);
    RegisterUntil(hotkey, kDialog);
    EXPECT_FALSE(hotkey->Available()) << "nothing is bound while the user has not answered";
    bus.Control(kPortal, kControl, QStringLiteral("Answer"));
    Press();
    ASSERT_TRUE(WaitFor([&] { return hotkey.pressed.count() == 1; }));
    EXPECT_TRUE(hotkey->Available());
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
    PortalHotkey hotkey(bus, false);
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
    PortalHotkey hotkey(bus, false);
    ASSERT_TRUE(hotkey.Register());
    ASSERT_TRUE(WaitFor([&] { return hotkey->Available(); }));
    hotkey->Unregister();
    EXPECT_FALSE(hotkey->Available());
    EXPECT_TRUE(Called(QStringLiteral("Session.Close")));
    EXPECT_TRUE(WaitFor([&] { return OwnerOfClaim().isEmpty(); }));
}

}  // namespace
}  // namespace lexenta::testing
