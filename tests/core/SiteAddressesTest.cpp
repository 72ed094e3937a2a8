/*
 * Checks that the search address keeps the scheme, user, host and port of the home page and
 * replaces everything after them with /search/Lexenta.
 */
#include "core/SiteAddresses.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace lexenta {
namespace {

TEST(HomePageSearchAddressTest, SearchesTheHomePagesSiteForTheProgram)
{
    // The host may end at a slash, a question mark, a hash sign or the end of the text; each has a
    // row.
    const std::pair<const char*, const char*> cases[] = {
        {"http://lexenta.example.org", "http://lexenta.example.org/search/Lexenta"},
        {"http://lexenta.example.org/", "http://lexenta.example.org/search/Lexenta"},
        {"https://user@example.org:8080/a/b?x=1#top", "https://user@example.org:8080/search/Lexenta"},
        {"http://example.org?x=1", "http://example.org/search/Lexenta"},
        {"http://example.org#top", "http://example.org/search/Lexenta"},
    };
    for (const auto& [homePage, expected] : cases)
        EXPECT_EQ(HomePageSearchAddress(homePage), expected) << homePage;
}

}  // namespace
}  // namespace lexenta
