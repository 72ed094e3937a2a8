#pragma once

#include "core/DictionarySelector.h"
#include "core/Residency.h"
#include "windows/platform/GlobalHotkey.h"
#include "windows/platform/TrayIcon.h"
#include "windows/platform/WebBrowserView.h"
#include "windows/platform/win32/Window.h"
#include "windows/ui/BrowserKeyForwarding.h"
#include "windows/ui/ToolImageList.h"
#include "windows/ui/TrayMenu.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

namespace lexenta::win32 {

class MessageLoop;
class OwnerWindow;

// The dictionary window: the browser with the current dictionary's page over a panel of speed
// buttons. It lives in the notification area: closing it only hides it, Ctrl+Shift+D or the tray
// menu bring it back, and only the tray menu's Exit ends the program (saving where it was).
class TfrmMain final : public Window, private ResidentWindow {
public:
    // What the window takes from outside; tests pass doubles.
    struct Services {
        std::function<std::unique_ptr<WebBrowserView>(HWND parent)> createWebView;
        std::unique_ptr<GlobalHotkey> hotkey;
        std::unique_ptr<TrayIcon> trayIcon;
        std::filesystem::path settingsFile;
    };

    // The message the tray icon's mouse events arrive as.
    static constexpr UINT kTrayMessage = WM_APP + 1;
    // The speed buttons' identifiers: the five dictionaries in catalogue order, then the
    // translation window and the About box.
    static constexpr UINT kFirstButton = 1001;
    static constexpr UINT sbtnGoogleTrans = kFirstButton + kDictionaryCount;
    static constexpr UINT sbtnAbout = sbtnGoogleTrans + 1;

    TfrmMain(Services services, OwnerWindow& owner, MessageLoop& loop);
    ~TfrmMain() override;

    // The first showing, as the message loop's start does.
    void Show();
    // Shows the window, restored should it be minimised, raised and with the keyboard focus, as
    // the hotkey does.
    void ShowMainWindow() override;

    void SelectDic(DictionaryIndex index);
    DictionaryIndex CurrentDic() const { return dictionaries_.CurrentDic(); }

    void LoadSettings();
    void SaveSettings();

    bool CloseAllowed() const { return residency_.CloseAllowed(); }
    ATOM HotKeyAtom() const { return hotKeyAtom_; }
    HWND Button(UINT id) const;

protected:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    void Layout(UINT dpi);
    void RedrawTrayImage(UINT dpi);
    void PaintPanel();
    void Command(UINT id);
    bool IsSpeedButton(HWND window) const;
    void RememberFocus();
    void RestoreFocus();
    void TrayEvent(UINT mouseMessage);

    void FormCreate();
    void FormShow();
    void FormActivate();
    void WMHotKey(WPARAM id);
    void AppMessage(MSG& message, bool& handled);

    void sbtnGoogleTransClick();
    void sbtnAboutClick();
    void pmnuMainClick();
    void pmnuGoogleTranslateClick();
    void pmnuAboutClick();
    void pmnuExitClick();

    // What the shared residency rules ask of the window.
    bool HotKeyAvailable() const override;
    bool TrayAvailable() const override;
    bool IsShown() const override;
    void Hide() override;
    void Close() override;
    void FormClose() override;
    void ReportFailure(const std::string& message) override;
    void ReportUnattended(const std::string& reportText) override;
    void End() override;

    Services services_;
    OwnerWindow& owner_;
    MessageLoop& loop_;
    std::unique_ptr<WebBrowserView> webDic_;
    DictionarySelector dictionaries_;
    std::unique_ptr<ToolImageList> istTool_;
    std::array<HWND, kDictionaryCount + 2> buttons_{};
    TrayMenu pmnuTray_;
    HICON trayImage_ = nullptr;
    HFONT font_ = nullptr;
    std::unique_ptr<BrowserKeyForwarding> keyForwarding_;
    Residency residency_{*this};
    ATOM hotKeyAtom_ = 0;
    HWND lastFocus_ = nullptr;
    HACCEL toolButtonKeys_ = nullptr;
    bool oleInitialised_ = false;
    UINT taskbarCreated_ = 0;
};

// The one dictionary window of the process.
extern TfrmMain* frmMain;

}  // namespace lexenta::win32
