#pragma once

#include "commandbars/DocBarLayout.h"

#include <cstddef>
#include <cstdint>
#include <span>

class TCommandManager;
class TDoc;
struct TViewOptions;

// Which of the band's thirty toolbars show: the style's own bars, the context bars the
// document calls for, less the ones the user hid; and the band's size and its right to
// hide while the toolbars hide automatically. Pure rules, so that the main window only
// feeds them what it sees.

// What the document under the commands calls for, one flag per context toolbar (the
// footnote flags serve three bars: footnotes, endnotes, or both kinds at once).
struct TToolbarContext
{
    bool HyperlinkHistory { false }; // the history commands can go back or forward
    bool Hyperlinks { false };       // hyperlinks touch the selection
    bool TableOfContents { false };  // a table of contents touches the selection
    bool Index { false };            // an index touches the selection
    bool DocumentProject { false };  // a document project is open
    bool HeaderFooter { false };     // a header or footer is being edited
    bool BulletedList { false };     // the caret's list level is a bullet
    bool NumberedList { false };     // the caret's list level is numbered
    bool SideBySide { false };       // two documents are viewed side by side
    bool Table { false };            // the caret is in a table
    bool Picture { false };          // a picture is selected
    bool HorizontalLine { false };   // a horizontal line is selected
    bool Footnotes { false };        // footnotes touch the selection
    bool Endnotes { false };         // endnotes touch the selection
    bool SectionBreak { false };     // the section break type can be changed
    bool Spotlight { false };        // the Spotlight view is on
    bool PrintPreview { false };     // the document is in Print Preview
    bool DocumentBar { false };      // the Document Bar stands embedded in the band
};

// Everything the set of shown toolbars depends on.
struct TToolbarVisibilityInput
{
    uint8_t ToolbarStyle { 0 }; // 0 tool bands, 1 classic
    bool Customizing { false };
    // The customization asks for every context bar to show while it runs.
    bool ShowAllContextBars { false };
    std::span<const uint8_t> HiddenBars {};
    TToolbarContext Context {};
};

// Bits 0 to 29: the toolbars to show.
uint32_t ComputeVisibleToolbars(const TToolbarVisibilityInput& input);
// Whether a context toolbar (10 to 29) shows in the new mask that the old one lacked, so
// that the band scrolls to its end where such bars stand.
bool ContextToolbarAppeared(uint32_t oldMask, uint32_t newMask);

// The embedded Document Bar's row shows when the Document Bar stands in the band and
// shows by the bar's own rule.
bool IsEmbeddedDocumentBarShown(const TViewOptions& view, const TDocBarShowInput& input);
// The context of the document (nullptr outside documents), asking the command manager
// (when there is one) for what only the commands' enabling can tell.
TToolbarContext CollectToolbarContext(TDoc* doc, TCommandManager* commands);

// The height of a horizontal band of that many rows of buttons, with its frame.
int32_t HorizontalToolbarBandHeight(int32_t rows, int32_t buttonSize, int32_t gap);

// The "Toolbars" option's values.
enum : uint8_t
{
    tsHidden = 0,
    tsShown = 1,
    tsAutoHide = 2,
};

// Whether the toolbars hide automatically: never while they are customized; with the
// auto-hide option; and in full screen when full screen does not keep them.
bool AreToolbarsAutoHidden(const TViewOptions& view, bool fullScreen, bool customizing);
// Whether the band is wanted at all: shown and kept in full screen, auto-hidden, or
// customized.
bool IsToolbarBandWanted(const TViewOptions& view, bool fullScreen, bool customizing);

// Where an auto-hidden band may go away: what holds it is looked at in this order.
struct TBandHideInput
{
    bool Customizing { false };
    bool KeepShown { false }; // the band asked to stay until the next refresh
    bool StartingUp { false };
    bool ApplicationInactive { false };
    bool WindowDisabled { false };
    bool DocumentTracksMouse { false };
    bool BandVisible { false };
    bool BandIdle { true };
    uint8_t ToolbarAlign { 0 }; // 0 top, 1 left, 2 right
    // The cursor, the band and the client area in the window's client coordinates.
    int32_t CursorX { 0 };
    int32_t CursorY { 0 };
    int32_t BandLeft { 0 };
    int32_t BandTop { 0 };
    int32_t BandRight { 0 };
    int32_t BandBottom { 0 };
    int32_t ClientWidth { 0 };
    int32_t FrameWidth { 0 }; // of the window's side border
};

bool ToolbarBandMayHide(const TBandHideInput& input);
