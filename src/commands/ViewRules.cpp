#include "commands/CommandManager.h"
#include "commands/EnablingRules.h"
#include "commands/PanelServices.h"
#include "documents/DocDispatcher.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/Section.h"

#include <algorithm>

namespace {

using V = TViewOptions;

constexpr uint8_t DraftWrappedView = 2;

constexpr uint8_t ZoomModeFree = 0;
constexpr uint8_t ZoomModePageWidth = 1;
constexpr uint8_t ZoomModeTextWidth = 2;

// The view is only worth a horizontal scroll bar while the page is wider than it; the
// margin keeps the bar from flickering on and off at the border.
constexpr int32_t ViewWidthMargin = 20;

// The main window is in full screen and "FS_GUI" does not keep the element.
bool FullScreenWithout(uint8_t keptElement)
{
    const TMainFormServices* mainForm = GetMainForm();
    return mainForm && mainForm->IsFullScreen() &&
           (GetOptions().View.FullScreenInterface & keptElement) == 0;
}

bool IsInRange(int32_t id, int32_t first, int32_t last)
{
    return id >= first && id <= last;
}

// The conditions below answer false with their code when they fail, so that a rule reads
// as a chain in the order the conditions are tested.
bool NotDraftWrapped(const TEnableTest& test)
{
    return test.Doc->ViewMode != DraftWrappedView || test.Fail(drDraftWrapped);
}

bool NotFullScreenWithout(const TEnableTest& test, uint8_t keptElement)
{
    return !FullScreenWithout(keptElement) || test.Fail(drFullScreen);
}

// The rulers: a document with a page to measure, shown where full screen keeps them.
bool RulerRule(const TEnableTest& test)
{
    return test.NeedsDocument() && NotDraftWrapped(test) && NotFullScreenWithout(test, V::fgRulers);
}

// The horizontal scroll bar only offers itself where the page can be wider than the view.
bool HorizontalScrollBarRule(const TEnableTest& test)
{
    if (!test.NeedsDocument() || FullScreenWithout(V::fgScrollBars))
        return false;
    const TDoc& doc = *test.Doc;
    if (doc.ZoomMode == ZoomModePageWidth || doc.ZoomMode == ZoomModeTextWidth ||
        doc.ViewMode == DraftWrappedView)
        return false;
    return doc.ZoomMode != ZoomModeFree || doc.ViewRect.Width() < doc.DocWidth + ViewWidthMargin;
}

// The Document Bar and its settings.
bool DocumentBarRule(const TEnableTest& test)
{
    if (!test.NeedsDocument())
        return false;
    const V& view = GetOptions().View;
    if (view.Has(V::vfDocBarHideForOneDoc) && GetDocDispatcher().Documents.size() < 2)
        return false;
    const bool embedded = view.DocBarAlign == 0;
    return embedded || !FullScreenWithout(V::fgDocBar);
}

bool ControlBoardRule(const TEnableTest& test)
{
    return test.NeedsDocument() && test.NotInPrintPreview() &&
           NotFullScreenWithout(test, V::fgControlBoard);
}

// The commands of the document map's headings.
bool DocumentMapRule(const TEnableTest& test)
{
    const TPanelServices& panels = GetPanelServices();
    if (!panels.IsDocMapShown())
        return false;
    if (panels.DocMapItemCount() <= 0) {
        const int32_t levels = GetOptions().View.DocMapLevels;
        return test.Fail(levels <= 0   ? drNoHeading1
                         : levels == 1 ? drNoHeading1Or2
                                       : drNoHeadingsToLevel);
    }
    if (test.Id == 6582)
        return panels.CanShiftDocMapLevels(-1) || test.Fail(drCannotPromoteHeading);
    if (test.Id == 6583)
        return panels.CanShiftDocMapLevels(+1) || test.Fail(drCannotDemoteHeading);
    return true;
}

// The header and footer commands work on the one being edited.
bool HeaderFooterRule(const TEnableTest& test)
{
    if (!test.NeedsDocument())
        return false;
    TDoc& doc = *test.Doc;
    if (!doc.EditedHeaderFooter)
        return test.Fail(drNoHeaderFooter);
    if (test.Id == cmSameAsPrevious &&
        doc.SectionOfPage(doc.EditedPage) == doc.Sections.front().get())
        return test.Fail(drFirstHeaderFooter);
    return true;
}

// A one-character range at the first selected position and one at the last.
TTextRange FirstCharacterOf(const TTextRange& range)
{
    TTextRange first { range.Start, range.Start };
    ++first.End.Offset;
    return first;
}

TTextRange LastCharacterOf(const TDoc& doc, const TTextRange& range)
{
    TTextRange last { range.End, range.End };
    if (last.Start.Offset > 0) {
        --last.Start.Offset;
        return last;
    }
    // A range that ends at the start of a paragraph ends with the mark before it.
    if (last.Start.Paragraph > 0) {
        --last.Start.Paragraph;
        last.Start.Offset = std::max(doc.Par(last.Start.Paragraph)->Length() - 1, 0);
        last.End = last.Start;
        ++last.End.Offset;
    }
    return last;
}

// Scrolling to the selection is offered while one of its ends is out of sight.
bool SelectionOutOfSightRule(const TEnableTest& test)
{
    if (!test.NeedsDocument())
        return false;
    TDoc& doc = *test.Doc;
    if (!doc.HasSelection())
        return test.Fail(drNothingSelected);
    const TCompoundFragment& selection = *doc.Selection;
    const bool allVisible = doc.IsRangeVisible(FirstCharacterOf(selection.Item(0))) &&
                            doc.IsRangeVisible(LastCharacterOf(doc, selection.Last()));
    return !allVisible || test.Fail(drAllVisible);
}

} // namespace

