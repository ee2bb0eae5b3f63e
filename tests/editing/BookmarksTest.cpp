/*
 * Tests bookmark names, bookmark insertion and deletion, jumps between bookmarks, and XE
 * index-entry fields on an editing document. The fixture sends requests through doc.Perform and
 * turns the results into short strings such as "Intro 0:0-0:3" or "0:6 XE \"fruit\"", so each test
 * can compare whole vectors. Bookmarks() and IndexEntries() refresh the field list before reading
 * it, so edits made just before are seen. Several tests undo at the end to check that the original
 * streams and entries come back.
 */
#include "model/Bookmarks.h"

#include "EditingTestSupport.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"

#include <string>
#include <vector>

namespace {

class BookmarksTest : public EditingTest
{
protected:
    // Over the current selection.
    void InsertBookmark(const std::u16string& name)
    {
        // The request carries only the name. The range comes from the current selection or caret,
        // so callers select or place the caret first.
        doc.Perform(TInsertBookmarkRequest { .Name = name });
    }

    void SelectRanges(std::initializer_list<TTextRange> ranges)
    {
        // The first range replaces the selection with mode 0. Each later range is added with
        // ssAddRange, and SaveSelection runs before every added range but never before the first.
        // Three ranges give a three-range selection.
        bool first = true;
        for (const TTextRange& r : ranges) {
            if (!first)
                doc.SaveSelection();
            doc.SetSelection(r.Start.Paragraph, r.Start.Offset, r.End.Paragraph, r.End.Offset,
                             first ? 0 : TDoc::ssAddRange);
            first = false;
        }
    }

    // "name p:o-p:o" for every bookmark, in the order of their start markers.
    std::vector<std::string> Bookmarks()
    {
        doc.UpdateFieldList();
        std::vector<std::string> list;
        for (const TBookmarkName& entry : doc.BookmarkNames) {
            // The range is the bookmark field's own Range, and it is printed as start-end.
            const TTextRange& r = entry.Field->Range;
            list.push_back(entry.Name + " " + std::to_string(r.Start.Paragraph) + ":" +
                           std::to_string(r.Start.Offset) + "-" + std::to_string(r.End.Paragraph) +
                           ":" + std::to_string(r.End.Offset));
        }
        return list;
    }

    // "p:o" of every XE field with its instruction.
    std::vector<std::string> IndexEntries()
    {
        doc.UpdateFieldList();
        std::vector<std::string> list;
        for (const TField* field : doc.FieldList) {
            // Bookmarks and field kinds other than XE index entries are skipped.
            if (field->Kind != fkField || field->TypeCode != ftIndexEntry)
                continue;
            // The instruction is narrowed with the default code page so it can be compared with
            // plain literals.
            list.push_back(std::to_string(field->Range.Start.Paragraph) + ":" +
                           std::to_string(field->Range.Start.Offset) + " " +
                           WideToAnsi(field->Instruction, GetDefaultCodePage()));
        }
        return list;
    }

