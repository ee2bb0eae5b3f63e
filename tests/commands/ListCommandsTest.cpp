/*
 * Runs the list commands by numeric id on a paragraph-editing fixture and checks which list each
 * paragraph ends on, the list definitions, the selection, the message text and the undo history.
 * ListCommandsTest installs TFakeGallery as the dialog services, so the gallery offers one bullet
 * list and one numbered list. Two free functions, RecordMessage and ScriptedListDialog, stand in
 * for the message box and the list format dialog, and they share their state with the tests
 * through file-scope globals. TCopyRecorder takes over the copy command so a test can inspect the
 * document it runs in. ProgramGalleryListCommandsTest repeats the toggling with
 * TListGalleryServices in place of the fake.
 */
#include "ParagraphCommandsTestSupport.h"
#include "commands/ListGalleryServices.h"
#include "documents/CommandTarget.h"
#include "foundation/MessageDialog.h"
#include "model/DocObject.h"
#include "model/ListFormatDialog.h"
#include "model/Style.h"
#include "model/UndoNames.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A List Gallery of one bullet list and one numbered list, each single-level.
class TFakeGallery : public TParagraphDialogServices
{
public:
    // Every level of both lists is filled, so whatever level a command reads is defined. The
    // bullet list gets FirstBulletType and one bullet character on each level. For the numbered
    // list only the level text is set.
    TFakeGallery()
    {
        Bullets.SingleLevel = 1;
        Numbers.SingleLevel = 1;
        for (TListLevel& level : Bullets.Levels) {
            level.NumberingType = FirstBulletType;
            level.LevelText.assign(1, u'\u2022');
        }
        for (TListLevel& level : Numbers.Levels)
            level.LevelText = std::u16string { 0, u'.' };
    }
    bool HasListGallery() const override { return true; }
    // Counts loads so a test can check that a command loaded the gallery before using it.
    void LoadListGallery() override { ++Loads; }
    // Kinds up to lgNumbered report one entry. GalleryList matches this: it returns null for any
    // index other than 0 and for any kind other than these two.
    int32_t GalleryListCount(int32_t kind) const override { return kind <= lgNumbered ? 1 : 0; }
    const TAutoList* GalleryList(int32_t kind, int32_t index) const override
    {
        if (index != 0)
            return nullptr;
        return kind == lgBullets ? &Bullets : kind == lgNumbered ? &Numbers : nullptr;
    }

    // These counters let the Lists-page test check that 9330 asks to select the list and that 9333
    // makes the page forget its choice.
    void SelectListInDocument() override { ++ListSelections; }
    void ForgetListSelection(TDoc&) override { ++ForgottenChoices; }

    TAutoList Bullets;
    TAutoList Numbers;
    int32_t Loads { 0 };
    int32_t ListSelections { 0 };
    int32_t ForgottenChoices { 0 };
};

// Every text shown through RecordMessage is collected here. g_answer is the button code handed
// back to the command. The ListCommandsTest constructor clears the messages but leaves g_answer as
// last set.
std::vector<std::string> g_messages;
int32_t g_answer = mrNo;

// Records the text, ignores the type and buttons, and answers with g_answer, so with mrNo any
// question the command asks is declined.
int32_t RecordMessage(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_messages.push_back(text);
    return g_answer;
}

// What the fake list dialog saw, and how it answers.
struct TListDialogScript
{
    int32_t Shown { 0 };
    std::string Caption;
    int32_t Flags { 0 };
    // The level 0 left indent of the list the dialog was given. It is updated only when the
    // request carries a list.
    int32_t SeenLeftIndent { 0 };
    bool Accept { false };
    // OK with no list chosen.
    bool ChooseNone { false };
    // Copied into the request on OK; the dialog test uses 0 for selected paragraphs only.
    int32_t ApplyChoice { 1 }; // "whole list"
    int32_t NewStart { 0 };
};
// Reset to its defaults by the ListCommandsTest constructor, so by default the dialog cancels.
TListDialogScript g_dialog;

