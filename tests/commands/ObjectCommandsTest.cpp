/*
 * Tests the section commands on a three-section document, and the picture and horizontal-line
 * commands on a paragraph that holds one of each. Commands run by number through the fixture's
 * command manager: a test checks IsCommandEnabled, runs ExecuteCommand, inspects the layout,
 * widths, caret or selection, and usually undoes once to show the command was a single step. The
 * fake Sections page supplies the highlighted section and records what a command remembered or
 * showed. THorizontalLineDialogFake is the field dialog only while it exists, and it writes a
 * width the test chooses.
 */
#include "SectionCommandsTestSupport.h"
#include "commands/FieldDialogServices.h"
#include "model/DocObject.h"
#include "model/FormatDescriptions.h"
#include "model/UndoNames.h"

#include <memory>

#include <string>

#include <gtest/gtest.h>

namespace {

// "one§|two§|three": three sections, the first two ending with a next-page break.
class ObjectCommandsTest : public SectionCommandsTest
{
protected:
    ObjectCommandsTest() { BuildThree(); }
    // Both format clipboards are process-wide and the format brush test fills the font one;
    // resetting them keeps later tests from starting with a brush present.
    ~ObjectCommandsTest() override
    {
        FontFormatClipboard() = TFontFormatClipboard {};
        ParFormatClipboard().Present = false;
    }
    // Rebuilds the document from scratch, so a loop can call it again to give every case the same
    // three sections.
    void BuildThree()
    {
        BuildSectionsOfWidths(
            { { "one", sbNextPage }, { "two", sbNextPage }, { "three", LastSection } });
    }
};

TEST_F(ObjectCommandsTest, BreakKindsChangeTheBreakAtTheCaret)
{
    // Commands 15650 to 15653 set the caret's section break kind to the command minus 15650; for
    // example 15652 gives kind 2. The first section keeps sbNextPage, so only the caret's section
    // changes.
    for (int32_t command = 15650; command <= 15653; ++command) {
        PlaceCaret(1, 1);
        ASSERT_TRUE(manager.IsCommandEnabled(command)) << command;
        manager.ExecuteCommand(command);
        EXPECT_EQ(SectionOf(1).Format.BreakKind, command - 15650) << command;
        EXPECT_EQ(SectionOf(0).Format.BreakKind, sbNextPage) << command;
    }
    // One undo reverts only the last command, 15653, leaving the kind 15652 set; the expectation
    // calls that kind sbEvenPage.
    doc.Undo(true);
    EXPECT_EQ(SectionOf(1).Format.BreakKind, sbEvenPage);

    // With the Sections page in front, its highlighted section is remembered.
    page.PageCurrent = true;
    page.Highlighted = 2;
    manager.ExecuteCommand(15650);
    EXPECT_EQ(page.Remembered, 2);
}

TEST_F(ObjectCommandsTest, MergingSectionsKeepsTheFormatTheCommandNames)
{
    struct TCase
    {
        int32_t Command;
        int32_t Highlighted;
        const char* Layout;
        const char* Widths;
    };
    const TCase cases[] = {
        // At the caret's break (the second section's): the next section joins it and
        // takes its format, or the caret's section takes the next one's.
        { 15641, -1, "one§|two|three", "01" },
        { 15642, -1, "one§|two|three", "02" },
        // The highlighted (second) section with the previous one keeps the previous
        // one's format; with the next one it takes the next one's.
        { 15662, 1, "one|two§|three", "02" },
        { 15663, 1, "one§|two|three", "02" },
    };
    // Each case rebuilds the sections so an earlier case cannot carry over. Widths lists, per
    // section, which original section's format it carries, so "02" means the merged section took
    // the third one's format. The closing undo must restore both strings in one call.
    for (const TCase& c : cases) {
        BuildThree();
        page.Highlighted = c.Highlighted;
        PlaceCaret(1, 0);
        ASSERT_TRUE(manager.IsCommandEnabled(c.Command)) << c.Command;
        manager.ExecuteCommand(c.Command);
        EXPECT_EQ(Layout(), c.Layout) << c.Command;
        EXPECT_EQ(Widths(), c.Widths) << c.Command;
        doc.Undo(true);
        EXPECT_EQ(Layout(), "one§|two§|three") << c.Command;
        EXPECT_EQ(Widths(), "012") << c.Command;
    }
}

TEST_F(ObjectCommandsTest, DeletingASectionTakesItsTextAndBreakInOneStep)
{
    // Highlighted 1 removes the middle section; a single undo brings back its text and its break
    // together, which shows the deletion is one step.
    page.Highlighted = 1;
    ASSERT_TRUE(manager.IsCommandEnabled(15664));
    manager.ExecuteCommand(15664);
    EXPECT_EQ(Layout(), "one§|three");
    EXPECT_EQ(Widths(), "02");
    EXPECT_EQ(window.Focused, 1);
    doc.Undo(true);
    EXPECT_EQ(Layout(), "one§|two§|three");
    EXPECT_EQ(Widths(), "012");
}

TEST_F(ObjectCommandsTest, DeletingTheLastSectionLeavesThePreviousOneLastWithItsSettings)
{
    // Removing the last section drops the break after "two", so that section becomes last while
    // keeping its own format, giving widths "01".
    page.Highlighted = 2;
    manager.ExecuteCommand(15664);
    EXPECT_EQ(Layout(), "one§|two");
    EXPECT_EQ(Widths(), "01");
    doc.Undo(true);
    EXPECT_EQ(Layout(), "one§|two§|three");
    EXPECT_EQ(Widths(), "012");
}

TEST_F(ObjectCommandsTest, SectionPropertiesShowTheCaretsSectionOnTheSectionsPage)
{
    // The caret sits in paragraph 1, so the page is told to remember and show section 1.
    PlaceCaret(1, 2);
    ASSERT_TRUE(manager.IsCommandEnabled(15643));
    manager.ExecuteCommand(15643);
    EXPECT_EQ(page.Remembered, 1);
    EXPECT_EQ(page.PageShown, 1);
}

TEST_F(ObjectCommandsTest, TheSectionsPageMovesTheCaretToAndSelectsTheHighlightedSection)
{
    // The caret starts in paragraph 0, outside the highlighted section, so 15660 moves it to
    // offset 0 of paragraph 2.
    page.Highlighted = 2;
    PlaceCaret(0, 1);
    manager.ExecuteCommand(15660);
    EXPECT_EQ(doc.Caret.Paragraph, 2);
    EXPECT_EQ(doc.Caret.Offset, 0);

    // Already inside: 15660 leaves the caret, 15675 goes to the start.
    PlaceCaret(2, 3);
    manager.ExecuteCommand(15660);
    EXPECT_EQ(doc.Caret.Offset, 3);
    manager.ExecuteCommand(15675);
    EXPECT_EQ(doc.Caret.Offset, 0);

    // The whole section stays selected, caret and anchor at its start.
    page.Highlighted = 1;
    // The selection spans paragraph 1 from offset 0 to its full length while the caret and anchor
    // both stay at offset 0.
    manager.ExecuteCommand(15661);
    ASSERT_TRUE(doc.HasSelection());
    EXPECT_TRUE(RangesEqual(doc.Selection->Item(0), Range(1, 0, 1, doc.Par(1)->Length())));
    EXPECT_EQ(doc.Caret.Paragraph, 1);
    EXPECT_EQ(doc.Caret.Offset, 0);
    EXPECT_EQ(doc.Anchor.Paragraph, 1);
    EXPECT_EQ(doc.Anchor.Offset, 0);
    EXPECT_EQ(window.Focused, 4);
}

TEST_F(ObjectCommandsTest, TheFormatBrushFormatsTheSelectionAndEndsIt)
{
    // Paragraphs replaces the sections' text with "alpha beta". The clipboard format is unset
    // except Bold, so only bold is applied: offset 2 lies inside the selected "alpha" (0 to 5) and
    // offset 7 lies in the unselected "beta".
    Paragraphs({ "alpha beta" });
    FontFormatClipboard().Present = true;
    FontFormatClipboard().Format = UnsetCharFormat();
    FontFormatClipboard().Format[TCharAttr::Bold] = 1;
    Select(0, 0, 0, 5);
    ASSERT_TRUE(manager.IsCommandEnabled(15550));
    manager.ExecuteCommand(15550);
    TCharFormat format;
    doc.GetCharFormatInPar(0, 2, format);
    EXPECT_EQ(format[TCharAttr::Bold], 1);
    doc.GetCharFormatInPar(0, 7, format);
    EXPECT_EQ(format[TCharAttr::Bold], 0);
    EXPECT_FALSE(doc.HasSelection());

    // A palette entry applied through the brush keeps its selection.
    doc.Undo(true);
    Select(0, 0, 0, 5);
    // The flag is set for this one command and cleared straight after, so it does not affect later
    // commands the manager runs.
    manager.Flags |= TCommandManager::cfApplyingPaletteEntry;
    manager.ExecuteCommand(15550);
    manager.Flags &= ~static_cast<uint32_t>(TCommandManager::cfApplyingPaletteEntry);
    EXPECT_TRUE(doc.HasSelection());
}

TEST_F(ObjectCommandsTest, CommandsOfAbsentDialogsAndPagesStayDisabled)
{
    // Without a Sections page these commands stay disabled even with a highlighted section and a
    // placed caret; installing the page again re-enables 15664.
    SetSectionsPageServices(nullptr);
    page.Highlighted = 1;
    PlaceCaret(1, 0);
    for (const int32_t command : { 15000, 15500, 15600, 15643, 15660, 15664 })
        EXPECT_FALSE(manager.IsCommandEnabled(command)) << command;
    SetSectionsPageServices(&page);
    EXPECT_TRUE(manager.IsCommandEnabled(15664));
}

// A horizontal-line dialog that makes every line as wide as it is told.
class THorizontalLineDialogFake : public TFieldDialogServices
{
public:
    // Registers itself on construction and unregisters on destruction, so a test only needs a
    // local instance; copying is deleted so a single object owns the registration.
    THorizontalLineDialogFake() { SetFieldDialogServices(this); }
    ~THorizontalLineDialogFake() override { SetFieldDialogServices(nullptr); }
    THorizontalLineDialogFake(const THorizontalLineDialogFake&) = delete;
    THorizontalLineDialogFake& operator=(const THorizontalLineDialogFake&) = delete;

