/*
 * Tests the toolbar visibility rules. ComputeVisibleToolbars turns a toolbar style, a list of
 * hidden bars, the customization state and a document context into a mask with one bit per toolbar
 * row. CollectToolbarContext builds that context from a document's caret, selection and preview
 * state. Smaller helpers decide the embedded Document Bar row, the band height, auto-hiding, and
 * whether an auto-hidden band may go. Most tests are tables of cases, and each failure message
 * carries the case's name or inputs.
 */
#include "commandbars/ToolbarVisibility.h"

#include "commandbars/ToolbarSettings.h"
#include "editing/OperationRequests.h"
#include "foundation/Options.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "support/DocumentSelection.h"
#include "support/TableBuilder.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Sets bit n for each row n, so Rows({ 0, 2 }) is 0b101 = 5. An empty list gives 0, and a repeated
// row sets the same bit again. Rows must stay below 32 for the shift to be defined.
uint32_t Rows(std::initializer_list<int> rows)
{
    uint32_t mask = 0;
    for (const int row : rows)
        mask |= 1u << row;
    return mask;
}

// Rows 0 to 9 and Help: what the tool-band style shows with no context.
const uint32_t PlainToolBands = Rows({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 28 });

} // namespace

// Classic style keeps only row 7, but a context bar such as the table's row 19 still joins it. A
// hidden context bar stays away even when its condition holds. Customization drops context bars
// unless ShowAllContextBars is set, which adds the whole ContextToolbarMask; outside customization
// that flag has no effect.
TEST(ToolbarVisibility, StyleHiddenBarsAndCustomizationChooseTheRows)
{
    // Hidden bars are listed by the same row numbers Rows() takes, so hiding 2 and 28 clears
    // exactly those bits from the plain set.
    const std::vector<uint8_t> hiddenFontAndHelp { 2, 28 };
    const std::vector<uint8_t> hiddenTable { 19 };
    TToolbarContext table;
    table.Table = true;
    struct TCase
    {
        const char* Name;
        TToolbarVisibilityInput Input;
        uint32_t Expected;
    };
    // Members left out of a designated initializer keep TToolbarVisibilityInput's defaults, and
    // the first case pins those defaults to the plain tool-band mask.
    const TCase cases[] = {
        { "tool bands", {}, PlainToolBands },
        { "classic: the one toolbar", { .ToolbarStyle = lkClassic }, Rows({ 7 }) },
        { "classic with the caret in a table",
          { .ToolbarStyle = lkClassic, .Context = table },
          Rows({ 7, 19 }) },
        { "tool bands with the caret in a table",
          { .Context = table },
          PlainToolBands | Rows({ 19 }) },
        { "hidden bars go",
          { .HiddenBars = hiddenFontAndHelp },
          PlainToolBands & ~Rows({ 2, 28 }) },
        { "a hidden context bar stays away",
          { .HiddenBars = hiddenTable, .Context = table },
          PlainToolBands },
        { "customizing: no context bars, whatever the document",
          { .Customizing = true, .Context = table },
          PlainToolBands },
        { "customizing with every bar asked for",
          { .Customizing = true, .ShowAllContextBars = true },
          PlainToolBands | ContextToolbarMask },
        { "every bar asked for outside customization changes nothing",
          { .ShowAllContextBars = true },
          PlainToolBands },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ComputeVisibleToolbars(c.Input), c.Expected) << c.Name;
}

