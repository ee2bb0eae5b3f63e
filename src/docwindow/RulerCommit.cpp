#include "commands/CommandManager.h"
#include "docwindow/DocFormCore.h"
#include "docwindow/Ruler.h"
#include "docwindow/RulerTabs.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/EngineUtils.h"
#include "model/PushedFlags.h"
#include "model/SectionSettings.h"
#include "model/VarCommandParam.h"
#include "services/SoundManager.h"

#include <vector>

// The release of a dragged marker turns the snapshot's change into one document
// operation; a drag that ends any other way gives the document's values back.

namespace {

// The section format's break kind that leaves each section's break as it is.
constexpr uint8_t KeepBreakKind = 255;

// What a double click on a ruler opens.

void CancelWindowMode(TDoc& doc)
{
    if (doc.DocForm)
        doc.DocForm->CancelMode();
}

TPageParams KeepAllPageParams()
{
    TPageParams params;
    params.Values.fill(RulerNoValue);
    return params;
}

} // namespace

void TRuler::LeftButtonUp(const TMouseInput& /*input*/)
{
    TDoc& doc = Document();
    switch (ModeInfo.Mode) {
    case rmNone:
        if (doc.DocForm)
            doc.DocForm->UpdateCaretAllowed();
        return;
    case rmMargin:
        if (ModeInfo.MarginCurrent != ModeInfo.MarginStart)
            CommitMargin();
        break;
    case rmIndent:
        CommitIndent();
        break;
    case rmTabStop:
        CommitTab();
        break;
    case rmColumnEdge:
        if (ModeInfo.NewSpacing != ModeInfo.ColumnSpacing)
            CommitColumns();
        break;
    case rmColumnGap:
        if (ModeInfo.NewWidth != ModeInfo.ColumnWidth)
            CommitColumns();
        break;
    }
    CancelWindowMode(doc);
    // The window's cancel reaches its rulers; a ruler of a window that does not pass it
    // on still ends its own drag.
    CancelMode();
}

void TRuler::EndDragForCommit()
{
    Flags |= CommitRunning;
    CancelWindowMode(Document());
    CancelMode();
    Flags &= static_cast<uint8_t>(~CommitRunning);
}

void TRuler::CommitMargin()
{
    const TRulerMarginKind kind = ModeInfo.MarginKind;
    const uint8_t headerFooter = EditedHeaderFooterKind();
    const TPageParams& shown = State.PageParams;
    int32_t value = ModeInfo.MarginCurrent;
    TPageParams::Slot slot = MarginSlot(kind);
    // An even page of mirrored margins shows the outside margin on the left.
    const bool swapped = shown.Flag(TPageParams::pfMirrorMargins) && (State.Caret.Page & 1) != 0;
    if (swapped && slot == TPageParams::ppLeftMargin)
        slot = TPageParams::ppRightMargin;
    else if (swapped && slot == TPageParams::ppRightMargin)
        slot = TPageParams::ppLeftMargin;
    // The top marker of an edited footer and the bottom one of an edited header move a
    // margin that never goes past the footer or header.
    if (headerFooter == 2 && kind == rkTopMargin && value < shown[TPageParams::ppFooterDistance])
        value = ModeInfo.MarginStart;
    if (headerFooter == 1 && kind == rkBottomMargin && value < shown[TPageParams::ppHeaderDistance])
        value = ModeInfo.MarginStart;
    EndDragForCommit();
    if (value == ModeInfo.MarginStart)
        return;
    TDoc& doc = Document();
    TSectionSettings settings;
    settings.PageParams = KeepAllPageParams();
    settings.PageParams[slot] = value;
    const TTextPosition caret = State.Caret;
    const TTextRange range = ExtendRangeToSections(doc, TTextRange { caret, caret });
    doc.ApplySectionSettings(atThisSection, &range, settings, skPageSetup);
}

