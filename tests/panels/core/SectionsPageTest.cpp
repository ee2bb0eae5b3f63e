/*
 * Tests the sections panel. The fixture loads a three-section document, installs fake page,
 * columns and note dialogs as global services, and supplies host callbacks. Each test then drives
 * RunSectionLink with a section index and a link id, and checks section data, the undo history,
 * recorded messages and callback counts. The fakes record what they were handed at call time, so
 * tests can check the command flags, scope and caret seen inside a dialog as well as the result
 * afterwards. Teardown clears the services and restores the category option, and a last standalone
 * test checks the cursor and hint for each kind of link id.
 */
#include "foundation/HyperBoxLayout.h"
#include "panels/SectionsPage.h"

#include "commands/FieldDialogServices.h"
#include "commands/ObjectDialogServices.h"
#include "editing/EditingTestSupport.h"
#include "foundation/CommandState.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "io/DocumentIoSupport.h"
#include "model/HeaderFooters.h"
#include "model/UndoNames.h"
#include "support/RecordedMessages.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Three sections: the first with its own odd-page header ends with a next-page break, the
// second with a continuous one; the third has a header of its own that no page shows,
// since its pages are the second's.
const char* const ThreeSections = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n"
                                  "{\\header\\pard First header\\par}\n"
                                  "\\pard Section one.\\par\n"
                                  "\\sect\\sectd\\sbkpage\n"
                                  "\\pard Section two.\\par\n"
                                  "\\sect\\sectd\\sbknone\n"
                                  "{\\header\\pard Third header\\par}\n"
                                  "\\pard Section three.\\par}";

// Both overrides add to one shared Runs counter and copy the command-state flags while the call
// runs. Tests use that copy to check flags that are set only for the dialog's lifetime.
class FakePageDialogs : public TObjectDialogServices
{
public:
    bool HasPageSettingsDialog() const override { return true; }
    bool EditPageSettings(TDoc&, TPageParams& params, int32_t& scope, TTextRange&) override
    {
        ++Runs;
        FlagsSeen = GetCommandState().StateFlags;
        ScopeSeen = scope;
        ParamsSeen = params;
        // The width is written even when Accept is false, so a cancelled run leaves the section
        // unchanged only if the caller drops the params. The cancel case checks this through the
        // step count.
        params[TPageParams::ppWidth] = NewWidth;
        return Accept;
    }
    bool HasColumnsDialog() const override { return true; }
    void ShowColumnsDialog(TDoc& doc) override
    {
        ++Runs;
        FlagsSeen = GetCommandState().StateFlags;
        // The columns dialog gets only the document, so the caret paragraph is how a test sees
        // which section it was opened for.
        CaretParagraphSeen = doc.Caret.Paragraph;
    }

    int32_t Runs { 0 };
    bool Accept { true };
    // Must differ from section 0's loaded width, or the check that only the edited section changed
    // could not tell the two apart.
    int32_t NewWidth { 8391 };
    uint8_t FlagsSeen { 0 };
    int32_t ScopeSeen { 0 };
    int32_t CaretParagraphSeen { -1 };
    TPageParams ParamsSeen;
};

// Always sets the footnote NumberFormat to 2 and returns Answer. The cancel test therefore relies
// on the caller discarding the edited settings when the answer is NoteDialogCancel.
class FakeNoteDialog : public TFieldDialogServices
{
public:
    bool HasNoteOptionsDialog() const override { return true; }
    int32_t EditNoteOptions(int32_t mode, TNoteSettings& footnotes, TNoteSettings&,
                            TInsertNote_Options&, int32_t&) override
    {
        ModeSeen = mode;
        footnotes.NumberFormat = 2;
        return Answer;
    }
    int32_t ModeSeen { -1 };
    int32_t Answer { NoteDialogApply };
};

