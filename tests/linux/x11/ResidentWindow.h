#pragma once

#include "linux/platform/x11/TaskBarX11.h"

#include <QEvent>
#include <QWidget>

#include <memory>

namespace lexenta::test {

// A window kept out of the task bar the way the main window does it: on every show and on every
// activation.
class ResidentWindow : public QWidget {
public:
    ResidentWindow() { resize(320, 200); }

    xcb_window_t Id() { return static_cast<xcb_window_t>(winId()); }

protected:
    void showEvent(QShowEvent* event) override
    {
        taskBar_->HideButton(this);
        QWidget::showEvent(event);
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ActivationChange && isActiveWindow())
            taskBar_->HideButton(this);
        QWidget::changeEvent(event);
    }

private:
    std::unique_ptr<TaskBar> taskBar_ = CreateTaskBarX11();
};

}  // namespace lexenta::test
