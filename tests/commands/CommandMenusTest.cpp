/*
 * Tests how TCommandManager and the menu helpers turn menu resources into what is shown.
 * PrepareMenu swaps stored key texts for the current hot keys. UpdateMenu then sets captions,
 * visibility, checks and the default item from the active document and global options, while
 * RepairMenuAccelerators and HideRedundantMenuSeparators tidy a menu's items. The fixture routes
 * every range but 0 to one executor and owns a windowed document with one empty paragraph and the
 * caret at its start, which tests make active when they need it. Tests that touch global options,
 * the dispatcher or the language history restore them in a local TRestore destructor.
 */
#include "commands/CommandMenus.h"

#include "RuleFixture.h"
#include "commands/CommandExecutors.h"
#include "commands/CommandManager.h"
#include "commands/HotKeys.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "foundation/Memory.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuResources.h"
#include "foundation/Options.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocFlags.h"
#include "model/Field.h"
#include "model/Formats.h"
#include "model/LangManager.h"
#include "model/Section.h"
#include "model/TableRow.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

TMenuNode Node(std::string caption, int32_t tag)
{
    TMenuNode node;
    node.Caption = std::move(caption);
    node.Tag = tag;
    return node;
}

TMenuNode Menu(std::vector<TMenuNode> children)
{
    TMenuNode root;
    root.Children = std::move(children);
    return root;
}

std::vector<std::string> Captions(const TMenuNode& menu)
{
    std::vector<std::string> captions;
    for (const TMenuNode& item : menu.Children)
        captions.push_back(item.Caption);
    return captions;
}

// The text of the command's current key after a tab, or nothing when it has none.
std::string KeySuffix(int32_t tag)
{
    // Appending to an empty caption leaves only the key part, which tests add to the plain caption
    // they expect.
    return GetHotKeyManager().AppendKeyText(tag, "");
}

class CommandMenusTest : public testing::Test
{
protected:
    CommandMenusTest()
    {
        // All ranges but 0 share one executor, which a test removes per range to disable the
        // commands of that range.
        for (int range = 1; range < CommandRangeCount; ++range)
            manager.SetExecutor(static_cast<TCommandRange>(range), &executor);
        // The paragraph is given the default format and closed before pagination is reset, so the
        // caret can then be placed at the start of paragraph 0.
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).End();
        doc.ResetPagination();
        doc.SetCursorPos(0, 0, 0, 0);
    }
    // Clears the global active document before the fixture's document is destroyed.
    ~CommandMenusTest() override { SetActiveDoc(nullptr); }

    // The item after one update, alone in a menu of the kind.
    TMenuNode Updated(int32_t tag, TMenuKind kind = TMenuKind::Other, std::string caption = "?")
    {
        // The caption defaults to "?", so a test that still reads "?" sees that the update left
        // the caption alone.
        TMenuNode menu = Menu({ Node(std::move(caption), tag) });
        manager.UpdateMenu(menu, kind);
        // A copy of the item is returned, because the one-item menu ends with this call.
        return menu.Children[0];
    }

    // The tag of the one checked item of the menu after an update, 0 when none is, -1
    // when several are.
    int32_t CheckedItemOf(const char* menuName)
    {
        TMenuNode menu;
        LoadMenuFromResource(menu, menuName);
        manager.UpdateMenu(menu, TMenuKind::Other);
        int32_t checked = 0;
        for (const TMenuNode& item : menu.Children) {
            // The first checked item stores its tag; any later one sets -1, which no further item
            // changes back, so two or three checked items both give -1.
            if (item.Checked)
                checked = checked == 0 ? item.Tag : -1;
        }
        return checked;
    }

    void Type(const std::string& text)
    {
        TMemory memory;
        for (char c : text)
            memory.AppendByte(static_cast<uint8_t>(c));
        // The bytes go in at the caret as one request, which leaves the undo step that the undo
        // test sees named "text input".
        doc.Perform(TInsertAtCaretRequest { .Text = memory, .Flags = 0 });
    }

    // Fields standing for the notes that touch the selection; the enabling test keeps
    // the lists while the document says they are valid.
    void NotesTouchingSelection(size_t footnotes, size_t endnotes)
    {
        notes.clear();
        doc.SelectedFootnotes.clear();
        doc.SelectedEndnotes.clear();
        // The first footnotes fields go to the footnote list and the rest to the endnote list, so
        // (2, 1) gives two footnotes and one endnote.
        for (size_t i = 0; i < footnotes + endnotes; ++i) {
            notes.push_back(std::make_unique<TField>());
            (i < footnotes ? doc.SelectedFootnotes : doc.SelectedEndnotes)
                .push_back(notes.back().get());
        }
        doc.SetFlag(dfSelectionFieldsValid, true);
    }

    TAcceptingExecutor executor;
    TCommandManager manager;
    TDoc doc { TDocVisibility::WithWindow };
    // Owns the fields whose raw pointers NotesTouchingSelection hands to the document.
    std::vector<std::unique_ptr<TField>> notes;
};

