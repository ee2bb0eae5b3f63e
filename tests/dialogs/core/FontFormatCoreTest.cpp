/*
 * Tests the font dialog's helpers on TCharFormat records: three-state check boxes mapped to
 * attribute values and back, and the rules SetCharCheck applies so that setting one box clears or
 * adjusts others. It also covers signed spacing kinds, size and spacing edit conversions, the
 * underline list, the language of the returned record, and preview text. Box picks an entry of
 * FontCheckBoxes by attribute and on-value, so tests set attributes through the same table the
 * dialog uses. Plain starts each record with automatic colour.
 */
#include "dialogs/FontFormatCore.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// VertPosition has two boxes, told apart by their on-values 1 and 2. Throws logic_error so that a
// missing table entry fails the test loudly.
const TFontCheckBox& Box(TCharAttr field, int32_t onValue = 1)
{
    for (const TFontCheckBox& box : FontCheckBoxes)
        if (box.Field == field && box.OnValue == onValue)
            return box;
    throw std::logic_error("no such box");
}

TCharFormat Plain()
{
    TCharFormat f;
    // Colour starts automatic because the relief rules change it and are checked against
    // ColorAuto.
    f[TCharAttr::Color] = ColorAuto;
    return f;
}

TEST(FontFormatCoreTest, CheckStatesRoundTrip)
{
    // NotSet reads as grey, the box's own on-value as checked, and any other set value as
    // unchecked.
    EXPECT_EQ(CharCheckState(NotSet, 1), TCheckState::Grayed);
    EXPECT_EQ(CharCheckState(2, 2), TCheckState::Checked);
    EXPECT_EQ(CharCheckState(1, 2), TCheckState::Unchecked); // superscript seen by Subscript
    // CharCheckValue inverts CharCheckState for each of the three states.
    for (TCheckState s : { TCheckState::Unchecked, TCheckState::Checked, TCheckState::Grayed })
        EXPECT_EQ(CharCheckState(CharCheckValue(s, 2), 2), s);
}

TEST(FontFormatCoreTest, SuperscriptThenSubscriptLeavesSubscript)
{
    TCharFormat f = Plain();
    // Both boxes write the same attribute, so checking subscript replaces superscript's 1 with 2.
    SetCharCheck(f, Box(TCharAttr::VertPosition, 1), TCheckState::Checked, 0);
    SetCharCheck(f, Box(TCharAttr::VertPosition, 2), TCheckState::Checked, 0);
    EXPECT_EQ(f[TCharAttr::VertPosition], 2);
    EXPECT_EQ(CharCheckState(f[TCharAttr::VertPosition], 1), TCheckState::Unchecked);
}

TEST(FontFormatCoreTest, StrikeKindsExcludeEachOther)
{
    TCharFormat f = Plain();
    f[TCharAttr::Strike] = 1;
    // Checking double strike clears single strike, and the reverse holds too.
    SetCharCheck(f, Box(TCharAttr::DoubleStrike), TCheckState::Checked, 0);
    EXPECT_EQ(f[TCharAttr::Strike], 0);
    SetCharCheck(f, Box(TCharAttr::Strike), TCheckState::Checked, 0);
    EXPECT_EQ(f[TCharAttr::DoubleStrike], 0);
    EXPECT_EQ(f[TCharAttr::Strike], 1);
}

TEST(FontFormatCoreTest, CapsRule)
{
    struct TCase
    {
        TCheckState State;
        uint8_t Flags;
        int32_t OtherAfter; // all caps, starting checked
    };
    // AllCaps starts at 1. Checking small caps clears it. Unchecking leaves it at 1, unless
    // FontDlgUnsetAllowed is given, in which case it becomes 0. Grey leaves it at 1 without the
    // flag and makes it NotSet with the flag.
    const TCase cases[] {
        { TCheckState::Checked, 0, 0 },
        { TCheckState::Unchecked, 0, 1 },
        { TCheckState::Unchecked, FontDlgUnsetAllowed, 0 },
        { TCheckState::Grayed, 0, 1 },
        { TCheckState::Grayed, FontDlgUnsetAllowed, NotSet },
    };
    for (const TCase& c : cases) {
        // Packs state and flags into one number for the failure message, for example 21 for grey
        // with the flag.
        SCOPED_TRACE(static_cast<int>(c.State) * 10 + c.Flags);
        TCharFormat f = Plain();
        f[TCharAttr::AllCaps] = 1;
        SetCharCheck(f, Box(TCharAttr::SmallCaps), c.State, c.Flags);
        EXPECT_EQ(f[TCharAttr::AllCaps], c.OtherAfter);
    }
}

