/*
 * Tests building an index: each test loads a small RTF document with entry marks, performs
 * TGenerateIndexRequest at a caret position, and reads the resulting index field back as "style:
 * text" lines or as character formats. The fixture finds the index through the document's field
 * list and maps its range to paragraphs, so every check goes through exactly one index field.
 * Tests that build several times undo between builds, so each case starts from the loaded text.
 */
#include "OperationTestSupport.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "io/DocumentIoSupport.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Documents are written as RTF: "\page" starts a page, "{\xe text}" marks an entry
// ("\:" between levels, "{\rxe name}" a bookmark's pages, "{\txe text}" a
// cross-reference, "\bxe" and "\ixe" bold and italic page numbers). An empty
// paragraph closes the text, for the index to go in.
class IndexBuilderTest : public testing::Test
{
protected:
    // The body is wrapped in a one-font RTF header and closed with a final paragraph mark; an
    // ASSERT here ends only this helper, not the calling test.
    void Open(const std::string& body)
    {
        ASSERT_TRUE(OpenFromMemory(doc, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}" +
                                            body + "\\par }"));
    }

    // Builds the index with the caret at the start of the paragraph.
    void Build(const std::u16string& instruction, int32_t paragraph)
    {
        // The request builds where the caret is, so the caret goes to offset 0 of the paragraph
        // and any selection is dropped first.
        doc.SetCursorPos(paragraph, 0, 0, TDoc::scRemoveSelection);
        doc.Perform(TGenerateIndexRequest { .Instruction = instruction });
    }
    // In the empty paragraph at the end.
    void BuildAtEnd(const std::u16string& instruction)
    {
        // StoryLast gives the last paragraph of the main text, which is the empty one Open leaves
        // after "end".
        Build(instruction, doc.StoryLast(siMainText));
    }

    std::vector<TField*> IndexFields()
    {
        // The list is refreshed first so fields added by the last request, or removed by an undo,
        // are seen.
        doc.UpdateFieldList();
        std::vector<TField*> fields;
        for (TField* field : doc.FieldList) {
            // Only real fields of the index type count; other fields such as entry marks are
            // skipped.
            if (field->Kind == fkField && field->TypeCode == ftIndex)
                fields.push_back(field);
        }
        return fields;
    }

    // The paragraphs the one index covers.
    std::vector<int32_t> IndexParagraphs()
    {
        const std::vector<TField*> fields = IndexFields();
        // Exactly one index is expected; with none an empty list comes back, so Lines() then
        // compares as empty.
        EXPECT_EQ(fields.size(), 1u);
        if (fields.empty())
            return {};
        const TTextRange range = doc.GetFieldRange(fields[0]);
        std::vector<int32_t> paragraphs;
        // Every paragraph from the range's start through the last covered paragraph, both ends
        // included.
        for (int32_t p = range.Start.Paragraph; p <= LastCoveredParagraph(range); ++p)
            paragraphs.push_back(p);
        return paragraphs;
    }

    std::string Text(int32_t paragraph)
    {
        TTextRange range;
        MakeRange(paragraph, 0, paragraph, doc.Par(paragraph)->Length() - 1, range);
        // The text is turned into UTF-8 so expectations can be written as UTF-8 literals, as the
        // accented-heading test does.
        return WideToUtf8(doc.GetRangeHeadTextW(range, 0));
    }

    std::string StyleName(int32_t paragraph)
    {
        // The paragraph's style attribute is an index into the document's style list.
        return (*doc.Styles)[doc.Par(paragraph)->Format[TParAttr::Style]].Name;
    }

    // Each index paragraph as "style: text".
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (int32_t p : IndexParagraphs())
            lines.push_back(StyleName(p) + ": " + Text(p));
        return lines;
    }

    // The format of the first character of the first place the text shows in the index.
    TCharFormat FormatOf(const std::string& part)
    {
        TCharFormat format;
        for (int32_t p : IndexParagraphs()) {
            // find gives a byte offset in the UTF-8 text; e.g. "3" in "apple, 1, 3, 5" is at 10,
            // so the format is read at position 11, just after it.
            const size_t at = Text(p).find(part);
            if (at == std::string::npos)
                continue;
            doc.GetCharFormatInPar(p, static_cast<int32_t>(at) + 1, format);
            return format;
        }
        // A non-fatal failure; the default format is returned so the caller's checks still run.
        ADD_FAILURE() << part << " is not in the index";
        return format;
    }

    TRecordingMainForm mainForm;
    TDoc doc { TDocVisibility::WithWindow };
};