TEST_F(CommandMenusTest, PreparingPutsTheCurrentKeyInPlaceOfAStoredOne)
{
    TMenuNode menu = Menu({
        Node("&Copy\tCtrl+Q", 3340),
        Node("&1 Letter.rtf\tCtrl+1", 90105),
        Node("&9 Notes.rtf", 90113),
        Node("-", 150330),
        Node("&Edit", 0),
    });
    menu.Children[4].Children.push_back(Node("&Paste\tShift+Q", 3360));
    manager.PrepareMenu(menu);
    // Preparing twice must not pile up key texts.
    manager.PrepareMenu(menu);

    // The stored Ctrl+Q gives way to the current key of 3340, and 90105 and 90113 end with no key
    // text at all. The separator and the submenu heading keep their captions, and the submenu's
    // Paste is prepared too.
    EXPECT_EQ(Captions(menu),
              (std::vector<std::string> { "&Copy" + KeySuffix(3340), "&1 Letter.rtf",
                                          "&9 Notes.rtf", "-", "&Edit" }));
    EXPECT_EQ(menu.Children[4].Children[0].Caption, "&Paste" + KeySuffix(3360));
}

TEST_F(CommandMenusTest, LaterTopLevelItemsGiveUpADoubledAccelerator)
{
    const struct
    {
        std::vector<std::string> Before;
        std::vector<std::string> After;
    } cases[] = {
        { { "&File", "&Edit", "&Format" }, { "&File", "&Edit", "F&ormat" } },
        { { "&Format", "&File" }, { "&Format", "F&ile" } },
        { { "&Save", "Save && &Send" }, { "&Save", "S&ave && Send" } },
        // No free letter before the tab: the caption stays without accelerator.
        { { "&Ab", "&Ba", "&A b\tC" }, { "&Ab", "&Ba", "A b\tC" } },
        { { "&Help", "Tools", "&Tools" }, { "&Help", "Tools", "&Tools" } },
        { { "&File", "&File", "&File" }, { "&File", "Fi&le", "F&ile" } },
    };
    // A later item whose letter is taken moves its & to the next free letter, as "&Format" becomes
    // "F&ormat" after "&File". "&&" is a literal ampersand and is skipped, letters clash
    // regardless of case ("b" against "&Ba"), and an item with no free letter before the tab loses
    // its &. A caption without & neither clashes nor gains one.
    for (const auto& test : cases) {
        TMenuNode menu;
        for (const std::string& caption : test.Before)
            menu.Children.push_back(Node(caption, 0));
        RepairMenuAccelerators(menu);
        // With three "&File" items the first keeps F, the third takes i and the second l.
        EXPECT_EQ(Captions(menu), test.After) << test.Before.back();
    }
}

