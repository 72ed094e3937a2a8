/*
 * Cuts the address at the first slash, question mark or hash after "://" and appends a fixed
 * search path.
 */
#include "core/SiteAddresses.h"

namespace lexenta {

std::string HomePageSearchAddress(std::string_view homePage)
{
    const std::size_t authority = homePage.find("://");
    const std::size_t site = authority == std::string_view::npos ? 0 : homePage.find_first_of("/?#", authority + 3);
    return std::string(homePage.substr(0, site)) + "/search/Lexenta";
}

}  // namespace lexenta
