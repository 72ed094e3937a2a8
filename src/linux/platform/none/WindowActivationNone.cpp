/*
 * Brings a window forward with Qt calls alone, dropping the user time and the activation token; a
 * null window is ignored.
 */
#include "linux/platform/none/WindowActivationNone.h"

#include <QWidget>

namespace lexenta {
namespace {

class WindowActivationNone final : public WindowActivation {
public:
    void BringToFront(QWidget* window, quint32, const QString&) override
    {
        if (!window)
            return;
        // Comes first because activateWindow works on visible windows only.
        ShowRaised(window);
        window->activateWindow();
    }
};

}  // namespace

std::unique_ptr<WindowActivation> CreateWindowActivationNone()
{
    return std::make_unique<WindowActivationNone>();
}

}  // namespace lexenta
