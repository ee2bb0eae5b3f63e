/*
 * Holds the one table that ties each internal clipboard number to its registered name and to the
 * MIME types it is written as and read from, and turns a format's bytes into the MIME items
 * published on the desktop. The table is built on first use and lives to the end of the process,
 * so the spans and pointers handed out stay valid. HTML blocks are built here:
 * MakeHtmlClipboardBlock adds the header of offsets, and MimeItemsForFormat strips it again before
 * publishing. The owner marker ties clipboard content to this process by its process id.
 */
#include "platform/ClipboardFormats.h"

#include "platform/CodePageConverter.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <set>

namespace {

using std::string_view_literals::operator""sv;

constexpr int32_t Utf8CodePage = 65001;

constexpr std::array<std::string_view, 2> TextWrite { "text/plain;charset=utf-8"sv,
                                                      "text/plain"sv };
constexpr std::array<std::string_view, 3> TextRead { "text/plain;charset=utf-8"sv,
                                                     "text/plain"sv, "UTF8_STRING"sv };
constexpr std::array<std::string_view, 2> RtfWrite { "text/rtf"sv, "application/rtf"sv };
constexpr std::array<std::string_view, 3> RtfRead { "text/rtf"sv, "application/rtf"sv,
                                                    "text/richtext"sv };
constexpr std::array<std::string_view, 1> HtmlTypes { "text/html"sv };
constexpr std::array<std::string_view, 1> PngWrite { "image/png"sv };
constexpr std::array<std::string_view, 5> ImageRead { "image/png"sv, "image/bmp"sv,
                                                      "image/jpeg"sv, "image/gif"sv,
                                                      "image/tiff"sv };
constexpr std::array<std::string_view, 2> EmfTypes { "image/x-emf"sv, "image/emf"sv };
constexpr std::array<std::string_view, 2> WmfTypes { "image/x-wmf"sv, "image/wmf"sv };
constexpr std::array<std::string_view, 2> FileListRead { "text/uri-list"sv,
                                                         "x-special/gnome-copied-files"sv };
constexpr std::array<std::string_view, 2> LinkRead { "text/uri-list"sv, "text/x-moz-url"sv };
constexpr std::array<std::string_view, 1> ColumnBlockTypes {
    "application/x-pelorind-column-block"sv
};
constexpr std::array<std::string_view, 1> NonWholeWordsTypes {
    "application/x-pelorind-nonwhole-words"sv
};
constexpr std::array<std::string_view, 1> TableSelectionTypes {
    "application/x-pelorind-table-selection"sv
};
constexpr std::array<std::string_view, 1> OwnerTypes { "application/x-pelorind-owner"sv };

// The clip library's drag format belongs to this process alone: its type names it.
const std::array<std::string_view, 1>& ClipLibTypes()
{
    // Static, so the string view in the table keeps pointing at live text; the process id in the
    // type and in the name keeps another running copy from reading this format as its own.
    static const std::string type =
        "application/x-pelorind-cliplib-" + std::to_string(static_cast<long>(getpid()));
    static const std::array<std::string_view, 1> types { type };
    return types;
}

const std::string& ClipLibName()
{
    static const std::string name = "KYVCLIPLIB" + std::to_string(static_cast<long>(getpid()));
    return name;
}

std::vector<TClipboardFormatInfo> MakeTable()
{
    // Each row is id, registered name, write types, read types. CF_TEXT has no write types, so
    // text is published only through CF_UNICODETEXT; CF_BITMAP and CF_DIB both write image/png,
    // which MimeItemsForFormats publishes once.
    return {
        { CF_TEXT, {}, {}, TextRead },
        { CF_BITMAP, {}, PngWrite, ImageRead },
        { CF_METAFILEPICT, {}, WmfTypes, WmfTypes },
        { CF_DIB, {}, PngWrite, ImageRead },
        { CF_PALETTE, {}, {}, {} },
        { CF_UNICODETEXT, {}, TextWrite, TextRead },
        { CF_ENHMETAFILE, {}, EmfTypes, EmfTypes },
        { CF_HDROP, {}, {}, FileListRead },
        { CF_LOCALE, {}, {}, {} },
        { RtfClipFormat, "Rich Text Format", RtfWrite, RtfRead },
        { FileGroupDescriptorClipFormat, "FileGroupDescriptor", {}, LinkRead },
        { FileContentsClipFormat, "FileContents", {}, {} },
        { HtmlClipFormat, "HTML Format", HtmlTypes, HtmlTypes },
        { ColumnBlockClipFormat, "Column Block", ColumnBlockTypes, ColumnBlockTypes },
        { TableSelectionClipFormat, "Table Selection Type", TableSelectionTypes,
          TableSelectionTypes },
        { NonWholeWordsClipFormat, "Non-whole Words", NonWholeWordsTypes, NonWholeWordsTypes },
        { ClipLibClipFormat, ClipLibName(), ClipLibTypes(), ClipLibTypes() },
        { OwnerClipFormat, "Pelorind Owner", OwnerTypes, OwnerTypes },
    };
}

// The page of an "HTML Format" block: what follows its header of offsets, when it has one.
std::string_view HtmlPage(std::string_view block)
{
    // A block without the header is taken to be the page already.
    if (!block.starts_with("Version:"))
        return block;
    constexpr std::string_view key = "StartHTML:";
    const size_t at = block.find(key);
    if (at == std::string_view::npos)
        return block;
    size_t start = 0;
    // Reads the digits after the key; if there are none, start stays 0 and the whole block is
    // returned. "StartHTML:0000000105" gives 105, and the page begins at byte 105.
    for (size_t i = at + key.size(); i < block.size() && block[i] >= '0' && block[i] <= '9';
         ++i) {
        start = start * 10 + static_cast<size_t>(block[i] - '0');
        // A number past the block cannot be an offset into it.
        if (start > block.size())
            return block;
    }
    // An offset equal to the block's size leaves an empty page.
    return block.substr(start);
}

constexpr std::string_view StartFragmentMarker = "<!--StartFragment-->\r\n";
constexpr std::string_view EndFragmentMarker = "\r\n<!--EndFragment-->";

std::string TenDigits(size_t n)
{
    char text[16];
    // Zero-padded to ten digits: 105 becomes "0000000105".
    std::snprintf(text, sizeof text, "%010zu", n);
    return text;
}

std::string HtmlHeader(size_t startHtml, size_t endHtml, size_t startFragment,
                       size_t endFragment, std::string_view sourceUrl)
{
    // The offsets count from this header's first byte, which is why MakeHtmlClipboardBlock needs
    // the header's own length.
    std::string header = "Version:0.9\r\nStartHTML:" + TenDigits(startHtml) +
                         "\r\nEndHTML:" + TenDigits(endHtml) +
                         "\r\nStartFragment:" + TenDigits(startFragment) +
                         "\r\nEndFragment:" + TenDigits(endFragment) + "\r\n";
    if (!sourceUrl.empty()) {
        header += "SourceURL:";
        header += sourceUrl;
        header += "\r\n";
    }
    return header;
}

} // namespace

