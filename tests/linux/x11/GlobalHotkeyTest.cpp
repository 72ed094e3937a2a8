/*
 * Tests the X11 global hotkey on a live display, with Ctrl+Shift+D as the combination throughout.
 * The fixture joins the hotkey, a spy on its signal and a DisplayDriver: keys are pressed through
 * xdotool, the display is settled and the signals are counted. Lock and layout cases run as
 * parameters and undo their keyboard changes in TearDown(), since that state lives in the server
 * and would carry over into the next test. Grabs are probed from the second client, which cannot
 * take what the hotkey holds.
 */
#include "DisplayDriver.h"
#include "linux/platform/x11/GlobalHotkeyX11.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ostream>

namespace lexenta::test {
namespace {

// Comes back as the first argument of HotKeyPressed, where FiredFor() compares it.
constexpr quint32 kHotkeyId = 0xC0DE;
constexpr uint16_t kCtrlShift = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
// The server's default keymap: NumLock on Mod2, the D key at evdev keycode 40.
constexpr uint16_t kNumLockBit = XCB_MOD_MASK_2;
constexpr xcb_keycode_t kKeyD = 40;
// A key grab matches the exact modifier state, lock bits included, so one hotkey needs four grabs.
// With Ctrl+Shift being 5, they are 5, 7 with CapsLock, 21 with NumLock and 23 with both.
constexpr uint16_t kLockCombinations[] = {0, XCB_MOD_MASK_LOCK, kNumLockBit, kNumLockBit | XCB_MOD_MASK_LOCK};

class GlobalHotkeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hotkey_ = CreateGlobalHotkeyX11();
        pressed_ = std::make_unique<QSignalSpy>(hotkey_.get(), &GlobalHotkey::HotKeyPressed);
    }

    bool RegisterCtrlShiftD()
    {
        return hotkey_->Register(kHotkeyId, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_D);
    }

    // Presses keys (xdotool's notation) and reports how often our hotkey fired for them.
    int FiredFor(const QString& keys)
    {
        // Drops signals from earlier presses, so the count belongs to these keys alone.
        pressed_->clear();
        EXPECT_TRUE(display_.Xdotool({"key", keys}));
        // xdotool has ended by now, but Qt may not have read the key events yet; counting without
        // this could miss a press.
        display_.Settle();
        for (const QList<QVariant>& signal : *pressed_) {
            EXPECT_EQ(signal.at(0).toUInt(), kHotkeyId);
            EXPECT_NE(signal.at(1).toUInt(), 0u) << "the press's time is needed for the focus request";
        }
        return static_cast<int>(pressed_->count());
    }

    // Declared first and so destroyed last: the hotkey goes while the driver still exists, and the
    // spy goes before the hotkey it watches.
    DisplayDriver display_;
    std::unique_ptr<GlobalHotkey> hotkey_;
    std::unique_ptr<QSignalSpy> pressed_;
};

// The server gives a name the same atom number for every client, which is what lets separate
// programs agree on it.
TEST_F(GlobalHotkeyTest, AtomIsSharedWithOtherClients)
{
    const quint32 atom = hotkey_->AddAtom("LexentaShowMainWindow");
    EXPECT_NE(atom, 0u);
    EXPECT_EQ(atom, display_.Other().Atom("LexentaShowMainWindow"));
}

// Each miss differs from the combination in one point: Shift missing, Ctrl missing, Alt added,
// another letter.
TEST_F(GlobalHotkeyTest, FiresOnlyForTheExactCombination)
{
    ASSERT_TRUE(RegisterCtrlShiftD());
    EXPECT_EQ(FiredFor("ctrl+shift+d"), 1);
    EXPECT_EQ(FiredFor("ctrl+d"), 0);
    EXPECT_EQ(FiredFor("shift+d"), 0);
    EXPECT_EQ(FiredFor("ctrl+shift+alt+d"), 0);
    EXPECT_EQ(FiredFor("ctrl+shift+e"), 0);
}

TEST_F(GlobalHotkeyTest, UnregisterStopsIt)
{
    ASSERT_TRUE(RegisterCtrlShiftD());
    hotkey_->Unregister();
    EXPECT_EQ(FiredFor("ctrl+shift+d"), 0);
}

// One set of lock keys to press and the modifier bits the server should then report as locked.
struct LockCase {
    const char* name;
    QStringList lockKeys;
    uint8_t lockedModifiers;
};

