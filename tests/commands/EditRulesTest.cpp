/*
 * Checks the answers that command rules give through the fixture's Ask for a fixed document built
 * in the constructor: three plain paragraphs, one paragraph ending in a page break, a two-cell
 * table row and a tail paragraph. Each test changes one input at a time and compares the answer,
 * including the reason code when a command is disabled. The inputs are the selection ranges,
 * fields written as markers into paragraph streams, the stub clipboard, panel counts, global
 * options and document flags. The stub clipboard and panel services are installed for the
 * fixture's lifetime and removed again in the destructor. The pasting tests also count clipboard
 * opens, to check that its contents are read only after a change notice.
 */
#include "RuleFixture.h"
#include "commands/CommandManager.h"
#include "commands/PanelServices.h"
#include "documents/ClipboardManager.h"
#include "documents/CommandTarget.h"
#include "documents/DuvaveZidu.h"
#include "editing/Operation.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/FormatDescriptions.h"
#include "model/RangeText.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A clipboard that counts how often it is opened and closed.
class TCountingClipboard : public TClipboardManager
{
public:
    // Counts every call and keeps the timeout it was given. While Busy is set it returns false, so
    // tests can make the open fail and check what the manager does next.
    bool Open(int32_t timeoutMs) override
    {
        ++Opens;
        LastTimeout = timeoutMs;
        return !Busy;
    }
    // Counted apart from Open, so a test can check that a failed Open is not followed by a Close.
    void Close() override { ++Closes; }
    bool CanPaste() const override { return Pasteable; }
    uint8_t TableSelectionKind() const override { return Kind; }
    bool HasInternalCopy() const override { return Internal; }

    int32_t Opens { 0 };
    int32_t Closes { 0 };
    int32_t LastTimeout { -1 };
    bool Busy { false };
    bool Pasteable { false };
    bool Internal { false };
    // 255 stands for no table part on the clipboard, the same convention CopyTablePart documents.
    uint8_t Kind { 255 };
};

// Stub whose emptiness follows Filled, so IsEmpty and HasContent always return opposite values.
class TFilledDuvaveZidu : public TDuvaveZidu
{
public:
    bool IsEmpty() const override { return !Filled; }
    bool HasContent() const override { return Filled; }
    bool Filled { true };
};

// Panel stub whose counts of highlighted bookmarks and index entries, and whose clip-folder flag,
// are set directly by the tests.
class TPanelSelections : public TPanelServices
{
public:
    int32_t SelectedBookmarkCount() const override { return Bookmarks; }
    int32_t SelectedIndexEntryCount() const override { return IndexEntries; }
    bool ClipFolderHasClips() const override { return Clips; }
    int32_t Bookmarks { 0 };
    int32_t IndexEntries { 0 };
    bool Clips { false };
};

// Paragraphs of the main text:
//   0 "one", 1 "two", 2 "three", 3 "br" and a page break, 4 "a" | 5 "b" | 6 row end,
//   7 "tail"
class EditRulesTest : public RuleTest
{
protected:
    // Paragraph 0 is filled in place. The table builder adds the rest, and its Text returns the
    // new paragraph's index, 3 for "br".
    EditRulesTest()
    {
        SetClipboardManager(&clipboard);
        SetPanelServices(&panels);
        TParagraphBuilder(*doc.Par(0)).Text("one").End();
        doc.Par(0)->Format = DefaultParFormat();
        TTableBuilder build(doc);
        build.Text("two");
        build.Text("three");
        const int32_t breakPar = build.Text("br");
        // Rebuilds paragraph 3 with a page break after its text. The joining test relies on this
        // to get drHasBreaks.
        TParagraphBuilder(*doc.Par(breakPar)).Text("br").Special(ccPageBreak).End();
        build.Row({ { "a" }, { "b" } });
        build.Text("tail");
        // Set last, so no rule is asked about a half-built document.
        SetActiveDoc(&doc);
    }
    // The services point at this fixture's members, and tests set the DuvaveZidu to stack objects,
    // so all three must be cleared before those objects go away.
    ~EditRulesTest() override
    {
        SetClipboardManager(nullptr);
        SetPanelServices(nullptr);
        SetDuvaveZidu(nullptr);
    }

