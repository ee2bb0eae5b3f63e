/*
 * Tests the paragraph commands through the fixture's manager on paragraphs "one", "two" and
 * "three": toggles and steps on a selection, the format brush, copying and pasting paragraph
 * formats, list levels, and the paragraph, style manager and Styles page dialogs supplied by
 * fakes. A toggle picks its new value from what the selected paragraphs hold, changes both of them
 * in one step named unFormatParagraph, and leaves the third paragraph unchanged. With the format
 * brush as the tool the same commands edit ParFormatClipboard instead of the document, and the
 * dialog is told through its flags which format it is editing.
 */
#include "ParagraphCommandsTestSupport.h"
#include "editing/StyleListOperation.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/UndoNames.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A paragraph dialog that records how it was opened and answers with a scripted edit.
class TFakeParagraphDialog : public TParagraphDialogServices
{
public:
    bool HasParagraphFormatDialog() const override { return true; }
    // Records the flags, help topic and format it was opened with; when accepted it sets only a
    // 1440 right indent, so the tests can tell its edit apart from fields it left alone.
    bool ShowParagraphFormatDialog(TParFormat& format, const TPageParams&, uint8_t flags,
                                   int32_t helpTopic) override
    {
        ++Shown;
        Flags = flags;
        HelpTopic = helpTopic;
        Seen = format;
        if (!Accept)
            return false;
        format[TParAttr::RightIndent] = 1440;
        return true;
    }

    bool Accept { true };
    int32_t Shown { 0 };
    // 255 marks "never shown", so that a recorded 0 proves the command really passed flags 0.
    uint8_t Flags { 255 };
    int32_t HelpTopic { 0 };
    TParFormat Seen {};
};

// The Find and Replace window's two paragraph formats.
class TFindReplaceFormats : public TPanelServices
{
public:
    // Returns the member's address, so the command edits the Find or Replace format in place
    // instead of a copy.
    TParFormat* FindReplaceParFormat(bool replace) override { return replace ? &Replace : &Find; }

    TParFormat Find { UnsetParFormat() };
    TParFormat Replace { UnsetParFormat() };
};

class ParagraphCommandsTest : public ParagraphCommandsFixture
{
protected:
    ParagraphCommandsTest() { Paragraphs({ "one", "two", "three" }); }
};

TEST_F(ParagraphCommandsTest, TogglesSetTheFieldFromWhatTheSelectionHolds)
{
    struct TField
    {
        TParAttr Attr;
        int32_t Value;
    };
    struct TCase
    {
        const char* Name;
        int32_t Command;
        std::vector<TField> Before; // on both selected paragraphs
        std::vector<TField> After;
    };
    // Space before flips between 0 and 240, while space after on 120 is not "on" and goes to 240.
    // Before-and-after turns off only when both values are 240; with 240 and 0 it sets both to
    // 240.
    const TCase cases[] = {
        { "first line on a hanging indent",
          9170,
          { { TParAttr::FirstIndent, -360 }, { TParAttr::LeftIndent, 720 } },
          { { TParAttr::FirstIndent, 720 } } },
        { "first line on a first-line indent",
          9170,
          { { TParAttr::FirstIndent, 360 } },
          { { TParAttr::FirstIndent, 0 } } },
        { "space before on none", 9240, {}, { { TParAttr::SpaceBefore, 240 } } },
        { "space before on 240",
          9240,
          { { TParAttr::SpaceBefore, 240 } },
          { { TParAttr::SpaceBefore, 0 } } },
        { "space after on 120",
          9243,
          { { TParAttr::SpaceAfter, 120 } },
          { { TParAttr::SpaceAfter, 240 } } },
        { "before and after on 240 and 0",
          9246,
          { { TParAttr::SpaceBefore, 240 } },
          { { TParAttr::SpaceBefore, 240 }, { TParAttr::SpaceAfter, 240 } } },
        { "before and after on both 240",
          9246,
          { { TParAttr::SpaceBefore, 240 }, { TParAttr::SpaceAfter, 240 } },
          { { TParAttr::SpaceBefore, 0 }, { TParAttr::SpaceAfter, 0 } } },
        { "keep with next on", 9270, {}, { { TParAttr::KeepWithNext, 1 } } },
        { "widow control off",
          9273,
          { { TParAttr::WidowControl, 1 } },
          { { TParAttr::WidowControl, 0 } } },
        { "centred", 9081, {}, { { TParAttr::Alignment, 1 } } },
        { "justified over centred",
          9083,
          { { TParAttr::Alignment, 1 } },
          { { TParAttr::Alignment, 3 } } },
        { "1.5 lines",
          9200,
          {},
          { { TParAttr::LineSpacing, 360 }, { TParAttr::LineSpacingMultiple, 1 } } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "one", "two", "three" });
        for (const TField& field : c.Before) {
            SetField(0, field.Attr, field.Value);
            SetField(1, field.Attr, field.Value);
        }
        // Paragraph 0's full format is kept so the test can show that the single undo restores it
        // field for field.
        const TParFormat before = doc.Par(0)->Format;
        SelectParagraphs(0, 1);
        Run(c.Command);
        for (const TField& field : c.After) {
            EXPECT_EQ(Field(0, field.Attr), field.Value);
            EXPECT_EQ(Field(1, field.Attr), field.Value);
        }
        // The paragraph outside the selection keeps its format.
        EXPECT_EQ(doc.Par(2)->Format, DefaultParFormat());
        ASSERT_TRUE(doc.CanUndo());
        EXPECT_EQ(doc.LastStep()->UndoName, unFormatParagraph);
        doc.Undo(true);
        // After one undo nothing is left to undo, which proves the command made exactly one step.
        EXPECT_FALSE(doc.CanUndo());
        EXPECT_EQ(doc.Par(0)->Format, before);
    }
}

