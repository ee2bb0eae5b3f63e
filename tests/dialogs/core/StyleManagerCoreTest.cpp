/*
 * Tests the style-manager core, which edits a copy of the document's style list held in a
 * TStyleListWork from MakeStyleListWork. FinishStyleListWork hands the result back as
 * TFormatStyleListInfo, which the document then performs as one undoable TFormatStyleListRequest.
 * The fixture opens an RTF style sheet from memory into a shown document. The tests delete,
 * create, edit, rebase and import styles in the work and check the records it keeps: Deleted and
 * Modified as document indices, InitialIndex mapping work positions back to them, the style to
 * apply, and lists added to the document. Editor and import dialogs are function runners installed
 * per test, and other tests cover conflicts, the tree view and the style-name check.
 */
#include "dialogs/StyleManagerCore.h"

#include "editing/OperationRequests.h"
#include "editing/StyleListOperation.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "support/RecordedMessages.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Normal with three headings, and a chain Body < Quote < Quote Small beside them; one
// paragraph of each heading and of Quote.
constexpr std::string_view StyledRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0\\snext0\\fs22 Normal;}"
    "{\\s1\\sbasedon0\\snext0\\fs28\\b Heading 1;}{\\s2\\sbasedon0\\snext0\\fs24\\b\\i Heading 2;}"
    "{\\s3\\sbasedon0\\snext0\\fs22\\b Heading 3;}{\\s4\\sbasedon0\\snext4\\fs20 Body;}"
    "{\\s5\\sbasedon4\\snext5\\i Quote;}{\\s6\\sbasedon5\\snext6\\fs16 Quote Small;}}"
    "\\pard\\s1\\fs28\\b One\\par\\pard\\plain\\s2\\fs24\\b\\i Two\\par"
    "\\pard\\plain\\s3\\fs22\\b Three\\par\\pard\\plain\\s5\\fs20\\i Quoted\\par}";

class StyleManagerCore : public ::testing::Test
{
protected:
    // The assert on the last style of the sheet shows that the whole style sheet was read.
    void SetUp() override
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(StyledRtf.data());
        ASSERT_TRUE(OpenDocumentFromMemory(doc, { bytes, StyledRtf.size() }));
        ASSERT_GE(Index("Quote Small"), 0);
    }
    // The runners are global, so they are cleared even when a test fails before it clears them
    // itself.
    void TearDown() override
    {
        SetStyleEditorRunner(nullptr);
        SetImportStylesDialogRunner(nullptr);
    }

    // Looks the name up in the document's list, -1 when absent; calls made after a change see the
    // shifted positions.
    int32_t Index(std::string_view name) const { return doc.Styles->IndexOfName(name); }
    static int32_t IndexIn(const TStyleListWork& work, std::string_view name)
    {
        return work.Styles->IndexOfName(name);
    }
    static std::vector<std::string> Names(const TStyleList& styles)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < styles.Count(); ++i)
            names.push_back(styles[i].Name);
        return names;
    }

    // A shown document: only those keep an undo history.
    TDoc doc { TDocVisibility::WithWindow };
    TRecordedMessages messages;
};

// The work is made with -1 as the style to apply; selection 0 is Normal, refused both with a
// message and quietly.
TEST_F(StyleManagerCore, TheDefaultStyleIsNeverDeleted)
{
    for (const bool quiet : { false, true }) {
        messages.Clear();
        TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
        int32_t selected = 0;
        EXPECT_FALSE(DeleteStyleFromList(work, selected, quiet));
        EXPECT_EQ(work.Styles->Count(), doc.Styles->Count());
        EXPECT_TRUE(work.Deleted.empty());
        if (quiet) {
            EXPECT_TRUE(messages.Texts().empty());
        } else {
            ASSERT_EQ(messages.Texts().size(), 1u);
            EXPECT_EQ(messages.Texts()[0],
                      "Style \"Normal\" is the default style and cannot be deleted.");
        }
    }
}

