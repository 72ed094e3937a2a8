// GLib's headers name a struct member "signals", which Qt's headers define as a word of their own:
// GLib's come first.
#include <gio/gio.h>

#include "linux/platform/gio/MemoryMonitorGio.h"

namespace lexenta {

namespace {

// GLib calls back from its main context, which is the Qt event loop's own on Linux (Qt's GLib
// event dispatcher), so the warning arrives on the GUI thread like any other event.
class MemoryMonitorGio final : public MemoryMonitor {
public:
    MemoryMonitorGio() : monitor_(g_memory_monitor_dup_default())
    {
        handler_ = g_signal_connect(monitor_, "low-memory-warning", G_CALLBACK(&MemoryMonitorGio::Warned), this);
    }

    ~MemoryMonitorGio() override
    {
        g_signal_handler_disconnect(monitor_, handler_);
        g_object_unref(monitor_);
    }

    MemoryMonitorGio(const MemoryMonitorGio&) = delete;
    MemoryMonitorGio& operator=(const MemoryMonitorGio&) = delete;

private:
    static void Warned(GMemoryMonitor*, GMemoryMonitorWarningLevel level, gpointer self)
    {
        emit static_cast<MemoryMonitorGio*>(self)->LowMemoryWarning(static_cast<int>(level));
    }

    GMemoryMonitor* monitor_;
    gulong handler_ = 0;
};

}  // namespace

std::unique_ptr<MemoryMonitor> CreateMemoryMonitorGio()
{
    return std::make_unique<MemoryMonitorGio>();
}

}  // namespace lexenta