TEST_F(ParagraphCommandsTest, SwitchOnAMixedSelectionTurnsItOnEverywhere)
{
    // Only paragraph 0 has the flag, so the first run switches it on in both paragraphs and the
    // second run, now on a uniform selection, switches it off in both.
    SetField(0, TParAttr::KeepWithNext, 1);
    SelectParagraphs(0, 1);
    Run(9270);
    EXPECT_EQ(Field(0, TParAttr::KeepWithNext), 1);
    EXPECT_EQ(Field(1, TParAttr::KeepWithNext), 1);
    Run(9270);
    EXPECT_EQ(Field(0, TParAttr::KeepWithNext), 0);
    EXPECT_EQ(Field(1, TParAttr::KeepWithNext), 0);
}

TEST_F(ParagraphCommandsTest, FormatBrushCommandsEditTheBrushAndLeaveTheDocument)
{
    form.Tool = mtFormatBrush;
    // Only a caret is placed; with the brush as the tool, the commands below change the clipboard
    // format and never the paragraph.
    PlaceCaret(1, 0);
    const TParFormatClipboard& brush = ParFormatClipboard();

    // Centred twice: the brush no longer sets the alignment.
    Run(9081);
    ASSERT_TRUE(brush.Present);
    EXPECT_EQ(brush.Format[TParAttr::Alignment], 1);
    Run(9081);
    EXPECT_EQ(brush.Format[TParAttr::Alignment], NotSet);

    // Keep with next cycles unset, 1, 0, unset.
    for (const int32_t expected : { 1, 0, NotSet, 1 }) {
        Run(9270);
        EXPECT_EQ(brush.Format[TParAttr::KeepWithNext], expected);
    }

    // Double spacing twice takes both line-spacing fields off the brush.
    Run(9220);
    EXPECT_EQ(brush.Format[TParAttr::LineSpacing], 480);
    EXPECT_EQ(brush.Format[TParAttr::LineSpacingMultiple], 1);
    Run(9220);
    EXPECT_EQ(brush.Format[TParAttr::LineSpacing], NotSet);
    EXPECT_EQ(brush.Format[TParAttr::LineSpacingMultiple], NotSet);

    // Nothing else came into the brush, and the document was not touched.
    EXPECT_EQ(brush.Format[TParAttr::LeftIndent], NotSet);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.Par(1)->Format, DefaultParFormat());
    // The commands that would change the document wait for the brush to be put down.
    EXPECT_FALSE(manager.IsCommandEnabled(9170));
    EXPECT_FALSE(manager.IsCommandEnabled(9100));
}

TEST_F(ParagraphCommandsTest, CopiedParagraphFormatPastesWithoutItsListOrStyle)
{
    // Paragraph 0 gets alignment 2, space after 120 and a list. Paste (9040) is disabled until
    // copy (9020) fills the clipboard, and copying records no undo step.
    TAutoList& list = NewList(0);
    SetField(0, TParAttr::Alignment, 2);
    SetField(0, TParAttr::SpaceAfter, 120);
    SetList(0, list);
    PlaceCaret(0, 0);
    EXPECT_FALSE(manager.IsCommandEnabled(9040));
    Run(9020);
    ASSERT_TRUE(ParFormatClipboard().Present);
    EXPECT_FALSE(doc.CanUndo());
    ASSERT_TRUE(manager.IsCommandEnabled(9040));

    PlaceCaret(2, 0);
    Run(9040);
    EXPECT_EQ(Field(2, TParAttr::Alignment), 2);
    EXPECT_EQ(Field(2, TParAttr::SpaceAfter), 120);
    // The pasted format brings alignment and spacing to paragraph 2 but no list, so ListOf reports
    // 0.
    EXPECT_EQ(ListOf(2), 0);
    doc.Undo(true);
    EXPECT_EQ(doc.Par(2)->Format, DefaultParFormat());
}

