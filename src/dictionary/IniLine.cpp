/*
 * Splits settings text into lines and classifies them, working with offsets and views into the
 * caller's text instead of copies. ParseIniLine fixes the line's end first and then looks for a
 * header or an '=' only before it. A caller walks the text by passing each line's `next` as the
 * following `begin`.
 */
#include "dictionary/IniLine.h"

namespace lexenta {
namespace {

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
    // Stopping at `from` makes a range of nothing but blanks come out empty.
    while (to > from && IsIniBlank(text[to - 1]))
        --to;
    return to;
}

}  // namespace

bool IsIniBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t';
}

std::u16string_view TrimIniBlanks(std::u16string_view text)
{
    const std::size_t begin = SkipBlanks(text, 0, text.size());
    const std::size_t end = BackOverBlanks(text, begin, text.size());
    return text.substr(begin, end - begin);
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
        // CRLF counts as one ending: in "a=1\r\nb=2" `end` is 3 and `next` is 5.
        const bool crlf = text[line.next] == u'\r' && line.next + 1 < text.size() && text[line.next + 1] == u'\n';
        line.next += crlf ? 2 : 1;
    }

    const std::size_t first = SkipBlanks(text, line.begin, line.end);
    if (first == line.end || text[first] == u';')
        return line;
    if (text[first] == u'[') {
        // Cutting the text at the line's end keeps a ']' on a later line from being found, while
        // offsets still count from the start of the text. With no ']' the name runs to the line's
        // end, so "[Dic" names Dic.
        const std::size_t close = text.substr(0, line.end).find(u']', first + 1);
        const std::size_t nameLimit = close == std::u16string_view::npos ? line.end : close;
        line.kind = IniLineKind::Section;
        line.nameBegin = SkipBlanks(text, first + 1, nameLimit);
        line.nameEnd = BackOverBlanks(text, line.nameBegin, nameLimit);
        return line;
    }
    // The first '=' divides the line, so a value may itself contain '='.
    const std::size_t equals = text.substr(0, line.end).find(u'=', first);
    if (equals == std::u16string_view::npos)
        return line;
    line.kind = IniLineKind::Key;
    line.nameBegin = first;
    line.nameEnd = BackOverBlanks(text, first, equals);
    line.valueBegin = equals + 1;
    return line;
}

std::u16string_view LineEndingOf(std::u16string_view text)
{
    const std::size_t ending = text.find_first_of(u"\r\n");
    if (ending == std::u16string_view::npos || text[ending] == u'\n')
        return u"\n";
    if (ending + 1 < text.size() && text[ending + 1] == u'\n')
        return u"\r\n";
    return u"\r";
}

}  // namespace lexenta
