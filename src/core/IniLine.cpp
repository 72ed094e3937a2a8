/*
 * Splits settings text into lines and marks where the name and value of each lie, as offsets and
 * views that copy nothing. ParseIniLine reads one line and gives in `next` the place to start the
 * following call. Names are first trimmed of blanks at both ends and then cut at a NUL, both there
 * and in IniName, so that either result can go to IniNamesMatch.
 */
#include "core/IniLine.h"

namespace lexenta {
namespace {

// Only A to Z change, so letters beyond ASCII must match exactly.
char16_t AsciiLower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

std::size_t SkipBlanks(std::u16string_view text, std::size_t from, std::size_t to)
{
    while (from < to && IsIniBlank(text[from]))
        ++from;
    return from;
}

std::size_t BackOverBlanks(std::u16string_view text, std::size_t from, std::size_t to)
{
    // Stopping at `from` makes a range of nothing but blanks come out empty rather than reversed.
    while (to > from && IsIniBlank(text[to - 1]))
        --to;
    return to;
}

// Windows keeps names as strings that end at their first NUL.
std::size_t UpToNul(std::u16string_view text, std::size_t from, std::size_t to)
{
    // Cutting the text at `to` but not at `from` keeps the found position an offset into the whole
    // text.
    const std::size_t nul = text.substr(0, to).find(u'\0', from);
    return nul == std::u16string_view::npos ? to : nul;
}

}  // namespace

bool IsIniBlank(char16_t unit)
{
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r') || unit == u'\x1a';
}

std::u16string_view IniName(std::u16string_view text)
{
    const std::size_t begin = SkipBlanks(text, 0, text.size());
    const std::size_t end = BackOverBlanks(text, begin, text.size());
    // Trimming comes before the cut, so a blank just before a NUL stays in the name.
    return text.substr(begin, UpToNul(text, begin, end) - begin);
}

bool IniNamesMatch(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

IniLine ParseIniLine(std::u16string_view text, std::size_t begin)
{
    IniLine line;
    line.begin = begin;
    const std::size_t ending = text.find_first_of(u"\r\n", begin);
    line.end = ending == std::u16string_view::npos ? text.size() : ending;
    line.next = line.end;
    if (line.next < text.size()) {
        // CR and LF together count as one ending; taken singly, the LF would show up as an extra
        // blank line.
        const bool crlf = text[line.next] == u'\r' && line.next + 1 < text.size() && text[line.next + 1] == u'\n';
        line.next += crlf ? 2 : 1;
    }

    line.first = SkipBlanks(text, line.begin, line.end);
    const std::size_t last = BackOverBlanks(text, line.first, line.end);
    // A blank line keeps the default kind, and its name and value offsets stay 0.
    if (line.first == last)
        return line;
    const std::u16string_view content = text.substr(line.first, last - line.first);
    if (content.front() == u'[') {
        // The name ends at the first ']', or without one at the line's end; whatever follows is
        // ignored, as Windows reads it.
        const std::size_t closeInLine = content.find(u']');
        const std::size_t close = closeInLine == std::u16string_view::npos ? last : line.first + closeInLine;
        line.kind = IniLineKind::Section;
        // For "[ Main ]" at offset 0 the name runs from 2 to 6.
        line.nameBegin = SkipBlanks(text, line.first + 1, close);
        line.nameEnd = UpToNul(text, line.nameBegin, BackOverBlanks(text, line.nameBegin, close));
        return line;
    }
    line.kind = IniLineKind::Key;
    line.nameBegin = line.first;
    // The first '=' divides the line, so "a=b=c" has the name "a" and the value "b=c".
    const std::size_t equalsInLine = content.find(u'=');
    line.hasEquals = equalsInLine != std::u16string_view::npos;
    // Without an '=' this sum means nothing, so both uses below check `hasEquals` first.
    const std::size_t equals = line.first + equalsInLine;
    const std::size_t nameLimit = line.hasEquals ? equals : last;
    line.nameEnd = UpToNul(text, line.nameBegin, BackOverBlanks(text, line.nameBegin, nameLimit));
    line.valueBegin = line.hasEquals ? equals + 1 : line.end;
    return line;
}

std::u16string_view LineEndingOf(std::u16string_view text, std::u16string_view withoutAny)
{
    // In a text with mixed endings the first one decides.
    const std::size_t ending = text.find_first_of(u"\r\n");
    if (ending == std::u16string_view::npos)
        return withoutAny;
    if (text[ending] == u'\n')
        return u"\n";
    if (ending + 1 < text.size() && text[ending + 1] == u'\n')
        return u"\r\n";
    return u"\r";
}

}  // namespace lexenta