TEST_F(CommandMenusTest, RedundantSeparatorsGoHiddenPlaceholdersAndOtherItemsStay)
{
    // "-" separator, "P" a generated-list placeholder, "x" an item, "h" a hidden item.
    const auto build = [](const std::string& layout) {
        TMenuNode menu;
        for (char c : layout) {
            // A placeholder gets tag cmRecentDocumentsPlaceholder and every other letter tag 3340
            // with itself as caption; only x and - start visible.
            TMenuNode item = c == '-'   ? Node("-", 0)
                             : c == 'P' ? Node("?", cmRecentDocumentsPlaceholder)
                                        : Node(std::string(1, c), 3340);
            item.Visible = c == 'x' || c == '-';
            menu.Children.push_back(std::move(item));
        }
        return menu;
    };
    const auto layout = [](const TMenuNode& menu) {
        std::string text;
        for (const TMenuNode& item : menu.Children)
            text += item.IsSeparator() ? '-' : item.Tag == 3340 ? item.Caption[0] : 'P';
        return text;
    };
    const struct
    {
        const char* Before;
        const char* After;
    } cases[] = {
        { "P-x", "Px" },     { "x-P", "xP" },      { "P-x-P", "PxP" }, { "x-x", "x-x" },
        { "x-P-x", "x-Px" }, { "x-h-x", "x-h-x" }, { "--x--", "x" },   { "-", "" },
        { "", "" },          { "h-x", "h-x" },
    };
    // A hidden ordinary item keeps its neighbouring separator ("h-x" stays) but a placeholder does
    // not ("P-x" gives "Px"). Leading, trailing and doubled separators go, and the two around a
    // placeholder between items become one ("x-P-x" gives "x-Px").
    for (const auto& test : cases) {
        TMenuNode menu = build(test.Before);
        HideRedundantMenuSeparators(menu);
        EXPECT_EQ(layout(menu), test.After) << test.Before;
    }
}

TEST_F(CommandMenusTest, UndoAndRedoNameTheStepTheyWouldRevert)
{
    SetActiveDoc(&doc);
    // With nothing done yet Undo has no step to name and keeps its plain caption, still followed
    // by its key.
    EXPECT_EQ(Updated(3840).Caption, "&Undo" + KeySuffix(3840));
    Type("Hi");
    EXPECT_EQ(Updated(3840).Caption, "&Undo text input" + KeySuffix(3840));
    EXPECT_EQ(Updated(3860).Caption, "&Redo" + KeySuffix(3860));
    // Undoing moves the typed step across, so Undo turns plain and Redo names it.
    doc.Undo(true);
    EXPECT_EQ(Updated(3840).Caption, "&Undo" + KeySuffix(3840));
    EXPECT_EQ(Updated(3860).Caption, "&Redo text input" + KeySuffix(3860));

    // A disabled item never names a step.
    manager.SetExecutor(TCommandRange::Edit, nullptr);
    EXPECT_EQ(Updated(3860).Caption, "&Redo" + KeySuffix(3860));
}

TEST_F(CommandMenusTest, NoteCaptionsCountTheNotesTouchingTheSelection)
{
    SetActiveDoc(&doc);
    const struct
    {
        size_t Footnotes;
        size_t Endnotes;
        int32_t Tag;
        std::string Caption;
    } cases[] = {
        { 1, 0, 5080, "&Select Footnote Reference" },
        { 2, 0, 5080, "&Select Footnote References" },
        { 2, 1, 5081, "&Select Endnote Reference" },
        { 0, 3, 5086, "Selec&t Endnotes" },
        { 1, 2, 5058, "&Convert To Endnote" },
        { 1, 2, 5057, "&Convert To Footnotes" },
        { 0, 0, 5063, "&Delete Footnote" },
        { 1, 0, 150224, "&Footnote" },
        { 3, 0, 150224, "&Footnotes (3)" },
        { 0, 2, 150225, "&Endnotes (2)" },
        { 2, 1, 150226, "&Footnotes (2) && Endnotes (1)" },
    };
    // With one footnote and two endnotes, 5058 reads singular and 5057 plural, matching the
    // footnote and the endnote count. With no notes 5063 stays singular. The headings 150224 to
    // 150226 add counts in parentheses except for a single footnote, and "&&" shows a literal
    // ampersand.
    for (const auto& test : cases) {
        NotesTouchingSelection(test.Footnotes, test.Endnotes);
        EXPECT_EQ(Updated(test.Tag).Caption, test.Caption) << test.Tag;
    }
}