class SectionsPageTest : public EditingTest
{
protected:
    // The option is saved before any test changes it. Section bounds and pagination are done up
    // front because several links depend on which pages belong to which section. The host
    // callbacks only count calls, and the preview callback also keeps the preview's main text for
    // inspection.
    SectionsPageTest() : m_savedCategories(GetOptions().Internal.SectionManagerCategories)
    {
        EXPECT_TRUE(OpenFromMemory(doc, ThreeSections));
        doc.UpdateSectionBounds();
        doc.PaginateAll();
        SetObjectDialogServices(&pageDialogs);
        SetFieldDialogServices(&noteDialog);
        host.PopUpBreakMenu = [this] { ++breakMenus; };
        host.ShowPreview = [this](TDoc& preview) {
            ++previews;
            previewText = JoinedMainText(preview);
        };
    }
    // The fakes are fixture members, so the global service pointers are cleared before those
    // objects are destroyed.
    ~SectionsPageTest() override
    {
        SetObjectDialogServices(nullptr);
        SetFieldDialogServices(nullptr);
        GetOptions().Internal.SectionManagerCategories = m_savedCategories;
    }

    // Unchecked index into SortedSections; n must be 0, 1 or 2 for this document.
    TSection& Section(int32_t n) { return *doc.SortedSections[static_cast<size_t>(n)]; }
    void Run(int32_t section, int32_t link) { RunSectionLink(doc, section, link, host); }
    // An unchanged value before and after a run means no undo step was recorded.
    int32_t Steps() const { return doc.UndoPosition; }
    // Reads the entry at UndoPosition, so it is valid only while UndoPosition is at least 0.
    uint8_t LastStepName() const
    {
        return doc.History[static_cast<size_t>(doc.UndoPosition)]->UndoName;
    }
    void UndoOnce() { doc.Undo(true); }

    TRecordedMessages messages;
    FakePageDialogs pageDialogs;
    FakeNoteDialog noteDialog;
    TSectionLinkHost host;
    int32_t breakMenus { 0 };
    int32_t previews { 0 };
    std::u16string previewText;

private:
    uint8_t m_savedCategories;
};

// With the caret in section index 1, row 1 is highlighted and becomes the target. Row labels are
// one-based, so row 0 reads "Section 1".
TEST_F(SectionsPageTest, RowsFollowTheSectionsAndTheCaretsSectionIsHighlighted)
{
    ASSERT_EQ(doc.SortedSections.size(), 3u);
    doc.SetCursorPos(Section(1).FirstParagraph, 0, 0, TDoc::scRemoveSelection);
    const TSectionsPageView view = ReadSectionsPage(doc, 10);
    EXPECT_EQ(view.SectionIds.size(), 3u);
    EXPECT_EQ(view.Highlight, 1);
    EXPECT_EQ(TargetSection(doc), 1);
    EXPECT_EQ(SectionRowText(0), "Section 1");

    // The target stays when the caret moves on, until something else picks a section.
    doc.SetCursorPos(Section(2).FirstParagraph, 0, 0, TDoc::scRemoveSelection);
    EXPECT_EQ(ReadSectionsPage(doc, 10).Highlight, 1);
    // The section link plus 2 picks index 2 explicitly, which moves the highlight even though the
    // caret was already there.
    Run(1, SectionLinkId(TSectionReportLink::Section) + 2);
    EXPECT_EQ(ReadSectionsPage(doc, 10).Highlight, 2);
    // A selection over two sections highlights none.
    SetTargetSection(doc, -1);
    doc.SetSelection(Section(0).FirstParagraph, 0, Section(1).FirstParagraph, 1, 0);
    const TSectionsPageView none = ReadSectionsPage(doc, 10);
    EXPECT_EQ(none.Highlight, -1);
    EXPECT_EQ(none.Report, NoSectionReport);
}

// Two visible rows with the highlight on row 2: FirstRow moves from 0 to 1, so rows 1 and 2 are
// shown.
TEST_F(SectionsPageTest, AHighlightBelowTheListScrollsItIntoView)
{
    doc.Panels.SectionFirstRow = 0;
    doc.SetCursorPos(Section(2).FirstParagraph, 0, 0, TDoc::scRemoveSelection);
    EXPECT_EQ(ReadSectionsPage(doc, 2).FirstRow, 1);
}

// The caret's own section (row 1) gives no preview range, and row 3 does not exist. Row 0 previews
// the full paragraph span of section 0.
TEST_F(SectionsPageTest, HoveringPreviewsOtherSectionsOnly)
{
    doc.SetCursorPos(Section(1).FirstParagraph, 0, 0, TDoc::scRemoveSelection);
    TTextRange range;
    EXPECT_FALSE(SectionRowPreviewRange(doc, 1, range));
    ASSERT_TRUE(SectionRowPreviewRange(doc, 0, range));
    EXPECT_EQ(range.Start.Paragraph, Section(0).FirstParagraph);
    EXPECT_EQ(range.End.Paragraph, Section(0).LastParagraph);
    EXPECT_FALSE(SectionRowPreviewRange(doc, 3, range));
}

