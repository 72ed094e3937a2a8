#pragma once

#include <cstddef>
#include <string_view>

namespace lexenta {

enum class IniLineKind { Other, Section, Key };

// One line of a settings file's text, as offsets into it.
struct IniLine {
    std::size_t begin = 0;
    std::size_t end = 0;   // where its line ending starts (the text's end for a last line without one)
    std::size_t next = 0;  // where the following line starts
    IniLineKind kind = IniLineKind::Other;
    std::size_t nameBegin = 0;  // section or key name, blanks around it left out
    std::size_t nameEnd = 0;
    std::size_t valueBegin = 0;  // key lines: just after the '='

    bool HasLineEnding() const { return next > end; }
};

// The line starting at `begin`, which must lie before the text's end. CRLF, LF and a lone CR all
// end a line. Lines whose first non-blank is ';' are comments; a key line is any other line with '='.
IniLine ParseIniLine(std::u16string_view text, std::size_t begin);

// The line ending the text already uses (its first one), LF for a text without any.
std::u16string_view LineEndingOf(std::u16string_view text);

bool IsIniBlank(char16_t unit);

// `text` without the blanks around it.
std::u16string_view TrimIniBlanks(std::u16string_view text);

// Names match without regard to ASCII case.
bool IniNamesMatch(std::u16string_view a, std::u16string_view b);

}  // namespace lexenta
