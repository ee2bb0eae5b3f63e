/*
 * Tests the table-of-contents operation on a main text built from heading and Normal paragraphs.
 * Each case shapes the document, runs TGenerateTocRequest through Generate, and reads the result
 * back through helpers that flatten it into strings: paragraph text, built-in style types, field
 * descriptions and tab stops. The fixture registers a Normal style and four heading styles. It
 * also routes messages to Record, so anything the operation shows lands in g_messages and is
 * answered OK. Most cases then undo and compare Streams() with a snapshot, so each build must come
 * back out in a single undo step.
 */
#include "EditingTestSupport.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/AutoList.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t TocTitleType = 91;
constexpr int32_t TocLevelType = 18;

// A document whose paragraphs are headings of levels 1-4 or body text ("Normal").
class TocBuilderTest : public EditingTest
{
protected:
    // BuiltInType carries the heading level, which StyleTypes prints later. m_headings keeps the
    // index Add returns for each level, so the style for level n is m_headings[n - 1].
    TocBuilderTest()
    {
        SetMessagePresenter(Record);
        auto normal = std::make_unique<TStyle>(doc.Styles.get());
        normal->Name = normal->DisplayName = "Normal";
        normal->BuiltInType = 0;
        doc.Styles->Add(std::move(normal));
        for (int32_t level = 1; level <= 4; ++level) {
            auto style = std::make_unique<TStyle>(doc.Styles.get());
            style->Name = style->DisplayName = "heading " + std::to_string(level);
            style->BuiltInType = level;
            style->BasedOn = 0;
            m_headings.push_back(doc.Styles->Add(std::move(style)));
        }
    }
    // g_messages is static, so it is emptied here; otherwise one test's messages would still be
    // there in the next.
    ~TocBuilderTest() override
    {
        SetMessagePresenter(nullptr);
        g_messages.clear();
    }

    // Records the text and answers mrOk whatever the dialog type or buttons, so the operation
    // continues as if the user confirmed.
    static int32_t Record(TMsgDlgType, const std::string& text, TMsgDlgButtons)
    {
        g_messages.push_back(text);
        return mrOk;
    }
    static inline std::vector<std::string> g_messages;

    // Paragraphs of (heading level or 0 for body text, text).
    void Document(std::initializer_list<std::pair<int32_t, std::string>> paragraphs)
    {
        // Needs at least one paragraph, since texts[0] is read unchecked. Paragraph 0 is rewritten
        // in place and each further text is appended by the builder, so all texts exist before any
        // style is set.
        std::vector<std::string> texts;
        for (const auto& paragraph : paragraphs)
            texts.push_back(paragraph.second);
        // Resets the main text to a single paragraph with the default format, whatever an earlier
        // Document call or test left behind.
        KeepOnlyFirstMainParagraph(doc);
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text(texts[0]).End();
        TTableBuilder builder(doc);
        for (size_t i = 1; i < texts.size(); ++i)
            builder.Text(texts[i]);
        // Paragraph p takes the style of list entry p, because paragraph 0 holds the first text
        // and each builder call appends the next one in order. Level 0 leaves the paragraph's
        // default style in place.
        int32_t p = 0;
        for (const auto& paragraph : paragraphs) {
            if (paragraph.first > 0)
                doc.Par(p)->Format[TParAttr::Style] = m_headings[paragraph.first - 1];
            ++p;
        }
        Settle();
    }

    void Generate(TGenerateTOC_Options options = {})
    {
        // The options stay in m_options for the fixture's life, and the request runs through
        // doc.Perform like a user command, so it is recorded for undo.
        m_options = std::move(options);
        doc.Perform(TGenerateTocRequest { .Options = m_options });
    }

    // Built-in style type of each paragraph, "." for others.
    std::string StyleTypes()
    {
        std::string types;
        // The upper bound is inclusive, since StoryLast is the last paragraph index. A paragraph
        // whose style is missing or has built-in type 0, as Normal does, prints "."; for example,
        // a title, one entry and Normal give "91 19 .".
        for (int32_t p = 0; p <= doc.StoryLast(siMainText); ++p) {
            const TStyle* style = doc.Styles->Find(doc.Par(p)->Format[TParAttr::Style]);
            types += (types.empty() ? "" : " ") +
                     (style && style->BuiltInType > 0 ? std::to_string(style->BuiltInType) : ".");
        }
        return types;
    }