TEST_F(CommandMenusTest, SpacingItemsSayWhetherTheyAddOrRemove)
{
    SetActiveDoc(&doc);
    const struct
    {
        int32_t Before;
        int32_t After;
        std::string Caption9240;
        std::string Caption9243;
        bool Visible9246;
        std::string Caption9246;
    } cases[] = {
        { 240, 0, "Remove Spacing &Before", "Add Spacing &After", false,
          "Add &Spacing Before && After" },
        { 0, 240, "Add Spacing &Before", "Remove Spacing &After", false,
          "Add &Spacing Before && After" },
        { 240, 240, "Remove Spacing &Before", "Remove Spacing &After", true,
          "Remove &Spacing Before && After" },
        { 0, 120, "Add Spacing &Before", "Add Spacing &After", true,
          "Add &Spacing Before && After" },
    };
    for (const auto& test : cases) {
        // In these cases a side reads Remove when its spacing is 240 and Add when it is 0 or 120.
        // The combined 9246 is hidden when one side is 240 and the other 0, and it reads Remove
        // only when both are 240.
        doc.CurrentParFormat[TParAttr::SpaceBefore] = test.Before;
        doc.CurrentParFormat[TParAttr::SpaceAfter] = test.After;
        EXPECT_EQ(Updated(9240).Caption, test.Caption9240 + KeySuffix(9240));
        EXPECT_EQ(Updated(9243).Caption, test.Caption9243 + KeySuffix(9243));
        const TMenuNode both = Updated(9246);
        EXPECT_EQ(both.Visible, test.Visible9246) << test.Before << " " << test.After;
        EXPECT_EQ(both.Caption, test.Caption9246 + KeySuffix(9246));
    }
}

TEST_F(CommandMenusTest, VisibilityAndDefaultFollowTheProgramsState)
{
    SetActiveDoc(&doc);
    TOptions& options = GetOptions();
    const TOptions saved = options;
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const std::vector<std::string> savedPictures = dispatcher.InsertPictureFiles.Paths;
    const std::vector<int32_t> savedHistory = GetLangManager().History();
    // Restores the options, picture paths and language history in its destructor, so a failing
    // check does not leave changed globals to later tests.
    struct TRestore
    {
        std::function<void()> Run;
        ~TRestore() { Run(); }
    } restore { [&] {
        options = saved;
        dispatcher.InsertPictureFiles.Paths = savedPictures;
        GetLangManager().ClearHistory();
        for (auto id = savedHistory.rbegin(); id != savedHistory.rend(); ++id)
            GetLangManager().AddToHistory(*id);
    } };

    dispatcher.InsertPictureFiles.Paths.clear();
    GetLangManager().ClearHistory();
    options.View.DocBarAlign = 2;
    options.General.DefDocTemplates.DefaultFormat = 2;
    // With no inserted pictures, an empty language history and DocBarAlign 2, every listed item is
    // hidden, the two placeholders included.
    for (int32_t tag : { 349, 350, 150315, 150320, 646, 150333, 12600, 12601, 12602,
                         cmFavoritesPlaceholder, cmWindowListEnd })
        EXPECT_FALSE(Updated(tag).Visible) << tag;
    // 1002 is the default item of an ordinary menu but not of the main menu, and 1000 is not
    // default.
    EXPECT_TRUE(Updated(1002).Default);
    EXPECT_FALSE(Updated(1002, TMenuKind::Main).Default);
    EXPECT_FALSE(Updated(1000).Default);

    dispatcher.InsertPictureFiles.Add("/pictures/a.png");
    GetLangManager().AddToHistory(0x0409);
    options.View.DocBarAlign = 0;
    // A picture path, a language in the history and DocBarAlign 0 are set together, after which
    // the same items show; the favourites placeholder stays hidden in both states.
    for (int32_t tag : { 349, 350, 150315, 150320, 646, 150333, 12600, 12601, 12602 })
        EXPECT_TRUE(Updated(tag).Visible) << tag;
    EXPECT_FALSE(Updated(cmFavoritesPlaceholder).Visible);
    EXPECT_TRUE(Updated(5200).Default);
}

TEST_F(CommandMenusTest, ItemsShownWhileAnotherCommandIsAvailable)
{
    SetActiveDoc(&doc);
    const struct
    {
        int32_t Tag;
        int32_t Other;
    } cases[] = {
        { 150205, 15050 }, // Reduce Quality while the colour reduction is available
        { 150310, 15650 }, // Section Break while a break kind is
        { 150311, 15650 },
        { 15050, 15050 },  // colour reductions while themselves are
        { 150330, 880 },   // the thesaurus separator while the thesaurus is
    };
    for (const auto& test : cases) {
        // Each item's visibility equals the other command's enabling, and removing the executor of
        // that command's range hides the item; the executor is then put back for the next case.
        EXPECT_EQ(Updated(test.Tag).Visible, manager.IsCommandEnabled(test.Other)) << test.Tag;
        manager.SetExecutor(CommandRangeOf(test.Other), nullptr);
        EXPECT_FALSE(Updated(test.Tag).Visible) << test.Tag;
        manager.SetExecutor(CommandRangeOf(test.Other), &executor);
    }
}

