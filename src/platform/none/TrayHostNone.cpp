/*
 * Supplies a tray host that constantly answers unavailable, so code written against TrayHost runs
 * without a special case.
 */
#include "platform/none/TrayHostNone.h"

namespace lexenta {
namespace {

class TrayHostNone final : public TrayHost {
public:
    using TrayHost::TrayHost;

    bool Available() const override { return false; }
};

}  // namespace

std::unique_ptr<TrayHost> CreateTrayHostNone(QObject* parent)
{
    return std::make_unique<TrayHostNone>(parent);
}

}  // namespace lexenta