    // "kind/type instruction p:o-p:o" of every field, in field-list order.
    std::vector<std::string> Fields()
    {
        // The list is refreshed first so the ranges match the current text. For example, "1/0
        // Chapter 7:0-7:7" is kind 1, type 0, instruction "Chapter", spanning paragraph 7 from
        // offset 0 to offset 7.
        doc.UpdateFieldList();
        std::vector<std::string> list;
        for (const TField* field : doc.FieldList) {
            const TTextRange& r = field->Range;
            list.push_back(std::to_string(field->Kind) + "/" + std::to_string(field->TypeCode) +
                           " " + WideToAnsi(field->Instruction, GetDefaultCodePage()) + " " +
                           std::to_string(r.Start.Paragraph) + ":" +
                           std::to_string(r.Start.Offset) + "-" + std::to_string(r.End.Paragraph) +
                           ":" + std::to_string(r.End.Offset));
        }
        return list;
    }

    // The paragraph's tab stops as "position/alignment/leader".
    std::string Tabs(int32_t paragraph)
    {
        std::string tabs;
        const TTabTable* table = GetTabManager().Table(doc.Par(paragraph)->Format[TParAttr::TabTable]);
        // Stops are joined without a separator, and a paragraph with no tab table gives "". One
        // right tab with dots at width W reads "W/2/1".
        for (int32_t i = 0; table && i < table->Count(); ++i) {
            const TTabStop stop = UnpackTabStop((*table)[i]);
            tabs += std::to_string(stop.Position) + "/" + std::to_string(stop.Alignment) + "/" +
                    std::to_string(stop.Leader);
        }
        return tabs;
    }

    // The characters of one main-text paragraph, as Text shows them.
    std::string Line(int32_t paragraph)
    {
        // The trailing '|' lets the last paragraph end at a separator like the others. Line(1) of
        // "a|bc" scans "a|bc|", starts at 2 and returns "bc". Only '|' counts, so table-cell marks
        // such as ']' stay inside a line.
        const std::string text = Text() + "|";
        size_t start = 0;
        for (int32_t p = 0; p < paragraph; ++p)
            start = text.find('|', start) + 1;
        return text.substr(start, text.find('|', start) - start);
    }

    int32_t TextWidth() { return doc.SectionOfParagraph(0)->PageParams[TPageParams::ppTextWidth]; }

    // Numbers the paragraph through the list operation: its label reads "1.".
    void Number(int32_t paragraph)
    {
        // The reference is taken before the move: the unique_ptr is empty afterwards, but the
        // definition lives on inside ListTable and the request needs it.
        auto definition = std::make_unique<TAutoList>();
        definition->SingleLevel = 1;
        // The explicit length 2 keeps the leading null character, which constructing from the bare
        // literal would treat as the end of the string.
        definition->Levels[0].LevelText = std::u16string(u"\0.", 2);
        TAutoList& list = *definition;
        doc.ListTable.Add(std::move(definition));
        PlaceCaret(paragraph, 0);
        doc.Perform(TApplyListRequest { .List = list });
    }

    std::vector<int32_t> m_headings;
    TGenerateTOC_Options m_options;
};

