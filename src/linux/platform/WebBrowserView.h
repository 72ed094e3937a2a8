#pragma once

#include <QWidget>

namespace lexenta {

// The embedded web browser as the windows use it: load an address, say whether a load is under
// way, name the object that feeds keys to the page's own handling, and let go of a page nobody
// sees. A window holds it as an ordinary child widget.
class WebBrowserView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Starts loading `url` in the view and returns at once; the outcome is the page's to show.
    virtual void Navigate(const QString& url) = 0;

    // True from the start of a navigation until it finishes or fails.
    virtual bool Busy() const = 0;

    // Lets go of the page while the view is unseen, all but its address: the view loads it again
    // when it next shows (see AddressToRestore). Does nothing while the view shows, or once it has
    // let go.
    virtual void Discard() = 0;

    // The widget that hands key events to the page, or null while the view has none (before its
    // first page, or while the engine replaces it). It can change over the view's life.
    virtual QWidget* PageInputTarget() const = 0;
};

}  // namespace lexenta
