#include "foundation/CodePages.h"

#include "platform/CodePageConverter.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

int32_t g_defaultCodePage = 1252;
uint8_t g_defaultCharset = 0;
bool g_wordReadersConverting = false;

struct TCharsetCodePage
{
    uint8_t Charset { 0 };
    int32_t CodePage { 0 };
};

// Font character sets and their code pages, as fonts declare them.
constexpr std::array<TCharsetCodePage, 16> CharsetCodePages { {
    { 0, 1252 },   // ANSI
    { 238, 1250 }, // Eastern Europe
    { 204, 1251 }, // Russian
    { 161, 1253 }, // Greek
    { 162, 1254 }, // Turkish
    { 177, 1255 }, // Hebrew
    { 178, 1256 }, // Arabic
    { 186, 1257 }, // Baltic
    { 163, 1258 }, // Vietnamese
    { 222, 874 },  // Thai
    { 128, 932 },  // Shift-JIS
    { 134, 936 },  // GB 2312
    { 129, 949 },  // Hangul
    { 136, 950 },  // Big5
    { 130, 1361 }, // Johab
    { 2, 42 },     // Symbol
} };

const TCharsetCodePage* FindCodePage(int32_t codePage)
{
    const auto entry = std::ranges::find(CharsetCodePages, codePage, &TCharsetCodePage::CodePage);
    return entry != CharsetCodePages.end() ? &*entry : nullptr;
}

// The font character set of a code page; 0 (ANSI) also when it has none.
uint8_t TranslateCodePage(int32_t codePage)
{
    const TCharsetCodePage* entry = FindCodePage(codePage);
    return entry ? entry->Charset : 0;
}

struct TCharRange
{
    char16_t First { 0 };
    char16_t Last { 0 };
    int32_t CodePage { 0 };
};

// The code page the document engine files each character under: the 8-bit code page
// it converts the character to when it stores it in a paragraph.
// clang-format off
constexpr TCharRange CharRanges[] = {
    // 1252
    { 0, 255, 1252 }, { 272, 272, 1252 }, { 338, 339, 1252 }, { 352, 353, 1252 },
    { 376, 376, 1252 }, { 381, 382, 1252 }, { 393, 393, 1252 }, { 401, 402, 1252 },
    { 710, 710, 1252 }, { 713, 714, 1252 }, { 730, 730, 1252 }, { 732, 732, 1252 },
    { 769, 769, 1252 }, { 772, 773, 1252 }, { 776, 776, 1252 }, { 778, 778, 1252 },
    { 807, 807, 1252 }, { 8216, 8217, 1252 }, { 8220, 8222, 1252 }, { 8230, 8230, 1252 },
    { 8364, 8364, 1252 },
    // 1250
    { 258, 263, 1250 }, { 268, 271, 1250 }, { 273, 273, 1250 }, { 280, 283, 1250 },
    { 313, 314, 1250 }, { 317, 318, 1250 }, { 321, 324, 1250 }, { 327, 328, 1250 },
    { 336, 337, 1250 }, { 340, 341, 1250 }, { 344, 347, 1250 }, { 350, 351, 1250 },
    { 354, 357, 1250 }, { 366, 369, 1250 }, { 377, 380, 1250 }, { 699, 699, 1250 },
    { 711, 711, 1250 }, { 728, 729, 1250 }, { 731, 731, 1250 }, { 733, 733, 1250 },
    { 774, 775, 1250 }, { 780, 780, 1250 },
    // 1251
    { 1025, 1036, 1251 }, { 1038, 1103, 1251 }, { 1105, 1116, 1251 }, { 1118, 1119, 1251 },
    { 1168, 1169, 1251 },
    // 1253
    { 781, 781, 1253 }, { 900, 902, 1253 }, { 904, 906, 1253 }, { 908, 908, 1253 },
    { 910, 974, 1253 },
    // 1254
    { 286, 287, 1254 }, { 304, 305, 1254 }, { 771, 771, 1254 }, { 782, 782, 1254 },
    // 1255
    { 1456, 1475, 1255 }, { 1488, 1514, 1255 }, { 1520, 1524, 1255 },
    // 1256
    { 1548, 1548, 1256 }, { 1563, 1563, 1256 }, { 1567, 1567, 1256 }, { 1569, 1594, 1256 },
    { 1600, 1618, 1256 }, { 1657, 1657, 1256 }, { 1662, 1662, 1256 }, { 1670, 1670, 1256 },
    { 1672, 1672, 1256 }, { 1681, 1681, 1256 }, { 1688, 1688, 1256 }, { 1705, 1705, 1256 },
    { 1711, 1711, 1256 }, { 1722, 1722, 1256 }, { 1726, 1726, 1256 }, { 1729, 1729, 1256 },
    { 1740, 1740, 1256 }, { 1746, 1746, 1256 },
    // 1257
    { 256, 257, 1257 }, { 274, 275, 1257 }, { 278, 279, 1257 }, { 290, 291, 1257 },
    { 298, 299, 1257 }, { 302, 303, 1257 }, { 310, 311, 1257 }, { 315, 316, 1257 },
    { 325, 326, 1257 }, { 332, 333, 1257 }, { 342, 343, 1257 }, { 362, 363, 1257 },
    { 370, 371, 1257 },
};
// clang-format on

