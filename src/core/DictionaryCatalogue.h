#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lexenta {

// A row number of the catalogue as the settings file stores it. Values outside the catalogue are
// legal: they show the first row but are kept, so that they survive a save unchanged.
using DictionaryIndex = std::int32_t;

struct DictionaryRow {
    std::string_view button;  // name of the speed button that selects the row
    int image;                // index into the tool image list
    std::string_view url;     // the page handed to the web view, exactly as written here
};

inline constexpr std::size_t kDictionaryCount = 5;

// The compiled-in services, in the order the settings file numbers them.
inline constexpr std::array<DictionaryRow, kDictionaryCount> kDictionaryCatalogue{{
    {"sbtnGoogleMini", 1, "http://www.google.co.kr/dictionary/mini?langpair=en|ko&hl=ko"},
    {"sbtnGoogle", 2, "http://www.google.co.kr/dictionary"},
    {"sbtnNaver", 3, "http://endic.naver.com/popManager.nhn?m=miniPopMain"},
    {"sbtnDaum", 4, "http://engdic.daum.net/dicen/small_top.do"},
    {"sbtnYahoo", 5, "http://kr.dictionary.search.yahoo.com/search/all/?style_mode=mini"},
}};

// The row an index shows: itself when it names a row, the first row otherwise.
constexpr std::size_t CatalogueRowFor(DictionaryIndex index)
{
    return static_cast<std::uint32_t>(index) < kDictionaryCount ? static_cast<std::size_t>(index) : 0;
}

}  // namespace lexenta
