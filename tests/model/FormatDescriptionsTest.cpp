/*
 * Checks the text DescribeFormat builds from character and paragraph records, along with the
 * helpers for highlight colours, unset checks, the copied-paragraph clipboard and style-name
 * translation. Each table starts from an all-unset record and sets only the attributes under test,
 * so NotSet fields must add no text to the "; "-joined result. The fixture pins the shared
 * measurement option to inches so that indents and tabs print as inch figures, then puts the old
 * unit back.
 */
#include "model/FormatDescriptions.h"

#include "foundation/Options.h"
#include "foundation/Units.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/TabManager.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

// Builds a character record with only the listed attributes set; a repeated attribute takes its
// later value, which is what the doubled Underline case relies on.
TCharFormat Chars(std::initializer_list<std::pair<TCharAttr, int32_t>> values)
{
    TCharFormat format = UnsetCharFormat();
    for (const auto& [attr, value] : values)
        format[attr] = value;
    return format;
}

TParFormat Paragraph(std::initializer_list<std::pair<TParAttr, int32_t>> values)
{
    TParFormat format = UnsetParFormat();
    for (const auto& [attr, value] : values)
        format[attr] = value;
    return format;
}

class FormatDescriptions : public ::testing::Test
{
protected:
    void SetUp() override { GetOptions().General.Measurements = muInches; }
    void TearDown() override { GetOptions().General.Measurements = m_savedUnit; }

private:
    // Initialised when the fixture is constructed, before SetUp overwrites the global option, so
    // it holds the unit that was in force before the test.
    uint8_t m_savedUnit { GetOptions().General.Measurements };
};