// Body is deleted alone (No); Quote and Quote Small derive from it.
TEST_F(StyleManagerCore, DeletingAloneRebasesTheChildrenAndMarksAllDescendantsChanged)
{
    const int32_t body = Index("Body");
    const int32_t quote = Index("Quote");
    const int32_t small = Index("Quote Small");
    TStyleListWork work = MakeStyleListWork(*doc.Styles, small);
    int32_t selected = body;
    messages.Answer() = mrNo;
    ASSERT_TRUE(DeleteStyleFromList(work, selected, false));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The following styles are based on the \"Body\" style:\r\r\rQuote, Quote Small"
              "\r\r\rClick \"Yes\" to delete \"Body\" with all its derivatives.\r\rClick "
              "\"No\" to delete \"Body\" alone.");

    // Quote takes Body's base 0, and Quote Small stays on Quote at Quote's new position.
    EXPECT_EQ(IndexIn(work, "Body"), -1);
    const int32_t newQuote = IndexIn(work, "Quote");
    EXPECT_EQ((*work.Styles)[newQuote].BasedOn, 0);
    EXPECT_EQ((*work.Styles)[IndexIn(work, "Quote Small")].BasedOn, newQuote);
    // Deleted and Modified hold document indices; Modified lists every descendant of Body, not
    // only its direct children.
    EXPECT_EQ(work.Deleted, std::vector<int32_t> { body });
    EXPECT_EQ(work.Modified, (std::vector<int32_t> { quote, small }));
    // The selection moves to the deleted style's base.
    EXPECT_EQ(selected, 0); // Body's based-on style
    // Quote Small, the style to apply, moves down one place because Body stood before it.
    EXPECT_EQ(work.StyleToApply, small - 1);
    EXPECT_EQ(work.InitialIndex.size(), static_cast<size_t>(work.Styles->Count()));
    // InitialIndex has one entry per work style and maps Quote's new position back to its document
    // index.
    EXPECT_EQ(work.InitialIndex[static_cast<size_t>(newQuote)], quote);
}

// Each case starts from a fresh work whose style to apply is Quote. Yes deletes with derivatives,
// Cancel keeps everything, quiet asks nothing and Body goes with both derivatives, and a style
// with no derivatives gets a yes/no question.
TEST_F(StyleManagerCore, AnswersDecideWhatGoes)
{
    const int32_t body = Index("Body");
    const int32_t quote = Index("Quote");
    struct TCase
    {
        int32_t Style;
        int32_t Answer;
        bool Quiet;
        std::vector<std::string> Gone;
        int32_t Selected;
    };
    const std::vector<TCase> cases = {
        { quote, mrYes, false, { "Quote", "Quote Small" }, body },
        { quote, mrCancel, false, {}, quote },
        { body, mrYes, true, { "Body", "Quote", "Quote Small" }, 0 },
        { Index("Heading 2"), mrNo, false, {}, Index("Heading 2") }, // "Are you sure": No
        { Index("Heading 2"), mrYes, false, { "Heading 2" }, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Style);
        messages.Clear();
        messages.Answer() = c.Answer;
        TStyleListWork work = MakeStyleListWork(*doc.Styles, quote);
        int32_t selected = c.Style;
        EXPECT_EQ(DeleteStyleFromList(work, selected, c.Quiet), !c.Gone.empty());
        EXPECT_EQ(messages.Texts().size(), c.Quiet ? 0u : 1u);
        // The list shrinks by exactly the number of styles expected gone.
        EXPECT_EQ(work.Styles->Count(), doc.Styles->Count() - static_cast<int32_t>(c.Gone.size()));
        for (const std::string& name : c.Gone)
            EXPECT_EQ(IndexIn(work, name), -1) << name;
        EXPECT_EQ(selected, c.Selected);
        // The style to apply goes with a deletion, or moves down past deleted styles.
        const bool quoteGone = IndexIn(work, "Quote") < 0;
        EXPECT_EQ(work.StyleToApply, quoteGone ? -1 : IndexIn(work, "Quote"));
    }
}

// With nothing changed no list is handed over; StyleIndex carries the style to apply, and the work
// gives up its list.
TEST_F(StyleManagerCore, OkWithoutChangesHandsOverNoList)
{
    TStyleListWork work = MakeStyleListWork(*doc.Styles, 2);
    EXPECT_FALSE(StyleListWorkChanged(work));
    TFormatStyleListInfo info;
    FinishStyleListWork(work, info);
    EXPECT_EQ(info.NewStyles, nullptr);
    EXPECT_EQ(info.StyleIndex, 2);
    EXPECT_FALSE(work.Styles);
}

