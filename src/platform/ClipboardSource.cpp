/*
 * Turns the MIME types a desktop clipboard or drop offers into the program's internal format
 * numbers, and reads each format's bytes in the shape it has inside. CF_UNICODETEXT comes as
 * UTF-16 with the low byte first and CF_TEXT in the ANSI code page. CF_HDROP comes as
 * zero-terminated local paths, the link format as a single dragged link, and HTML as a block with
 * its header of offsets. TMimeClipboardSource builds all of this on its virtual MimeTypes,
 * ReadMime and IsDrop, so a subclass only lists and reads types. Formats lists a file list only
 * when its paths can be read, so listing may already read data.
 */
#include "platform/ClipboardSource.h"

#include "platform/ClipboardFormats.h"
#include "platform/CodePageConverter.h"

#include <algorithm>
#include <cctype>
#include <span>

namespace {

constexpr int32_t Utf8CodePage = 65001;
// The system's ANSI code page, as the code page converter names it.
constexpr int32_t AnsiCodePage = 0;

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // Lowers ASCII letters only; the cast to unsigned char keeps bytes above 127 valid for
    // std::tolower.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view Trim(std::string_view text)
{
    // Every byte up to the space counts as blank, so tabs and the carriage return of a CRLF line
    // are removed too.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

enum class TTextEncoding
{
    None, // not text, or a character set the program does not read
    Utf8,
    Utf16,
};

// How a MIME type's bytes hold plain text: "text/plain" with or without a character set.
TTextEncoding PlainTextEncoding(std::string_view type)
{
    const std::string lower = Lower(type);
    // A bare text/plain and the UTF8_STRING target are read as UTF-8, as is text/plain with
    // parameters but no charset.
    if (lower == "utf8_string" || lower == "text/plain")
        return TTextEncoding::Utf8;
    constexpr std::string_view prefix = "text/plain;";
    if (!lower.starts_with(prefix))
        return TTextEncoding::None;
    std::string_view parameters = std::string_view(lower).substr(prefix.size());
    const size_t at = parameters.find("charset=");
    if (at == std::string_view::npos)
        return TTextEncoding::Utf8;
    // Eight is the length of "charset=". "text/plain; charset=\"UTF-16\"" is lowered, trimmed and
    // unquoted to utf-16, so it reads as UTF-16.
    std::string_view charset = Trim(parameters.substr(at + 8));
    charset = charset.substr(0, charset.find(';'));
    if (charset.size() >= 2 && charset.front() == '"' && charset.back() == '"')
        charset = charset.substr(1, charset.size() - 2);
    if (charset == "utf-8" || charset == "utf8")
        return TTextEncoding::Utf8;
    if (charset == "utf-16" || charset == "utf-16le")
        return TTextEncoding::Utf16;
    // Any other character set makes the type unreadable, so Formats and PlainText skip it.
    return TTextEncoding::None;
}

bool HasUtf16Bom(std::string_view bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

std::u16string Utf16FromBytes(std::string_view bytes)
{
    // Only the little-endian mark is removed. Units are always built low byte first, and an odd
    // last byte is dropped.
    if (HasUtf16Bom(bytes))
        bytes.remove_prefix(2);
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return text;
}

std::string BytesFromUtf16(std::u16string_view text)
{
    std::string bytes;
    // Writes no byte order mark and no terminating zero.
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::u16string DecodeText(std::string_view bytes, TTextEncoding encoding)
{
    std::u16string text = encoding == TTextEncoding::Utf16 ? Utf16FromBytes(bytes)
                                                           : MultiByteToWide(Utf8CodePage, bytes);
    // A terminating zero some programs put there is no character.
    while (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return text;
}

// Text that may come as UTF-16 (with or without its byte order mark) or UTF-8: the
// browsers' link types.
std::string Utf8FromUnknownText(std::string_view bytes)
{
    // Guesses UTF-16 from a little-endian mark, or from an even length whose second byte is zero,
    // as an ASCII first character has in UTF-16. Anything else is passed on unchanged as UTF-8.
    const bool utf16 = HasUtf16Bom(bytes) ||
                       (bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes[1] == '\0');
    if (!utf16)
        return std::string(bytes);
    return WideToMultiByte(Utf8CodePage, DecodeText(bytes, TTextEncoding::Utf16));
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // -1 tells PercentDecoded that the escape is no escape.
    return -1;
}

std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the percent sign. "a%20b" becomes "a b", and a
        // malformed escape such as "%zz" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        decoded.push_back(text[i]);
    }
    return decoded;
}

// The addresses of a URI list, comments and blank lines left out.
std::vector<std::string> UriListEntries(std::string_view list)
{
    std::vector<std::string> entries;
    while (!list.empty()) {
        const size_t end = list.find('\n');
        // Lines are split at the newline alone; Trim removes the carriage return before it.
        const std::string_view line = Trim(list.substr(0, end));
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (!line.empty() && line.front() != '#')
            entries.emplace_back(line);
    }
    return entries;
}

// The local path of a "file:" address; empty for any other address.
std::string LocalPath(std::string_view uri)
{
    const std::string lower = Lower(uri.substr(0, std::min<size_t>(uri.size(), 17)));
    std::string_view path;
    if (lower.starts_with("file://localhost/"))
        path = uri.substr(16);
    else if (lower.starts_with("file:///"))
        path = uri.substr(7);
    else
        return {};
    std::string decoded = PercentDecoded(path);
    // A zero inside a path would cut it short where the paths are separated.
    if (decoded.find('\0') != std::string::npos)
        return {};
    return decoded;
}

bool IsFileListType(std::string_view type)
{
    return type == "text/uri-list" || type == "x-special/gnome-copied-files";
}

bool Contains(std::span<const std::string_view> types, std::string_view type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

std::vector<int32_t> TMimeClipboardSource::Formats() const
{
    std::vector<int32_t> ids;
    // Keeps each number once, in the order in which its first MIME type comes.
    const auto add = [&ids](int32_t id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    };
    for (const std::string& type : MimeTypes()) {
        // Any readable text type stands for both text formats, since Read makes CF_TEXT from the
        // same text.
        if (PlainTextEncoding(type) != TTextEncoding::None) {
            add(CF_UNICODETEXT);
            add(CF_TEXT);
            continue;
        }
        // Link and file-list types give CF_HDROP when they hold local paths. Otherwise they give
        // the link format for a drop of one non-file link, and otherwise nothing. They skip the
        // table loop, so its read types do not add these formats a second way.
        if (IsFileListType(type) || type == "text/x-moz-url") {
            if (!FilePaths().empty())
                add(CF_HDROP);
            else if (IsDrop() && !DraggedLink().empty())
                add(FileGroupDescriptorClipFormat);
            continue;
        }
        for (const TClipboardFormatInfo& info : ClipboardFormatTable()) {
            // These four formats are left to the branches above, whatever their read lists hold.
            if (info.Id != CF_TEXT && info.Id != CF_UNICODETEXT && info.Id != CF_HDROP &&
                info.Id != FileGroupDescriptorClipFormat && Contains(info.ReadFrom, type))
                add(info.Id);
        }
    }
    return ids;
}

std::optional<std::string> TMimeClipboardSource::Read(int32_t format) const
{
    switch (format) {
    case CF_UNICODETEXT:
    case CF_TEXT: {
        const std::optional<std::u16string> text = PlainText();
        if (!text)
            return std::nullopt;
        // CF_TEXT goes through the system's ANSI code page; CF_UNICODETEXT is the UTF-16 bytes,
        // low byte first, without a terminating zero.
        if (format == CF_TEXT)
            return WideToMultiByte(AnsiCodePage, *text);
        return BytesFromUtf16(*text);
    }
    case CF_HDROP: {
        const std::vector<std::string> paths = FilePaths();
        if (paths.empty())
            return std::nullopt;
        // Each path ends in a zero: "/a" and "/b" give "/a\0/b\0".
        std::string list;
        for (const std::string& path : paths) {
            list += path;
            list.push_back('\0');
        }
        return list;
    }
    case FileGroupDescriptorClipFormat: {
        // Only a drop offers a link as this format, in step with Formats.
        if (!IsDrop())
            return std::nullopt;
        std::string link = DraggedLink();
        if (link.empty())
            return std::nullopt;
        return link;
    }
    case HtmlClipFormat:
        return Html();
    default:
        break;
    }
    const TClipboardFormatInfo* info = FindClipboardFormat(format);
    if (!info)
        return std::nullopt;
    const std::vector<std::string> types = MimeTypes();
    // Tries the read types in the table's order of preference, skipping those that are not offered
    // and those whose read fails.
    for (const std::string_view wanted : info->ReadFrom) {
        if (std::find(types.begin(), types.end(), wanted) == types.end())
            continue;
        std::optional<std::string> bytes = ReadMime(wanted);
        if (!bytes)
            continue;
        if (format == RtfClipFormat) {
            // Trailing zeros that come with RTF are dropped.
            while (!bytes->empty() && bytes->back() == '\0')
                bytes->pop_back();
        }
        return bytes;
    }
    return std::nullopt;
}

std::optional<std::u16string> TMimeClipboardSource::PlainText() const
{
    // Takes the first readable text type in the order the source lists its types, not in the
    // table's order.
    for (const std::string& type : MimeTypes()) {
        const TTextEncoding encoding = PlainTextEncoding(type);
        if (encoding == TTextEncoding::None)
            continue;
        if (const std::optional<std::string> bytes = ReadMime(type))
            return DecodeText(*bytes, encoding);
    }
    return std::nullopt;
}

std::vector<std::string> TMimeClipboardSource::FilePaths() const
{
    const std::vector<std::string> types = MimeTypes();
    // text/uri-list is tried first. A list with no local file among its entries falls through to
    // the next type.
    for (const std::string_view type : { "text/uri-list", "x-special/gnome-copied-files" }) {
        if (std::find(types.begin(), types.end(), type) == types.end())
            continue;
        const std::optional<std::string> bytes = ReadMime(type);
        if (!bytes)
            continue;
        std::vector<std::string> paths;
        for (const std::string& entry : UriListEntries(*bytes)) {
            std::string path = LocalPath(entry);
            if (!path.empty())
                paths.push_back(std::move(path));
        }
        if (!paths.empty())
            return paths;
    }
    return {};
}

std::string TMimeClipboardSource::DraggedLink() const
{
    const std::vector<std::string> types = MimeTypes();
    const auto offered = [&types](std::string_view type) {
        return std::find(types.begin(), types.end(), type) != types.end();
    };
    std::vector<std::string> entries;
    if (offered("text/uri-list")) {
        if (const std::optional<std::string> bytes = ReadMime("text/uri-list"))
            entries = UriListEntries(*bytes);
    } else if (offered("text/x-moz-url")) {
        // The address on the first line, the page's title on the second.
        if (const std::optional<std::string> bytes = ReadMime("text/x-moz-url")) {
            // Only the first line counts; the moz-url bytes may be UTF-16.
            const std::vector<std::string> lines = UriListEntries(Utf8FromUnknownText(*bytes));
            if (!lines.empty())
                entries.push_back(lines.front());
        }
    }
    // A drag of several links or of files is no single dragged link.
    if (entries.size() != 1 || Lower(entries.front()).starts_with("file:"))
        return {};
    return entries.front();
}

std::optional<std::string> TMimeClipboardSource::Html() const
{
    const std::vector<std::string> types = MimeTypes();
    if (std::find(types.begin(), types.end(), "text/html") == types.end())
        return std::nullopt;
    std::optional<std::string> bytes = ReadMime("text/html");
    if (!bytes)
        return std::nullopt;
    // A page with a UTF-16 mark is converted to UTF-8; any other page keeps its bytes.
    std::string page = HasUtf16Bom(*bytes)
                           ? WideToMultiByte(Utf8CodePage, DecodeText(*bytes, TTextEncoding::Utf16))
                           : std::move(*bytes);
    while (!page.empty() && page.back() == '\0')
        page.pop_back();
    // A page that already starts with the header is taken as a finished block.
    if (page.starts_with("Version:"))
        return page;
    std::string sourceUrl;
    // The first line of text/x-moz-url-priv, when it is offered, becomes the block's SourceURL.
    if (std::find(types.begin(), types.end(), "text/x-moz-url-priv") != types.end()) {
        if (const std::optional<std::string> url = ReadMime("text/x-moz-url-priv")) {
            const std::vector<std::string> lines = UriListEntries(Utf8FromUnknownText(*url));
            if (!lines.empty())
                sourceUrl = lines.front();
        }
    }
    return MakeHtmlClipboardBlock(page, sourceUrl);
}