    // Selects the ranges ("p:o-p:o ..."); one empty range is a caret.
    void Select(const std::string& ranges)
    {
        SetRanges(*doc.Selection, ranges);
        // The caret goes to the start of the first range, so for "0:0-0:1 2:0-2:2" it is at 0:0.
        doc.Caret = doc.Selection->Item(0).Start;
        doc.UpdateCurrentFormat();
        // Tests ask several commands and selections in a row, so this flag is cleared on every
        // change of selection, not only on the first one.
        doc.SetFlag(dfSelectionFieldsValid, false);
    }

    // The clipboard changes to hold a table part of the kind (255: none), and the ranges
    // are selected.
    void CopyTablePart(uint8_t kind, const std::string& ranges)
    {
        clipboard.Pasteable = true;
        clipboard.Kind = kind;
        // Without this flag the manager keeps its earlier clipboard reading, as
        // TheClipboardIsReadOncePerChangeNotice shows, and the new Kind would go unseen.
        manager.Flags |= TCommandManager::cfClipboardChanged;
        Select(ranges);
    }

    // Reads every paragraph's field markers again, as after an edit of markers.
    void RefreshFields()
    {
        // The dirty range runs from the first paragraph to INT32_MAX, so UpdateFieldList covers
        // every paragraph whatever the document's length.
        doc.FieldListDirtyFirst = TDoc::FieldListAllParagraphs;
        doc.FieldListDirtyLast = INT32_MAX;
        doc.SetFlag(dfFieldListDirty, true);
        doc.UpdateFieldList();
    }

    // Writes paragraph i as marked text: "<A" and ">A" are the start and end markers of
    // the field named A, everything else is text.
    void WriteMarked(int32_t paragraph, std::string_view marked,
                     const std::map<char, TField*>& fields)
    {
        TParagraphBuilder builder(*doc.Par(paragraph));
        // A '<' or '>' followed by a letter becomes a start or end tag of that letter's field. For
        // example, "on<A1>Ae" gives "on", a start tag for A, "1", an end tag for A and "e". A
        // marker in the last position is written as text. fields.at throws std::out_of_range for a
        // letter that is not in the map.
        for (size_t at = 0; at < marked.size(); ++at) {
            const char c = marked[at];
            if ((c == '<' || c == '>') && at + 1 < marked.size())
                builder.Tag(c == '<' ? tkFieldStart : tkFieldEnd, fields.at(marked[++at])->Id);
            else
                builder.Text(std::string(1, c));
        }
        builder.End();
        // Rules only see the new markers after the field list is rebuilt.
        RefreshFields();
    }

    // A field of the kind between two markers written into the paragraphs' streams.
    TField* AddField(uint8_t kind, uint8_t typeCode, std::u16string instruction,
                     int32_t paragraph, const std::string& before, const std::string& inside,
                     const std::string& after)
    {
        // With before "o", inside "n" and after "e", the paragraph becomes "o<Fn>Fe", so the field
        // encloses the middle letter.
        TField* field = NewField(doc, kind, typeCode, std::move(instruction));
        WriteMarked(paragraph, before + "<F" + inside + ">F" + after, { { 'F', field } });
        return field;
    }

    TCountingClipboard clipboard;
    TPanelSelections panels;
    TDoc doc;
};

TEST_F(EditRulesTest, WithoutADocumentOnlyTheDocumentFreeCommandsRun)
{
    SetActiveDoc(nullptr);
    struct TCase
    {
        int32_t Id;
        TAnswer Expected;
    };
    // Most commands give drNoDocument and a few stay enabled. The DuvaveZidu and clip commands
    // give their own reasons first: 5205 reports drNoClipSelected, while 5200 still reports
    // drNoDocument.
    const std::vector<TCase> cases {
        { 3340, Disabled(drNoDocument) }, { 3360, Disabled(drNoDocument) },
        { 3840, Disabled(drNoDocument) }, { 5999, Disabled(drNoDocument) },
        { 3370, Enabled },                { 3485, Enabled },
        { 4548, Enabled },                { 5215, Enabled },
        { 3460, Disabled(drDuvaveZiduEmpty) },
        { 5200, Disabled(drNoDocument) }, { 5205, Disabled(drNoClipSelected) },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Ask(c.Id), c.Expected) << "command " << c.Id;

    // Installing a filled DuvaveZidu, or a clip folder with clips, enables these commands even
    // with no document.
    TFilledDuvaveZidu zidu;
    SetDuvaveZidu(&zidu);
    EXPECT_EQ(Ask(3460), Enabled);
    panels.Clips = true;
    EXPECT_EQ(Ask(5213), Enabled);
}

