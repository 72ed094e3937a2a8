/*
 * Cuts a file name at its first dot and lowers all but its first character.
 */
#include "core/ApplicationTitle.h"

namespace lexenta {

std::u16string ApplicationTitleFromFileName(std::u16string_view fileName, const LowerCase& lowerCase)
{
    // Without a dot, find returns npos and the whole name stays; ".exe" leaves nothing and gives
    // an empty title.
    const std::u16string_view name = fileName.substr(0, fileName.find(u'.'));
    if (name.empty())
        return {};
    return std::u16string(name.substr(0, 1)) + lowerCase(name.substr(1));
}

}  // namespace lexenta
