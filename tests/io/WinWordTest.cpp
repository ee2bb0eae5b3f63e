// The values the DOC reader and writer share: packed dates, page-number formats, default
// records and the two code tables of the binary format.

#include "formats/WinWord.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t Dttm(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute)
{
    return (year - 1900) << 20 | month << 16 | day << 11 | hour << 6 | minute;
}

TEST(WordDates, ZeroIsNoDateBothWays)
{
    EXPECT_EQ(DttmToDateTime(0), 0);
    EXPECT_EQ(DateTimeToDttm(0), 0u);
}

TEST(WordDates, ValidFieldsGiveThatMinute)
{
    const TDateTimeParts parts = DecodeDateTime(DttmToDateTime(Dttm(2008, 5, 17, 13, 45)));
    EXPECT_EQ(parts.Year, 2008);
    EXPECT_EQ(parts.Month, 5);
    EXPECT_EQ(parts.Day, 17);
    EXPECT_EQ(parts.Hour, 13);
    EXPECT_EQ(parts.Minute, 45);
    EXPECT_EQ(parts.Second, 0);
    // The day of the week in the top bits changes nothing.
    EXPECT_EQ(DttmToDateTime(Dttm(2008, 5, 17, 13, 45) | 6u << 29),
              DttmToDateTime(Dttm(2008, 5, 17, 13, 45)));
    // A leap day and the last representable year are real dates.
    EXPECT_NE(DttmToDateTime(Dttm(2008, 2, 29, 0, 0)), 0);
    EXPECT_NE(DttmToDateTime(Dttm(2411, 12, 31, 23, 59)), 0);
}

TEST(WordDates, FieldsThatNameNoDateGiveNoDate)
{
    // A damaged file must not get today's date (or any date) from such fields.
    const uint32_t cases[] = {
        Dttm(2008, 5, 17, 13, 63),                            // minute 63
        Dttm(2008, 5, 17, 13, 60),  Dttm(2008, 5, 17, 24, 0), // hour 24
        Dttm(2008, 0, 17, 13, 45),                            // month 0
        Dttm(2008, 13, 17, 13, 45), Dttm(2008, 15, 17, 13, 45), Dttm(2008, 5, 0, 13, 45), // day 0
        Dttm(2007, 2, 29, 13, 45), // beyond the month
        Dttm(2008, 4, 31, 13, 45),
    };
    for (const uint32_t dttm : cases)
        EXPECT_EQ(DttmToDateTime(dttm), 0) << std::hex << dttm;
}

TEST(WordDates, SecondsAreLostOnTheWayOut)
{
    const TDateTime value = EncodeDateTime({ 2008, 5, 17, 13, 45, 59, 0 });
    const uint32_t dttm = DateTimeToDttm(value);
    EXPECT_EQ(dttm, Dttm(2008, 5, 17, 13, 45));
    EXPECT_EQ(DttmToDateTime(dttm), EncodeDateTime({ 2008, 5, 17, 13, 45, 0, 0 }));
}

TEST(WordDates, YearsThePackedFormCannotHoldGiveNoDate)
{
    EXPECT_EQ(DateTimeToDttm(EncodeDateTime({ 1899, 12, 31, 12, 0, 0, 0 })), 0u);
    EXPECT_EQ(DateTimeToDttm(EncodeDateTime({ 2412, 1, 1, 0, 0, 0, 0 })), 0u);
    EXPECT_EQ(DateTimeToDttm(EncodeDateTime({ 1900, 1, 1, 0, 1, 0, 0 })), Dttm(1900, 1, 1, 0, 1));
}

TEST(WordPageNumbers, LettersAndRomanMapBothWaysEverythingElseIsArabic)
{
    struct TCase
    {
        int32_t Model;
        int32_t Word;
    };
    const TCase pairs[] = { { 1, 4 }, { 2, 3 }, { 3, 2 }, { 4, 1 } };
    for (const TCase& pair : pairs) {
        EXPECT_EQ(PageNumberFormatToWord(pair.Model), pair.Word) << pair.Model;
        EXPECT_EQ(PageNumberFormatFromWord(pair.Word), pair.Model) << pair.Word;
    }
    for (const int32_t other : { 0, 5, 6, 23, 255, -1 }) {
        EXPECT_EQ(PageNumberFormatToWord(other), 0) << other;
        EXPECT_EQ(PageNumberFormatFromWord(other), 0) << other;
    }
}