    bool HasEditHorizontalLine() const override { return true; }
    // Keeps the width it was offered and writes NewWidth into spWidthHR, always answering OK.
    bool EditHorizontalLine(TDocObjFormatParams& params, int32_t width) override
    {
        ShownWidth = width;
        params.SetProp(spWidthHR, NewWidth);
        return true;
    }

    int32_t NewWidth { 0 };
    int32_t ShownWidth { 0 };
};

// "before" and "x", a picture, "y", a horizontal line, "z".
class PictureCommandsTest : public SectionCommandsTest
{
protected:
    PictureCommandsTest()
    {
        // Paragraph 1 becomes "x", picture, "y", line, "z": the picture sits at offset 1, the line
        // at offset 3, and the length is 5. The flags are set by hand to mark that the paragraph
        // holds an object and a horizontal rule.
        Paragraphs({ "before", "" });
        auto picture = std::make_unique<TDocObject>(&doc);
        // The raw pointer is taken before the move, because the unique_ptr is empty once
        // ObjectTable owns the object.
        pictureObject = picture.get();
        const int32_t pictureId = doc.ObjectTable.Add(std::move(picture));
        auto rule = std::make_unique<TDocObject>(&doc);
        // The line starts 1440 wide, the value the undo in the line-format test must restore.
        rule->Format.SetProp(spWidthHR, 1440);
        ruleObject = rule.get();
        const int32_t ruleId = doc.ObjectTable.Add(std::move(rule));
        TParagraphBuilder(*doc.Par(1))
            .Text("x")
            .Tag(tkPicture, pictureId)
            .Text("y")
            .Tag(tkOleObject, ruleId)
            .Text("z")
            .End();
        doc.Par(1)->Flags |= TPar::pfHasObject | TPar::pfHasHorzRule;
        Settle();
    }

