/*
 * Tests the RTF control-word scanner and the helpers around it: the word table, lookup of a
 * scanned word's index, the parameter and delimiter rules of a scan, control symbols and ignorable
 * destinations, in-place decoding of \' escapes, hex text in both directions, character classes
 * and the pre-made scans. Each scan goes through TScanned, which fills a TRtfWordScan over its own
 * mutable copy. FindRtfControlWord and the parameter functions then read that scan. The expected
 * numbers in each case table follow the scanner's rules; for example, "b0 x" ends at 3, after the
 * digit and the one space.
 */
#include "io/RtfWords.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A scan over a private copy, since the scanner lower-cases in place.
struct TScanned
{
    // Scan keeps pointers into Text, because Word() reads from Scan.Start. A TScanned is therefore
    // used only where it was built.
    explicit TScanned(std::string text) : Text(std::move(text))
    {
        auto* begin = reinterpret_cast<uint8_t*>(Text.data());
        // The end passed is the end of Text, so the scan may consume the whole string, delimiter
        // included.
        ScanRtfControlWord(begin, begin + Text.size(), Scan);
    }
    std::string Word() const
    {
        // Scan.Length counts only the word's letters. "fs24  x" yields "fs", and "PAR\\" yields
        // "par", read back from the lower-cased buffer.
        return std::string(reinterpret_cast<const char*>(Scan.Start), Scan.Length);
    }

    std::string Text;
    TRtfWordScan Scan;
};

} // namespace

TEST(RtfWords, TableHoldsDistinctLowerCaseWords)
{
    std::set<std::string_view> seen;
    // Each entry must be non-empty, no longer than MaxRtfWordLength, unique, and letters followed
    // only by digits.
    for (std::string_view word : RtfWordTable) {
        ASSERT_FALSE(word.empty());
        ASSERT_LE(word.size(), static_cast<size_t>(MaxRtfWordLength));
        // Lower-case letters, at most followed by digits ("private1").
        const size_t letters = word.find_first_not_of("abcdefghijklmnopqrstuvwxyz");
        // An all-letter word gives npos, which passes this check, so one-letter words such as "b"
        // are allowed. Only a word with a digit needs two letters first; "private1" gives 7.
        ASSERT_GE(letters, 2u) << word;
        if (letters != std::string_view::npos) {
            ASSERT_EQ(word.find_first_not_of("0123456789", letters), std::string_view::npos)
                << word;
        }
        // insert reports false for a second copy of a word, so the failure names the duplicate.
        EXPECT_TRUE(seen.insert(word).second) << word;
    }
    // Together with the uniqueness check, this proves the table holds exactly RtfWordCount
    // distinct words.
    EXPECT_EQ(seen.size(), static_cast<size_t>(RtfWordCount));
    EXPECT_EQ(RtfWordTable[rwB], "b");
    EXPECT_EQ(RtfWordTable[rwPar], "par");
    EXPECT_EQ(RtfWordTable[rwZoomtofitpage], "zoomtofitpage");
}

// Every word is found under its own index, including the one that stands out of
// alphabetical order in the table.
TEST(RtfWords, EveryWordFindsItsOwnIndex)
{
    EXPECT_EQ(RtfWordTable[80], "duvavezidu");
    for (int32_t i = 0; i < RtfWordCount; ++i) {
        const std::string_view word = RtfWordTable[static_cast<size_t>(i)];
        // The trailing space delimits the word so the scan stops at its end. The copy keeps the
        // table's own text from being lower-cased.
        TScanned scanned { std::string(word) + " " };
        EXPECT_EQ(FindRtfControlWord(scanned.Scan), i) << word;
    }
}

TEST(RtfWords, LookupIsCaseInsensitiveAndRejectsUnknownWords)
{
    const struct
    {
        const char* text;
        int32_t index;
    } cases[] = {
        { "PAR ", rwPar },   { "Pard", rwPard }, { "rtf1", -1 },
        { "ansi", -1 },      { "deff0", -1 },    { "bx", -1 },
        { "clpad ", -1 },    { "cellxx", -1 },   { "duvavezidu", rwDuvavezidu },
        { "colortblx", -1 }, { "z", -1 },        { "Private1 ", rwPrivate1 },
        { "private2", -1 },  { "private", -1 },
    };
    // "PAR " and "Pard" find their words despite upper case. "private1" is found only with its own
    // digit, so "private" and "private2" give -1. A table word followed by more letters, as in
    // "bx", "cellxx" or "colortblx", is a different word and gives -1.
    for (const auto& c : cases) {
        TScanned scanned { c.text };
        EXPECT_EQ(FindRtfControlWord(scanned.Scan), c.index) << c.text;
    }
}