// Records what the request carried, then answers as g_dialog says. Returning false is a cancel and
// leaves the request untouched. ChooseNone clears request.List and returns true, which is OK with
// no list. Otherwise it writes NewStart into level 0 and sets the apply choice.
bool ScriptedListDialog(TListFormatRequest& request)
{
    ++g_dialog.Shown;
    g_dialog.Caption = request.Caption;
    g_dialog.Flags = request.Flags;
    // The request may carry no list; SeenLeftIndent then keeps its previous value.
    if (request.List)
        g_dialog.SeenLeftIndent = request.List->Levels[0].ParFormat[TParAttr::LeftIndent];
    if (!g_dialog.Accept)
        return false;
    if (g_dialog.ChooseNone) {
        request.List.reset();
        return true;
    }
    // Writing here requires a list in the request whenever the dialog accepts without ChooseNone.
    request.List->Levels[0].StartNumber = g_dialog.NewStart;
    request.ApplyChoice = g_dialog.ApplyChoice;
    return true;
}

class ListCommandsTest : public ParagraphCommandsFixture
{
protected:
    // Zeroing both default gallery choices gives the toggles an entry the one-list fake can
    // supply. The test that sets 5 relies on that entry being out of range. The constructor also
    // resets the shared message log and the dialog script.
    ListCommandsTest()
    {
        SetParagraphDialogServices(&gallery);
        GetOptions().Internal.DefaultBulletedList = 0;
        GetOptions().Internal.DefaultNumberedList = 0;
        g_messages.clear();
        g_dialog = {};
    }
    // Unhooks the presenter and the editor, which point at this file's free functions, so the next
    // test starts without them.
    ~ListCommandsTest() override
    {
        SetMessagePresenter(nullptr);
        SetListFormatEditor(nullptr);
    }

    // Five numbered items on one list.
    TAutoList& FiveItems()
    {
        // Puts all five paragraphs on one list made with NewList(0). It returns the list by
        // reference so tests can compare its id and read its levels.
        Paragraphs({ "a", "b", "c", "d", "e" });
        TAutoList& list = NewList(0);
        for (int32_t p = 0; p < 5; ++p)
            SetList(p, list);
        return list;
    }

    // Tests treat a null result as "not on a list".
    const TAutoList* ListOfParagraph(int32_t paragraph) const
    {
        return doc.ListById(ListOf(paragraph));
    }

    TFakeGallery gallery;
};

// Each case builds three paragraphs, puts the first two on lists as Start says, runs 9320
// (bullets) or 9321 (numbering) on them, checks the result and then undoes it. A kind applied over
// the same kind, or over a mixed selection, takes the lists off. Applied over the other kind, it
// switches them.
TEST_F(ListCommandsTest, BulletsAndNumberingToggleByWhatTheSelectionShows)
{
    enum TStart
    {
        Plain,
        Bulleted,
        Numbered,
        Mixed, // one bulleted and one numbered paragraph
    };
    struct TCase
    {
        const char* Name;
        TStart Start;
        int32_t Command;
        bool ListAfter;
        bool BulletAfter;
    };
    const TCase cases[] = {
        { "bullets on plain text", Plain, 9320, true, true },
        { "bullets on bullets", Bulleted, 9320, false, false },
        { "bullets on numbers", Numbered, 9320, true, true },
        { "bullets on a mixed selection", Mixed, 9320, false, false },
        { "numbering on bullets", Bulleted, 9321, true, false },
        { "numbering on numbers", Numbered, 9321, false, false },
        { "numbering on a mixed selection", Mixed, 9321, false, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "one", "two", "three" });
        if (c.Start != Plain) {
            TAutoList& bullets = NewList(FirstBulletType);
            TAutoList& numbers = NewList(0);
            // Mixed gives paragraph 0 bullets and paragraph 1 numbers. Numbered gives both
            // numbers, and Bulleted gives both bullets.
            SetList(0, c.Start == Numbered ? numbers : bullets);
            SetList(1, c.Start == Bulleted ? bullets : numbers);
        }
        // Kept so the undo can be checked against the exact ids, including 0 for plain text.
        const std::vector<int32_t> before { ListOf(0), ListOf(1) };
        SelectParagraphs(0, 1);
        Run(c.Command);
        for (int32_t p : { 0, 1 }) {
            const TAutoList* list = ListOfParagraph(p);
            ASSERT_EQ(list != nullptr, c.ListAfter) << p;
            if (list) {
                EXPECT_EQ(list->LevelIsBullet(0), c.BulletAfter) << p;
            }
        }
        // Both paragraphs end on one list, or both on none (0 equals 0). The unselected paragraph
        // 2 stays off every list.
        EXPECT_EQ(ListOf(0), ListOf(1));
        EXPECT_EQ(ListOf(2), 0);
        ASSERT_TRUE(doc.CanUndo());
        EXPECT_EQ(doc.LastStep()->UndoName, unLists);
        doc.Undo(true);
        EXPECT_EQ(ListOf(0), before[0]);
        EXPECT_EQ(ListOf(1), before[1]);
    }
    // Across all cases the gallery must have been loaded at least once.
    EXPECT_GT(gallery.Loads, 0);
}

