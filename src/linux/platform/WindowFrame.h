#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace lexenta {

// The frame the window manager draws around a top-level window: its title bar and borders.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;

    // The frame's width on each side of `window`, in the window's device-independent pixels
    // rounded as the toolkit rounds them, as the window manager tells it before the window is
    // first shown; nothing where it does not tell it then. Call it before the first show.
    virtual std::optional<QMargins> BeforeFirstShow(QWidget& window) = 0;
};

}  // namespace lexenta
