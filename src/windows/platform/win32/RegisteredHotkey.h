#pragma once

#include "windows/platform/GlobalHotkey.h"

namespace lexenta::win32 {

// The hotkey through RegisterHotKey, under an atom of the global atom table. Gives both back when
// it goes, if nobody did before.
class RegisteredHotkey final : public GlobalHotkey {
public:
    RegisteredHotkey() = default;
    ~RegisteredHotkey() override;
    RegisteredHotkey(const RegisteredHotkey&) = delete;
    RegisteredHotkey& operator=(const RegisteredHotkey&) = delete;

    ATOM AddAtom(std::wstring_view name) override;
    bool Register(HWND window, ATOM id, UINT modifiers, UINT key) override;
    void Unregister() override;
    bool Available() const override;

private:
    ATOM atom_ = 0;
    HWND window_ = nullptr;
    ATOM registeredId_ = 0;
};

}  // namespace lexenta::win32