TEST(RtfWords, ScanTakesParameterAndOneDelimitingSpace)
{
    const struct
    {
        const char* text;
        const char* word;
        int32_t end;
        int32_t paramLength;
        int32_t parameter;
        int32_t value;
    } cases[] = {
        { "b0 x", "b", 3, 1, 0, 0 },
        { "b x", "b", 2, 0, 0, 1 },
        { "b\\i", "b", 1, 0, 0, 1 },
        { "li-720\\", "li", 6, 4, -720, -720 },
        { "fs24  x", "fs", 5, 2, 24, 24 },
        { "PAR\\", "par", 3, 0, 0, 1 },
        { "li-\\", "li", 2, 0, 0, 1 },
        { "u8364?", "u", 5, 4, 8364, 8364 },
        { "fs99999999999999999999 ", "fs", 23, 20, 2147483647, 2147483647 },
        { "li-99999999999 ", "li", 15, 12, -2147483647 - 1, -2147483647 - 1 },
    };
    // End counts the word, its parameter and at most one space. "b0 x" ends at 3, and "fs24  x"
    // ends at 5, leaving the second space. A backslash is not consumed ("b\\i" ends at 1). A minus
    // without digits is no parameter ("li-\\" ends at 2, value 1). ParamLength includes the minus
    // sign (4 for "-720"). A missing parameter gives value 1. Twenty nines clamp to 2147483647 and
    // "-99999999999" clamps to the lowest int32, while End still covers every digit (2 + 20 + 1 =
    // 23).
    for (const auto& c : cases) {
        TScanned scanned { c.text };
        EXPECT_EQ(scanned.Word(), c.word) << c.text;
        EXPECT_EQ(scanned.Scan.End, c.end) << c.text;
        EXPECT_EQ(RtfControlWordParamLength(scanned.Scan), c.paramLength) << c.text;
        EXPECT_EQ(RtfControlWordParameter(scanned.Scan), c.parameter) << c.text;
        EXPECT_EQ(RtfControlWordValue(scanned.Scan), c.value) << c.text;
    }
}

// The scanner stops at the end it is given: the bytes behind are never touched.
TEST(RtfWords, ScanNeverReadsPastItsEnd)
{
    std::string text = "fs24";
    text += "ZZZZ";
    auto* begin = reinterpret_cast<uint8_t*>(text.data());
    TRtfWordScan scan;
    // Only "fs" lies before the given end, so the scan stops at Length 2. It neither takes "24" as
    // a parameter nor lower-cases "ZZZZ".
    ScanRtfControlWord(begin, begin + 2, scan);
    EXPECT_EQ(scan.Length, 2);
    EXPECT_EQ(scan.End, 2);
    EXPECT_EQ(text, "fs24ZZZZ");

    std::string longWord(1000, 'a');
    begin = reinterpret_cast<uint8_t*>(longWord.data());
    // The scan counts all 1000 letters rather than cutting at a fixed length, and lookup rejects
    // the word.
    ScanRtfControlWord(begin, begin + longWord.size(), scan);
    EXPECT_EQ(scan.Length, 1000);
    EXPECT_EQ(FindRtfControlWord(scan), -1);
}

TEST(RtfWords, ControlSymbolAndIgnorableDestination)
{
    const std::string text = "\\Par {\\*\\x} \\'e9 {\\";
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const auto* end = p + text.size();
    // A backslash followed by a letter gives that letter in lower case ('p' for "\Par"). "\'"
    // gives 0, a position that is not a backslash gives 0, and a backslash with nothing after it
    // gives 0.
    EXPECT_EQ(RtfControlSymbolAt(p, end), 'p');
    EXPECT_EQ(RtfControlSymbolAt(p + 12, end), 0); // "\'"
    EXPECT_EQ(RtfControlSymbolAt(p + 1, end), 0);
    EXPECT_EQ(RtfControlSymbolAt(end - 1, end), 0); // a backslash at the very end
    // At p + 5 the brace is followed by "\*". The brace at end - 2 is followed only by a final
    // backslash, so it is not an ignorable destination.
    EXPECT_TRUE(IsRtfIgnorableDestination(p + 5, end));
    EXPECT_FALSE(IsRtfIgnorableDestination(end - 2, end));
}