std::string MakeHtmlClipboardBlock(std::string_view page, std::string_view sourceUrl)
{
    // Every number has ten digits, so the header's length does not depend on them.
    const size_t headerLength = HtmlHeader(0, 0, 0, 0, sourceUrl).size();
    // Without a start marker the fragment is the whole page; without an end marker after the start
    // marker, it runs to the page's end.
    size_t fragmentStart = 0;
    size_t fragmentEnd = page.size();
    const size_t start = page.find(StartFragmentMarker);
    if (start != std::string_view::npos) {
        fragmentStart = start + StartFragmentMarker.size();
        const size_t end = page.find(EndFragmentMarker, fragmentStart);
        fragmentEnd = end != std::string_view::npos ? end : page.size();
    }
    // Without a source address the header is 105 bytes. A 50-byte page without markers then gets
    // StartHTML 105, EndHTML 155, StartFragment 105 and EndFragment 155.
    std::string block = HtmlHeader(headerLength, headerLength + page.size(),
                                   headerLength + fragmentStart, headerLength + fragmentEnd,
                                   sourceUrl);
    block += page;
    return block;
}

std::span<const TClipboardFormatInfo> ClipboardFormatTable()
{
    static const std::vector<TClipboardFormatInfo> table = MakeTable();
    return table;
}

const TClipboardFormatInfo* FindClipboardFormat(int32_t id)
{
    // A linear search over the table's eighteen rows.
    for (const TClipboardFormatInfo& info : ClipboardFormatTable())
        if (info.Id == id)
            return &info;
    return nullptr;
}

int32_t ClipboardFormatByName(std::string_view name)
{
    // Standard formats have empty names, so an empty name would otherwise match CF_TEXT.
    if (name.empty())
        return 0;
    for (const TClipboardFormatInfo& info : ClipboardFormatTable())
        if (info.Name == name)
            return info.Id;
    return 0;
}

std::vector<TMimeItem> MimeItemsForFormat(int32_t format, std::string_view bytes)
{
    const TClipboardFormatInfo* info = FindClipboardFormat(format);
    // An unknown number gives no items. A known format with no write types gives none either,
    // because the loop at the end then adds nothing.
    if (!info)
        return {};
    std::string_view payload = bytes;
    std::string utf8;
    if (format == HtmlClipFormat) {
        payload = HtmlPage(bytes);
    } else if (format == CF_UNICODETEXT) {
        // The desktop's text is UTF-8.
        std::u16string text(bytes.size() / 2, u'\0');
        // The bytes are UTF-16 with the low byte first. An odd last byte is dropped, and the text
        // ends at the first zero unit, so "H\0i\0\0\0" becomes "Hi".
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                            static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        const size_t zero = text.find(u'\0');
        if (zero != std::u16string::npos)
            text.resize(zero);
        utf8 = WideToMultiByte(Utf8CodePage, text);
        payload = utf8;
    }
    // Other programs take the text as it is: a terminating zero would show as a character.
    if (format == RtfClipFormat || format == HtmlClipFormat) {
        // Only trailing zeros go; a zero inside the text is kept.
        while (!payload.empty() && payload.back() == '\0')
            payload.remove_suffix(1);
    }
    std::vector<TMimeItem> items;
    // Each write type gets its own copy of the same payload, in the table's order.
    for (const std::string_view type : info->WriteAs)
        items.push_back({ std::string(type), std::string(payload) });
    return items;
}

std::vector<TMimeItem> MimeItemsForFormats(
    const std::vector<std::pair<int32_t, std::string>>& formats)
{
    std::vector<TMimeItem> items;
    std::set<std::string> types;
    for (const auto& [format, bytes] : formats) {
        for (TMimeItem& item : MimeItemsForFormat(format, bytes)) {
            // The set keeps the first format's item for each type. With CF_DIB before CF_BITMAP,
            // image/png carries the DIB's bytes.
            if (types.insert(item.Type).second)
                items.push_back(std::move(item));
        }
    }
    return items;
}

std::string OwnerMarker(uint32_t copySerial)
{
    // Process 4242 and copy 7 give "4242:7".
    return std::to_string(static_cast<long>(getpid())) + ':' + std::to_string(copySerial);
}

bool IsOwnMarker(std::string_view bytes)
{
    // The colon keeps process 42 from claiming "4242:7".
    const std::string prefix = std::to_string(static_cast<long>(getpid())) + ':';
    return bytes.starts_with(prefix);
}
