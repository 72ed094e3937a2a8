/*
 * Lets a test act on the X display and then catch up with the effects. In Settle() the second
 * client changes a root window property; the notification reaches Qt's connection behind the
 * events sent earlier, and nativeEventFilter() counts it there. The constructor needs a running Qt
 * application on xcb, since it uses Qt's connection and installs the filter.
 */
#include "DisplayDriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace lexenta::test {
namespace {

xcb_connection_t* QtConnection()
{
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Qt's connection must hear about root property changes for the marker to reach it.
void WatchRootProperties()
{
    xcb_connection_t* connection = QtConnection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr), &std::free);
    // Setting the mask replaces this client's whole selection on the root window, so the present
    // bits are kept; otherwise Qt would lose its other root events.
    const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

}  // namespace

DisplayDriver::DisplayDriver() : marker_(other_.Atom("LEXENTA_TEST_SETTLE"))
{
    WatchRootProperties();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DisplayDriver::~DisplayDriver()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool DisplayDriver::Xdotool(const QStringList& arguments)
{
    return QProcess::execute("xdotool", arguments) == 0;
}

bool DisplayDriver::SetLayout(const QString& layouts, const QString& variants)
{
    QStringList arguments{"-layout", layouts};
    if (!variants.isEmpty())
        arguments << "-variant" << variants;
    const bool changed = QProcess::execute("setxkbmap", arguments) == 0;
    Settle();
    return changed;
}

void DisplayDriver::Settle()
{
    // Read before the touch: with 4 markers seen so far, the wait ends at 5.
    const int expected = markersSeen_ + 1;
    other_.TouchRoot(marker_);
    const bool seen = WaitUntil([&] { return markersSeen_ >= expected; });
    if (!seen)
        qFatal("the display's events stopped reaching the test");
    // The marker covers display events only; signals queued by their handlers are still waiting in
    // Qt's queue.
    QCoreApplication::sendPostedEvents();
}

bool DisplayDriver::WaitUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(10'000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

bool DisplayDriver::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only flags events made with SendEvent, so it is masked off before the type is
    // compared.
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
        reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == marker_)
        ++markersSeen_;
    // Counting must not swallow the event; Qt goes on to handle it.
    return false;
}

}  // namespace lexenta::test