constexpr auto SortedCharRanges = [] {
    std::array<TCharRange, std::size(CharRanges)> sorted {};
    std::copy(std::begin(CharRanges), std::end(CharRanges), sorted.begin());
    std::sort(sorted.begin(), sorted.end(),
              [](const TCharRange& a, const TCharRange& b) { return a.First < b.First; });
    return sorted;
}();

constexpr bool RangesAreDisjoint()
{
    for (size_t i = 0; i < SortedCharRanges.size(); ++i) {
        if (SortedCharRanges[i].First > SortedCharRanges[i].Last)
            return false;
        if (i > 0 && SortedCharRanges[i - 1].Last >= SortedCharRanges[i].First)
            return false;
    }
    return true;
}
static_assert(RangesAreDisjoint(), "a character may have only one code page");

bool IsWordReaderChar(char16_t c)
{
    return c == 150 || c == 151 || c == 160;
}

// Latin-1 is filed under 1252 as a whole; there most of a text's characters are looked up.
constexpr int32_t Latin1CodePage = 1252;
constexpr char16_t LastLatin1Char = 0xFF;
static_assert(SortedCharRanges[0].First == 0 && SortedCharRanges[0].Last == LastLatin1Char &&
              SortedCharRanges[0].CodePage == Latin1CodePage);

// The characters whose 1252 byte is their own value: all of Latin-1 but 0x80-0x9F, where
// 1252 keeps other characters.
bool IsSameIn1252(char16_t c)
{
    return c < 0x80 || (c >= 0xA0 && c <= LastLatin1Char);
}

// Converts a run so that it keeps one byte per unit: characters that take more than
// one byte (all of them in a double-byte code page, a surrogate pair in any) become "?".
std::string ConvertKeepingOffsets(std::u16string_view run, int32_t codePage)
{
    // Western text, the bulk of most documents, needs no converter.
    if (codePage == Latin1CodePage && std::all_of(run.begin(), run.end(), IsSameIn1252)) {
        std::string bytes(run.size(), '\0');
        for (size_t i = 0; i < run.size(); ++i)
            bytes[i] = static_cast<char>(run[i]);
        return bytes;
    }
    if (GetCodePageMaxCharSize(codePage) == 1) {
        // A single-byte code page writes one byte per character, so only a surrogate
        // pair can make the lengths differ.
        std::string bytes = WideToAnsi(run, codePage);
        if (bytes.size() == run.size())
            return bytes;
    }
    std::string bytes;
    bytes.reserve(run.size());
    for (char16_t c : run) {
        const std::string one = WideToAnsi(std::u16string_view(&c, 1), codePage);
        bytes += one.size() == 1 ? one[0] : '?';
    }
    return bytes;
}

void AppendUtf8(char*& out, char32_t c, size_t length)
{
    static constexpr uint8_t leadMarks[] = { 0, 0, 0xC0, 0xE0, 0xF0 };
    for (size_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    out[0] = static_cast<char>(leadMarks[length] | c);
    out += length;
}

bool IsHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsContinuation(uint8_t b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the sequence a byte starts; 0 for a byte that cannot start one.
size_t SequenceLength(uint8_t lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF5)
        return 4;
    return 0;
}

} // namespace

int32_t GetDefaultCodePage()
{
    return g_defaultCodePage;
}

void SetDefaultCodePage(int32_t codePage)
{
    g_defaultCodePage = codePage;
}

uint8_t GetDefaultCharset()
{
    return g_defaultCharset;
}

void SetDefaultCharset(uint8_t charset)
{
    g_defaultCharset = charset;
}

bool WordReadersConverting()
{
    return g_wordReadersConverting;
}

void SetWordReadersConverting(bool converting)
{
    g_wordReadersConverting = converting;
}

int32_t GetLanguageCodePage(int32_t langId)
{
    return GetLocaleAnsiCodePage(langId);
}

uint8_t GetLanguageCharset(int32_t langId, CharsetFallback fallback)
{
    const uint8_t charset = TranslateCodePage(GetLanguageCodePage(langId));
    if (charset == 0 && fallback == CharsetFallback::Yes)
        return TranslateCodePage(GetSystemAnsiCodePage());
    return charset;
}

std::string GetLanguageDisplayName(int32_t langId)
{
    return WideToAnsi(GetLocaleLanguageName(langId), g_defaultCodePage);
}

int32_t CodePageOfCharset(uint8_t charset)
{
    const auto entry = std::ranges::find(CharsetCodePages, charset, &TCharsetCodePage::Charset);
    return entry != CharsetCodePages.end() ? entry->CodePage : g_defaultCodePage;
}

uint8_t CharsetOfCodePage(int32_t codePage)
{
    const TCharsetCodePage* entry = FindCodePage(codePage);
    return entry ? entry->Charset : g_defaultCharset;
}

