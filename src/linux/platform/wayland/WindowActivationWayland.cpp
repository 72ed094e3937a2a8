#include "linux/platform/wayland/WindowActivationWayland.h"

#include <QWidget>

namespace lexenta {
namespace {

// Qt's Wayland platform hands the compositor the token it finds in XDG_ACTIVATION_TOKEN when the
// window asks for the focus, and clears the variable once used (the variable is how launchers pass
// a token to a program they start; Qt 6.4 has no public call for a token that arrives later).
class WindowActivationWayland final : public WindowActivation {
public:
    void BringToFront(QWidget* window, quint32, const QString& activationToken) override
    {
        if (!window)
            return;
        ShowRaised(window);
        if (activationToken.isEmpty()) {
            window->activateWindow();
            return;
        }
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
        window->activateWindow();
        // A compositor without the activation protocol leaves it unread; programs started later
        // must not inherit it.
        qunsetenv("XDG_ACTIVATION_TOKEN");
    }
};

}  // namespace

std::unique_ptr<WindowActivation> CreateWindowActivationWayland()
{
    return std::make_unique<WindowActivationWayland>();
}

}  // namespace lexenta
