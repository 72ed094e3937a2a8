/*
 * Checks which start page a DictionarySelector asks for and which index it reports afterwards. The
 * selector gets a callback that records each requested address in a list, and the tests read that
 * list. Indices 0 to 4 have a row of their own; the others tried, negative and extreme ones
 * included, get the page of row 0, while the index is kept as given.
 */
#include "core/DictionarySelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexenta {
namespace {

struct SelectorFixture : ::testing::Test {
    std::vector<std::string> navigations;
    // The address arrives as a view, so the list stores its own copy. The list is declared first
    // and so outlives the selector.
    DictionarySelector selector{[this](std::string_view url) { navigations.emplace_back(url); }};
};

struct Selection {
    DictionaryIndex index;
    std::string expectedUrl;
};

class SelectDicTest : public SelectorFixture, public ::testing::WithParamInterface<Selection> {};

TEST_P(SelectDicTest, LoadsTheRowsPageAndKeepsTheIndexAsGiven)
{
    selector.SelectDic(GetParam().index);
    ASSERT_EQ(navigations.size(), 1u);
    EXPECT_EQ(navigations[0], GetParam().expectedUrl);
    EXPECT_EQ(selector.CurrentDic(), GetParam().index);
}

const std::string kGoogleMini = "http://www.google.co.kr/dictionary/mini?langpair=en|ko&hl=ko";

INSTANTIATE_TEST_SUITE_P(
    Catalogue, SelectDicTest,
    ::testing::Values(Selection{0, kGoogleMini}, Selection{1, "http://www.google.co.kr/dictionary"},
                      Selection{2, "http://endic.naver.com/popManager.nhn?m=miniPopMain"},
                      Selection{3, "http://engdic.daum.net/dicen/small_top.do"},
                      Selection{4, "http://kr.dictionary.search.yahoo.com/search/all/?style_mode=mini"},
                      Selection{5, kGoogleMini}, Selection{7, kGoogleMini}, Selection{-1, kGoogleMini},
                      Selection{INT32_MIN, kGoogleMini}, Selection{INT32_MAX, kGoogleMini}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so -1 becomes Minus1. Widening
        // comes before the negation because -INT32_MIN does not fit 32 bits.
        const auto index = info.param.index;
        return (index < 0 ? "Minus" + std::to_string(-static_cast<std::int64_t>(index)) : std::to_string(index));
    });

TEST_F(SelectorFixture, SelectingTheCurrentDictionaryAgainReloadsItsStartPage)
{
    selector.SelectDic(2);
    selector.SelectDic(2);
    ASSERT_EQ(navigations.size(), 2u);
    EXPECT_EQ(navigations[0], navigations[1]);
}

TEST_F(SelectorFixture, AddressesAreTheCataloguesInRowOrder)
{
    for (std::size_t row = 0; row < kDictionaryCount; ++row)
        EXPECT_EQ(selector.DicURLs()[row], kDictionaryCatalogue[row].url);
}

TEST(DictionaryCatalogue, CompactGooglePageCarriesExactlyItsTwoQueryPairs)
{
    // Without a '?', find gives npos and npos + 1 wraps to 0, so the whole address would be
    // compared and the test would fail.
    const std::string_view url = kDictionaryCatalogue[0].url;
    EXPECT_EQ(url.substr(url.find('?') + 1), "langpair=en|ko&hl=ko");
}

}  // namespace
}  // namespace lexenta