TEST_F(CommandMenusTest, ListHeadingsTellOutlinesFromSingleLevelLists)
{
    SetActiveDoc(&doc);
    // With no list on the paragraph, the heading reads as it does for a single-level list.
    EXPECT_EQ(Updated(150210).Caption, "Bulleted &List");
    const struct
    {
        uint8_t SingleLevel;
        int32_t Tag;
        std::string Caption;
    } cases[] = {
        { 1, 150210, "Bulleted &List" },
        { 0, 150210, "Bulleted Outline &List" },
        { 1, 150211, "Numbered &List" },
        { 0, 150211, "Numbered Outline &List" },
    };
    for (const auto& test : cases) {
        // Each case adds a new list to the table and points paragraph 0's List attribute at it, so
        // only the newest list's SingleLevel decides the caption.
        auto list = std::make_unique<TAutoList>();
        list->SingleLevel = test.SingleLevel;
        doc.Par(0)->Format[TParAttr::List] = doc.ListTable.Add(std::move(list));
        EXPECT_EQ(Updated(test.Tag).Caption, test.Caption) << int(test.SingleLevel);
    }
}

TEST_F(CommandMenusTest, SectionBreakItemsCheckTheKindOfTheBreakEndingTheCaretParagraph)
{
    SetActiveDoc(&doc);
    // A table paragraph holding "two" becomes paragraph 1, while paragraph 0 gets "one" and a
    // section-break tag naming a new section of kind sbEvenPage.
    TTableBuilder(doc).Text("two");
    TSection* section = doc.NewSection();
    section->Format.BreakKind = sbEvenPage;
    TParagraphBuilder(*doc.Par(0)).Text("one").Tag(tkSectionBreak, section->Id).Finish();
    // The section bounds are marked dirty and pagination reset so the new break is taken into
    // account before the caret moves.
    doc.SetFlag(dfSectionBoundsDirty, true);
    doc.ResetPagination();

    doc.SetCursorPos(0, 1, 0, 0);
    // In paragraph 0, which ends with the even-page break, the update checks 15652. In paragraph 1
    // it checks nothing, and with the Objects executor removed it checks nothing either.
    EXPECT_EQ(CheckedItemOf("SECTBREAK"), 15652);
    doc.SetCursorPos(1, 0, 0, 0);
    EXPECT_EQ(CheckedItemOf("SECTBREAK"), 0);
    doc.SetCursorPos(0, 1, 0, 0);
    manager.SetExecutor(TCommandRange::Objects, nullptr);
    EXPECT_EQ(CheckedItemOf("SECTBREAK"), 0);
}

TEST_F(CommandMenusTest, ComputedCaptionsWithoutADocument)
{
    // Without an active document the captions fall back to plain forms and zero counts.
    EXPECT_EQ(Updated(16150).Caption, "Delete Cells...");
    EXPECT_EQ(Updated(150200).Caption, "Pic&tures (0)");
    EXPECT_EQ(Updated(150222).Caption, "&Hyperlinks (0)");
    EXPECT_EQ(Updated(5075).Caption, "&Go To Footnote");
    // 16121 becomes an empty, unchecked column break, while 16123 starts no new column.
    const TMenuNode cell = Updated(16121);
    EXPECT_TRUE(cell.BreakColumn);
    EXPECT_EQ(cell.Caption, "");
    EXPECT_FALSE(cell.Checked);
    EXPECT_FALSE(Updated(16123).BreakColumn);
}