TEST(FontFormatCoreTest, ReliefRule)
{
    constexpr int32_t White = 0xFFFFFF;
    TCharFormat f = Plain();
    f[TCharAttr::Shadow] = 1;
    // Emboss turns automatic text white and clears shadow.
    SetCharCheck(f, Box(TCharAttr::Emboss), TCheckState::Checked, 0);
    EXPECT_EQ(f[TCharAttr::Color], White);
    EXPECT_EQ(f[TCharAttr::Shadow], 0);
    // Engrave clears emboss and keeps the white colour.
    SetCharCheck(f, Box(TCharAttr::Engrave), TCheckState::Checked, 0);
    EXPECT_EQ(f[TCharAttr::Emboss], 0);
    EXPECT_EQ(f[TCharAttr::Color], White);
    // Unchecking the last relief gives automatic colour back.
    SetCharCheck(f, Box(TCharAttr::Engrave), TCheckState::Unchecked, 0);
    EXPECT_EQ(f[TCharAttr::Color], ColorAuto);

    // Grey (unset) relief also gives the colour back; an explicit red stays red.
    f[TCharAttr::Color] = White;
    SetCharCheck(f, Box(TCharAttr::Emboss), TCheckState::Grayed, FontDlgUnsetAllowed);
    EXPECT_EQ(f[TCharAttr::Color], ColorAuto);
    f[TCharAttr::Color] = 0x0000FF;
    SetCharCheck(f, Box(TCharAttr::Emboss), TCheckState::Checked, 0);
    EXPECT_EQ(f[TCharAttr::Color], 0x0000FF);

    // Shadow after emboss clears emboss and makes white text automatic again.
    f[TCharAttr::Color] = White;
    SetCharCheck(f, Box(TCharAttr::Shadow), TCheckState::Checked, 0);
    EXPECT_EQ(f[TCharAttr::Emboss], 0);
    EXPECT_EQ(f[TCharAttr::Color], ColorAuto);
    // A grey shadow touches nothing else.
    f[TCharAttr::Engrave] = 1;
    SetCharCheck(f, Box(TCharAttr::Outline), TCheckState::Grayed, FontDlgUnsetAllowed);
    EXPECT_EQ(f[TCharAttr::Engrave], 1);
}

TEST(FontFormatCoreTest, SignedKinds)
{
    struct TCase
    {
        int32_t Current;
        int32_t Kind;
        int32_t Expected;
    };
    // Kind 1 gives a positive amount and 2 a negative one. From 0 or NotSet the default magnitude
    // of 20 is used; a nonzero current value keeps its magnitude, for example 60 becomes -60. Kind
    // 0 gives 0.
    const TCase cases[] {
        { 0, 1, 20 },        { 0, 2, -20 },       { NotSet, 1, 20 }, { NotSet, 2, -20 },
        { 60, 2, -60 },      { -60, 1, 60 },      { 60, 0, 0 },      { NotSet, 0, 0 },
        { -20000, 2, -20000 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Current);
        EXPECT_EQ(SignedKindValue(c.Current, c.Kind, DefaultCharSpacingTwips), c.Expected);
    }
    // SignedKindOf is the inverse: NotSet gives -1, zero 0, positive 1, negative 2.
    EXPECT_EQ(SignedKindOf(NotSet), -1);
    EXPECT_EQ(SignedKindOf(0), 0);
    EXPECT_EQ(SignedKindOf(3), 1);
    EXPECT_EQ(SignedKindOf(-3), 2);
    // Expanded from 0 and then Compressed.
    EXPECT_EQ(SignedKindValue(SignedKindValue(0, 1, 20), 2, 20), -20);
}

