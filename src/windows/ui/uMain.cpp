#include "windows/ui/uMain.h"

#include "core/ToolButtons.h"
#include "core/WindowPlacement.h"
#include "core/WindowSettings.h"
#include "windows/platform/ExceptionReport.h"
#include "windows/platform/ProgramFile.h"
#include "windows/platform/win32/AccessibleText.h"
#include "windows/platform/win32/Dpi.h"
#include "windows/platform/win32/MessageLoop.h"
#include "windows/platform/win32/Text.h"
#include "windows/platform/win32/WorkAreas.h"
#include "windows/ui/OwnerWindow.h"
#include "windows/ui/SpeedButtonLook.h"
#include "windows/ui/uAbout.h"
#include "windows/ui/uGoogleTrans.h"

#include <cstdio>

namespace lexenta::win32 {

TfrmMain* frmMain = nullptr;

namespace {

// A fixed window: caption, system menu and close box, no minimise or maximise box, no sizing.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr int kClientWidth = 423;
constexpr int kClientHeight = 586;
constexpr int kPanelTop = 558;
constexpr int kPanelHeight = 28;
constexpr int kButtonSize = 26;

struct ButtonPlace {
    UINT id;
    int x;
    int image;  // index into the tool strip; -1 for the "?" caption
};

constexpr std::array<ButtonPlace, kDictionaryCount + 2> kButtons{{
    {TfrmMain::kFirstButton + 0, 0, kDictionaryCatalogue[0].image},
    {TfrmMain::kFirstButton + 1, 25, kDictionaryCatalogue[1].image},
    {TfrmMain::kFirstButton + 2, 50, kDictionaryCatalogue[2].image},
    {TfrmMain::kFirstButton + 3, 75, kDictionaryCatalogue[3].image},
    {TfrmMain::kFirstButton + 4, 100, kDictionaryCatalogue[4].image},
    {TfrmMain::sbtnGoogleTrans, 371, 6},
    {TfrmMain::sbtnAbout, 396, -1},
}};

// The buttons are the tool buttons of the shared table, in its order.
constexpr bool ButtonsAreTheToolButtons()
{
    for (std::size_t row = 0; row < kDictionaryCount; ++row) {
        if (kDictionaryCatalogue[row].button != kToolButtons[row].objectName)
            return false;
    }
    return kToolButtons.size() == kButtons.size() && kToolButtons[kDictionaryCount].objectName == "sbtnGoogleTrans" &&
           kToolButtons[kDictionaryCount + 1].objectName == "sbtnAbout";
}
static_assert(ButtonsAreTheToolButtons());

// The program's icon drawn for the notification area of a screen of `dpi`.
HICON TrayImageFor(UINT dpi)
{
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                           ::GetSystemMetricsForDpi(SM_CXSMICON, dpi),
                                           ::GetSystemMetricsForDpi(SM_CYSMICON, dpi), 0));
}

// Ctrl with a button's digit presses it, from anywhere in the window.
HACCEL CreateToolButtonKeys()
{
    std::array<ACCEL, kButtons.size()> keys{};
    for (std::size_t i = 0; i < kButtons.size(); ++i)
        keys[i] = {FCONTROL | FVIRTKEY, static_cast<WORD>(kToolButtons[i].keyDigit), static_cast<WORD>(kButtons[i].id)};
    return ::CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

}  // namespace