TEST_F(CommandMenusTest, CellAlignmentItemsCheckWhatAllSelectedCellsShare)
{
    SetActiveDoc(&doc);
    TTableBuilder table(doc);
    TTableRow& row = table.Row({ { "a" }, { "b" }, { "c" } });
    // Paragraph 0 lies before the table, so the three cells hold paragraphs 1 to 3.
    const int32_t firstCell = 1;
    doc.ResetPagination();
    row.Cells[0].VertAlign = cvaCentre;
    row.Cells[1].VertAlign = cvaCentre;
    row.Cells[2].VertAlign = cvaBottom;
    // All three cell paragraphs share alignment 2; only the vertical alignments differ.
    for (int32_t cell = 0; cell < 3; ++cell)
        doc.Par(firstCell + cell)->Format[TParAttr::Alignment] = 2;

    const struct
    {
        const char* What;
        int32_t Start;
        int32_t End; // the selection ends after the first character; -1: a caret at Start
        int32_t Vertical;
        int32_t Paragraph;
        int32_t Checked;
    } cases[] = {
        { "caret outside tables", 0, -1, TCellAlignment::None, TCellAlignment::None, 0 },
        { "caret in a cell", firstCell, -1, cvaCentre, 2, 16125 },
        { "two cells alike", firstCell, firstCell + 1, cvaCentre, 2, 16125 },
        { "cells of different vertical alignment", firstCell, firstCell + 2, TCellAlignment::Mixed,
          2, 0 },
    };
    // A negative End means a caret at Start. Otherwise the selection runs from the start of Start
    // to after the first character of End, with the caret at its end.
    for (const auto& test : cases) {
        if (test.End < 0) {
            doc.SetCursorPos(test.Start, 0, 0, 0);
            doc.ClearSelection(0);
        } else {
            doc.SetCursorPos(test.End, 1, 0, 0);
            doc.SetSelection(test.Start, 0, test.End, 1, 0);
        }
        doc.UpdateCurrentFormat();
        const TCellAlignment common = GetSelectionCellAlignment(doc);
        EXPECT_EQ(common.Vertical, test.Vertical) << test.What;
        EXPECT_EQ(common.Paragraph, test.Paragraph) << test.What;
        // 16125 is the item checked for centre vertical and paragraph alignment 2; once the
        // vertical alignment is mixed no item is checked.
        EXPECT_EQ(CheckedItemOf("CELLALIGN"), test.Checked) << test.What;
    }

    // One paragraph of another alignment makes the paragraph alignment mixed.
    doc.Par(firstCell + 1)->Format[TParAttr::Alignment] = 1;
    doc.SetCursorPos(firstCell + 1, 1, 0, 0);
    doc.SetSelection(firstCell, 0, firstCell + 1, 1, 0);
    EXPECT_EQ(GetSelectionCellAlignment(doc).Paragraph, TCellAlignment::Mixed);
}

TEST_F(CommandMenusTest, SideBySideItemNamesTheOtherOfTwoDocuments)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    // The dispatcher must start with no documents, so the documents counted below are exactly the
    // ones pushed here.
    ASSERT_TRUE(dispatcher.Documents.empty());
    const uint32_t savedFlags = dispatcher.Flags;
    struct TRestore
    {
        TDocDispatcher& Dispatcher;
        uint32_t Flags;
        // Clears the active document before the dispatcher's documents, which own it, are
        // destroyed, and restores the dispatcher's flags.
        ~TRestore()
        {
            SetActiveDoc(nullptr);
            Dispatcher.Documents.clear();
            Dispatcher.Flags = Flags;
        }
    } restore { dispatcher, savedFlags };

    dispatcher.Documents.push_back(std::make_unique<TDoc>());
    TDoc& first = *dispatcher.Documents.back();
    first.FileName = "/docs/Letter.rtf";
    SetActiveDoc(&first);
    // With one document there is no other to name, so the caption ends in "...".
    EXPECT_EQ(Updated(90400).Caption, "View Side by Side With ..." + KeySuffix(90400));

    dispatcher.Documents.push_back(std::make_unique<TDoc>());
    dispatcher.Documents.back()->FileName = "/docs/Notes & Plans.rtf";
    // The other document is named by its file name without the folder, with "&" doubled so the
    // menu shows it literally.
    EXPECT_EQ(Updated(90400).Caption,
              "View Side by Side With \"Notes && Plans.rtf\"" + KeySuffix(90400));
    SetActiveDoc(dispatcher.Documents.back().get());
    EXPECT_EQ(Updated(90400).Caption, "View Side by Side With \"Letter.rtf\"" + KeySuffix(90400));

    // Once side by side is on, the same item closes it instead.
    dispatcher.SetFlag(TDocDispatcher::ddSideBySide, true);
    EXPECT_EQ(Updated(90400).Caption, "Close Side by Side" + KeySuffix(90400));
}

