/*
 * Tests engine helpers. They cover comparing values within a rounding tolerance, snapping
 * positions to the grid of the chosen measurement unit, and ordering index entry texts. They also
 * cover adapting a colour to its background under the user's colour scheme, and the list and names
 * of apply-to scopes. The fixtures put back the global unit and colour scheme in TearDown, so each
 * case's changes do not reach later tests.
 */
#include "model/EngineUtils.h"

#include "foundation/Options.h"
#include "foundation/Units.h"
#include "model/Colors.h"
#include "model/Formats.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(NearValues, DifferencesOfRoundingAreNoDifferences)
{
    const struct
    {
        int32_t A;
        int32_t B;
        int32_t Difference;
        bool Near;
    } cases[] = {
        { 103, 100, 0, true },
        { 104, 100, 4, false },
        { 100, 104, -4, false },
        { 97, 100, 0, true },
        { INT32_MAX, INT32_MIN, INT32_MAX, false },
    };
    // A gap of 3 counts as no difference, while a gap of 4 gives A - B. The INT32_MAX/INT32_MIN
    // case comes back as INT32_MAX instead of the overflowing true difference.
    for (const auto& c : cases) {
        EXPECT_EQ(SignificantDifference(c.A, c.B), c.Difference) << c.A << " - " << c.B;
        EXPECT_EQ(NearlyEqual(c.A, c.B), c.Near) << c.A << " ~ " << c.B;
    }
}

TEST(NearValues, MatchTakesTheLastNearValue)
{
    const std::vector<int32_t> list { 100, 200, 202 };
    EXPECT_EQ(MatchNearValue(199, list), 202); // 200 is near too, but 202 comes last
    EXPECT_EQ(MatchNearValue(103, list), 100);
    // A value with no near entry, or an empty list, comes back unchanged.
    EXPECT_EQ(MatchNearValue(150, list), 150);
    EXPECT_EQ(MatchNearValue(150, {}), 150);
}

class SnapToGridTest : public testing::Test
{
protected:
    // Puts back the unit that was saved when the fixture was built, whichever unit the last case
    // set.
    void TearDown() override { GetOptions().General.Measurements = m_savedUnit; }

    uint8_t m_savedUnit { GetOptions().General.Measurements };
};

TEST_F(SnapToGridTest, GridOfTheUnitOrANearbyPosition)
{
    const struct
    {
        uint8_t Unit;
        int32_t Value;
        // Extra is one more candidate position besides List; NotSet means there is none.
        int32_t Extra;
        // A candidate within 96 twips wins over the grid point, and the nearest one wins. From
        // 629, 640 (11 away) beats 680 (51 away), and 680 beats an Extra of 700 (71 away).
        std::vector<int32_t> List;
        // The result is in twips as the ruler shows it. 600 is nearest 630 on the 1/16-inch grid,
        // and the displayed 0.44 inch is 633.6 twips, which rounds to 634.
        int32_t Result;
    } cases[] = {
        // 1/16 inch is 90 twips: 630 is 0.4375 inch, which the rulers show as 0.44.
        { muInches, 600, NotSet, {}, 634 },
        { muInches, -600, NotSet, {}, -634 },
        { muInches, 600, NotSet, { 610 }, 610 },
        { muInches, 600, 610, {}, 610 },
        { muCentimetres, 1000, NotSet, {}, 992 }, // 14 eighths of a centimetre
        { muMillimetres, 1000, NotSet, {}, 1020 },
        { 9, 1000, NotSet, {}, 1020 }, // an unknown unit is millimetres
        { muPicas, 1000, NotSet, {}, 960 },
        { muPoints, 629, NotSet, {}, 600 },
        { muPoints, 629, NotSet, { 700 }, 700 },      // 71 twips away: under 96
        { muPoints, 629, NotSet, { 730 }, 600 },      // 101 twips away
        { muPoints, 629, NotSet, { 680, 640 }, 640 }, // the nearest candidate
        { muPoints, 629, 700, { NotSet, 680 }, 680 }, // unset entries are skipped
    };
    for (const auto& c : cases) {
        // SnapToGrid reads the unit from the global options, so each case sets it first.
        GetOptions().General.Measurements = c.Unit;
        EXPECT_EQ(SnapToGrid(c.Value, c.Extra, c.List, TCheckAltKey::No), c.Result)
            << "unit " << int(c.Unit) << ", value " << c.Value;
        // Without a GUI no key is down, so asking about Alt changes nothing.
        EXPECT_EQ(SnapToGrid(c.Value, c.Extra, c.List, TCheckAltKey::Yes), c.Result);
    }
}

