/*
 * Tests the standard format records and the merge operations on character and paragraph records:
 * equality, intersection, stripping of values equal to a base, and filling unset values from a
 * base. The fixture swaps a three-font registry into the global font manager so that font
 * comparisons can tell whether two indexes share a face. On teardown it swaps the real registry
 * back and resets the standard fonts and language, because those setters change shared records.
 * Most cases set one attribute on otherwise default records, so any stray difference shows up in
 * the whole-record comparisons.
 */
#include "model/Formats.h"

#include "model/FontManager.h"

#include <gtest/gtest.h>

namespace {

// Registered fonts: "Times New Roman" for two character sets (indexes 0 and 2, one
// face) and "Arial" (index 1). Index 99 is not registered.
class FormatsTest : public testing::Test
{
protected:
    enum : int32_t
    {
        TimesWestern = 0,
        Arial = 1,
        TimesCentralEuropean = 2,
        Unregistered = 99
    };

    void SetUp() override
    {
        // The swap parks the real registry in m_savedFonts without copying it, and TearDown's swap
        // brings it back.
        m_savedFonts.swap(GetFontManager().RegisteredFonts);
        GetFontManager().RegisteredFonts = {
            { true, 0, 1, "Times New Roman", 0, 0 },
            { true, 1, 2, "Arial", 0, 0 },
            { true, 0, 1, "Times New Roman", 238, 238 },
        };
    }

    void TearDown() override
    {
        GetFontManager().RegisteredFonts.swap(m_savedFonts);
        // The setters rewrite shared standard records; without this reset, later tests would see
        // the fonts and language changed here.
        SetStandardFormatFonts(0, 0);
        SetStandardFormatLanguage(1033);
    }

    // Gives a default record with one attribute changed, so a comparison involves only that
    // attribute.
    static TCharFormat Char(TCharAttr attr, int32_t value)
    {
        TCharFormat format = DefaultCharFormat();
        format[attr] = value;
        return format;
    }

private:
    std::vector<TRegFont> m_savedFonts;
};

// Fills every slot directly, without the standard constructors, so the test can show that
// UnsetCharFormat is NotSet in every field.
TCharFormat FilledChar(int32_t value)
{
    TCharFormat format;
    format.Values.fill(value);
    return format;
}

TParFormat FilledPar(int32_t value)
{
    TParFormat format;
    format.Values.fill(value);
    return format;
}

} // namespace

TEST_F(FormatsTest, StandardCharacterRecords)
{
    // A default-constructed record plus these seven fields equals DefaultCharFormat; the writers'
    // baseline differs only in leaving Font and Size unset.
    TCharFormat expected;
    expected[TCharAttr::Size] = 24;
    expected[TCharAttr::UnderlineColor] = ColorAuto;
    expected[TCharAttr::CharStyle] = -1;
    expected[TCharAttr::Color] = ColorAuto;
    expected[TCharAttr::Highlight] = ColorAuto;
    expected[TCharAttr::HorzScale] = 100;
    expected[TCharAttr::Language] = 1033;
    EXPECT_EQ(DefaultCharFormat(), expected);
    EXPECT_EQ(UnsetCharFormat(), FilledChar(NotSet));

    expected[TCharAttr::Font] = NotSet;
    expected[TCharAttr::Size] = NotSet;
    EXPECT_EQ(WritersCharBaseline(), expected);
}

TEST_F(FormatsTest, FontsAndLanguageReachEveryDerivedRecord)
{
    // These references are taken before the setters and read after them, which shows that the
    // setters update the stored records in place.
    const TCharFormat& defaultFormat = DefaultCharFormat();
    const TCharFormat& label = LabelCharFormat();
    const TCharFormat& labelBold = LabelBoldCharFormat();
    const TCharFormat& writers = WritersCharBaseline();

    // The +5 offsets are only distinct values and need not be registered. Label records take the
    // second font, the writers' baseline keeps Font unset but takes the language, and LabelBold
    // differs from the label only by Bold.
    SetStandardFormatFonts(TimesWestern + 5, Arial + 5);
    SetStandardFormatLanguage(1031);

    EXPECT_EQ(defaultFormat[TCharAttr::Font], TimesWestern + 5);
    EXPECT_EQ(defaultFormat[TCharAttr::Language], 1031);
    EXPECT_EQ(writers[TCharAttr::Font], NotSet);
    EXPECT_EQ(writers[TCharAttr::Language], 1031);

    TCharFormat expectedLabel = defaultFormat;
    expectedLabel[TCharAttr::Font] = Arial + 5;
    EXPECT_EQ(label, expectedLabel);
    expectedLabel[TCharAttr::Bold] = 1;
    EXPECT_EQ(labelBold, expectedLabel);
}