// Apply without changes: the style-sheet change carries no list, only the style to
// apply, and still applies it as one step.
TEST_F(StyleManagerCore, TheStyleSheetChangeAppliesAStyleWithoutAList)
{
    // The cursor goes into paragraph 3, the Quote paragraph, with no selection and the current
    // format refreshed, so the request applies Heading 1 there.
    doc.SetCursorPos(3, 0, 0, 0);
    doc.ClearSelection(0);
    doc.UpdateCurrentFormat();
    TStyleListWork work = MakeStyleListWork(*doc.Styles, Index("Heading 1"));
    TFormatStyleListInfo info;
    FinishStyleListWork(work, info);
    ASSERT_EQ(info.NewStyles, nullptr);
    doc.Perform(TFormatStyleListRequest { .Info = info });
    EXPECT_EQ(doc.Par(3)->Format[TParAttr::Style], Index("Heading 1"));
    ASSERT_TRUE(doc.CanUndo());
    // One undo brings back Quote, so applying the style was a single step.
    doc.Undo(true);
    EXPECT_EQ(doc.Par(3)->Format[TParAttr::Style], Index("Quote"));
}

// Heading 2, whose base is Normal, is deleted with Yes.
TEST_F(StyleManagerCore, ADeletedStyleHandsItsParagraphsToItsAncestor)
{
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    int32_t selected = Index("Heading 2");
    messages.Answer() = mrYes;
    ASSERT_TRUE(DeleteStyleFromList(work, selected, false));
    TFormatStyleListInfo info;
    FinishStyleListWork(work, info);
    ASSERT_NE(info.NewStyles, nullptr);
    doc.Perform(TFormatStyleListRequest { .Info = info });
    EXPECT_EQ(doc.Styles->IndexOfName("Heading 2"), -1);
    // Heading 2's paragraph falls back to Normal; the other paragraphs keep their styles at
    // shifted indices, because Index reads the changed list.
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Style], 0);
    EXPECT_EQ(doc.Par(2)->Format[TParAttr::Style], Index("Heading 3"));
    EXPECT_EQ(doc.Par(3)->Format[TParAttr::Style], Index("Quote"));
    doc.Undo(true);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::Style], Index("Heading 2"));
    // Undo restores the paragraph's style and Heading 2's own position 2.
    EXPECT_EQ(Index("Heading 2"), 2);
}

// Static because FakeEditor is a plain function; the values outlive a test, so each test resets
// the ones it relies on.
struct TEditorCalls
{
    static inline int32_t Count = 0;
    static inline int32_t Index = -1;
    static inline uint8_t Flags = 0;
    static inline bool Accept = false;
    static inline std::string NewName;
};

// Renames only when NewName is set, always sets Bold so that the edit can be seen in the list, and
// answers with Accept.
bool FakeEditor(TStyle& style, int32_t index, uint8_t flags)
{
    ++TEditorCalls::Count;
    TEditorCalls::Index = index;
    TEditorCalls::Flags = flags;
    if (!TEditorCalls::NewName.empty())
        style.Name = style.DisplayName = TEditorCalls::NewName;
    style.CharDiffs[TCharAttr::Bold] = 1;
    return TEditorCalls::Accept;
}