TEST_F(CommandMenusTest, NoSpellcheckerItemNamesTheLanguageAtEveryShowing)
{
    SetActiveDoc(&doc);
    TMenuNode menu;
    LoadMenuFromResource(menu, "NOSPELLCHECKER");
    manager.PrepareMenu(menu);
    TMenuNode* item = FindMenuItemByTag(menu, 811);
    ASSERT_NE(item, nullptr);
    // The menu is built once and shown for words of different languages.
    for (int32_t language : { 0x0407, 0x040C }) {
        doc.CurrentCharFormat[TCharAttr::Language] = language;
        // Each update recomputes the caption from the current character language, so the caption
        // of the earlier showing does not stick.
        manager.UpdateMenu(menu, TMenuKind::Other);
        EXPECT_EQ(item->Caption,
                  "< no spellchecker for " + GetLangManager().GetLanguageName(language) + " >");
    }
}

TEST_F(CommandMenusTest, FieldItemsNameTheFieldsTouchingTheSelection)
{
    SetActiveDoc(&doc);
    const auto addField = [this](uint8_t type, std::u16string instruction, int32_t start,
                                 int32_t end) {
        // The table owns the field; the helper returns the id used by the tags and a raw pointer
        // for GetFieldTypeName.
        auto field = std::make_unique<TField>();
        field->Kind = fkField;
        field->TypeCode = type;
        field->Instruction = std::move(instruction);
        MakeRange(0, start, 0, end, field->Range);
        doc.SetFlag(dfFieldListDirty, true);
        TField* raw = field.get();
        return std::make_pair(doc.FieldTable.Add(std::move(field)), raw);
    };
    // "ab" [PAGEREF Intro: "xy"] "c" [PAGE: "12"] "d" [HYPERLINK: "ww"]
    const auto [pageRefId, pageRef] = addField(ftPageRef, u"PAGEREF Intro \\h", 2, 4);
    const auto [pageId, page] = addField(ftPage, u"PAGE", 5, 7);
    const auto [linkId, link] = addField(ftHyperlink, u"HYPERLINK \"http://a.b\"", 8, 10);
    TParagraphBuilder(*doc.Par(0))
        .Text("ab")
        .Tag(tkFieldStart, pageRefId)
        .Text("xy")
        .Tag(tkFieldEnd, pageRefId)
        .Text("c")
        .Tag(tkFieldStart, pageId)
        .Text("12")
        .Tag(tkFieldEnd, pageId)
        .Text("d")
        .Tag(tkFieldStart, linkId)
        .Text("ww")
        .Tag(tkFieldEnd, linkId)
        .End();
    doc.ResetPagination();

    // A page reference adds the bookmark named in its instruction after its type name.
    const std::string pageRefName = GetFieldTypeName(*pageRef) + " - \"Intro\"";
    const struct
    {
        const char* What;
        int32_t Start;
        int32_t End; // equal: a caret
        std::string Heading;
        bool CanUpdate;
    } cases[] = {
        { "caret in a page reference", 3, 3, "&Field (" + pageRefName + ")", true },
        { "caret in a page number", 6, 6, "&Field (" + GetFieldTypeName(*page) + ")", true },
        { "both selected", 1, 6, "&Fields (" + pageRefName + ") (2)", true },
        { "caret in a hyperlink", 9, 9, "&Field (" + GetFieldTypeName(*link) + ")", false },
        { "caret outside fields", 0, 0, "?", false },
    };
    // The selection fields are marked invalid each time so the update works them out for the new
    // selection; outside any field the heading keeps the "?" that Updated gave it.
    for (const auto& test : cases) {
        doc.SetCursorPos(0, test.End, 0, 0);
        if (test.Start == test.End)
            doc.ClearSelection(0);
        else
            doc.SetSelection(0, test.Start, 0, test.End, 0);
        doc.SetFlag(dfSelectionFieldsValid, false);
        EXPECT_EQ(Updated(150220).Caption, test.Heading) << test.What;
        // With both fields selected the heading names the first and adds the count, and a
        // hyperlink hides 4900 and 4930, which the other fields show.
        EXPECT_EQ(Updated(4900).Visible, test.CanUpdate) << test.What;
        EXPECT_EQ(Updated(4930).Visible, test.CanUpdate) << test.What;
    }
}