TEST_F(FormatsTest, StandardParagraphRecords)
{
    // The table record adds InTable. The two writers' baselines unset the indents and alignment
    // and differ from each other only in WidowControl: 0 for RTF, 1 for Word.
    TParFormat expected;
    expected[TParAttr::LineSpacing] = 240;
    expected[TParAttr::LineSpacingMultiple] = 1;
    expected[TParAttr::OutlineLevel] = 9;
    expected[TParAttr::TabTable] = -1;
    EXPECT_EQ(DefaultParFormat(), expected);
    EXPECT_EQ(UnsetParFormat(), FilledPar(NotSet));

    TParFormat table = expected;
    table[TParAttr::InTable] = 1;
    EXPECT_EQ(DefaultTableParFormat(), table);

    TParFormat writers = expected;
    writers[TParAttr::FirstIndent] = NotSet;
    writers[TParAttr::LeftIndent] = NotSet;
    writers[TParAttr::RightIndent] = NotSet;
    writers[TParAttr::Alignment] = NotSet;
    writers[TParAttr::WidowControl] = 0;
    EXPECT_EQ(RtfWritersParBaseline(), writers);
    writers[TParAttr::WidowControl] = 1;
    EXPECT_EQ(WordWritersParBaseline(), writers);
}

TEST_F(FormatsTest, CharFormatsEqualMatchesFontsOfOneFace)
{
    struct Case
    {
        TCharAttr attr;
        int32_t a;
        int32_t b;
        bool equal;
    };
    // Fonts compare by face when both indexes are registered and by index when neither is, and
    // NotSet equals only NotSet. Each case is also run with the operands swapped to check
    // symmetry.
    const Case cases[] = {
        { TCharAttr::Font, TimesWestern, TimesCentralEuropean, true },
        { TCharAttr::Font, TimesWestern, Arial, false },
        { TCharAttr::Font, NotSet, TimesWestern, false },
        { TCharAttr::Font, NotSet, NotSet, true },
        { TCharAttr::Font, Unregistered, Unregistered, true },
        { TCharAttr::Font, Unregistered, TimesWestern, false },
        { TCharAttr::Font, Unregistered, Unregistered + 1, false }, // neither has a font id
        { TCharAttr::Bold, NotSet, 0, false },
        { TCharAttr::Bold, NotSet, NotSet, true },
        { TCharAttr::Language, 1033, 1031, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharFormatsEqual(Char(c.attr, c.a), Char(c.attr, c.b)), c.equal)
            << "attribute " << int(c.attr) << ": " << c.a << " vs " << c.b;
        EXPECT_EQ(CharFormatsEqual(Char(c.attr, c.b), Char(c.attr, c.a)), c.equal)
            << "attribute " << int(c.attr) << ": " << c.b << " vs " << c.a;
    }
}

TEST_F(FormatsTest, IntersectAndStripCharFormats)
{
    struct Case
    {
        TCharAttr attr;
        int32_t a;
        int32_t b;
        int32_t intersected;
        int32_t stripped;
    };
    // Intersection keeps a value only where both sides agree, keeping the first record's index
    // when two fonts share a face, and sets NotSet otherwise. Stripping keeps only the first
    // record's values that differ from the base. Equal fields, including every untouched default,
    // become NotSet, and a NotSet on the first side stays NotSet.
    const Case cases[] = {
        { TCharAttr::Bold, 1, 0, NotSet, 1 },
        { TCharAttr::Bold, 1, 1, 1, NotSet },
        { TCharAttr::Bold, NotSet, 1, NotSet, NotSet },
        { TCharAttr::Bold, 1, NotSet, NotSet, 1 },
        { TCharAttr::Font, TimesCentralEuropean, TimesWestern, TimesCentralEuropean, NotSet },
        { TCharAttr::Font, TimesWestern, Arial, NotSet, TimesWestern },
        { TCharAttr::Font, Unregistered, TimesWestern, NotSet, Unregistered },
        { TCharAttr::Font, TimesWestern, NotSet, NotSet, TimesWestern },
    };
    for (const Case& c : cases) {
        TCharFormat intersected = Char(c.attr, c.a);
        IntersectCharFormats(intersected, Char(c.attr, c.b));
        EXPECT_EQ(intersected, Char(c.attr, c.intersected))
            << "attribute " << int(c.attr) << ": " << c.a << " and " << c.b;

        TCharFormat stripped = Char(c.attr, c.a);
        StripEqualCharFormat(stripped, Char(c.attr, c.b));
        TCharFormat expected = UnsetCharFormat();
        expected[c.attr] = c.stripped;
        EXPECT_EQ(stripped, expected)
            << "attribute " << int(c.attr) << ": " << c.a << " less " << c.b;
    }
}