TfrmMain::TfrmMain(Services services, OwnerWindow& owner, MessageLoop& loop)
    : services_(std::move(services)),
      owner_(owner),
      loop_(loop),
      dictionaries_([this](std::string_view url) { webDic_->Navigate(Utf16(url)); })
{
    taskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");
    const SIZE size = WindowSizeFor(kClientWidth, kClientHeight, kStyle, 0, kDesignDpi);
    // Made anywhere: the settings place it before it is first shown.
    Create(L"TfrmMain", 0, kStyle, L"Lexenta", RECT{0, 0, size.cx, size.cy}, owner_.Handle(),
           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    webDic_ = services_.createWebView(Handle());
    CreateControls();
    Layout(DpiOf(Handle()));

    // One nested initialisation of OLE for the window's life, undone once as it closes.
    oleInitialised_ = SUCCEEDED(::OleInitialize(nullptr));
    keyForwarding_ = std::make_unique<BrowserKeyForwarding>(*webDic_);
    loop_.SetHook([this](MSG& message, bool& handled) { AppMessage(message, handled); });
    toolButtonKeys_ = CreateToolButtonKeys();
    loop_.SetAccelerators(Handle(), toolButtonKeys_);

    trayImage_ = TrayImageFor(DpiOf(Handle()));
    services_.trayIcon->Add(Handle(), kTrayMessage, trayImage_, ApplicationTitle());

    LoadSettings();
    ReportingExceptions([this] { FormCreate(); });
}

TfrmMain::~TfrmMain()
{
    loop_.SetHook({});
    loop_.SetAccelerators(nullptr, nullptr);
    if (toolButtonKeys_)
        ::DestroyAcceleratorTable(toolButtonKeys_);
    services_.trayIcon->Remove();
    services_.hotkey->Unregister();
    keyForwarding_.reset();
    webDic_.reset();
    if (oleInitialised_)
        ::OleUninitialize();
    if (trayImage_)
        ::DestroyIcon(trayImage_);
    if (font_)
        ::DeleteObject(font_);
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::CreateControls()
{
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const ButtonPlace& place = kButtons[i];
        const ToolButton& tool = kToolButtons[i];
        // A face without words says what the button opens in its text, which assistive technology
        // reads as its name; the "?" keeps its caption and is named through the annotation.
        const DWORD face = place.image < 0 ? 0 : BS_ICON;
        const std::wstring name = Utf16(tool.accessibleName);
        buttons_[i] = ::CreateWindowExW(0, L"BUTTON", place.image < 0 ? L"?" : name.c_str(),
                                        WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | face, 0, 0, 0, 0, Handle(),
                                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(place.id)), instance, nullptr);
        AnnotateForAssistiveTechnology(buttons_[i], name, Utf16(ToolButtonDescription(tool)));
    }
}