// The second bullet command, run at paragraph 2, reuses paragraph 0's list id and adds nothing to
// the list table. Paragraph 1 between them stays plain.
TEST_F(ListCommandsTest, BulletsBelowABulletedParagraphContinueItsList)
{
    Paragraphs({ "one", "two", "three" });
    PlaceCaret(0, 0);
    Run(9320);
    const int32_t first = ListOf(0);
    ASSERT_NE(first, 0);
    const int32_t lists = doc.ListTable.LastId();
    PlaceCaret(2, 0);
    Run(9320);
    EXPECT_EQ(ListOf(2), first);
    EXPECT_EQ(doc.ListTable.LastId(), lists);
    EXPECT_EQ(ListOf(1), 0);
}

// With DefaultNumberedList at 5 and only one numbered list in the fake, numbering has nothing to
// apply. The paragraph stays plain and no undo step is recorded.
TEST_F(ListCommandsTest, WithoutADefaultGalleryListTheKindOnlyComesOff)
{
    Paragraphs({ "one" });
    PlaceCaret(0, 0);
    GetOptions().Internal.DefaultNumberedList = 5;
    Run(9321);
    EXPECT_EQ(ListOf(0), 0);
    EXPECT_FALSE(doc.CanUndo());
}

// Splitting at paragraph 2 moves paragraphs 2 to 4 to a new id whose list AutoListsEqual judges
// equal to the original. Resuming from paragraph 3 then brings the whole restarted part back onto
// the original list.
TEST_F(ListCommandsTest, StartNewListSplitsTheListAtTheCaret)
{
    TAutoList& list = FiveItems();
    PlaceCaret(2, 0);
    ASSERT_TRUE(manager.IsCommandEnabled(9350));
    Run(9350);
    EXPECT_EQ(ListOf(0), list.Id);
    EXPECT_EQ(ListOf(1), list.Id);
    const int32_t restarted = ListOf(2);
    ASSERT_NE(restarted, list.Id);
    ASSERT_NE(doc.ListById(restarted), nullptr);
    EXPECT_TRUE(AutoListsEqual(*doc.ListById(restarted), list, 0));
    EXPECT_EQ(ListOf(3), restarted);
    EXPECT_EQ(ListOf(4), restarted);
    EXPECT_EQ(doc.LastStep()->UndoName, unFormatParagraph);

    // Resume the list above from the caret: the whole restarted list goes back to it.
    PlaceCaret(3, 0);
    ASSERT_TRUE(manager.IsCommandEnabled(9351));
    Run(9351);
    for (int32_t p = 0; p < 5; ++p)
        EXPECT_EQ(ListOf(p), list.Id) << p;

    // Two undos remove the resume and then the split. The empty history afterwards shows that each
    // command added exactly one step.
    doc.Undo(true);
    doc.Undo(true);
    for (int32_t p = 0; p < 5; ++p)
        EXPECT_EQ(ListOf(p), list.Id) << p;
    EXPECT_FALSE(doc.CanUndo());
}

// With paragraphs 1 and 2 selected, only they move to a new list. Paragraphs 3 and 4 stay on the
// original, unlike the caret case where everything from the caret on moves.
TEST_F(ListCommandsTest, StartNewListOnASelectionTakesOnlyTheSelection)
{
    TAutoList& list = FiveItems();
    SelectParagraphs(1, 2);
    Run(9350);
    EXPECT_EQ(ListOf(0), list.Id);
    EXPECT_NE(ListOf(1), list.Id);
    EXPECT_EQ(ListOf(2), ListOf(1));
    EXPECT_EQ(ListOf(3), list.Id);
    EXPECT_EQ(ListOf(4), list.Id);
}

