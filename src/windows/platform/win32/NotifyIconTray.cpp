#include "windows/platform/win32/NotifyIconTray.h"

#include <algorithm>

namespace lexenta::win32 {
namespace {

constexpr UINT kIconId = 1;

}  // namespace

NotifyIconTray::~NotifyIconTray()
{
    Remove();
}

bool NotifyIconTray::Add(HWND window, UINT callbackMessage, HICON icon, std::wstring_view tip)
{
    data_ = {};
    data_.cbSize = sizeof data_;
    data_.hWnd = window;
    data_.uID = kIconId;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = callbackMessage;
    data_.hIcon = icon;
    // The tip holds at most 127 characters and the terminating NUL.
    const std::size_t length = std::min(tip.size(), std::size(data_.szTip) - 1);
    std::copy_n(tip.data(), length, data_.szTip);
    data_.szTip[length] = L'\0';
    return AddAgain();
}

bool NotifyIconTray::AddAgain()
{
    if (!data_.hWnd)
        return false;
    // After a shell restart the old icon is gone with the old shell; one still there is replaced.
    ::Shell_NotifyIconW(NIM_DELETE, &data_);
    added_ = ::Shell_NotifyIconW(NIM_ADD, &data_) != FALSE;
    return added_;
}

void NotifyIconTray::SetIcon(HICON icon)
{
    data_.hIcon = icon;
    if (!added_)
        return;
    NOTIFYICONDATAW change = data_;
    change.uFlags = NIF_ICON;
    ::Shell_NotifyIconW(NIM_MODIFY, &change);
}

void NotifyIconTray::Remove()
{
    if (added_)
        ::Shell_NotifyIconW(NIM_DELETE, &data_);
    added_ = false;
}

bool NotifyIconTray::Available() const
{
    return added_;
}

}  // namespace lexenta::win32
