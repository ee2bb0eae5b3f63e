#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The clipboard formats as the program names them inside: the numbers of the standard
// formats, and the registered formats numbered from 0xC000 in the order they were
// registered. Paste data, Paste Special, the history and the enabling rules all speak
// these numbers; only this table knows how each travels as MIME types on the desktop.

inline constexpr int32_t CF_TEXT = 1;
inline constexpr int32_t CF_BITMAP = 2;
inline constexpr int32_t CF_METAFILEPICT = 3;
inline constexpr int32_t CF_DIB = 8;
inline constexpr int32_t CF_PALETTE = 9;
inline constexpr int32_t CF_UNICODETEXT = 13;
inline constexpr int32_t CF_ENHMETAFILE = 14;
inline constexpr int32_t CF_HDROP = 15;
inline constexpr int32_t CF_LOCALE = 16;

// The registered formats, in registration order.
inline constexpr int32_t RtfClipFormat = 0xC000;
inline constexpr int32_t FileGroupDescriptorClipFormat = 0xC001;
inline constexpr int32_t FileContentsClipFormat = 0xC002;
inline constexpr int32_t HtmlClipFormat = 0xC003;
inline constexpr int32_t ColumnBlockClipFormat = 0xC004;
inline constexpr int32_t TableSelectionClipFormat = 0xC005;
inline constexpr int32_t NonWholeWordsClipFormat = 0xC006;
inline constexpr int32_t ClipLibClipFormat = 0xC007;
// "<process id>:<copy serial>": tells this process that the clipboard's content is its own.
inline constexpr int32_t OwnerClipFormat = 0xC008;

// The owner marker's bytes for a copy of this process.
std::string OwnerMarker(uint32_t copySerial);
// Whether an owner marker names this process.
bool IsOwnMarker(std::string_view bytes);

// One (MIME type, bytes) pair as it is published on or read from the desktop.
struct TMimeItem
{
    std::string Type;
    std::string Bytes;
};

// What the table knows of one format.
struct TClipboardFormatInfo
{
    int32_t Id { 0 };
    // The registered name ("Rich Text Format"); empty for a standard format.
    std::string_view Name;
    // The MIME types the format is published as, in order; empty when the program never
    // writes the format itself.
    std::span<const std::string_view> WriteAs;
    // The MIME types it is read from, the preferred first.
    std::span<const std::string_view> ReadFrom;
};

// Every format of the table, standard formats first.
std::span<const TClipboardFormatInfo> ClipboardFormatTable();
// nullptr for a number the table does not know.
const TClipboardFormatInfo* FindClipboardFormat(int32_t id);
// The number of a registered name; 0 when the name is not registered.
int32_t ClipboardFormatByName(std::string_view name);

// The MIME items that carry the bytes of a format (see ClipboardSource.h for the bytes
// of each format). Empty for a format the program does not write.
// The "HTML Format" block of a page: the header of byte offsets ("Version:0.9\r\n
// StartHTML:..."), each offset ten digits counted from the header's start, then the
// page. The fragment lies between the HTML writer's markers "<!--StartFragment-->\r\n"
// and "\r\n<!--EndFragment-->", or is the whole page without them. A source address
// adds a "SourceURL:" line to the header.
std::string MakeHtmlClipboardBlock(std::string_view page, std::string_view sourceUrl);

// An "HTML Format" block loses its header of offsets: the desktop's programs expect the
// page alone.
std::vector<TMimeItem> MimeItemsForFormat(int32_t format, std::string_view bytes);
// The items of several formats in their order; a MIME type two formats share (a picture's
// PNG) is published once, with the first one's bytes.
std::vector<TMimeItem> MimeItemsForFormats(
    const std::vector<std::pair<int32_t, std::string>>& formats);
