/*
 * Works out where a window's framed rectangle should stand, and moves a window there before its
 * first showing. FrameMargins supplies the frame: the one Qt reports, else the one the caller was
 * told, else a title bar alone. ReachablePlaceFor adds it to the client size and passes the result
 * with the screens' work areas to ReachablePlace. PlaceForTheShownFrame repeats the calculation
 * once the real frame is known.
 */
#include "linux/ui/ScreenPlacement.h"

#include "core/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <cstdlib>
#include <vector>

namespace lexenta {
namespace {

ScreenRect ToScreenRect(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

std::optional<QMargins> ShownFrame(const QWidget& window)
{
    const QRect shown = window.frameGeometry();
    const QRect client = window.geometry();
    // Equal rectangles are read as a frame not known yet, not as a frame of zero width.
    if (shown == client)
        return std::nullopt;
    // A client at 102,130 in a frame at 100,100 gives a left margin of 2 and a top margin of 30.
    return QMargins(client.left() - shown.left(), client.top() - shown.top(), shown.right() - client.right(),
                    shown.bottom() - client.bottom());
}

QMargins FrameMargins(const QWidget& window, const std::optional<QMargins>& frame)
{
    if (const std::optional<QMargins> shown = ShownFrame(window))
        return *shown;
    if (frame)
        return *frame;
    return {0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
}

}  // namespace

QPoint ReachablePlaceFor(const QWidget& window, QPoint topLeft, const std::optional<QMargins>& frame)
{
    const QMargins margins = FrameMargins(window, frame);
    // A client of 400 x 300 with margins of 2, 30, 2 and 2 becomes 404 x 332.
    const QSize frameSize = window.geometry().size().grownBy(margins);
    const int titleBar = margins.top();

    // The primary screen first: where two screens hold a window alike, it goes there.
    std::vector<ScreenRect> workAreas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        workAreas.push_back(ToScreenRect(primary->availableGeometry()));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            workAreas.push_back(ToScreenRect(screen->availableGeometry()));
    }
    const ScreenPoint place =
        ReachablePlace({topLeft.x(), topLeft.y(), frameSize.width(), frameSize.height()}, titleBar, workAreas);
    return {place.x, place.y};
}

QPoint PlaceBeforeFirstShow(QWidget& window, QPoint topLeft, const std::optional<QMargins>& frame)
{
    const QPoint place = ReachablePlaceFor(window, topLeft, frame);
    if (window.testAttribute(Qt::WA_WState_Created)) {
        // Once its native window exists, Qt takes a move of a window it has not shown for the
        // place of the client area, which the window manager then frames where it stands.
        const QMargins margins = FrameMargins(window, frame);
        // The place is the frame's corner, so the client goes inside it: 100,100 with margins of 2
        // and 30 becomes 102,130.
        window.setGeometry(QRect(place + QPoint(margins.left(), margins.top()), window.size()));
    } else {
        window.move(place);
    }
    return place;
}

std::optional<QPoint> PlaceForTheShownFrame(const QWidget& window, QPoint stored, QPoint placed,
                                            const std::optional<QMargins>& told)
{
    const std::optional<QMargins> frame = ShownFrame(window);
    if (!frame || frame == told)
        return std::nullopt;
    const QPoint offset = window.pos() - placed;
    // With margins of 2, 30, 2 and 2, an offset of up to 4 across and 32 down still counts as our
    // own placement.
    if (std::abs(offset.x()) > frame->left() + frame->right() || std::abs(offset.y()) > frame->top() + frame->bottom())
        return std::nullopt;
    // This starts from the stored place, because the placed one may already be shifted for a wrong
    // frame. The shown frame is known here, so the empty argument is not used.
    const QPoint place = ReachablePlaceFor(window, stored, std::nullopt);
    if (place == window.pos())
        return std::nullopt;
    return place;
}

}  // namespace lexenta
