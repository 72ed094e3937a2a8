/*
 * Turns lengths of the design into pixels at a given density, and uses them to size and place
 * windows.
 */
#include "windows/platform/win32/Dpi.h"

namespace lexenta::win32 {

UINT DpiOf(HWND window)
{
    // A null window, or one for which the system reports 0, counts as 96.
    const UINT dpi = window ? ::GetDpiForWindow(window) : 0;
    return dpi ? dpi : kDesignDpi;
}

int Scaled(int designPixels, UINT dpi)
{
    // MulDiv rounds to the nearest pixel: 15 at 120 dpi is 18.75 and gives 19.
    return ::MulDiv(designPixels, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

// At 144 dpi, left 1 and width 1 give edges 2 and 3, one pixel wide, though Scaled(1) alone is 2.
RECT ScaledRect(int left, int top, int width, int height, UINT dpi)
{
    // Edges rather than sizes are scaled, so that neighbours still meet (or overlap) as designed.
    return {Scaled(left, dpi), Scaled(top, dpi), Scaled(left + width, dpi), Scaled(top + height, dpi)};
}

SIZE WindowSizeFor(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi)
{
    RECT frame{0, 0, Scaled(clientWidth, dpi), Scaled(clientHeight, dpi)};
    ::AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi);
    // The frame grows to negative left and top, so the size is the difference of the edges.
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void KeepFixedSize(LPARAM minMaxInfo, SIZE windowSize)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(minMaxInfo);
    info->ptMinTrackSize = {windowSize.cx, windowSize.cy};
    info->ptMaxTrackSize = {windowSize.cx, windowSize.cy};
}

void MoveToSuggestedPlace(HWND window, LPARAM suggestedRect)
{
    const RECT* suggested = reinterpret_cast<const RECT*>(suggestedRect);
    ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace lexenta::win32
