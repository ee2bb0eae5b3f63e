#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Conversions between 8-bit text of Windows code pages, UTF-16 and UTF-8, the choice of
// a code page for Unicode text, and the mapping between language identifiers, code
// pages and font character sets.

// The code page and font character set of 8-bit text that carries none of its own.
// Start-up sets them from the user's language; until then they are 1252 and 0.
int32_t GetDefaultCodePage();
void SetDefaultCodePage(int32_t codePage);
uint8_t GetDefaultCharset();
void SetDefaultCharset(uint8_t charset);

// The Word readers set this while they convert text: their 150, 151 and 160 are
// characters of the default code page, not the 1252 dashes and no-break space.
bool WordReadersConverting();
void SetWordReadersConverting(bool converting);

// Keeps the switch set for the life of a conversion, also when it throws.
class TWordReadersConversion
{
public:
    TWordReadersConversion() { SetWordReadersConverting(true); }
    TWordReadersConversion(const TWordReadersConversion&) = delete;
    TWordReadersConversion& operator=(const TWordReadersConversion&) = delete;
    ~TWordReadersConversion() { SetWordReadersConverting(false); }
};

// "No code page" in the run lists of WideToAnsiRuns.
inline constexpr int32_t NoCodePage = INT32_MIN;

enum class CharsetFallback
{
    No,
    Yes
};

// The language's ANSI code page; 0 when the language is unknown or has none.
int32_t GetLanguageCodePage(int32_t langId);
// The font character set of the language's code page, 0 (ANSI) when there is none;
// with the fallback, that 0 becomes the character set of the system's code page.
uint8_t GetLanguageCharset(int32_t langId, CharsetFallback fallback);
// The language's name in the default code page; empty when the language is unknown.
std::string GetLanguageDisplayName(int32_t langId);

// Unknown character sets and code pages give the default code page and character set.
int32_t CodePageOfCharset(uint8_t charset);
uint8_t CharsetOfCodePage(int32_t codePage);

// The Windows code page that the document engine uses for a character; the default
// passed in for characters it assigns to none.
int32_t CodePageOfChar(char16_t c, int32_t defaultCodePage);

struct TGuessedAnsi
{
    std::string Text;
    int32_t CodePage { 0 };
};

// Converts the whole text with the code page its characters suggest: the most frequent
// code page other than 1252 wins (on a tie the lower number), so one Cyrillic letter
// in a Western text makes it 1251. Text of ASCII and 1252 characters only is 1252;
// text with neither (or empty) takes the default code page.
TGuessedAnsi WideToAnsiGuessCodePage(std::u16string_view text);

// Converts run by run, each run of characters with the same CodePageOfChar in its own
// code page (runs of none in the default code page), so that mixed scripts survive.
// The result has exactly one byte per UTF-16 unit; a character that takes two bytes
// in a double-byte default code page becomes "?". For each run its end (an offset in
// both texts) goes to runEnds and its code page, or NoCodePage, to runCodePages.
std::string WideToAnsiRuns(std::u16string_view text, std::vector<int32_t>& runEnds,
                           std::vector<int32_t>& runCodePages);

// The system conversions. Double-byte code pages give two bytes for most characters.
std::string WideToAnsi(std::u16string_view text, int32_t codePage);
std::u16string AnsiToWide(std::string_view text, int32_t codePage);

// The most bytes WideToUtf8Buffer writes for a text of this many units.
constexpr size_t MaxUtf8Size(size_t units)
{
    return units * 3;
}

// Writes the text as UTF-8: a surrogate pair as one four-byte sequence, a lone
// surrogate half as its three-byte form. Stops before the first character that does
// not fit; returns the bytes written.
size_t WideToUtf8Buffer(std::u16string_view text, std::span<char> buffer);
std::string WideToUtf8(std::u16string_view text);

// Decodes UTF-8 up to the first zero byte. Characters beyond the BMP become surrogate
// pairs, also when they come as two three-byte surrogate halves (CESU-8). A byte that
// cannot start a sequence, or a lead byte without its continuation bytes, is skipped;
// a sequence cut short by the end of the text ends the decoding.
std::u16string Utf8ToWide(std::string_view bytes);

// Mac OS Roman to ISO 8859-1, byte by byte: bytes whose character Latin-1 has become
// that character's code; the others are left as they are.
std::string MacRomanToAnsi(std::string_view bytes);
