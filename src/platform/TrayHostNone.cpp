#include "TrayHost.h"

namespace lexenta {
namespace {

// Platforms where we do not watch for the notification area: it is never reported.
class TrayHostNone final : public TrayHost {
public:
    using TrayHost::TrayHost;

    bool Available() const override { return false; }
};

}  // namespace

std::unique_ptr<TrayHost> TrayHost::Create(QObject* parent) {
    return std::make_unique<TrayHostNone>(parent);
}

}  // namespace lexenta
