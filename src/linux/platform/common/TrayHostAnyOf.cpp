/*
 * Merges several tray hosts into one whose availability is the logical OR of theirs. A change in
 * one host makes it work out the answer afresh, and listeners hear only when the merged answer
 * changes. With no hosts it is never available.
 */
#include "linux/platform/common/TrayHostAnyOf.h"

#include <algorithm>

namespace lexenta {
namespace {

class TrayHostAnyOf final : public TrayHost {
public:
    TrayHostAnyOf(std::vector<std::unique_ptr<TrayHost>> hosts, QObject* parent)
        : TrayHost(parent), hosts_(std::move(hosts)), available_(AnyAvailable())
    {
        for (const auto& host : hosts_) {
            connect(host.get(), &TrayHost::AvailabilityChanged, this, [this] {
                const bool available = AnyAvailable();
                // With two hosts up, losing one leaves the answer true and emits nothing; losing
                // the second emits false.
                if (available == available_)
                    return;
                available_ = available;
                emit AvailabilityChanged(available_);
            });
        }
    }

    bool Available() const override { return available_; }

private:
    bool AnyAvailable() const
    {
        return std::any_of(hosts_.begin(), hosts_.end(), [](const auto& host) { return host->Available(); });
    }

    // Must stay declared before available_, whose initializer already asks these hosts.
    std::vector<std::unique_ptr<TrayHost>> hosts_;
    bool available_;
};

}  // namespace

std::unique_ptr<TrayHost> CreateTrayHostAnyOf(std::vector<std::unique_ptr<TrayHost>> hosts, QObject* parent)
{
    return std::make_unique<TrayHostAnyOf>(std::move(hosts), parent);
}

}  // namespace lexenta
