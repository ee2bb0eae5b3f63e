/*
 * Tests the computed results of fields: document properties, file data, dates, page and note
 * references, style references, text counts, and per-page results in headers and footers. The
 * fixture builds paragraphs that hold a field around an old result, UpdateAll performs one update
 * request over the whole main text, and ResultOf reads the text now between the field's markers.
 * Derived fixtures add paragraph styles with numbering lists, a superscript note mark inside a
 * bookmark, and header paragraphs whose fields ForPage recomputes for a page index. The statistics
 * tests drive UpdateStatisticsFields through the pending, recount and suppress flags and check the
 * counts it stores.
 */
#include "model/FieldResults.h"

#include "EditingTestSupport.h"
#include "editing/OperationRequests.h"
#include "foundation/DateFormatting.h"
#include "foundation/NumberTexts.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UserInput.h"
#include "model/AutoList.h"
#include "model/DocFormServices.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "platform/TickCount.h"
#include "support/QuietDocWindow.h"

#include <climits>

namespace {

std::string Narrow(std::u16string_view text)
{
    // Each UTF-16 unit becomes one char, so only ASCII text comes through unchanged; here it only
    // names cases in traces.
    return std::string(text.begin(), text.end());
}

// A main text "ab" [field "xx"] "ef"; tests add their own fields and paragraphs.
class FieldResultsTest : public EditingTest
{
protected:
    // The FILENAME cases expect the last component of this path, and the whole path with \p.
    FieldResultsTest() { doc.FileName = "/home/ann/Letters/Upper.txt"; }

    TField* NewField(uint8_t kind, uint8_t type, const std::u16string& instruction)
    {
        return NewTestField(doc, kind, type, instruction);
    }

    // One paragraph: before, the field around its old result, after.
    TField* ParagraphWithField(int32_t paragraph, uint8_t type, const std::u16string& instruction,
                               const std::string& before = "ab", const std::string& old = "xx",
                               const std::string& after = "ef")
    {
        TField* field = NewField(fkField, type, instruction);
        TParagraphBuilder(*doc.Par(paragraph))
            .Text(before)
            .Tag(tkFieldStart, field->Id)
            .Text(old)
            .Tag(tkFieldEnd, field->Id)
            .Text(after)
            .End();
        // The flag is set but nothing is settled here; callers run Settle after they have built
        // all their paragraphs.
        doc.SetFlag(dfFieldListDirty, true);
        return field;
    }

    // Field update over the main text for the types (all computable ones when empty).
    void UpdateAll(TFieldTypeSet types = {})
    {
        // An empty set stands for every type AutoUpdatedFieldTypes returns, so a test passes types
        // only to narrow the update.
        if (types.none())
            types = AutoUpdatedFieldTypes();
        TTextRange range { At(0, 0), At(doc.StoryLast(siMainText), 0) };
        // The range ends at Length() - 1 of the last main paragraph; for a paragraph of length 3
        // that gives end offset 2.
        range.End.Offset = doc.Par(range.End.Paragraph)->Length() - 1;
        doc.Perform(TUpdateFieldResultsRequest { .Range = range, .Types = types });
    }

    std::string ResultOf(TField* field)
    {
        // Takes the head text of the field's range and narrows each unit to char, so results are
        // compared as ASCII.
        const std::u16string text = doc.GetRangeHeadTextW(doc.GetFieldRange(field), 0);
        return std::string(text.begin(), text.end());
    }

