/*
 * Recognises text that looks like a web or mail address, splits addresses into scheme, host, path,
 * parameters, query and fragment, and resolves a relative address against a base. It also reads
 * and writes link files as desktop entries of Type=Link and reads the URL line of internet
 * shortcuts. URL recognition depends on the shared options' list of top-level domains. Link
 * targets are taken either from an arguments key written by CreateShellLink or from the entry's
 * file address.
 */
#include "foundation/Links.h"

#include "foundation/HexText.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Order matters where one scheme prefixes another. For "https:x", "http" matches the first four
// letters but position 4 holds 's', not ':', so the loop goes on to "https".
constexpr std::array<std::u16string_view, 11> KnownSchemes { u"ftp",    u"http",    u"https",
                                                             u"gopher", u"mailto",  u"news",
                                                             u"nntp",   u"telnet",  u"wais",
                                                             u"file",   u"prospero" };

// Only ASCII capitals change; every other character is returned as is.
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

// A dot counts when it is followed by a digit, or by two letters. "v1.2" and "a.bc" pass; "a.b"
// and "end. Then" do not.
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

// A capitalised extension ("Smith.Jones") is read as words, not a domain. Non-ASCII extensions are
// rejected before the list look-up. The comparison with the option list is exact after lowering,
// so "example.COM" is checked as "com".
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

// Returns the table's own lower-case view, not the caller's letters: "MAILTO:x" gives u"mailto". A
// scheme counts only when a colon follows it directly.
std::u16string_view URLScheme(std::u16string_view text)
{
    for (std::u16string_view scheme : KnownSchemes) {
        if (StartsWithNoCase(text, scheme) && text.size() > scheme.size() &&
            text[scheme.size()] == u':')
            return scheme;
    }
    return {};
}

bool HasURLScheme(std::u16string_view text)
{
    // Any text starting with "www", in any case, counts, with no dot required.
    return StartsWithNoCase(text, u"www") || !URLScheme(text).empty();
}

bool LooksLikeURL(std::u16string_view text)
{
    // A domain-like dot is needed in every case, so "me@home" is rejected although it has an '@'.
    if (text.empty() || !HasDomainLikeDot(text))
        return false;
    return HasURLScheme(text) || text.find(u'@') != std::u16string_view::npos ||
           EndsInKnownDomain(text);
}

std::u16string PathOfFileURL(std::u16string_view target)
{
    std::u16string_view path = target.substr(5);
    if (path.starts_with(u"//")) {
        path.remove_prefix(2);
        if (StartsWithNoCase(path, u"localhost/"))
            path.remove_prefix(9);
    }
    return std::u16string(path);
}

// Only space, tab, CR and LF are trimmed; all-blank text gives an empty string.
std::u16string TrimmedURL(std::u16string_view text)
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

std::u16string AddHttpScheme(std::u16string_view text)
{
    if (!URLScheme(text).empty())
        return std::u16string(text);
    return u"http://" + std::u16string(text);
}

// --- Addresses taken apart and put together ------------------------------------------

