#pragma once

#include "model/Formats.h"
#include "platform/Fonts.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class TDeviceContext;
class TFontManager;

// A block of the Basic Multilingual Plane, as the Insert Symbol window names subsets.
struct TUnicodeRange
{
    uint16_t First { 0 };
    uint16_t Last { 0 };
    std::string_view Name;
};

inline constexpr int32_t NoUnicodeRange = INT32_MIN;

// The 120 blocks in ascending order.
std::span<const TUnicodeRange> UnicodeRanges();
// The index of the block that holds the character, or NoUnicodeRange.
int32_t FindUnicodeRange(int32_t c);
inline bool IsPrivateUseChar(int32_t c)
{
    return c >= 0xE000 && c <= 0xF8FF;
}

// The font request for a font key: a character format whose size attribute holds the
// device height. The face is the installed family's name, else the face the font
// manager substitutes for the registered name.
TLogFont MakeLogFont(const TCharFormat& key, const TFontManager& fonts);
TLogFont MakeLogFont(const TCharFormat& key);

// The characters (from U+0020, without U+0080-U+00A0 and the soft hyphen) of the
// font selected into dc, read from its Unicode map. Returns whether the font has one;
// without it, the codes of an 8-bit font are listed.
bool ReadFontUnicodeRanges(const TDeviceContext& dc, std::vector<char16_t>& codes);
// The same from the bytes of a "cmap" table, which come from a font file and are
// checked as such.
bool ReadCmapUnicodeRanges(std::span<const uint8_t> cmap, std::vector<char16_t>& codes);