    // A paragraph appended to the header and footer story.
    TPar& AddHeaderParagraph()
    {
        TPar* par = NewParagraph(&doc);
        par->Format = DefaultParFormat();
        // The paragraph goes right after the story's last one; the count is raised only after the
        // insert, because at was computed from the old count.
        const int32_t at = doc.StoryFirst(siHeadersFooters) + doc.StoryCounts[siHeadersFooters];
        doc.Paragraphs.insert(doc.Paragraphs.begin() + at, par);
        ++doc.StoryCounts[siHeadersFooters];
        return *par;
    }
};

TEST_F(FieldResultsTest, ComputesTheResultOfEachType)
{
    struct TCase
    {
        uint8_t Type;
        const char16_t* Instruction;
        const char* Result;
    };
    // FILESIZE drops the fraction: 3000000 / 1024 is 2929.7, giving 2929, and 3000000 / 1048576 is
    // 2.86, giving 2. Empty keywords and a print date that was never set both show "(None)". Caps
    // raises each word's first letter and lowers the rest, and FirstCap turns "SALES" into
    // "Sales".
    const TCase cases[] = {
        { ftTitle, u"TITLE", "annual REPORT" },
        { ftTitle, u"TITLE \\* Upper", "ANNUAL REPORT" },
        { ftTitle, u"TITLE \\* Lower", "annual report" },
        { ftTitle, u"TITLE \\* Caps", "Annual Report" },
        { ftSubject, u"SUBJECT \\* FirstCap", "Sales of 2025" },
        { ftAuthor, u"AUTHOR", "Ann" },
        // Without a last-saved-by name the author stands in.
        { ftLastSavedBy, u"LASTSAVEDBY", "Ann" },
        { ftKeywords, u"KEYWORDS", "(None)" },
        { ftFileName, u"FILENAME", "Upper.txt" },
        { ftFileName, u"FILENAME \\p", "/home/ann/Letters/Upper.txt" },
        { ftFileSize, u"FILESIZE", "3000000" },
        { ftFileSize, u"FILESIZE \\k", "2929" },
        { ftFileSize, u"FILESIZE \\m", "2" },
        { ftCreateDate, u"CREATEDATE \\@ \"yyyy-MM-dd\"", "2024-03-09" },
        { ftPrintDate, u"PRINTDATE \\@ \"yyyy-MM-dd\"", "(None)" },
        { ftSection, u"SECTION", "1" },
        { ftNumPages, u"NUMPAGES \\* ALPHABETIC", "A" },
        { ftPage, u"PAGE", "1" },
        { ftPage, u"PAGE \\* roman", "i" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(
            c.Instruction, c.Instruction + std::char_traits<char16_t>::length(c.Instruction)));
        // Each case rebuilds the document and sets the properties again, so no case sees another
        // case's field or result.
        Paragraphs({ "" });
        doc.Title = u"annual REPORT";
        doc.Subject = u"SALES of 2025";
        doc.Author = u"Ann";
        doc.FileSize = 3000000;
        doc.CreationTime = EncodeDateTime({ 2024, 3, 9, 10, 30, 0, 0 });
        TField* field = ParagraphWithField(0, c.Type, c.Instruction);
        Settle();
        UpdateAll();
        EXPECT_EQ(ResultOf(field), c.Result);
    }
}

TEST_F(FieldResultsTest, NumberAndCaseSwitchesComeOnlyFromTheFormatSwitch)
{
    // "roman" and "Upper" inside the bookmark name or file name are no switches.
    Paragraphs({ "", "" });
    TField* mark = NewField(fkBookmark, 0, u"Chromanet");
    TParagraphBuilder(*doc.Par(0))
        .Tag(tkFieldStart, mark->Id)
        .Text("m")
        .Tag(tkFieldEnd, mark->Id)
        .End();
    // The bookmark name contains "roman", yet the page reference comes out "1", not "i".
    TField* reference = ParagraphWithField(1, ftPageRef, u"PAGEREF Chromanet");
    Settle();
    doc.SetFlag(dfFieldListDirty, true);
    UpdateAll();
    EXPECT_EQ(ResultOf(reference), "1");

    TField* name = NewField(fkField, ftFileName, u"FILENAME \\p");
    // With no \* switch in the instruction the text keeps its case, and the number style passed in
    // decides the form: 4 in upper roman is "IV".
    EXPECT_EQ(ApplyFieldCaseSwitch(*name, u"Upper.txt"), u"Upper.txt");
    EXPECT_EQ(FormatFieldNumber(*name, 4, nsUpperRoman), "IV");
}

TEST_F(FieldResultsTest, UpdateIsOneStepThatUndoAndRedoReplay)
{
    // One result changes length (replaced with its markers lifted), one keeps it
    // (overwritten in place).
    Paragraphs({ "", "" });
    doc.Author = u"Bea";
    doc.Title = u"Longer title";
    TField* author = ParagraphWithField(0, ftAuthor, u"AUTHOR", "by ", "Ann", ".");
    TField* title = ParagraphWithField(1, ftTitle, u"TITLE", "", "Old", "");
    Settle();
    const std::string before = Streams();
    // One Undo below brings back both old results, so the update is recorded as a single step.
    UpdateAll();
    EXPECT_EQ(ResultOf(author), "Bea");
    EXPECT_EQ(ResultOf(title), "Longer title");
    const std::string after = Streams();
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    doc.Redo();
    EXPECT_EQ(Streams(), after);
    EXPECT_EQ(ResultOf(title), "Longer title");
}

TEST_F(FieldResultsTest, UnchangedResultsRecordNothing)
{
    Paragraphs({ "" });
    doc.Author = u"Ann";
    ParagraphWithField(0, ftAuthor, u"AUTHOR", "", "Ann", "");
    Settle();
    UpdateAll();
    // The author result already equals the property, so the update records nothing to undo.
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(FieldResultsTest, AFieldInsideAnUpdatedFieldGoesWithTheOuterResult)
{
    Paragraphs({ "" });
    doc.Title = u"T";
    doc.Author = u"Ann";
    TField* outer = NewField(fkField, ftTitle, u"TITLE");
    TField* inner = NewField(fkField, ftAuthor, u"AUTHOR");
    TParagraphBuilder(*doc.Par(0))
        .Text("<")
        .Tag(tkFieldStart, outer->Id)
        .Text("a")
        .Tag(tkFieldStart, inner->Id)
        .Text("old")
        .Tag(tkFieldEnd, inner->Id)
        .Tag(tkFieldEnd, outer->Id)
        .Text(">")
        .End();
    doc.SetFlag(dfFieldListDirty, true);
    Settle();
    UpdateAll();
    EXPECT_EQ(ResultOf(outer), "T");
    // The outer result "T" replaces the inner field together with its markers, so the inner Id no
    // longer maps to that object, and the text between "<" and ">" is just "T".
    EXPECT_NE(doc.FieldById(inner->Id), inner);
    const std::u16string text = doc.GetRangeHeadTextW({ At(0, 0), At(0, 3) }, 0);
    EXPECT_EQ(text, u"<T>");
}

TEST_F(FieldResultsTest, AdjacentFieldsKeepTheirOwnMarkers)
{
    Paragraphs({ "" });
    doc.Title = u"Title";
    doc.Author = u"Ann";
    TField* first = NewField(fkField, ftTitle, u"TITLE");
    TField* second = NewField(fkField, ftAuthor, u"AUTHOR");
    // The second field is empty and its start marker follows the first field's end directly; each
    // still gets its own result.
    TParagraphBuilder(*doc.Par(0))
        .Tag(tkFieldStart, first->Id)
        .Text("x")
        .Tag(tkFieldEnd, first->Id)
        .Tag(tkFieldStart, second->Id)
        .Tag(tkFieldEnd, second->Id)
        .End();
    doc.SetFlag(dfFieldListDirty, true);
    Settle();
    UpdateAll();
    EXPECT_EQ(ResultOf(first), "Title");
    EXPECT_EQ(ResultOf(second), "Ann");
}

TEST_F(FieldResultsTest, PageFieldsCountPagesAndPageRefsTellAboveAndBelow)
{
    Paragraphs({ "", "", "", "" });
    TField* top = NewField(fkBookmark, 0, u"top");
    TField* above = ParagraphWithField(1, ftPageRef, u"PAGEREF top \\p");
    TField* page = NewField(fkField, ftPage, u"PAGE");
    TField* bottom = NewField(fkBookmark, 0, u"bottom");
    // Paragraph 2 starts with a page break, so the PAGE field and the bookmark "bottom" are on
    // page 2 while paragraphs 0 and 1 stay on page 1.
    TParagraphBuilder(*doc.Par(2))
        .Special(ccPageBreak)
        .Tag(tkFieldStart, page->Id)
        .Text("x")
        .Tag(tkFieldEnd, page->Id)
        .Tag(tkFieldStart, bottom->Id)
        .Text("b")
        .Tag(tkFieldEnd, bottom->Id)
        .End();
    TField* below = ParagraphWithField(3, ftPageRef, u"PAGEREF top \\p");
    TField* far = NewField(fkField, ftPageRef, u"PAGEREF bottom \\p");
    TParagraphBuilder(*doc.Par(0))
        .Tag(tkFieldStart, top->Id)
        .Text("top")
        .Tag(tkFieldEnd, top->Id)
        .Tag(tkFieldStart, far->Id)
        .Text("x")
        .Tag(tkFieldEnd, far->Id)
        .End();
    doc.SetFlag(dfFieldListDirty, true);
    Settle();
    UpdateAll();
    // With \p, a reference on its target's page tells where the target stands: "above" for
    // paragraph 1 under the bookmark. On another page it names the page: paragraph 3 on page 2
    // gives "on page 1", and paragraph 0 pointing at "bottom" gives "on page 2".
    EXPECT_EQ(ResultOf(above), "above");
    EXPECT_EQ(ResultOf(page), "2");
    EXPECT_EQ(ResultOf(below), "on page 1");
    EXPECT_EQ(ResultOf(far), "on page 2");
}

TEST_F(FieldResultsTest, MissingTargetsBecomeTheResult)
{
    Paragraphs({ "", "" });
    // No bookmark bears either name, and the two types report the miss in different ways.
    TField* page = ParagraphWithField(0, ftPageRef, u"PAGEREF nowhere");
    TField* note = ParagraphWithField(1, ftNoteRef, u"NOTEREF nowhere");
    Settle();
    UpdateAll();
    EXPECT_EQ(ResultOf(page), "?");
    EXPECT_EQ(ResultOf(note), "Note reference not found!");
}

// Paragraph styles "Heading 1", "Heading 2" and "Quote" beside "Normal".
class StyleRefTest : public FieldResultsTest
{
protected:
    StyleRefTest()
    {
        // Normal is ensured first so that the case naming "Normal" can find it by name.
        GetStyleManager().EnsureNormalStyle(*doc.Styles);
        for (const char* name : { "Heading 1", "Heading 2", "Quote" }) {
            auto style = std::make_unique<TStyle>();
            style->Name = name;
            style->DisplayName = name;
            doc.Styles->Add(std::move(style));
        }
    }

    void Style(int32_t paragraph, const char* name)
    {
        // The format holds the style's index as looked up by IndexOfName.
        doc.Par(paragraph)->Format[TParAttr::Style] = doc.Styles->IndexOfName(name);
    }

    // A list whose first level shows levelText ("\0." gives "1.") and a tab after it.
    void Number(int32_t paragraph, const std::u16string& levelText)
    {
        // Every level gets the same text, though only level 0 is used; RenumberLists then works
        // out the labels.
        auto list = std::make_unique<TAutoList>();
        for (TListLevel& level : list->Levels)
            level.LevelText = levelText;
        const TAutoList& added = *list;
        doc.ListTable.Add(std::move(list));
        TParFormat& format = doc.Par(paragraph)->Format;
        format[TParAttr::List] = added.Id;
        format[TParAttr::ListLevel] = 0;
        doc.RenumberLists();
    }
};

TEST_F(StyleRefTest, ShowsTheNearestStyledParagraphOrSaysWhatIsMissing)
{
    struct TCase
    {
        const char16_t* Instruction;
        const char* Result;
    };
    // Per case: 0 "Numbered" in Heading 1 with label "1.", 1 "Dotted" in Quote with label ".", 2
    // an empty Heading 1, 3 the field, 4 "Later" in Heading 2, 5 "z" in Normal. With \n the label
    // "1." gives "1", and \* Upper turns the found "z" into "Z".
    const TCase cases[] = {
        // Back from the field first; the empty heading just before it holds no text.
        { uR"(STYLEREF "Heading 1")", "Numbered" },
        // Nothing before it: ahead of the field.
        { uR"(STYLEREF "Heading 2")", "Later" },
        { uR"(STYLEREF "Heading 1" \n)", "1" },
        { uR"(STYLEREF Quote \n)",
          "The closest paragraph with style \"Quote\" does not include numbering!" },
        // A paragraph without a label does not count for the number.
        { uR"(STYLEREF "Heading 2" \n)", "No paragraph with style \"Heading 2\" could be found!" },
        { uR"(STYLEREF Missing)", "No paragraph with style \"Missing\" could be found!" },
        { uR"(STYLEREF Normal \* Upper)", "Z" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Narrow(c.Instruction));
        Paragraphs({ "Numbered", "Dotted", "", "", "Later", "z" });
        Style(0, "Heading 1");
        Number(0, std::u16string { 0, u'.' });
        // A label of nothing but a full stop is no number.
        Style(1, "Quote");
        Number(1, u".");
        Style(2, "Heading 1");
        Style(4, "Heading 2");
        Style(5, "Normal");
        TField* field = ParagraphWithField(3, ftStyleRef, c.Instruction);
        Settle();
        UpdateAll();
        EXPECT_EQ(ResultOf(field), c.Result);
    }
}

TEST_F(StyleRefTest, TheResultTakesTheLanguageOfTheFoundParagraph)
{
    Paragraphs({ "", "" });
    // Only the heading's text carries this language code.
    TParagraphBuilder(*doc.Par(0)).Attr(TCharAttr::Language, 1031).Text("Kapitel").End();
    Style(0, "Heading 1");
    TField* field = ParagraphWithField(1, ftStyleRef, uR"(STYLEREF "Heading 1")");
    Settle();
    UpdateAll();
    ASSERT_EQ(ResultOf(field), "Kapitel");
    const TTextPosition first = doc.GetFieldRange(field).Start;
    // The result's first character takes the found paragraph's language, while a character outside
    // the field in paragraph 1 does not.
    EXPECT_EQ(CharAttr(first.Paragraph, first.Offset + 1, TCharAttr::Language), 1031);
    EXPECT_NE(CharAttr(1, 1, TCharAttr::Language), 1031);
}

TEST_F(FieldResultsTest, TextCountsCountTheWholeTextAlsoWithASelection)
{
    Paragraphs({ "One two-three", "", "" });
    TField* words = ParagraphWithField(1, ftNumWords, u"NUMWORDS", "", "x", "");
    TField* characters = ParagraphWithField(2, ftNumChars, u"NUMCHARS \\* roman", "", "x", "");
    Settle();
    Select(0, 0, 0, 3);
    UpdateAll();
    // The words and characters of the old results count too.
    EXPECT_EQ(ResultOf(words), "5");
    EXPECT_EQ(ResultOf(characters), "xiv");
}

// A note reference mark "a" in superscript, bookmarked as "note".
class NoteRefTest : public FieldResultsTest
{
protected:
    void MarkParagraph(int32_t paragraph)
    {
        // The bookmark "note" encloses the note-reference mark, whose only character "a" is
        // superscript (VertPosition 1) before the position is reset to 0.
        TField* mark = NewField(fkNoteReference, 0, u"");
        TField* bookmark = NewField(fkBookmark, 0, u"note");
        TParagraphBuilder(*doc.Par(paragraph))
            .Text("see")
            .Tag(tkFieldStart, bookmark->Id)
            .Tag(tkFieldStart, mark->Id)
            .Attr(TCharAttr::VertPosition, 1)
            .Text("a")
            .Attr(TCharAttr::VertPosition, 0)
            .Tag(tkFieldEnd, mark->Id)
            .Tag(tkFieldEnd, bookmark->Id)
            .End();
    }

    int32_t ResultPosition(TField* field, TCharAttr attr)
    {
        const TTextPosition first = doc.GetFieldRange(field).Start;
        return CharAttr(first.Paragraph, first.Offset + 1, attr);
    }
};

TEST_F(NoteRefTest, WithFTheResultLooksLikeTheMarkElseLikeTheTextAroundIt)
{
    struct TCase
    {
        const char16_t* Instruction;
        int32_t OldPosition;
        int32_t NewPosition;
    };
    // With \f the result takes the mark's VertPosition 1; without it, 0 like the text around the
    // field. Each case starts from the opposite position.
    const TCase cases[] = {
        { u"NOTEREF note \\f", 0, 1 },
        { u"NOTEREF note", 1, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Narrow(c.Instruction));
        Paragraphs({ "", "" });
        MarkParagraph(0);
        TField* field = NewField(fkField, ftNoteRef, c.Instruction);
        // The old result already holds the mark's text: only its format changes.
        TParagraphBuilder(*doc.Par(1))
            .Text("(")
            .Tag(tkFieldStart, field->Id)
            .Attr(TCharAttr::VertPosition, c.OldPosition)
            .Text("a")
            .Attr(TCharAttr::VertPosition, 0)
            .Tag(tkFieldEnd, field->Id)
            .Text(")")
            .End();
        doc.SetFlag(dfFieldListDirty, true);
        Settle();
        UpdateAll();
        EXPECT_EQ(ResultOf(field), "a");
        EXPECT_EQ(ResultPosition(field, TCharAttr::VertPosition), c.NewPosition);
        // The text stays "a", yet the change of format alone is recorded.
        EXPECT_TRUE(doc.CanUndo());
        // Once the result shows the format, the next update finds nothing to do.
        doc.FreeHistory();
        UpdateAll();
        EXPECT_FALSE(doc.CanUndo());
    }
}

TEST_F(NoteRefTest, AReplacedResultTakesTheMarkFormatAndUndoGivesTheOldBack)
{
    Paragraphs({ "", "" });
    MarkParagraph(0);
    TField* field = NewField(fkField, ftNoteRef, u"NOTEREF note \\f");
    TParagraphBuilder(*doc.Par(1))
        .Tag(tkFieldStart, field->Id)
        .Text("old")
        .Tag(tkFieldEnd, field->Id)
        .End();
    doc.SetFlag(dfFieldListDirty, true);
    Settle();
    const std::string before = Streams();
    // The three characters "old" become the superscript "a", and one Undo brings back the old
    // streams.
    UpdateAll();
    EXPECT_EQ(ResultOf(field), "a");
    EXPECT_EQ(ResultPosition(field, TCharAttr::VertPosition), 1);
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
}

// Headers and footers take the page they are laid out for.
class FieldResultsForPageTest : public FieldResultsTest
{
protected:
    TField* HeaderField(uint8_t type, const std::u16string& instruction)
    {
        // The field is written into the first paragraph of the header and footer story, with "Page
        // " before it.
        TPar& par = AddHeaderParagraph();
        (void)par;
        const int32_t p = doc.StoryFirst(siHeadersFooters);
        TField* field = ParagraphWithField(p, type, instruction, "Page ", "x", "");
        Settle();
        return field;
    }

    std::string ForPage(TField* field, int32_t pageIndex)
    {
        const int32_t p = doc.StoryFirst(siHeadersFooters);
        TTextRange range { At(p, 0), At(p, doc.Par(p)->Length() - 1) };
        // No form is passed, and the range covers the header paragraph up to Length() - 1.
        doc.UpdateFieldResultsForPage(nullptr, pageIndex, range);
        return ResultOf(field);
    }
};

TEST_F(FieldResultsForPageTest, PageNumbersFollowThePageAndTheSectionStart)
{
    TField* field = HeaderField(ftPage, u"PAGE");
    // Index 0 shows 1 and index 2 shows 3; with PageNumberStart 5, index 1 shows 6, and
    // pnUpperRoman turns that into "VI".
    EXPECT_EQ(ForPage(field, 0), "1");
    EXPECT_EQ(ForPage(field, 2), "3");
    TSection& section = *doc.Sections.front();
    section.PageNumberStart = 5;
    EXPECT_EQ(ForPage(field, 1), "6");
    section.PageNumberFormat = pnUpperRoman;
    EXPECT_EQ(ForPage(field, 1), "VI");
    // Nothing of it is undoable: the header is laid out again for every page.
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(FieldResultsForPageTest, HeaderCountsShowTheStoredCountUntilTheRecount)
{
    TField* field = HeaderField(ftNumPages, u"NUMPAGES");
    doc.StoredPageCount = 7;
    // The stored count is shown even though nothing has been paginated.
    EXPECT_EQ(ForPage(field, 0), "7");
}

TEST_F(FieldResultsForPageTest, ResultsWithOtherFieldsInsideStayInHeaders)
{
    const int32_t p = doc.StoryFirst(siHeadersFooters);
    AddHeaderParagraph();
    TField* outer = NewField(fkField, ftPage, u"PAGE");
    TField* inner = NewField(fkBookmark, 0, u"inner");
    TParagraphBuilder(*doc.Par(p))
        .Tag(tkFieldStart, outer->Id)
        .Tag(tkFieldStart, inner->Id)
        .Text("x")
        .Tag(tkFieldEnd, inner->Id)
        .Tag(tkFieldEnd, outer->Id)
        .End();
    doc.SetFlag(dfFieldListDirty, true);
    Settle();
    // The per-page update leaves a result that holds another field as it is: the text stays "x"
    // and the bookmark keeps its Id, unlike the main-text update.
    EXPECT_EQ(ForPage(outer, 3), "x");
    EXPECT_EQ(doc.FieldById(inner->Id), inner);
}

TEST_F(FieldResultsForPageTest, StatisticsRecountStoresThePageCountOnlyWhenDue)
{
    HeaderField(ftNumPages, u"NUMPAGES");
    doc.PaginateAll();
    ASSERT_TRUE(doc.Flag(dfPaginated));
    struct TCase
    {
        const char* Name;
        bool Recount;
        bool Suppressed;
        int32_t Stored;
    };
    // Each case starts with StoredPageCount 99 and the pending flag set. A requested recount
    // stores the real page count, and so does the case with no request, where the header holds
    // NUMPAGES; the suppress flag keeps 99. In every case the pending and stored flags end
    // cleared.
    const TCase cases[] = {
        { "requested", true, false, doc.PageCount() },
        { "header holds a count", false, false, doc.PageCount() },
        { "suppressed", true, true, 99 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        doc.StoredPageCount = 99;
        doc.SetFlag(dfStatisticsPending, true);
        doc.SetFlag(dfStatisticsRecount, c.Recount);
        doc.SetFlag(dfNoStatisticsRecount, c.Suppressed);
        doc.UpdateStatisticsFields();
        EXPECT_EQ(doc.StoredPageCount, c.Stored);
        EXPECT_FALSE(doc.Flag(dfStatisticsPending));
        EXPECT_FALSE(doc.Flag(dfStatisticsStored));
    }
}

TEST_F(FieldResultsForPageTest, HeaderTextCountsShowTheStoredCounts)
{
    TField* field = HeaderField(ftNumWords, u"NUMWORDS");
    doc.StoredWordCount = 12;
    EXPECT_EQ(ForPage(field, 0), "12");
}

TEST_F(FieldResultsForPageTest, HeaderStyleReferencesLookOnTheirOwnPageFirst)
{
    GetStyleManager().EnsureNormalStyle(*doc.Styles);
    auto heading = std::make_unique<TStyle>();
    heading->Name = "Heading 1";
    heading->DisplayName = "Heading 1";
    const int32_t style = doc.Styles->Add(std::move(heading));
    Paragraphs({ "One", "", "Three", "Four" });
    // Paragraph 1 begins with a page break, so "Two", "Three" and "Four" are on the second page;
    // paragraphs 0 to 2 get Heading 1.
    TParagraphBuilder(*doc.Par(1)).Special(ccPageBreak).Text("Two").End();
    for (int32_t p : { 0, 1, 2 })
        doc.Par(p)->Format[TParAttr::Style] = style;
    TField* top = HeaderField(ftStyleRef, uR"(STYLEREF "Heading 1")");
    doc.PaginateAll();
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(ForPage(top, 0), "One");
    // Breaks and objects come as blanks.
    EXPECT_EQ(ForPage(top, 1), " Two");
    // A page beyond the text looks on the last page that shows some.
    EXPECT_EQ(ForPage(top, 4), " Two");
    // With \l the last Heading 1 on the second page is taken, "Three", instead of the first, "
    // Two".
    top->Instruction = uR"(STYLEREF "Heading 1" \l)";
    EXPECT_EQ(ForPage(top, 1), "Three");
    // Nothing on the page: back before it first, then ahead.
    doc.Par(1)->Format[TParAttr::Style] = 0;
    doc.Par(2)->Format[TParAttr::Style] = 0;
    EXPECT_EQ(ForPage(top, 1), "One");
    doc.Par(0)->Format[TParAttr::Style] = 0;
    doc.Par(3)->Format[TParAttr::Style] = style;
    EXPECT_EQ(ForPage(top, 0), "Four");
}

// A focused window that counts the caret placements and repaints the document asks for.
class TFeedbackDocForm : public TQuietDocWindow
{
public:
    void RefreshRulers() override { ++Repaints; }
    void ShowCaret() override { ++CaretPlacements; }
    bool HasFocus() const override { return true; }

    int CaretPlacements { 0 };
    int Repaints { 0 };
};

TEST_F(FieldResultsForPageTest, StatisticsRecountStoresTextCountsAndRefreshesTheView)
{
    Paragraphs({ "One two-three", "four" });
    TField* field = HeaderField(ftNumChars, u"NUMCHARS");
    doc.PaginateAll();
    TFeedbackDocForm form;
    doc.DocForm = &form;
    // The guard clears DocForm when the test ends, so the document keeps no pointer to the local
    // form.
    TScopeGuard noWindow([this] { doc.DocForm = nullptr; });
    doc.SetFlag(dfStatisticsPending, true);
    doc.UpdateStatisticsFields();
    // Words: "One", "two", "three" and "four" make 4, since the hyphen splits. Characters: the
    // twelve non-space ones of "One two-three" plus four in "four" make 16, so the header's own
    // text is not counted.
    EXPECT_EQ(doc.StoredWordCount, 4);
    EXPECT_EQ(doc.StoredCharCount, 16);
    EXPECT_EQ(ForPage(field, 0), "16");
    EXPECT_FALSE(doc.Flag(dfFieldStatistics));
    // The recount places the caret and repaints through the focused form, and the overrides count
    // both.
    EXPECT_GT(form.CaretPlacements, 0);
    EXPECT_GT(form.Repaints, 0);
}

TEST_F(FieldResultsForPageTest, LongDocumentsAreRecountedOnlyAfterAPause)
{
    HeaderField(ftNumPages, u"NUMPAGES");
    TTableBuilder builder(doc);
    for (int32_t page = 1; page < 1000; ++page)
        builder.Text("x");
    // Each main paragraph after the first begins with a page break, which gives the 1000 pages
    // asserted below.
    for (int32_t p = 1; p <= doc.StoryLast(siMainText); ++p)
        TParagraphBuilder(*doc.Par(p)).Special(ccPageBreak).Text("x").End();
    Settle();
    doc.PaginateAll();
    ASSERT_EQ(doc.PageCount(), 1000);
    // On exit the guard records the last input 60000 ticks back, so later tests do not see recent
    // input.
    TScopeGuard forgetInput([] { NoteUserInput(TickCount() - 60000); });
    struct TCase
    {
        const char* Name;
        int64_t SinceInput;
        int32_t Stored;
    };
    // Input 0 ticks ago holds the recount back and leaves 99; input 30000 ticks ago lets it run
    // and store 1000.
    const TCase cases[] = {
        { "just typed", 0, 99 },
        { "paused", 30000, 1000 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        doc.StoredPageCount = 99;
        doc.SetFlag(dfStatisticsPending, true);
        doc.SetFlag(dfStatisticsRecount, true);
        NoteUserInput(TickCount() - c.SinceInput);
        doc.UpdateStatisticsFields();
        EXPECT_EQ(doc.StoredPageCount, c.Stored);
        // A recount that waits stays pending for the next pause.
        EXPECT_EQ(doc.Flag(dfStatisticsPending), c.Stored == 99);
    }
}

TEST(FieldDateTest, PictureOrLanguageDefaultAndNothingForZero)
{
    TField field;
    field.TypeCode = ftDate;
    field.Instruction = u"DATE \\@ \"d MMMM yyyy\" \\* Upper";
    const TDateTime value = EncodeDateTime({ 2024, 3, 9, 0, 0, 0, 0 });
    // The picture sets the layout and \* Upper raises the month name; a zero value gives empty
    // text; without a picture the result equals FormatDateTimeForLanguage with the pattern "ddddd"
    // for the same language code.
    EXPECT_EQ(FormatFieldDate(field, 1033, value), u"9 MARCH 2024");
    EXPECT_EQ(FormatFieldDate(field, 1033, 0), u"");
    field.Instruction = u"DATE";
    EXPECT_EQ(FormatFieldDate(field, 1033, value),
              FormatDateTimeForLanguage(u"ddddd", 1033, value));
}

} // namespace