TEST_F(EditRulesTest, TheDuvaveZiduCommandsNeedAFilledZiduAndAnotherDocument)
{
    Select("0:0-0:2");
    // The same command moves through three answers: drDuvaveZiduEmpty with none set, enabled with
    // a filled one, and drIsDuvaveZidu once the document itself carries dfIsDuvaveZidu.
    EXPECT_EQ(Ask(3480), Disabled(drDuvaveZiduEmpty));
    TFilledDuvaveZidu zidu;
    SetDuvaveZidu(&zidu);
    EXPECT_EQ(Ask(3480), Enabled);
    EXPECT_EQ(Ask(3440), Enabled);
    doc.SetFlag(dfIsDuvaveZidu, true);
    EXPECT_EQ(Ask(3480), Disabled(drIsDuvaveZidu));
    EXPECT_EQ(Ask(3445), Disabled(drIsDuvaveZidu));
}

TEST_F(EditRulesTest, ClipFromTheLibraryNeedsAChosenClip)
{
    std::string& recent = GetOptions().ClipLibrary.RecentClip;
    // RecentClip is a global option. It is restored at the end, which still runs after a failed
    // EXPECT because EXPECT does not return.
    const std::string saved = recent;
    recent.clear();
    EXPECT_EQ(Ask(5200), Disabled(drNoClipSelected));
    recent = "/clips/letter.vzd";
    EXPECT_EQ(Ask(5200), Enabled);
    recent = saved;
}

TEST_F(EditRulesTest, CopyingNeedsASelectionBeyondRowMarks)
{
    struct TCase
    {
        const char* Ranges;
        TAnswer Expected;
    };
    // Every id is checked against every case. A caret gives drNothingSelected. Paragraph 6, the
    // row end alone, gives drOnlyRowMarks. A range taking the row end together with cell text is
    // enabled.
    const std::vector<TCase> cases {
        { "0:1-0:1", Disabled(drNothingSelected) },
        { "6:0-6:1", Disabled(drOnlyRowMarks) },
        { "0:0-0:2", Enabled },
        { "4:0-6:1", Enabled },
    };
    for (const int32_t id : { 3340, 3420, 3680, 5250 }) {
        for (const TCase& c : cases) {
            Select(c.Ranges);
            EXPECT_EQ(Ask(id), c.Expected) << "command " << id << " on " << c.Ranges;
        }
    }
}

TEST_F(EditRulesTest, ParagraphJoiningRulesTestTheirConditionsInOrder)
{
    // A field from "one" into "two": taking "two" and "three" as whole paragraphs cuts it.
    struct TCase
    {
        const char* Ranges;
        TAnswer Join;  // 3920
        TAnswer Whole; // 3930 and 3931
    };
    // "2:0-4:1" also spans the page break in paragraph 3 but reports drHasTables, so tables are
    // checked before breaks. The last two rows pass 3920 and fail only 3930 and 3931.
    const std::vector<TCase> cases {
        { "1:1-1:1", Disabled(drNothingSelected), Disabled(drNothingSelected) },
        { "0:0-0:1 2:0-2:2", Disabled(drMultipleSelection), Disabled(drMultipleSelection) },
        { "1:0-1:2", Disabled(drSingleParagraph), Disabled(drSingleParagraph) },
        { "2:0-4:1", Disabled(drHasTables), Disabled(drHasTables) },
        { "1:1-2:2", Enabled, Disabled(drComplexFields) },
        { "2:1-3:1", Enabled, Disabled(drHasBreaks) },
    };
    // The field starts after "o" in paragraph 0 and ends after "t" in paragraph 1. A range over
    // paragraphs 1 and 2 therefore holds its end but not its start.
    TField* cutting = NewField(doc, fkField, 0, u"DATE");
    TParagraphBuilder(*doc.Par(0)).Text("o").Tag(tkFieldStart, cutting->Id).Text("ne").End();
    TParagraphBuilder(*doc.Par(1)).Text("t").Tag(tkFieldEnd, cutting->Id).Text("wo").End();
    RefreshFields();
    for (const TCase& c : cases) {
        Select(c.Ranges);
        EXPECT_EQ(Ask(3920), c.Join) << c.Ranges;
        EXPECT_EQ(Ask(3930), c.Whole) << c.Ranges;
        EXPECT_EQ(Ask(3931), c.Whole) << c.Ranges;
    }
    // 3925 still rejects two ranges but accepts "2:1-3:1", whose page break disables 3930.
    Select("0:0-0:1 2:0-2:2");
    EXPECT_EQ(Ask(3925), Disabled(drMultipleSelection));
    Select("2:1-3:1");
    EXPECT_EQ(Ask(3925), Enabled);
}