TEST(WordSectionDefaults, ASectionThatSetsNothingGetsTheDefaultPage)
{
    TWordSectionProps props = UnsetWordSectionProps();
    for (const int32_t value : props.Values)
        EXPECT_EQ(value, NotSet);
    props[wsPageWidth] = 16838; // a value the section sets stays
    FillUnsetSectionValues(props);

    struct TCase
    {
        TWordSectionValue Value;
        int32_t Expected;
    };
    const TCase expected[] = {
        { wsOrientation, 1 },        { wsPageWidth, 16838 },         { wsPageHeight, 15840 },
        { wsLeftMargin, 1800 },      { wsRightMargin, 1800 },        { wsTopMargin, 1440 },
        { wsBottomMargin, 1440 },    { wsHeaderDistance, 720 },      { wsFooterDistance, 720 },
        { wsTitlePage, 0 },          { wsHeaderStories, 0 },         { wsColumnCount, 0 },
        { wsBreakKind, 2 },          { wsEvenlySpaced, 1 },          { wsColumnSpacing, 720 },
        { wsLineBetween, 0 },        { wsPageNumberFormat, 0 },      { wsFirstPageNumber, 1 },
        { wsRestartNumbering, 0 },   { wsFootnotePosition, NotSet }, { wsFootnoteFormat, NotSet },
        { wsFootnoteStart, NotSet }, { wsFootnoteRestart, NotSet },  { wsEndnoteFormat, NotSet },
        { wsEndnoteStart, NotSet },  { wsEndnoteRestart, NotSet },   { wsEndnotesHere, 1 },
    };
    for (const TCase& value : expected)
        EXPECT_EQ(props[value.Value], value.Expected) << value.Value;
    for (const TWordColumn& column : props.Columns) {
        EXPECT_EQ(column.Width, 0);
        EXPECT_EQ(column.SpaceAfter, 0);
    }
    EXPECT_EQ(DefaultWordSectionProps()[wsPageHeight], 15840);
}

TEST(WordCharExtras, DefaultsAndTheUnsetRecord)
{
    const TWordCharExtras& defaults = DefaultWordCharExtras();
    for (int i = 0; i < WordCharExtraCount; ++i) {
        const auto extra = static_cast<TWordCharExtra>(i);
        const bool none = extra == wcPictureLocation || extra == wcEastAsianFont;
        EXPECT_EQ(defaults[extra], none ? -1 : 0) << i;
        EXPECT_EQ(UnsetWordCharExtras()[extra], NotSet) << i;
    }
    EXPECT_EQ(DefaultPictureScale.Horizontal, 0);
    EXPECT_EQ(DefaultPictureScale.Vertical, 0);
}

TEST(Word6OperandSizes, SpotChecksAgainstThePublishedTable)
{
    struct TCase
    {
        uint8_t Code;
        uint8_t Size;
    };
    const TCase cases[] = {
        { 2, 2 },                      // sprmPIstd
        { 3, VariableWord6Operand },   // sprmPIstdPermute
        { 12, VariableWord6Operand },  // sprmPAnld
        { 20, 4 },                     // sprmPDyaLine
        { 23, VariableWord6Operand },  // sprmPChgTabs
        { 29, 1 },                     // sprmPPc
        { 68, VariableWord6Operand },  // sprmCPicLocation: a length byte, then 4 bytes
        { 73, 3 },                     // sprmCChse
        { 83, 0 },                     // sprmCPlain
        { 95, 3 },                     // sprmCSizePos
        { 99, 2 },                     // sprmCHps
        { 101, 2 },                    // sprmCHpsPos
        { 136, 3 },                    // sprmSDxaColWidth
        { 187, 12 },                   // sprmTTableBorders
        { 190, VariableWord6Operand }, // sprmTDefTable
        { 193, 5 },                    // sprmTSetBrc
        { 200, 4 },                    // sprmTSetShd
    };
    for (const TCase& entry : cases)
        EXPECT_EQ(Word6OperandSize(entry.Code), entry.Size) << int(entry.Code);
}

TEST(Word6OperandSizes, CodesWithoutAnEntryHaveNone)
{
    for (const int code : { 0,   1,   53,  64,  76,  79,  84,  111, 116, 125,
                            130, 134, 135, 163, 172, 181, 201, 207, 208, 255 })
        EXPECT_EQ(Word6OperandSize(static_cast<uint8_t>(code)), 0) << code;
    int withEntry = 0;
    for (int code = 0; code < 256; ++code)
        withEntry += Word6OperandSize(static_cast<uint8_t>(code)) != 0 ? 1 : 0;
    // 158 codes in the published table, less sprmCPlain (no operand) and
    // sprmSBCustomize (no size given).
    EXPECT_EQ(withEntry, 156);
}

TEST(Prm0Codes, SpotChecksAgainstThePublishedTable)
{
    struct TCase
    {
        uint8_t Index;
        uint16_t Code;
    };
    const TCase cases[] = {
        { 0x07, 0x2405 }, // sprmPFKeep
        { 0x05, 0x2461 }, // sprmPJc
        { 0x18, 0x2416 }, // sprmPFInTable
        { 0x41, 0x0800 }, // sprmCFRMarkDel
        { 0x55, 0x0835 }, // sprmCFBold
        { 0x5E, 0x2A3E }, // sprmCKul
        { 0x7E, 0x2443 }, // sprmPFNumRMIns
        { 0x01, 0 },      { 0x06, 0 }, { 0x54, 0 }, { 0x7F, 0 },
    };
    for (const TCase& entry : cases)
        EXPECT_EQ(Prm0PropertyCode(entry.Index), entry.Code) << int(entry.Index);
    EXPECT_EQ(Prm0PropertyCode(0x80), 0);
    EXPECT_EQ(Prm0PropertyCode(0xFF), 0);
}

TEST(Prm0Codes, EveryCodeTakesTheOneByteOperandAModifierCarries)
{
    int codes = 0;
    for (int index = 0; index < 128; ++index) {
        const uint16_t code = Prm0PropertyCode(static_cast<uint8_t>(index));
        if (code == 0)
            continue;
        ++codes;
        const int operandKind = code >> 13; // 0 and 1: a one-byte operand
        EXPECT_LE(operandKind, 1) << std::hex << index << " " << code;
    }
    EXPECT_EQ(codes, 53);
}

} // namespace
