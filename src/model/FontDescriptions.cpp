/*
 * Describes characters and fonts for display: a sorted table of Unicode blocks with lookup by
 * code, the font request built from a character format, and the list of characters a font covers.
 * That list comes from the big-endian cmap table. The segments of its format 4 Windows map mark a
 * coverage bitmap, and the marked codes from U+0020 upward are emitted, minus those Listed
 * rejects. A font without such a map is treated as covering codes 32 to 255.
 */
#include "model/FontDescriptions.h"

#include "foundation/FontNames.h"
#include "model/FontManager.h"
#include "platform/DeviceContext.h"
#include "platform/SymbolFontChars.h"

#include <algorithm>
#include <array>

namespace {

// Ascending and non-overlapping, as the binary search in FindUnicodeRange needs; codes between
// blocks, such as 0x0800 to 0x08FF, belong to none.
constexpr std::array<TUnicodeRange, 120> Ranges { {
    { 0x0020, 0x007F, "Basic Latin" },
    { 0x0080, 0x00FF, "Latin-1" },
    { 0x0100, 0x017F, "Latin Extended-A" },
    { 0x0180, 0x024F, "Latin Extended-B" },
    { 0x0250, 0x02AF, "IPA Extensions" },
    { 0x02B0, 0x02FF, "Spacing Modifier Letters" },
    { 0x0300, 0x036F, "Combining Diacritical Marks" },
    { 0x0370, 0x03FF, "Greek and Coptic" },
    { 0x0400, 0x04FF, "Cyrillic" },
    { 0x0500, 0x052F, "Cyrillic Supplementary" },
    { 0x0530, 0x058F, "Armenian" },
    { 0x0590, 0x05FF, "Hebrew" },
    { 0x0600, 0x06FF, "Arabic" },
    { 0x0700, 0x074F, "Syriac" },
    { 0x0750, 0x077F, "Arabic Supplement" },
    { 0x0780, 0x07BF, "Thaana" },
    { 0x0900, 0x097F, "Devanagari" },
    { 0x0980, 0x09FF, "Bengali" },
    { 0x0A00, 0x0A7F, "Gurmukhi" },
    { 0x0A80, 0x0AFF, "Gujarati" },
    { 0x0B00, 0x0B7F, "Oriya" },
    { 0x0B80, 0x0BFF, "Tamil" },
    { 0x0C00, 0x0C7F, "Telugu" },
    { 0x0C80, 0x0CFF, "Kannada" },
    { 0x0D00, 0x0D7F, "Malayalam" },
    { 0x0D80, 0x0DFF, "Sinhala" },
    { 0x0E00, 0x0E7F, "Thai" },
    { 0x0E80, 0x0EFF, "Lao" },
    { 0x0F00, 0x0FFF, "Tibetan" },
    { 0x1000, 0x109F, "Myanmar" },
    { 0x10A0, 0x10FF, "Georgian" },
    { 0x1100, 0x11FF, "Hangul Jamo" },
    { 0x1200, 0x137F, "Ethiopic" },
    { 0x1380, 0x139F, "Ethiopic Supplement" },
    { 0x13A0, 0x13FF, "Cherokee" },
    { 0x1400, 0x167F, "Unified Canadian Aboriginal Syllabics" },
    { 0x1680, 0x169F, "Ogham" },
    { 0x16A0, 0x16FF, "Runic" },
    { 0x1700, 0x171F, "Tagalog" },
    { 0x1720, 0x173F, "Hanunoo" },
    { 0x1740, 0x175F, "Buhid" },
    { 0x1760, 0x177F, "Tagbanwa" },
    { 0x1780, 0x17FF, "Khmer" },
    { 0x1800, 0x18AF, "Mongolian" },
    { 0x1900, 0x194F, "Limbu" },
    { 0x1950, 0x197F, "Tai Le" },
    { 0x1980, 0x19DF, "New Tai Lue" },
    { 0x19E0, 0x19FF, "Khmer Symbols" },
    { 0x1A00, 0x1A1F, "Buginese" },
    { 0x1D00, 0x1D7F, "Phonetic Extensions" },
    { 0x1D80, 0x1DBF, "Phonetic Extensions Supplement" },
    { 0x1DC0, 0x1DFF, "Combining Diacritical Marks Supplement" },
    { 0x1E00, 0x1EFF, "Latin Extended Additional" },
    { 0x1F00, 0x1FFF, "Greek Extended" },
    { 0x2000, 0x206F, "General Punctuation" },
    { 0x2070, 0x209F, "Superscripts and Subscripts" },
    { 0x20A0, 0x20CF, "Currency Symbols" },
    { 0x20D0, 0x20FF, "Combining Diacritical Marks for Symbols" },
    { 0x2100, 0x214F, "Letterlike Symbols" },
    { 0x2150, 0x218F, "Number Forms" },
    { 0x2190, 0x21FF, "Arrows" },
    { 0x2200, 0x22FF, "Mathematical Operators" },
    { 0x2300, 0x23FF, "Miscellaneous Technical" },
    { 0x2400, 0x243F, "Control Pictures" },
    { 0x2440, 0x245F, "Optical Character Recognition" },
    { 0x2460, 0x24FF, "Enclosed Alphanumerics" },
    { 0x2500, 0x257F, "Box Drawing" },
    { 0x2580, 0x259F, "Block Elements" },
    { 0x25A0, 0x25FF, "Geometric Shapes" },
    { 0x2600, 0x26FF, "Miscellaneous Symbols" },
    { 0x2700, 0x27BF, "Dingbats" },
    { 0x27C0, 0x27EF, "Miscellaneous Mathematical Symbols-A" },
    { 0x27F0, 0x27FF, "Supplemental Arrows-A" },
    { 0x2800, 0x28FF, "Braille Patterns" },
    { 0x2900, 0x297F, "Supplemental Arrows-B" },
    { 0x2980, 0x29FF, "Miscellaneous Mathematical Symbols-B" },
    { 0x2A00, 0x2AFF, "Supplemental Mathematical Operators" },
    { 0x2B00, 0x2BFF, "Miscellaneous Symbols and Arrows" },
    { 0x2C00, 0x2C5F, "Glagolitic" },
    { 0x2C80, 0x2CFF, "Coptic" },
    { 0x2D00, 0x2D2F, "Georgian Supplement" },
    { 0x2D30, 0x2D7F, "Tifinagh" },
    { 0x2D80, 0x2DDF, "Ethiopic Extended" },
    { 0x2E00, 0x2E7F, "Supplemental Punctuation" },
    { 0x2E80, 0x2EFF, "CJK Radicals Supplement" },
    { 0x2F00, 0x2FDF, "Kangxi Radicals" },
    { 0x2FF0, 0x2FFF, "Ideographic Description Characters" },
    { 0x3000, 0x303F, "CJK Symbols and Punctuation" },
    { 0x3040, 0x309F, "Hiragana" },
    { 0x30A0, 0x30FF, "Katakana" },
    { 0x3100, 0x312F, "Bopomofo" },
    { 0x3130, 0x318F, "Hangul Compatibility Jamo" },
    { 0x3190, 0x319F, "Kanbun" },
    { 0x31A0, 0x31BF, "Bopomofo Extended" },
    { 0x31C0, 0x31EF, "CJK Strokes" },
    { 0x31F0, 0x31FF, "Katakana Phonetic Extensions" },
    { 0x3200, 0x32FF, "Enclosed CJK Letters and Months" },
    { 0x3300, 0x33FF, "CJK Compatibility" },
    { 0x3400, 0x4DBF, "CJK Unified Ideographs Extension A" },
    { 0x4DC0, 0x4DFF, "Yijing Hexagram Symbols" },
    { 0x4E00, 0x9FFF, "CJK Unified Ideographs" },
    { 0xA000, 0xA48F, "Yi Syllables" },
    { 0xA490, 0xA4CF, "Yi Radicals" },
    { 0xA700, 0xA71F, "Modifier Tone Letters" },
    { 0xA800, 0xA82F, "Syloti Nagri" },
    { 0xAC00, 0xD7AF, "Hangul Syllables" },
    { 0xD800, 0xDB7F, "High Surrogates" },
    { 0xDB80, 0xDBFF, "High Private Use Surrogates" },
    { 0xDC00, 0xDFFF, "Low Surrogates" },
    { 0xE000, 0xF8FF, "Private Use Area" },
    { 0xF900, 0xFAFF, "CJK Compatibility Ideographs" },
    { 0xFB00, 0xFB4F, "Alphabetic Presentation Forms" },
    { 0xFB50, 0xFDFF, "Arabic Presentation Forms-A" },
    { 0xFE00, 0xFE0F, "Variation Selectors" },
    { 0xFE10, 0xFE1F, "Vertical Forms" },
    { 0xFE20, 0xFE2F, "Combining Half Marks" },
    { 0xFE30, 0xFE4F, "CJK Compatibility Forms" },
    { 0xFE50, 0xFE6F, "Small Form Variants" },
    { 0xFE70, 0xFEFF, "Arabic Presentation Forms-B" },
    { 0xFF00, 0xFFEF, "Halfwidth and Fullwidth Forms" },
} };

// A face name longer than this does not fit a font request.
constexpr size_t MaxFaceNameLength = 31;

// Reads big-endian, as font tables store numbers: bytes 0x12 0x34 give 0x1234. The caller must
// keep offset + 1 inside data.
uint16_t ReadU16(std::span<const uint8_t> data, size_t offset)
{
    return static_cast<uint16_t>(data[offset] << 8 | data[offset + 1]);
}

uint32_t ReadU32(std::span<const uint8_t> data, size_t offset)
{
    return static_cast<uint32_t>(ReadU16(data, offset)) << 16 | ReadU16(data, offset + 2);
}

struct TCmapSegment
{
    uint16_t Start { 0 };
    uint16_t End { 0 };
};

// The segments of the first Windows Unicode (or symbol) map when it has format 4;
// false when the table has no such map or it does not fit the table.
bool ReadFormat4Segments(std::span<const uint8_t> cmap, std::vector<TCmapSegment>& segments)
{
    if (cmap.size() < 4)
        return false;
    const uint16_t tableCount = ReadU16(cmap, 2);
    for (size_t i = 0; i < tableCount; ++i) {
        // The record count sits at offset 2 and the 8-byte records start at offset 4; a record
        // running past the table fails the whole read.
        const size_t record = 4 + 8 * i;
        if (record + 8 > cmap.size())
            return false;
        const uint16_t platform = ReadU16(cmap, record);
        const uint16_t encoding = ReadU16(cmap, record + 2);
        // Only the first record with platform 3 and encoding 0 or 1 is used; any other record is
        // skipped.
        if (platform != 3 || (encoding != 0 && encoding != 1))
            continue;
        const size_t subtable = ReadU32(cmap, record + 4);
        // Comparing subtable with the size before subtracting keeps the unsigned difference from
        // wrapping. A first matching record whose subtable is short or not format 4 ends the
        // search with false, and later records are never read.
        if (subtable > cmap.size() || cmap.size() - subtable < 14 || ReadU16(cmap, subtable) != 4)
            return false;
        // The subtable stores the segment count doubled; an odd stored value loses its low bit.
        const size_t segmentCount = ReadU16(cmap, subtable + 6) / 2;
        const size_t endCodes = subtable + 14;
        // The start codes follow the end codes and a reserved word.
        const size_t startCodes = endCodes + 2 * segmentCount + 2;
        // Start codes lie after the end codes, so this one bound covers both arrays.
        if (startCodes + 2 * segmentCount > cmap.size())
            return false;
        for (size_t s = 0; s < segmentCount; ++s)
            segments.push_back(
                { ReadU16(cmap, startCodes + 2 * s), ReadU16(cmap, endCodes + 2 * s) });
        return true;
    }
    return false;
}

bool Listed(uint32_t c)
{
    // C1 controls, the no-break space and the soft hyphen have nothing to show.
    return !(c >= 128 && c <= 160) && c != 173;
}

// The returned view may point into substitute, so the caller must keep that string alive for as
// long as it uses the face.
std::string_view FaceOf(const TRegFont& font, const TFontManager& fonts, std::string& substitute)
{
    if (const TFontFamily* family = fonts.FamilyOf(font))
        return family->Name;
    // A missing symbol family is asked for by its own name, whose codes the font layer
    // shows as the characters of their shapes; the face that stood in for it would not.
    if (HasSymbolFamilyChars(font.Name))
        return font.Name;
    substitute = fonts.GetSubstituteName(font.Name, false);
    return substitute;
}

uint8_t CharsetByte(int32_t charset)
{
    // A charset outside one byte cannot be stored, so it falls back to csDefault rather than being
    // truncated.
    if (charset < 0 || charset > 255)
        return csDefault;
    return static_cast<uint8_t>(charset);
}

} // namespace

