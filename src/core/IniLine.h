#pragma once

#include <cstddef>
#include <string_view>

namespace lexenta {

enum class IniLineKind { Blank, Section, Key };

// One line of a settings file's text as a Windows reader splits it, as offsets into the text.
struct IniLine {
    std::size_t begin = 0;
    std::size_t end = 0;   // where its line ending starts (the text's end for a last line without one)
    std::size_t next = 0;  // where the following line starts
    IniLineKind kind = IniLineKind::Blank;
    std::size_t first = 0;       // its first character that is not blank
    std::size_t nameBegin = 0;   // section or key name as it is compared: without the blanks around
    std::size_t nameEnd = 0;     // it, and ending at a NUL
    bool hasEquals = false;      // key lines: whether a value follows
    std::size_t valueBegin = 0;  // key lines: just after the '=', or the line's end without one

    bool HasLineEnding() const { return next > end; }
};

// The line starting at `begin`, which must lie before the text's end. CRLF, LF and a lone CR all
// end a line. A line is a section header when it starts with '[' (its name runs to the first ']',
// or to the line's end without one); any other line with text is a key, with or without '='.
IniLine ParseIniLine(std::u16string_view text, std::size_t begin);

// The line ending the text already uses (its first one), `withoutAny` for a text without any.
std::u16string_view LineEndingOf(std::u16string_view text, std::u16string_view withoutAny);

// Windows' blanks: space, the control characters from tab to carriage return, and Ctrl+Z, which
// DOS editors left at the end of text files.
bool IsIniBlank(char16_t unit);

// `text` as a name is compared: without the blanks around it, up to a NUL.
std::u16string_view IniName(std::u16string_view text);

// Names match without regard to ASCII case.
bool IniNamesMatch(std::u16string_view a, std::u16string_view b);

}  // namespace lexenta