TEST_F(TocBuilderTest, EntriesForTheHeadingsFromTheCaretOnLinkToBookmarksWithPageNumbers)
{
    // The caret at 1:2 sits in "Intro", so the scan starts there. "Before" is left out as it comes
    // earlier, and "Deep" is left out by the default "1-3" level range.
    Document({ { 1, "Before" }, { 0, "Intro" }, { 1, "Chapter" }, { 2, "Section" }, { 4, "Deep" },
               { 3, "Sub" }, { 0, "Body" } });
    PlaceCaret(1, 2);
    const std::string before = Streams();
    Generate();

    // The heading before the caret and the level-4 one are left out; an empty Normal
    // paragraph follows the table.
    EXPECT_EQ(Text(), "Before|Table Of Contents|Chapter\t1|Section\t1|Sub\t1||Intro|Chapter|"
                      "Section|Deep|Sub|Body");
    // The title is 91 and entry levels 1 to 3 are 19 to 21. Then come the empty paragraph, and the
    // original paragraphs shifted down by five.
    EXPECT_EQ(StyleTypes(), "1 91 19 20 21 . . 1 2 4 3 .");
    EXPECT_TRUE(g_messages.empty());
    // Each HYPERLINK spans its whole entry: "Chapter\t1" is nine characters, so it runs 2:0-2:9,
    // and the PAGEREF covers only the page digit at 2:8-2:9. The heading bookmarks sit at the
    // shifted headings, 7, 8 and 10.
    const std::vector<std::string> fields {
        "1/0 _Table_Of_Contents 1:0-5:0",
        "0/13 TOC \\h \\o \"1-3\" \\r2 \\e \"Table Of Contents\" 1:0-5:0",
        "0/88 HYPERLINK \\l \"Chapter\" 2:0-2:9",
        "0/37 PAGEREF Chapter 2:8-2:9",
        "0/88 HYPERLINK \\l \"Section\" 3:0-3:9",
        "0/37 PAGEREF Section 3:8-3:9",
        "0/88 HYPERLINK \\l \"Sub\" 4:0-4:5",
        "0/37 PAGEREF Sub 4:4-4:5",
        "1/0 Chapter 7:0-7:7",
        "1/0 Section 8:0-8:7",
        "1/0 Sub 10:0-10:3",
    };
    EXPECT_EQ(Fields(), fields);
    // Every paragraph of the table has one right tab with dots at the text width.
    const std::string rightDots = std::to_string(TextWidth()) + "/2/1";
    for (int32_t p = 1; p <= 4; ++p)
        EXPECT_EQ(Tabs(p), rightDots) << p;
    // The caret ends after the last entry: "Sub\t1" is five characters long, in paragraph 4.
    EXPECT_EQ(doc.Caret.Paragraph, 4);
    EXPECT_EQ(doc.Caret.Offset, 5);

    // The build and the page-number update are one undo step.
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    EXPECT_EQ(Fields(), std::vector<std::string> {});
}

TEST_F(TocBuilderTest, PageNumbersFollowTheHeadingsPages)
{
    // The two page breaks put Second on page 2 and Third on page 3. Settle relays out the document
    // so those pages exist before the build asks for numbers.
    Document({ { 0, "Intro" }, { 1, "First" }, { 1, "Second" }, { 2, "Third" } });
    doc.Par(2)->Format[TParAttr::PageBreakBefore] = 1;
    doc.Par(3)->Format[TParAttr::PageBreakBefore] = 1;
    Settle();
    Generate();
    EXPECT_EQ(Text(), "Table Of Contents|First\t1|Second\t2|Third\t3||Intro|First|Second|Third");
}

TEST_F(TocBuilderTest, EntryTextIsOneLineOfTheHeadingsFirst256Positions)
{
    const std::string longHeading = std::string(250, 'a') + "bcdefghijklmnop";
    struct TCase
    {
        std::string Name;
        std::function<void()> Shape; // reshapes paragraph 1, the heading
        std::string Entry;
    };
    // Wraps a builder callback into a no-argument Shape that rewrites paragraph 1 from scratch, so
    // no case's heading keeps text from the one before.
    const auto heading = [this](auto build) {
        return [this, build] {
            TParagraphBuilder builder(*doc.Par(1));
            build(builder);
            builder.End();
        };
    };
    // For the long case, substr(0, 256) keeps the 250 'a' characters and the next six, "bcdefg". A
    // leading tab is dropped, while inner tabs and all three kinds of break become single spaces.
    const TCase cases[] = {
        { "line break", heading([](TParagraphBuilder& b) { b.Text("One").Special(ccLineBreak).Text("Two"); }), "One Two" },
        { "tabs, one leading", heading([](TParagraphBuilder& b) { b.Tab().Text("A").Tab().Text("B"); }), "A B" },
        { "page and column breaks", heading([](TParagraphBuilder& b) { b.Text("A").Special(ccPageBreak).Text("B").Special(ccColumnBreak).Text("C"); }), "A B C" },
        { "note number", heading([](TParagraphBuilder& b) { b.Text("Noted").Special(ccNoteNumber); }), "Noted" },
        { "long", heading([&](TParagraphBuilder& b) { b.Text(longHeading); }), longHeading.substr(0, 256) },
        { "numbered", [this] {
              TParagraphBuilder(*doc.Par(1)).Text("Title").End();
              Number(1);
          }, "1. Title" },
    };
    Document({ { 0, "Intro" }, { 1, "Title" } });
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Shape();
        Settle();
        TGenerateTOC_Options options;
        options.PageNumbers = 0;
        options.HasTitle = 0;
        Generate(options);
        EXPECT_EQ(Line(0), c.Entry);
        // Without title or page numbers the table is a single entry of style 19. An empty
        // paragraph and the two original paragraphs follow it.
        EXPECT_EQ(StyleTypes(), "19 . . 1");
        // The undo removes the table, so the next case reshapes the same two-paragraph document.
        doc.Undo(true);
    }
}

