#include "docwindow/CharCode.h"

#include "foundation/HexText.h"
#include "model/Par.h"
#include "platform/CodePageConverter.h"

#include <array>

namespace {

// The graphic characters that the IBM PC shows for the control codes 1 to 31.
constexpr std::array<char16_t, 31> PcGraphics { {
    u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022', u'\u25D8',
    u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C', u'\u25BA',
    u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8', u'\u2191',
    u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
} };

constexpr int32_t LastCodePoint = 0x10FFFF;
constexpr char16_t SoftHyphen = u'\u00AD';

// The number the digits give; nothing for a stray character or a value beyond every
// character, however many digits an entry collected.
std::optional<int32_t> ReadNumber(std::string_view digits, int32_t base)
{
    int64_t value = 0;
    for (const char c : digits) {
        const int32_t digit = HexDigitValue(static_cast<uint8_t>(c));
        if (digit >= base)
            return std::nullopt;
        value = value * base + digit;
        if (value > LastCodePoint)
            return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

} // namespace

std::optional<TCharCode> ResolveCharCode(std::string_view text, int32_t oemCodePage)
{
    if (text.empty())
        return std::nullopt;
    const bool hex = text.front() == 'X';
    if (hex)
        text.remove_prefix(1);
    TCharCode code;
    if (text.starts_with('0')) {
        text.remove_prefix(1);
        code.Kind = TCharCode::ckFontCodePage;
        if (text.starts_with('0')) {
            text.remove_prefix(1);
            code.Kind = TCharCode::ckUnicode;
        }
    }
    if (text.empty())
        return std::nullopt;
    const std::optional<int32_t> number = ReadNumber(text, hex ? 16 : 10);
    if (!number)
        return std::nullopt;
    code.Code = *number;
    code.Digits = text;
    // A code beyond 8 bits can only be a Unicode one; past 0xFFFF it is one the engine
    // cannot hold, which the caller reports rather than splitting it.
    if (code.Code >= 256 && code.Code != 0xFFFE && code.Code != 0xFFFF)
        code.Kind = TCharCode::ckUnicode;
    if (code.Code < 32 && !(code.Kind == TCharCode::ckOem && code.Code > 0))
        return std::nullopt;
    if (code.Kind != TCharCode::ckUnicode && code.Code > 255)
        return std::nullopt;
    if (code.Kind == TCharCode::ckUnicode && (code.Code == 0xFFFE || code.Code == 0xFFFF))
        return std::nullopt;
    if (code.Kind == TCharCode::ckOem) {
        if (code.Code < 32) {
            code.Code = PcGraphics[static_cast<size_t>(code.Code - 1)];
        } else {
            const std::u16string converted =
                MultiByteToWide(oemCodePage, std::string(1, static_cast<char>(code.Code)));
            if (converted.size() != 1)
                return std::nullopt;
            code.Code = converted.front() == SoftHyphen ? int32_t { ccOptionalHyphen }
                                                        : int32_t { converted.front() };
        }
    }
    return code;
}
