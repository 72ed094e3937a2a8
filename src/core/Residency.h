#pragma once

#include <string>

namespace lexenta {

// What the rules below ask of the dictionary window of either program.
class ResidentWindow {
public:
    virtual ~ResidentWindow() = default;

    // The two ways back to a hidden window: the hotkey, and the tray icon's menu.
    virtual bool HotKeyAvailable() const = 0;
    virtual bool TrayAvailable() const = 0;

    virtual bool IsShown() const = 0;
    virtual void Hide() = 0;
    // Shows the window, raised and with the keyboard focus.
    virtual void ShowMainWindow() = 0;
    // Asks the window to close as its close box does; the answer comes back through
    // Residency::CloseRequested.
    virtual void Close() = 0;

    // What the window does as it closes for good: stores the settings. Throws when the save is
    // refused (IniWriteError).
    virtual void FormClose() = 0;

    // Shows a failure to the user, in the program's exception report.
    virtual void ReportFailure(const std::string& message) = 0;
    // Records a failure where nobody may be there to answer a message box (UTF-8, report text).
    virtual void ReportUnattended(const std::string& reportText) = 0;
    // The program ends: the window is gone for good.
    virtual void End() = 0;
};

// The rules that keep the dictionary window resident, the same in both programs. Closing the
// window only hides it while the hotkey or the tray can bring it back; where neither can, a close
// ends the program rather than leave it hidden with no way back. Only the tray menu's Exit, or the
// system, ends the program in order, and every end stores the settings.
class Residency {
public:
    explicit Residency(ResidentWindow& window);

    // False from the start until Exit or an end the system asked for; never set back.
    bool CloseAllowed() const { return closeAllowed_; }

    // Whether a hidden window can be called back.
    bool Reachable() const;

    // The close rule: a close goes ahead once Exit allowed it, or where there is no way back;
    // otherwise it is refused and the window hidden. `canClose` receives the decision.
    void FormCloseQuery(bool& canClose);

    // The window was asked to close (close box, Alt+F4, the system menu, Exit). True when it
    // closes now: the close rule let it, and the settings were stored. A refused save is shown
    // and keeps the program running in the tray, so that the next close tries again.
    bool CloseRequested();

    // The tray menu's Exit: allows the close and asks for it.
    void pmnuExitClick();

    // A way back came or went: a hidden window that nothing could call back any more shows
    // itself again.
    void WayBackChanged();

    // The system asked the program to end: it stores the settings without asking anybody, and
    // ends.
    void EndInOrder();

    // The session is ending and will take the program with it, without a close: the settings
    // are stored now, without asking anybody.
    void SaveForSessionEnd();

private:
    void SaveWithoutAsking();

    ResidentWindow& window_;
    bool closeAllowed_ = false;
};

}  // namespace lexenta