bool ViewRule(TEnableTest& test)
{
    const int32_t id = test.Id;
    TCommandManager& manager = test.Manager;
    const V& view = GetOptions().View;
    switch (id) {
    case cmSpecialSymbols:
        return test.NeedsDocument() && test.NotInPrintPreview();
    case 6020:
        return test.NeedsDocument() && test.NotInPrintPreview() && test.InPrintLayout();
    case 6060:
        return RulerRule(test);
    case 6065:
        return RulerRule(test) && test.InPrintLayout();
    case 6070:
    case 6071:
    case 6072:
        return !FullScreenWithout(V::fgToolbars);
    case 6075:
    case 6076:
    case 6077:
        return view.Toolbars != 0 && manager.IsCommandEnabled(6071) && view.ToolbarStyle == 0;
    case 6078:
    case 6079:
        return view.Toolbars != 0 && manager.IsCommandEnabled(6071);
    case 6080:
        return HorizontalScrollBarRule(test);
    case 6081:
        return test.NeedsDocument() && !FullScreenWithout(V::fgScrollBars);
    case 6100:
        return DocumentBarRule(test);
    case 6140:
        return !FullScreenWithout(V::fgStatusBar);
    case 6170:
    case 6172:
    case 6173:
        return test.NeedsDocument() && test.NotInPrintPreview();
    case 6171:
        return test.NeedsDocument() && NotDraftWrapped(test);
    case 6400:
    case 7000:
    case 8121:
        return true;
    case 6500:
        return ControlBoardRule(test);
    case 6505:
    case 6506:
        return view.ControlBoard != 0 && manager.IsCommandEnabled(6500);
    case 6550:
    case 6551:
        return test.NeedsDocument() && GetPanelServices().DocMapItemCount() > 0 &&
               view.DocMapLevels > 0;
    case 6585:
        // The map copies what it shows, even its placeholder; without the map there is
        // nothing to copy.
        return test.NeedsDocument() && GetPanelServices().IsDocMapShown();
    case 6570:
    case 6571:
    case 6575:
    case 6580:
    case 6581:
    case 6582:
    case 6583:
        return DocumentMapRule(test);
    case 8050:
        return SelectionOutOfSightRule(test);
    case 8100:
    case 8101:
    case 8102:
    case cmHideShowWhiteSpace:
    case 8120:
        return test.NeedsDocument() && test.NotInPrintPreview();
    case 8122:
        return test.NeedsDocument() && (test.Doc->IsSpotlightOn() || test.Fail(drSpotlightOff));
    default:
        break;
    }
    if (IsInRange(id, 6120, 6125) || id == 6131 || id == 6132)
        return DocumentBarRule(test) && view.DocBar != 0;
    if (IsInRange(id, 6470, 6495))
        return test.NeedsDocument() && test.Doc->PrintPreview == 0 &&
               !FullScreenWithout(V::fgControlBoard);
    if (IsInRange(id, 7300, 8000))
        return HeaderFooterRule(test);
    return test.NeedsDocument();
}