namespace {

// Every "///" reads as "//", except the one that opens the empty host of a file address
// ("file:///home/a.rtf"), which would otherwise turn the first folder into a host.
std::u16string CollapseTripleSlashes(std::u16string text)
{
    const size_t keepAt = StartsWithNoCase(text, u"file:") ? 5 : std::u16string::npos;
    for (size_t at = text.find(u"///"); at != std::u16string::npos; at = text.find(u"///", at)) {
        if (at == keepAt) {
            at += 3;
            continue;
        }
        text.erase(at, 1);
        // The search resumes after the pair just left, so an erased slash is not looked at twice.
        at += 2;
    }
    return text;
}

// Cuts the text at the first separator and returns what followed it.
std::u16string SplitOff(std::u16string& text, char16_t separator)
{
    // The separator is removed with what follows it; when it is absent the text is unchanged and
    // the result is empty, so an empty part and a missing part look the same.
    const size_t at = text.find(separator);
    if (at == std::u16string::npos)
        return {};
    std::u16string rest = text.substr(at + 1);
    text.erase(at);
    return rest;
}

// Removes "./" segments and a final lone ".", then each ".." with the segment before it;
// a ".." with nothing before it is dropped. Every step shortens the path.
std::u16string ResolveDotSegments(std::u16string path, bool hasHost)
{
    while (path.starts_with(u"./"))
        path.erase(0, 2);
    for (size_t at = path.find(u"/./"); at != std::u16string::npos; at = path.find(u"/./"))
        path.erase(at + 1, 2);
    if (path == u".")
        path.clear();
    else if (path.ends_with(u"/."))
        path.pop_back();

    // The start of the segment that ends at the given slash: the character after the previous
    // slash, or 0 when there is none.
    const auto segmentStart = [&](size_t slash) {
        const size_t previous = slash == 0 ? std::u16string::npos : path.rfind(u'/', slash - 1);
        return previous == std::u16string::npos ? 0 : previous + 1;
    };
    // "a/b/../c" finds "/../" at 3. The segment starts at 2, and erasing 3 + 4 - 2 = 5 characters
    // leaves "a/c".
    for (size_t at = path.find(u"/../"); at != std::u16string::npos; at = path.find(u"/../")) {
        path.erase(segmentStart(at), at + 4 - segmentStart(at));
        // Under a host, an emptied path becomes "/" so that the built address still ends in a
        // slash after the host.
        if (path.empty() && hasHost)
            path = u"/";
    }
    if (path.ends_with(u"/..")) {
        const size_t at = path.size() - 3;
        path.erase(segmentStart(at));
        if (path.empty() && hasHost)
            path = u"/";
    }
    // Leading ".." segments have nothing to cancel and are dropped: "../x" becomes "x".
    while (path.starts_with(u"../"))
        path.erase(0, 3);
    if (path == u"..")
        path = hasHost ? u"/" : u"";
    return path;
}

std::u16string BuildURL(const TURLComponents& url)
{
    std::u16string text;
    if (!url.Scheme.empty())
        text += url.Scheme + u":";
    // A file address keeps its (possibly empty) host, so that "file:///home" stays so.
    if (!url.Host.empty() || (url.IsFileScheme && url.AbsolutePath))
        text += u"//" + url.Host;
    // ParseURL strips a path's leading slash, so one is added back here. A path of exactly "/",
    // which ResolveDotSegments leaves for an emptied path under a host, is written once rather
    // than doubled.
    if (url.Path == u"/")
        text += u"/";
    else if (!url.Path.empty())
        text += u"/" + url.Path;
    if (!url.Params.empty())
        text += u";" + url.Params;
    if (!url.Query.empty())
        text += u"?" + url.Query;
    if (!url.Fragment.empty())
        text += u"#" + url.Fragment;
    return text;
}

} // namespace

TURLComponents ParseURL(std::u16string_view text)
{
    TURLComponents url;
    std::u16string rest = CollapseTripleSlashes(TrimmedURL(text));
    // A single letter before a colon is taken as a scheme, so a drive path "C:\x" gets Scheme "C"
    // and keeps its backslashes. Only "file" addresses have backslashes turned into slashes.
    if (rest.size() >= 2 && rest[1] == u':') {
        url.Scheme = rest.substr(0, 1);
        rest.erase(0, 2);
    } else if (const std::u16string_view scheme = URLScheme(rest); !scheme.empty()) {
        url.Scheme = std::u16string(scheme);
        rest.erase(0, scheme.size() + 1);
        if (scheme == u"file") {
            url.IsFileScheme = true;
            std::replace(rest.begin(), rest.end(), u'\\', u'/');
        }
    }
    url.Fragment = SplitOff(rest, u'#');
    url.Query = SplitOff(rest, u'?');
    url.Params = SplitOff(rest, u';');
    // The host runs from the "//" to the next slash, or to the end. In the example it is "ex.org",
    // and "/a/b" remains.
    if (const size_t at = rest.find(u"//"); at != std::u16string::npos) {
        const size_t end = rest.find(u'/', at + 2);
        const size_t hostEnd = end == std::u16string::npos ? rest.size() : end;
        url.Host = rest.substr(at + 2, hostEnd - at - 2);
        rest.erase(at, hostEnd - at);
    }
    // The leading slash is recorded as AbsolutePath and removed, so Path is "a/b".
    if (rest.starts_with(u'/')) {
        rest.erase(0, 1);
        url.AbsolutePath = true;
    }
    url.Path = std::move(rest);
    return url;
}