TEST_F(EditRulesTest, ParagraphJoiningStaysWithinOneCellAndOneNote)
{
    // Within one cell the paragraphs may be joined; across cells not.
    TTableBuilder build(doc);
    // Cell 0 of the new row holds two paragraphs, 8 and 9. Joining them is allowed, while 9 and 10
    // lie in different cells.
    build.Row({ { "x", "y" }, { "z" } }); // 8 "x", 9 "y" | 10 "z" | 11 row end
    Select("8:0-9:1");
    EXPECT_EQ(Ask(3920), Enabled);
    Select("9:0-10:1");
    EXPECT_EQ(Ask(3920), Disabled(drHasTables));

    // Two notes, one paragraph each, in the footnote story.
    const int32_t first = doc.StoryFirst(siFootnotes);
    // Each new paragraph is inserted at the start of the footnote story and counted in
    // StoryCounts, so the story covers it. Each paragraph gets its own note-text field.
    for (int32_t i = 0; i < 2; ++i) {
        TPar* par = NewParagraph(&doc);
        par->Format = DefaultParFormat();
        doc.Paragraphs.insert(doc.Paragraphs.begin() + first + i, par);
        ++doc.StoryCounts[siFootnotes];
        AddField(fkNoteText, 0, u"", first + i, "", "note", "");
    }
    // The range runs from the first note's paragraph into the second one's, so it spans two notes.
    Select(RangeText({ Pos(first, 0), Pos(first + 1, 2) }));
    EXPECT_EQ(Ask(3920), Disabled(drMultipleNotes));
    EXPECT_EQ(Ask(3930), Disabled(drHasNotes));
}

TEST_F(EditRulesTest, HeaderFooterNotesAndViewModeDisableTheStoryCommands)
{
    Select("0:0-0:1");
    // With a plain selection all six commands are enabled. Only 3805 reacts to ViewMode 1.
    for (const int32_t id : { 3002, 3022, 3080, 3083, 3805, 3810 })
        EXPECT_EQ(Ask(id), Enabled) << id;
    doc.ViewMode = 1;
    EXPECT_EQ(Ask(3805), Disabled(drNoReason));
    EXPECT_EQ(Ask(3810), Enabled);
    doc.ViewMode = 0;
    TField* header = NewField(doc, fkHeaderFooter);
    // While a header or footer is being edited, 3805 and 5050 name that reason, but 4510 reports
    // drNoReason.
    doc.EditedHeaderFooter = header;
    EXPECT_EQ(Ask(3805), Disabled(drEditingHeaderFooter));
    EXPECT_EQ(Ask(5050), Disabled(drEditingHeaderFooter));
    EXPECT_EQ(Ask(4510), Disabled(drNoReason));
    doc.EditedHeaderFooter = nullptr;
}

TEST_F(EditRulesTest, UndoAndRedoNameWhatIsMissing)
{
    // With an empty History both directions are disabled.
    EXPECT_EQ(Ask(3840), Disabled(drNothingToUndo));
    EXPECT_EQ(Ask(3880), Disabled(drNothingToUndo));
    EXPECT_EQ(Ask(3860), Disabled(drNothingToRedo));
    // With one entry and UndoPosition 0 the entry can be undone but not redone. At -1 the same
    // entry counts as redoable and no longer as undoable.
    doc.History.push_back(std::make_unique<TOperation>(doc, TUndoName {}));
    doc.UndoPosition = 0;
    EXPECT_EQ(Ask(3840), Enabled);
    EXPECT_EQ(Ask(3900), Disabled(drNothingToRedo));
    doc.UndoPosition = -1;
    EXPECT_EQ(Ask(3860), Enabled);
    EXPECT_EQ(Ask(3880), Disabled(drNothingToUndo));
}

TEST_F(EditRulesTest, PageBrowsingNeedsPrintLayout)
{
    // A global option, saved and restored so other tests see its value unchanged. Value 4 is
    // enabled in ViewMode 0 and disabled in 1.
    uint8_t& kind = GetOptions().Internal.NavigationObjectType;
    const uint8_t saved = kind;
    kind = 4;
    EXPECT_EQ(Ask(4225), Enabled);
    doc.ViewMode = 1;
    EXPECT_EQ(Ask(4225), Disabled(drNoReason));
    EXPECT_EQ(Ask(4226), Disabled(drNoReason));
    kind = 1; // headings are found in every view
    EXPECT_EQ(Ask(4226), Enabled);
    kind = saved;
}