TEST_F(ParagraphCommandsTest, StepsChangeIndentsAndSpacingAsOneStep)
{
    // Command 9100 adds 360 to the left indent of both selected paragraphs and 9251 raises the
    // space before; each is its own step, so two undos return to a clean history.
    SelectParagraphs(0, 1);
    Run(9100);
    EXPECT_EQ(Field(0, TParAttr::LeftIndent), 360);
    EXPECT_EQ(Field(1, TParAttr::LeftIndent), 360);
    EXPECT_EQ(doc.LastStep()->UndoName, unFormatParagraph);
    Run(9251);
    EXPECT_GT(Field(0, TParAttr::SpaceBefore), 0);
    doc.Undo(true);
    doc.Undo(true);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(Field(0, TParAttr::LeftIndent), 0);
    EXPECT_EQ(Field(2, TParAttr::LeftIndent), 0);
}

TEST_F(ParagraphCommandsTest, ListLevelStepsAreListsSteps)
{
    // Paragraph 1 starts at list level 1; 9341 raises it to 2 and 9340 lowers it back, and these
    // steps are named unLists rather than unFormatParagraph.
    TAutoList& list = NewList(0, true);
    SetList(0, list, 0);
    SetList(1, list, 1);
    PlaceCaret(1, 0);
    ASSERT_TRUE(manager.IsCommandEnabled(9341));
    Run(9341);
    EXPECT_EQ(Field(1, TParAttr::ListLevel), 2);
    ASSERT_TRUE(doc.CanUndo());
    EXPECT_EQ(doc.LastStep()->UndoName, unLists);
    Run(9340);
    EXPECT_EQ(Field(1, TParAttr::ListLevel), 1);
}

TEST_F(ParagraphCommandsTest, DialogCommandsWaitForTheirDialogs)
{
    PlaceCaret(0, 0);
    // No dialog services are installed here, so the dialog commands are disabled while the direct
    // ones stay enabled. Handles also rejects 9500, which lies between the handled ids 9320 and
    // 9530, as well as 8999 and 11999.
    for (const int32_t id : { 9000, 9001, 9002, 9280, 9300, 9301, 9315, 9320, 9530, 9531, 9600 })
        EXPECT_FALSE(manager.IsCommandEnabled(id)) << id;
    for (const int32_t id : { 9020, 9080, 9170, 9246, 9260, 9270, 9310 })
        EXPECT_TRUE(manager.IsCommandEnabled(id)) << id;
    EXPECT_FALSE(executor.Handles(8999));
    EXPECT_FALSE(executor.Handles(9500));
    EXPECT_FALSE(executor.Handles(11999));
}

TEST_F(ParagraphCommandsTest, ParagraphDialogAppliesItsEditOrNothing)
{
    TFakeParagraphDialog dialog;
    SetParagraphDialogServices(&dialog);
    // Only paragraph 0 is centred, so alignment is mixed across the selection and the dialog sees
    // it as NotSet.
    SetField(0, TParAttr::Alignment, 1);
    SelectParagraphs(0, 1);

    dialog.Accept = false;
    Run(9000);
    EXPECT_EQ(dialog.Shown, 1);
    EXPECT_FALSE(doc.CanUndo());
    // The dialog opens on the selection's common format, mixed fields unset.
    EXPECT_EQ(dialog.Seen[TParAttr::Alignment], NotSet);
    // The flags are 0 for a document edit, 3 with the brush and 1 for the Find and Replace format,
    // with a different help topic for the brush.
    EXPECT_EQ(dialog.Flags, 0);
    EXPECT_EQ(dialog.HelpTopic, 10000);

    dialog.Accept = true;
    Run(9000);
    EXPECT_EQ(Field(0, TParAttr::RightIndent), 1440);
    EXPECT_EQ(Field(1, TParAttr::RightIndent), 1440);
    // What the dialog left mixed stays as each paragraph had it.
    EXPECT_EQ(Field(0, TParAttr::Alignment), 1);
    EXPECT_EQ(Field(1, TParAttr::Alignment), 0);
    EXPECT_EQ(doc.LastStep()->UndoName, unFormatParagraph);

    // With the brush the dialog edits the brush, every field allowed to stay unset.
    form.Tool = mtFormatBrush;
    Run(9000);
    EXPECT_EQ(dialog.Flags, 3);
    EXPECT_EQ(dialog.HelpTopic, 10100);
    EXPECT_EQ(ParFormatClipboard().Format[TParAttr::RightIndent], 1440);
}