    TDocObject* pictureObject { nullptr };
    TDocObject* ruleObject { nullptr };
};

TEST_F(PictureCommandsTest, SelectsAndDeletesThePicturesOrTheLinesOfTheSelection)
{
    struct TCase
    {
        int32_t Select;
        int32_t Delete;
        TTextRange Selected;
        int32_t KeptCharacter; // the object character that stays, at offset 2
    };
    // The picture commands select offsets 1 to 2 and the line commands select offsets 3 to 4;
    // either delete shortens paragraph 1 by exactly one character.
    const TCase cases[] = {
        { 15045, 15047, Range(1, 1, 1, 2), 'y' },
        { 15115, 15120, Range(1, 3, 1, 4), 'y' },
    };
    for (const TCase& c : cases) {
        // The selection runs from offset 2 of "before" to the end of paragraph 1, covering both
        // objects, yet each command keeps only the object of its own kind.
        Select(0, 2, 1, 5);
        ASSERT_TRUE(manager.IsCommandEnabled(c.Select)) << c.Select;
        manager.ExecuteCommand(c.Select);
        ASSERT_EQ(doc.Selection->Count(), 1) << c.Select;
        EXPECT_TRUE(RangesEqual(doc.Selection->Item(0), c.Selected)) << c.Select;
        EXPECT_TRUE(doc.PositionInSelection(doc.Caret)) << c.Select;

        const int32_t length = doc.Par(1)->Length();
        Select(0, 2, 1, 5);
        manager.ExecuteCommand(c.Delete);
        EXPECT_EQ(doc.Par(1)->Length(), length - 1) << c.Delete;
        doc.Undo(true);
        EXPECT_EQ(doc.Par(1)->Length(), length) << c.Delete;

        // A selection without objects of the kind is text the user chose: it stays.
        Select(0, 1, 0, 4);
        const std::string text = Text();
        manager.ExecuteCommand(c.Delete);
        EXPECT_EQ(Text(), text) << c.Delete;
        EXPECT_TRUE(RangesEqual(doc.Selection->Item(0), Range(0, 1, 0, 4))) << c.Delete;
    }
}

TEST_F(PictureCommandsTest, HorizontalLineFormatGoesToEverySelectedLineAsOneNamedStep)
{
    THorizontalLineDialogFake lineDialog;
    lineDialog.NewWidth = 2880;
    Select(1, 0, 1, 5);
    ASSERT_TRUE(manager.IsCommandEnabled(15110));
    manager.ExecuteCommand(15110);
    EXPECT_EQ(ruleObject->Format.GetProp(spWidthHR), 2880);
    // The dialog must be offered the section's text width: page width minus the left and right
    // margins.
    const TPageParams& page = doc.SectionAt(1)->PageParams;
    EXPECT_EQ(lineDialog.ShownWidth, page[TPageParams::ppWidth] -
                                         page[TPageParams::ppLeftMargin] -
                                         page[TPageParams::ppRightMargin]);
    ASSERT_TRUE(doc.LastStep());
    EXPECT_EQ(doc.LastStep()->UndoName, unHorizontalLine);
    // After the step is recorded the override is back to NoUndoNameOverride, so later steps keep
    // their own names.
    EXPECT_EQ(doc.UndoNameOverride, NoUndoNameOverride);
    doc.Undo(true);
    EXPECT_EQ(ruleObject->Format.GetProp(spWidthHR), 1440);
}

} // namespace
