#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lexenta {

// The system's lower case of a text, which both programs take from their platform.
using LowerCase = std::function<std::u16string(std::u16string_view)>;

// The application title derived from a program file's name (without its folder): the name without
// everything from its first dot, every character after the first in lower case ("AbcDef.exe"
// gives "Abcdef"). It captions message boxes and is the tray icon's tooltip.
std::u16string ApplicationTitleFromFileName(std::u16string_view fileName, const LowerCase& lowerCase);

}  // namespace lexenta
