/*
 * Feeds key messages to BrowserKeyForwarding and checks two separate results: whether the message
 * is reported as handled, and whether it reaches the page's active object. Real windows supply the
 * parent and child relations, while a fake view hands out a fake application object that records
 * what it is asked to translate. Some tests also count how often the view is asked for that
 * object, since the forwarding keeps the active object once found.
 */
#include "windows/ui/BrowserKeyForwarding.h"
#include "Fakes.h"
#include "Win32Test.h"

#include <gtest/gtest.h>

#include <oleidl.h>

#include <ostream>
#include <string>
#include <vector>

namespace lexenta::win32 {
namespace {

using test::FakeWebBrowserView;

// The browser's automation object, which also is the page's in-place active object.
class FakeApplication final : public IDispatch, public IOleInPlaceActiveObject {
public:
    std::vector<std::pair<UINT, WPARAM>> translated;

    // Both bases derive from IUnknown, so the casts pick one; IUnknown and IDispatch give the same
    // pointer, which keeps the object's identity stable.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch)
            *object = static_cast<IDispatch*>(this);
        else if (riid == IID_IOleInPlaceActiveObject && answersForActiveObject)
            *object = static_cast<IOleInPlaceActiveObject*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Reaching zero frees nothing, as the fixture holds this object as a member.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        *window = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message) override
    {
        translated.emplace_back(message->message, message->wParam);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

    bool answersForActiveObject = true;
    ULONG references = 1;
};

// A top-level window holding the browser, whose own window holds a field of the page.
class BrowserKeyForwardingTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the frame, the view inside it, then field_ as a
    // child of the view's window. outside_ shares the frame but not the browser.
    BrowserKeyForwardingTest()
        : frame_(::CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, nullptr,
                                   nullptr, nullptr, nullptr)),
          view_(frame_),
          field_(::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 100, 20, view_.Window(),
                                   nullptr, nullptr, nullptr)),
          outside_(::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 200, 100, 20, frame_,
                                     nullptr, nullptr, nullptr)),
          forwarding_(view_)
    {
        view_.Place(RECT{0, 0, 300, 100});
        view_.application = &application_;
    }
    ~BrowserKeyForwardingTest() override
    {
        // application_ is declared after view_ and so destroyed first; the view must let go of it
        // before that.
        view_.application.Reset();
        ::DestroyWindow(frame_);
    }

    // The hook's answer for a key message to `window`.
    bool Hook(HWND window, UINT message, WPARAM key)
    {
        MSG queued{window, message, key, 0, 0, {}};
        // Starts false, so a true result can come from the hook alone.
        bool handled = false;
        forwarding_.AppMessage(queued, handled);
        return handled;
    }

    HWND frame_;
    FakeWebBrowserView view_;
    HWND field_;
    HWND outside_;
    FakeApplication application_;
    BrowserKeyForwarding forwarding_;
};

struct KeyCase {
    const char* name;
    UINT message;
    WPARAM key;
    // Whether the active object should receive the message; it is expected to be handled either
    // way.
    bool forwarded;
};

// GoogleTest finds this by argument type and prints the case's name instead of its bytes.
void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class ForwardedKeysTest : public BrowserKeyForwardingTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ForwardedKeysTest, OnlyEnterAndTabReachTheActiveObject)
{
    const KeyCase& c = GetParam();
    EXPECT_TRUE(Hook(field_, c.message, c.key)) << "the browser's dialog handling takes every message of its windows";
    // The whole list is compared, so a key forwarded twice fails as well as one forwarded wrongly.
    const std::vector<std::pair<UINT, WPARAM>> expected =
        c.forwarded ? std::vector<std::pair<UINT, WPARAM>>{{c.message, c.key}} : std::vector<std::pair<UINT, WPARAM>>{};
    EXPECT_EQ(application_.translated, expected);
}

// CharacterOfEnter carries the same value as VK_RETURN, 13, but as WM_CHAR, so the message has to
// be checked along with the key.
INSTANTIATE_TEST_SUITE_P(
    Keys, ForwardedKeysTest,
    ::testing::Values(KeyCase{"EnterDown", WM_KEYDOWN, VK_RETURN, true}, KeyCase{"EnterUp", WM_KEYUP, VK_RETURN, true},
                      KeyCase{"TabDown", WM_KEYDOWN, VK_TAB, true}, KeyCase{"TabUp", WM_KEYUP, VK_TAB, true},
                      KeyCase{"Letter", WM_KEYDOWN, 'A', false}, KeyCase{"Backspace", WM_KEYDOWN, VK_BACK, false},
                      KeyCase{"Arrow", WM_KEYDOWN, VK_DOWN, false},
                      KeyCase{"CharacterOfEnter", WM_CHAR, VK_RETURN, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(BrowserKeyForwardingTest, OtherWindowsMessagesPassUntouched)
{
    EXPECT_FALSE(Hook(outside_, WM_KEYDOWN, VK_RETURN));
    EXPECT_FALSE(Hook(frame_, WM_KEYDOWN, VK_TAB));
    EXPECT_TRUE(application_.translated.empty());
    // Zero reads: a message for another window is turned away before the view is asked for its
    // application.
    EXPECT_EQ(view_.applicationReads, 0);
}

TEST_F(BrowserKeyForwardingTest, NothingIsForwardedWhileThePageLoads)
{
    view_.busy = true;
    // Handled all the same: a busy page changes whether the key is passed on, not the hook's
    // answer.
    EXPECT_TRUE(Hook(field_, WM_KEYDOWN, VK_RETURN));
    EXPECT_TRUE(application_.translated.empty());
}

TEST_F(BrowserKeyForwardingTest, ActiveObjectIsLookedUpOnceAndKept)
{
    Hook(field_, WM_KEYDOWN, VK_RETURN);
    Hook(field_, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(view_.applicationReads, 1);
    EXPECT_EQ(application_.translated.size(), 2u);
}

TEST_F(BrowserKeyForwardingTest, NoActiveObjectIsAskedForAgainNextTime)
{
    application_.answersForActiveObject = false;
    Hook(field_, WM_KEYDOWN, VK_RETURN);
    EXPECT_TRUE(application_.translated.empty());
    application_.answersForActiveObject = true;
    Hook(field_, WM_KEYDOWN, VK_RETURN);
    // A failed lookup is not remembered, so two keys cost two reads and the second one gets
    // through.
    EXPECT_EQ(view_.applicationReads, 2);
    EXPECT_EQ(application_.translated.size(), 1u);

    view_.application.Reset();
    // A new hook is needed, because forwarding_ already keeps the active object from the second
    // key.
    BrowserKeyForwarding withoutApplication(view_);
    MSG queued{field_, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    bool handled = false;
    withoutApplication.AppMessage(queued, handled);
    EXPECT_TRUE(handled);
}

TEST_F(BrowserKeyForwardingTest, FailedBusyReadEscapesTheHook)
{
    view_.busyFails = true;
    // The exception leaves AppMessage unswallowed, before anything was translated.
    EXPECT_THROW(Hook(field_, WM_KEYDOWN, VK_RETURN), std::runtime_error);
    EXPECT_TRUE(application_.translated.empty());
}

}  // namespace
}  // namespace lexenta::win32