TEST_F(FormatDescriptions, CharacterParts)
{
    // fdNegatives adds "not ..." parts for cleared attributes, fdColorValues adds the decimal
    // value next to the colour name (0x0045FF is 17919), and fdNonBreaking joins words with UTF-8
    // non-breaking spaces. Size counts halves (21 prints as 10.5 pt) and CharSpacing twentieths
    // (30 prints as 1.5 pt).
    const struct
    {
        TCharFormat Format;
        uint32_t Flags;
        const char* Text;
    } cases[] = {
        { Chars({ { TCharAttr::Bold, 1 }, { TCharAttr::Italic, 0 } }), 0, "bold; not italic" },
        { Chars({ { TCharAttr::Strike, 0 }, { TCharAttr::DoubleStrike, 1 } }), 0, "double strike" },
        { Chars({ { TCharAttr::Strike, 0 }, { TCharAttr::DoubleStrike, 1 } }), fdNegatives,
          "not strike; double strike" },
        { Chars({ { TCharAttr::Strike, 0 }, { TCharAttr::DoubleStrike, 0 } }), 0, "not strike" },
        { Chars({ { TCharAttr::Highlight, ColorAny } }), 0, "highlight color: (Any)" },
        { Chars({ { TCharAttr::Highlight, ColorAuto } }), 0, "highlight color: (None)" },
        { Chars({ { TCharAttr::Highlight, 0x0045FF } }), 0, "highlight color: orange red" },
        { Chars({ { TCharAttr::Color, 0x0045FF } }), fdColorValues,
          "font color: \x12"
          "17919\x12orange\xC2\xA0red" },
        { Chars({ { TCharAttr::Underline, 3 }, { TCharAttr::Underline, 5 } }), 0, "" },
        { Chars({ { TCharAttr::Underline, 11 }, { TCharAttr::UnderlineColor, 0xFFFFFF } }), 0,
          "wave underline; underline color: white" },
        { Chars({ { TCharAttr::Size, 21 } }), fdNonBreaking, "font size: 10.5\xC2\xA0pt" },
        { Chars({ { TCharAttr::CharSpacing, 30 },
                  { TCharAttr::VertOffset, -3 },
                  { TCharAttr::KerningThreshold, 25 },
                  { TCharAttr::HorzScale, 150 } }),
          0,
          "character scale: 150%; character spacing: 1.5 pt; vertical offset down: 3 pt; "
          "kerning: 12 pt and greater" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeFormat(c.Format, UnsetParFormat(), "; ", c.Flags, nullptr), c.Text);
}

TEST_F(FormatDescriptions, ParagraphParts)
{
    // TParAttr::TabTable stores the index the global tab manager returns, not the stops
    // themselves; 1440 and 2880 print as 1" and 2", and only the centred stop names its alignment.
    TTabTable tabs;
    tabs.Add(PackTabStop(1440, taLeft, tlNone));
    tabs.Add(PackTabStop(2880, taCenter, tlDots));
    const int32_t tabTable = GetTabManager().FindOrAddTable(tabs);

    // The first indent is -360, so it prints as a 0.25" outdent, and the left indent prints as
    // (1440 - 360) / 1440 = 0.75". With the multiple flag, spacing 360 is 360 / 240 = 1.5 lines
    // and 300 is 1.25; without it, -240 is exactly 12 pt.
    const struct
    {
        TParFormat Format;
        uint32_t Flags;
        const char* Text;
    } cases[] = {
        { Paragraph({ { TParAttr::FirstIndent, -360 }, { TParAttr::LeftIndent, 1440 } }), 0,
          "first line outdent: 0.25\"; left indent: 0.75\"" },
        { Paragraph({ { TParAttr::LineSpacing, 360 }, { TParAttr::LineSpacingMultiple, 1 } }), 0,
          "1.5 lines spacing" },
        { Paragraph({ { TParAttr::LineSpacing, 300 }, { TParAttr::LineSpacingMultiple, 1 } }), 0,
          "single line spacing multiple: 1.25" },
        { Paragraph({ { TParAttr::LineSpacing, -240 }, { TParAttr::LineSpacingMultiple, 0 } }), 0,
          "line spacing exactly: 12 pt" },
        { Paragraph({ { TParAttr::LineSpacing, 240 } }), 0, "" }, // needs both fields
        { Paragraph({ { TParAttr::SpaceBefore, -20 }, { TParAttr::SpaceAfter, 120 } }), 0,
          "spacing before: Auto; spacing after: 6 pt" },
        { Paragraph({ { TParAttr::OutlineLevel, 9 }, { TParAttr::Alignment, 3 } }), 0,
          "justified alignment; outline level: body text" },
        { Paragraph({ { TParAttr::TabTable, tabTable } }), 0, "tab stops: 1\", 2\" centered" },
        { Paragraph({ { TParAttr::TabTable, -1 } }), 0, "" },
        { Paragraph({ { TParAttr::TabTable, -1 } }), fdNegatives, "no tab stops" },
        { Paragraph(
              { { TParAttr::Style, 3 }, { TParAttr::ListLevel, 2 }, { TParAttr::InTable, 1 } }),
          fdNegatives, "" },
    };
    // TabTable -1 gives no text unless fdNegatives asks for "no tab stops"; Style, ListLevel and
    // InTable add nothing even with that flag.
    for (const auto& c : cases)
        EXPECT_EQ(DescribeFormat(UnsetCharFormat(), c.Format, "; ", c.Flags, nullptr), c.Text);
}

TEST_F(FormatDescriptions, ListsByTheirKind)
{
    // List descriptions look the list up through the TDoc pointer, so this test needs a document;
    // the other tests pass nullptr.
    TDoc doc;
    // Only the single-level flag and the first level's numbering type choose the wording; the
    // returned value is the index that TParAttr::List refers to.
    auto addList = [&](uint8_t singleLevel, int32_t type) {
        auto list = std::make_unique<TAutoList>();
        list->SingleLevel = singleLevel;
        list->Levels[0].NumberingType = type;
        return doc.ListTable.Add(std::move(list));
    };
    const int32_t bullets = addList(1, FirstBulletType);
    const int32_t numbers = addList(1, 0);
    const int32_t outline = addList(0, 0);
    // ListLevel 2 appears as level 3, and only for the outline list.
    const struct
    {
        int32_t List;
        const char* Text;
    } cases[] = {
        { bullets, "simple bulleted list" },
        { numbers, "simple numbered list" },
        { outline, "outline list (level 3)" },
        { 0, "" },
        { outline + 1, "" }, // a list the document does not have
    };
    for (const auto& c : cases) {
        const TParFormat format =
            Paragraph({ { TParAttr::List, c.List }, { TParAttr::ListLevel, 2 } });
        EXPECT_EQ(DescribeFormat(UnsetCharFormat(), format, "; ", 0, &doc), c.Text) << c.List;
    }
}

TEST_F(FormatDescriptions, DocumentFontNamesCannotCarryMarkupCommands)
{
    // The expected text drops the name's control bytes, keeps the marker bytes that fdColorValues
    // itself adds, and turns the space into a non-breaking one.
    const int32_t font = GetFontManager().FindFont("Evil\x01\x02 Font\x15", NotSet, false);
    const TCharFormat format = Chars({ { TCharAttr::Font, font }, { TCharAttr::Color, 0 } });
    EXPECT_EQ(
        DescribeFormat(format, UnsetParFormat(), "; ", fdColorValues | fdNonBreaking, nullptr),
        "font: Evil\xC2\xA0"
        "Font; font color: \x12"
        "0\x12"
        "black");
}

TEST(HighlightColors, NearestAndExcluded)
{
    // The result is a palette index. An excluded colour is skipped as a candidate unless it is the
    // requested colour, and ColorAuto maps to 0.
    const struct
    {
        int32_t Color, Excluded, Index;
    } cases[] = {
        { 0x0000FE, NotSet, 5 },   { 0x0000FE, 0x0000FF, 12 }, // 0x000080 at 126
        { 0x0000FF, 0x0000FF, 5 },                           // the colour itself is never excluded
        { ColorAuto, NotSet, 0 },  { 0x000000, NotSet, 16 }, // 0x000008 is the nearest to black
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindNearestHighlightColor(c.Color, c.Excluded), c.Index) << std::hex << c.Color;
    EXPECT_FALSE(IsNotHighlightColor(0x808080));
    EXPECT_TRUE(IsNotHighlightColor(0x808081));
}

TEST(FormatRecords, UnsetTestsAndTheCopiedParagraphFormat)
{
    // HasUnsetFontField is true when any font field is NotSet; IsFontFormatUnset needs every field
    // to be NotSet.
    EXPECT_TRUE(IsFontFormatUnset(UnsetCharFormat()));
    EXPECT_FALSE(HasUnsetFontField(DefaultCharFormat()));
    EXPECT_TRUE(HasUnsetFontField(Chars({ { TCharAttr::Bold, 1 } })));
    EXPECT_FALSE(IsFontFormatUnset(Chars({ { TCharAttr::Bold, 1 } })));
    EXPECT_TRUE(IsParaFormatUnset(UnsetParFormat()));
    EXPECT_FALSE(SameParaFormat(DefaultParFormat(), UnsetParFormat()));

    TParFormat format = DefaultParFormat();
    format[TParAttr::Style] = 4;
    format[TParAttr::List] = 2;
    format[TParAttr::LeftIndent] = 720;
    // The copy goes to a global clipboard that ParFormatClipboard reads back. Ordinary fields such
    // as LeftIndent are kept, the style, outline, list and in-table fields are cleared, and
    // ListData is left allocated but empty.
    StoreCopiedParaFormat(format, "Heading 1");
    const TParFormatClipboard& copied = ParFormatClipboard();
    EXPECT_TRUE(copied.Present);
    EXPECT_EQ(copied.StyleName, "Heading 1");
    EXPECT_EQ(copied.Format[TParAttr::LeftIndent], 720);
    for (const TParAttr attr : { TParAttr::Style, TParAttr::OutlineLevel, TParAttr::List,
                                 TParAttr::ListLevel, TParAttr::InTable })
        EXPECT_EQ(copied.Format[attr], NotSet) << int(attr);
    ASSERT_NE(copied.ListData, nullptr);
    EXPECT_EQ(copied.ListData->Size(), 0);
}

TEST(FormatRecords, EnglishNamesOfFrenchStyleNames)
{
    // Matching ignores case; a name that is already English, or an empty one, has no translation
    // and gives an empty string.
    EXPECT_EQ(EnglishStyleNameOf("titre 1"), "Heading 1");
    EXPECT_EQ(EnglishStyleNameOf("TITRE 1"), "Heading 1");
    EXPECT_EQ(EnglishStyleNameOf("Heading 1"), "");
    EXPECT_EQ(EnglishStyleNameOf(""), "");
}

} // namespace