// GoogleTest finds this through the argument's namespace and shows the case's name in its messages
// instead of raw bytes.
void PrintTo(const LockCase& lock, std::ostream* out)
{
    *out << lock.name;
}

class GlobalHotkeyLockTest : public GlobalHotkeyTest, public ::testing::WithParamInterface<LockCase> {
protected:
    void TearDown() override
    {
        // Lock keys toggle, so pressing the same ones again switches them off.
        for (const QString& key : GetParam().lockKeys)
            display_.Xdotool({"key", key});
    }
};

TEST_P(GlobalHotkeyLockTest, FiresWhateverTheLockKeys)
{
    ASSERT_TRUE(RegisterCtrlShiftD());
    for (const QString& key : GetParam().lockKeys)
        ASSERT_TRUE(display_.Xdotool({"key", key}));
    // Confirms the premise: had a lock key not taken effect, or one been left on, the press below
    // would test a different case.
    ASSERT_EQ(display_.Other().LockedModifiers(), GetParam().lockedModifiers);
    EXPECT_EQ(FiredFor("ctrl+shift+d"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, GlobalHotkeyLockTest,
    ::testing::Values(LockCase{"NoLock", {}, 0}, LockCase{"NumLock", {"Num_Lock"}, kNumLockBit},
                      LockCase{"CapsLock", {"Caps_Lock"}, XCB_MOD_MASK_LOCK},
                      LockCase{"NumAndCapsLock", {"Num_Lock", "Caps_Lock"}, kNumLockBit | XCB_MOD_MASK_LOCK}),
    [](const auto& info) { return std::string(info.param.name); });

// A layout list for setxkbmap and the group in it to lock, counted from 0: in "us,ru" group 1 is
// Russian, in "ru,us" group 0 is.
struct LayoutCase {
    const char* name;
    QString layouts;
    QString variants;
    uint8_t group;
    // Where the layout puts D (or, without any Latin layout, the key in D's place).
    xcb_keycode_t keycode;
};

void PrintTo(const LayoutCase& layout, std::ostream* out)
{
    *out << layout.name;
}

class GlobalHotkeyLayoutTest : public GlobalHotkeyTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void TearDown() override
    {
        // Group 0 exists in any layout, so it is locked before the list shrinks to a single one.
        display_.Other().LockGroup(0);
        display_.SetLayout("us");
    }
};

// Registers first and changes the layout afterwards, so the hotkey has to move its grab by itself;
// for Dvorak that is from keycode 40 to 43.
TEST_P(GlobalHotkeyLayoutTest, FollowsTheKeyboardLayout)
{
    const LayoutCase& layout = GetParam();
    ASSERT_TRUE(RegisterCtrlShiftD());
    ASSERT_TRUE(display_.SetLayout(layout.layouts, layout.variants));
    display_.Other().LockGroup(layout.group);
    ASSERT_EQ(display_.Other().LockedGroup(), layout.group);
    // The key is given by keycode, as in ctrl+shift+43 for Dvorak, because a Russian layout has no
    // Latin d to name.
    EXPECT_EQ(FiredFor(QString("ctrl+shift+%1").arg(layout.keycode)), 1);
}

// The reverse order of the test above: the layout is already in force when Register() looks for
// the key.
TEST_P(GlobalHotkeyLayoutTest, RegistersUnderTheLayout)
{
    const LayoutCase& layout = GetParam();
    ASSERT_TRUE(display_.SetLayout(layout.layouts, layout.variants));
    display_.Other().LockGroup(layout.group);
    ASSERT_TRUE(RegisterCtrlShiftD());
    EXPECT_EQ(FiredFor(QString("ctrl+shift+%1").arg(layout.keycode)), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GlobalHotkeyLayoutTest,
                         ::testing::Values(LayoutCase{"UsRussianLatinGroup", "us,ru", {}, 0, kKeyD},
                                           LayoutCase{"UsRussianCyrillicGroup", "us,ru", {}, 1, kKeyD},
                                           LayoutCase{"RussianUsCyrillicGroup", "ru,us", {}, 0, kKeyD},
                                           LayoutCase{"RussianOnly", "ru", {}, 0, kKeyD},
                                           LayoutCase{"Dvorak", "us", "dvorak", 0, 43}),
                         [](const auto& info) { return std::string(info.param.name); });

// A new layout that puts D on a key another program holds leaves nothing grabbed; the loss is
// reported, and so is the return once a later layout frees the key again.
TEST_F(GlobalHotkeyTest, ReportsALayoutChangeThatCostsItTheKey)
{
    constexpr xcb_keycode_t kDvorakD = 43;
    ASSERT_TRUE(RegisterCtrlShiftD());
    ASSERT_TRUE(hotkey_->Available());
    QSignalSpy changes(hotkey_.get(), &GlobalHotkey::AvailabilityChanged);
    // No clash yet, as ours holds keycode 40 under the us layout; it comes when Dvorak moves D to
    // 43.
    ASSERT_TRUE(display_.Other().HoldKey(kCtrlShift, kDvorakD));

    ASSERT_TRUE(display_.SetLayout("us", "dvorak"));
    ASSERT_TRUE(DisplayDriver::WaitUntil([&] { return !changes.isEmpty(); }));
    EXPECT_FALSE(hotkey_->Available());
    // takeFirst() also removes the entry, so the later wait for a non-empty spy sees the next
    // change and not this one.
    EXPECT_EQ(changes.takeFirst().at(0).toBool(), false);
    EXPECT_EQ(FiredFor(QString("ctrl+shift+%1").arg(kDvorakD)), 0);

    display_.Other().Release();
    ASSERT_TRUE(display_.SetLayout("us"));
    ASSERT_TRUE(DisplayDriver::WaitUntil([&] { return !changes.isEmpty(); }));
    EXPECT_TRUE(hotkey_->Available());
    EXPECT_EQ(changes.takeFirst().at(0).toBool(), true);
    EXPECT_EQ(FiredFor("ctrl+shift+d"), 1);
}

// What a second copy of the program gets from Register, as its own process and display client.
QString SecondCopyRegisters(const QString& platform = "xcb")
{
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", platform);
    copy.setProcessEnvironment(environment);
    copy.start(QCoreApplication::applicationFilePath(), {"--register-hotkey"});
    // Waits without limit for the copy to exit; a grab it obtained ends with its display
    // connection, leaving the key free for the test.
    copy.waitForFinished(-1);
    return QString::fromUtf8(copy.readAllStandardOutput()).trimmed();
}

// The run before our own registration shows that a copy can succeed, so the later refusal comes
// from the key being taken.
TEST_F(GlobalHotkeyTest, SecondCopyIsRefusedAndTheFirstKeepsIt)
{
    ASSERT_EQ(SecondCopyRegisters(), "registered") << "alone, a copy gets the hotkey";
    ASSERT_TRUE(RegisterCtrlShiftD());
    EXPECT_EQ(SecondCopyRegisters(), "refused");
    EXPECT_EQ(FiredFor("ctrl+shift+d"), 1);
}

// Done in a child process because this one already runs on X11 and cannot change its platform.
TEST_F(GlobalHotkeyTest, RefusedWithoutAnX11Display)
{
    EXPECT_EQ(SecondCopyRegisters("offscreen"), "refused");
}

// Another program owning a single lock combination makes ours fail as a whole, and what we
// had taken until then goes back.
TEST_F(GlobalHotkeyTest, PartialGrabIsGivenBack)
{
    // Takes only modifier state 23, both locks on; the other three combinations stay free for
    // Register() to get.
    ASSERT_TRUE(display_.Other().HoldKey(kCtrlShift | kNumLockBit | XCB_MOD_MASK_LOCK, kKeyD));
    EXPECT_FALSE(RegisterCtrlShiftD());
    display_.Other().Release();
    // The second client could not take a combination that ours still held, so success on all four
    // shows that nothing was kept.
    for (const uint16_t locks : kLockCombinations)
        EXPECT_TRUE(display_.Other().CanGrabKey(kCtrlShift | locks, kKeyD)) << "locks " << locks;
}

TEST_F(GlobalHotkeyTest, HoldsEveryLockCombinationUntilReleased)
{
    ASSERT_TRUE(RegisterCtrlShiftD());
    for (const uint16_t locks : kLockCombinations)
        EXPECT_FALSE(display_.Other().CanGrabKey(kCtrlShift | locks, kKeyD)) << "locks " << locks;
    // Destroying the hotkey, with no call to Unregister(), must give back all four grabs.
    hotkey_.reset();
    for (const uint16_t locks : kLockCombinations)
        EXPECT_TRUE(display_.Other().CanGrabKey(kCtrlShift | locks, kKeyD)) << "locks " << locks;
}

}  // namespace
}  // namespace lexenta::test
