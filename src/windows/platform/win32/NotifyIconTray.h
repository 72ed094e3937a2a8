#pragma once

#include "windows/platform/TrayIcon.h"

#include <shellapi.h>

namespace lexenta::win32 {

// The icon through Shell_NotifyIconW, in the classic way of reporting mouse events.
class NotifyIconTray final : public TrayIcon {
public:
    NotifyIconTray() = default;
    ~NotifyIconTray() override;
    NotifyIconTray(const NotifyIconTray&) = delete;
    NotifyIconTray& operator=(const NotifyIconTray&) = delete;

    bool Add(HWND window, UINT callbackMessage, HICON icon, std::wstring_view tip) override;
    bool AddAgain() override;
    void SetIcon(HICON icon) override;
    void Remove() override;
    bool Available() const override;

private:
    NOTIFYICONDATAW data_{};
    bool added_ = false;
};

}  // namespace lexenta::win32
