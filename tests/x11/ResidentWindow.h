#pragma once

#include "platform/TaskBar.h"

#include <QEvent>
#include <QWidget>

namespace lexenta::test {

// A window kept out of the task bar the way the main window does it: on every show and on every
// activation.
class ResidentWindow : public QWidget {
public:
    ResidentWindow() { resize(320, 200); }

    xcb_window_t Id() { return static_cast<xcb_window_t>(winId()); }

protected:
    void showEvent(QShowEvent* event) override {
        HideTaskBarButton(this);
        QWidget::showEvent(event);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::ActivationChange && isActiveWindow())
            HideTaskBarButton(this);
        QWidget::changeEvent(event);
    }
};

}  // namespace lexenta::test