TEST(FontFormatCoreTest, Conversions)
{
    // Size edits are in tenths of a point and the record holds half points.
    EXPECT_EQ(HalfPointsToSizeEdit(24), 120); // 12.0 pt
    struct TCase
    {
        int32_t Edit;
        int32_t HalfPoints;
    };
    // 12.3 pt is nearer 12.5 than 12; 12.2 nearer 12.
    for (const TCase& c : { TCase { 120, 24 }, TCase { 123, 25 }, TCase { 122, 24 },
                            TCase { 10, 2 }, TCase { 10000, 2000 } })
        EXPECT_EQ(SizeEditToHalfPoints(c.Edit), c.HalfPoints) << c.Edit;
    // 1.00 pt = 20 twips; -0.50 pt = -10 twips; 0.03 pt rounds to 1 twip (0.6).
    EXPECT_EQ(SpacingEditToTwips(100), 20);
    EXPECT_EQ(SpacingEditToTwips(-50), -10);
    EXPECT_EQ(SpacingEditToTwips(3), 1);
    EXPECT_EQ(SpacingEditToTwips(-3), -1);
    EXPECT_EQ(TwipsToSpacingEdit(-20000), -100000);

    TCharFormat f = Plain();
    f[TCharAttr::Size] = 32;
    // Kerning follows the font size when it is set, and is 20 when the size is NotSet.
    EXPECT_EQ(KerningOnValue(f), 32);
    f[TCharAttr::Size] = NotSet;
    EXPECT_EQ(KerningOnValue(f), 20);
}

TEST(FontFormatCoreTest, UnderlineListCoversEveryKindOnce)
{
    // Values missing from the list, NotSet among them, give -1.
    EXPECT_EQ(UnderlineKindIndex(0), 0);
    EXPECT_EQ(UnderlineKindIndex(43), 17);
    EXPECT_EQ(UnderlineKindIndex(NotSet), -1);
    EXPECT_EQ(UnderlineKindIndex(5), -1);
    // Each entry maps back to its own position, so no value appears twice.
    for (size_t i = 0; i < UnderlineKindList.size(); ++i)
        EXPECT_EQ(UnderlineKindIndex(UnderlineKindList[i].Value), static_cast<int32_t>(i));
}

TEST(FontFormatCoreTest, TheRecordReturnedNeverSetsTheLanguage)
{
    TCharFormat f = Plain();
    f[TCharAttr::Language] = 1031;
    // Whatever language the record held, FinishFontDialogRecord resets it to NotSet.
    FinishFontDialogRecord(f);
    EXPECT_EQ(f[TCharAttr::Language], NotSet);
}

TEST(FontFormatCoreTest, PreviewSample)
{
    struct TCase
    {
        std::u16string_view Caller, Selected, Font, Expected;
    };
    // Non-blank caller text wins. Otherwise the selection up to its first \r is used, trimmed.
    // Otherwise the trimmed font name, and "Preview" when all of them are blank.
    const TCase cases[] {
        { u"*", u"word", u"Arial", u"*" },
        { u"  ", u"  two words \rsecond", u"Arial", u"two words" },
        { u"", u"\rsecond", u"Arial", u"Arial" },
        { u"", u"", u"", u"Preview" },
        { u"", u" \t ", u"  ", u"Preview" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PreviewSampleText(c.Caller, c.Selected, c.Font), c.Expected);

    // Spaces become no-break spaces, and PreviewFrameLength units frame each side.
    const std::u16string line = PreviewLineText(u"a b");
    EXPECT_EQ(line.find(u' '), std::u16string::npos);
    EXPECT_EQ(line.substr(PreviewFrameLength, 3), u"a\u00A0b");
    EXPECT_EQ(line.size(), 3 + 2 * static_cast<size_t>(PreviewFrameLength));
}

TEST(FontFormatCoreTest, PreviewTextScopeClearsOnExit)
{
    {
        // The scope sets the shared preview text for its lifetime and empties it on exit.
        TFontPreviewTextScope scope(u"iv");
        EXPECT_EQ(FontPreviewText(), u"iv");
    }
    EXPECT_TRUE(FontPreviewText().empty());
}

} // namespace
