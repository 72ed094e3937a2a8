/*
 * Relays one memory monitor at a time and swaps in a substitute when the first reports itself
 * unavailable. Hear ties the current monitor's signals to this object; the factory is used up by
 * the first swap, so the substitute's own report of unavailability goes on to the listeners.
 */
#include "linux/platform/common/MemoryMonitorFallback.h"

#include <utility>

namespace lexenta {

namespace {

class MemoryMonitorFallback final : public MemoryMonitor {
public:
    MemoryMonitorFallback(std::unique_ptr<MemoryMonitor> first,
                          std::function<std::unique_ptr<MemoryMonitor>()> otherwise)
        : otherwise_(std::move(otherwise))
    {
        Hear(std::move(first));
    }

private:
    void Hear(std::unique_ptr<MemoryMonitor> monitor)
    {
        if (heard_) {
            // Cut off before the new monitor takes over, as the old one lives on until the event
            // loop deletes it and could still send a warning.
            disconnect(heard_.get(), nullptr, this, nullptr);
            heard_.release()->deleteLater();  // it may be in the middle of telling us
        }
        heard_ = std::move(monitor);
        connect(heard_.get(), &MemoryMonitor::LowMemoryWarning, this, &MemoryMonitor::LowMemoryWarning);
        connect(heard_.get(), &MemoryMonitor::Unavailable, this, [this] {
            if (!otherwise_) {
                emit Unavailable();
                return;
            }
            // The exchange empties otherwise_ before the factory runs, so there is at most one
            // swap.
            Hear(std::exchange(otherwise_, nullptr)());
        });
    }

    std::function<std::unique_ptr<MemoryMonitor>()> otherwise_;
    std::unique_ptr<MemoryMonitor> heard_;
};

}  // namespace

std::unique_ptr<MemoryMonitor> CreateMemoryMonitorFallback(std::unique_ptr<MemoryMonitor> first,
                                                           std::function<std::unique_ptr<MemoryMonitor>()> otherwise)
{
    return std::make_unique<MemoryMonitorFallback>(std::move(first), std::move(otherwise));
}

}  // namespace lexenta
