#include "windows/ui/SpeedButtonLook.h"

#include "windows/platform/win32/Dpi.h"

#include <algorithm>
#include <string>

namespace lexenta::win32 {
namespace {

int IconSide(HICON icon)
{
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info))
        return 0;
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// One pixel's ring of `edge` (BDR_*) for each of `width` pixels, from the outside in.
void DrawEdges(HDC dc, RECT bounds, UINT edge, int width)
{
    for (int ring = 0; ring < width; ++ring) {
        ::DrawEdge(dc, &bounds, edge, BF_RECT);
        ::InflateRect(&bounds, -1, -1);
    }
}

void DrawImage(HDC dc, const RECT& area, HICON icon, bool disabled)
{
    const int side = IconSide(icon);
    const int x = area.left + (area.right - area.left - side) / 2;
    const int y = area.top + (area.bottom - area.top - side) / 2;
    if (disabled)
        ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, side, side,
                     DST_ICON | DSS_DISABLED);
    else
        ::DrawIconEx(dc, x, y, icon, side, side, 0, nullptr, DI_NORMAL);
}

void DrawCaption(HDC dc, RECT area, HWND button, bool disabled)
{
    const int length = ::GetWindowTextLengthW(button);
    std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(button, caption.data(), length + 1);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    ::DrawTextW(dc, caption.c_str(), length, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

}  // namespace

LRESULT DrawSpeedButton(const NMCUSTOMDRAW& draw, UINT dpi)
{
    if (draw.dwDrawStage != CDDS_PREERASE)
        return CDRF_DODEFAULT;
    const HDC dc = draw.hdc;
    const HWND button = draw.hdr.hwndFrom;
    const bool pressed = draw.uItemState & CDIS_SELECTED;
    const bool hot = draw.uItemState & CDIS_HOT;
    const bool disabled = draw.uItemState & CDIS_DISABLED;
    const int edge = std::max(1, Scaled(1, dpi));

    ::FillRect(dc, &draw.rc, ::GetSysColorBrush(COLOR_BTNFACE));
    if (pressed)
        DrawEdges(dc, draw.rc, BDR_SUNKENOUTER, edge);
    else if (hot && !disabled)
        DrawEdges(dc, draw.rc, BDR_RAISEDINNER, edge);

    RECT content = draw.rc;
    if (pressed)
        ::OffsetRect(&content, edge, edge);
    if (const auto icon = reinterpret_cast<HICON>(::SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0)))
        DrawImage(dc, content, icon, disabled);
    else
        DrawCaption(dc, content, button, disabled);

    // The focus is marked where the system shows keyboard cues: after the keyboard was used.
    const bool cuesHidden = ::SendMessageW(button, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS;
    if ((draw.uItemState & CDIS_FOCUS) && !cuesHidden) {
        RECT focus = draw.rc;
        const int inset = edge + Scaled(2, dpi);
        ::InflateRect(&focus, -inset, -inset);
        ::DrawFocusRect(dc, &focus);
    }
    return CDRF_SKIPDEFAULT;
}

}  // namespace lexenta::win32