// Each case sets one flag on an otherwise default context, and the mask must be the plain set plus
// that flag's row and nothing else. Row 24 has no single flag, so it is checked separately below.
TEST(ToolbarVisibility, EachConditionShowsItsContextBar)
{
    struct TCase
    {
        bool TToolbarContext::*Flag;
        int Row;
    };
    const TCase cases[] = {
        { &TToolbarContext::HyperlinkHistory, 10 }, { &TToolbarContext::Hyperlinks, 11 },
        { &TToolbarContext::TableOfContents, 12 },  { &TToolbarContext::Index, 13 },
        { &TToolbarContext::DocumentProject, 14 },  { &TToolbarContext::HeaderFooter, 15 },
        { &TToolbarContext::BulletedList, 16 },     { &TToolbarContext::NumberedList, 17 },
        { &TToolbarContext::SideBySide, 18 },       { &TToolbarContext::Table, 19 },
        { &TToolbarContext::Picture, 20 },          { &TToolbarContext::HorizontalLine, 21 },
        { &TToolbarContext::Footnotes, 22 },        { &TToolbarContext::Endnotes, 23 },
        { &TToolbarContext::SectionBreak, 25 },     { &TToolbarContext::Spotlight, 26 },
        { &TToolbarContext::PrintPreview, 27 },     { &TToolbarContext::DocumentBar, 29 },
    };
    for (const TCase& c : cases) {
        TToolbarVisibilityInput input;
        // The .* operator writes through the member pointer, so one loop covers all 18 flags.
        input.Context.*c.Flag = true;
        EXPECT_EQ(ComputeVisibleToolbars(input), PlainToolBands | Rows({ c.Row })) << c.Row;
    }

    // Notes of both kinds get the bar for both, not three bars.
    TToolbarVisibilityInput both;
    both.Context.Footnotes = true;
    both.Context.Endnotes = true;
    // Footnotes alone give row 22 and Endnotes alone give row 23, but together they give only row
    // 24.
    EXPECT_EQ(ComputeVisibleToolbars(both), PlainToolBands | Rows({ 24 }));

    // The Document Bar's row follows its own rule during customization too.
    TToolbarVisibilityInput customizing { .Customizing = true };
    customizing.Context.DocumentBar = true;
    // The table bar in the first test is suppressed during customization, but row 29 still
    // appears.
    EXPECT_EQ(ComputeVisibleToolbars(customizing), PlainToolBands | Rows({ 29 }));
}

// ContextToolbarAppeared(old, new) must be true only when new holds a context row that old lacked.
// In the second call most rows vanish, yet row 29 is new, so the result is true. Losing rows,
// keeping the same rows, or regaining a tool band all give false. Going from 0 to the plain set is
// false even though Help (row 28) appears with it.
TEST(ToolbarVisibility, AContextBarAppearingIsNoticedOnlyWhenNew)
{
    EXPECT_TRUE(ContextToolbarAppeared(PlainToolBands, PlainToolBands | Rows({ 19 })));
    EXPECT_TRUE(ContextToolbarAppeared(PlainToolBands | Rows({ 19 }), Rows({ 19, 29 })));
    EXPECT_FALSE(
        ContextToolbarAppeared(PlainToolBands | Rows({ 19 }), PlainToolBands | Rows({ 19 })));
    EXPECT_FALSE(ContextToolbarAppeared(PlainToolBands | Rows({ 19 }), PlainToolBands));
    // A tool band coming back (the user showed it again) is no context bar.
    EXPECT_FALSE(ContextToolbarAppeared(PlainToolBands & ~Rows({ 2 }), PlainToolBands));
    // The first mask brings Help with the tool bands: the band starts at its beginning.
    EXPECT_FALSE(ContextToolbarAppeared(0, PlainToolBands));
}

// A case lists DocBar, alignment, hide-for-one-document, open documents, customizing, the expected
// result, and ActiveDocument, which defaults to true. Hiding for one document takes effect only
// with exactly one document, and customizing overrides it. Alignment 2, DocBar 0 and no active
// document each give no embedded row.
TEST(ToolbarVisibility, EmbeddedDocumentBarRow)
{
    struct TCase
    {
        uint8_t DocBar;
        uint8_t Align;
        bool HideForOneDoc;
        size_t Documents;
        bool Customizing;
        bool Expected;
        bool ActiveDocument { true };
    };
    const TCase cases[] = {
        { 1, 0, false, 1, false, true },  { 1, 0, true, 1, false, false },
        { 1, 0, true, 2, false, true },   { 1, 0, true, 1, true, true },
        { 1, 2, false, 3, false, false }, // a bar of its own at the bottom
        { 0, 0, false, 3, false, false }, // switched off: no empty row
        { 1, 0, false, 0, false, false, false }, // no document: no empty row either
    };
    for (const TCase& c : cases) {
        TViewOptions view;
        view.DocBar = c.DocBar;
        view.DocBarAlign = c.Align;
        // Flags is assigned whole, so each case sets either the hide-for-one-document bit alone or
        // no bit.
        view.Flags = c.HideForOneDoc ? TViewOptions::vfDocBarHideForOneDoc : 0;
        TDocBarShowInput input;
        input.OpenDocuments = c.Documents;
        input.HasActiveDocument = c.ActiveDocument;
        input.Customizing = c.Customizing;
        EXPECT_EQ(IsEmbeddedDocumentBarShown(view, input), c.Expected)
            << int(c.DocBar) << " " << int(c.Align) << " " << c.HideForOneDoc << " " << c.Documents
            << " " << c.Customizing;
    }
}

