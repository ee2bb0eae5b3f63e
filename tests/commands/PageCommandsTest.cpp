/*
 * Tests the page commands on a two-section document whose first section is portrait and whose
 * second is landscape, run through the shared command manager by the file command executor. Turn
 * sets width, height and orientation together so they agree, and Orientations reads them back as
 * one letter per section, giving "?" when the flag and the measures disagree. The tests cover the
 * orientation toggle on each section of the selection, page settings applied to the scope the
 * dialog returns, the caret section's page number format, and inserting page numbers, which is
 * only enabled while its dialog is installed.
 */
#include "SectionCommandsTestSupport.h"
#include "commands/FileCommands.h"
#include "foundation/CommandNumbers.h"
#include "model/PageNumbersDialog.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using P = TPageParams;

constexpr int32_t ShortSide = 12240;
constexpr int32_t LongSide = 15840;

// "one§|two": a portrait section and a landscape one.
class PageCommandsTest : public SectionCommandsTest
{
protected:
    PageCommandsTest()
    {
        // Registers fileCommands for the File range so that cmTogglePageOrientation and
        // cmPageSettings reach an executor.
        manager.SetExecutor(TCommandRange::File, &fileCommands);
        BuildSectionsOfWidths({ { "one", sbNextPage }, { "two", LastSection } });
        Turn(0, false);
        Turn(1, true);
    }

    void Turn(int32_t section, bool landscape)
    {
        // The section index is used without a check, so the section must already exist in
        // SortedSections.
        TPageParams& page = doc.SortedSections[static_cast<size_t>(section)]->PageParams;
        page[P::ppWidth] = landscape ? LongSide : ShortSide;
        page[P::ppHeight] = landscape ? ShortSide : LongSide;
        page[P::ppOrientation] = landscape ? 1 : 0;
    }

    // "P" or "L" per section, checking that the measures agree with the flag.
    std::string Orientations()
    {
        doc.UpdateSectionBounds();
        std::string text;
        for (const TSection* section : doc.SortedSections) {
            const TPageParams& page = section->PageParams;
            // Only the low byte of ppOrientation counts as the flag; for example 0x100 reads as
            // portrait.
            const bool landscape = (page[P::ppOrientation] & 0xFF) != 0;
            const bool wide = page[P::ppWidth] > page[P::ppHeight];
            text += landscape == wide ? (landscape ? "L" : "P") : "?";
        }
        return text;
    }

    TFileCommands fileCommands;
};

TEST_F(PageCommandsTest, EachSectionOfTheScopeTurnsFromItsOwnOrientation)
{
    ASSERT_EQ(Orientations(), "PL");
    // The selection runs from section 0 into section 1, and each section flips from its own
    // orientation, so "PL" becomes "LP" rather than both taking one orientation.
    Select(0, 1, 1, 2);
    ASSERT_TRUE(manager.IsCommandEnabled(cmTogglePageOrientation));
    manager.ExecuteCommand(cmTogglePageOrientation);
    EXPECT_EQ(Orientations(), "LP");

    // One step takes both back, and gives them again.
    doc.Undo(true);
    EXPECT_EQ(Orientations(), "PL");
    doc.Redo();
    EXPECT_EQ(Orientations(), "LP");

    // The caret alone turns its own section only.
    PlaceCaret(1, 1);
    manager.ExecuteCommand(cmTogglePageOrientation);
    EXPECT_EQ(Orientations(), "LL");
}

TEST_F(PageCommandsTest, PageSettingsApplyTheDialogsPageToItsScope)
{
    PlaceCaret(1, 1);
    ASSERT_TRUE(manager.IsCommandEnabled(cmPageSettings));
    // The answer sets a 2880 left margin and widens the scope to the whole document, although the
    // caret is only in section 1.
    const auto widenLeftMargin = [](TPageParams& page, int32_t& scope, TTextRange&) {
        page[P::ppLeftMargin] = 2880;
        scope = atWholeDocument;
    };
    dialogs.PageAnswer = widenLeftMargin;
    manager.ExecuteCommand(cmPageSettings);
    ASSERT_TRUE(dialogs.ShownPage);
    EXPECT_EQ((*dialogs.ShownPage)[P::ppWidth], LongSide); // the caret's section was shown
    for (const TSection* section : doc.SortedSections)
        EXPECT_EQ(section->PageParams[P::ppLeftMargin], 2880);
    doc.Undo(true);
    EXPECT_NE(doc.SortedSections[0]->PageParams[P::ppLeftMargin], 2880);

    // A range from the dialog limits "This section" to it; Cancel changes nothing.
    dialogs.PageAnswer = [](TPageParams& page, int32_t& scope, TTextRange& range) {
        page[P::ppLeftMargin] = 1000;
        scope = atThisSection;
        range = TTextRange { .Start = { 0, 0 }, .End = { 0, 0 } };
    };
    manager.ExecuteCommand(cmPageSettings);
    doc.UpdateSectionBounds();
    EXPECT_EQ(doc.SortedSections[0]->PageParams[P::ppLeftMargin], 1000);
    EXPECT_NE(doc.SortedSections[1]->PageParams[P::ppLeftMargin], 1000);
    // With Ok false the answer still runs on the copy, yet section 1 must not receive the 2880
    // margin.
    dialogs.Ok = false;
    dialogs.PageAnswer = widenLeftMargin;
    manager.ExecuteCommand(cmPageSettings);
    EXPECT_NE(doc.SortedSections[1]->PageParams[P::ppLeftMargin], 2880);
}

TEST_F(PageCommandsTest, PageNumberingFormatEditsTheCaretsSection)
{
    doc.UpdateSectionBounds();
    TSection& second = *doc.SortedSections[1];
    second.PageNumberFormat = pnUpperRoman;
    second.PageNumberStart = 5;
    dialogs.NewNumbering = TPageNumbering { .Format = pnLowerLetters, .Start = 3 };
    // Kept so the test can show that the first section's start is left alone when the caret's
    // section is edited.
    const int32_t firstStart = doc.SortedSections[0]->PageNumberStart;

    PlaceCaret(1, 0);
    ASSERT_TRUE(manager.IsCommandEnabled(15700));
    manager.ExecuteCommand(15700);
    ASSERT_TRUE(dialogs.ShownNumbering);
    EXPECT_EQ(dialogs.ShownNumbering->Format, pnUpperRoman);
    EXPECT_EQ(dialogs.ShownNumbering->Start, 5);
    EXPECT_EQ(second.PageNumberFormat, pnLowerLetters);
    EXPECT_EQ(second.PageNumberStart, 3);
    EXPECT_EQ(doc.SortedSections[0]->PageNumberStart, firstStart);
    doc.Undo(true);
    EXPECT_EQ(second.PageNumberFormat, pnUpperRoman);

    // A cancelled dialog right after an undo must record nothing, otherwise the redo history would
    // be dropped.
    dialogs.Ok = false;
    manager.ExecuteCommand(15700);
    EXPECT_EQ(second.PageNumberFormat, pnUpperRoman);
    EXPECT_TRUE(doc.CanRedo()); // no step was recorded over the undone one
}

TEST_F(PageCommandsTest, InsertPageNumbersNeedsItsDialog)
{
    EXPECT_FALSE(manager.IsCommandEnabled(15750));
    // Any installed dialog enables the command, even one that refuses; resetting it to nullptr
    // keeps later tests from seeing it.
    SetPageNumbersDialog([](TPageNumbersOptions&) { return false; });
    EXPECT_TRUE(manager.IsCommandEnabled(15750));
    SetPageNumbersDialog(nullptr);
}

} // namespace
