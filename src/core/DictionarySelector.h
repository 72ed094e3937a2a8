#pragma once

#include "core/DictionaryCatalogue.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace lexenta {

// The current dictionary and the rule that turns it into a page load. The navigation itself is
// the caller's (the main window hands it to its web view), so the rule runs without any window.
class DictionarySelector {
public:
    using Navigate = std::function<void(std::string_view url)>;

    explicit DictionarySelector(Navigate navigate);

    // Starts loading the page of `index`'s row and records `index` itself, in or out of range.
    // Selecting the current dictionary again reloads its start page.
    void SelectDic(DictionaryIndex index);

    DictionaryIndex CurrentDic() const { return currentDic_; }
    const std::array<std::string, kDictionaryCount>& DicURLs() const { return dicURLs_; }

private:
    std::array<std::string, kDictionaryCount> dicURLs_;
    Navigate navigate_;
    DictionaryIndex currentDic_ = 0;
};

}  // namespace lexenta