// Builds three blocks in order: paragraph 0 "before", a one-row table with cells "a" and "b", then
// "after". Paragraph 1 is the first cell, and StoryLast(siMainText) is the trailing text.
TEST(ToolbarVisibility, DocumentContextFollowsTheCaretAndSelection)
{
    TDoc doc;
    KeepOnlyFirstMainParagraph(doc);
    doc.ClearTableCache();
    TParagraphBuilder(*doc.Par(0)).Text("before").End();
    TTableBuilder builder(doc);
    builder.Row({ { "a" }, { "b" } });
    builder.Text("after");
    doc.ResetPagination();

    // Offset 2 of paragraph 0 lies in "before", outside the table.
    PlaceCaret(doc, 0, 2);
    EXPECT_FALSE(CollectToolbarContext(&doc, nullptr).Table);
    PlaceCaret(doc, 1, 0);
    EXPECT_TRUE(CollectToolbarContext(&doc, nullptr).Table);
    PlaceCaret(doc, doc.StoryLast(siMainText), 1);
    EXPECT_FALSE(CollectToolbarContext(&doc, nullptr).Table);

    // Selects offsets 0 to 6 of paragraph 0, all of "before", and inserts a hyperlink over it. A
    // caret at offset 3 inside it must report Hyperlinks, and a caret in the trailing text must
    // not.
    SelectText(doc, 0, 0, 0, 6);
    doc.Perform(TInsertHyperlinkRequest { .Instruction = u"HYPERLINK \"https://example.org\"",
                                          .DisplayText = u"" });
    PlaceCaret(doc, 0, 3);
    EXPECT_TRUE(CollectToolbarContext(&doc, nullptr).Hyperlinks);
    PlaceCaret(doc, doc.StoryLast(siMainText), 1);
    EXPECT_FALSE(CollectToolbarContext(&doc, nullptr).Hyperlinks);

    doc.SetPrintPreview(true);
    // Preview is collected after the caret was last placed in the trailing text.
    const TToolbarContext preview = CollectToolbarContext(&doc, nullptr);
    EXPECT_TRUE(preview.PrintPreview);
    EXPECT_FALSE(preview.Spotlight); // the Spotlight never shows in Print Preview

    // Outside documents only what belongs to no document can hold.
    const TToolbarContext none = CollectToolbarContext(nullptr, nullptr);
    EXPECT_FALSE(none.Table || none.Hyperlinks || none.PrintPreview || none.HyperlinkHistory);
}

// One list has level 0 numbered (NumberingType 0) and level 1 bulleted. Paragraphs 0 and 1 share
// the list but use levels 0 and 1, so the caret's level alone picks BulletedList or NumberedList.
// Paragraph 2 has no list and gets neither.
TEST(ToolbarVisibility, TheCaretsListLevelChoosesTheListBar)
{
    TDoc doc;
    BuildMainParagraphs(doc, { "numbered", "bulleted", "plain" });
    auto list = std::make_unique<TAutoList>();
    list->SingleLevel = 0;
    list->Levels[0].NumberingType = 0;
    list->Levels[1].NumberingType = FirstBulletType;
    // The list table takes ownership of the list, and the returned id is what the paragraphs' List
    // attribute refers to.
    const int32_t id = doc.ListTable.Add(std::move(list));
    for (const int32_t paragraph : { 0, 1 }) {
        doc.Par(paragraph)->Format[TParAttr::List] = id;
        // Each paragraph's index doubles as its list level: 0 for the numbered paragraph and 1 for
        // the bulleted one.
        doc.Par(paragraph)->Format[TParAttr::ListLevel] = paragraph;
    }
    struct TCase
    {
        int32_t Paragraph;
        bool Bulleted;
        bool Numbered;
    };
    for (const TCase c :
         { TCase { 0, false, true }, TCase { 1, true, false }, TCase { 2, false, false } }) {
        PlaceCaret(doc, c.Paragraph, 0);
        const TToolbarContext context = CollectToolbarContext(&doc, nullptr);
        EXPECT_EQ(context.BulletedList, c.Bulleted) << c.Paragraph;
        EXPECT_EQ(context.NumberedList, c.Numbered) << c.Paragraph;
    }
}

TEST(ToolbarVisibility, BandHeightCountsRowsGapsAndFrame)
{
    // "Normal" buttons with normal spacing: 32-pixel buttons, 4-pixel gaps.
    EXPECT_EQ(HorizontalToolbarBandHeight(3, 32, 4), 114);
    // All three expected values fit rows × (button + gap) + gap + 2. For example, 3 × 36 + 4 + 2 =
    // 114 and 1 × 32 + 2 + 2 = 36, and zero rows still take gap + 2 = 4.
    EXPECT_EQ(HorizontalToolbarBandHeight(1, 30, 2), 36);
    EXPECT_EQ(HorizontalToolbarBandHeight(0, 30, 2), 4);
}