void TfrmMain::Layout(UINT dpi)
{
    const SIZE size = WindowSizeFor(kClientWidth, kClientHeight, kStyle, 0, dpi);
    ::SetWindowPos(Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    webDic_->Place(ScaledRect(0, 0, kClientWidth, kPanelTop, dpi));

    istTool_ = std::make_unique<ToolImageList>(dpi);
    if (font_)
        ::DeleteObject(font_);
    font_ =
        ::CreateFontW(-Scaled(11, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const ButtonPlace& place = kButtons[i];
        const RECT bounds = ScaledRect(place.x, kPanelTop + 1, kButtonSize, kButtonSize, dpi);
        ::SetWindowPos(buttons_[i], nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                       bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
        if (place.image < 0)
            ::SendMessageW(buttons_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        else
            ::SendMessageW(buttons_[i], BM_SETIMAGE, IMAGE_ICON,
                           reinterpret_cast<LPARAM>(istTool_->GetIcon(place.image)));
    }
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TfrmMain::RedrawTrayImage(UINT dpi)
{
    // The shell would stretch the icon made for the old density; the old one goes once the area
    // shows the new one.
    const HICON image = TrayImageFor(dpi);
    if (!image)
        return;
    services_.trayIcon->SetIcon(image);
    if (trayImage_)
        ::DestroyIcon(trayImage_);
    trayImage_ = image;
}

void TfrmMain::PaintPanel()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(Handle(), &paint);
    RECT panel = ScaledRect(0, kPanelTop, kClientWidth, kPanelHeight, DpiOf(Handle()));
    ::DrawEdge(dc, &panel, BDR_RAISEDINNER, BF_RECT);
    ::EndPaint(Handle(), &paint);
}

HWND TfrmMain::Button(UINT id) const
{
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        if (kButtons[i].id == id)
            return buttons_[i];
    }
    return nullptr;
}

LRESULT TfrmMain::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (taskbarCreated_ && message == taskbarCreated_) {
        // The shell restarted: the icon goes into the new notification area.
        ReportingExceptions([this] {
            services_.trayIcon->AddAgain();
            residency_.WayBackChanged();
        });
        return 0;
    }
    switch (message) {
    case WM_HOTKEY:
        ReportingExceptions([&] { WMHotKey(wParam); });
        return 0;
    case kTrayMessage:
        ReportingExceptions([&] { TrayEvent(LOWORD(lParam)); });
        return 0;
    case WM_COMMAND:
        // A click, a menu entry, or (1) a button's key.
        if (HIWORD(wParam) == 0 || HIWORD(wParam) == 1)
            ReportingExceptions([&] { Command(LOWORD(wParam)); });
        return 0;
    case WM_CLOSE:
        // The close rule (FormCloseQuery) and the save (FormClose) of the shared residency rules.
        if (residency_.CloseRequested())
            ::DestroyWindow(Handle());
        return 0;
    case WM_DESTROY:
        // The browser closes while its window is still there; nothing may reach it afterwards.
        loop_.SetHook({});
        loop_.SetAccelerators(nullptr, nullptr);
        for (HWND button : buttons_)
            ClearAnnotations(button);
        keyForwarding_.reset();
        webDic_.reset();
        services_.trayIcon->Remove();
        services_.hotkey->Unregister();
        ::PostQuitMessage(0);
        return 0;
    case WM_SHOWWINDOW:
        if (wParam)
            ReportingExceptions([this] { FormShow(); });
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            RememberFocus();
            break;
        }
        ReportingExceptions([this] { FormActivate(); });
        RestoreFocus();
        return 0;
    case WM_QUERYENDSESSION:
        // The system may end the session: nothing here stands in its way.
        return TRUE;
    case WM_ENDSESSION:
        // The session ends and takes the program with it: it ends in order first.
        if (wParam)
            ReportingExceptions([this] { residency_.EndInOrder(); });
        return 0;
    case WM_GETMINMAXINFO:
        KeepFixedSize(lParam, WindowSizeFor(kClientWidth, kClientHeight, kStyle, 0, DpiOf(Handle())));
        return 0;
    case WM_DPICHANGED: {
        MoveToSuggestedPlace(Handle(), lParam);
        ReportingExceptions([&] {
            Layout(HIWORD(wParam));
            RedrawTrayImage(HIWORD(wParam));
        });
        return 0;
    }
    case WM_PAINT:
        PaintPanel();
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == NM_CUSTOMDRAW && IsSpeedButton(header->hwndFrom))
            return DrawSpeedButton(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam), DpiOf(Handle()));
        break;
    }
    default:
        break;
    }
    return DefaultProcedure(message, wParam, lParam);
}

bool TfrmMain::IsSpeedButton(HWND window) const
{
    return window && ::GetParent(window) == Handle() && Button(static_cast<UINT>(::GetDlgCtrlID(window))) == window;
}

void TfrmMain::RememberFocus()
{
    const HWND focus = ::GetFocus();
    if (focus && ::IsChild(Handle(), focus) && !IsSpeedButton(focus))
        lastFocus_ = focus;
}

void TfrmMain::RestoreFocus()
{
    // The keyboard goes back where the user left it, else into the page.
    const bool remembered = lastFocus_ && ::IsWindow(lastFocus_) && ::IsChild(Handle(), lastFocus_);
    ::SetFocus(remembered ? lastFocus_ : webDic_->Window());
}

void TfrmMain::Command(UINT id)
{
    // The speed buttons never keep the keyboard: after a click it is where it was.
    if (IsSpeedButton(::GetFocus()) && ::GetDlgCtrlID(::GetFocus()) == static_cast<int>(id))
        RestoreFocus();
    if (id >= kFirstButton && id < kFirstButton + kDictionaryCount) {
        SelectDic(static_cast<DictionaryIndex>(id - kFirstButton));
        return;
    }
    switch (id) {
    case sbtnGoogleTrans:
        sbtnGoogleTransClick();
        break;
    case sbtnAbout:
        sbtnAboutClick();
        break;
    case pmnuMain:
        pmnuMainClick();
        break;
    case pmnuGoogleTranslate:
        pmnuGoogleTranslateClick();
        break;
    case pmnuAbout:
        pmnuAboutClick();
        break;
    case pmnuExit:
        pmnuExitClick();
        break;
    default:
        break;
    }
}

