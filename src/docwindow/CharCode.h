#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A character given by its code, as Alt+numpad, an input method or an unrepresentable
// typed character give it: a leading "X" reads the digits as hexadecimal; then "0" means
// a code in the code page of the current font, "00" a Unicode code, and no "0" a code of
// the OEM code page.
struct TCharCode
{
    enum TKind : uint8_t
    {
        ckOem = 0,
        ckFontCodePage = 1,
        ckUnicode = 2,
    };
    uint8_t Kind { ckOem };
    // The character: UTF-32 for the OEM and Unicode kinds (the OEM code converted), the
    // 8-bit code for the font's code page. Above 0xFFFF the engine has no such character.
    int32_t Code { 0 };
    // The digits of the text, without the prefixes, for messages.
    std::string Digits;
};

// What the code text names; nothing for a text that names no character (no digits, not
// a number, too large, or a code the kind does not allow).
std::optional<TCharCode> ResolveCharCode(std::string_view text, int32_t oemCodePage);