TEST_F(IndexBuilderTest, PagesAreListedOnceInOrderWithRangesOfBookmarks)
{
    // All text up to "end" is one paragraph, since \page breaks pages without ending paragraphs:
    // apple is marked on pages 1, 3 (twice) and 5, pear on page 4 with a bookmark range.
    Open("{\\xe apple}one\\page two\\page {\\xe apple}three{\\xe\\bxe apple}\\page "
         "four{\\xe{\\rxe span}pear}\\page {\\xe apple}five\\page six\\par end");
    // The bookmark spans pages 4 to 6.
    const std::string codes(reinterpret_cast<const char*>(doc.Par(0)->Codes.Data()),
                            static_cast<size_t>(doc.Par(0)->Length()));
    const auto from = static_cast<int32_t>(codes.find("four"));
    const auto to = static_cast<int32_t>(codes.find("six") + 3);
    doc.SetCursorPos(0, to, 0, 0);
    doc.SetSelection(0, from, 0, to, 0);
    const std::u16string name = u"span";
    doc.Perform(TInsertBookmarkRequest { .Name = name });
    BuildAtEnd(u"INDEX");
    // Page 3 shows once for apple although marked twice, and pear shows the bookmark's pages as
    // one range.
    EXPECT_EQ(Lines(),
              (std::vector<std::string> { "Index 1: apple, 1, 3, 5", "Index 1: pear, 4-6" }));
    // Of the two marks on page 3 the first one counts: its 3 is not bold.
    EXPECT_EQ(FormatOf("3")[TCharAttr::Bold], 0);
    // The bold switch applies only to a page number, never to the entry text.
    EXPECT_EQ(FormatOf("apple")[TCharAttr::Bold], 0);
}

TEST_F(IndexBuilderTest, SubentriesStandUnderTheirMainEntryInOrder)
{
    Open("{\\xe fruit\\:pear}{\\xe fruit\\:apple}one\\page {\\xe fruit\\:apple\\:red}"
         "{\\xe ::cherry::}two\\par end");
    BuildAtEnd(u"INDEX");
    // fruit has no mark of its own, so its line carries no page; its subentries sort by text under
    // it, and apple's subentry red sits one level deeper.
    EXPECT_EQ(Lines(), (std::vector<std::string> { "Index 1: cherry, 2", "Index 1: fruit",
                                                   "Index 2: apple, 1", "Index 3: red, 2",
                                                   "Index 2: pear, 1" }));
}

TEST_F(IndexBuilderTest, RunInEntriesShareTheLineOfTheirMainEntry)
{
    Open("{\\xe fruit}{\\xe fruit\\:pear}one\\page {\\xe fruit\\:apple}{\\xe fruitcake}"
         "{\\xe nut\\:pecan}two\\par end");
    struct TCase
    {
        std::u16string Instruction;
        std::vector<std::string> Lines;
    };
    // \r puts subentries on their main entry's line, separated by "; "; language 1036 (French)
    // puts a space before each colon, 1033 (English) does not.
    const TCase cases[] = {
        { u"INDEX \\r \\z 1033",
          { "Index 1: fruit, 1: apple, 2; pear, 1", "Index 1: fruitcake, 2",
            "Index 1: nut: pecan, 2" } },
        { u"INDEX \\r \\z 1036",
          { "Index 1: fruit, 1 : apple, 2; pear, 1", "Index 1: fruitcake, 2",
            "Index 1: nut : pecan, 2" } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.Instruction));
        Build(c.Instruction, 0);
        EXPECT_EQ(Lines(), c.Lines);
        // Undo removes the index again, so the next case builds on the original text and still
        // finds exactly one index.
        doc.Undo(true);
        EXPECT_TRUE(IndexFields().empty());
    }
}

