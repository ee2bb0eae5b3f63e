/*
 * Checks the kerning manager against fonts selected into a device context. The fixture picks a
 * family through the font manager, selects it at a height, then asks the kerning manager for that
 * font's pair table. The tests look pairs up, compare the table with the font's own pair list, and
 * check that tables are reused for the same font and height. The manager keeps its tables between
 * calls, so TearDown clears them after each test.
 */
#include "model/Kerning.h"

#include "model/FontManager.h"
#include "platform/DeviceContext.h"
#include "platform/Fonts.h"

#include <gtest/gtest.h>

namespace {

class KerningTest : public testing::Test
{
protected:
    void TearDown() override { kerning.Clear(); }

    TCharFormat Format(const char* family) const
    {
        TCharFormat format = DefaultCharFormat();
        format[TCharAttr::Font] = fonts.IndexOfFont(family);
        return format;
    }

    // The font must be selected into dc before SelectPairs, because the pair table is read from
    // the context's current font; the tests compare the returned reference's address to detect
    // reuse.
    TKerningPairs& Pairs(const TCharFormat& format, int32_t height)
    {
        fonts.SelectFont(format, height, dc, SelectIntoContext::Yes, RetryMode::No);
        return kerning.SelectPairs(format, height, dc);
    }

    TFontManager fonts;
    TKerningManager kerning;
    TDeviceContext dc;
};

} // namespace

TEST_F(KerningTest, KernedPairsAreCloser)
{
    const TCharFormat sans = Format("Liberation Sans");
    const TKerningPairs& pairs = Pairs(sans, -64);
    const int32_t av = pairs.GetKerning('A', 'V');
    EXPECT_LT(av, 0);
    const TSharedFont& font = *fonts.LastSelectedFont();
    EXPECT_LT(font.TextWidth("AV") + av, font.TextWidth("AV"));
    EXPECT_LE(pairs.GetKerning('V', 'A'), 0);

    struct TCase
    {
        int32_t First;
        int32_t Second;
    };
    // Each of these pairs should read as zero: an unkerned pair, codes above 0xFF on either side,
    // negative codes and the null pair.
    for (const TCase& c :
         { TCase { 'x', 'x' }, TCase { 'A', 0x100 }, TCase { 0x100, 'V' }, TCase { 0x141, 0x56 },
           TCase { -1, 'V' }, TCase { 'A', -1 }, TCase { 0, 0 } }) {
        SCOPED_TRACE(testing::Message() << c.First << " " << c.Second);
        EXPECT_EQ(pairs.GetKerning(c.First, c.Second), 0);
    }
}

TEST_F(KerningTest, LookupFindsEveryPairOfTheFont)
{
    fonts.SelectFont(Format("DejaVu Serif"), -48, dc, SelectIntoContext::Yes, RetryMode::No);
    const std::vector<TKerningPair> expected = dc.Font()->GetKerningPairs();
    ASSERT_FALSE(expected.empty());
    const TKerningPairs& pairs = kerning.SelectPairs(Format("DejaVu Serif"), -48, dc);
    ASSERT_EQ(pairs.PairCount(), static_cast<int32_t>(expected.size()));
    for (const TKerningPair& pair : expected)
        ASSERT_EQ(pairs.GetKerning(pair.First, pair.Second), pair.Amount)
            << pair.First << " " << pair.Second;
    // The counts in the index must add up to the pair count, the same total that the lookups above
    // confirm one by one.
    int32_t indexed = 0;
    for (const auto& entry : pairs.Index)
        indexed += entry.Count;
    EXPECT_EQ(indexed, pairs.PairCount());
}

TEST_F(KerningTest, TablesAreReadOncePerFontAndHeight)
{
    const TCharFormat sans = Format("Liberation Sans");
    TKerningPairs* small = &Pairs(sans, -20);
    // Colour is not part of the table key, so a format that differs only in colour gets the same
    // table back, while a new height makes a second table.
    TCharFormat coloured = sans;
    coloured[TCharAttr::Color] = 0xFF;
    EXPECT_EQ(&Pairs(coloured, -20), small);
    TKerningPairs* large = &Pairs(sans, -40);
    EXPECT_NE(large, small);
    EXPECT_EQ(&Pairs(sans, -20), small);
    // Only two tables exist at this point, because the coloured request reused the -20 table.
    EXPECT_EQ(kerning.LastUsed(), small);
    EXPECT_EQ(kerning.Tables.size(), 2u);
    EXPECT_EQ(small->Key[TCharAttr::Size], -20);

    // A face without a kerning table gives an empty one.
    const TKerningPairs& mono = Pairs(Format("Liberation Mono"), -20);
    EXPECT_EQ(mono.PairCount(), 0);
    EXPECT_EQ(mono.GetKerning('A', 'V'), 0);
    // So does a context without a font.
    EXPECT_EQ(kerning.SelectPairs(Format("DejaVu Sans"), -20, TDeviceContext()).PairCount(), 0);

    kerning.Clear();
    EXPECT_TRUE(kerning.Tables.empty());
    EXPECT_EQ(kerning.LastUsed(), nullptr);
}