TEST(RtfWords, HexEscapesDecodeInPlaceUntilTheRunBreaks)
{
    const struct
    {
        std::string text;
        int32_t budget;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "\\'e9\\'E8x", 8, { 0xE9, 0xE8 } },
        { "\\'e9\\'ex", 8, { 0xE9 } }, // one digit ends the run
        { "\\'e9\\'e8", 4, { 0xE9 } }, // the budget ends it
        { "\\'g1", 4, {} },
        { "\\'41\\\\", 8, { 0x41 } },
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        auto* p = reinterpret_cast<uint8_t*>(text.data());
        // The budget is measured in escaped bytes, four per "\'hh", and the return value is what
        // remains unspent. (budget - left) / 4 is therefore the number of bytes written at the
        // front of the buffer. A budget of 4 stops after "\'e9". A non-hex "g" decodes nothing,
        // and "\\\\" is an escaped backslash, which ends the run.
        const int32_t left = DecodeRtfHexEscapes(p, c.budget);
        const auto decoded = static_cast<size_t>((c.budget - left) / 4);
        EXPECT_EQ(std::vector<uint8_t>(p, p + decoded), c.bytes) << c.text;
    }
}

TEST(RtfWords, HexTextRoundTrips)
{
    const std::vector<uint8_t> data = { 0x00, 0x7F, 0x80, 0xAB, 0xFF };
    std::string hex;
    // Hex text is written in lower-case pairs. The escape form writes "\'hh" for only the first
    // count bytes, here two.
    BytesToHexText(data.data(), hex, static_cast<int32_t>(data.size()));
    EXPECT_EQ(hex, "007f80abff");
    std::string escapes;
    BytesToRtfHexEscapes(data.data(), escapes, 2);
    EXPECT_EQ(escapes, "\\'00\\'7f");

    const std::string text = "007F80abffz1";
    const auto* cursor = reinterpret_cast<const uint8_t*>(text.data());
    std::vector<uint8_t> out(16);
    // Both digit cases are accepted. Reading stops at the first non-hex 'z', and the cursor is
    // left on it.
    EXPECT_EQ(HexTextToBytes(cursor, cursor + text.size(), out.data(), 16), 5);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 5), data);
    EXPECT_EQ(*cursor, 'z');

    cursor = reinterpret_cast<const uint8_t*>(text.data());
    // With room for two bytes, reading stops after four digits, and the cursor shows exactly how
    // far it went.
    EXPECT_EQ(HexTextToBytes(cursor, cursor + text.size(), out.data(), 2), 2);
    EXPECT_EQ(cursor, reinterpret_cast<const uint8_t*>(text.data()) + 4);
    // A pair cut by the end is not read.
    cursor = reinterpret_cast<const uint8_t*>(text.data());
    // The end cuts "007" after the third digit, so only "00" forms a pair.
    EXPECT_EQ(HexTextToBytes(cursor, cursor + 3, out.data(), 16), 1);
}

TEST(RtfWords, LeadingRunsOfCharacterClasses)
{
    const std::string text = "ab c\\d\xE9\xE8x";
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    // The run covers a, b, the space and c, and it stops at the backslash at index 4. That is why
    // the count from p + 4 is 0.
    EXPECT_EQ(CountLeadingClassChars(p, 10), 4);
    EXPECT_EQ(CountLeadingClassChars(p, 2), 2);
    EXPECT_EQ(CountLeadingClassChars(p + 4, 5), 0);
    // From index 6 the two high bytes are counted, and 'x' ends the run.
    EXPECT_EQ(CountLeadingHighBytes(p + 6, 5), 2);
    EXPECT_EQ(CountLeadingHighBytes(p, 5), 0);
    EXPECT_EQ(RtfCharClass(9), 0);
    EXPECT_EQ(RtfCharClass('{'), 2);
    EXPECT_EQ(RtfCharClass('}'), 2);
    EXPECT_EQ(RtfCharClass(0xA0), 3);
}

TEST(RtfWords, PreScannedWordsAreFound)
{
    EXPECT_EQ(FindRtfControlWord(RtfParScan()), rwPar);
    EXPECT_EQ(FindRtfControlWord(RtfRowScan()), rwRow);
    EXPECT_EQ(FindRtfControlWord(RtfCellScan()), rwCell);
    // A value of 1 shows the pre-made cell scan carries no parameter.
    EXPECT_EQ(RtfControlWordValue(RtfCellScan()), 1);
}