TEST_F(StyleManagerCore, NewStylesComeThroughTheEditor)
{
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    const std::vector<std::string> before = Names(*work.Styles);
    // Without a runner no style is made and the list is untouched.
    EXPECT_EQ(NewStyleInList(work), -1); // no editor
    EXPECT_EQ(Names(*work.Styles), before);

    SetStyleEditorRunner(FakeEditor);
    TEditorCalls::Count = 0;
    TEditorCalls::Accept = false;
    TEditorCalls::NewName.clear();
    EXPECT_EQ(NewStyleInList(work), -1);
    EXPECT_EQ(TEditorCalls::Count, 1);
    EXPECT_EQ(TEditorCalls::Flags, esNewStyle);
    EXPECT_EQ(Names(*work.Styles), before);
    // A cancelled editor adds nothing, not even an InitialIndex entry, and the work counts as
    // unchanged.
    EXPECT_EQ(work.InitialIndex.size(), before.size());
    EXPECT_FALSE(StyleListWorkChanged(work));

    TEditorCalls::Accept = true;
    const int32_t first = NewStyleInList(work);
    // An accepted style is appended at the end, so its index is the old count.
    ASSERT_EQ(first, static_cast<int32_t>(before.size()));
    const TStyle& made = (*work.Styles)[first];
    EXPECT_EQ(made.Name, "Style 1");
    EXPECT_EQ(made.BasedOn, 0);
    EXPECT_EQ(made.NextStyle, first);
    EXPECT_EQ(made.CharDiffs[TCharAttr::Bold], 1);
    // -1 in InitialIndex marks a style that has no counterpart in the document.
    EXPECT_EQ(work.InitialIndex.back(), -1);
    EXPECT_TRUE(work.Modified.empty()); // nothing of the document's changed
    EXPECT_TRUE(StyleListWorkChanged(work));
    // With "Style 1" taken, the next proposed name is "Style 2".
    EXPECT_EQ(NewStyleName(*work.Styles), "Style 2");
}

TEST_F(StyleManagerCore, ModifyingMarksTheStyleAndItsDescendants)
{
    SetStyleEditorRunner(FakeEditor);
    TEditorCalls::Accept = true;
    TEditorCalls::NewName = "Citation";
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    const int32_t quote = Index("Quote");
    // The editor receives the edited style's index; the renamed style and its descendant Quote
    // Small become Modified.
    ASSERT_TRUE(EditStyleInList(work, quote, 0));
    EXPECT_EQ(TEditorCalls::Index, quote);
    EXPECT_EQ((*work.Styles)[quote].Name, "Citation");
    EXPECT_EQ((*work.Styles)[quote].ParDiffs[TParAttr::Style], quote);
    EXPECT_EQ(work.Modified, (std::vector<int32_t> { quote, Index("Quote Small") }));
    TEditorCalls::NewName.clear();

    // The renamed, changed style keeps its paragraphs.
    TFormatStyleListInfo info;
    FinishStyleListWork(work, info);
    doc.Perform(TFormatStyleListRequest { .Info = info });
    // After performing, paragraph 3 still has Quote's index, now named "Citation".
    EXPECT_EQ(doc.Par(3)->Format[TParAttr::Style], quote);
    EXPECT_EQ((*doc.Styles)[quote].Name, "Citation");
}

TEST_F(StyleManagerCore, RebasingRefusesLoopsAndNoChanges)
{
    const int32_t body = Index("Body");
    const int32_t quote = Index("Quote");
    const int32_t small = Index("Quote Small");
    const int32_t h1 = Index("Heading 1");
    struct TCase
    {
        int32_t Dragged;
        int32_t Target;
        bool Accepted;
    };
    // Refused: onto itself, onto its current base, onto its own descendants, and Normal onto
    // anything. Accepted: Quote onto Heading 1 and Quote Small onto Normal.
    for (const TCase& c : { TCase { quote, quote, false }, TCase { quote, body, false },
                            TCase { body, small, false }, TCase { body, quote, false },
                            TCase { 0, h1, false }, TCase { quote, h1, true },
                            TCase { small, 0, true } }) {
        SCOPED_TRACE(testing::Message() << c.Dragged << " on " << c.Target);
        EXPECT_EQ(CanRebaseStyle(*doc.Styles, c.Dragged, c.Target), c.Accepted);
    }
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    ASSERT_TRUE(RebaseStyle(work, quote, h1));
    EXPECT_EQ((*work.Styles)[quote].BasedOn, h1);
    // Rebasing marks the style and its descendant.
    EXPECT_EQ(work.Modified, (std::vector<int32_t> { quote, small }));
    // Quote Small now comes from Heading 1 through Quote.
    EXPECT_FALSE(RebaseStyle(work, h1, small));
    // Body may now take Quote Small as base, because Quote Small no longer descends from Body.
    EXPECT_TRUE(RebaseStyle(work, body, small));
}

