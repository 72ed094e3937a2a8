#include "linux/ui/ScreenPlacement.h"

#include "core/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <vector>

namespace lexenta {
namespace {

ScreenRect ToScreenRect(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

}  // namespace

QPoint ReachablePlaceFor(const QWidget& window, QPoint topLeft)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const bool framed = frame != client;
    const int titleBar = framed ? client.top() - frame.top() : window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize frameSize = framed ? frame.size() : client.size() + QSize(0, titleBar);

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

}  // namespace lexenta