// Paragraph 0 is on the list both through a style whose ParDiffs name the list and directly.
// Bullets, numbering and 9535 must each leave it on the list, record no undo step and show exactly
// one message that names the style.
TEST_F(ListCommandsTest, StyleControlledListRefusesDirectListFormatting)
{
    Paragraphs({ "one", "two" });
    TAutoList& list = NewList(FirstBulletType);
    auto style = std::make_unique<TStyle>();
    style->Name = "Bulleted";
    style->DisplayName = "Bulleted";
    style->ParDiffs[TParAttr::List] = list.Id;
    const int32_t index = doc.Styles->Add(std::move(style));
    SetField(0, TParAttr::Style, index);
    SetList(0, list);
    SetMessagePresenter(RecordMessage);
    // mrNo declines any question the message asks.
    g_answer = mrNo;

    for (const int32_t id : { 9320, 9321, 9535 }) {
        SCOPED_TRACE(id);
        g_messages.clear();
        PlaceCaret(0, 0);
        Run(id);
        EXPECT_EQ(ListOf(0), list.Id);
        EXPECT_FALSE(doc.CanUndo());
        ASSERT_EQ(g_messages.size(), 1u);
        // The style name must have been filled into the placeholder.
        EXPECT_EQ(g_messages[0].find("%s"), std::string::npos);
        EXPECT_NE(g_messages[0].find("associated \"Bulleted\" style"), std::string::npos);
    }
    // The pop-up commands name themselves in the question.
    EXPECT_EQ(g_messages[0].find("The \""), 0u);
    EXPECT_EQ(g_messages[0].find("\"%s\""), std::string::npos);
}

// 9535 takes only the caret's paragraph off the bulleted list. After undo, 9380 at paragraph 1
// takes both paragraphs off and makes paragraph 1 longer.
TEST_F(ListCommandsTest, RemoveBulletsAndConvertToManualList)
{
    TAutoList& list = NewList(FirstBulletType);
    Paragraphs({ "one", "two" });
    SetList(0, list);
    SetList(1, list);
    PlaceCaret(0, 0);
    Run(9535);
    EXPECT_EQ(ListOf(0), 0);
    EXPECT_EQ(ListOf(1), list.Id);
    EXPECT_EQ(doc.LastStep()->UndoName, unLists);
    doc.Undo(true);
    EXPECT_EQ(ListOf(0), list.Id);

    // The labels become text of the paragraphs, which leave the list.
    doc.RenumberLists();
    // The length is measured after renumbering, so the growth comes from the conversion alone.
    const int32_t length = doc.Par(1)->Length();
    PlaceCaret(1, 0);
    Run(9380);
    EXPECT_EQ(ListOf(0), 0);
    EXPECT_EQ(ListOf(1), 0);
    EXPECT_GT(doc.Par(1)->Length(), length);
    EXPECT_EQ(doc.LastStep()->UndoName, unLists);
}

// Paragraph 2 lies between items of the list but is not on it, so selecting the list gives two
// ranges. Selecting level 0 also leaves out paragraph 1, which is at level 1. Neither command
// records undo.
TEST_F(ListCommandsTest, SelectListAndSelectLevelSelectWholeParagraphs)
{
    Paragraphs({ "a", "b", "c", "d" });
    TAutoList& list = NewList(0, true);
    SetList(0, list, 0);
    SetList(1, list, 1);
    SetList(3, list, 0);
    PlaceCaret(0, 0);

    // The selected ranges as first and last paragraph each.
    using TSpans = std::vector<std::pair<int32_t, int32_t>>;
    const std::pair<int32_t, TSpans> cases[] = {
        { 9562, { { 0, 1 }, { 3, 3 } } }, // the list
        { 9564, { { 0, 0 }, { 3, 3 } } }, // its level 0
    };
    for (const auto& [command, expected] : cases) {
        PlaceCaret(0, 0);
        Run(command);
        TSpans selected;
        // Each range is reduced to its first and last paragraph; offsets are not compared.
        for (int32_t i = 0; i < doc.Selection->Count(); ++i)
            selected.emplace_back(doc.Selection->Item(i).Start.Paragraph,
                                  doc.Selection->Item(i).End.Paragraph);
        EXPECT_EQ(selected, expected) << command;
    }
    EXPECT_FALSE(doc.CanUndo());
}