std::u16string CombineURL(std::u16string_view base, std::u16string_view relative,
                          TURLComponents& components)
{
    const std::u16string baseText = TrimmedURL(base);
    const std::u16string relativeText = TrimmedURL(relative);
    // The out-parameter is filled on every path through this function, with the parts of whichever
    // address is returned.
    components = ParseURL(relativeText);
    if (baseText.empty() || (!relativeText.empty() && !components.Scheme.empty()))
        return relativeText;
    if (relativeText.empty()) {
        components = ParseURL(baseText);
        return baseText;
    }
    const TURLComponents baseUrl = ParseURL(baseText);
    // The relative address has no scheme here, so it takes the base's.
    components.Scheme = baseUrl.Scheme;
    components.IsFileScheme = baseUrl.IsFileScheme;
    if (components.Host.empty()) {
        components.Host = baseUrl.Host;
        if (!components.AbsolutePath) {
            if (!components.Path.empty()) {
                const size_t slash = baseUrl.Path.rfind(u'/');
                const std::u16string folder =
                    slash == std::u16string::npos ? u"" : baseUrl.Path.substr(0, slash + 1);
                components.Path =
                    ResolveDotSegments(folder + components.Path, !components.Host.empty());
            } else {
                // An address with no path, such as "?x" or "#f", keeps the base's path. It also
                // keeps the base's parameters and query, unless it supplies its own.
                components.Path = baseUrl.Path;
                if (components.Params.empty())
                    components.Params = baseUrl.Params;
                if (components.Query.empty())
                    components.Query = baseUrl.Query;
            }
            // A relative address that names its own host, such as "//other.org/x", keeps its own
            // host and path and takes only the scheme from the base.
            components.AbsolutePath = baseUrl.AbsolutePath;
        }
    }
    return BuildURL(components);
}

// --- Link files --------------------------------------------------------------------

namespace {

// Link entries and internet shortcuts are a few lines; anything longer is not one, and
// reading it whole would let a huge file exhaust memory.
constexpr size_t MaxLinkFileSize = 64 * 1024;
// A target longer than any path the system takes is not followed.
constexpr size_t MaxLinkTargetLength = 2048;

// Written by CreateShellLink and read back by ReadLinkEntry.
constexpr std::string_view LinkArgumentsKey = "X-Pelorind-Arguments";

std::optional<std::string> ReadSmallFile(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return std::nullopt;
    // Asking for one byte more than the limit tells a file of exactly 64 KiB, which is accepted,
    // from a larger one, which is refused without being read further.
    std::string content(MaxLinkFileSize + 1, '\0');
    file.read(content.data(), static_cast<std::streamsize>(content.size()));
    // A short read sets the stream's fail state, but gcount still reports the bytes read, so small
    // files are kept.
    const size_t got = static_cast<size_t>(file.gcount());
    if (got > MaxLinkFileSize)
        return std::nullopt;
    content.resize(got);
    return content;
}

// Empty text gives no lines, and a final newline adds no empty last line. A CR before each LF is
// dropped, so CRLF files split the same way.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Desktop-entry values escape line breaks, tabs, backslashes and a leading blank.
std::string EscapeEntryValue(std::string_view value)
{
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        switch (value[i]) {
        case '\\':
            text += "\\\\";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        case ' ':
            // Only a blank at the very start is escaped, since later blanks cannot be lost to
            // trimming.
            text += i == 0 ? "\\s" : " ";
            break;
        default:
            text += value[i];
        }
    }
    return text;
}

std::string UnescapeEntryValue(std::string_view value)
{
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash as the last character has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i]) {
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 's':
            text += ' ';
            break;
        default:
            // Any other escaped character stands for itself, which covers "\\" giving one
            // backslash.
            text += value[i];
        }
    }
    return text;
}

// '/' is left as it is so that the folders of a path stay readable in the address.
bool IsUnreservedUrlByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

std::string FileUrlOfPath(std::string_view path)
{
    constexpr char Hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreservedUrlByte(byte)) {
            url += c;
            continue;
        }
        url += '%';
        url += Hex[byte >> 4];
        url += Hex[byte & 15];
    }
    return url;
}

std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto digit = [&](size_t at) {
            // A position past the end counts as 255, so a truncated escape such as a final "%2" is
            // copied as text.
            return at < text.size() ? HexDigitValue(static_cast<uint8_t>(text[at])) : 255;
        };
        if (text[i] == '%' && digit(i + 1) < 16 && digit(i + 2) < 16) {
            decoded += static_cast<char>(digit(i + 1) * 16 + digit(i + 2));
            i += 2;
            continue;
        }
        decoded += text[i];
    }
    return decoded;
}