TEST_F(EditRulesTest, HyperlinkCommandsCountTheLinksAtTheSelection)
{
    Select("0:1-0:1");
    // With no link at the selection, 4541 gives drMultipleHyperlinks. Zero links get the same
    // reason as the two links checked at the end.
    EXPECT_EQ(Ask(4545), Disabled(drNoReason));
    EXPECT_EQ(Ask(4541), Disabled(drMultipleHyperlinks));
    EXPECT_EQ(Ask(4561), Disabled(drHyperlinksShowUrls));

    AddField(fkField, ftHyperlink, u"HYPERLINK \"http://example.org\"", 0, "o", "n", "e");
    Select("0:1-0:2");
    EXPECT_EQ(Ask(4545), Enabled);
    EXPECT_EQ(Ask(4541), Enabled);
    EXPECT_EQ(Ask(4561), Enabled);

    // This link's shown text is its address with "#x" appended, so 4561 is disabled for it alone.
    // When the selection also takes the first link, 4561 is enabled again.
    AddField(fkField, ftHyperlink, u"HYPERLINK \"http://t.org\" \\l \"x\"", 1, "",
             "http://t.org#x", "");
    Select("1:1-1:2");
    EXPECT_EQ(Ask(4561), Disabled(drHyperlinksShowUrls)); // it shows its address already
    Select("0:0-1:3");
    EXPECT_EQ(Ask(4541), Disabled(drMultipleHyperlinks));
    EXPECT_EQ(Ask(4561), Enabled);
}

TEST_F(EditRulesTest, LinkHistoryStepsOnlyToFieldsThatStillExist)
{
    TField* link = AddField(fkField, ftHyperlink, u"HYPERLINK \"http://a.org\"", 0, "", "one", "");
    EXPECT_EQ(Ask(4546), Disabled(drNoHyperlinkHistory));
    EXPECT_EQ(Ask(4547), Disabled(drNoHyperlinkHistory));
    // The null entry at index 0 stands for a deleted field. The two commands' answers swap when
    // NavigationIndex moves from 0 to 1.
    doc.NavigationHistory = { nullptr, link };
    doc.NavigationIndex = 0; // the deleted entry is current; the live one lies ahead
    EXPECT_EQ(Ask(4546), Disabled(drNoHyperlinkHistory));
    EXPECT_EQ(Ask(4547), Enabled);
    doc.NavigationIndex = 1;
    EXPECT_EQ(Ask(4546), Enabled);
    EXPECT_EQ(Ask(4547), Disabled(drNoHyperlinkHistory));
}

TEST_F(EditRulesTest, BookmarkCommandsWantOneHighlightedBookmark)
{
    // With no bookmark field at all, the reason is drNoBookmarks whatever the panel count.
    EXPECT_EQ(Ask(4510), Disabled(drNoBookmarks));
    EXPECT_EQ(Ask(4530), Disabled(drNoBookmarks));
    AddField(fkBookmark, 0, u"place", 0, "o", "n", "e");
    Select("0:1-0:1");
    struct TCase
    {
        int32_t Highlighted;
        int32_t Id;
        TAnswer Expected;
    };
    // Each row first sets the highlighted count. 4530 wants exactly one. 4532 rejects two. 4533
    // accepts two but not zero. 4536 with one highlighted still needs a non-empty selection. 4534
    // and 4510 ignore the count.
    const std::vector<TCase> cases {
        { 0, 4530, Disabled(drNoBookmarkSelected) },
        { 2, 4532, Disabled(drMultipleBookmarksSelected) },
        { 1, 4530, Enabled },
        { 0, 4533, Disabled(drNoBookmarkSelected) },
        { 2, 4533, Enabled },
        { 1, 4536, Disabled(drNothingSelected) },
        { 0, 4534, Enabled },
        { 0, 4510, Enabled },
    };
    for (const TCase& c : cases) {
        panels.Bookmarks = c.Highlighted;
        EXPECT_EQ(Ask(c.Id), c.Expected) << c.Id << " with " << c.Highlighted;
    }
}

