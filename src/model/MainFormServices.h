#pragma once

#include "foundation/CommandNumbers.h"
#include "foundation/Progress.h"
#include "model/Formats.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TDoc;

// A format chosen in the main window for the text typed next, used once.
struct TPendingTypingFormat
{
    enum : uint8_t
    {
        pmNone = 0,
        pmCharFormat = 2, // the set attributes of Format
        pmHighlight = 4,  // the highlight colour picker's colour
        pmColor = 5,      // the text colour picker's colour
    };
    uint8_t Mode { pmNone };
    TCharFormat Format;
    int32_t HighlightColor { ColorAuto };
    int32_t TextColor { ColorAuto };
};

// The main window's mouse tools, set by commands 700-706.
enum TMouseTool : uint8_t
{
    mtNormal = 0,
    mtEasyHand = 1,
    mtFormatBrush = 2,
    mtMagnifier = 3,
    mtHighlight = 4,
    mtFontColor = 5,
    mtFormatPicker = 6, // picks a new format from the document
};

// What the Control Board's pages build again at their next refresh, whatever they find
// there: set by the parts that change what a page shows behind its back.
struct TPanelRefreshFlags
{
    // The clip library's files changed: the Clip Library page reads the library again.
    bool ClipLibraryChanged { false };
    // Its folders changed as well: the page builds its folder tree again.
    bool ClipFoldersChanged { false };
    // The document's styles changed: the Styles page builds its list and tree again.
    bool StylesChanged { false };
    // The document's lists changed: the Lists page builds its list again.
    bool ListsChanged { false };
    // The document's sections changed: the Sections page builds its list and report again.
    bool SectionsChanged { false };
    // The Format Palette's entries changed: its page builds its list again.
    bool PaletteRebuild { false };
    // Only the palette's samples must be drawn again.
    bool PaletteRepaint { false };
};

// What the document engine asks of the main window. The main window lives in the
// user-interface library and registers itself here; the engine never includes it.
class TMainFormServices : public TProgressServices
{
public:
    ~TMainFormServices() override = default;

    // Asks for one refresh of commands, page count and status display at idle time.
    virtual void RequestUpdate() = 0;
    // The full refresh of the user interface, now.
    virtual void UpdateUI() {}
    // Marks the active view as changed by editing or scrolling, for what the main
    // window refreshes at idle time.
    virtual void MarkViewChanged() {}
    // Asks for every document view to be arranged and painted again at idle time.
    virtual void RequestRefreshAllViews() {}
    // Asks the document bar to show the active document again.
    virtual void RequestDocumentBarUpdate() {}
    // Hides the pop-ups that offer completions and corrections while the user types: they
    // belong to the text at the caret and are stale once the selection changes or a
    // command runs.
    virtual void HideTypingPopups() {}
    // While the toolbars are being customised, document windows are not activated.
    virtual bool IsCustomizingToolbars() const { return false; }
    // The document the user works in when the main window is busy with one that is not
    // the active document; nullptr otherwise.
    virtual TDoc* CurrentDoc() const { return nullptr; }
    virtual TPendingTypingFormat PendingTypingFormat() const { return {}; }
    // How many pixels of the document's window the floating command bar covers at its
    // top; 0 when the bar does not float over it.
    virtual int32_t CommandBarOverlap(const TDoc&) const { return 0; }

    // --- Editing operations ---------------------------------------------------------
    // Asks for the active view and its rulers to be repainted at idle time.
    virtual void RequestDeferredRepaint() {}
    // Asks for the document's window to be activated at the next idle moment.
    virtual void RequestActivation(TDoc*) {}
    // Shows a message in place of the status bar's panels and repaints it at once.
    virtual void SetStatusText(const std::string& /*text*/) {}
    // Clears the status bar's message.
    virtual void ClearStatusText() {}
    // Keeps the status bar's message while a quiet step shows its own, then brings it
    // back; the calls come in strict pairs.
    virtual void PushStatusText() {}
    virtual void PopStatusText() {}
    // Typed characters replace the ones after the caret (the Insert key's mode).
    virtual bool IsOvertypeMode() const { return false; }
    // The step (0 to 5) of the spelling indicator's in-progress animation.
    virtual int32_t SpellAnimationPhase() const { return 0; }
    virtual void SetOvertypeMode(bool /*on*/) {}