// Case-differing entries sort side by side, the case deciding their order, and stay
// two entries.
TEST_F(IndexBuilderTest, EntriesDifferingInCaseAreTwoNeighbours)
{
    Open("{\\xe Apple}{\\xe banana}one\\page {\\xe apple}{\\xe Banana}two\\par end");
    BuildAtEnd(u"INDEX");
    // Lower case comes before upper case within each pair, and apple and Apple stay separate
    // lines.
    EXPECT_EQ(Lines(), (std::vector<std::string> { "Index 1: apple, 2", "Index 1: Apple, 1",
                                                   "Index 1: banana, 1", "Index 1: Banana, 2" }));
}

TEST_F(IndexBuilderTest, CrossReferencesFollowThePagesWithTheWordInItalics)
{
    Open("{\\xe pomme{\\txe Voir fruit}}{\\xe pomme}{\\xe poire{\\txe See pear}}"
         "{\\xe poire{\\txe Cf. pear}}{\\xe poire{\\txe See pear}}one\\par end");
    struct TCase
    {
        int32_t Language;
        bool VoirItalic;
        bool SeeItalic;
    };
    // The cross-reference word is italic only when it is the one the index language uses: "Voir"
    // for 1036, "See" for 1033; the rest of the reference stays upright.
    for (const TCase c : { TCase { 1036, true, false }, TCase { 1033, false, true } }) {
        SCOPED_TRACE(c.Language);
        BuildAtEnd(u"INDEX \\z " + Utf8ToWide(std::to_string(c.Language)));
        // poire's duplicate "See pear" shows once and follows "Cf. pear"; poire has no page of its
        // own, only references, while pomme's reference follows its page after ". ".
        EXPECT_EQ(Lines(), (std::vector<std::string> { "Index 1: poire, Cf. pear. See pear",
                                                       "Index 1: pomme, 1. Voir fruit" }));
        EXPECT_EQ(FormatOf("Voir")[TCharAttr::Italic], c.VoirItalic ? 1 : 0);
        EXPECT_EQ(FormatOf(" fruit")[TCharAttr::Italic], 0);
        EXPECT_EQ(FormatOf("See")[TCharAttr::Italic], c.SeeItalic ? 1 : 0);
        EXPECT_EQ(FormatOf(" pear")[TCharAttr::Italic], 0);
        doc.Undo(true);
    }
}

TEST_F(IndexBuilderTest, HeadingLettersFileAccentedLettersUnderTheirBase)
{
    Open("{\\xe \\'c9cole}{\\xe eagle}{\\xe ant}{\\xe \\'e9t\\'e9}one\\par end");
    // \h "A" inserts a letter heading before each group; the accented entries file under E with
    // eagle rather than under a heading of their own.
    BuildAtEnd(u"INDEX \\h \"A\"");
    EXPECT_EQ(Lines(), (std::vector<std::string> { "Index Heading: A", "Index 1: ant, 1",
                                                   "Index Heading: E", "Index 1: eagle, 1",
                                                   "Index 1: \xc3\x89"
                                                   "cole, 1",
                                                   "Index 1: \xc3\xa9t\xc3\xa9, 1" }));
    EXPECT_EQ(FormatOf("A")[TCharAttr::Bold], 1); // the heading style's own look
}

TEST_F(IndexBuilderTest, WithoutEntriesTheIndexSaysSoInRed)
{
    Open("one\\par end");
    BuildAtEnd(u"INDEX");
    // With no entries the index is a single Normal paragraph holding the message.
    EXPECT_EQ(Lines(), std::vector<std::string> { "Normal: No index entries found." });
    const TCharFormat format = FormatOf("No index");
    EXPECT_EQ(format[TCharAttr::Bold], 1);
    // The message is bold and has the colour value 0x0000C0, the same look as the bookmark error
    // below.
    EXPECT_EQ(format[TCharAttr::Color], 0x0000C0);
}

