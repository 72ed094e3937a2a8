#include "core/NavigationPolicy.h"

namespace lexenta {
namespace {

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The scheme as RFC 3986 writes it (a letter, then letters, digits, '+', '-' or '.', then ':');
// empty when the text starts with none.
std::string_view SchemeOf(std::string_view url)
{
    if (url.empty() || !IsAsciiLetter(url.front()))
        return {};
    for (std::size_t i = 1; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ':')
            return url.substr(0, i);
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return {};
    }
    return {};
}

bool SchemeIs(std::string_view url, std::string_view lowerCaseScheme)
{
    const std::string_view scheme = SchemeOf(url);
    if (scheme.size() != lowerCaseScheme.size())
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (AsciiLower(scheme[i]) != lowerCaseScheme[i])
            return false;
    }
    return true;
}

// about:blank, with or without a query or fragment (a blocked window is "about:blank#blocked"),
// or no address at all.
bool IsBlankAddress(std::string_view url)
{
    if (url.empty())
        return true;
    if (!SchemeIs(url, "about"))
        return false;
    std::string_view path = url.substr(sizeof "about:" - 1);
    path = path.substr(0, path.find_first_of("?#"));
    return path == "blank";
}

}  // namespace

bool IsWebAddress(std::string_view url)
{
    return SchemeIs(url, "http") || SchemeIs(url, "https");
}

bool MayShowInView(std::string_view url, bool isMainFrame)
{
    if (IsWebAddress(url))
        return true;
    // A script address runs in the page it came from and loads nothing by itself.
    if (SchemeIs(url, "javascript"))
        return true;
    return !isMainFrame && (SchemeIs(url, "about") || SchemeIs(url, "data") || SchemeIs(url, "blob"));
}

NewWindowHandling NewWindowFor(std::string_view url, bool userInitiated)
{
    if (!userInitiated)
        return NewWindowHandling::Refuse;
    if (IsWebAddress(url))
        return NewWindowHandling::OpenInDefaultBrowser;
    return IsBlankAddress(url) ? NewWindowHandling::AwaitAddress : NewWindowHandling::Refuse;
}

}  // namespace lexenta
