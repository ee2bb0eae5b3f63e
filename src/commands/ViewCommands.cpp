#include "commands/ViewCommands.h"

#include "commands/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/ViewCommandParts.h"
#include "commands/ViewServices.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "documents/DuvaveZidu.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"

namespace {

using V = TViewOptions;

// The zoom of 6174; the others fit the page by a zoom kind.
constexpr int32_t FullSizeZoom = 100;
// The key state ZoomAtPoint reads as Ctrl held: steps of 10 percent.
constexpr int32_t ZoomCtrlKey = 8;
constexpr uint8_t HorizontalScrollBarBit = 0x01;
constexpr uint8_t VerticalScrollBarBit = 0x02;

template <class TCall>
void WithMainForm(TCall call)
{
    if (TMainFormServices* mainForm = GetMainForm())
        call(*mainForm);
}

void RequestDocBarRebuild(bool scrollToActive = false)
{
    WithMainForm([=](TMainFormServices& form) { form.RequestDocBarRebuild(scrollToActive); });
}

// The bars are made again and the Document Bar with them.
void RequestBarsRebuild()
{
    WithMainForm([](TMainFormServices& form) { form.RequestToolbarRebuild(); });
    RequestDocBarRebuild();
}

// A maximized window shows only its own document: repainting it is enough. Otherwise
// other windows show the switch as well.
void RepaintForDisplayFlag(TDoc* doc)
{
    if (doc && doc->DocForm && doc->DocForm->IsMaximized()) {
        doc->Repaint();
        return;
    }
    GetDocDispatcher().RefreshAllViews();
}

void ToggleDisplayFlag(TDoc* doc, uint16_t flag)
{
    GetOptions().View.Flags ^= flag;
    RepaintForDisplayFlag(doc);
}

// The bars a view mode remembers: Print Preview has a record of its own.
TViewOptionRecord& ModeRecord(const TDoc* doc)
{
    TOptionsHolder& holder = GetOptionsHolder();
    return doc && doc->PrintPreview ? holder.PreviewView : holder.NormalView;
}

// Each screen element has its live value and its copy in the record of the mode.
struct TScreenElement
{
    uint8_t V::*Live;
    uint8_t TViewOptionRecord::*Stored;
};

constexpr TScreenElement RulerElement { &V::Ruler, &TViewOptionRecord::Ruler };
constexpr TScreenElement VerticalRulerElement { &V::VerticalRuler,
                                                &TViewOptionRecord::VerticalRuler };
constexpr TScreenElement ScrollBarsElement { &V::ScrollBars, &TViewOptionRecord::ScrollBars };
constexpr TScreenElement StatusBarElement { &V::StatusBar, &TViewOptionRecord::StatusBar };

// Flips the bits of the element's value and keeps the new value for the document's mode.
void ToggleScreenElement(const TDoc* doc, const TScreenElement& element, uint8_t bits)
{
    uint8_t& live = GetOptions().View.*element.Live;
    live = static_cast<uint8_t>(live ^ bits);
    ModeRecord(doc).*element.Stored = live;
}

void ToggleModeElement(const TDoc* doc, const TScreenElement& element, uint8_t bits)
{
    ToggleScreenElement(doc, element, bits);
    GetDocDispatcher().RefreshAllViews();
}

void SetToolbars(uint8_t value)
{
    V& view = GetOptions().View;
    const bool autoHideChanges =
        view.Toolbars == V::ToolbarsAutoHide || value == V::ToolbarsAutoHide;
    view.Toolbars = value;
    // The band floats over the frame or takes its place in it again.
    if (autoHideChanges)
        WithMainForm([](TMainFormServices& form) { form.InvalidateToolbarBand(); });
    RequestDocBarRebuild();
}

// Opens the band's zoom list when the toolbars are there to hold it; a band that carries
// none leaves the dialog to do the job.
void OpenZoomList(TCommandManager& manager)
{
    TMainFormServices* form = GetMainForm();
    if (!form || GetOptions().View.Toolbars == 0)
        return;
    if (!form->ActivateBandCommandControl(vcZoom))
        manager.ExecuteCommand(cmShowZoomDialog);
}

void ZoomPreset(TCommandManager& manager, int32_t commandId)
{
    TVarCommand_Param param;
    if (commandId == cmZoom100)
        param.Value = FullSizeZoom;
    else
        param.ZoomMode = static_cast<uint8_t>(commandId - cmZoomPageWidth + 1);
    manager.ExecuteVarCommand(vcZoom, param);
}

// Zooms by one small step about the centre of the view.
void ZoomStep(TDoc* doc, bool zoomIn)
{
    if (doc && doc->DocForm)
        doc->DocForm->ZoomAtPoint(NotSet, NotSet, zoomIn, ZoomCtrlKey);
}

// Shows the Duvave Zidu's window, or closes it when the user sees it: its document is
// only hidden and stays with its bank.
void ToggleDuvaveZiduWindow(TCommandManager& manager)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    if (manager.GetCommandCheckState(cmDuvaveZiduWindow) == csChecked) {
        dispatcher.CloseDoc(*GetDuvaveZidu().Document(), true);
        return;
    }
    dispatcher.OpenDocument(TDocDispatcher::DuvaveZiduPath, DetectDocumentFormatCode, 0);
}

