#include "Win32Test.h"

#include <iterator>
#include <memory>
#include <utility>

namespace lexenta::win32::test {
namespace {

MessageBoxCatcher* catcher = nullptr;
std::vector<MessageBoxCatcher::Box>* caught = nullptr;

constexpr UINT kRunLater = WM_APP + 77;

LRESULT CALLBACK RunLaterProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kRunLater)
        return ::DefWindowProcW(window, message, wParam, lParam);
    std::unique_ptr<std::function<void()>> action(reinterpret_cast<std::function<void()>*>(lParam));
    (*action)();
    return 0;
}

HWND RunLaterWindow()
{
    static const HWND window = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = RunLaterProcedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"RunLater";
        ::RegisterClassW(&windowClass);
        return ::CreateWindowExW(0, L"RunLater", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }();
    return window;
}

}  // namespace

void RunLater(std::function<void()> action)
{
    ::PostMessageW(RunLaterWindow(), kRunLater, 0,
                   reinterpret_cast<LPARAM>(new std::function<void()>(std::move(action))));
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs, bool* quit)
{
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!done()) {
        if (::GetTickCount64() > end)
            return false;
        PumpPending(quit);
        if (!done())
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpPending(bool* quit)
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            if (quit)
                *quit = true;
            continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void PressChord(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys)
        inputs.push_back(INPUT{INPUT_KEYBOARD, {.ki = {key, 0, 0, 0, 0}}});
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        inputs.push_back(INPUT{INPUT_KEYBOARD, {.ki = {*key, 0, KEYEVENTF_KEYUP, 0, 0}}});
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

std::wstring TextOf(HWND window)
{
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

RECT PlaceInParent(HWND child)
{
    RECT bounds{};
    ::GetWindowRect(child, &bounds);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

MessageBoxCatcher::MessageBoxCatcher()
{
    catcher = this;
    caught = &boxes_;
    hook_ = ::SetWindowsHookExW(WH_CBT, Hook, nullptr, ::GetCurrentThreadId());
}

MessageBoxCatcher::~MessageBoxCatcher()
{
    ::UnhookWindowsHookEx(hook_);
    catcher = nullptr;
    caught = nullptr;
}

LRESULT CALLBACK MessageBoxCatcher::Hook(int code, WPARAM wParam, LPARAM lParam)
{
    const HWND window = reinterpret_cast<HWND>(wParam);
    wchar_t className[32] = {};
    if (code == HCBT_ACTIVATE && caught && ::GetClassNameW(window, className, 32) &&
        std::wstring(className) == L"#32770") {
        // The box fills in its text and icon after it is activated: it is read, and answered,
        // once its own loop runs.
        RunLater([window] {
            if (!caught || !::IsWindow(window))
                return;
            Box box{TextOf(window), {}, false};
            for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                wchar_t childClass[32] = {};
                ::GetClassNameW(child, childClass, 32);
                if (std::wstring(childClass) != L"Static")
                    continue;
                if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                    box.errorIcon =
                        box.errorIcon || reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0)) ==
                                             ::LoadIconW(nullptr, IDI_ERROR);
                else if (box.text.empty())
                    box.text = TextOf(child);
            }
            caught->push_back(box);
            ::PostMessageW(window, WM_COMMAND, IDOK, 0);
        });
    }
    return ::CallNextHookEx(catcher ? catcher->hook_ : nullptr, code, wParam, lParam);
}

}  // namespace lexenta::win32::test