TEST_F(StyleManagerCore, TheCheckFindsTheFirstConflict)
{
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    // The sheet as loaded has no conflict.
    EXPECT_EQ(FindStyleListConflict(*work.Styles).Kind, TStyleListConflict::None);

    TStyle& quote = (*work.Styles)[Index("Quote")];
    TStyle& small = (*work.Styles)[Index("Quote Small")];
    quote.HotKey = small.HotKey = 0x0251; // Ctrl+Q
    TStyleListConflict conflict = FindStyleListConflict(*work.Styles);
    EXPECT_EQ(conflict.Kind, TStyleListConflict::SameHotKey);
    // rfind at position 0 checks only the start of the text, since the rest shows the key.
    EXPECT_EQ(StyleListConflictText(*work.Styles, conflict).rfind(
                  "Styles \"Quote\" and \"Quote Small\" have same hot key (", 0),
              0u);

    // Names that differ only in letter case are the same name, and count first.
    (*work.Styles)[Index("Body")].DisplayName = "body";
    (*work.Styles)[Index("Heading 3")].DisplayName = "Body";
    // Two shown names equal apart from letter case outrank the hot-key clash; the message quotes
    // Body's shown name "body".
    conflict = FindStyleListConflict(*work.Styles);
    EXPECT_EQ(conflict.Kind, TStyleListConflict::DuplicateName);
    EXPECT_EQ(conflict.First, Index("Heading 3"));
    EXPECT_EQ(conflict.Second, Index("Body"));
    EXPECT_EQ(StyleListConflictText(*work.Styles, conflict),
              "The style list being edited contains several styles with the same \"body\" "
              "name. Duplicate names are not allowed. Please rename style(s).");
}

TEST_F(StyleManagerCore, TheViewSortsByNameAndNestsByBase)
{
    std::vector<std::string> tree;
    // Rows give a style index and a depth; depth becomes that many dashes, so the tree reads as
    // nesting by base with siblings sorted by shown name.
    for (const TStyleViewRow& row : BuildStyleView(*doc.Styles, true))
        tree.push_back(std::string(static_cast<size_t>(row.Depth), '-') +
                       (*doc.Styles)[row.Style].DisplayName);
    EXPECT_EQ(tree, (std::vector<std::string> { "Normal", "-Body", "--Quote", "---Quote Small",
                                                "-Heading 1", "-Heading 2", "-Heading 3" }));

    // A based-on loop (a damaged file) still shows every style once.
    (*doc.Styles)[0].BasedOn = Index("Quote Small");
    EXPECT_EQ(BuildStyleView(*doc.Styles, true).size(), static_cast<size_t>(doc.Styles->Count()));
    const std::vector<TStyleViewRow> list = BuildStyleView(*doc.Styles, false);
    ASSERT_EQ(list.size(), static_cast<size_t>(doc.Styles->Count()));
    // The flat view sorts by name, so Body comes first.
    EXPECT_EQ(list.front().Style, Index("Body"));
    EXPECT_EQ(StyleViewText((*doc.Styles)[0], true), ">>> Normal <<<");
}