// Every pair must leave the undo position unchanged. The target must also stay -1, so a failing
// link does not pick a section, and no dialog, break menu or message may appear.
TEST_F(SectionsPageTest, StaleLinksChangeNothing)
{
    const int32_t steps = Steps();
    const int32_t links[][2] = {
        { 3, SectionLinkId(TSectionReportLink::MirrorMargins) },      // no fourth section any more
        { -1, SectionLinkId(TSectionReportLink::Paper) },             // no highlighted section
        { 0, SectionLinkId(TSectionReportLink::Section) + 7 },        // a section that is gone
        { 0, SectionReportHeaderFooterLink(hfHeader, hfaCreateOwn) }, // nothing earlier to copy
        { 1, SectionReportHeaderFooterLink(hfFooter, hfaCreateOwn) }, // no earlier footer either
        { 1, SectionReportHeaderFooterLink(hfFooter, hfaDelete) },    // no own footer to delete
        { 1, SectionReportHeaderFooterLink(hfFooter, hfaViewEdit) },  // nor to view
        { 0, SectionReportHeaderFooterLink(hfHeader, hfaCreate) },    // the header exists already
        { 0, SectionLinkId(TSectionReportLink::BreakBefore) },        // no break before the first
        { 2, SectionLinkId(TSectionReportLink::BreakAfter) },         // none after the last
    };
    // The pair is streamed with each failure so the failing entry can be identified.
    for (const auto& link : links) {
        Run(link[0], link[1]);
        EXPECT_EQ(Steps(), steps) << link[0] << " " << link[1];
    }
    EXPECT_EQ(TargetSection(doc), -1);
    EXPECT_EQ(pageDialogs.Runs, 0);
    EXPECT_EQ(breakMenus, 0);
    EXPECT_TRUE(messages.Texts().empty());
}

// Mirror margins and odd/even pages hold for the whole document, the others per section.
TEST_F(SectionsPageTest, CheckBoxesFlipAPageFlagAsOneUndoableStep)
{
    // WholeDocument says whether flipping the flag on section 1 must flip it on section 0 as well.
    const struct
    {
        int32_t Link;
        TPageParams::PageFlag Flag;
        bool WholeDocument;
    } cases[] {
        { SectionLinkId(TSectionReportLink::MirrorMargins), TPageParams::pfMirrorMargins, true },
        { SectionLinkId(TSectionReportLink::SuppressEndnotes), TPageParams::pfNoEndnotesHere,
          false },
        { SectionLinkId(TSectionReportLink::DifferentFirstPage), TPageParams::pfTitlePage, false },
        { SectionLinkId(TSectionReportLink::DifferentOddEven), TPageParams::pfFacingPages, true },
    };
    // Each case is undone before the next, so every case starts from the loaded parameters. This
    // also shows that a single undo restores section 1's parameters exactly.
    for (const auto& c : cases) {
        const TPageParams before = Section(1).PageParams;
        const bool was = before.Flag(c.Flag);
        Run(1, c.Link);
        EXPECT_EQ(Section(1).PageParams.Flag(c.Flag), !was) << c.Link;
        EXPECT_EQ(Section(0).PageParams.Flag(c.Flag), c.WholeDocument ? !was : was) << c.Link;
        EXPECT_EQ(LastStepName(), unFormatSections);
        UndoOnce();
        EXPECT_EQ(Section(1).PageParams, before) << c.Link;
    }
}

// Footnote separators use bit value 1 and endnote separators bit value 2, so after both runs the
// flags equal before ^ 3. Each toggle is its own step, which is why two undos are needed.
TEST_F(SectionsPageTest, NoteSeparatorsFlipTheirBit)
{
    const uint8_t before = doc.NoteSeparatorFlags;
    Run(0, SectionLinkId(TSectionReportLink::FootnoteSeparators));
    EXPECT_EQ(doc.NoteSeparatorFlags, before ^ 1);
    Run(0, SectionLinkId(TSectionReportLink::EndnoteSeparators));
    EXPECT_EQ(doc.NoteSeparatorFlags, before ^ 3);
    UndoOnce();
    UndoOnce();
    EXPECT_EQ(doc.NoteSeparatorFlags, before);
}