// Auto-hide mode counts as auto-hidden while the band is still wanted, and customizing turns the
// auto-hiding off. In full screen the interface value decides auto-hiding, as the case comments
// say, but a hidden setting still means the band is not wanted.
TEST(ToolbarVisibility, AutoHiddenAndWantedBand)
{
    struct TCase
    {
        uint8_t Toolbars;
        uint8_t FullScreenInterface;
        bool FullScreen;
        bool Customizing;
        bool AutoHidden;
        bool Wanted;
    };
    const TCase cases[] = {
        { tsShown, 0x80, false, false, false, true },
        { tsHidden, 0x80, false, false, false, false },
        { tsAutoHide, 0x80, false, false, true, true },
        { tsAutoHide, 0x80, false, true, false, true }, // customizing shows it for good
        { tsShown, 0x80, true, false, true, true },     // full screen without the toolbars
        { tsShown, 0x82, true, false, false, true },    // full screen keeping them
        { tsHidden, 0x82, true, false, false, false },
    };
    for (const TCase& c : cases) {
        TViewOptions view;
        view.Toolbars = c.Toolbars;
        view.FullScreenInterface = c.FullScreenInterface;
        EXPECT_EQ(AreToolbarsAutoHidden(view, c.FullScreen, c.Customizing), c.AutoHidden)
            << int(c.Toolbars) << " " << c.FullScreen << " " << c.Customizing;
        EXPECT_EQ(IsToolbarBandWanted(view, c.FullScreen, c.Customizing), c.Wanted)
            << int(c.Toolbars) << " " << c.FullScreen << " " << c.Customizing;
    }
}

// With a hidden top band, a cursor at y ≤ 2 or above the client area holds it, and y = 3 lets it
// go. A visible band with bottom 114 holds through y = 123 and releases at 124. Side bands hold
// within the frame plus 3 pixels: x = 6 < 4 + 3 on the left, and x = 893 = 900 − 4 − 3 on the
// right.
TEST(ToolbarVisibility, AnAutoHiddenBandStaysWhileTheCursorOrTheBandHoldsIt)
{
    // A top band 800 wide and 114 high in a 900-pixel-wide window.
    const TBandHideInput top { .BandVisible = true,
                               .BandRight = 800,
                               .BandBottom = 114,
                               .ClientWidth = 900,
                               .FrameWidth = 4 };
    // The input is taken by value, so each case gets its own cursor and top stays unchanged.
    auto at = [](TBandHideInput input, int32_t x, int32_t y) {
        input.CursorX = x;
        input.CursorY = y;
        return input;
    };
    struct TCase
    {
        const char* Name;
        TBandHideInput Input;
        bool MayHide;
    };
    TBandHideInput hidden = top;
    hidden.BandVisible = false;
    // Busy and customizing start from a cursor at (400, 300), which would otherwise let the band
    // go. Starting starts from (400, 1), inside the visible band, which would otherwise hold it.
    // Each case therefore shows one flag reversing the outcome.
    TBandHideInput busy = at(top, 400, 300);
    busy.BandIdle = false;
    TBandHideInput starting = at(top, 400, 1);
    starting.StartingUp = true;
    TBandHideInput customizing = at(top, 400, 300);
    customizing.Customizing = true;
    TBandHideInput left = at(top, 6, 300);
    left.ToolbarAlign = 1;
    TBandHideInput right = at(top, 893, 300);
    right.ToolbarAlign = 2;
    const TCase cases[] = {
        { "cursor in the top three pixels of a hidden band's edge", at(hidden, 400, 2), false },
        { "cursor above the client area", at(hidden, 400, -20), false },
        { "cursor further down", at(hidden, 400, 3), true },
        { "cursor within 10 pixels below the band", at(top, 400, 123), false },
        { "cursor beyond them", at(top, 400, 124), true },
        { "cursor right of the band", at(top, 811, 60), true },
        { "a menu or an expanded bar holds the band", busy, false },
        { "start-up lets it go even at the edge", starting, true },
        { "customization keeps it", customizing, false },
        { "left band: cursor within frame and 3 pixels of the left side", left, false },
        { "right band: cursor within frame and 3 pixels of the right side", right, false },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ToolbarBandMayHide(c.Input), c.MayHide) << c.Name;
}