TEST_F(EditRulesTest, LockingNeedsAnUnlockedRange)
{
    Select("0:1-0:1");
    // Before any locked fragment exists, 5351 reports drNoLockedSelection at a caret rather than
    // drNothingSelected.
    EXPECT_EQ(Ask(5350), Disabled(drNothingSelected));
    EXPECT_EQ(Ask(5351), Disabled(drNoLockedSelection));
    // Locks "two" in paragraph 1. The caret stays in paragraph 0, where 5350 now answers enabled.
    AddField(fkLockedFragment, 0, u"", 1, "", "two", "");
    EXPECT_EQ(Ask(5350), Enabled);
    EXPECT_EQ(Ask(5351), Disabled(drNothingSelected));
    EXPECT_EQ(Ask(5354), Disabled(drNoFragmentSelected));
    Select("1:0-1:2");
    EXPECT_EQ(Ask(5351), Disabled(drAlreadyLocked));
    // Adding the unlocked range in paragraph 0 next to the locked one makes 5351 enabled.
    Select("0:0-0:2 1:0-1:2");
    EXPECT_EQ(Ask(5351), Enabled);
}

TEST_F(EditRulesTest, NoteCommandsTellFootnotesFromEndnotes)
{
    // Two footnote references ("one", "two") and an endnote reference ("three").
    std::map<char, TField*> fields;
    // Links a note container and a reference mark in both directions. The container's Endnote
    // value picks the note kind. Only the mark's markers are written into the text.
    const auto reference = [&](char name, bool endnote) {
        TField* container = NewField(doc, fkNoteText);
        container->Endnote = endnote ? 1 : 0;
        TField* mark = NewField(doc, fkNoteReference);
        mark->NoteContainer = container;
        container->ReferenceMark = mark;
        fields[name] = mark;
    };
    reference('A', false);
    reference('B', false);
    reference('C', true);
    WriteMarked(0, "on<A1>Ae", fields);
    WriteMarked(1, "tw<B2>Bo", fields);
    WriteMarked(2, "thr<C3>Cee", fields);
    struct TCase
    {
        const char* Ranges;
        TAnswer EndnotesOnly;  // 5057
        TAnswer FootnotesOnly; // 5058
        TAnswer AnyNote;       // 5059
        TAnswer OneFootnote;   // 5075
        TAnswer OneEndnote;    // 5076
    };
    // Paragraph 3 holds no note. "1:0-2:5" takes one footnote and the endnote, so both single-note
    // commands are enabled. "0:0-1:3" takes two footnotes, so 5075 gives drMultipleNotesSelected.
    // A mix of kinds disables 5057 and 5058 while 5059 stays enabled.
    const std::vector<TCase> cases {
        { "3:0-3:1", Disabled(drNoEndnote), Disabled(drNoFootnote), Disabled(drNoNote),
          Disabled(drNoFootnote), Disabled(drNoEndnote) },
        { "1:0-1:3", Disabled(drNoEndnote), Enabled, Enabled, Enabled, Disabled(drNoEndnote) },
        { "2:0-2:5", Enabled, Disabled(drNoFootnote), Enabled, Disabled(drNoFootnote), Enabled },
        { "1:0-2:5", Disabled(drNoEndnote), Disabled(drNoFootnote), Enabled, Enabled, Enabled },
        { "0:0-1:3", Disabled(drNoEndnote), Enabled, Enabled, Disabled(drMultipleNotesSelected),
          Disabled(drNoEndnote) },
    };
    for (const TCase& c : cases) {
        Select(c.Ranges);
        EXPECT_EQ(Ask(5057), c.EndnotesOnly) << c.Ranges;
        EXPECT_EQ(Ask(5058), c.FootnotesOnly) << c.Ranges;
        EXPECT_EQ(Ask(5059), c.AnyNote) << c.Ranges;
        EXPECT_EQ(Ask(5075), c.OneFootnote) << c.Ranges;
        EXPECT_EQ(Ask(5076), c.OneEndnote) << c.Ranges;
    }
}