// The dialog opens on a five-item list whose paragraphs each carry left indent 900.
TEST_F(ListCommandsTest, ListDialogStartsFromTheTextAndChangesTheWholeList)
{
    TAutoList& list = FiveItems();
    for (int32_t p = 0; p < 5; ++p)
        SetField(p, TParAttr::LeftIndent, 900);
    SetListFormatEditor(ScriptedListDialog);
    PlaceCaret(1, 0);

    // Cancel: the list is as it was, the indents shown were the text's.
    Run(9315);
    EXPECT_EQ(g_dialog.Shown, 1);
    EXPECT_EQ(g_dialog.Caption, "List");
    EXPECT_EQ(g_dialog.Flags, 11);
    // The dialog saw 900 while the stored level still says NotSet, so it was handed a list seeded
    // from the text, not the stored definition.
    EXPECT_EQ(g_dialog.SeenLeftIndent, 900);
    EXPECT_EQ(list.Levels[0].ParFormat[TParAttr::LeftIndent], NotSet);
    EXPECT_FALSE(doc.CanUndo());

    // OK on the whole list: the definition itself changes.
    g_dialog.Accept = true;
    g_dialog.NewStart = 5;
    // Accepting with ApplyChoice 1 and NewStart 5 changes the stored definition and keeps every
    // paragraph on the same list id; undo restores start 1.
    Run(9315);
    EXPECT_EQ(list.Levels[0].StartNumber, 5);
    for (int32_t p = 0; p < 5; ++p)
        EXPECT_EQ(ListOf(p), list.Id) << p;
    ASSERT_TRUE(doc.CanUndo());
    doc.Undo(true);
    EXPECT_EQ(list.Levels[0].StartNumber, 1);

    // OK on the selection only: it gets a list of its own.
    g_dialog.ApplyChoice = 0; // "selected paragraphs"
    // Accept and NewStart 5 still hold from above. Paragraphs 3 and 4 get their own list starting
    // at 5, while paragraph 2 and the stored definition keep theirs.
    SelectParagraphs(3, 4);
    Run(9315);
    EXPECT_EQ(ListOf(2), list.Id);
    EXPECT_NE(ListOf(3), list.Id);
    ASSERT_NE(ListOfParagraph(3), nullptr);
    EXPECT_EQ(ListOfParagraph(3)->Levels[0].StartNumber, 5);
    EXPECT_EQ(list.Levels[0].StartNumber, 1);
}

// The two paragraphs are on different lists. OK with no list chosen takes both off in one run, and
// the dialog is shown once.
TEST_F(ListCommandsTest, ListDialogWithNoListTakesEveryListOffAMixedSelection)
{
    Paragraphs({ "one", "two" });
    SetList(0, NewList(FirstBulletType));
    SetList(1, NewList(0));
    SetListFormatEditor(ScriptedListDialog);
    g_dialog.Accept = true;
    g_dialog.ChooseNone = true;
    SelectParagraphs(0, 1);
    Run(9315);
    EXPECT_EQ(g_dialog.Shown, 1);
    EXPECT_EQ(ListOf(0), 0);
    EXPECT_EQ(ListOf(1), 0);
}

TEST_F(ListCommandsTest, ListsPageCommandsWorkOnTheHighlightedList)
{
    Paragraphs({ "one", "two", "three" });
    TAutoList& list = NewList(0);
    SetList(0, list);
    SetList(1, list);
    // Stands in for the Lists page; its List field names the highlighted list by id.
    TParagraphPanels panels;
    SetPanelServices(&panels);
    panels.List = list.Id;

    // Include the selection in the highlighted list.
    PlaceCaret(2, 0);
    ASSERT_TRUE(manager.IsCommandEnabled(9331));
    Run(9331);
    EXPECT_EQ(ListOf(2), list.Id);
    EXPECT_EQ(doc.LastStep()->UndoName, unLists);

    // Remove the highlighted list's formatting from the whole document.
    PlaceCaret(0, 0);
    // Run with the caret at paragraph 0, yet all three paragraphs leave the list, including
    // paragraph 2 added just before.
    Run(9335);
    for (int32_t p = 0; p < 3; ++p)
        EXPECT_EQ(ListOf(p), 0) << p;
    doc.Undo(true);
    for (int32_t p = 0; p < 3; ++p)
        EXPECT_EQ(ListOf(p), list.Id) << p;

    // A new list like the highlighted one for the selection; the page forgets its choice.
    PlaceCaret(2, 0);
    // Paragraph 2 gets a new id whose list is equal to the highlighted one, and the page's choice
    // is forgotten once.
    Run(9333);
    EXPECT_NE(ListOf(2), list.Id);
    ASSERT_NE(ListOfParagraph(2), nullptr);
    EXPECT_TRUE(AutoListsEqual(*ListOfParagraph(2), list, 0));
    EXPECT_EQ(gallery.ForgottenChoices, 1);
    Run(9330);
    EXPECT_EQ(gallery.ListSelections, 1);
}