void TfrmMain::TrayEvent(UINT mouseMessage)
{
    // Releasing the right button opens the menu; other clicks on the icon do nothing.
    if (mouseMessage != WM_RBUTTONUP)
        return;
    POINT at{};
    ::GetCursorPos(&at);
    pmnuTray_.Popup(Handle(), at);
}

void TfrmMain::Show()
{
    ::ShowWindow(Handle(), SW_SHOWNORMAL);
    ::UpdateWindow(Handle());
}

void TfrmMain::ShowMainWindow()
{
    ShowRaised();
}

void TfrmMain::SelectDic(DictionaryIndex index)
{
    dictionaries_.SelectDic(index);
}

void TfrmMain::LoadSettings()
{
    const WindowSettings settings = ReadWindowSettings(services_.settingsFile);
    // A stored place the user could no longer reach (a monitor since gone, a smaller screen) opens
    // on a screen instead; Windows then puts the window exactly there, and Exit stores that.
    RECT frame{};
    ::GetWindowRect(Handle(), &frame);
    POINT client{0, 0};
    ::ClientToScreen(Handle(), &client);
    const ScreenPoint place =
        ReachablePlace({settings.left, settings.top, static_cast<std::int32_t>(frame.right - frame.left),
                        static_cast<std::int32_t>(frame.bottom - frame.top)},
                       static_cast<std::int32_t>(client.y - frame.top), MonitorWorkAreas());
    ::SetWindowPos(Handle(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SelectDic(settings.lastDic);
}

void TfrmMain::SaveSettings()
{
    const RECT bounds = RestoredFrame();
    WriteWindowSettings(services_.settingsFile,
                        {static_cast<std::int32_t>(bounds.left), static_cast<std::int32_t>(bounds.top), CurrentDic()});
}

void TfrmMain::FormCreate()
{
    hotKeyAtom_ = services_.hotkey->AddAtom(L"LexentaKey");
    services_.hotkey->Register(Handle(), hotKeyAtom_, MOD_CONTROL | MOD_SHIFT, 'D');
}

void TfrmMain::FormShow()
{
    owner_.Hide();
}

void TfrmMain::FormActivate()
{
    owner_.Hide();
}

void TfrmMain::WMHotKey(WPARAM id)
{
    if (id == hotKeyAtom_)
        ShowMainWindow();
}

void TfrmMain::AppMessage(MSG& message, bool& handled)
{
    ReportingExceptions([&] { keyForwarding_->AppMessage(message, handled); });
}

void TfrmMain::FormClose()
{
    if (oleInitialised_) {
        ::OleUninitialize();
        oleInitialised_ = false;
    }
    SaveSettings();
}

void TfrmMain::sbtnGoogleTransClick()
{
    if (frmGoogleTrans)
        frmGoogleTrans->ShowWindow();
}

void TfrmMain::sbtnAboutClick()
{
    if (frmAbout)
        frmAbout->ShowModal();
}

void TfrmMain::pmnuMainClick()
{
    ShowMainWindow();
}

void TfrmMain::pmnuGoogleTranslateClick()
{
    sbtnGoogleTransClick();
}

void TfrmMain::pmnuAboutClick()
{
    sbtnAboutClick();
}

void TfrmMain::pmnuExitClick()
{
    residency_.pmnuExitClick();
}

bool TfrmMain::HotKeyAvailable() const
{
    return services_.hotkey->Available();
}

bool TfrmMain::TrayAvailable() const
{
    return services_.trayIcon->Available();
}

bool TfrmMain::IsShown() const
{
    return ::IsWindowVisible(Handle()) != FALSE;
}

void TfrmMain::Hide()
{
    ::ShowWindow(Handle(), SW_HIDE);
}

void TfrmMain::Close()
{
    ::SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

void TfrmMain::ReportFailure(const std::string& message)
{
    ShowExceptionReport(message);
}

void TfrmMain::ReportUnattended(const std::string& reportText)
{
    std::fprintf(stderr, "%s\n", reportText.c_str());
}

void TfrmMain::End()
{
    ::DestroyWindow(Handle());
}

}  // namespace lexenta::win32
