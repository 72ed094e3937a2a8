#pragma once

#include <QMargins>
#include <QPoint>

#include <optional>

class QWidget;

namespace lexenta {

// Where the top-level `window` should open when asked for `topLeft` (the place of its frame's
// top-left corner): there, while the user can grab its title bar on one of the screens'
// available areas, and otherwise the nearest place with the whole frame on the screen that holds
// most of it. A window that has been shown has a frame of its own; before that the frame is
// `frame` where the window manager told it, and is otherwise taken to be a title bar as high as
// the style draws one.
QPoint ReachablePlaceFor(const QWidget& window, QPoint topLeft, const std::optional<QMargins>& frame);

// Puts `window`, not shown yet, where ReachablePlaceFor says and returns that place.
QPoint PlaceBeforeFirstShow(QWidget& window, QPoint topLeft, const std::optional<QMargins>& frame);

// Where `window` goes once its frame shows, when it was put at `placed` before its first showing
// for `stored` with a frame only guessed, or `told` by the window manager: the place worked out
// again for the frame it has. Nothing while the frame does not show yet, when it is the frame
// told, when the window may stay, or when the window manager placed it elsewhere of its own accord
// (a guess is off by no more than the frame's own width and height). A window manager may tell a
// frame of nothing and draw one all the same, as GNOME Shell does while its frames' client starts.
std::optional<QPoint> PlaceForTheShownFrame(const QWidget& window, QPoint stored, QPoint placed,
                                            const std::optional<QMargins>& told);

}  // namespace lexenta