TEST_F(IndexBuilderTest, AnUnknownBookmarkIsReportedInTheIndex)
{
    Open("one\\page {\\xe apple{\\rxe nowhere}}{\\xe apple}two\\par end");
    BuildAtEnd(u"INDEX");
    // The missing bookmark leaves apple with only its plain page 2, and the error text, naming the
    // bookmark and the page of its mark, follows that page.
    EXPECT_EQ(Lines(),
              std::vector<std::string> {
                  "Index 1: apple, 2. Error: invalid bookmark \"nowhere\" in entry on page 2!" });
    const TCharFormat error = FormatOf("Error");
    EXPECT_EQ(error[TCharAttr::Bold], 1);
    EXPECT_EQ(error[TCharAttr::Color], 0x0000C0);
    // Only the error text is coloured; the entry keeps the automatic colour.
    EXPECT_EQ(FormatOf("apple")[TCharAttr::Color], ColorAuto);
}

// Page numbers are those of the entries' sections: their format, and their start where
// a section numbers anew.
TEST_F(IndexBuilderTest, PageNumbersFollowTheSections)
{
    Open("{\\xe one}one\\page {\\xe two}two\\sect\\sectd\\pgnrestart\\pgnstarts1\\pgnlcrm "
         "{\\xe three}three\\page {\\xe four}four\\sect\\sectd\\pgnucltr "
         "{\\xe five}five\\par end");
    BuildAtEnd(u"INDEX");
    // Lines sort by entry text, so numbers from different sections interleave; the second section
    // restarts at 1 in lower roman, giving i and ii for three and four.
    EXPECT_EQ(Lines(), (std::vector<std::string> { "Index 1: five, iii", "Index 1: four, ii",
                                                   "Index 1: one, 1", "Index 1: three, i",
                                                   "Index 1: two, 2" }));
}

// The index's own section lies between continuous breaks; the section it was built in
// keeps its numbering from where it began, and the pages after the index count on.
TEST_F(IndexBuilderTest, ColumnsGetASectionOfTheirOwnOutsideTables)
{
    Open("\\pgnrestart\\pgnstarts5\\pgnlcrm {\\xe apple}{\\xe pear}one\\par end");
    BuildAtEnd(u"INDEX \\c 2");
    const std::vector<int32_t> paragraphs = IndexParagraphs();
    // Opening section break, two entries, closing section break.
    ASSERT_EQ(paragraphs.size(), 4u);
    const TPar& opening = *doc.Par(paragraphs.front());
    const TPar& closing = *doc.Par(paragraphs.back());
    ASSERT_EQ(opening.Length(), 1);
    ASSERT_EQ(closing.Length(), 1);
    EXPECT_EQ(opening.CodeAt(0), ccSectionBreak);
    EXPECT_EQ(closing.CodeAt(0), ccSectionBreak);
    EXPECT_EQ(StyleName(paragraphs.front()), "Normal");
    TSection& before = *doc.SectionOfParagraph(paragraphs.front());
    TSection& index = *doc.SectionOfParagraph(paragraphs[1]);
    TSection& after = *doc.SectionOfParagraph(paragraphs.back() + 1);
    EXPECT_EQ(before.Format.BreakKind, sbContinuous);
    EXPECT_EQ(index.Format.BreakKind, sbContinuous);
    EXPECT_EQ(index.Format.ColumnCount, 2);
    EXPECT_NE(index.Format.EqualWidths, 0);
    EXPECT_LE(after.Format.ColumnCount, 1);
    // The section the index was built in keeps its restart at 5; the new sections report -1, and
    // the entries show v, page 5 in lower roman.
    EXPECT_EQ(before.PageNumberStart, 5);
    EXPECT_EQ(index.PageNumberStart, -1);
    EXPECT_EQ(after.PageNumberStart, -1);
    EXPECT_EQ(Text(paragraphs[1]), "apple, v");
    EXPECT_EQ(Text(paragraphs[2]), "pear, v");

    // One undo takes the sections away again and gives the numbering back.
    const size_t sections = doc.Sections.size();
    doc.Undo(true);
    // The undo removes both sections the build added.
    EXPECT_EQ(doc.Sections.size(), sections - 2);
    EXPECT_EQ(doc.SectionOfParagraph(0)->PageNumberStart, 5);
    EXPECT_TRUE(IndexFields().empty());
}

