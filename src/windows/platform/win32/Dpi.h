#pragma once

#include <windows.h>

namespace lexenta::win32 {

// The layouts are designed at 96 dots per inch and scaled in proportion on other screens.
inline constexpr UINT kDesignDpi = 96;

// The density of the screen `window` is on (per monitor: the manifest asks for it).
UINT DpiOf(HWND window);

// A length of the design, in pixels at `dpi`.
int Scaled(int designPixels, UINT dpi);

// A rectangle of the design (left, top, width, height), at `dpi`.
RECT ScaledRect(int left, int top, int width, int height, UINT dpi);

// The outer size of a window whose client area is `clientWidth` x `clientHeight` design pixels.
SIZE WindowSizeFor(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi);

// Answers WM_GETMINMAXINFO (its lParam) for a window of a fixed size: exactly `windowSize`, also
// where that is larger than the screen, which the system would otherwise cut it to.
void KeepFixedSize(LPARAM minMaxInfo, SIZE windowSize);

// Puts a window where WM_DPICHANGED suggests (its lParam) for the screen it moved to.
void MoveToSuggestedPlace(HWND window, LPARAM suggestedRect);

}  // namespace lexenta::win32