std::span<const TUnicodeRange> UnicodeRanges()
{
    return Ranges;
}

int32_t FindUnicodeRange(int32_t c)
{
    // Finds the first block starting above c; only the block before it can hold c. For 0x41 that
    // is Latin-1, so Basic Latin (index 0) is checked and 0x41 <= 0x7F gives 0. For 0x0850 the
    // earlier block is Thaana, ending at 0x07BF, so the result is NoUnicodeRange.
    const auto after = std::upper_bound(
        Ranges.begin(), Ranges.end(), c,
        [](int32_t value, const TUnicodeRange& range) { return value < range.First; });
    // Here c lies below 0x20, the first block's start.
    if (after == Ranges.begin())
        return NoUnicodeRange;
    const auto range = after - 1;
    return c <= range->Last ? static_cast<int32_t>(range - Ranges.begin()) : NoUnicodeRange;
}

TLogFont MakeLogFont(const TCharFormat& key, const TFontManager& fonts)
{
    TLogFont logFont;
    // The key's size attribute already holds the device height, not a point size.
    logFont.Height = key[TCharAttr::Size];
    // 700 and 400 are the bold and normal weights; any value above zero turns bold, italic and
    // strike on.
    logFont.Weight = key[TCharAttr::Bold] > 0 ? 700 : 400;
    logFont.Italic = key[TCharAttr::Italic] > 0 ? 1 : 0;
    // Every underline kind underlines, also one whose low byte happens to be 0.
    const int32_t underline = key[TCharAttr::Underline];
    logFont.Underline = underline != 0 && underline != NotSet ? 1 : 0;
    logFont.StrikeOut = key[TCharAttr::Strike] > 0 ? 1 : 0;

    // A document may name an index that was never registered: its text shows in the
    // default font.
    const TRegFont* font = fonts.RegFont(key[TCharAttr::Font]);
    if (!font)
        font = fonts.RegFont(fonts.TimesNewRomanIndex);
    // Without even the fallback font, the request keeps only the size and style flags set above.
    if (!font)
        return logFont;
    logFont.CharSet = CharsetByte(font->LogFontCharset);
    std::string substitute;
    const std::string_view face = FaceOf(*font, fonts, substitute);
    // Cutting the view to 31 characters before conversion keeps a long family or substitute name
    // within the request.
    logFont.FaceName = FontNameToPlatform(face.substr(0, MaxFaceNameLength));
    return logFont;
}