TEST(IndexEntryTexts, LevelByLevelCaseOnlyBreaksTies)
{
    const struct
    {
        std::u16string_view A;
        std::u16string_view B;
        int32_t Order;
    } cases[] = {
        { u"apple", u"Banana", -1 },
        { u"Fruit:apple", u"Fruit:banana", -1 },
        { u"Fruit", u"Fruit:apple", -1 }, // the entry before its subentries
        { u"Zebra", u"apple:zebra", 1 },  // the first level decides
        { u"résumé", u"resume", 1 },      // accents count
        { u"a:b", u"a:b", 0 },
        { u"", u"", 0 },
    };
    // Every case is also checked with its arguments swapped, so the comparison has to be
    // antisymmetric.
    for (const auto& c : cases) {
        EXPECT_EQ(CompareIndexEntryTexts(c.A, c.B), c.Order);
        EXPECT_EQ(CompareIndexEntryTexts(c.B, c.A), -c.Order);
    }
    // Case alone still gives a non-zero result, so entries that differ only in case keep a fixed
    // order.
    EXPECT_NE(CompareIndexEntryTexts(u"apple", u"Apple"), 0);
}

TEST(IndexEntryTexts, SortsAListByIndex)
{
    const std::vector<std::u16string> list { u"b", u"A:b", u"a", u"A", u"a:c" };
    std::vector<int32_t> order(list.size());
    // The sort works on indexes, which exercises the list overload that compares list[i] with
    // list[j].
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t i, int32_t j) { return CompareIndexEntryTexts(list, i, j) < 0; });
    // Case decides within the first level before the second level is looked at.
    // Which case comes first is the locale's choice.
    const bool smallFirst = CompareIndexEntryTexts(u"a", u"A") < 0;
    // With small letters first, the order is a, a:c, A, A:b, b. Both a entries come before both A
    // entries, because case is settled at the first level before any second level is compared.
    const std::vector<int32_t> expected = smallFirst ? std::vector<int32_t> { 2, 4, 3, 1, 0 }
                                                     : std::vector<int32_t> { 3, 1, 2, 4, 0 };
    EXPECT_EQ(order, expected);
    EXPECT_EQ(CompareIndexEntryTexts(list, 0, 99), 1); // outside the list: empty text
}

class AdaptColorTest : public testing::Test
{
protected:
    // Resets the scheme and applies it again, because the colour manager picks up a change to the
    // options only when ApplyUserScheme runs.
    void TearDown() override
    {
        GetOptions().ColorScheme = {};
        GetColorManager().ApplyUserScheme();
    }

    // A scheme whose page background (slot 3) is black.
    static void UseBlackPage()
    {
        GetOptions().ColorScheme.Colors = "FFFFFFFFFFFFFFFFFFFFFFFF00000000";
        GetColorManager().ApplyUserScheme();
    }
};

TEST_F(AdaptColorTest, AutomaticBackgroundIsThePageWithSmartColours)
{
    // On the default page an automatic background leaves the colour as it is.
    EXPECT_EQ(AdaptColorToBackground(0x3000FF, ColorAuto), 0x3000FF); // white page
    UseBlackPage();
    // On a black page, black text over an automatic background turns white.
    EXPECT_EQ(AdaptColorToBackground(0x000000, ColorAuto), 0xFFFFFF);
    EXPECT_EQ(AdaptColorToBackground(0x000000, NotSet), 0xFFFFFF); // no shading shows the page

    // With SmartColors off an automatic background no longer adapts, but an explicit black
    // background still turns black text white.
    GetOptions().ColorScheme.SmartColors = 0;
    EXPECT_EQ(AdaptColorToBackground(0x000000, ColorAuto), 0x000000);
    EXPECT_EQ(AdaptColorToBackground(0x000000, 0x000000), 0xFFFFFF); // a real background
}

TEST(ScopeList, EachScopeOnceWithItsName)
{
    // Duplicates are added only once, and codes with no scope name, here 9 and NoApplyToScope, are
    // left out. Entries keep the order in which they first appear.
    std::vector<TScopeListEntry> list;
    for (const int32_t code : { int32_t(atThisSection), int32_t(atWholeDocument),
                                int32_t(atThisSection), 9, NoApplyToScope })
        AddScopeListEntry(list, code);
    const std::vector<TScopeListEntry> expected { { "This section", atThisSection },
                                                  { "Whole document", atWholeDocument } };
    EXPECT_EQ(list, expected);

    const char* names[] = { "Whole document", "This point forward", "Selected text", "This section",
                            "Selected sections" };
    // Codes 0 to 4 each have a name; any other code, such as -1, gives an empty string.
    for (int32_t code = 0; code < 5; ++code)
        EXPECT_EQ(ApplyToScopeName(code), names[code]);
    EXPECT_EQ(ApplyToScopeName(-1), "");
}

} // namespace
