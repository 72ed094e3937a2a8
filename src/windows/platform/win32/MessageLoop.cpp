/*
 * Both loops feed one chain of handlers, so the accelerators and the hook stay in force while a
 * dialog runs modally. The first handler that takes a message ends its way through the chain.
 */
#include "windows/platform/win32/MessageLoop.h"

#include <utility>

namespace lexenta::win32 {

void MessageLoop::SetHook(Hook hook)
{
    hook_ = std::move(hook);
}

void MessageLoop::SetAccelerators(HWND window, HACCEL table)
{
    acceleratorWindow_ = window;
    accelerators_ = table;
}

void MessageLoop::Process(MSG& message, HWND dialog)
{
    if (accelerators_ && (message.hwnd == acceleratorWindow_ || ::IsChild(acceleratorWindow_, message.hwnd)) &&
        ::TranslateAcceleratorW(acceleratorWindow_, accelerators_, &message))
        return;
    bool handled = false;
    if (hook_)
        hook_(message, handled);
    if (handled)
        return;
    if (dialog && ::IsDialogMessageW(dialog, &message))
        return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

int MessageLoop::Run()
{
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
        Process(message, nullptr);
    return static_cast<int>(message.wParam);
}

bool MessageLoop::RunModal(HWND dialog, const bool& done)
{
    MSG message;
    // The flag is looked at only between messages, so a change to it takes effect once the current
    // message is processed.
    while (!done) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        if (got < 0)
            return false;
        Process(message, dialog);
    }
    return true;
}

}  // namespace lexenta::win32