// The style only names the list in its ParDiffs, and no paragraph uses it. Even so, adding
// paragraph 1 to the list is refused with exactly one message, no list and no undo step.
TEST_F(ListCommandsTest, StyleControlledListTakesNoMoreParagraphs)
{
    Paragraphs({ "one", "two" });
    TAutoList& list = NewList(0);
    auto style = std::make_unique<TStyle>();
    style->Name = "Numbered";
    style->ParDiffs[TParAttr::List] = list.Id;
    doc.Styles->Add(std::move(style));
    TParagraphPanels panels;
    SetPanelServices(&panels);
    panels.List = list.Id;
    SetMessagePresenter(RecordMessage);
    PlaceCaret(1, 0);
    Run(9331);
    EXPECT_EQ(ListOf(1), 0);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(
        g_messages,
        std::vector<std::string> {
            "Sorry but you cannot include the document selection in a style-controlled list." });
}

} // namespace

namespace {

// What the copy command found in its target document.
class TCopyRecorder : public TCommandExecutor
{
public:
    bool Handles(int32_t id) const override { return id == 3340; }
    // Counts the run and records the target document, the first selection range and the width of
    // the object at the range start, or 0 when there is none.
    void Execute(TCommandManager&, int32_t) override
    {
        TDoc* target = GetCommandTargetDocument();
        ++Runs;
        Target = target;
        const TTextRange& range = target->Selection->Item(0);
        Selected = { range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                     range.End.Offset };
        const TDocObject* object = target->GetObjectAt(range.Start);
        PictureWidth = object ? object->Format.Width : 0;
    }
    int32_t Runs { 0 };
    TDoc* Target { nullptr };
    // Start paragraph, start offset, end paragraph, end offset.
    std::array<int32_t, 4> Selected {};
    int32_t PictureWidth { 0 };
};

// Level 0 of the bulleted list uses a 240-wide picture as its bullet. 9532 must run the copy once
// in a document other than doc, with the picture selected. Afterwards doc must again be the
// command target, with no undo step.
TEST_F(ListCommandsTest, BulletPictureGoesToTheClipboardFromAScratchDocument)
{
    Paragraphs({ "one" });
    TAutoList& list = NewList(FirstBulletType);
    auto object = std::make_unique<TDocObject>(&doc);
    TDocObject& picture = *object;
    picture.Format.Width = 240;
    picture.Format.Height = 240;
    doc.ObjectTable.Add(std::move(object));
    list.Levels[0].PictureBullet = &picture;
    SetList(0, list);
    TCopyRecorder copy;
    // Installed for the Edit range, so the copy command reaches the recorder.
    manager.SetExecutor(TCommandRange::Edit, &copy);
    PlaceCaret(0, 0);

    ASSERT_TRUE(manager.IsCommandEnabled(9532));
    Run(9532);
    ASSERT_EQ(copy.Runs, 1);
    EXPECT_NE(copy.Target, &doc);
    // The selection runs from offset 0 to offset 1 of paragraph 0, one position wide, and the
    // object found there has the picture's width of 240.
    EXPECT_EQ(copy.Selected, (std::array<int32_t, 4> { 0, 0, 0, 1 }));
    EXPECT_EQ(copy.PictureWidth, 240);
    // The command target is the document again, and the document is untouched.
    EXPECT_EQ(GetCommandTargetDocument(), &doc);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.Par(0)->Length(), 4);
}

} // namespace

namespace {

// The list buttons with the program's own List Gallery, read from its built-in lists.
class ProgramGalleryListCommandsTest : public ParagraphCommandsFixture
{
protected:
    // The outline default is zeroed as well, since this fixture also runs 9322.
    ProgramGalleryListCommandsTest()
    {
        SetParagraphDialogServices(&gallery);
        GetOptions().Internal.DefaultBulletedList = 0;
        GetOptions().Internal.DefaultNumberedList = 0;
        GetOptions().Internal.DefaultOutlineList = 0;
    }

