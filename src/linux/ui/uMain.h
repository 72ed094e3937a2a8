#pragma once

#include "core/DictionarySelector.h"
#include "core/PlacementMemory.h"
#include "core/Residency.h"
#include "linux/platform/GlobalHotkey.h"
#include "linux/platform/MemoryMonitor.h"
#include "linux/platform/TaskBar.h"
#include "linux/platform/TrayHost.h"
#include "linux/platform/WindowActivation.h"
#include "linux/platform/WindowFrame.h"
#include "linux/ui/ToolImageList.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace Ui {
class TfrmMain;
}

namespace lexenta {

class BrowserKeyHook;
class WebBrowserView;

// The dictionary window: the web view with the current dictionary's page over a row of speed
// buttons. It lives in the notification area: closing it only hides it, Ctrl+Shift+D or the tray
// menu bring it back, and only the tray menu's Exit ends the program (saving where it was).
class TfrmMain : public QWidget, private ResidentWindow {
    Q_OBJECT
public:
    // What the window takes from outside; tests pass doubles.
    struct Services {
        std::function<WebBrowserView*(QWidget* parent)> createWebView;
        std::unique_ptr<GlobalHotkey> hotkey;
        std::unique_ptr<TrayHost> trayHost;
        std::shared_ptr<WindowActivation> activation;
        std::unique_ptr<TaskBar> taskBar;
        std::unique_ptr<WindowFrame> frame;
        std::filesystem::path settingsFile;
        // False where the desktop places windows itself and never tells a client where (Qt's
        // Wayland platform): the window then has no position of its own to store.
        bool placesItself = true;
        // What tells the program that the desktop is short of memory; none where nothing does.
        std::unique_ptr<MemoryMonitor> memoryMonitor = nullptr;
        // Said on standard error when a close ends the program because nothing could call the
        // window back: why, and what the user can do instead.
        QString noWayBackNotice{};
    };

    explicit TfrmMain(Services services, QWidget* parent = nullptr);
    ~TfrmMain() override;

    void SelectDic(DictionaryIndex index);
    DictionaryIndex CurrentDic() const { return dictionaries_.CurrentDic(); }
    const std::array<std::string, kDictionaryCount>& DicURLs() const { return dictionaries_.DicURLs(); }

    void LoadSettings();
    void SaveSettings();

    // Ends the program in order without asking anybody: the system asked it to end.
    void EndInOrder();

    // Stores the settings without asking anybody, as the session is saved before it ends: a
    // session that ends takes the program with it, without a close.
    void SaveForSessionEnd();

    // Shows the window, raised and with the keyboard focus, as the hotkey does; the arguments are
    // the proof of the user's action (see WindowActivation).
    void ShowMainWindow(quint32 userTime, const QString& activationToken);

    bool CloseAllowed() const { return residency_.CloseAllowed(); }
    bool HotKeyRegistered() const { return services_.hotkey->Available(); }
    quint32 HotKeyAtom() const { return hotKeyAtom_; }

    WebBrowserView* webDic() const { return webDic_; }
    // Null until a notification area has been seen.
    QSystemTrayIcon* trayLexenta() const { return trayLexenta_; }
    QMenu* pmnuTray() const { return pmnuTray_; }

signals:
    // The window has closed for good; the program ends.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void NameToolButtons();
    void BuildTrayMenu();
    void ShowTrayIcon();
    void FormCreate();
    void FormShow();
    void FormActivate();
    void WMHotKey(quint32 id, quint32 timestamp, const QString& activationToken);
    QPoint FramePosition() const;
    QPoint PlaceToStore() const;
    void PlaceForTheShownFrame();
    void LowMemoryWarning(int level);
    bool AnyWindowShown() const;
    void WayBackChanged();

    // What the shared residency rules ask of the window.
    bool HotKeyAvailable() const override;
    bool TrayAvailable() const override;
    bool IsShown() const override;
    void Hide() override;
    void ShowMainWindow() override;
    void Close() override;
    void FormClose() override;
    void ReportFailure(const std::string& message) override;
    void ReportUnattended(const std::string& reportText) override;
    void End() override;

    void sbtnGoogleTransClick();
    void sbtnAboutClick();
    void pmnuMainClick();
    void pmnuGoogleTranslateClick();
    void pmnuAboutClick();
    void pmnuExitClick();

    std::unique_ptr<Ui::TfrmMain> ui_;
    Services services_;
    WebBrowserView* webDic_ = nullptr;
    DictionarySelector dictionaries_;
    ToolImageList istTool_;
    QSystemTrayIcon* trayLexenta_ = nullptr;
    QMenu* pmnuTray_ = nullptr;
    BrowserKeyHook* appMessage_ = nullptr;
    // Where LoadSettings put the window (the stored place, or the one it was moved to so that the
    // user can reach it) and what the window manager made of it.
    PlacementMemory placement_;
    // The stored place and where the window was put for it, while the frame was only guessed or
    // told: the place is worked out again once the frame shows, if it is not the frame told.
    struct GuessedPlacement {
        QPoint stored;
        QPoint placed;
    };
    std::optional<GuessedPlacement> guessedPlacement_;
    // The frame the window manager told of before the first showing.
    std::optional<QMargins> toldFrame_;
    Residency residency_{*this};
    quint32 hotKeyAtom_ = 0;
};

// The one dictionary window of the process.
extern TfrmMain* frmMain;

}  // namespace lexenta