TEST_F(CommandMenusTest, EveryMenuOfTheProgramPreparesAndUpdates)
{
    static const char* const names[] = {
        "AUTOCORRECT",
        "BLIST",
        "CASE",
        "CBOARD",
        "CELLALIGN",
        "CLIPBRD",
        "DBLDWRD",
        "DOCBAR",
        "DOCMAP",
        "DUVAVEZIDUCOLLECTSDATA",
        "EMAIL",
        "ENDNOTE",
        "FAVORITES",
        "FIELD",
        "FMTPALEDIT",
        "FOOTENDNOTE",
        "FOOTNOTE",
        "HELP",
        "HLINK",
        "HR",
        "HSCRLBAR",
        "HYPERBOX",
        "INDEX",
        "INSERTTABLEITEM",
        "INSFILE",
        "INSPIC",
        "INSSECTBREAK",
        "LNGHIST",
        "MSPLTWRD",
        "MSPLTWRD_NOSUGG",
        "NEW",
        "NLIST",
        "NOSPELLCHECKER",
        "OBJ",
        "OPEN",
        "PASTEOPTIONS",
        "REDUCEPICTUREQUALITY",
        "RULER",
        "SAVEDOCAS",
        "SECTBREAK",
        "SELECT",
        "SETTINGS",
        "SPACEBEFOREAFTER",
        "STATBAR",
        "STATBAR_SPLCHCK",
        "STATBAR_WRITINGDATA",
        "SYMBOL",
        "TABLE",
        "TABLESELECT",
        "TBAR",
        "TOC",
        "TXTFMT",
        "VERRULER",
        "VSCRLBAR",
        "WEB",
        "MAIN",
    };
    // Every menu is loaded, prepared and updated twice, first with no active document and then
    // with the fixture's, using the main kind only for MAIN.
    for (TDoc* target : { static_cast<TDoc*>(nullptr), &doc }) {
        SetActiveDoc(target);
        for (const char* name : names) {
            TMenuNode menu;
            LoadMenuFromResource(menu, name);
            EXPECT_FALSE(menu.Children.empty()) << name;
            manager.PrepareMenu(menu);
            const TMenuKind kind = std::string(name) == "MAIN" ? TMenuKind::Main : TMenuKind::Other;
            EXPECT_NO_THROW(manager.UpdateMenu(menu, kind)) << name;
            // A second showing finds the captions it computed the first time.
            EXPECT_NO_THROW(manager.UpdateMenu(menu, kind)) << name;
        }
    }
}

TEST_F(CommandMenusTest, MainMenuKeepsItsBarLettersAndHidesItsPlaceholders)
{
    SetActiveDoc(&doc);
    TMenuNode menu;
    LoadMenuFromResource(menu, "MAIN");
    manager.PrepareMenu(menu);
    manager.UpdateMenu(menu, TMenuKind::Main);
    // Format shows "F&ormat" because File holds F, the repaired form of a doubled letter.
    EXPECT_EQ(Captions(menu), (std::vector<std::string> { "&File", "&Edit", "F&ormat", "&Insert",
                                                          "&View", "&Tools", "&Help" }));
    // The favourites, recent-documents and window-list placeholders stay in the menu but are
    // hidden.
    for (int32_t tag :
         { cmFavoritesPlaceholder, cmRecentDocumentsPlaceholder, cmWindowListPlaceholder }) {
        const TMenuNode* placeholder = FindMenuItemByTag(menu, tag);
        ASSERT_NE(placeholder, nullptr) << tag;
        EXPECT_FALSE(placeholder->Visible) << tag;
    }
    const TMenuNode* paste = FindMenuItemByTag(menu, 3360);
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->Caption, "&Paste" + KeySuffix(3360));
}

TEST_F(CommandMenusTest, DisabledHintGivesTheReasonOnlyWhenThereIsOne)
{
    // Without a document the hint is the full sentence with its reason.
    EXPECT_EQ(DisabledCommandHint(manager, 3740),
              "This command is currently unavailable because there is no active document.");
    SetActiveDoc(&doc);
    // An enabled command gives no hint.
    EXPECT_EQ(DisabledCommandHint(manager, 3740), "");
    manager.SetExecutor(TCommandRange::Edit, nullptr);
    // Disabled, but the missing executor gives no reason to show.
    EXPECT_EQ(DisabledCommandHint(manager, 3740), "");
}

} // namespace
