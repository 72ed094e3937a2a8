// What the site around the IE control answers the engine through the standard hosting interfaces:
// how the page is drawn, the engine's own dialogs, keys and menus, ActiveX controls and downloads.
// Wine has no HTML engine to ask these questions, so the tests ask them as the engine would.
// The system's own identifiers of the engine's command groups and services, defined here (before
// any header declares them) to check ours against.
#include <windows.h>

#include <initguid.h>

#include <downloadmgr.h>
#include <mshtmhst.h>

#include "Win32Test.h"
#include "windows/platform/ie/BrowserSite.h"

#include <gtest/gtest.h>

#include <docobj.h>
#include <idispids.h>
#include <mshtmcid.h>
#include <mshtmdid.h>
#include <olectl.h>
#include <servprov.h>
#include <wrl/client.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace lexenta::win32::test {
namespace {

using Microsoft::WRL::ComPtr;

// The windows a thread shows: a dialog of the engine's would be one more.
std::vector<HWND> VisibleWindows()
{
    // EnumThreadWindows takes a plain function pointer, so the lambda captures nothing and
    // receives the vector through LPARAM.
    std::vector<HWND> windows;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM list) {
            if (::IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Holds one site on a real, visible host window. Tests reach the site through the interfaces it
// hands out, and Ambient leaves its HRESULT in lastAmbientResult_, to be checked after a read.
class BrowserSiteTest : public ::testing::Test {
protected:
    BrowserSiteTest()
        : host_(::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                  nullptr, nullptr, nullptr)),
          site_(new BrowserSite(host_))
    {
    }
    ~BrowserSiteTest() override
    {
        // Releases rather than deletes, since the site is reference counted, and does so while the
        // window it was given still exists.
        site_->Release();
        ::DestroyWindow(host_);
    }

    // Asks for the interface by its __uuidof identifier; the ComPtr takes over the returned
    // reference. GoogleTest's ASSERT macros need a void function, so a refusal is recorded with
    // EXPECT and an empty pointer comes back, which callers test before use.
    template <typename Interface>
    ComPtr<Interface> Query()
    {
        ComPtr<Interface> answer;
        EXPECT_EQ(site_->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(answer.GetAddressOf())), S_OK)
            << "the site offers the engine this interface";
        return answer;
    }

    // An ambient property as the engine reads it from its site.
    VARIANT Ambient(DISPID property)
    {
        VARIANT value;
        ::VariantInit(&value);
        const ComPtr<IDispatch> ambient = Query<IDispatch>();
        // Without IDispatch the value stays VT_EMPTY and lastAmbientResult_ keeps its earlier
        // value.
        if (!ambient)
            return value;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        lastAmbientResult_ = ambient->Invoke(property, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                             &value, nullptr, nullptr);
        return value;
    }

    HWND host_;
    BrowserSite* site_;
    // Begins as a failure, so a first read that never reached Invoke does not pass for an answer.
    HRESULT lastAmbientResult_ = E_FAIL;
    MessageBoxCatcher boxes_;
};

TEST_F(BrowserSiteTest, PagesAreDrawnForTheScreensDensityInTheSystemsThemeWithoutFrames)
{
    const ComPtr<IDocHostUIHandler> handler = Query<IDocHostUIHandler>();
    ASSERT_TRUE(handler);
    // Zeroed, so string pointers the site leaves alone are null, which CoTaskMemFree accepts at
    // the end.
    DOCHOSTUIINFO info{};
    // The caller fills in the size, by which the callee can tell how much of the structure it may
    // write.
    info.cbSize = sizeof info;
    ASSERT_EQ(handler->GetHostInfo(&info), S_OK);
    const DWORD wanted =
        DOCHOSTUIFLAG_DPI_AWARE | DOCHOSTUIFLAG_THEME | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_NO3DOUTERBORDER;
    // Masking first lets the site set further flags without failing; the four wanted ones must all
    // be there.
    EXPECT_EQ(info.dwFlags & wanted, wanted);
    EXPECT_EQ(info.dwFlags & (DOCHOSTUIFLAG_NOTHEME | DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_OPENNEWWIN), 0u)
        << "a page that needs its scroll bars keeps them, and links open no window of the engine's";
    ::CoTaskMemFree(info.pchHostCss);
    ::CoTaskMemFree(info.pchHostNS);
}

TEST_F(BrowserSiteTest, ScriptErrorsShowNoDialogAndScriptsRunOn)
{
    const ComPtr<IOleCommandTarget> commands = Query<IOleCommandTarget>();
    ASSERT_TRUE(commands);
    // Taken before the command, so windows already up, the host among them, do not count as a
    // dialog.
    const std::vector<HWND> before = VisibleWindows();
    VARIANT in;
    ::VariantInit(&in);
    VARIANT out;
    ::VariantInit(&out);
    EXPECT_EQ(commands->Exec(&CGID_DocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, OLECMDEXECOPT_DODEFAULT, &in, &out),
              S_OK)
        << "answered here, so the engine shows no dialog of its own";
    // out began as VT_EMPTY, so the type shows that the site wrote an answer.
    EXPECT_EQ(out.vt, VT_BOOL);
    EXPECT_EQ(out.boolVal, VARIANT_TRUE) << "the page's scripts go on running";
    EXPECT_EQ(VisibleWindows(), before);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(BrowserSiteTest, NoActiveXControlIsFetchedOrRunWhilePicturesVideosAndScriptsStay)
{
    const VARIANT control = Ambient(DISPID_AMBIENT_DLCONTROL);
    ASSERT_EQ(lastAmbientResult_, S_OK);
    ASSERT_EQ(control.vt, VT_I4);
    // The flags travel as a signed VT_I4; the cast keeps the bits and makes the comparisons below
    // unsigned.
    const auto flags = static_cast<DWORD>(control.lVal);
    // Both bits are needed: one stops controls from running, the other from being downloaded.
    EXPECT_EQ(flags & (DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS),
              DWORD{DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS});
    EXPECT_EQ(flags & (DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS),
              DWORD{DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS})
        << "a site that answers this property turns off every kind of content it does not name";
    EXPECT_EQ(flags & (DLCTL_NO_SCRIPTS | DLCTL_DOWNLOADONLY | DLCTL_FORCEOFFLINE), 0u)
        << "the pages need their scripts";
}

TEST_F(BrowserSiteTest, TheEngineIsToldToShowNoDialogsOfItsOwn)
{
    const VARIANT silent = Ambient(DISPID_AMBIENT_SILENT);
    ASSERT_EQ(lastAmbientResult_, S_OK);
    EXPECT_EQ(silent.vt, VT_BOOL);
    EXPECT_EQ(silent.boolVal, VARIANT_TRUE);
    // The user agent is a property the site declines; the variant must come back untouched.
    const VARIANT other = Ambient(DISPID_AMBIENT_USERAGENT);
    EXPECT_EQ(lastAmbientResult_, DISP_E_MEMBERNOTFOUND) << "other ambient properties keep the engine's defaults";
    EXPECT_EQ(other.vt, VT_EMPTY);
}

// A moniker that records whether anyone bound to what it names, that is, fetched it.
class RecordingMoniker final : public IMoniker {
public:
    // The four interfaces form one line of inheritance, so a single pointer serves for each. No
    // reference is counted, as the moniker lives on the test's stack.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_IMoniker || riid == IID_IPersist || riid == IID_IPersistStream) {
            *object = static_cast<IMoniker*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(IStream*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Save(IStream*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    // Counts the attempt and then fails with a null result, so the caller gets no object to use.
    // BindToStorage does the same, and bindings sums both.
    HRESULT STDMETHODCALLTYPE BindToObject(IBindCtx*, IMoniker*, REFIID, void** result) override
    {
        ++bindings;
        *result = nullptr;
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE BindToStorage(IBindCtx*, IMoniker*, REFIID, void** result) override
    {
        ++bindings;
        *result = nullptr;
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE Reduce(IBindCtx*, DWORD, IMoniker**, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ComposeWith(IMoniker*, BOOL, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Enum(BOOL, IEnumMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsEqual(IMoniker*) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Hash(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsRunning(IBindCtx*, IMoniker*, IMoniker*) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetTimeOfLastChange(IBindCtx*, IMoniker*, FILETIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Inverse(IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CommonPrefixWith(IMoniker*, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RelativePathTo(IMoniker*, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ParseDisplayName(IBindCtx*, IMoniker*, LPOLESTR, ULONG*, IMoniker**) override
    {
        return E_NOTIMPL;
    }
    // Presents itself as a URL moniker, the kind a web download comes with.
    HRESULT STDMETHODCALLTYPE IsSystemMoniker(DWORD* kind) override
    {
        *kind = MKSYS_URLMONIKER;
        return S_OK;
    }

    int bindings = 0;
};

TEST_F(BrowserSiteTest, DownloadsAreRefusedWithoutADialogAndNothingIsFetched)
{
    const ComPtr<IServiceProvider> services = Query<IServiceProvider>();
    ASSERT_TRUE(services);
    ComPtr<IDownloadManager> downloads;
    // The download manager's service is named by the interface's own identifier.
    ASSERT_EQ(services->QueryService(IID_IDownloadManager, IID_IDownloadManager,
                                     reinterpret_cast<void**>(downloads.GetAddressOf())),
              S_OK)
        << "the engine hands every download to this service instead of its own dialog";
    ASSERT_TRUE(downloads);
    const std::vector<HWND> before = VisibleWindows();
    RecordingMoniker file;
    EXPECT_EQ(
        downloads->Download(&file, nullptr, BINDVERB_GET, 0, nullptr, nullptr, L"http://example.org/setup.exe", CP_ACP),
        S_OK)
        << "answered, so the engine does not fall back to its own dialog";
    EXPECT_EQ(file.bindings, 0) << "the file is not fetched";
    EXPECT_EQ(VisibleWindows(), before);

    // Asking for a service the site does not have must fail, with whatever code, and leave the
    // pointer null.
    ComPtr<IUnknown> other;
    EXPECT_TRUE(
        FAILED(services->QueryService(IID_IUnknown, IID_IUnknown, reinterpret_cast<void**>(other.GetAddressOf()))));
    EXPECT_FALSE(other);
}

// A key pressed in the page, with the Ctrl key held or not.
struct KeyCase {
    const char* name;
    WORD key;
    bool control;
    bool taken;  // the site keeps it from the engine
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class BrowserSiteKeyTest : public BrowserSiteTest, public ::testing::WithParamInterface<KeyCase> {};

// A WM_KEYDOWN message names the key but not whether Ctrl is down, so the test sets the thread's
// keyboard state around the call. With N and control true the site must answer S_OK, with N alone
// S_FALSE.
TEST_P(BrowserSiteKeyTest, KeysThatOpenTheEnginesWindowsOrDialogsAreTaken)
{
    const KeyCase& c = GetParam();
    const ComPtr<IDocHostUIHandler> handler = Query<IDocHostUIHandler>();
    ASSERT_TRUE(handler);
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // A changed copy goes in while keys keeps the real state, to be put back after the call;
    // otherwise a held Ctrl would leak into later tests.
    BYTE pressed[256] = {};
    std::copy(std::begin(keys), std::end(keys), std::begin(pressed));
    // 0x80 is the bit for a key that is down. Clearing it when control is false keeps a really
    // held Ctrl from changing the case.
    pressed[VK_CONTROL] = c.control ? 0x80 : 0;
    pressed[VK_LCONTROL] = pressed[VK_CONTROL];
    ::SetKeyboardState(pressed);
    MSG message{host_, WM_KEYDOWN, c.key, 1, 0, {}};
    const HRESULT answer = handler->TranslateAccelerator(&message, nullptr, 0);
    ::SetKeyboardState(keys);
    // S_OK means the host dealt with the key, S_FALSE leaves it to the engine.
    EXPECT_EQ(answer, c.taken ? S_OK : S_FALSE);
}

// The names become part of the test names, so they hold letters, digits and underscores and must
// differ. N appears with and without Ctrl to show that the letter alone is not taken.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserSiteKeyTest,
    ::testing::Values(KeyCase{"CtrlN_NewWindow", 'N', true, true}, KeyCase{"CtrlO_OpenDialog", 'O', true, true},
                      KeyCase{"CtrlL_OpenDialog", 'L', true, true}, KeyCase{"CtrlS_SaveDialog", 'S', true, true},
                      KeyCase{"CtrlP_PrintDialog", 'P', true, true}, KeyCase{"CtrlF_FindDialog", 'F', true, true},
                      KeyCase{"CtrlC_Copy", 'C', true, false}, KeyCase{"CtrlA_SelectAll", 'A', true, false},
                      KeyCase{"CtrlV_Paste", 'V', true, false}, KeyCase{"N_Typed", 'N', false, false},
                      KeyCase{"Enter", VK_RETURN, false, false}, KeyCase{"Tab", VK_TAB, false, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The engine's own command group, CGID_MSHTML, as Microsoft documents it.
constexpr GUID kEngineCommands = {0xDE4BA900, 0x59CA, 0x11CF, {0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// The page's command target as the engine passes it to the menu: it says which of its commands it
// can carry out now, and records those it is asked to.
class FakePageCommands final : public IOleCommandTarget {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_IOleCommandTarget) {
            *object = static_cast<IOleCommandTarget*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Fills in the state of each command asked about. With enabled holding IDM_COPY alone, Copy
    // comes back supported and enabled, Paste supported but not enabled, which the menu shows as
    // greyed.
    HRESULT STDMETHODCALLTYPE QueryStatus(const GUID* group, ULONG count, OLECMD* commands, OLECMDTEXT*) override
    {
        // A null group means the standard OLE commands, which this target does not serve.
        if (!group || *group != kEngineCommands)
            return OLECMDERR_E_UNKNOWNGROUP;
        for (ULONG i = 0; i < count; ++i) {
            const bool can = std::find(enabled.begin(), enabled.end(), commands[i].cmdID) != enabled.end();
            commands[i].cmdf = OLECMDF_SUPPORTED | (can ? OLECMDF_ENABLED : 0);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Exec(const GUID* group, DWORD command, DWORD, VARIANT*, VARIANT*) override
    {
        if (!group || *group != kEngineCommands)
            return OLECMDERR_E_UNKNOWNGROUP;
        // Recorded without a look at enabled, so a greyed command that is sent here all the same
        // shows up in the tests.
        executed.push_back(command);
        return S_OK;
    }

    std::vector<DWORD> enabled;
    std::vector<DWORD> executed;
};

// A menu's entries as the user sees them: captions (without access keys), "-" for a separator, and
// "(greyed)" after one that cannot be chosen.
std::vector<std::wstring> EntriesOf(HMENU menu)
{
    std::vector<std::wstring> entries;
    // Entries are read by position, since separators have no caption to go by. If the count fails
    // it is -1 and the loop does not run.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            entries.emplace_back(L"-");
            continue;
        }
        // Holds up to 63 characters and the terminator; a longer caption would be cut.
        wchar_t caption[64] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
        std::wstring entry;
        for (const wchar_t* c = caption; *c; ++c) {
            // Drops the access key mark, so "&Copy" becomes "Copy".
            if (*c != L'&')
                entry += *c;
        }
        entries.push_back(entry + (state & MF_GRAYED ? L" (greyed)" : L""));
    }
    return entries;
}

// The identifier of the entry captioned `caption` (as EntriesOf shows it, without the greying).
UINT EntryId(HMENU menu, const std::wstring& caption)
{
    const std::vector<std::wstring> entries = EntriesOf(menu);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // rfind from position 0 matches at the start alone, so "Copy" also finds "Copy (greyed)"
        // and a test can choose an entry that is greyed. The first match wins.
        if (entries[i].rfind(caption, 0) == 0)
            return ::GetMenuItemID(menu, static_cast<int>(i));
    }
    // Zero is also what the menu callback returns for no choice.
    return 0;
}

struct MenuCase {
    const char* name;
    DWORD context;  // what the user clicked, as the engine names it
    bool canGoBack;
    // Commands the page reports as enabled; menu entries for other page commands should be greyed.
    std::vector<DWORD> pageCan;
    std::vector<std::wstring> expected;  // empty: no menu at all
};

void PrintTo(const MenuCase& c, std::ostream* out)
{
    *out << c.name;
}

// Swaps the pop-up menu for a callback that notes what would be shown and returns the chosen
// identifier at once, so no test waits for a user. The history is two callbacks as well, one
// reading canGoBack_ at the time of the call and one counting the steps back.
class PageMenuTest : public ::testing::TestWithParam<MenuCase> {
protected:
    PageMenuTest()
        : host_(::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                  nullptr, nullptr, nullptr)),
          site_(new BrowserSite(host_, PageHistory{[this] { return canGoBack_; }, [this] { ++wentBack_; }},
                                [this](HWND owner, HMENU menu, POINT at) {
                                    // Captions are copied out during the call; the menu's handle
                                    // is not kept.
                                    shown_ = EntriesOf(menu);
                                    owner_ = owner;
                                    at_ = at;
                                    return choice_.empty() ? 0u : EntryId(menu, choice_);
                                }))
    {
    }
    ~PageMenuTest() override
    {
        site_->Release();
        ::DestroyWindow(host_);
    }

    // The user asks for the menu on `context` at 120, 80 and chooses the entry `choice` ("" for none).
    HRESULT RightClick(DWORD context, const std::wstring& choice)
    {
        choice_ = choice;
        // Cleared first, so a context without a menu is seen as an empty list and not as the last
        // menu.
        shown_.clear();
        Microsoft::WRL::ComPtr<IDocHostUIHandler> handler;
        site_->QueryInterface(IID_PPV_ARGS(&handler));
        POINT at{120, 80};
        // page_ goes in as the command target, through which the site asks what is possible and
        // carries out the choice.
        return handler->ShowContextMenu(context, &at, &page_, nullptr);
    }

    HWND host_;
    BrowserSite* site_;
    FakePageCommands page_;
    bool canGoBack_ = false;
    int wentBack_ = 0;
    std::wstring choice_;
    std::vector<std::wstring> shown_;
    HWND owner_ = nullptr;
    POINT at_{};
};

TEST_P(PageMenuTest, OffersOnlyWhatActsInsideThePage)
{
    const MenuCase& c = GetParam();
    canGoBack_ = c.canGoBack;
    page_.enabled = c.pageCan;
    EXPECT_EQ(RightClick(c.context, L""), S_OK) << "answered, so the engine's own menu never shows";
    EXPECT_EQ(shown_, c.expected);
    // The callback does not run when no menu is expected, so owner_ and at_ then have nothing to
    // show.
    if (!c.expected.empty()) {
        EXPECT_EQ(owner_, host_);
        EXPECT_EQ(at_.x, 120);
        EXPECT_EQ(at_.y, 80);
    }
    EXPECT_TRUE(page_.executed.empty()) << "nothing chosen, nothing done";
}

// Entries that cannot act are greyed, not left out: Image lists three such. A typing field gets
// Cut and Paste and no Back, even with a page to go back to, and a scroll bar gets no menu yet is
// still answered S_OK.
INSTANTIATE_TEST_SUITE_P(
    Contexts, PageMenuTest,
    ::testing::Values(
        MenuCase{"Page", CONTEXT_MENU_DEFAULT, true, {IDM_SELECTALL}, {L"Back", L"-", L"Copy (greyed)", L"Select All"}},
        MenuCase{"SelectedText",
                 CONTEXT_MENU_TEXTSELECT,
                 false,
                 {IDM_COPY, IDM_SELECTALL},
                 {L"Back (greyed)", L"-", L"Copy", L"Select All"}},
        // No "Open in new window" or "Save target as" on a link, no "Save picture as" on an image.
        MenuCase{"Link", CONTEXT_MENU_ANCHOR, true, {IDM_SELECTALL}, {L"Back", L"-", L"Copy (greyed)", L"Select All"}},
        MenuCase{
            "Image", CONTEXT_MENU_IMAGE, false, {}, {L"Back (greyed)", L"-", L"Copy (greyed)", L"Select All (greyed)"}},
        MenuCase{"TypingField",
                 CONTEXT_MENU_CONTROL,
                 true,
                 {IDM_PASTE, IDM_SELECTALL},
                 {L"Cut (greyed)", L"Copy (greyed)", L"Paste", L"-", L"Select All"}},
        MenuCase{"ScrollBar", CONTEXT_MENU_VSCROLL, true, {IDM_SELECTALL}, {}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

TEST_F(PageMenuTest, TheChosenEntryIsCarriedOutByThePageOrItsHistory)
{
    canGoBack_ = true;
    page_.enabled = {IDM_COPY, IDM_SELECTALL, IDM_PASTE};
    RightClick(CONTEXT_MENU_TEXTSELECT, L"Copy");
    RightClick(CONTEXT_MENU_DEFAULT, L"Select All");
    // Paste needs the typing field's context, as the page and selection menus do not list it.
    RightClick(CONTEXT_MENU_CONTROL, L"Paste");
    EXPECT_EQ(page_.executed, (std::vector<DWORD>{IDM_COPY, IDM_SELECTALL, IDM_PASTE}));
    EXPECT_EQ(wentBack_, 0);
    // Back is no page command: it goes to the history callback, and the page's list stays out of
    // it.
    RightClick(CONTEXT_MENU_DEFAULT, L"Back");
    EXPECT_EQ(wentBack_, 1);
}

TEST_F(PageMenuTest, AGreyedEntryOrABrowserGoneDoesNothing)
{
    page_.enabled = {};
    // EntryId finds greyed entries by their prefix, so their identifiers do come back as chosen;
    // the site has to refuse them itself.
    RightClick(CONTEXT_MENU_TEXTSELECT, L"Copy");
    RightClick(CONTEXT_MENU_DEFAULT, L"Back");
    EXPECT_TRUE(page_.executed.empty());
    EXPECT_EQ(wentBack_, 0);

    canGoBack_ = true;
    // canGoBack_ is true here, so a greyed Back shows that a detached site no longer relies on the
    // history. The menu is still built, and the page's commands are greyed with enabled being
    // empty.
    site_->Detach();
    RightClick(CONTEXT_MENU_DEFAULT, L"Back");
    EXPECT_EQ(shown_, (std::vector<std::wstring>{L"Back (greyed)", L"-", L"Copy (greyed)", L"Select All (greyed)"}));
    EXPECT_EQ(wentBack_, 0);
}

}  // namespace
}  // namespace lexenta::win32::test
