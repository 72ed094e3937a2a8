#pragma once

#include <windows.h>

#include <string_view>

namespace lexenta::win32 {

// A system-wide key combination, delivered to a window as WM_HOTKEY whichever program has the
// keyboard focus.
class GlobalHotkey {
public:
    virtual ~GlobalHotkey() = default;

    // The identifier for `name` in the global atom table, the same for every program; 0 when none.
    virtual ATOM AddAtom(std::wstring_view name) = 0;

    // Claims modifiers+key for `window` under `id`; false when another program holds it.
    virtual bool Register(HWND window, ATOM id, UINT modifiers, UINT key) = 0;

    // Gives the combination and the atom back.
    virtual void Unregister() = 0;

    // Whether a press of the combination reaches the window.
    virtual bool Available() const = 0;
};

}  // namespace lexenta::win32
