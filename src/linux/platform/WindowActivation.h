#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class QWidget;

namespace lexenta {

// Brings a window to the user. Desktops refuse to move the focus on requests that cannot show
// they answer the user, and each desktop has its own proof: X window managers compare the display
// time of the user's action (`userTime`, 0 when unknown) with the focused program's latest one;
// Wayland compositors take an activation token that they handed out for the action (empty when
// none came with it).
class WindowActivation {
public:
    virtual ~WindowActivation() = default;

    // Shows `window`, raises it above the others and gives it the keyboard focus.
    virtual void BringToFront(QWidget* window, quint32 userTime, const QString& activationToken) = 0;
};

// What every activation starts with: `window` mapped, out of the minimized state, and raised.
void ShowRaised(QWidget* window);

}  // namespace lexenta
