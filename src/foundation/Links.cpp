#include "foundation/Links.h"

#include "documents/DocDispatcher.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "platform/LinkOpener.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <filesystem>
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

// The known scheme that begins the text with its ":"; empty when none does.
std::u16string_view SchemeOf(std::u16string_view text)
{
    for (std::u16string_view scheme : KnownSchemes) {
        if (StartsWithNoCase(text, scheme) && text.size() > scheme.size() &&
            text[scheme.size()] == u':')
            return scheme;
    }
    return {};
}

// Schemes whose targets the browser or the mail program show without running anything.
bool IsHarmlessScheme(std::u16string_view scheme)
{
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

std::u16string TrimmedTarget(std::u16string_view text)
{
    const auto blank = [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    };
    size_t first = 0;
    size_t last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return std::u16string(text.substr(first, last - first));
}

std::string MessageText(std::string_view pattern, std::u16string_view argument)
{
    return FormatMessageText(pattern, { WideToAnsi(argument, GetDefaultCodePage()) });
}

bool ConfirmHarmfulOpening(std::u16string_view target)
{
    constexpr int32_t HarmfulFileQuestion = 15;
    const std::string question =
        MessageText("Opening %s\r\rSome files can contain viruses or otherwise be harmful to your "
                    "computer.\rIt is important to be certain that this file is from a trustworthy "
                    "source.\r\rWould you like to open this file?",
                    target);
    return MessageDialogOptional(question, mtConfirm, HarmfulFileQuestion) == mrYes;
}

void OpenWebAddress(const std::u16string& target)
{
    const std::u16string address = AddHttpScheme(target);
    if (!IsHarmlessScheme(SchemeOf(address)) && !ConfirmHarmfulOpening(address))
        return;
    TLinkOpener& opener = GetLinkOpener();
    const TLinkOpenResult result = opener.OpenAddress(address);
    if (result != TLinkOpenResult::Failed)
        return;
    opener.CopyToClipboard(address);
    ShowError(MessageText("Error launching Web browser.\rYou might wish to visit this URL "
                          "manually:\r\r%s\r\rPelorind has placed this URL onto the clipboard.",
                          address));
}

void OpenMailAddress(const std::u16string& target)
{
    const std::u16string address =
        StartsWithNoCase(target, u"MAILTO:") ? target : u"MAILTO:" + target;
    if (GetLinkOpener().OpenAddress(address) != TLinkOpenResult::Opened)
        ShowError("Error launching mail client.");
}

// "file:///home/a.txt" and "file:/home/a.txt" name /home/a.txt; "file://localhost/..."
// the same.
std::u16string PathOfFileUrl(std::u16string_view target)
{
    std::u16string_view path = target.substr(5);
    if (path.starts_with(u"//")) {
        path.remove_prefix(2);
        if (StartsWithNoCase(path, u"localhost/"))
            path.remove_prefix(9);
    }
    return std::u16string(path);
}

// A document of the program that is open already comes to the front.
bool ActivateOpenDocument(const std::filesystem::path& path)
{
    TDoc* doc = GetDocDispatcher().FindDoc(path.string());
    if (!doc)
        return false;
    doc->ActivateWindow();
    return true;
}

constexpr const char* UnableToOpenText =
    "Unable to open \"%s\".\rHyperlink might be associated with an obsolete file.";

void OpenFileTarget(const std::u16string& target)
{
    const std::u16string_view scheme = SchemeOf(target);
    TLinkOpener& opener = GetLinkOpener();
    if (!scheme.empty() && scheme != u"file") {
        // An address the browser would not recognise as one ("ftp://host" without a
        // dot in it) goes to the desktop all the same, once the user agrees.
        if (!ConfirmHarmfulOpening(target))
            return;
        if (opener.OpenAddress(target) != TLinkOpenResult::Opened)
            ShowError(MessageText(UnableToOpenText, target));
        return;
    }
    const std::u16string pathText = scheme == u"file" ? PathOfFileUrl(target) : target;
    if (pathText.empty())
        return;
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(pathText), error);
    if (error)
        path = std::filesystem::path(pathText);
    if (ActivateOpenDocument(path))
        return;
    if (!ConfirmHarmfulOpening(target))
        return;
    if (opener.OpenFile(path.u16string()) != TLinkOpenResult::Opened)
        ShowError(MessageText(UnableToOpenText, target));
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

std::u16string AddHttpScheme(std::u16string_view text)
{
    if (!SchemeOf(text).empty())
        return std::u16string(text);
    return u"http://" + std::u16string(text);
}

void OpenURL(std::u16string_view target)
{
    const std::u16string text = TrimmedTarget(target);
    if (text.empty())
        return;
    // A "file:" address names a file like a path does, whatever else it looks like.
    if (!LooksLikeURL(text) || SchemeOf(text) == u"file") {
        OpenFileTarget(text);
        return;
    }
    const bool mail =
        text.find(u'@') != std::u16string::npos && text.find(u"//") == std::u16string::npos;
    if (mail)
        OpenMailAddress(text);
    else
        OpenWebAddress(text);
}