void TRuler::CommitIndent()
{
    const TParFormat dragged = ModeInfo.IndentDragged;
    // A click that moved nothing changes nothing, not even a mixed selection's indents.
    const bool changed = !(dragged == ModeInfo.IndentStart);
    const bool right = ModeInfo.IndentKind == ikRight;
    EndDragForCommit();
    if (!changed)
        return;
    TParFormat format = UnsetParFormat();
    if (right) {
        format[TParAttr::RightIndent] = dragged[TParAttr::RightIndent];
    } else {
        format[TParAttr::FirstIndent] = dragged[TParAttr::FirstIndent];
        format[TParAttr::LeftIndent] = dragged[TParAttr::LeftIndent];
    }
    TDoc& doc = Document();
    // The paragraphs change where the user looks: the view stays where it is.
    TPushedFlags steady(doc, { dfNoCaretScroll });
    TPooledFragment selection = doc.CopySelection();
    doc.Perform(TFormatParagraphsRequest {
        .Fragment = selection.get(), .Range = nullptr, .Format = format });
}

void TRuler::CommitTab()
{
    if (!ModeInfo.TabRemoved && ModeInfo.TabCurrent == ModeInfo.TabStart)
        return;
    std::vector<TRulerTabStop> stops = RulerTabStops(State.ParFormat[TParAttr::TabTable]);
    const size_t index = static_cast<size_t>(ModeInfo.TabIndex);
    if (index >= stops.size())
        return;
    const TRulerTabStop dragged = stops[index];
    stops.erase(stops.begin() + static_cast<std::ptrdiff_t>(index));
    if (!ModeInfo.TabRemoved)
        stops.push_back({ ModeInfo.TabCurrent, dragged.Alignment, dragged.Leader });
    ApplyTabStops(stops);
}

void TRuler::ApplyTabStops(const std::vector<TRulerTabStop>& stops)
{
    TDoc& doc = Document();
    const TTabsRequest tabs { .DefaultTabInterval = doc.DefaultTabStop,
                              .TabTableIndex = ShareRulerTabStops(stops) };
    doc.Perform(TFormatTabsRequest { tabs });
    PlayEventSound(RulerTabAddSound);
}

void TRuler::CommitColumns()
{
    TSectionSettings settings;
    settings.Format = State.SectionFormat;
    settings.Format.BreakKind = KeepBreakKind;
    EndDragForCommit();
    TDoc& doc = Document();
    int32_t scope = atThisSection;
    // A selection of whole sections that share their columns takes the change as a whole.
    if (doc.HasSelection() && doc.PositionInSelection(doc.Caret) &&
        doc.GetSelectionSectionFormat().ColumnCount != NotSet && doc.Selection->Count() > 0 &&
        doc.StoryOfParagraph(doc.Selection->Last().End.Paragraph) == 0)
        scope = atSelectedSections;
    doc.ApplySectionSettings(scope, nullptr, settings, skSectionFormat);
}

void TRuler::CancelMode()
{
    ClearAddTabPreview();
    if (Window().DragScroll.Ruler == this)
        Window().DragScroll.Ruler = nullptr;
    if (ModeInfo.Mode == rmNone)
        return;
    HideDragHint();
    ModeInfo.Mode = rmNone;
    if (!(Flags & CommitRunning)) {
        // The markers jump back to the document's values.
        State = TRulerState {};
        UpdateFromDocument();
    }
    EraseGuideLines();
    if (Host().HasMouseCapture())
        Host().ReleaseMouse();
}

void TRuler::LeftButtonDoubleClick(const TMouseInput& input)
{
    const TRulerHit hit = HitTest(input.Point);
    if (hit.Code == rhTabSelector) {
        CycleTabSelector();
        return;
    }
    TCommandManager* commands = GetCommandManager();
    if (!commands)
        return;
    switch (hit.Code) {
    case rhTextArea:
    case rhTabStop:
    case rhOverTextArea:
        if (!Vertical) {
            TVarCommand_Param param;
            param.Value = hit.Tab;
            commands->ExecuteVarCommand(vcTabs, param);
            return;
        }
        break;
    case rhFirstLineIndent:
    case rhLeftIndent:
    case rhLeftAndFirstIndent:
    case rhRightIndent:
        commands->ExecuteCommand(cmParagraphFormat);
        return;
    case rhColumnGap:
    case rhColumnRightEdge:
    case rhColumnGapGrip:
    case rhNextColumnLeftEdge:
        commands->ExecuteCommand(cmColumns);
        return;
    case rhCellBorder:
        commands->ExecuteCommand(cmTableProperties);
        return;
    default:
        break;
    }
    commands->ExecuteCommand(cmPageSettings);
}

void TRuler::RightButtonDown()
{
    CancelWindowMode(Document());
    CancelMode();
}
