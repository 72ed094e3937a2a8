/*
 * Decides whether a close hides the window or goes through, acting on the window only by calls
 * into ResidentWindow. The one state is closeAllowed_: once Exit or an ordered end sets it,
 * FormCloseQuery no longer hides the window and WayBackChanged no longer shows it.
 */
#include "core/Residency.h"

#include "core/ExceptionReportText.h"

#include <exception>

namespace lexenta {

Residency::Residency(ResidentWindow& window) : window_(window) {}

bool Residency::Reachable() const
{
    return window_.HotKeyAvailable() || window_.TrayAvailable();
}

void Residency::FormCloseQuery(bool& canClose)
{
    // Hiding a window that neither the tray nor the hotkey can bring back would strand the program.
    canClose = closeAllowed_ || !Reachable();
    if (!canClose)
        window_.Hide();
}

bool Residency::CloseRequested()
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose)
        return false;
    try {
        window_.FormClose();
    } catch (const std::exception& error) {
        // After Exit closeAllowed_ stays true here, so the next close reaches FormClose again
        // instead of hiding the window.
        window_.ReportFailure(error.what());
        return false;
    }
    return true;
}

void Residency::pmnuExitClick()
{
    closeAllowed_ = true;
    window_.Close();
}

void Residency::WayBackChanged()
{
    if (!Reachable() && !window_.IsShown() && !closeAllowed_)
        window_.ShowMainWindow();
}

void Residency::SaveWithoutAsking()
{
    try {
        window_.FormClose();
    } catch (const std::exception& error) {
        window_.ReportUnattended(ExceptionReportText(error.what()));
    }
}

void Residency::EndInOrder()
{
    // Set before the window is hidden, or a WayBackChanged that follows could show it again.
    closeAllowed_ = true;
    SaveWithoutAsking();
    window_.Hide();
    window_.End();
}

void Residency::SaveForSessionEnd()
{
    SaveWithoutAsking();
}

}  // namespace lexenta
