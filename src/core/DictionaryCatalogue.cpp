/*
 * Checks CatalogueRowFor at compile time, at the last row and just outside both ends.
 */
#include "core/DictionaryCatalogue.h"

namespace lexenta {

static_assert(CatalogueRowFor(4) == 4);
static_assert(CatalogueRowFor(5) == 0);
static_assert(CatalogueRowFor(-1) == 0);

}  // namespace lexenta