TEST_F(EditRulesTest, TableOfContentsAndIndexCommandsNeedTheirFieldAtTheSelection)
{
    const std::map<char, TField*> fields {
        { 'T', NewField(doc, fkField, ftToc, u"TOC") },
        { 'P', NewField(doc, fkField, ftPageRef, u"PAGEREF _Toc1") },
        { 'U', NewField(doc, fkField, ftToc, u"TOC \\n") },
        { 'I', NewField(doc, fkField, ftIndex, u"INDEX") },
    };
    // Paragraph 0 has a TOC enclosing "one" and a PAGEREF field. Paragraph 1 has a TOC with no
    // PAGEREF inside, so 4630 fails there with drNoPageReferences. Paragraph 2 has an INDEX field.
    WriteMarked(0, "<Tone <P1>P>T", fields);
    WriteMarked(1, "<Utwo>U", fields);
    WriteMarked(2, "<Ithree>I", fields);
    struct TCase
    {
        const char* Caret;
        int32_t Id;
        TAnswer Expected;
    };
    // A caret in paragraph 3 lies outside every field, so both TOC commands report
    // drNoTableOfContents there.
    const std::vector<TCase> cases {
        { "3:1-3:1", 4601, Disabled(drNoTableOfContents) },
        { "3:1-3:1", 4630, Disabled(drNoTableOfContents) },
        { "0:1-0:1", 4630, Enabled },
        { "1:1-1:1", 4601, Enabled },
        { "1:1-1:1", 4630, Disabled(drNoPageReferences) },
        { "1:1-1:1", 5330, Disabled(drNoIndex) },
        { "2:1-2:1", 5335, Enabled },
    };
    for (const TCase& c : cases) {
        Select(c.Caret);
        EXPECT_EQ(Ask(c.Id), c.Expected) << c.Id << " at " << c.Caret;
    }
}

TEST_F(EditRulesTest, IndexEntryCommandsNeedEntriesAndAtMostOneHighlighted)
{
    EXPECT_EQ(Ask(5310), Disabled(drNoIndexEntries));
    AddField(fkField, ftIndexEntry, u"XE \"word\"", 1, "tw", "", "o");
    // The flag is cleared after the field is added; the answer then changes from drNoIndexEntries
    // to enabled.
    doc.SetFlag(dfIndexEntriesValid, false);
    EXPECT_EQ(Ask(5310), Enabled);
    // With two entries highlighted, 5305 and 5320 refuse, while 5315 accepts.
    panels.IndexEntries = 2;
    EXPECT_EQ(Ask(5305), Disabled(drMultipleIndexEntriesSelected));
    EXPECT_EQ(Ask(5320), Disabled(drMultipleIndexEntriesSelected));
    EXPECT_EQ(Ask(5315), Enabled);
}

TEST_F(EditRulesTest, FormatCopyCommandsRespectTheBrushAndTheCopiedFormats)
{
    EXPECT_EQ(Ask(3511), Disabled(drNoFormatCopied));
    // Shared state: Present is reset at the end, so later tests start without a copied format.
    TFontFormatClipboard& copied = FontFormatClipboard();
    copied.Present = true;
    EXPECT_EQ(Ask(3511), Enabled);
    // The brush disables both commands even though a format is copied.
    mainForm.Tool = mtFormatBrush;
    EXPECT_EQ(Ask(3511), Disabled(drFormatBrushOn));
    EXPECT_EQ(Ask(3510), Disabled(drFormatBrushOn));
    copied.Present = false;
}

// --- Pasting ------------------------------------------------------------------------

TEST_F(EditRulesTest, TheClipboardIsReadOncePerChangeNotice)
{
    Select("0:1-0:1");
    clipboard.Pasteable = true;
    EXPECT_EQ(Ask(3360), Enabled);
    EXPECT_EQ(Ask(3380), Enabled);
    // Paste Special waits for its dialog.
    EXPECT_NE(Ask(3400), Enabled);
    // Three asks open the clipboard once, with a zero timeout, and close it once. The other
    // answers come from the stored reading.
    EXPECT_EQ(clipboard.Opens, 1);
    EXPECT_EQ(clipboard.LastTimeout, 0);
    EXPECT_EQ(clipboard.Closes, 1);

    clipboard.Pasteable = false; // unnoticed until the change notice
    EXPECT_EQ(Ask(3360), Enabled);
    manager.Flags |= TCommandManager::cfClipboardChanged;
    EXPECT_EQ(Ask(3360), Disabled(drNothingToPaste));
    EXPECT_EQ(Ask(3360), Disabled(drNothingToPaste));
    // The two asks after the notice cause only one more open, because the first of them consumes
    // the notice.
    EXPECT_EQ(clipboard.Opens, 2);
    clipboard.Internal = true;
    // HasInternalCopy is consulted on each ask without opening the clipboard: the answer changes
    // while Opens stays at 2.
    EXPECT_EQ(Ask(3360), Enabled);
    EXPECT_EQ(clipboard.Opens, 2);
}