TEST_F(TocBuilderTest, EmptyHeadingsCountOnlyWithAListNumber)
{
    Document({ { 0, "Intro" }, { 1, "" }, { 1, "" }, { 1, "Named" } });
    Number(2);
    Settle();
    TGenerateTOC_Options options;
    options.PageNumbers = 0;
    options.HasTitle = 0;
    // Only the numbered empty heading (paragraph 2) yields an entry, its label "1."; paragraph 1,
    // empty and unnumbered, is skipped. With the table and its trailing empty paragraph in front,
    // the numbered heading moves to paragraph 5, where its zero-width bookmark sits.
    Generate(options);
    EXPECT_EQ(Text(), "1.|Named||Intro|||Named");
    // The numbered heading's bookmark is named from its own empty text, not the caret's.
    const std::vector<std::string> fields = Fields();
    EXPECT_NE(std::find(fields.begin(), fields.end(), "1/0 Bookmark_1 5:0-5:0"), fields.end());
}

TEST_F(TocBuilderTest, WithoutHeadingsNothingIsMadeAndTheUserIsTold)
{
    Document({ { 1, "Early" }, { 0, "Intro" }, { 0, "Body" } });
    // The only heading lies before the caret, so the scan finds nothing.
    PlaceCaret(1, 0);
    const std::string before = Streams();
    Generate();
    EXPECT_EQ(Streams(), before);
    // An empty history shows that not even an empty undo step was recorded.
    EXPECT_TRUE(doc.History.empty());
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("\"Heading\" styles"), std::string::npos);
}

TEST_F(TocBuilderTest, PageNumberSettingsShapeTheEntriesAndTheInstruction)
{
    struct TCase
    {
        uint8_t PageNumbers;
        uint8_t RightAligned;
        uint8_t Leader;
        std::string Entry;
        std::string Instruction;
        int PageRefs;
    };
    // Without page numbers the instruction gains \n and no PAGEREF is made. When not
    // right-aligned, a space separates the number, giving \p " ". Leader 2 gives \r3, where the
    // default leader 1 gave \r2 in the first test.
    const TCase cases[] = {
        { 0, 1, 1, "Chapter", "TOC \\h \\o \"1-3\" \\n", 0 },
        { 1, 0, 1, "Chapter 1", "TOC \\h \\o \"1-3\" \\p \" \"", 1 },
        { 1, 1, 2, "Chapter\t1", "TOC \\h \\o \"1-3\" \\r3", 1 },
    };
    Document({ { 1, "Chapter" } });
    for (const TCase& c : cases) {
        TGenerateTOC_Options options;
        options.PageNumbers = c.PageNumbers;
        options.RightAligned = c.RightAligned;
        options.Leader = c.Leader;
        options.HasTitle = 0;
        Generate(options);
        SCOPED_TRACE(c.Instruction);
        EXPECT_EQ(Line(0), c.Entry);
        int pageRefs = 0;
        std::string instruction;
        for (const TField* field : doc.FieldList) {
            pageRefs += field->Kind == fkField && field->TypeCode == ftPageRef;
            if (field->Kind == fkField && field->TypeCode == ftToc)
                instruction = WideToAnsi(field->Instruction, GetDefaultCodePage());
        }
        EXPECT_EQ(pageRefs, c.PageRefs);
        EXPECT_EQ(instruction, c.Instruction);
        const std::string tabs = std::to_string(TextWidth()) + "/2/" + std::to_string(c.Leader);
        // A right tab is set only when there are page numbers and they are right-aligned.
        if (c.PageNumbers && c.RightAligned)
            EXPECT_EQ(Tabs(0), tabs);
        else
            EXPECT_EQ(Tabs(0), "");
        doc.Undo(true);
    }
}

TEST_F(TocBuilderTest, ASecondTableEndsTheScanAndTakesTheNextBookmarkName)
{
    Document({ { 1, "Front" }, { 0, "Middle" }, { 1, "Back" } });
    TGenerateTOC_Options options;
    options.HasTitle = 0;
    options.PageNumbers = 0;
    PlaceCaret(1, 0);
    // The first build, from "Middle" on, lists only "Back" and takes the plain name
    // "_Table_Of_Contents".
    Generate(options);
    ASSERT_EQ(Text(), "Front|Back||Middle|Back");
    PlaceCaret(0, 0);
    // From the start, the scan stops at the first table, so only "Front" is listed. The name
    // "_Table_Of_Contents" is taken, so the new table is "_Table_Of_Contents_2".
    Generate(options);
    EXPECT_EQ(Text(), "Front||Front|Back||Middle|Back");
    doc.UpdateFieldList();
    std::vector<std::string> hidden;
    for (const TField* field : doc.FieldList) {
        if (field->Kind == fkBookmark)
            hidden.push_back(WideToAnsi(field->Instruction, GetDefaultCodePage()));
    }
    EXPECT_EQ(hidden, (std::vector<std::string> { "_Table_Of_Contents_2", "Front",
                                                 "_Table_Of_Contents", "Back" }));
}