    std::string CaretText() const
    {
        return std::to_string(doc.Caret.Paragraph) + ":" + std::to_string(doc.Caret.Offset);
    }
};

// The expected names show the rules. Each 8-bit character that is not allowed becomes "_" and
// wider characters are dropped. A name starting with a digit gets a leading "_". No expected name
// ends in "_", and the long case is cut to 40 characters, counting the added "_".
TEST(BookmarkNames, MadeFromText)
{
    struct TCase
    {
        std::u16string Text;
        std::string Name;
    };
    const TCase cases[] = {
        { u"12 Main St.", "_12_Main_St" },
        { u"Intro", "Intro" },
        { u"\"Quoted\" `words' here", "_Quoted___words__here" },
        { u"\u201Csmart\u201D \u00ABguillemets\u00BB", "smart__guillemets" },
        { u"a\tb-c", "a_b_c" },
        { u"\u4E2D\u6587 text", "_text" }, // characters beyond 8 bits are dropped
        { u"...", "" },
        { u"0123456789012345678901234567890123456789xyz",
          "_012345678901234567890123456789012345678" },
    };
    for (const TCase& c : cases) {
        const std::string name = BookmarkNameFromText(c.Text);
        EXPECT_EQ(name, c.Name);
        EXPECT_LE(name.size(), MaxBookmarkNameLength);
    }
}

TEST_F(BookmarksTest, SuggestedNamesAvoidExistingOnes)
{
    Paragraphs({ "Visit 12 Main St. today.", "First one. Second part here.", "..." });
    Select(0, 6, 0, 17);
    const TTextRange selected { At(0, 6), At(0, 17) };
    // The selection 0:6-0:17 covers "12 Main St." exactly.
    EXPECT_EQ(doc.SuggestBookmarkName(selected), "_12_Main_St");
    InsertBookmark(u"_12_main_st"); // names compare without regard to case
    // The suggestion equals an existing name apart from case, so "_1" is appended.
    EXPECT_EQ(doc.SuggestBookmarkName(selected), "_12_Main_St_1");

    // Without a range: the sentence from the caret on.
    PlaceCaret(1, 14);
    // In "First one. Second part here.", offset 14 is the "o" of "Second". The name therefore
    // starts at the caret, not at the sentence's start, and runs to the sentence's end.
    EXPECT_EQ(doc.SuggestBookmarkName({ doc.Caret, doc.Caret }), "ond_part_here");
    // Nothing usable in the text: numbered generic names.
    PlaceCaret(2, 0);
    // "..." yields an empty name, so the generic numbered name is used.
    EXPECT_EQ(doc.SuggestBookmarkName({ doc.Caret, doc.Caret }), "Bookmark_1");
}

TEST_F(BookmarksTest, FurtherRangesGetTheNextFreeNumberedNames)
{
    Paragraphs({ "one two three", "four" });
    PlaceCaret(1, 0);
    InsertBookmark(u"Intro_3");
    // Intro_3 already exists at 1:0 before the three-range selection is made.
    SelectRanges({ { At(0, 0), At(0, 3) }, { At(0, 4), At(0, 7) }, { At(0, 8), At(0, 13) } });
    InsertBookmark(u"Intro");
    // The first range gets the plain name. The later ranges get the next free numbers, 2 and then
    // 4, because 3 is taken. The list follows the start markers, so Intro_3 at 1:0 comes last.
    EXPECT_EQ(Bookmarks(), (std::vector<std::string> { "Intro 0:0-0:3", "Intro_2 0:4-0:7",
                                                       "Intro_4 0:8-0:13", "Intro_3 1:0-1:0" }));
    EXPECT_TRUE(doc.BookmarkExists("intro_4", nullptr));
    const std::vector<std::string> extra { "Other" };
    // A name in the extra list counts as existing, again regardless of case.
    EXPECT_TRUE(doc.BookmarkExists("OTHER", &extra));
    EXPECT_FALSE(doc.BookmarkExists("Intro_5", &extra));
}

TEST_F(BookmarksTest, DeletionByNameIsUndone)
{
    Paragraphs({ "alpha beta" });
    Select(0, 0, 0, 5);
    InsertBookmark(u"First");
    const std::string withBookmark = Streams();
    // "FIRST" finds "First", so names match regardless of case on deletion too.
    doc.Perform(TDeleteBookmarkRequest { .Name = u"FIRST" });
    EXPECT_TRUE(Bookmarks().empty());
    doc.Undo(true);
    EXPECT_EQ(Streams(), withBookmark);
    EXPECT_EQ(Bookmarks(), std::vector<std::string> { "First 0:0-0:5" });
}

TEST_F(BookmarksTest, NextAndPreviousWrapAround)
{
    Paragraphs({ "aa bb cc dd" });
    // B covers "bb" (3-5) and C covers "cc" (6-8).
    for (auto [start, name] : { std::pair { 3, u"B" }, { 6, u"C" } }) {
        Select(0, start, 0, start + 2);
        InsertBookmark(name);
    }
    struct TCase
    {
        int32_t Caret;
        bool Next;
        const char* Expected; // caret after the jump
    };
    // Going back from 6 reaches 3, not C itself, so a bookmark that starts at the caret is not the
    // previous one.
    const TCase cases[] = {
        { 0, true, "0:3" },  { 4, true, "0:6" },  { 9, true, "0:3" },  // past the last: the first
        { 9, false, "0:6" }, { 6, false, "0:3" }, { 1, false, "0:6" }, // before the first: the last
    };
    for (const TCase& c : cases) {
        PlaceCaret(0, c.Caret);
        // Every jump places a bare caret at the bookmark's start.
        c.Next ? doc.GoToNextBookmark() : doc.GoToPreviousBookmark();
        EXPECT_EQ(CaretText(), c.Expected) << c.Caret << (c.Next ? " next" : " previous");
        EXPECT_FALSE(doc.HasSelection());
    }
    // Passing true selects the bookmark's whole range. The lower-case "c" finds C.
    doc.GoToBookmark("c", true, nullptr);
    EXPECT_EQ(CaretText(), "0:6");
    ASSERT_TRUE(doc.HasSelection());
    EXPECT_EQ(doc.Selection->Item(0).End.Offset, 8);
    EXPECT_EQ(WideToAnsi(doc.LastBookmark->Instruction, GetDefaultCodePage()), "C");
    // An unknown name leaves the caret where it was.
    doc.GoToBookmark("missing", true, nullptr);
    EXPECT_EQ(CaretText(), "0:6");
}

TEST_F(BookmarksTest, IndexEntriesGoToRangeStarts)
{
    Paragraphs({ "apple pie", "plum" });
    // An XE field is expected at the start of each range, not at its end.
    SelectRanges({ { At(0, 6), At(0, 9) }, { At(1, 0), At(1, 4) } });
    doc.Perform(TInsertIndexEntriesRequest { .Instruction = u"XE \"fruit\"" });
    EXPECT_EQ(IndexEntries(),
              (std::vector<std::string> { "0:6 XE \"fruit\"", "1:0 XE \"fruit\"" }));
}

TEST_F(BookmarksTest, AutoMarkTakesTheFirstWholeWordOfEachParagraph)
{
    Paragraphs(
        { "concatenate the cat and the cat", "cat", "catalog of cats", "my cat", "a dog-cat" });
    // An equal entry already marks paragraph 3: nothing is added there.
    TField* existing = NewTestField(doc, fkField, ftIndexEntry, u"XE \"cat\"");
    // Paragraph 3 is rebuilt so that the existing entry's markers sit at offset 3, just before
    // "cat".
    TParagraphBuilder(*doc.Par(3))
        .Text("my ")
        .Tag(tkFieldStart, existing->Id)
        .Tag(tkFieldEnd, existing->Id)
        .Text("cat")
        .End();
    Settle();
    // Marking the field list dirty makes the hand-built field known before the request runs.
    doc.SetFlag(dfFieldListDirty, true);

    std::vector<std::u16string> words { u"cat", u"dog" };
    std::vector<std::u16string> entries { u"XE \"cat\"", u"XE \"dog\"" };
    // Words and Entries pair up by index: each found word gets the entry at the same position.
    doc.Perform(TAutoMarkIndexEntriesRequest { .Words = words, .Entries = entries });
    // "catalog" and "cats" are no whole words; a hyphen ends one.
    EXPECT_EQ(IndexEntries(),
              (std::vector<std::string> { "0:16 XE \"cat\"", "1:0 XE \"cat\"", "3:3 XE \"cat\"",
                                          "4:2 XE \"dog\"", "4:6 XE \"cat\"" }));
    doc.Undo(true);
    // Undo removes every added entry and keeps the one that was there before.
    EXPECT_EQ(IndexEntries(), std::vector<std::string> { "3:3 XE \"cat\"" });
}

TEST_F(BookmarksTest, AutoMarkLeavesTablesOfContentsAlone)
{
    Paragraphs({ "cat in contents", "cat in text" });
    TField* toc = NewTestField(doc, fkField, ftToc, u"TOC \\o");
    // The whole of paragraph 0 lies inside a TOC field, so its "cat" is not marked.
    TParagraphBuilder(*doc.Par(0))
        .Tag(tkFieldStart, toc->Id)
        .Text("cat in contents")
        .Tag(tkFieldEnd, toc->Id)
        .End();
    Settle();
    doc.SetFlag(dfFieldListDirty, true);
    std::vector<std::u16string> words { u"cat" };
    std::vector<std::u16string> entries { u"XE \"cat\"" };
    doc.Perform(TAutoMarkIndexEntriesRequest { .Words = words, .Entries = entries });
    EXPECT_EQ(IndexEntries(), std::vector<std::string> { "1:0 XE \"cat\"" });
}

} // namespace
