/*
 * Checks the document's section editing services. It covers which apply-to scopes are offered for
 * a caret or a selection, and how applying section settings cuts new sections at the caret or
 * around selected text. It also covers changes to break kinds, section formats and document
 * properties, how two sections merge or trade settings, and how a range widens to the sections
 * sharing its pages. Each test builds paragraphs with BuildSections, places the caret or a
 * selection, calls the document and compares Layout or Streams snapshots, then undoes and often
 * redoes to show the step was recorded whole. In the layout strings a § before a | marks a section
 * break, and a bare | marks a paragraph end.
 */
#include "EditingTestSupport.h"
#include "editing/OperationRequests.h"
#include "editing/SectionSubOperations.h"
#include "model/EngineUtils.h"
#include "model/SectionSettings.h"

#include <string>
#include <utility>
#include <vector>

namespace {

class SectionOperationsTest : public EditingTest
{
protected:
    // Paragraphs in the same section return the same object, and later tests compare sections by
    // address, for example SectionOf(0) against first after an undo.
    TSection& SectionOf(int32_t paragraph) { return *doc.SectionOfParagraph(paragraph); }

    // Builds a format request that changes nothing: 0xFF as BreakKind and NotSet in the other
    // fields leave those fields as the section has them, which is why
    // KeepRulesOfASectionFormatRequest still sees sbNextPage. Spacing is not assigned here, so
    // callers that care about it set it themselves.
    static TSectionFormat KeepAll()
    {
        TSectionFormat request;
        request.BreakKind = 0xFF;
        request.ColumnCount = NotSet;
        request.EqualWidths = NotSet;
        request.LineBetween = NotSet;
        return request;
    }

    // Asks for count equal-width columns 720 apart and keeps every other format field. The page
    // parameters are not filled in here; ContinuousBreaksAroundChangedSectionsStartNewPages copies
    // them from a section before changing a margin.
    static TSectionSettings Columns(int32_t count)
    {
        TSectionSettings settings;
        settings.Format = KeepAll();
        settings.Format.ColumnCount = count;
        settings.Format.EqualWidths = 1;
        settings.Format.Spacing = 720;
        return settings;
    }