    // --- Commands ---------------------------------------------------------------------
    virtual uint8_t MouseTool() const { return mtNormal; }
    // Only the mouse-tool commands set the tool: they also store it and refresh the bars.
    virtual void SetMouseTool(uint8_t /*tool*/) {}
    // The idle work moves to the next misspelt word once; pending until it did.
    virtual bool IsNextMisspellingRequested() const { return false; }
    virtual void RequestNextMisspelling() {}
    // Closes the pop-up menu that is open, if any.
    virtual void CloseActivePopupMenu() {}
    virtual bool IsFullScreen() const { return false; }
    // False while a modal dialog runs over the main window.
    virtual bool IsWindowEnabled() const { return true; }

    // --- Generated menus ----------------------------------------------------------------
    // The pixel width of a caption in the menu font, for fitting paths to the menu; 0
    // without a window to measure with.
    virtual int32_t MenuTextWidth(std::string_view /*text*/) const { return 0; }
    // Shows every open document's caption again (DocumentCaptionText), after a save gave
    // one another name or took its marks away.
    virtual void UpdateDocumentCaptions() {}
    // The caption of the document's window; empty when its window has none of its own.
    virtual std::string DocumentWindowCaption(const TDoc& /*doc*/) const { return {}; }
    // Repaints the command-bar band.
    virtual void RepaintCommandBars() {}
    // The reached writing target's panel in its first or second blink colour.
    virtual void SetWritingTargetBlink(bool /*secondPhase*/) {}
    // Opens the drop-down of the band's control of the value command (212100 font,
    // 212200 size) when the band is visible or the toolbars hide automatically.
    virtual void OpenBandValueControl(int32_t /*varCommandId*/) {}
    // Brings the band's control of the command into view and opens it (a value list
    // drops, a menu button drops its menu); false when the band has none to offer, so
    // that the caller runs the command its usual way.
    virtual bool ActivateBandCommandControl(int32_t /*command*/) { return false; }
    // Opens the main menu's item whose accelerator is the letter (A to Z), as Alt with
    // that letter does; false when the menu bar shows no enabled item with it.
    virtual bool OpenMainMenuByAccelerator(char /*letter*/) { return false; }
    // What the greyed menu item or button under the pointer says about itself, shown in
    // the status bar until an empty text takes it away.
    virtual void ShowCommandHint(const std::string& /*text*/) {}

    // --- Display switches ------------------------------------------------------------
    // The Document Bar's buttons are made again at the next refresh (in name order when
    // the sort switch is on); with scrollToActive its next layout first scrolls the
    // active document's button into view.
    virtual void RequestDocBarRebuild(bool /*scrollToActive*/ = false) {}
    // The command bars are built again at the next refresh.
    virtual void RequestToolbarRebuild() {}
    // The program follows the current toolbar settings now: pictures of the button size,
    // the bars and the Document Bar built again, the window refreshed.
    virtual void ApplyToolbarSettings() {}
    // Repaints the band and lays it out again now (it starts or stops hiding by itself).
    virtual void InvalidateToolbarBand() {}
    // The clip library redraws its previews at idle time.
    virtual void MarkClipPreviewsStale() {}
    // The flags that make the Control Board's pages rebuild; nullptr without a board to
    // rebuild.
    virtual TPanelRefreshFlags* PanelRefreshFlags() { return nullptr; }
    // After the options changed: the Clip Library's preview and the current page's list
    // are drawn again.
    virtual void RefreshControlBoardPage() {}
    // Enters full screen, or leaves it and puts the windows back where they were.
    virtual void ToggleFullScreen() {}
    // The one method the main window's 150 ms subscriber timer calls (a pop-up's auto-repeat);
    // an empty function clears it. The timer runs only while one is set.
    virtual void SetTickSubscriber(std::function<void()> /*subscriber*/) {}
};

// The commands whose hot keys open their control on the toolbars rather than run: the
// zoom, style, font and size lists and the menu buttons of paragraph spacing, section
// breaks and tables.
inline constexpr int32_t BandControlCommands[] = {
    vcZoom,
    vcStyle,
    vcFontName,
    vcFontSize,
    cmSpacingMenuButton,
    cmChangeSectionBreak,
    cmInsertItem,
    cmSelectItem,
    cmCellAlignment,
};
bool IsBandControlCommand(int32_t command);

// The main window, or nullptr before it exists and after it is gone.
TMainFormServices* GetMainForm();
// Installs the main window, and with it the progress display (GetProgress).
void SetMainForm(TMainFormServices* mainForm);
// The main window's mouse tool; the normal tool while there is no main window.
uint8_t CurrentMouseTool();
