/*
 * Closes a message with a full stop through one template that the UTF-8 and the UTF-16 overload
 * share.
 */
#include "core/ExceptionReportText.h"

#include <type_traits>

namespace lexenta {
namespace {

template <typename Char>
std::basic_string<Char> WithFullStop(std::basic_string_view<Char> message)
{
    std::basic_string<Char> text(message);
    // "Done!" stays as it is, since '!' (0x21) lies below '.' (0x2E).
    if (!text.empty() && static_cast<std::make_unsigned_t<Char>>(text.back()) > static_cast<unsigned>('.'))
        text += static_cast<Char>('.');
    return text;
}

}  // namespace

std::string ExceptionReportText(std::string_view message)
{
    return WithFullStop(message);
}

std::u16string ExceptionReportText(std::u16string_view message)
{
    return WithFullStop(message);
}

}  // namespace lexenta
