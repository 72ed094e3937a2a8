/*
 * Turns a dictionary index into a page address, passes it to the navigation callback and remembers
 * the index.
 */
#include "core/DictionarySelector.h"

#include <utility>

namespace lexenta {

DictionarySelector::DictionarySelector(Navigate navigate) : navigate_(std::move(navigate))
{
    for (std::size_t row = 0; row < kDictionaryCount; ++row)
        dicURLs_[row] = std::string(kDictionaryCatalogue[row].url);
}

void DictionarySelector::SelectDic(DictionaryIndex index)
{
    navigate_(dicURLs_[CatalogueRowFor(index)]);
    // Stored as given, not as the row shown: 7 opens row 0 but stays 7.
    currentDic_ = index;
}

}  // namespace lexenta
