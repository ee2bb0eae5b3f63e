#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Conversion between the bytes of Windows code pages and UTF-16 text, in place of
// MultiByteToWideChar and WideCharToMultiByte.
//
// Code pages: 874, 932, 936, 949, 950, 1250-1258, the OEM code pages 437 and 850,
// Mac Roman (10000), UTF-8 (65001); 42 (symbol fonts) converts like 1252 and 0 means
// the system's ANSI code page. Double-byte code pages give one UTF-16 unit for two
// bytes, so the lengths of a text and its conversion may differ.

bool IsSupportedCodePage(int32_t codePage);

// The most bytes one character takes in the code page (1 for single-byte code pages);
// 0 for an unsupported code page.
int32_t GetCodePageMaxCharSize(int32_t codePage);

// Bytes that the code page does not define, and incomplete or malformed sequences,
// become U+FFFD; gaps in 0x80-0x9F of the single-byte code pages become the C1
// control of the same value, so that such bytes survive a round trip. Zero bytes are
// converted like any other. An unsupported code page gives an empty text.
std::u16string MultiByteToWide(int32_t codePage, std::string_view bytes);

// A character that the code page lacks becomes its best-fit replacement where the
// code page has one (a fullwidth "Ａ" becomes "A"), else "?". An unsupported code page
// gives an empty text.
std::string WideToMultiByte(int32_t codePage, std::u16string_view text);

// Conversion by the name of a character set as files outside the program give it
// ("UTF-8", "ISO8859-1", "KOI8-R", "microsoft-cp1251"). Strict, unlike the code-page
// conversions above: nullopt when the name is unknown or when a character or byte
// cannot be converted exactly.
std::optional<std::string> WideToCharset(std::string_view charset, std::u16string_view text);
std::optional<std::u16string> CharsetToWide(std::string_view charset, std::string_view bytes);
