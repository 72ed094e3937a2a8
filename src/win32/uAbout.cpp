/*
 * Runs the About box: a fixed window with a painted title, version and link, and a real OK button.
 * Layout makes the fonts and sizes for one DPI, and Paint and HomepageBounds then draw and measure
 * with them. The link is only painted text, so painting, clicks and the cursor all take its place
 * from HomepageBounds. ShowModal runs a nested message loop until btnOkClick sets closed_, then
 * hides the window instead of destroying it, so the same object can be shown again.
 */
#include "win32/uAbout.h"

#include "dictionary/SiteAddresses.h"
#include "platform/VersionRecord.h"
#include "win32/uGoogleTrans.h"
#include "win32/uMain.h"
#include "win32/platform/Dpi.h"
#include "win32/platform/ExceptionReport.h"
#include "win32/platform/MessageLoop.h"
#include "win32/platform/ProgramFile.h"
#include "win32/platform/ShellOpen.h"
#include "win32/platform/Text.h"

#include <algorithm>
#include <vector>

namespace lexenta::win32 {

TfrmAbout* frmAbout = nullptr;

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;
constexpr int kClientWidth = 308;
constexpr int kClientHeight = 147;
constexpr int kPanelHeight = 81;

HFONT DesignFont(int height, bool bold, UINT dpi)
{
    // A negative height asks for the height of the characters; a positive one would mean the whole
    // cell and give smaller text.
    return ::CreateFontW(-Scaled(height, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                         L"Tahoma");
}

// A label's text at `left`, `top` in `font` and `color`, on `background` or on what is there.
void DrawLabel(HDC dc, const std::wstring& text, POINT at, HFONT font, COLORREF color, const COLORREF* background)
{
    ::SelectObject(dc, font);
    ::SetTextColor(dc, color);
    if (background) {
        ::SetBkMode(dc, OPAQUE);
        ::SetBkColor(dc, *background);
    } else {
        ::SetBkMode(dc, TRANSPARENT);
    }
    ::TextOutW(dc, at.x, at.y, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

TfrmAbout::TfrmAbout(MessageLoop& loop, HWND owner) : loop_(loop)
{
    // When the version cannot be read, the label shows a default FileVersion instead of failing.
    lblVersion_ = Utf16(lexenta::VersionText(ReadFileVersion(ProgramFilePath()).value_or(FileVersion{})));
    // The window's DPI can be asked only once it exists, so it is created at the design size and
    // Layout below corrects that.
    const SIZE size = WindowSizeFor(kClientWidth, kClientHeight, kStyle, kExStyle, kDesignDpi);
    Create(L"TfrmAbout", kExStyle, kStyle, L"About Lexenta", RECT{0, 0, size.cx, size.cy}, owner,
           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // OK is the box's only control that takes the focus, and neither its default nor its cancel
    // button: Enter and Space press it, Escape does nothing.
    btnOk_ = ::CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                               Handle(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDOK)),
                               ::GetModuleHandleW(nullptr), nullptr);
    Layout(DpiOf(Handle()));
}

TfrmAbout::~TfrmAbout()
{
    if (font_)
        ::DeleteObject(font_);
    if (titleFont_)
        ::DeleteObject(titleFont_);
    // Cleared only while it still points here, so that destroying one box never drops the pointer
    // to another.
    if (frmAbout == this)
        frmAbout = nullptr;
}

std::wstring TfrmAbout::HomePage()
{
    return Utf16(LEXENTA_HOMEPAGE);
}

std::wstring TfrmAbout::HomePageSearchAddress()
{
    return Utf16(::lexenta::HomePageSearchAddress(LEXENTA_HOMEPAGE));
}

void TfrmAbout::Layout(UINT dpi)
{
    const SIZE size = WindowSizeFor(kClientWidth, kClientHeight, kStyle, kExStyle, dpi);
    ::SetWindowPos(Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Layout runs again at each DPI change; without this the earlier pair of fonts would leak
    // every time.
    for (HFONT font : {font_, titleFont_}) {
        if (font)
            ::DeleteObject(font);
    }
    font_ = DesignFont(11, false, dpi);
    titleFont_ = DesignFont(13, true, dpi);
    // Left, top, width and height: unscaled, the button ends at 305, 145, just inside the 308 x
    // 147 client area.
    const RECT ok = ScaledRect(230, 120, 75, 25, dpi);
    ::SetWindowPos(btnOk_, nullptr, ok.left, ok.top, ok.right - ok.left, ok.bottom - ok.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(btnOk_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

RECT TfrmAbout::HomepageBounds() const
{
    const UINT dpi = DpiOf(Handle());
    RECT bounds = ScaledRect(18, 125, 148, 13, dpi);
    // A substitute for the design font may be wider; the link grows rather than clip its text.
    HDC dc = ::GetDC(Handle());
    ::SelectObject(dc, font_);
    const std::wstring text = HomePage();
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    ::ReleaseDC(Handle(), dc);
    // Unscaled, the right edge starts at 18 + 148 = 166; a text 160 pixels wide moves it to 178.
    bounds.right = std::max(bounds.right, bounds.left + extent.cx);
    bounds.bottom = std::max(bounds.bottom, bounds.top + extent.cy);
    return bounds;
}

void TfrmAbout::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(Handle(), &paint);
    const UINT dpi = DpiOf(Handle());
    const COLORREF white = RGB(255, 255, 255);
    RECT panel = ScaledRect(0, 0, kClientWidth, kPanelHeight, dpi);
    HBRUSH whiteBrush = ::CreateSolidBrush(white);
    ::FillRect(dc, &panel, whiteBrush);
    ::DeleteObject(whiteBrush);
    DrawLabel(dc, L"Lexenta", {Scaled(18, dpi), Scaled(13, dpi)}, titleFont_, ::GetSysColor(COLOR_WINDOWTEXT), &white);
    DrawLabel(dc, lblVersion_, {Scaled(18, dpi), Scaled(35, dpi)}, font_, RGB(0, 0, 0), nullptr);
    const RECT link = HomepageBounds();
    DrawLabel(dc, HomePage(), {link.left, link.top}, font_, RGB(0, 0, 255), nullptr);
    ::EndPaint(Handle(), &paint);
}

void TfrmAbout::PlaceOverMainWindow()
{
    // The box is placed once, so later openings keep it where the user moved it. Without a main
    // window placed_ stays false, and the next opening tries again.
    if (placed_ || !frmMain)
        return;
    placed_ = true;
    RECT owner{};
    RECT box{};
    ::GetWindowRect(frmMain->Handle(), &owner);
    ::GetWindowRect(Handle(), &box);
    const LONG width = box.right - box.left;
    const LONG height = box.bottom - box.top;
    // Centred on the main window: an owner from 100 to 900 and a box 300 wide give (1000 - 300) /
    // 2 = 350. The virtual screen's left edge, which is negative with a monitor left of the
    // primary one, is the lower limit.
    const LONG left = std::max<LONG>((owner.left + owner.right - width) / 2, ::GetSystemMetrics(SM_XVIRTUALSCREEN));
    const LONG top = std::max<LONG>((owner.top + owner.bottom - height) / 2, ::GetSystemMetrics(SM_YVIRTUALSCREEN));
    ::SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmAbout::ShowModal()
{
    // A second request while the box is open only brings it forward; it must not start another
    // nested loop.
    if (modal_) {
        ::SetForegroundWindow(Handle());
        return;
    }
    PlaceOverMainWindow();
    // The program's other windows take no input while the box is open; the tray menu and the
    // hotkey are not windows of that kind and stay available.
    std::vector<HWND> disabled;
    for (const Window* window : {static_cast<const Window*>(frmMain), static_cast<const Window*>(frmGoogleTrans)}) {
        // Only windows disabled here are remembered, so one that was already disabled stays so
        // afterwards.
        if (window && ::IsWindowEnabled(window->Handle())) {
            ::EnableWindow(window->Handle(), FALSE);
            disabled.push_back(window->Handle());
        }
    }
    modal_ = true;
    // The last closing left this true, so it is reset before the loop is given the flag.
    closed_ = false;
    ::ShowWindow(Handle(), SW_SHOW);
    ::SetForegroundWindow(Handle());
    ::SetFocus(btnOk_);
    loop_.RunModal(Handle(), closed_);
    // The windows behind take input again before the box goes, so that one of them, not some
    // other program, becomes active.
    for (HWND window : disabled) {
        // A window may have been destroyed while the nested loop ran.
        if (::IsWindow(window))
            ::EnableWindow(window, TRUE);
    }
    ::ShowWindow(Handle(), SW_HIDE);
    modal_ = false;
}

LRESULT TfrmAbout::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Closing does the same as OK. The default procedure would destroy the window, which ShowModal
    // still needs.
    case WM_CLOSE:
        btnOkClick();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED)
            ReportingExceptions([this] { btnOkClick(); });
        return 0;
    case WM_LBUTTONUP: {
        // The coordinates are signed 16-bit values: a low word of 0xFFFF is -1, not 65535.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const RECT link = HomepageBounds();
        if (::PtInRect(&link, at))
            ReportingExceptions([this] { lblHomepageClick(); });
        return 0;
    }
    // This message carries a hit-test code but no position, so the position is asked from the
    // system. Away from the link the default procedure picks the cursor.
    case WM_SETCURSOR: {
        POINT at{};
        ::GetCursorPos(&at);
        ::ScreenToClient(Handle(), &at);
        const RECT link = HomepageBounds();
        if (LOWORD(lParam) == HTCLIENT && ::PtInRect(&link, at)) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    }
    case WM_PAINT:
        Paint();
        return 0;
    // Moves first, then lays out: Layout keeps the position and sets the size, fonts and button
    // for the new DPI.
    case WM_DPICHANGED:
        MoveToSuggestedPlace(Handle(), lParam);
        Layout(HIWORD(wParam));
        return 0;
    default:
        break;
    }
    return DefaultProcedure(message, wParam, lParam);
}

void TfrmAbout::btnOkClick()
{
    // Only ends the wait; ShowModal then enables the other windows and hides the box, in that
    // order.
    closed_ = true;
}

void TfrmAbout::lblHomepageClick()
{
    // The link shows HomePage() but opens the search address made from it.
    OpenInDefaultBrowser(HomePageSearchAddress());
}

}  // namespace lexenta::win32
