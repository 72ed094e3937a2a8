#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace lexenta {

class WebBrowserView;

// An application-wide filter that gives the page in one web view its own Enter and Tab, the keys
// that submit a search field and move between a page's fields. Nothing of the toolkit (focus
// traversal, shortcuts, default buttons) may take them first. While the page is loading they are
// dropped rather than handed to a page that is going away. Every other key, and every key for
// other windows, passes untouched.
class BrowserKeyHook : public QObject {
    Q_OBJECT
public:
    explicit BrowserKeyHook(WebBrowserView* view, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the event was handled here; every event of the application passes through it.
    bool AppMessage(QObject* watched, QEvent* event);
    bool IsInsideView(QObject* watched) const;
    QWidget* InPlaceActiveObject();

    WebBrowserView* view_;
    // The page's input target, looked up on the first Enter or Tab and kept; the engine may replace
    // it (a new renderer), which clears the pointer and makes the next key look it up again.
    QPointer<QWidget> inPlaceActiveObject_;
    bool forwarding_ = false;
};

}  // namespace lexenta
