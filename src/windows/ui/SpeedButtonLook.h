#pragma once

#include <windows.h>

#include <commctrl.h>

namespace lexenta::win32 {

// Answers a speed button's request to be drawn (NM_CUSTOMDRAW, which the button sends its window
// before it paints): a flat face on the panel that rises under the pointer and presses in while it
// is clicked, with its image or caption in the middle (moved down and right while pressed, greyed
// when the button is disabled) and the keyboard's focus marked inside the face where the system
// shows keyboard cues. Edges are as wide
// as one design pixel at `dpi`. Returns what the window answers the button.
LRESULT DrawSpeedButton(const NMCUSTOMDRAW& draw, UINT dpi);

}  // namespace lexenta::win32
