#pragma once

#include <QLabel>

namespace lexenta {

// A label that acts as a link: a left click activates it, and assistive technology sees a link
// named by its text, described by `accessibleDescription`, with a press action that activates it
// too. Like a label, it never takes the keyboard focus.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

signals:
    void Activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace lexenta
