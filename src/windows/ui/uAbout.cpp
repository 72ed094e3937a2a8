#include "windows/ui/uAbout.h"

#include "core/AboutBoxColours.h"
#include "core/SiteAddresses.h"
#include "core/system/VersionRecord.h"
#include "windows/platform/ExceptionReport.h"
#include "windows/platform/ProgramFile.h"
#include "windows/platform/ShellOpen.h"
#include "windows/platform/win32/Dpi.h"
#include "windows/platform/win32/MessageLoop.h"
#include "windows/platform/win32/Text.h"
#include "windows/ui/uGoogleTrans.h"
#include "windows/ui/uMain.h"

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
    return ::CreateFontW(-Scaled(height, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
}

Rgb ToRgb(COLORREF colour)
{
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

COLORREF ToColorRef(Rgb colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

HWND CreateLabel(HWND parent, const std::wstring& text, DWORD style)
{
    return ::CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | style, 0, 0, 0,
                             0, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

// Places a label at `left`, `top` of the design, as large as its text in `font` (a substitute for
// the design font may be wider: the label grows rather than clip its text), and at least `least`.
void PlaceLabel(HWND label, HFONT font, int left, int top, SIZE least, UINT dpi)
{
    ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const int length = ::GetWindowTextLengthW(label);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(label, text.data(), length + 1);
    HDC dc = ::GetDC(label);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), length, &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(label, dc);
    const int width = std::max(static_cast<int>(extent.cx), Scaled(static_cast<int>(least.cx), dpi));
    const int height = std::max(static_cast<int>(extent.cy), Scaled(static_cast<int>(least.cy), dpi));
    ::SetWindowPos(label, nullptr, Scaled(left, dpi), Scaled(top, dpi), width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

TfrmAbout::TfrmAbout(MessageLoop& loop, HWND owner)
    : loop_(loop), white_(::CreateSolidBrush(ToColorRef(kAboutBoxPanel)))
{
    const SIZE size = WindowSizeFor(kClientWidth, kClientHeight, kStyle, kExStyle, kDesignDpi);
    Create(L"TfrmAbout", kExStyle, kStyle, L"About Lexenta", RECT{0, 0, size.cx, size.cy}, owner,
           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    lblTitle_ = CreateLabel(Handle(), L"Lexenta", 0);
    lblVersion_ =
        CreateLabel(Handle(), Utf16(VersionText(ReadFileVersion(ProgramFilePath()).value_or(FileVersion{}))), 0);
    lblHomepage_ = CreateLabel(Handle(), HomePage(), SS_NOTIFY);
    // OK is the box's only control that takes the focus, and neither its default nor its cancel
    // button: Enter and Space press it, Escape does nothing.
    btnOk_ =
        ::CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, Handle(),
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDOK)), ::GetModuleHandleW(nullptr), nullptr);
    Layout(DpiOf(Handle()));
}

TfrmAbout::~TfrmAbout()
{
    if (font_)
        ::DeleteObject(font_);
    if (titleFont_)
        ::DeleteObject(titleFont_);
    ::DeleteObject(white_);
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
    for (HFONT font : {font_, titleFont_}) {
        if (font)
            ::DeleteObject(font);
    }
    font_ = DesignFont(11, false, dpi);
    titleFont_ = DesignFont(13, true, dpi);
    const RECT ok = ScaledRect(230, 120, 75, 25, dpi);
    ::SetWindowPos(btnOk_, nullptr, ok.left, ok.top, ok.right - ok.left, ok.bottom - ok.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(btnOk_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    PlaceLabel(lblTitle_, titleFont_, 18, 13, {}, dpi);
    PlaceLabel(lblVersion_, font_, 18, 35, {}, dpi);
    PlaceLabel(lblHomepage_, font_, 18, 125, {148, 13}, dpi);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TfrmAbout::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(Handle(), &paint);
    RECT panel = ScaledRect(0, 0, kClientWidth, kPanelHeight, DpiOf(Handle()));
    ::FillRect(dc, &panel, white_);
    ::EndPaint(Handle(), &paint);
}

LRESULT TfrmAbout::LabelColours(HDC dc, HWND label)
{
    // The title and the version sit on the white panel, the link on the window's own face.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const AboutBoxColours colours =
        AboutBoxColoursFor(ToRgb(::GetSysColor(COLOR_WINDOWTEXT)), ToRgb(face), ToRgb(::GetSysColor(COLOR_HOTLIGHT)));
    if (label == lblHomepage_) {
        ::SetTextColor(dc, ToColorRef(colours.link));
        ::SetBkColor(dc, face);
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    ::SetTextColor(dc, label == lblTitle_ ? ToColorRef(colours.title) : RGB(0, 0, 0));
    ::SetBkColor(dc, ToColorRef(kAboutBoxPanel));
    return reinterpret_cast<LRESULT>(white_);
}

void TfrmAbout::PlaceOverMainWindow()
{
    if (placed_ || !frmMain)
        return;
    placed_ = true;
    // Over where the main window is, or comes back to when it is minimised.
    const RECT owner = frmMain->RestoredFrame();
    RECT box{};
    ::GetWindowRect(Handle(), &box);
    const LONG width = box.right - box.left;
    const LONG height = box.bottom - box.top;
    const LONG left = std::max<LONG>((owner.left + owner.right - width) / 2, ::GetSystemMetrics(SM_XVIRTUALSCREEN));
    const LONG top = std::max<LONG>((owner.top + owner.bottom - height) / 2, ::GetSystemMetrics(SM_YVIRTUALSCREEN));
    ::SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmAbout::ShowModal()
{
    if (modal_) {
        ShowRaised();
        return;
    }
    PlaceOverMainWindow();
    // The program's other windows take no input while the box is open; the tray menu and the
    // hotkey are not windows of that kind and stay available.
    std::vector<HWND> disabled;
    for (const Window* window : {static_cast<const Window*>(frmMain), static_cast<const Window*>(frmGoogleTrans)}) {
        if (window && ::IsWindowEnabled(window->Handle())) {
            ::EnableWindow(window->Handle(), FALSE);
            disabled.push_back(window->Handle());
        }
    }
    modal_ = true;
    closed_ = false;
    ::ShowWindow(Handle(), SW_SHOW);
    ::SetForegroundWindow(Handle());
    ::SetFocus(btnOk_);
    loop_.RunModal(Handle(), closed_);
    // The windows behind take input again before the box goes, so that one of them, not some
    // other program, becomes active.
    for (HWND window : disabled) {
        if (::IsWindow(window))
            ::EnableWindow(window, TRUE);
    }
    ::ShowWindow(Handle(), SW_HIDE);
    modal_ = false;
}

LRESULT TfrmAbout::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        btnOkClick();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED)
            ReportingExceptions([this] { btnOkClick(); });
        else if (reinterpret_cast<HWND>(lParam) == lblHomepage_ && HIWORD(wParam) == STN_CLICKED)
            ReportingExceptions([this] { lblHomepageClick(); });
        return 0;
    case WM_CTLCOLORSTATIC:
        return LabelColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == lblHomepage_) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_GETMINMAXINFO:
        KeepFixedSize(lParam, WindowSizeFor(kClientWidth, kClientHeight, kStyle, kExStyle, DpiOf(Handle())));
        return 0;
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
    closed_ = true;
}

void TfrmAbout::lblHomepageClick()
{
    OpenInDefaultBrowser(HomePageSearchAddress());
}

}  // namespace lexenta::win32