    // 0 bulleted, 1 numbered, 2 outline; -1 for no list.
    int32_t KindOf(int32_t paragraph) const
    {
        const TAutoList* list = doc.ListById(ListOf(paragraph));
        return list ? list->Kind() : -1;
    }

    TListGalleryServices gallery { [] { return std::string(); } };
};

} // namespace

// Ten steps act in turn on the same two selected paragraphs, each starting from the state the
// previous one left. A kind applied over itself removes the list, and over another kind it
// switches. Each step adds one lists undo step, and undoing them all leaves both paragraphs off
// any list.
TEST_F(ProgramGalleryListCommandsTest, BulletsNumberingAndOutlineSwitchListsOnOffAndOver)
{
    constexpr int32_t Bullets = 9320;
    constexpr int32_t Numbering = 9321;
    constexpr int32_t Outline = 9322;
    Paragraphs({ "one", "two", "three" });
    // All three buttons are enabled on plain text before anything is applied.
    for (const int32_t command : { Bullets, Numbering, Outline })
        EXPECT_TRUE(manager.IsCommandEnabled(command)) << command;
    struct TStep
    {
        const char* Name;
        int32_t Command;
        int32_t KindAfter;
    };
    const TStep steps[] = {
        { "bullets on plain text", Bullets, 0 },
        { "numbering over bullets", Numbering, 1 },
        { "numbering on numbers takes them off", Numbering, -1 },
        { "numbering on plain text", Numbering, 1 },
        { "bullets over numbers", Bullets, 0 },
        { "bullets on bullets take them off", Bullets, -1 },
        { "outline on plain text", Outline, 2 },
        { "bullets over an outline", Bullets, 0 },
        { "outline over bullets", Outline, 2 },
        { "outline on an outline takes it off", Outline, -1 },
    };
    SelectParagraphs(0, 1);
    // Counts the steps so the same number of undos can unwind the whole sequence.
    int32_t undoSteps = 0;
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        Run(step.Command);
        ++undoSteps;
        EXPECT_EQ(KindOf(0), step.KindAfter);
        EXPECT_EQ(KindOf(1), step.KindAfter);
        EXPECT_EQ(ListOf(0), ListOf(1)) << "one list for the selection";
        EXPECT_EQ(ListOf(2), 0);
        ASSERT_TRUE(doc.CanUndo());
        EXPECT_EQ(doc.LastStep()->UndoName, unLists);
    }
    for (int32_t i = 0; i < undoSteps; ++i)
        doc.Undo(true);
    EXPECT_EQ(ListOf(0), 0);
    EXPECT_EQ(ListOf(1), 0);
}

TEST_F(ProgramGalleryListCommandsTest, TheDefaultListsLabelsAndOutlineLevels)
{
    Paragraphs({ "one", "two" });
    SelectParagraphs(0, 1);
    Run(9320);
    const TAutoList* bullets = doc.ListById(ListOf(0));
    ASSERT_NE(bullets, nullptr);
    // The gallery's first bullet: character 0xB7 of the Symbol font.
    EXPECT_EQ(bullets->Levels[0].LevelText, u"\uF0B7");
    // Besides the level text, the bullets set the paragraph's own indents to 720 and -360.
    EXPECT_EQ(Field(0, TParAttr::LeftIndent), 720);
    EXPECT_EQ(Field(0, TParAttr::FirstIndent), -360);

    // The outline list numbers its levels; demoting an item moves it one level down.
    Run(9322);
    // The outline is applied over the bullets still on both paragraphs, so it switches them rather
    // than removing them.
    const TAutoList* outline = doc.ListById(ListOf(0));
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->Kind(), 2);
    EXPECT_EQ(Field(1, TParAttr::ListLevel), 0);
    PlaceCaret(1, 0);
    // Demoting the caret's paragraph keeps it on the same list and moves it from level 0 to level
    // 1.
    Run(9341);
    EXPECT_EQ(ListOf(1), ListOf(0));
    EXPECT_EQ(Field(1, TParAttr::ListLevel), 1);
    // The demoted paragraph takes its left indent from level 1 of the list definition.
    EXPECT_EQ(Field(1, TParAttr::LeftIndent), outline->Levels[1].ParFormat[TParAttr::LeftIndent]);
}
