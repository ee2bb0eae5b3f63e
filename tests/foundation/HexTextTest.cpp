#include "foundation/HexText.h"

#include <gtest/gtest.h>

TEST(HexText, DigitValuesAndDecoding)
{
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('a'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
    for (int code : { 0, int('/'), int(':'), int('@'), int('G'), int('g'), 0xE1, 255 })
        EXPECT_EQ(HexDigitValue(static_cast<uint8_t>(code)), 255) << code;

    EXPECT_EQ(HexToBytes("0aFf10"), (std::vector<uint8_t> { 0x0A, 0xFF, 0x10 }));
    // Decoding stops at the first pair that is not two digits.
    EXPECT_EQ(HexToBytes("12g456"), (std::vector<uint8_t> { 0x12 }));
    EXPECT_EQ(BytesToHex(HexToBytes("00C0ffee")), "00c0ffee");
}