TEST_F(IndexBuilderTest, InATableTheColumnsMakeNoSectionBreaks)
{
    Open("{\\xe apple}one\\par\\trowd\\cellx3000\\cellx6000\\intbl a\\cell b\\cell\\row\\pard end");
    const size_t sections = doc.Sections.size();
    // Paragraph 1 lies in the table's first cell, so the index is built inside the table.
    Build(u"INDEX \\c 2", 1);
    // The section count is unchanged: in a table the two columns add no section breaks.
    EXPECT_EQ(doc.Sections.size(), sections);
    const std::vector<int32_t> paragraphs = IndexParagraphs();
    ASSERT_FALSE(paragraphs.empty());
    for (int32_t p : paragraphs)
        EXPECT_TRUE(doc.Par(p)->IsTableParagraph()) << p;
    EXPECT_EQ(Text(paragraphs.front()), "apple, 1");
}

// With a tab the page numbers stand at a right-aligned stop at the text's edge, with
// the leader the instruction asks for (dots without one; none for a leader that does
// not exist).
TEST_F(IndexBuilderTest, TabSeparatedPagesStandAtTheRightEdge)
{
    Open("{\\xe fruit\\:apple}one\\par end");
    const TSection& section = *doc.SectionOfParagraph(0);
    // The text width of the first section: the tab stop is expected exactly there.
    const int32_t width = section.PageParams[TPageParams::ppWidth] -
                          section.PageParams[TPageParams::ppLeftMargin] -
                          section.PageParams[TPageParams::ppRightMargin];
    struct TCase
    {
        std::u16string Instruction;
        int32_t Leader;
    };
    // \y3 asks for hyphens, no \y gives dots, and \y9 names no leader and so gives none.
    const TCase cases[] = {
        { u"INDEX \\e \"\t\" \\y3", tlHyphens },
        { u"INDEX \\e \"\t\"", tlDots },
        { u"INDEX \\e \"\t\" \\y9", tlNone },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.Instruction));
        BuildAtEnd(c.Instruction);
        // The \e separator is a real tab character, so the page number follows "apple" after a
        // tab.
        EXPECT_EQ(Lines(), (std::vector<std::string> { "Index 1: fruit", "Index 2: apple\t1" }));
        for (const char* name : { "Index 1", "Index 2" }) {
            // Both index level styles must carry exactly one right-aligned stop at the text width
            // with the case's leader.
            const TStyle& style = (*doc.Styles)[doc.Styles->IndexOfName(name)];
            const TTabTable* tabs = GetTabManager().Table(style.ParDiffs[TParAttr::TabTable]);
            ASSERT_NE(tabs, nullptr) << name;
            ASSERT_EQ(tabs->Count(), 1) << name;
            const TTabStop stop = UnpackTabStop((*tabs)[0]);
            EXPECT_EQ(stop.Position, width);
            EXPECT_EQ(stop.Alignment, taRight);
            EXPECT_EQ(stop.Leader, c.Leader);
        }
        doc.Undo(true);
    }
}

// Building at an index replaces it; each build is one step of the history.
TEST_F(IndexBuilderTest, RebuildingReplacesTheIndexAtTheCaret)
{
    Open("{\\xe apple}one\\par two\\par end");
    BuildAtEnd(u"INDEX");
    // History size after the first build, so the two later steps can be counted.
    const size_t steps = doc.History.size();
    EXPECT_EQ(Lines(), std::vector<std::string> { "Index 1: apple, 1" });

    doc.SetCursorPos(1, 0, 0, TDoc::scRemoveSelection);
    // A new entry mark for pear goes into paragraph 1, outside the index, as one history step.
    doc.Perform(TInsertIndexEntriesRequest { .Instruction = u"XE \"pear\"" });
    const int32_t inside = IndexParagraphs().front();
    // The caret is put inside the existing index, so this build replaces it rather than adding a
    // second one, which IndexParagraphs would flag.
    Build(u"INDEX", inside);
    EXPECT_EQ(Lines(), (std::vector<std::string> { "Index 1: apple, 1", "Index 1: pear, 1" }));
    EXPECT_EQ(doc.History.size(), steps + 2);

    // One undo takes back only the rebuild: the old index returns, while the pear mark stays in
    // the text.
    doc.Undo(true);
    EXPECT_EQ(Lines(), std::vector<std::string> { "Index 1: apple, 1" });
    doc.Redo();
    EXPECT_EQ(Lines(), (std::vector<std::string> { "Index 1: apple, 1", "Index 1: pear, 1" }));
}

} // namespace