TEST_F(EditRulesTest, ABusyClipboardKeepsTheLastStateAndIsTriedAgain)
{
    Select("0:1-0:1");
    clipboard.Pasteable = true;
    EXPECT_EQ(Ask(3360), Enabled);
    manager.Flags |= TCommandManager::cfClipboardChanged;
    clipboard.Busy = true;
    clipboard.Pasteable = false;
    // Reset so that the one update the failed open causes can be counted.
    mainForm.Updates = 0;
    // The failed open keeps the earlier Enabled answer and requests one update. Close is not
    // called, and the notice flag is kept, so the next ask tries again.
    EXPECT_EQ(Ask(3360), Enabled);
    EXPECT_EQ(mainForm.Updates, 1);
    EXPECT_EQ(clipboard.Closes, 1); // what was not opened is not closed
    EXPECT_TRUE(manager.Flags & TCommandManager::cfClipboardChanged);
    clipboard.Busy = false;
    // The retry is the third open. It reads the changed state, closes, and consumes the notice.
    EXPECT_EQ(Ask(3360), Disabled(drNothingToPaste));
    EXPECT_EQ(clipboard.Opens, 3);
    EXPECT_EQ(clipboard.Closes, 2);
    EXPECT_FALSE(manager.Flags & TCommandManager::cfClipboardChanged);
}

TEST_F(EditRulesTest, TablePastesNeedTheCaretInATableAndAFittingKind)
{
    struct TCase
    {
        uint8_t Kind;
        const char* Ranges;
        int32_t Id;
        TAnswer Expected;
    };
    // Kind 2 with a caret in a cell enables 3381, 3383 and 3384. 3382 needs kind 1 or 3. A caret
    // outside the table, or a non-empty range, disables 3383, while 3360 stays enabled at 7:1.
    const std::vector<TCase> cases {
        { 2, "6:0-6:1", 3360, Disabled(drOnlyRowMarks) },
        { 255, "4:0-4:0", 3383, Disabled(drNoReason) },
        { 2, "4:0-4:0", 3383, Enabled },
        { 2, "4:0-4:0", 3381, Enabled },
        { 2, "4:0-4:0", 3384, Enabled },
        { 2, "4:0-4:0", 3382, Disabled(drNoReason) },
        { 1, "4:0-4:0", 3382, Enabled },
        { 3, "4:0-4:0", 3382, Enabled },
        { 2, "7:1-7:1", 3383, Disabled(drNoReason) },
        { 2, "4:0-4:1", 3383, Disabled(drNoReason) },
        { 2, "7:1-7:1", 3360, Enabled },
    };
    for (const TCase& c : cases) {
        CopyTablePart(c.Kind, c.Ranges);
        EXPECT_EQ(Ask(c.Id), c.Expected)
            << c.Id << " kind " << int(c.Kind) << " at " << c.Ranges;
    }
    // Columns do not go into a row with vertically merged cells.
    CopyTablePart(1, "4:0-4:0");
    // Marks the first cell of the row holding paragraph 4 as the start of a vertical merge.
    doc.GetTableRow(4)->Cells[0].MergeStart = 1;
    EXPECT_EQ(Ask(3382), Disabled(drNoReason));
}

TEST_F(EditRulesTest, ThePasteVariantFollowsTheClipboardsTablePart)
{
    struct TCase
    {
        uint8_t Kind;
        const char* Caret;
        int32_t Variant;
    };
    // Kind 1 in a cell gives 3382. Kinds 2 and 3 in a cell give 3381. Kind 2 at the row end gives
    // 3383. No table part, or a caret outside the table, gives 3360.
    const std::vector<TCase> cases {
        { 255, "4:0-4:0", 3360 }, { 1, "4:0-4:0", 3382 }, { 2, "4:0-4:0", 3381 },
        { 3, "5:0-5:0", 3381 },   { 2, "6:0-6:0", 3383 }, { 2, "7:0-7:0", 3360 },
    };
    for (const TCase& c : cases) {
        CopyTablePart(c.Kind, c.Caret);
        EXPECT_EQ(manager.GetPasteVariant(), c.Variant)
            << "kind " << int(c.Kind) << " at " << c.Caret;
    }
    SetActiveDoc(nullptr);
    // With no document the variant falls back to 3360.
    EXPECT_EQ(manager.GetPasteVariant(), 3360);
}

} // namespace