// The path a link entry's address names: the path of a file address, else the address.
std::string TargetOfLinkUrl(std::string_view url)
{
    // Each byte is widened to one character, so the parse works on bytes, not decoded text. An
    // address that is not a file address, or that names another host, is returned whole.
    const TURLComponents parts = ParseURL(std::u16string(url.begin(), url.end()));
    if (!parts.IsFileScheme || !(parts.Host.empty() || parts.Host == u"localhost"))
        return std::string(url);
    std::string_view rest = url.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        rest.remove_prefix(std::min(rest.size(), rest.find('/')));
    }
    return PercentDecoded(rest);
}

// Url holds the entry's URL value and Arguments the arguments key's value, both already unescaped.
struct TLinkEntry
{
    std::string Url;
    std::string Arguments;
};

// The keys of the "[Desktop Entry]" group of a Type=Link entry; nothing for other files.
std::optional<TLinkEntry> ReadLinkEntry(std::string_view content)
{
    TLinkEntry entry;
    bool inGroup = false;
    bool isLink = false;
    for (std::string_view line : SplitLines(content)) {
        // Any group header switches groups, so keys under other groups are ignored.
        if (line.starts_with('[')) {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos)
            continue;
        // Keys are not trimmed, so "URL = x" does not match. A key given twice keeps its last
        // value.
        const std::string_view key = line.substr(0, equals);
        const std::string value = UnescapeEntryValue(line.substr(equals + 1));
        if (key == "Type")
            isLink = value == "Link";
        else if (key == "URL")
            entry.Url = value;
        else if (key == LinkArgumentsKey)
            entry.Arguments = value;
    }
    // Type must read exactly "Link" after unescaping; a file without it is not a link entry.
    if (!isLink)
        return std::nullopt;
    return entry;
}

} // namespace

bool IsShortcutFile(std::string_view fileName)
{
    // The dot must lie in the last path component, so "/a.b/c" is not a shortcut.
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || fileName.find('/', dot) != std::string_view::npos)
        return false;
    std::string extension;
    // The unsigned char cast keeps bytes of 0x80 and above from turning negative before
    // AsciiLower, which changes only ASCII capitals. ".LNK" therefore matches.
    for (const char c : fileName.substr(dot))
        extension += static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
    return extension == ".desktop" || extension == ".lnk";
}

std::string ResolveShellLink(const std::string& fileName)
{
    const std::optional<std::string> content = ReadSmallFile(fileName);
    // Every failure returns the given name unchanged, so any file name can be passed and used as
    // the result.
    if (!content)
        return fileName;
    const std::optional<TLinkEntry> entry = ReadLinkEntry(*content);
    if (!entry)
        return fileName;
    // Arguments that start with '%' take precedence over the URL key.
    std::string target = entry->Arguments.starts_with('%') ? ExpandStoredPath(entry->Arguments)
                                                           : TargetOfLinkUrl(entry->Url);
    // An empty target, such as one from a file address with nothing after its host, also falls
    // back to the link file itself.
    if (target.empty() || target.size() > MaxLinkTargetLength)
        return fileName;
    return target;
}

bool CreateShellLink(const std::string& fileName, const std::string& target,
                     const std::string& arguments, const std::string& description,
                     const std::string& workingFolder)
{
    // The entry's Name is the link file's own name without its extension.
    const std::string name = std::filesystem::path(fileName).stem().string();
    std::string text = "[Desktop Entry]\nType=Link\n";
    text += "Name=" + EscapeEntryValue(name) + "\n";
    if (!description.empty())
        text += "Comment=" + EscapeEntryValue(description) + "\n";
    text += "URL=" + EscapeEntryValue(FileUrlOfPath(target)) + "\n";
    if (!arguments.empty())
        text += std::string(LinkArgumentsKey) + "=" + EscapeEntryValue(arguments) + "\n";
    if (!workingFolder.empty())
        text += "Path=" + EscapeEntryValue(workingFolder) + "\n";
    // An existing file is overwritten.
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    // A file that cannot be created or written leaves the stream failed, so the result is false.
    return !file.fail();
}

std::string GetInternetShortcutURL(const std::string& fileName,
                                   std::optional<std::string_view> text)
{
    std::string content;
    // Text given by the caller is used instead of reading the file.
    if (text) {
        content = *text;
    } else if (std::optional<std::string> read = ReadSmallFile(fileName)) {
        content = std::move(*read);
    }
    // The first "URL=" line anywhere wins, with no group check and no unescaping. An unreadable or
    // oversized file gives an empty result.
    for (std::string_view line : SplitLines(content))
        if (line.starts_with("URL="))
            return std::string(line.substr(4));
    return {};
}
