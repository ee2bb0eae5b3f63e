/*
 * Checks the hex helpers: the value of single digits, byte decoding that stops at the first bad
 * pair, lower-case encoding, UTF-16 texts written as four digits per unit with the low byte first,
 * and parsing of signed numbers that gives the Unset marker for bad or out-of-range text.
 */
#include "foundation/HexText.h"

#include <gtest/gtest.h>

TEST(HexText, DigitValuesAndDecoding)
{
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('a'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
    // Each code just outside a digit range is tried, along with bytes above 127, and each must map
    // to 255.
    for (int code : { 0, int('/'), int(':'), int('@'), int('G'), int('g'), 0xE1, 255 })
        EXPECT_EQ(HexDigitValue(static_cast<uint8_t>(code)), 255) << code;

    EXPECT_EQ(HexToBytes("0aFf10"), (std::vector<uint8_t> { 0x0A, 0xFF, 0x10 }));
    // Decoding stops at the first pair that is not two digits.
    EXPECT_EQ(HexToBytes("12g456"), (std::vector<uint8_t> { 0x12 }));
    // Decoding takes either case, but BytesToHex always writes lower case, so the round trip comes
    // back lower-cased.
    EXPECT_EQ(BytesToHex(HexToBytes("00C0ffee")), "00c0ffee");
}

TEST(HexText, WideTextsAsLittleEndianDigits)
{
    // The unit 0x00E9 is written low byte first, E9 then 00, and in upper case, unlike BytesToHex.
    EXPECT_EQ(WideStringToHex(u"\u00E9"), "E900");
    EXPECT_EQ(HexToWideString("e900"), u"\u00E9");
    EXPECT_EQ(HexToWideString("4100E9"), u"A"); // the short tail is ignored
    EXPECT_EQ(HexToWideString("41004G004200"), u"A"); // a bad group ends the text
    // The emoji is a surrogate pair, so it travels as two four-digit groups and must still
    // round-trip.
    for (const std::u16string& text :
         { std::u16string(), std::u16string(u"Grüße"), std::u16string(u"\U0001F600 \uFFFF\u0001") })
        EXPECT_EQ(HexToWideString(WideStringToHex(text)), text);
}

TEST(HexText, HexNumbers)
{
    constexpr auto Unset = static_cast<int32_t>(0x80000000u);
    const struct
    {
        const char* Text;
        int32_t Value;
    } cases[] = {
        { "7fffffff", 2147483647 },
        { "80000000", Unset },
        { "", Unset },
        { "1F", 31 },
        { "1f", 31 },
        { "G1", Unset },
        { "100000000", 0 }, // nine digits
        { "-1", Unset },
        { "FFFFFFFF", Unset },
    };
    // Digits that set the top bit, such as 80000000 and FFFFFFFF, read as Unset just as bad text
    // does, while nine digits give 0.
    for (const auto& c : cases)
        EXPECT_EQ(ParseHexNumber(c.Text), c.Value) << c.Text;
}
