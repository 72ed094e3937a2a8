#pragma once

#include <string>
#include <string_view>

namespace lexenta {

// The translation window's page, the root of the translation site's Korean pages.
inline constexpr std::string_view kTranslationPageAddress = "http://translate.google.co.kr/";

// The address the About box's link opens: the home page's site (scheme, host and port of the
// absolute address `homePage`) searched for the program's name.
std::string HomePageSearchAddress(std::string_view homePage);

}  // namespace lexenta