// The Paper link opens the page dialog with both panel flags set, scope atThisSection and the
// section's current parameters. The panel flag must be cleared again once the dialog returns.
TEST_F(SectionsPageTest, PageSettingsEditTheSectionAloneFromTheBoard)
{
    const TPageParams before = Section(1).PageParams;
    Run(1, SectionLinkId(TSectionReportLink::Paper));
    ASSERT_EQ(pageDialogs.Runs, 1);
    EXPECT_EQ(pageDialogs.FlagsSeen & (TCommandState::csSectionDialogFromPanel |
                                       TCommandState::csSectionDialogNoContinuousCheck),
              TCommandState::csSectionDialogFromPanel |
                  TCommandState::csSectionDialogNoContinuousCheck);
    EXPECT_EQ(pageDialogs.ScopeSeen, atThisSection);
    EXPECT_EQ(pageDialogs.ParamsSeen, before);
    EXPECT_EQ(GetCommandState().StateFlags & TCommandState::csSectionDialogFromPanel, 0);
    EXPECT_EQ(Section(1).PageParams[TPageParams::ppWidth], pageDialogs.NewWidth);
    EXPECT_NE(Section(0).PageParams[TPageParams::ppWidth], pageDialogs.NewWidth);
    EXPECT_EQ(LastStepName(), unFormatSections);
    UndoOnce();
    EXPECT_EQ(Section(1).PageParams, before);

    // Cancelled, nothing is recorded.
    pageDialogs.Accept = false;
    const int32_t steps = Steps();
    Run(1, SectionLinkId(TSectionReportLink::Margins));
    EXPECT_EQ(Steps(), steps);
}

// The caret must lie inside section 2's paragraph range when the dialog opens, since that is how
// the dialog knows the section.
TEST_F(SectionsPageTest, ColumnsRunForTheSectionWithOnlyThisSectionOffered)
{
    Run(2, SectionLinkId(TSectionReportLink::Columns));
    ASSERT_EQ(pageDialogs.Runs, 1);
    EXPECT_NE(pageDialogs.FlagsSeen & TCommandState::csSectionDialogFromPanel, 0);
    EXPECT_GE(pageDialogs.CaretParagraphSeen, Section(2).FirstParagraph);
    EXPECT_LE(pageDialogs.CaretParagraphSeen, Section(2).LastParagraph);
    EXPECT_EQ(GetCommandState().StateFlags & TCommandState::csSectionDialogFromPanel, 0);
}

// Only section 1 receives the edited NumberFormat. With a cancel answer, section 2 keeps its value
// even though the fake wrote 2.
TEST_F(SectionsPageTest, NoteOptionsGoToTheSectionOnly)
{
    Run(1, SectionLinkId(TSectionReportLink::FootnoteOptions));
    EXPECT_EQ(noteDialog.ModeSeen, 2);
    EXPECT_EQ(Section(1).FootnoteSettings.NumberFormat, 2);
    EXPECT_NE(Section(0).FootnoteSettings.NumberFormat, 2);
    EXPECT_NE(Section(2).FootnoteSettings.NumberFormat, 2);

    noteDialog.Answer = TFieldDialogServices::NoteDialogCancel;
    Run(2, SectionLinkId(TSectionReportLink::EndnoteOptions));
    EXPECT_NE(Section(2).FootnoteSettings.NumberFormat, 2);
}

// BreakBefore for section 1 puts the caret on section 0's last paragraph, where that break sits.
// BreakAfter puts it on section 1's own last paragraph, and each run pops the host menu once.
TEST_F(SectionsPageTest, BreakLinksPutTheCaretOnTheBreakAndPopUpTheMenu)
{
    Run(1, SectionLinkId(TSectionReportLink::BreakBefore));
    EXPECT_EQ(breakMenus, 1);
    EXPECT_EQ(doc.Caret.Paragraph, Section(0).LastParagraph);
    EXPECT_EQ(TargetSection(doc), 1);
    Run(1, SectionLinkId(TSectionReportLink::BreakAfter));
    EXPECT_EQ(breakMenus, 2);
    EXPECT_EQ(doc.Caret.Paragraph, Section(1).LastParagraph);
}

