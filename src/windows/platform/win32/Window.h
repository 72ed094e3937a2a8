#pragma once

#include <windows.h>

namespace lexenta::win32 {

// A window of our own whose messages go to a C++ object: the base of the program's windows.
class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return handle_; }

    // Makes the window visible in front of the others, with the keyboard: a window the system
    // minimised is restored to where it was first, since showing alone leaves it minimised.
    void ShowRaised();

    // The window's frame on the screen; for a minimised window the frame it is restored to, not
    // the place the system parks it at while it is minimised.
    RECT RestoredFrame() const;

protected:
    // Registers `className` (once per process) and creates the window; throws when either fails.
    void Create(const wchar_t* className, DWORD exStyle, DWORD style, const wchar_t* caption, const RECT& bounds,
                HWND owner, HBRUSH background);

    // The window's messages; what it does not handle goes to DefaultProcedure.
    virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    LRESULT DefaultProcedure(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
};

}  // namespace lexenta::win32
