/*
 * Gives a single line feed as the POSIX line ending.
 */
#include "core/system/SystemLineEnding.h"

namespace lexenta {

std::u16string_view SystemLineEnding()
{
    return u"\n";
}

}  // namespace lexenta
