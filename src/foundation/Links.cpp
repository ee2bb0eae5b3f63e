#include "foundation/Links.h"

#include "foundation/Options.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr std::array<std::u16string_view, 11> KnownSchemes { u"ftp",    u"http",    u"https",
                                                             u"gopher", u"mailto",  u"news",
                                                             u"nntp",   u"telnet",  u"wais",
                                                             u"file",   u"prospero" };

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(text[i]) != AsciiLower(prefix[i]))
            return false;
    return true;
}

bool HasDomainLikeDot(std::u16string_view text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'.')
            continue;
        const char16_t next = text[i + 1];
        if (next >= u'0' && next <= u'9')
            return true;
        if (i + 2 < text.size() && IsLetterW(next) && IsLetterW(text[i + 2]))
            return true;
    }
    return false;
}

// Each word (split at blanks, apostrophes and hyphens) has a capital first and no other.
bool IsCapitalisedWord(std::u16string_view text)
{
    bool wordStart = true;
    bool sawCapital = false;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\'' || c == u'-') {
            wordStart = true;
            continue;
        }
        const bool upper = IsUpperCaseW(c);
        if (wordStart != upper)
            return false;
        sawCapital = sawCapital || upper;
        wordStart = false;
    }
    return sawCapital;
}

bool EndsInKnownDomain(std::u16string_view text)
{
    const size_t dot = text.rfind(u'.');
    if (dot == std::u16string_view::npos || dot + 1 == text.size())
        return false;
    const std::u16string_view extension = text.substr(dot + 1);
    if (IsCapitalisedWord(extension))
        return false;
    std::string lower;
    for (char16_t c : extension) {
        if (c > 0x7F)
            return false;
        lower += static_cast<char>(AsciiLower(c));
    }
    const std::vector<std::string>& domains = GetOptions().Autocorrect.TopLevelDomains;
    return std::find(domains.begin(), domains.end(), lower) != domains.end();
}

} // namespace

bool HasURLScheme(std::u16string_view text)
{
    if (StartsWithNoCase(text, u"www"))
        return true;
    return std::any_of(KnownSchemes.begin(), KnownSchemes.end(), [&](std::u16string_view scheme) {
        return StartsWithNoCase(text, scheme) && text.size() > scheme.size() &&
               text[scheme.size()] == u':';
    });
}

bool LooksLikeURL(std::u16string_view text)
{
    if (text.empty() || !HasDomainLikeDot(text))
        return false;
    return HasURLScheme(text) || text.find(u'@') != std::u16string_view::npos ||
           EndsInKnownDomain(text);
}
