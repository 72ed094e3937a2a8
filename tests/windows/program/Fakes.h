/*
 * Stands in for the browser, the global hotkey and the tray icon. The fakes for the hotkey and the
 * tray write what they are given into a state object held by shared_ptr, which stays readable
 * after the window has taken the fake itself. The same state carries the answer to give: once a
 * test clears available, the next registration or adding reports a refusal. The browser fake keeps
 * its record in public members instead, so a test reads them through a pointer that is good only
 * while the view lives.
 */
#pragma once

#include "windows/platform/GlobalHotkey.h"
#include "windows/platform/TrayIcon.h"
#include "windows/platform/WebBrowserView.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace lexenta::win32::test {

// The browser: a child window of its own, and a record of what it was asked to load.
class FakeWebBrowserView : public WebBrowserView {
public:
    explicit FakeWebBrowserView(HWND parent);
    ~FakeWebBrowserView() override;

    void Navigate(std::wstring_view url) override { navigations.emplace_back(url); }
    bool Busy() const override
    {
        // Comes before the busy flag, so a failing read is a case of its own and not a third
        // answer.
        if (busyFails)
            throw std::runtime_error("The browser failed the read");
        return busy;
    }
    Microsoft::WRL::ComPtr<IDispatch> Application() const override
    {
        // Counted inside a const method, which is why the counter is mutable.
        ++applicationReads;
        return application;
    }
    HWND Window() const override { return window_; }
    void Place(const RECT& bounds) override;

    std::vector<std::wstring> navigations;
    bool busy = false;
    bool busyFails = false;
    Microsoft::WRL::ComPtr<IDispatch> application;
    mutable int applicationReads = 0;

private:
    HWND window_;
};

// The state both fakes below share with the test after the window took them over.
struct HotkeyState {
    bool available = true;  // whether a registration succeeds
    HWND window = nullptr;
    ATOM id = 0;
    UINT modifiers = 0;
    UINT key = 0;
    std::wstring atomName;
    int unregistered = 0;
};

class FakeHotkey : public GlobalHotkey {
public:
    explicit FakeHotkey(std::shared_ptr<HotkeyState> state) : state_(std::move(state)) {}

    ATOM AddAtom(std::wstring_view name) override
    {
        state_->atomName = name;
        // Lies in 0xC000 to 0xFFFF, the range Windows gives to string atoms, and so is not zero,
        // its sign of failure.
        return 0xC123;
    }
    bool Register(HWND window, ATOM id, UINT modifiers, UINT key) override
    {
        state_->window = window;
        state_->id = id;
        state_->modifiers = modifiers;
        state_->key = key;
        // The arguments above are recorded even when the registration is refused.
        return state_->available;
    }
    void Unregister() override { ++state_->unregistered; }
    bool Available() const override { return state_->available; }

private:
    std::shared_ptr<HotkeyState> state_;
};

struct TrayState {
    bool available = true;  // whether the area takes the icon
    HWND window = nullptr;
    UINT callbackMessage = 0;
    HICON icon = nullptr;
    std::wstring tip;
    // Counts attempts, refused ones included.
    int addedAgain = 0;
    int removed = 0;
};

class FakeTrayIcon : public TrayIcon {
public:
    explicit FakeTrayIcon(std::shared_ptr<TrayState> state) : state_(std::move(state)) {}

    bool Add(HWND window, UINT callbackMessage, HICON icon, std::wstring_view tip) override
    {
        state_->window = window;
        state_->callbackMessage = callbackMessage;
        state_->icon = icon;
        state_->tip = tip;
        return state_->available;
    }
    bool AddAgain() override
    {
        ++state_->addedAgain;
        return state_->available;
    }
    void SetIcon(HICON icon) override { state_->icon = icon; }
    void Remove() override { ++state_->removed; }
    bool Available() const override { return state_->available; }

private:
    std::shared_ptr<TrayState> state_;
};

}  // namespace lexenta::win32::test
