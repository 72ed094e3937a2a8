#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace lexenta::win32::test {

// Handles the thread's queued messages until `done` says so or `timeoutMs` passes; false on time
// out. A WM_QUIT taken on the way is recorded in `quit`, when given.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000, bool* quit = nullptr);

// Handles what is queued now, and what that posts in turn.
void PumpPending(bool* quit = nullptr);

// Runs `action` when the thread's message loop, whichever it is, takes the next messages; actions
// run in the order they were given.
void RunLater(std::function<void()> action);

// The user presses `keys` together, in their order, and lets go of them in the reverse order, as
// the keyboard would send them.
void PressChord(std::initializer_list<WORD> keys);

// A window's text.
std::wstring TextOf(HWND window);

// A window's client-area rectangle of a child, in the parent's client coordinates.
RECT PlaceInParent(HWND child);

// Catches the message boxes the thread shows while it lives, records them and answers each with
// its first button, so that a test never waits for a user.
class MessageBoxCatcher {
public:
    struct Box {
        std::wstring caption;
        std::wstring text;
        bool errorIcon;
    };

    MessageBoxCatcher();
    ~MessageBoxCatcher();
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

    const std::vector<Box>& Boxes() const { return boxes_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);

    HHOOK hook_;
    std::vector<Box> boxes_;
};

}  // namespace lexenta::win32::test