    // Returns only the names of the offered scopes, in the order ListApplyToScopes lists them.
    // chosen is both read and written: a test sets it to the remembered choice before the call and
    // reads back the scope that was selected.
    std::vector<std::string> Offered(int32_t kind, int32_t& chosen)
    {
        std::vector<TScopeListEntry> list;
        doc.ListApplyToScopes(kind, list, chosen);
        std::vector<std::string> names;
        for (const TScopeListEntry& entry : list)
            names.push_back(entry.Name);
        return names;
    }
};

using Names = std::vector<std::string>;

// Compares the scalar format fields first, then the width and spacing of each column, walking a's
// column list.
bool SameFormat(const TSectionFormat& a, const TSectionFormat& b)
{
    if (a.BreakKind != b.BreakKind || a.ColumnCount != b.ColumnCount ||
        a.EqualWidths != b.EqualWidths || a.Spacing != b.Spacing || a.LineBetween != b.LineBetween)
        return false;
    for (size_t i = 0; i < a.Columns.size(); ++i) {
        if (a.Columns[i].Width != b.Columns[i].Width ||
            a.Columns[i].Spacing != b.Columns[i].Spacing)
            return false;
    }
    return true;
}

// Both paragraphs end in LastSection, so there is a single section. A caret inside the text also
// offers cutting from the caret on, while at the very start or the very end only the whole
// document fits. In each case the remembered NoApplyToScope gives way to atWholeDocument.
TEST_F(SectionOperationsTest, OffersTheScopesThatFitTheCaret)
{
    BuildSections({ { "alpha beta", LastSection }, { "gamma", LastSection } });
    struct Case
    {
        int32_t paragraph;
        int32_t offset;
        Names expected;
    };
    const Case cases[] = {
        { 0, 5, { "Whole document", "This point forward" } },
        { 0, 0, { "Whole document" } }, // the very start
        { 1, 5, { "Whole document" } }, // the last position of the text
    };
    for (const Case& c : cases) {
        PlaceCaret(c.paragraph, c.offset);
        int32_t chosen = NoApplyToScope;
        EXPECT_EQ(Offered(skPageSetup, chosen), c.expected) << c.paragraph << "," << c.offset;
        EXPECT_EQ(chosen, atWholeDocument);
    }
}

// The break after "one" makes two sections, {one} and {two, three}. A selection inside the second
// section offers selected text and this section, a selection across both offers selected sections
// first, and the notes kind over the whole text offers no selected-text scope. The chosen scope
// ends up as whichever entry is listed first.
TEST_F(SectionOperationsTest, OffersTheScopesThatFitTheSelection)
{
    BuildSections({ { "one", sbNextPage }, { "two", LastSection }, { "three", LastSection } });
    struct Case
    {
        int32_t kind;
        TTextRange range;
        Names expected;
    };
    const Case cases[] = {
        { skSectionFormat,
          Range(1, 0, 2, 2),
          { "Selected text", "This section", "Whole document" } },
        { skPageSetup, Range(1, 0, 2, 2), { "Selected text", "This section", "Whole document" } },
        { skSectionFormat,
          Range(0, 1, 2, 2),
          { "Selected sections", "Selected text", "Whole document" } },
        { skNotes, Range(0, 0, 2, 6), { "Selected sections", "Whole document" } }, // all of it
    };
    for (const Case& c : cases) {
        Select(c.range.Start.Paragraph, c.range.Start.Offset, c.range.End.Paragraph,
               c.range.End.Offset);
        int32_t chosen = atWholeDocument; // with several sections not kept
        EXPECT_EQ(Offered(c.kind, chosen), c.expected) << c.kind;
        EXPECT_EQ(chosen,
                  c.expected.front() == "Selected text" ? atSelectedText : atSelectedSections);
    }

    // Without a selection several sections offer the caret's section first.
    PlaceCaret(1, 1);
    // The caret is in paragraph 1, inside the second section, so that section is listed first and
    // replaces the whole-document choice.
    int32_t chosen = atWholeDocument;
    EXPECT_EQ(Offered(skSectionFormat, chosen),
              (Names { "This section", "Whole document", "This point forward" }));
    EXPECT_EQ(chosen, atThisSection);
    // A remembered choice that is offered stays.
    chosen = atThisPointForward;
    Offered(skSectionFormat, chosen);
    EXPECT_EQ(chosen, atThisPointForward);
}

// The caret sits after "alpha " (offset 6), so the paragraph splits there and a section break ends
// its first half. The new section from "beta" on gets two columns, while the old one keeps one
// column and takes a next-page break. Undo must restore both the streams and the single section.
TEST_F(SectionOperationsTest, ThisPointForwardCutsASectionAtTheCaret)
{
    BuildSections({ { "alpha beta", LastSection }, { "gamma", LastSection } });
    PlaceCaret(0, 6);
    const std::string before = Streams();

    EXPECT_TRUE(doc.ApplySectionSettings(atThisPointForward, nullptr, Columns(2), skSectionFormat));

    EXPECT_EQ(Layout(), "alpha §|beta|gamma");
    ASSERT_EQ(doc.Sections.size(), 2u);
    EXPECT_EQ(SectionOf(0).Format.ColumnCount, 1);
    EXPECT_EQ(SectionOf(1).Format.ColumnCount, 2);
    // Paragraph 2 ("gamma") lies after the cut, so it shares the new section's two columns.
    EXPECT_EQ(SectionOf(2).Format.ColumnCount, 2);
    EXPECT_EQ(SectionOf(0).Format.BreakKind, sbNextPage);

    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    EXPECT_EQ(doc.Sections.size(), 1u);
    EXPECT_EQ(SectionOf(0).Format.ColumnCount, 1);
}

// Each case applies three columns to the selected text and expects only the selected paragraph,
// index 1 after any cut, to carry them. Inside one paragraph, offsets 6..10 are split out as
// "beta" between two new breaks. A selection from the start of paragraph 1 to the start of
// paragraph 2 turns the existing paragraph marks into breaks. A paragraph that already forms its
// own section is not cut again.
TEST_F(SectionOperationsTest, SelectedTextGetsSectionsOfItsOwn)
{
    struct Case
    {
        std::vector<std::pair<std::string, uint8_t>> text;
        TTextRange selection;
        std::string expected;
        int32_t selectedParagraph;
    };
    const Case cases[] = {
        // Inside one paragraph: the breaks split it.
        { { { "alpha beta gamma", LastSection } }, Range(0, 6, 0, 10), "alpha §|beta§| gamma", 1 },
        // Whole paragraphs: the marks around them become the breaks.
        { { { "a", LastSection }, { "b", LastSection }, { "c", LastSection } },
          Range(1, 0, 2, 0),
          "a§|b§|c",
          1 },
        // Already a section of its own: nothing is cut.
        { { { "a", sbNextPage }, { "b", sbNextPage }, { "c", LastSection } },
          Range(1, 0, 1, 1),
          "a§|b§|c",
          1 },
    };
    for (const Case& c : cases) {
        BuildSections(c.text);
        Select(c.selection.Start.Paragraph, c.selection.Start.Offset, c.selection.End.Paragraph,
               c.selection.End.Offset);
        const std::string before = Streams();

        EXPECT_TRUE(doc.ApplySectionSettings(atSelectedText, nullptr, Columns(3), skSectionFormat));

        EXPECT_EQ(Layout(), c.expected);
        const int32_t last = doc.StoryLast(siMainText);
        // Walks every main-text paragraph, so column settings leaking into a neighbour fail the
        // case.
        for (int32_t p = 0; p <= last; ++p)
            EXPECT_EQ(SectionOf(p).Format.ColumnCount, p == c.selectedParagraph ? 3 : 1)
                << c.expected << " paragraph " << p;
        // Undoing the one recorded step must bring back the exact streams, cuts included.
        doc.Undo(true);
        EXPECT_EQ(Streams(), before) << c.expected;
    }
}

// Paragraph 1 is selected whole between two continuous breaks. Changing its settings turns the
// breaks before and after it into next-page breaks, for both page setup and section format. With
// page setup, the new left margin of 2880 reaches only the selected section, while section 0 keeps
// 1800.
TEST_F(SectionOperationsTest, ContinuousBreaksAroundChangedSectionsStartNewPages)
{
    for (int32_t kind : { skPageSetup, skSectionFormat }) {
        BuildSections(
            { { "one", sbContinuous }, { "two", sbContinuous }, { "three", LastSection } });
        Select(1, 0, 1, 3);
        TSectionSettings settings = Columns(2);
        // Starts from the section's current page parameters so that only the left margin differs.
        settings.PageParams = SectionOf(1).PageParams;
        settings.PageParams[TPageParams::ppLeftMargin] = 2880;

        EXPECT_TRUE(doc.ApplySectionSettings(atSelectedText, nullptr, settings, kind)) << kind;

        EXPECT_EQ(Layout(), "one§|two§|three");
        EXPECT_EQ(SectionOf(0).Format.BreakKind, sbNextPage) << kind;
        EXPECT_EQ(SectionOf(1).Format.BreakKind, sbNextPage) << kind;
        if (kind == skPageSetup) {
            EXPECT_EQ(SectionOf(1).PageParams[TPageParams::ppLeftMargin], 2880);
            EXPECT_EQ(SectionOf(0).PageParams[TPageParams::ppLeftMargin], 1800);
        }
        doc.Undo(true);
        EXPECT_EQ(SectionOf(0).Format.BreakKind, sbContinuous) << kind;
        EXPECT_EQ(SectionOf(1).Format.BreakKind, sbContinuous) << kind;
    }
}

// Applying to the whole document changes every section's columns but cuts no section and changes
// no break.
TEST_F(SectionOperationsTest, WholeDocumentCutsNothing)
{
    BuildSections({ { "one", sbContinuous }, { "two", LastSection } });
    const std::string before = Layout();
    EXPECT_TRUE(doc.ApplySectionSettings(atWholeDocument, nullptr, Columns(2), skSectionFormat));
    EXPECT_EQ(Layout(), before);
    EXPECT_EQ(SectionOf(0).Format.ColumnCount, 2);
    EXPECT_EQ(SectionOf(1).Format.ColumnCount, 2);
    // The first section's continuous break stays: no neighbour outside the range.
    EXPECT_EQ(SectionOf(0).Format.BreakKind, sbContinuous);
}

// The range lies inside paragraph 0, so only section 0 changes its columns, spacing and
// line-between. Its break kind and equal widths stay as they were (sbOddPage and 1), and section 1
// is untouched.
TEST_F(SectionOperationsTest, SectionFormatChangeIsUndone)
{
    BuildSections({ { "one", sbOddPage }, { "two", LastSection } });
    TSectionFormat request = KeepAll();
    request.ColumnCount = 3;
    request.Spacing = 360;
    request.LineBetween = 1;
    TTextRange range;
    MakeRange(0, 0, 0, 1, range);
    doc.Perform(TChangeSectionFormatRequest { .Range = range, .Format = request });

    EXPECT_EQ(SectionOf(0).Format.ColumnCount, 3);
    EXPECT_EQ(SectionOf(0).Format.Spacing, 360);
    EXPECT_EQ(SectionOf(0).Format.LineBetween, 1);
    EXPECT_EQ(SectionOf(0).Format.EqualWidths, 1); // kept
    EXPECT_EQ(SectionOf(0).Format.BreakKind, sbOddPage);
    EXPECT_EQ(SectionOf(1).Format.ColumnCount, 1);

    doc.Undo(true);
    EXPECT_EQ(SectionOf(0).Format.ColumnCount, 1);
    EXPECT_EQ(SectionOf(0).Format.LineBetween, 0);
    // Redo replays the recorded step, so the three columns come back without a new request.
    doc.Redo();
    EXPECT_EQ(SectionOf(0).Format.ColumnCount, 3);
}

// BuildSectionFormat combines a request with a section's format on a page whose text width is
// 8640. An equal layout made explicit gets widths of (8640 - 720) / 2 = 3960, with spacing 720
// after the first column. An expectedFirstWidth of 0 means the columns stay equal with no explicit
// widths. EqualWidths -1 keeps what the section has, except when a new column count forces a
// layout; that layout is then frozen as explicit widths.
TEST_F(SectionOperationsTest, KeepRulesOfASectionFormatRequest)
{
    TPageParams page;
    SetDefaultPageParams(page); // text width 8640
    TSection equalTwo(nullptr);
    equalTwo.SetDefaults();
    equalTwo.Format.ColumnCount = 2;
    TSection oneColumn(nullptr);
    oneColumn.SetDefaults();
    TSection explicitTwo(nullptr);
    explicitTwo.SetDefaults();
    explicitTwo.Format.ColumnCount = 2;
    explicitTwo.Format.EqualWidths = 0;
    // The values 5000, 640 and 3000 add up to the 8640 text width.
    explicitTwo.Format.Columns[0] = { 0, 5000, 640, 0, 0 };
    explicitTwo.Format.Columns[1] = { 0, 3000, 0, 0, 0 };

    struct Case
    {
        const char* name;
        const TSection* section;
        int32_t columnCount;
        int32_t equalWidths;
        int32_t expectedEqual;
        int32_t expectedFirstWidth; // 0: no explicit widths
    };
    const Case cases[] = {
        { "explicit widths for kept equal columns", &equalTwo, NotSet, 0, 0, 3960 },
        { "-1 keeps equal columns", &equalTwo, NotSet, -1, 1, 0 },
        { "-1 freezes a new equal layout", &oneColumn, 2, -1, 0, 3960 },
        { "-1 keeps a section's own widths", &explicitTwo, NotSet, -1, 0, 5000 },
        { "kept flag", &explicitTwo, NotSet, NotSet, 0, 5000 },
    };
    for (const Case& c : cases) {
        TSectionFormat request = KeepAll();
        request.ColumnCount = c.columnCount;
        request.EqualWidths = c.equalWidths;
        request.Spacing = 720;
        const TSectionFormat built = BuildSectionFormat(request, *c.section, page);
        EXPECT_EQ(built.EqualWidths, c.expectedEqual) << c.name;
        EXPECT_EQ(built.ColumnCount, 2) << c.name;
        EXPECT_EQ(built.Columns[0].Width, c.expectedFirstWidth) << c.name;
        if (c.expectedFirstWidth == 3960) {
            EXPECT_EQ(built.Columns[0].Spacing, 720) << c.name;
        }
        // Each case leaves BreakKind at 0xFF, so the section's next-page break carries over.
        EXPECT_EQ(built.BreakKind, sbNextPage) << c.name;
    }
    // Keeping the columns keeps no more than the columns.
    TSectionFormat request = KeepAll();
    request.BreakKind = sbEvenPage;
    request.LineBetween = 1;
    // equalTwo supplies the two columns, while the request's own break kind and line setting win.
    const TSectionFormat built = BuildSectionFormat(request, equalTwo, page);
    EXPECT_EQ(built.BreakKind, sbEvenPage);
    EXPECT_EQ(built.LineBetween, 1);
    EXPECT_EQ(built.ColumnCount, 2);
}

// Setting paragraph 0's break to continuous lets section 0 reach into what was section 1. Undo
// restores the next-page break and the separate section.
TEST_F(SectionOperationsTest, BreakKindChangeIsUndone)
{
    BuildSections({ { "one", sbNextPage }, { "two", LastSection } });
    int32_t paragraph = 0;
    uint8_t kind = sbContinuous;
    doc.Perform(TChangeSectionBreakRequest { .Paragraph = paragraph, .Kind = kind });
    EXPECT_EQ(SectionOf(0).Format.BreakKind, sbContinuous);
    // The continuous break hands the second section's pages to the first.
    EXPECT_EQ(doc.SectionAt(1), &SectionOf(0));

    doc.Undo(true);
    EXPECT_EQ(SectionOf(0).Format.BreakKind, sbNextPage);
    EXPECT_EQ(doc.SectionAt(1), &SectionOf(1));

    // The same kind again, or a paragraph without a break, records nothing.
    kind = sbNextPage;
    doc.Perform(TChangeSectionBreakRequest { .Paragraph = paragraph, .Kind = kind });
    // dfStepRecorded stays false when the request finds nothing to change, here because the break
    // kind is already sbNextPage.
    EXPECT_FALSE(doc.Flag(dfStepRecorded));
    paragraph = 1;
    kind = sbContinuous;
    // Paragraph 1 ends in LastSection, so it carries no break to change.
    doc.Perform(TChangeSectionBreakRequest { .Paragraph = paragraph, .Kind = kind });
    EXPECT_FALSE(doc.Flag(dfStepRecorded));
}

// Runs in both directions. The target takes the source's format, left margin and page-number start
// while the two sections become one. Undo brings back two sections, with the first one the same
// object as before and keeping its even-page break. The settings are copied with
// TSectionSettingsCopy before Perform because the merge overwrites the live sections.
TEST_F(SectionOperationsTest, MergedSectionsKeepTheSourceSettings)
{
    for (bool intoFirst : { true, false }) {
        BuildSections({ { "one", sbEvenPage }, { "two", LastSection } });
        TSection& first = SectionOf(0);
        TSection& second = SectionOf(1);
        first.Format.ColumnCount = 2;
        first.PageParams[TPageParams::ppLeftMargin] = 1000;
        second.PageNumberStart = 7;
        TSection& target = intoFirst ? first : second;
        TSection& source = intoFirst ? second : first;
        const TSectionSettingsCopy sourceSettings = TSectionSettingsCopy::Of(source);
        const TSectionSettingsCopy targetSettings = TSectionSettingsCopy::Of(target);
        const std::string before = Streams();

        doc.Perform(TAssignSectionFormatRequest { .Target = target, .Source = source });

        EXPECT_EQ(Layout(), "one|two") << intoFirst;
        ASSERT_EQ(doc.Sections.size(), 1u);
        const TSection& merged = SectionOf(0);
        EXPECT_TRUE(SameFormat(merged.Format, sourceSettings.Format)) << intoFirst;
        EXPECT_EQ(merged.PageParams[TPageParams::ppLeftMargin],
                  sourceSettings.PageParams[TPageParams::ppLeftMargin])
            << intoFirst;
        EXPECT_EQ(merged.PageNumberStart, sourceSettings.PageNumberStart) << intoFirst;

        doc.Undo(true);
        EXPECT_EQ(Streams(), before) << intoFirst;
        ASSERT_EQ(doc.Sections.size(), 2u);
        EXPECT_TRUE(SameFormat(target.Format, targetSettings.Format)) << intoFirst;
        EXPECT_EQ(target.PageParams[TPageParams::ppLeftMargin],
                  targetSettings.PageParams[TPageParams::ppLeftMargin]);
        // first and target are references taken before the merge, so undo must restore the
        // original section object, not a new one.
        EXPECT_EQ(&SectionOf(0), &first);
        EXPECT_EQ(SectionOf(0).Format.BreakKind, sbEvenPage);

        doc.Redo();
        EXPECT_EQ(Layout(), "one|two") << intoFirst;
        EXPECT_TRUE(SameFormat(SectionOf(0).Format, sourceSettings.Format)) << intoFirst;
    }
}

// The exchange step is driven directly rather than through Perform. Redo swaps the two sections'
// settings, headers and footers included, and Undo swaps them back.
TEST_F(SectionOperationsTest, ExchangedSectionsTradeAllTheirSettings)
{
    BuildSections({ { "one", sbEvenPage }, { "two", LastSection } });
    TSection& first = SectionOf(0);
    TSection& second = SectionOf(1);
    first.Format.ColumnCount = 2;
    second.PageParams[TPageParams::ppLeftMargin] = 1000;
    second.PageNumberStart = 7;
    const TSectionSettingsCopy firstSettings = TSectionSettingsCopy::Of(first);
    const TSectionSettingsCopy secondSettings = TSectionSettingsCopy::Of(second);
    auto expectSettings = [](const TSection& section, const TSectionSettingsCopy& settings) {
        EXPECT_TRUE(SameFormat(section.Format, settings.Format));
        EXPECT_EQ(section.PageParams[TPageParams::ppLeftMargin],
                  settings.PageParams[TPageParams::ppLeftMargin]);
        EXPECT_EQ(section.PageNumberStart, settings.PageNumberStart);
        EXPECT_EQ(section.HeadersFooters, settings.HeadersFooters);
    };

    TExchangeSectFormattingOperation step(doc, first, second);
    step.Redo();
    expectSettings(first, secondSettings);
    expectSettings(second, firstSettings);
    step.Undo();
    expectSettings(first, firstSettings);
    expectSettings(second, secondSettings);
}

// Sections 0 and 2 have section 1 between them, so assigning one's format to the other records no
// step and leaves all three sections.
TEST_F(SectionOperationsTest, SectionsThatAreNoNeighboursDoNotMerge)
{
    BuildSections({ { "one", sbNextPage }, { "two", sbNextPage }, { "three", LastSection } });
    TSection& first = SectionOf(0);
    TSection& third = SectionOf(2);
    doc.Perform(TAssignSectionFormatRequest { .Target = first, .Source = third });
    EXPECT_FALSE(doc.Flag(dfStepRecorded));
    EXPECT_EQ(Layout(), "one§|two§|three");
}

// The request takes title, subject, author, keywords, comments and creation time. It ignores last
// saver, modification time, print time and file size, which keep the document's values even though
// the request carries others.
TEST_F(SectionOperationsTest, DocumentPropertiesKeepWhatSavingRecords)
{
    doc.Title = u"Old title";
    doc.Author = u"Ann";
    doc.LastAuthor = u"Saver";
    doc.FileSize = 1234;
    doc.ModificationTime = 100.0;
    doc.PrintTime = 50.0;
    TDocProps properties;
    properties.Title = u"New title";
    properties.Subject = u"Subject";
    properties.Author = u"Bob";
    properties.LastSavedBy = u"Someone else";
    properties.Keywords = u"k";
    properties.Comments = u"c";
    properties.CreationTime = 10.0;
    properties.SaveTime = 999.0;
    properties.PrintTime = 999.0;
    properties.FileSize = 1;
    doc.Perform(TChangeDocumentPropertiesRequest { .Properties = properties });

    EXPECT_EQ(doc.Title, u"New title");
    EXPECT_EQ(doc.Subject, u"Subject");
    EXPECT_EQ(doc.Author, u"Bob");
    EXPECT_EQ(doc.Keywords, u"k");
    EXPECT_EQ(doc.Comments, u"c");
    EXPECT_EQ(doc.CreationTime, 10.0);
    EXPECT_EQ(doc.LastAuthor, u"Saver");
    EXPECT_EQ(doc.ModificationTime, 100.0);
    EXPECT_EQ(doc.PrintTime, 50.0);
    EXPECT_EQ(doc.FileSize, 1234);

    doc.Undo(true);
    EXPECT_EQ(doc.Title, u"Old title");
    EXPECT_EQ(doc.Author, u"Ann");
    EXPECT_EQ(doc.LastAuthor, u"Saver");
}

// The sections are {one} followed by a continuous break, {two} ending in a next-page break, and
// {three}. A range in either of the first two paragraphs widens to paragraphs 0..1 because they
// share pages, while a range in the last paragraph stays in paragraph 2. The start offset is kept
// in each case.
TEST_F(SectionOperationsTest, RangesExtendToTheSectionsSharingTheirPages)
{
    BuildSections({ { "one", sbContinuous }, { "two", sbNextPage }, { "three", LastSection } });
    struct Case
    {
        TTextRange range;
        int32_t first;
        int32_t last;
    };
    const Case cases[] = {
        { Range(1, 1, 1, 2), 0, 1 }, // governed by the first section
        { Range(0, 1, 0, 2), 0, 1 }, // continued by the second
        { Range(2, 1, 2, 3), 2, 2 },
    };
    for (const Case& c : cases) {
        const TTextRange extended = ExtendRangeToSections(doc, c.range);
        EXPECT_EQ(extended.Start.Paragraph, c.first);
        EXPECT_EQ(extended.End.Paragraph, c.last);
        EXPECT_EQ(extended.Start.Offset, c.range.Start.Offset);
    }
}

} // namespace
