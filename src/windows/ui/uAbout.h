#pragma once

#include "windows/platform/win32/Window.h"

#include <string>

namespace lexenta::win32 {

class MessageLoop;

// The About box: the program's name, the version read from its own program file, and a link to its
// home page. Modal over the program's windows, while the tray menu and the hotkey stay available.
class TfrmAbout final : public Window {
public:
    TfrmAbout(MessageLoop& loop, HWND owner);
    ~TfrmAbout() override;

    // Shows the box and returns when it closes. Asked again while it is open, it comes to the front.
    void ShowModal();

    // The home page, as the build was configured, and the address the link opens: the home page's
    // site searched for the program's name.
    static std::wstring HomePage();
    static std::wstring HomePageSearchAddress();

    HWND lblTitle() const { return lblTitle_; }
    HWND lblVersion() const { return lblVersion_; }
    HWND lblHomepage() const { return lblHomepage_; }
    HWND btnOk() const { return btnOk_; }

protected:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Layout(UINT dpi);
    void PlaceOverMainWindow();
    void Paint();
    LRESULT LabelColours(HDC dc, HWND label);
    void btnOkClick();
    void lblHomepageClick();

    MessageLoop& loop_;
    HWND lblTitle_ = nullptr;
    HWND lblVersion_ = nullptr;
    HWND lblHomepage_ = nullptr;
    HWND btnOk_ = nullptr;
    HFONT font_ = nullptr;
    HFONT titleFont_ = nullptr;
    HBRUSH white_ = nullptr;
    bool modal_ = false;
    bool closed_ = false;
    bool placed_ = false;
};

// The one About box of the process.
extern TfrmAbout* frmAbout;

}  // namespace lexenta::win32