// The source document has the same sheet, plus a list, a style "Numbered" using it, and a changed
// Heading 2. Document indices are valid in the source because both sheets match.
TEST_F(StyleManagerCore, ImportAddsReplacesAndBringsListsAlong)
{
    TDoc source(TDocVisibility::Hidden);
    const auto* bytes = reinterpret_cast<const uint8_t*>(StyledRtf.data());
    ASSERT_TRUE(OpenDocumentFromMemory(source, { bytes, StyledRtf.size() }));
    auto list = std::make_unique<TAutoList>();
    list->Levels[0].NumberingType = 0;
    const int32_t sourceList = source.ListTable.Add(std::move(list));
    auto extra = std::make_unique<TStyle>();
    extra->Name = extra->DisplayName = "Numbered";
    extra->BasedOn = 0;
    extra->ParDiffs[TParAttr::List] = sourceList;
    extra->ParDiffs[TParAttr::ListLevel] = 0;
    const int32_t numbered = source.Styles->Add(std::move(extra));
    (*source.Styles)[Index("Heading 2")].CharDiffs[TCharAttr::Size] = 40;

    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    TImportStylesInfo info;
    info.Mode = imReplace;
    info.Source = source.Styles.get();
    info.Requested = { Index("Heading 2"), numbered };
    messages.Answer() = mrYes; // replace Heading 2
    int32_t selected = 0;
    // Yes answers the replace question; the selection moves to the added style, which has no
    // document counterpart.
    ASSERT_TRUE(ImportChosenStyles(work, info, &source, selected));
    const int32_t added = IndexIn(work, "Numbered");
    ASSERT_GE(added, 0);
    EXPECT_EQ(selected, added);
    EXPECT_EQ(work.InitialIndex.back(), -1);
    // Normal came along as Heading 2's base and was replaced too.
    EXPECT_EQ(work.Modified, (std::vector<int32_t> { Index("Heading 2"), 0 }));
    // Numbered now refers to a copy of its list made in the document and recorded in AddedLists.
    const int32_t copy = (*work.Styles)[added].ParDiffs[TParAttr::List];
    ASSERT_NE(doc.ListById(copy), nullptr);
    EXPECT_EQ(work.AddedLists, std::vector<int32_t> { copy });

    // Dropping the work takes the copied definition out of the document again.
    DropStyleListWork(work);
    EXPECT_EQ(doc.ListById(copy), nullptr);
}

// An import dialog that offers a hidden document with one style of its own, or is
// cancelled.
struct TImportDialog
{
    // Static because FakeImportDialog is a plain function; Destination is recorded even when the
    // dialog is cancelled.
    static inline bool Accept = false;
    static inline const TStyleList* Destination = nullptr;
};

// On accept, creates a hidden document owned by source and offers its single style "Margin Note".
bool FakeImportDialog(const TStyleList& destination, TImportStylesInfo& info, TTemplateDoc& source)
{
    TImportDialog::Destination = &destination;
    if (!TImportDialog::Accept)
        return false;
    // Owned keeps the document alive while Doc points at it.
    source.Owned = std::make_unique<TDoc>(TDocVisibility::Hidden);
    source.Doc = source.Owned.get();
    auto style = std::make_unique<TStyle>();
    style->Name = style->DisplayName = "Margin Note";
    info.Requested = { source.Doc->Styles->Add(std::move(style)) };
    info.Source = source.Doc->Styles.get();
    return true;
}

TEST_F(StyleManagerCore, ImportRunsTheInstalledDialog)
{
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    int32_t selected = 3;
    // Without a runner the import does nothing.
    EXPECT_FALSE(ImportStylesIntoList(work, selected)); // no dialog
    SetImportStylesDialogRunner(FakeImportDialog);
    TImportDialog::Accept = false;
    EXPECT_FALSE(ImportStylesIntoList(work, selected));
    EXPECT_EQ(TImportDialog::Destination, work.Styles.get());
    // A cancelled dialog saw the work's list and left the selection and the work unchanged.
    EXPECT_EQ(selected, 3);
    EXPECT_FALSE(StyleListWorkChanged(work));

    TImportDialog::Accept = true;
    ASSERT_TRUE(ImportStylesIntoList(work, selected));
    EXPECT_EQ(selected, IndexIn(work, "Margin Note"));
    // An accepted import selects the new style and grows InitialIndex along with the list.
    EXPECT_EQ(work.InitialIndex.size(), static_cast<size_t>(work.Styles->Count()));
    EXPECT_TRUE(StyleListWorkChanged(work));
}

TEST_F(StyleManagerCore, TheStyleNameMustNameAStyleOrNothing)
{
    // An empty return means the choice stands; matching ignores letter case, and an unknown name
    // returns the message text.
    EXPECT_EQ(CheckStyleNameChoice(*doc.Styles, ""), "");
    EXPECT_EQ(CheckStyleNameChoice(*doc.Styles, "heading 2"), "");
    EXPECT_EQ(CheckStyleNameChoice(*doc.Styles, "Heading"),
              "The \"Heading\" style is not present in the active document.\r\rPlease choose "
              "a style from the list, or clear the \"Style\" box.");
}

} // namespace