TEST_F(ParagraphCommandsTest, FindAndReplaceFormatsAreEditedInPlace)
{
    TFakeParagraphDialog dialog;
    SetParagraphDialogServices(&dialog);
    TFindReplaceFormats formats;
    SetPanelServices(&formats);
    PlaceCaret(0, 0);
    // Command 9002 asks the panel for the replace format, so only Replace gets the 1440 indent,
    // Find keeps NotSet and no undo step is made.
    Run(9002);
    EXPECT_EQ(dialog.Flags, 1);
    EXPECT_EQ(formats.Replace[TParAttr::RightIndent], 1440);
    EXPECT_EQ(formats.Find[TParAttr::RightIndent], NotSet);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ParagraphCommandsTest, ListBoxAndMenuButtonCommandsOpenTheBandsControls)
{
    PlaceCaret(0, 0);
    // The form fake records which control each command opened or activated; neither command
    // touches the document.
    Run(9060);
    EXPECT_EQ(form.OpenedControl, 209050);
    Run(9235);
    EXPECT_EQ(form.ActivatedControl, 9235);
    EXPECT_FALSE(doc.CanUndo());
}

} // namespace

namespace {

// The style manager and the Styles page, recording what the commands asked of them.
class TFakeStylePages : public TParagraphDialogServices
{
public:
    bool HasStyleManager() const override { return true; }
    // Records the preselected index. On accept it copies the styles, renames style 0 to "Body" and
    // keeps every style, so the command sees exactly one name change.
    bool EditStyleList(TFormatStyleListInfo& info, const TStyleList& styles,
                       int32_t preselected) override
    {
        Preselected = preselected;
        if (!Accept)
            return false;
        info.NewStyles = std::make_unique<TStyleList>(nullptr);
        info.NewStyles->Assign(styles);
        (*info.NewStyles)[0].DisplayName = "Body";
        for (int32_t s = 0; s < styles.Count(); ++s)
            info.KeptStyles.push_back(s);
        return true;
    }
    bool HasStylesPage() const override { return true; }
    void ExecuteStylePanelCommand(int32_t id) override { Calls.push_back(id); }
    void DeleteSelectedStyle() override { Calls.push_back(Deleted); }
    void SelectStyleParagraphs() override { Calls.push_back(Selected); }
    void NoteUpdatedStyle(TDoc&, int32_t style) override { Updated = style; }

    // These negative markers cannot collide with the command ids that Calls also records.
    static constexpr int32_t Deleted = -1;
    static constexpr int32_t Selected = -2;
    bool Accept { false };
    // -5 shows that the command never reported a value.
    int32_t Preselected { -5 };
    std::vector<int32_t> Calls;
    int32_t Updated { -5 };
};

TEST_F(ParagraphCommandsTest, StyleManagerChangesTheStyleSheetAsOneStep)
{
    TFakeStylePages pages;
    SetParagraphDialogServices(&pages);
    PlaceCaret(0, 0);
    const std::string name = (*doc.Styles)[0].DisplayName;

    // The first run refuses the dialog, so no undo step may be recorded; the second accepts and
    // must make one named step that a single undo reverts.
    Run(9300);
    EXPECT_EQ(pages.Preselected, 0);
    EXPECT_FALSE(doc.CanUndo());

    pages.Accept = true;
    Run(9300);
    EXPECT_EQ((*doc.Styles)[0].DisplayName, "Body");
    ASSERT_TRUE(doc.CanUndo());
    EXPECT_EQ(doc.LastStep()->UndoName, unFormatDocumentStyles);
    doc.Undo(true);
    EXPECT_EQ((*doc.Styles)[0].DisplayName, name);
}

TEST_F(ParagraphCommandsTest, StylesPageCommandsGoToThePage)
{
    TFakeStylePages pages;
    SetParagraphDialogServices(&pages);
    TParagraphPanels panels;
    SetPanelServices(&panels);
    auto style = std::make_unique<TStyle>();
    style->Name = "Quote";
    style->DisplayName = "Quote";
    // The new style's index becomes the panel's highlighted style; with it, 9610 reaches
    // DeleteSelectedStyle, recorded as Deleted, after the three commands passed on by id.
    panels.Style = doc.Styles->Add(std::move(style));
    PlaceCaret(0, 0);
    for (const int32_t id : { 9600, 9601, 9625, 9610 })
        Run(id);
    EXPECT_EQ(pages.Calls, (std::vector<int32_t> { 9600, 9601, 9625, TFakeStylePages::Deleted }));
    // The default style is never deleted.
    panels.Style = 0;
    Run(9610);
    EXPECT_EQ(pages.Calls.size(), 4u);

    // Updating the highlighted style from the selection is the document's step.
    SetField(0, TParAttr::Alignment, 1);
    Select(0, 0, 0, 3);
    Run(9609);
    EXPECT_EQ(pages.Updated, 0);
    ASSERT_TRUE(doc.CanUndo());
    EXPECT_EQ(doc.LastStep()->UndoName, unUpdateStyle);
}

} // namespace