TEST_F(FormatsTest, FillTakesOnlyWhatIsMissingAndSetInTheBase)
{
    // Only fields unset in a take the base value. Bold 0 and Size 40 survive, and Italic stays
    // NotSet because the base has no value to give.
    TCharFormat a = UnsetCharFormat();
    a[TCharAttr::Bold] = 0;
    a[TCharAttr::Size] = 40;
    TCharFormat base = DefaultCharFormat();
    base[TCharAttr::Bold] = 1;
    base[TCharAttr::Italic] = NotSet;
    FillUnsetCharFormat(a, base);

    TCharFormat expected = base;
    expected[TCharAttr::Bold] = 0;
    expected[TCharAttr::Size] = 40;
    EXPECT_EQ(a, expected);

    // The paragraph version follows the same rule: alignment 3 is kept and the base's unset Style
    // stays unset.
    TParFormat par = UnsetParFormat();
    par[TParAttr::Alignment] = 3;
    TParFormat parBase = DefaultParFormat();
    parBase[TParAttr::Style] = NotSet;
    FillUnsetParFormat(par, parBase);
    TParFormat expectedPar = parBase;
    expectedPar[TParAttr::Alignment] = 3;
    EXPECT_EQ(par, expectedPar);
}

TEST_F(FormatsTest, IntersectParFormatsKeepsSharedValues)
{
    // The differing alignments become NotSet, and a Style already unset in a stays unset even
    // though b has one.
    TParFormat a = DefaultParFormat();
    a[TParAttr::Alignment] = 1;
    a[TParAttr::Style] = NotSet;
    TParFormat b = DefaultParFormat();
    b[TParAttr::Alignment] = 2;
    IntersectParFormats(a, b);

    TParFormat expected = DefaultParFormat();
    expected[TParAttr::Alignment] = NotSet;
    expected[TParAttr::Style] = NotSet;
    EXPECT_EQ(a, expected);
}

TEST_F(FormatsTest, StripEqualParFormatTakesIndentsAndLineSpacingInPairs)
{
    struct Case
    {
        int32_t a[4]; // first-line indent, left indent, line spacing, multiple
        int32_t base[4];
        int32_t expected[4];
    };
    // The two indents are kept together when the left indent or a non-zero first indent differs,
    // and so are line spacing and its multiple. In the first row the equal zero first indent is
    // dropped beside a differing left indent, while in the fourth row an equal 50 is kept.
    const Case cases[] = {
        { { 0, 100, 240, 1 }, { 0, 200, 240, 1 }, { NotSet, 100, NotSet, NotSet } },
        { { 0, 100, 240, 1 }, { 0, 100, 240, 0 }, { NotSet, NotSet, 240, 1 } },
        { { -360, 720, 240, 1 }, { -360, 720, 360, 1 }, { NotSet, NotSet, 240, 1 } },
        { { 50, 100, 240, 1 }, { 50, 200, 240, 1 }, { 50, 100, NotSet, NotSet } },
        { { 50, 100, 240, 1 }, { 0, 100, 240, 1 }, { 50, 100, NotSet, NotSet } },
        { { 0, 100, 240, 1 }, { 50, 100, 240, 1 }, { 0, 100, NotSet, NotSet } },
    };
    for (const Case& c : cases) {
        TParFormat a = DefaultParFormat();
        TParFormat base = DefaultParFormat();
        // Indexes 0 to 3 address the four fields in the order given on Case, so the rows can set
        // them by position.
        for (int i = 0; i < 4; ++i) {
            a[i] = c.a[i];
            base[i] = c.base[i];
        }
        // The right indent equals the base and is stripped; alignment 2 differs from the default
        // and must remain in every row.
        a[TParAttr::RightIndent] = 30;
        a[TParAttr::Alignment] = 2;
        base[TParAttr::RightIndent] = 30;
        StripEqualParFormat(a, base);

        TParFormat expected = UnsetParFormat();
        for (int i = 0; i < 4; ++i)
            expected[i] = c.expected[i];
        expected[TParAttr::Alignment] = 2;
        EXPECT_EQ(a, expected) << "first " << c.a[0] << " left " << c.a[1] << " spacing " << c.a[2]
                               << "/" << c.a[3];
    }
}