TLogFont MakeLogFont(const TCharFormat& key)
{
    return MakeLogFont(key, GetFontManager());
}

bool ReadCmapUnicodeRanges(std::span<const uint8_t> cmap, std::vector<char16_t>& codes)
{
    // Cleared first, so codes never keeps entries from an earlier call.
    codes.clear();
    std::vector<TCmapSegment> segments;
    const bool unicodeMap = ReadFormat4Segments(cmap, segments);
    if (!unicodeMap)
        segments.assign({ { 0, 255 }, { 0xFFFF, 0xFFFF } });

    // Segments may overlap or repeat in a damaged table: marking each code once keeps
    // the list to at most one entry per character.
    std::vector<bool> covered(0x10000, false);
    for (const TCmapSegment& segment : segments) {
        // A segment ending at 0xFFFF is skipped whole, as is one lying entirely in the controls 0
        // to 31. Because End is then at most 0xFFFE, c stays inside the 0x10000-entry bitmap.
        if (segment.End == 0xFFFF || (segment.Start <= 31 && segment.End <= 31))
            continue;
        // Starting at 32 means a segment crossing into the controls keeps only its printable part;
        // a segment with Start above End marks nothing.
        for (uint32_t c = std::max<uint32_t>(32, segment.Start); c <= segment.End; ++c)
            covered[c] = true;
    }
    // Scanning the bitmap yields ascending order, whatever order the segments had.
    for (uint32_t c = 32; c < 0xFFFF; ++c) {
        if (covered[c] && Listed(c))
            codes.push_back(static_cast<char16_t>(c));
    }
    // True only when a format 4 Windows map was read; the list is filled either way.
    return unicodeMap;
}

bool ReadFontUnicodeRanges(const TDeviceContext& dc, std::vector<char16_t>& codes)
{
    // With no font selected the table is empty, so the 8-bit fallback list is returned along with
    // false.
    const TPlatformFont* font = dc.Font();
    const std::vector<uint8_t> cmap =
        font ? font->GetFontData(FontTableTag('c', 'm', 'a', 'p')) : std::vector<uint8_t>();
    return ReadCmapUnicodeRanges(cmap, codes);
}
