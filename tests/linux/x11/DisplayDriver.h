#pragma once

#include "OtherClient.h"

#include <QAbstractNativeEventFilter>
#include <QStringList>

#include <functional>

namespace lexenta::test {

// Drives the test display like a user would, and lets the test wait until this process has
// handled everything the display sent so far.
class DisplayDriver : private QAbstractNativeEventFilter {
public:
    DisplayDriver();
    ~DisplayDriver() override;

    OtherClient& Other() { return other_; }

    // Runs xdotool to its end; false when it failed.
    bool Xdotool(const QStringList& arguments);
    bool SetLayout(const QString& layouts, const QString& variants = {});

    // Returns once Qt has dispatched every event the display sent before the call, and the signals
    // queued while doing so have been delivered.
    void Settle();

    // Processes events until `condition` holds; false when it still does not after a long while.
    static bool WaitUntil(const std::function<bool()>& condition);

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    OtherClient other_;
    xcb_atom_t marker_;
    int markersSeen_ = 0;
};

}  // namespace lexenta::test
