/*
 * Catches Enter and Tab events bound for a widget inside the web view and sends them straight to
 * the page's input target. AppMessage decides for each event: false lets normal delivery go on,
 * true ends it here.
 */
#include "linux/ui/BrowserKeyHook.h"

#include "linux/platform/WebBrowserView.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace lexenta {

namespace {

bool IsForwardedKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

}  // namespace

BrowserKeyHook::BrowserKeyHook(WebBrowserView* view, QObject* parent) : QObject(parent), view_(view) {}

bool BrowserKeyHook::IsInsideView(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && (widget == view_ || view_->isAncestorOf(widget));
}

QWidget* BrowserKeyHook::InPlaceActiveObject()
{
    if (!inPlaceActiveObject_)
        inPlaceActiveObject_ = view_->PageInputTarget();
    return inPlaceActiveObject_;
}

bool BrowserKeyHook::eventFilter(QObject* watched, QEvent* event)
{
    return AppMessage(watched, event);
}

bool BrowserKeyHook::AppMessage(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // sendEvent below runs the application's filters again for the same event, now with a target
    // in the page; forwarding_ lets that second pass through, where it would otherwise be
    // forwarded again without end.
    if (forwarding_ || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride))
        return false;
    // The type test has to come first, since only those three types are QKeyEvents and the cast
    // does not check.
    if (!IsForwardedKey(*static_cast<QKeyEvent*>(event)) || !IsInsideView(watched))
        return false;

    // Claiming the override keeps every shortcut of the application off these keys.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (view_->Busy())
        return true;

    if (QWidget* target = InPlaceActiveObject()) {
        forwarding_ = true;
        QCoreApplication::sendEvent(target, event);
        forwarding_ = false;
    }
    return true;
}

}  // namespace lexenta