void RunScreenElementCommand(TDoc* doc, int32_t commandId)
{
    switch (commandId) {
    case cmHorizontalRuler:
        ToggleModeElement(doc, RulerElement, 1);
        break;
    case cmVerticalRuler:
        ToggleModeElement(doc, VerticalRulerElement, 1);
        break;
    case cmHorizontalScrollBar:
        ToggleModeElement(doc, ScrollBarsElement, HorizontalScrollBarBit);
        break;
    case cmVerticalScrollBar:
        ToggleModeElement(doc, ScrollBarsElement, VerticalScrollBarBit);
        break;
    case cmStatusBar:
        // The status bar is part of the frame: the views keep their size until the
        // bars are laid out again.
        ToggleScreenElement(doc, StatusBarElement, 1);
        RequestBarsRebuild();
        break;
    default:
        break;
    }
}

bool IsScreenElementCommand(int32_t id)
{
    return id == cmHorizontalRuler || id == cmVerticalRuler || id == cmHorizontalScrollBar ||
           id == cmVerticalScrollBar || id == cmStatusBar;
}

// Toolbars and the Document Bar: options the main window reads when it builds its bars.
bool IsBarCommand(int32_t id)
{
    return InCommandRange(id, cmHideToolbars, cmAutoHideToolbars) ||
           InCommandRange(id, cmToolbarsTop, cmClassicToolbars) || id == cmDocumentBar ||
           InCommandRange(id, cmDocBarEmbedded, cmDocBarRight) || id == cmDocBarFileExtensions ||
           id == cmDocBarSortButtons;
}

void RunBarCommand(int32_t id)
{
    V& view = GetOptions().View;
    if (InCommandRange(id, cmHideToolbars, cmAutoHideToolbars)) {
        SetToolbars(static_cast<uint8_t>(id - cmHideToolbars));
    } else if (InCommandRange(id, cmToolbarsTop, cmToolbarsRight)) {
        view.ToolbarAlign = static_cast<uint8_t>(id - cmToolbarsTop);
        RequestBarsRebuild();
    } else if (id == cmToolBands || id == cmClassicToolbars) {
        // The toolbar manager's current settings follow the style.
        view.ToolbarStyle = static_cast<uint8_t>(id - cmToolBands);
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->ApplyToolbarSettings();
    } else if (id == cmDocumentBar) {
        view.DocBar = view.DocBar ? 0 : 1;
    } else if (InCommandRange(id, cmDocBarEmbedded, cmDocBarRight)) {
        view.DocBarAlign = static_cast<uint8_t>(id - cmDocBarEmbedded);
        RequestBarsRebuild();
    } else if (id == cmDocBarFileExtensions) {
        view.Flags ^= V::vfDocBarFileExts;
        RequestDocBarRebuild();
    } else if (id == cmDocBarSortButtons) {
        view.Flags ^= V::vfDocBarSorted;
        RequestDocBarRebuild(true);
    }
}

bool IsZoomCommand(int32_t id)
{
    return id == cmOpenZoomList || InCommandRange(id, cmZoomPageWidth, cmZoom100) ||
           id == cmZoomOut || id == cmZoomIn ||
           (id == cmShowZoomDialog && GetViewServices().HasZoomDialog());
}

void RunZoomCommand(TCommandManager& manager, TDoc* doc, int32_t id)
{
    if (id == cmOpenZoomList)
        OpenZoomList(manager);
    else if (InCommandRange(id, cmZoomPageWidth, cmZoom100))
        ZoomPreset(manager, id);
    else if (id == cmZoomOut || id == cmZoomIn)
        ZoomStep(doc, id == cmZoomIn);
    else if (id == cmShowZoomDialog)
        GetViewServices().ShowZoomDialog();
}

void RunDisplayFlagCommand(TDoc* doc, int32_t id)
{
    if (id == cmMarginBorders) {
        ToggleDisplayFlag(doc, V::vfMarginBorders);
        return;
    }
    ToggleDisplayFlag(doc, V::vfSpecialSymbols);
    // The clip library draws its previews with the symbols as the documents show them.
    WithMainForm([](TMainFormServices& form) { form.MarkClipPreviewsStale(); });
}

} // namespace

bool TViewCommands::Handles(int32_t commandId) const
{
    return commandId == cmSpecialSymbols || commandId == cmMarginBorders ||
           IsScreenElementCommand(commandId) || IsBarCommand(commandId) ||
           IsZoomCommand(commandId) || commandId == cmDuvaveZiduWindow ||
           commandId == cmFullScreenMode || HandlesPanelCommand(commandId) ||
           HandlesDocumentViewCommand(commandId);
}

void TViewCommands::Execute(TCommandManager& manager, int32_t commandId)
{
    TDoc* doc = GetCommandTargetDocument();
    if (commandId == cmSpecialSymbols || commandId == cmMarginBorders)
        RunDisplayFlagCommand(doc, commandId);
    else if (IsScreenElementCommand(commandId))
        RunScreenElementCommand(doc, commandId);
    else if (IsBarCommand(commandId))
        RunBarCommand(commandId);
    else if (IsZoomCommand(commandId))
        RunZoomCommand(manager, doc, commandId);
    else if (commandId == cmDuvaveZiduWindow)
        ToggleDuvaveZiduWindow(manager);
    else if (commandId == cmFullScreenMode)
        WithMainForm([](TMainFormServices& form) { form.ToggleFullScreen(); });
    else if (HandlesPanelCommand(commandId))
        RunPanelCommand(manager, commandId);
    else if (HandlesDocumentViewCommand(commandId))
        RunDocumentViewCommand(manager, doc, commandId);
    // The main window shows the changed options at once.
    WithMainForm([](TMainFormServices& form) { form.UpdateUI(); });
}