TEST_F(TocBuilderTest, UpdateRebuildsFromEditedHeadingsAndKeepsTheEntriesLooks)
{
    Document({ { 0, "Intro" }, { 1, "Chapter" }, { 2, "Section" }, { 1, "Close" } });
    TGenerateTOC_Options options;
    options.RightAligned = 0;
    options.Title = u"Contents";
    Generate(options);
    // RightAligned 0 separates the page number with a space, and the title text comes from Title.
    ASSERT_EQ(Text(), "Contents|Chapter 1|Section 1|Close 1||Intro|Chapter|Section|Close");
    const std::vector<std::string> firstFields = Fields();

    // The user makes the first-level entries bold and renames a heading.
    TCharFormat bold = UnsetCharFormat();
    bold[TCharAttr::Bold] = 1;
    // In paragraph 1, offsets 0 to 9 cover all of "Chapter 1", the first level-1 entry.
    const TTextRange entry = Range(1, 0, 1, 9);
    doc.Perform(TFormatFontRequest { .Fragment = nullptr, .Range = &entry, .Format = bold, .Flags = 0 });
    // Paragraph 6 is the "Chapter" heading: the title, three entries, an empty paragraph and
    // "Intro" come before it.
    Replace(At(6, 0), At(6, 7), "Chapter One");
    const std::string before = Streams();

    PlaceCaret(2, 3);
    TGenerateTOC_Options update;
    update.Update = 1;
    // The caret at 2:3 is inside the old table. The update options set nothing else, yet the
    // result keeps "Contents", the space separator and \p " ", so those come from the existing
    // table rather than from update.
    Generate(update);
    EXPECT_EQ(Text(), "Contents|Chapter One 1|Section 1|Close 1||Intro|Chapter One|Section|Close");
    EXPECT_EQ(StyleTypes(), "91 19 20 19 . . 1 2 1");
    // Both first-level entries are bold through their style; the second level is not.
    EXPECT_EQ(CharAttr(1, 1, TCharAttr::Bold), 1);
    EXPECT_EQ(CharAttr(3, 1, TCharAttr::Bold), 1);
    EXPECT_NE(CharAttr(2, 1, TCharAttr::Bold), 1);
    // The same bookmarks and switches: the old table's are not left behind.
    std::vector<std::string> fields = Fields();
    ASSERT_EQ(fields.size(), firstFields.size());
    // The table is rebuilt at the old one's place, from 0:0 up to the empty paragraph at 4:0.
    EXPECT_EQ(fields[0], "1/0 _Table_Of_Contents 0:0-4:0");
    EXPECT_EQ(fields[1], "0/13 TOC \\h \\o \"1-3\" \\p \" \" \\e \"Contents\" 0:0-4:0");

    doc.Undo(true);
    // The snapshot was taken after the bold and the rename, so the undo removes only the update.
    EXPECT_EQ(Streams(), before);
}

TEST_F(TocBuilderTest, ATableBuiltInATableCellKeepsTheTableWhole)
{
    KeepOnlyFirstMainParagraph(doc);
    doc.Par(0)->Format = DefaultParFormat();
    TParagraphBuilder(*doc.Par(0)).Text("Intro").End();
    TTableBuilder builder(doc);
    builder.Row({ { "A" }, { "B" } });
    const int32_t heading = builder.Text("Chapter");
    doc.Par(heading)->Format[TParAttr::Style] = m_headings[0];
    Settle();
    // The caret at 1:1 is inside cell "A".
    PlaceCaret(1, 1);
    const std::string before = Streams();
    TGenerateTOC_Options options;
    options.HasTitle = 0;
    Generate(options);
    // The table of contents lands between "Intro" and the table, not inside the cell ("]" and "#"
    // are the cell and row marks), and TableFaults finds the table still whole.
    EXPECT_EQ(Text(), "Intro|Chapter\t1||A]B]#Chapter");
    EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
}

} // namespace
