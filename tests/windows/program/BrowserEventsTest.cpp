/*
 * Plays the browser's part towards BrowserEvents: arguments are packed the way automation events
 * carry them, handed to Invoke, and the outcome is read back from three places. These are the
 * Cancel variable that the arguments point to, the addresses that the callback collects, and
 * CanGoBack. The fixture's helpers build a fresh argument list per event, so what carries over
 * between the calls of a test is the state of the BrowserEvents object and the list of opened
 * addresses.
 */
#include "windows/platform/ie/BrowserEvents.h"

#include <gtest/gtest.h>

#include <exdisp.h>
#include <exdispid.h>
#include <shobjidl.h>

#include <string>
#include <vector>

namespace lexenta::win32 {
namespace {

// A COM object that is nothing but itself: stands for the browser and for one of its frames.
class Identity final : public IUnknown {
public:
    // COM identity is settled by comparing IUnknown pointers, so this one interface is enough to
    // tell the browser from a frame.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid != IID_IUnknown) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        return S_OK;
    }
    // Fixed counts, because the fixture owns these objects as members and no Release may free
    // them.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

// The browser's arguments, last first, as it passes them to Invoke.
class Arguments {
public:
    // texts_ owns the strings and the variants merely borrow them, so each is freed once here and
    // no variant is cleared.
    ~Arguments()
    {
        for (BSTR text : texts_)
            ::SysFreeString(text);
    }

    // Strings come by reference to a variant (BeforeNavigate2) or as a plain BSTR (NewWindow3).
    void Text(const wchar_t* text, bool byReference)
    {
        BSTR value = ::SysAllocString(text);
        texts_.push_back(value);
        if (!byReference) {
            VARIANT& argument = Push();
            argument.vt = VT_BSTR;
            argument.bstrVal = value;
            return;
        }
        // The outer variant keeps the address of this element, which a later growth of inners_
        // could move; BeforeNavigate2 passes one such string per event.
        auto& inner = inners_.emplace_back();
        ::VariantInit(&inner);
        inner.vt = VT_BSTR;
        inner.bstrVal = value;
        VARIANT& argument = Push();
        argument.vt = VT_BYREF | VT_VARIANT;
        argument.pvarVal = &inner;
    }
    void Object(IUnknown* object)
    {
        VARIANT& argument = Push();
        argument.vt = VT_DISPATCH;
        // The object implements just IUnknown, so the cast serves for its three methods and for
        // comparing identity, not for IDispatch calls.
        argument.pdispVal = reinterpret_cast<IDispatch*>(object);
    }
    void Number(LONG value)
    {
        VARIANT& argument = Push();
        argument.vt = VT_I4;
        argument.lVal = value;
    }
    void Cancel()
    {
        VARIANT& argument = Push();
        argument.vt = VT_BYREF | VT_BOOL;
        // Invoke writes through this address, so the Arguments object must outlive the call and
        // stay where it is.
        argument.pboolVal = &cancel;
    }
    void Bool(bool value)
    {
        VARIANT& argument = Push();
        argument.vt = VT_BOOL;
        argument.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    void Empty() { Push(); }

    // Reverses the order of pushing. NewWindow3 pushes five arguments, so its URL, pushed last,
    // lands at index 0 and Cancel, pushed second, at index 3. The result points into ordered_ and
    // holds until the next call or the end of this object.
    DISPPARAMS Parameters()
    {
        ordered_.assign(arguments_.rbegin(), arguments_.rend());
        return DISPPARAMS{ordered_.data(), nullptr, static_cast<UINT>(ordered_.size()), 0};
    }

    VARIANT_BOOL cancel = VARIANT_FALSE;

private:
    // The reference holds until the next push, which may move the elements.
    VARIANT& Push()
    {
        VARIANT& argument = arguments_.emplace_back();
        ::VariantInit(&argument);
        return argument;
    }

    std::vector<VARIANT> arguments_ = std::vector<VARIANT>();
    std::vector<VARIANT> ordered_;
    std::vector<VARIANT> inners_ = std::vector<VARIANT>();
    std::vector<BSTR> texts_;
};

class BrowserEventsTest : public ::testing::Test {
protected:
    BrowserEventsTest()
        : events_(new BrowserEvents(&browser_, [this](std::wstring_view url) { opened_.emplace_back(url); }))
    {
    }
    ~BrowserEventsTest() override { events_->Release(); }

    // BeforeNavigate2(pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel); true when
    // the navigation was cancelled.
    bool BeforeNavigate2(IUnknown* frame, const wchar_t* url)
    {
        Arguments arguments;
        arguments.Object(frame);
        arguments.Text(url, true);
        // Flags, TargetFrameName, PostData and Headers stay VT_EMPTY but keep their places: with
        // seven arguments the URL sits at index 5 and Cancel at index 0.
        for (int i = 0; i < 4; ++i)
            arguments.Empty();
        arguments.Cancel();
        DISPPARAMS parameters = arguments.Parameters();
        events_->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
        return arguments.cancel != VARIANT_FALSE;
    }

    // NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl); true when cancelled.
    bool NewWindow3(const wchar_t* url, LONG flags)
    {
        Arguments arguments;
        arguments.Empty();
        arguments.Cancel();
        arguments.Number(flags);
        // The context address differs from the target, so opened_ shows which of the two was
        // taken.
        arguments.Text(L"http://endic.naver.com/", false);
        arguments.Text(url, false);
        DISPPARAMS parameters = arguments.Parameters();
        events_->Invoke(DISPID_NEWWINDOW3, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
        return arguments.cancel != VARIANT_FALSE;
    }

    Identity browser_;
    Identity frame_;
    BrowserEvents* events_;
    std::vector<std::wstring> opened_;
};

TEST_F(BrowserEventsTest, BrowserShowsOnlyWebPages)
{
    EXPECT_FALSE(BeforeNavigate2(&browser_, L"http://endic.naver.com/popManager.nhn?m=miniPopMain"));
    EXPECT_FALSE(BeforeNavigate2(&browser_, L"https://translate.google.co.kr/"));
    EXPECT_TRUE(BeforeNavigate2(&browser_, L"file:///C:/windows/win.ini"));
    EXPECT_TRUE(BeforeNavigate2(&browser_, L"mailto:someone@example.org"));
    EXPECT_TRUE(BeforeNavigate2(&browser_, L"about:blank")) << "the browser itself is the main frame";
    EXPECT_TRUE(opened_.empty());
}

TEST_F(BrowserEventsTest, FramesMayAlsoShowThePagesOwnDocuments)
{
    // The address that the main frame was refused passes here; the pointer in pDisp is the sole
    // difference.
    EXPECT_FALSE(BeforeNavigate2(&frame_, L"about:blank"));
    EXPECT_FALSE(BeforeNavigate2(&frame_, L"http://example.org/frame.html"));
    EXPECT_TRUE(BeforeNavigate2(&frame_, L"file:///C:/windows/win.ini"));
}

TEST_F(BrowserEventsTest, NoWindowIsMadeAndOnlyTheUsersGoToTheirBrowser)
{
    EXPECT_TRUE(NewWindow3(L"https://example.org/clicked", NWMF_USERINITED | NWMF_FIRST));
    EXPECT_TRUE(NewWindow3(L"https://example.org/shift-clicked", NWMF_USERREQUESTED));
    EXPECT_TRUE(NewWindow3(L"https://example.org/pop-up", 0));
    // User-initiated but without NWMF_FIRST: cancelled like the rest, yet not passed to the
    // callback.
    EXPECT_TRUE(NewWindow3(L"https://example.org/second-of-one-click", NWMF_USERINITED));
    EXPECT_TRUE(NewWindow3(L"file:///C:/clicked.html", NWMF_USERINITED | NWMF_FIRST));
    EXPECT_TRUE(NewWindow3(L"about:blank", NWMF_USERINITED | NWMF_FIRST)) << "no page may give it an address later";
    EXPECT_EQ(opened_,
              (std::vector<std::wstring>{L"https://example.org/clicked", L"https://example.org/shift-clicked"}));
}

TEST_F(BrowserEventsTest, BrowserGoingAwayShowsNothingMoreAndOpensNothing)
{
    events_->Detach();
    // An ordinary web address, which is let through before Detach, is cancelled after it.
    EXPECT_TRUE(BeforeNavigate2(&browser_, L"http://endic.naver.com/"));
    EXPECT_TRUE(NewWindow3(L"https://example.org/clicked", NWMF_USERINITED | NWMF_FIRST));
    EXPECT_TRUE(opened_.empty());
}

TEST_F(BrowserEventsTest, KnowsWhetherThereIsAPageToGoBackTo)
{
    const auto commandStateChange = [this](LONG command, bool enable) {
        Arguments arguments;
        // The command goes first and therefore ends at index 1, with the enable flag at index 0.
        arguments.Number(command);
        arguments.Bool(enable);
        DISPPARAMS parameters = arguments.Parameters();
        events_->Invoke(DISPID_COMMANDSTATECHANGE, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr,
                        nullptr);
    };
    EXPECT_FALSE(events_->CanGoBack()) << "a new browser has no history";
    commandStateChange(CSC_NAVIGATEBACK, true);
    EXPECT_TRUE(events_->CanGoBack());
    commandStateChange(CSC_NAVIGATEFORWARD, false);
    EXPECT_TRUE(events_->CanGoBack()) << "forward is another matter";
    commandStateChange(CSC_NAVIGATEBACK, false);
    EXPECT_FALSE(events_->CanGoBack());
}

TEST_F(BrowserEventsTest, OtherEventsAndBrokenArgumentsAreIgnored)
{
    // With cArgs at zero and a null array, a handler has to check the count before it indexes; the
    // events are still answered S_OK.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(
        events_->Invoke(DISPID_COMMANDSTATECHANGE, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(events_->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(events_->Invoke(DISPID_NEWWINDOW3, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(events_->Invoke(DISPID_DOCUMENTCOMPLETE, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_TRUE(opened_.empty());
}

}  // namespace
}  // namespace lexenta::win32