int32_t CodePageOfChar(char16_t c, int32_t defaultCodePage)
{
    if (g_wordReadersConverting && IsWordReaderChar(c))
        return defaultCodePage;
    if (c <= LastLatin1Char)
        return Latin1CodePage;
    const auto after = std::upper_bound(
        SortedCharRanges.begin(), SortedCharRanges.end(), c,
        [](char16_t value, const TCharRange& range) { return value < range.First; });
    if (after == SortedCharRanges.begin())
        return defaultCodePage;
    const TCharRange& range = *(after - 1);
    return c <= range.Last ? range.CodePage : defaultCodePage;
}

TGuessedAnsi WideToAnsiGuessCodePage(std::u16string_view text)
{
    int32_t westernCount = 0;
    std::map<int32_t, int32_t> otherCounts; // ordered, so a tie goes to the lower number
    for (char16_t c : text) {
        const int32_t codePage = c <= 126 ? 1252 : CodePageOfChar(c, NoCodePage);
        if (codePage == 1252)
            ++westernCount;
        else if (codePage != NoCodePage)
            ++otherCounts[codePage];
    }
    int32_t chosen = westernCount > 0 ? 1252 : g_defaultCodePage;
    int32_t bestCount = 0;
    for (const auto& [codePage, count] : otherCounts) {
        if (count > bestCount) {
            chosen = codePage;
            bestCount = count;
        }
    }
    return { WideToAnsi(text, chosen), chosen };
}

std::string WideToAnsiRuns(std::u16string_view text, std::vector<int32_t>& runEnds,
                           std::vector<int32_t>& runCodePages)
{
    runEnds.clear();
    runCodePages.clear();
    std::string bytes;
    bytes.reserve(text.size());
    size_t start = 0;
    while (start < text.size()) {
        const int32_t codePage = CodePageOfChar(text[start], NoCodePage);
        size_t end = start + 1;
        while (end < text.size() && CodePageOfChar(text[end], NoCodePage) == codePage)
            ++end;
        const int32_t conversionCodePage = codePage == NoCodePage ? g_defaultCodePage : codePage;
        bytes += ConvertKeepingOffsets(text.substr(start, end - start), conversionCodePage);
        runEnds.push_back(static_cast<int32_t>(end));
        runCodePages.push_back(codePage);
        start = end;
    }
    return bytes;
}

std::string WideToAnsi(std::u16string_view text, int32_t codePage)
{
    return WideToMultiByte(codePage, text);
}

std::u16string AnsiToWide(std::string_view text, int32_t codePage)
{
    return MultiByteToWide(codePage, text);
}

size_t WideToUtf8Buffer(std::u16string_view text, std::span<char> buffer)
{
    char* out = buffer.data();
    char* const end = out + buffer.size();
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        const bool pair = IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        if (pair) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            length = 4;
        }
        if (static_cast<size_t>(end - out) < length)
            break;
        AppendUtf8(out, c, length);
        if (pair)
            ++i;
    }
    return static_cast<size_t>(out - buffer.data());
}

std::string WideToUtf8(std::u16string_view text)
{
    std::string bytes(MaxUtf8Size(text.size()), '\0');
    bytes.resize(WideToUtf8Buffer(text, bytes));
    return bytes;
}

std::u16string Utf8ToWide(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        if (lead == 0)
            break;
        const size_t length = SequenceLength(lead);
        if (length == 0) {
            ++i;
            continue;
        }
        // Continuation bytes that are there must be continuation bytes; if they are
        // but the text ends before the sequence does, the text was cut off.
        const size_t available = std::min(length, bytes.size() - i);
        size_t valid = 1;
        while (valid < available && IsContinuation(static_cast<uint8_t>(bytes[i + valid])))
            ++valid;
        if (valid < available) {
            ++i;
            continue;
        }
        if (available < length)
            break;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            c = c << 6 | (static_cast<uint8_t>(bytes[i + k]) & 0x3F);
        i += length;
        if (c < 0x10000) {
            text += static_cast<char16_t>(c);
        } else if (c <= 0x10FFFF) {
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return text;
}

std::string MacRomanToAnsi(std::string_view bytes)
{
    static const std::array<char, 128> highHalf = [] {
        std::array<char, 128> table {};
        std::string macBytes(128, '\0');
        for (size_t i = 0; i < table.size(); ++i) {
            table[i] = static_cast<char>(0x80 + i);
            macBytes[i] = table[i];
        }
        const std::u16string unicode = AnsiToWide(macBytes, 10000);
        if (unicode.size() == table.size()) {
            for (size_t i = 0; i < table.size(); ++i)
                if (unicode[i] <= 0xFF)
                    table[i] = static_cast<char>(unicode[i]);
        }
        // Older Mac fonts have the currency sign where newer ones put the euro.
        table[0xDB - 0x80] = static_cast<char>(0xA4);
        return table;
    }();
    std::string result(bytes);
    for (char& b : result)
        if (static_cast<uint8_t>(b) >= 0x80)
            b = highHalf[static_cast<uint8_t>(b) - 0x80];
    return result;
}
