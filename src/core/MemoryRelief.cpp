#include "core/MemoryRelief.h"

#include "core/NavigationPolicy.h"

namespace lexenta {

bool LetsHiddenPagesGo(int level, bool anyWindowShown)
{
    return !anyWindowShown && level >= kLowMemoryWarningLow;
}

std::string AddressToRestore(std::string_view asked, std::string_view reached)
{
    // A page that ended on an error of the engine's, a document of its own making or nothing at
    // all is started again from the address it was sent to.
    if (!reached.empty() && MayShowInView(reached, true))
        return std::string(reached);
    return std::string(asked);
}

}  // namespace lexenta