// Creating a first-page header requires the title-page flag. Answering mrNo leaves no step, no
// flag and an empty slot, while mrYes sets the flag and creates the header.
TEST_F(SectionsPageTest, AFirstPageHeaderNeedsTheFlagAndNoKeepsEverything)
{
    const int32_t steps = Steps();
    messages.Answer() = mrNo;
    Run(1, SectionReportHeaderFooterLink(hfFirstHeader, hfaCreate));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "You need to activate \"Different header and footer on the first page of "
              "Section 2\" before a First Page header can be created.\r\rWould you like "
              "Pelorind to activate this option for you?");
    EXPECT_EQ(Steps(), steps);
    EXPECT_FALSE(Section(1).PageParams.Flag(TPageParams::pfTitlePage));
    EXPECT_EQ(Section(1).HeadersFooters[hfFirstHeader], nullptr);

    messages.Answer() = mrYes;
    Run(1, SectionReportHeaderFooterLink(hfFirstHeader, hfaCreate));
    EXPECT_TRUE(Section(1).PageParams.Flag(TPageParams::pfTitlePage));
    EXPECT_NE(Section(1).HeadersFooters[hfFirstHeader], nullptr);
}

// Section 0 starts with only a header. Creating a footer for section 1 fills every empty slot of
// section 0 but keeps that existing header pointer.
TEST_F(SectionsPageTest, AFooterForSectionTwoGivesTheFirstSectionEverySlot)
{
    TField* firstHeader = Section(0).HeadersFooters[hfHeader];
    ASSERT_NE(firstHeader, nullptr);
    for (int slot : { hfEvenHeader, hfEvenFooter, hfFooter, hfFirstHeader, hfFirstFooter })
        ASSERT_EQ(Section(0).HeadersFooters[static_cast<size_t>(slot)], nullptr);

    Run(1, SectionReportHeaderFooterLink(hfFooter, hfaCreate));
    EXPECT_TRUE(messages.Texts().empty());
    TField* footer = Section(1).HeadersFooters[hfFooter];
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(Section(0).HeadersFooters[hfHeader], firstHeader);
    for (int slot = 0; slot < HeaderFooterSlotCount; ++slot)
        EXPECT_NE(Section(0).HeadersFooters[static_cast<size_t>(slot)], nullptr) << slot;
    // The new footer is being edited on the first page that shows it.
    EXPECT_EQ(doc.EditedHeaderFooter, footer);

    // One step takes it all back.
    doc.ToggleHeaderFooterEdit(nullptr, 0, doc.Caret);
    // Steps recorded after the creation step are undone first. The loop stops at the
    // unFormatSections step, or when history runs out, and the next undo reverts that step, taking
    // the footer and the filled slots back together.
    while (doc.UndoPosition >= 0 && LastStepName() != unFormatSections)
        UndoOnce();
    UndoOnce();
    EXPECT_EQ(Section(1).HeadersFooters[hfFooter], nullptr);
    EXPECT_EQ(Section(0).HeadersFooters[hfFooter], nullptr);
    EXPECT_EQ(Section(0).HeadersFooters[hfHeader], firstHeader);
}

// Section 1 inherits section 0's header. Creating its own header makes a separate field whose text
// contains the inherited words.
TEST_F(SectionsPageTest, CreateOwnCopiesTheInheritedHeaderAndDeleteTakesItAway)
{
    Run(1, SectionReportHeaderFooterLink(hfHeader, hfaCreateOwn));
    TField* own = Section(1).HeadersFooters[hfHeader];
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, Section(0).HeadersFooters[hfHeader]);
    const std::u16string text = doc.GetRangeHeadTextW(doc.GetFieldRange(own), 0);
    EXPECT_NE(text.find(u"First header"), std::u16string::npos);

    // Header/footer editing is switched off before the delete link runs. Undo must then bring back
    // the very same field pointer.
    doc.ToggleHeaderFooterEdit(nullptr, 0, doc.Caret);
    Run(1, SectionReportHeaderFooterLink(hfHeader, hfaDelete));
    EXPECT_EQ(Section(1).HeadersFooters[hfHeader], nullptr);
    EXPECT_EQ(LastStepName(), unFormatSections);
    UndoOnce();
    EXPECT_EQ(Section(1).HeadersFooters[hfHeader], own);
}

