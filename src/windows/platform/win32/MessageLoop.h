#pragma once

#include <windows.h>

#include <functional>

namespace lexenta::win32 {

// The program's message loop. Every message taken from the queue meets the keys that stand for a
// window's commands first, then the application's hook, which may claim it; then, while a window
// runs modally, that window's dialog keys (Tab, Enter, Space, Escape) are handled; what is left is
// translated and dispatched.
class MessageLoop {
public:
    // `handled` arrives false; the hook sets it to keep the message from the rest of the loop.
    using Hook = std::function<void(MSG& message, bool& handled)>;

    void SetHook(Hook hook);

    // Keys of `window` and of the windows inside it that stand for its commands (WM_COMMAND from
    // `table`). They are taken before anything else sees them, so that they work while a page in
    // the window has the keyboard, and never reach the page. Null for none.
    void SetAccelerators(HWND window, HACCEL table);

    // Runs until WM_QUIT and returns its exit code.
    int Run();

    // Runs until `done` becomes true, with `dialog` taking the dialog keys. A WM_QUIT met on the
    // way ends it too, and is posted again for the loop outside; then it returns false.
    bool RunModal(HWND dialog, const bool& done);

private:
    void Process(MSG& message, HWND dialog);

    Hook hook_;
    HWND acceleratorWindow_ = nullptr;
    HACCEL accelerators_ = nullptr;
};

}  // namespace lexenta::win32