// Section 3 starts with a continuous break, so its pages belong to section 2 and its own header is
// shown on none of them. Viewing it opens the host preview with no question asked and does not
// enter edit mode.
TEST_F(SectionsPageTest, AnUnusedHeaderAfterAContinuousBreakOpensThePreviewWithoutAsking)
{
    TField* third = Section(2).HeadersFooters[hfHeader];
    ASSERT_NE(third, nullptr);
    Run(2, SectionReportHeaderFooterLink(hfHeader, hfaViewEdit));
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(previews, 1);
    EXPECT_NE(previewText.find(u"Third header"), std::u16string::npos);
    EXPECT_EQ(doc.EditedHeaderFooter, nullptr);
}

// No page of the footer's type belongs to section 3, so nothing may stay in either section's slot.
// The history must also end at the current position, so no discarded step is left to redo. The
// target still becomes 2 even though creation failed.
TEST_F(SectionsPageTest, AFooterNoPageCanShowIsNotKept)
{
    const int32_t steps = Steps();
    Run(2, SectionReportHeaderFooterLink(hfFooter, hfaCreate));
    EXPECT_EQ(Section(2).HeadersFooters[hfFooter], nullptr);
    EXPECT_EQ(Section(0).HeadersFooters[hfFooter], nullptr);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(doc.UndoPosition + 1, static_cast<int32_t>(doc.History.size())) << "no redo left";
    EXPECT_EQ(TargetSection(doc), 2);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "This footer cannot be created because currently no page of the required type "
              "belongs to Section 3.\rPlease create the required page type for Section 3, and "
              "try again.");
}

// Link 2 flips category bit value 4, so 255 becomes 251, and running it again with no section
// flips it back. Collapse-all clears every bit, and expand-all sets the six low bits, giving 63.
TEST_F(SectionsPageTest, CategoryLinksAndTheMenuExpandAndCollapse)
{
    GetOptions().Internal.SectionManagerCategories = 255;
    Run(0, 2);
    EXPECT_EQ(GetOptions().Internal.SectionManagerCategories, 255 ^ 4);
    // Category links need no section.
    Run(-1, 2);
    EXPECT_EQ(GetOptions().Internal.SectionManagerCategories, 255);
    RunSectionReportCommand(HyperBoxCollapseAllCommand);
    EXPECT_EQ(GetOptions().Internal.SectionManagerCategories, 0);
    RunSectionReportCommand(HyperBoxExpandAllCommand);
    EXPECT_EQ(GetOptions().Internal.SectionManagerCategories, 63);
}

// Link 0 and the checkbox-style links get the arrow cursor and an empty hint. Header/footer ids
// are the HeaderFooter base plus 4 times the slot plus the action, and LastHeaderFooterLink is the
// delete-footer id. Section hints name the section one-based.
TEST(SectionLinkTexts, CursorsAndHints)
{
    const struct
    {
        int32_t Link;
        int32_t Cursor;
        const char* Hint;
    } cases[] {
        { 0, ArrowLinkCursor, "" },
        { SectionLinkId(TSectionReportLink::BreakBefore), HandLinkCursor,
          "Click to change break type" },
        { SectionLinkId(TSectionReportLink::Paper), HandLinkCursor,
          "Click to change paper format of highlighted section" },
        { SectionLinkId(TSectionReportLink::EndnoteSeparators), ArrowLinkCursor, "" },
        { SectionLinkId(TSectionReportLink::HeaderFooter) + 4 * hfFooter + hfaCreate,
          HandLinkCursor, "Click to create footer for highlighted section" },
        { SectionLinkId(TSectionReportLink::HeaderFooter) + 4 * hfFirstHeader + hfaCreateOwn,
          HandLinkCursor, "Click to create own header for highlighted section" },
        { SectionLinkId(TSectionReportLink::HeaderFooter) + 4 * hfEvenHeader + hfaViewEdit,
          HandLinkCursor, "Click to view header" },
        { LastHeaderFooterLink, HandLinkCursor, "Click to delete footer" },
        { SectionLinkId(TSectionReportLink::DifferentOddEven), ArrowLinkCursor, "" },
        { SectionLinkId(TSectionReportLink::EndnoteOptions), HandLinkCursor,
          "Click to change the footnote/endnote options" },
        { SectionLinkId(TSectionReportLink::Section) + 2, HandLinkCursor,
          "Click to highlight Section 3" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SectionLinkCursor(c.Link), c.Cursor) << c.Link;
        EXPECT_EQ(SectionLinkHint(c.Link), c.Hint) << c.Link;
    }
}

} // namespace
