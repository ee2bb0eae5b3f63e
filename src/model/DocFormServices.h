#pragma once

#include "platform/Region.h"

#include <cstdint>
#include <functional>
#include <string>

class TCompoundFragment;
class TDeviceContext;
class TDocFormCore;

// The window's state bits of the mouse-tracking modes in which the user drags; the
// narrow set leaves some of them out. Which mode each bit stands for is the window's
// own affair.
inline constexpr uint32_t DocFormTrackingStates = 0x141A84;
inline constexpr uint32_t DocFormTrackingStatesNarrow = 0x41A04;

enum class TScrollBarKind
{
    Horizontal,
    Vertical,
};

// What the document engine asks of a document's window. The window lives in the
// user-interface library and hands itself to its document (TDoc::DocForm); the engine
// never includes it. Coordinates are window (client) pixels.
class TDocFormServices
{
public:
    virtual ~TDocFormServices() = default;

    // The window's own logic: its keys, typed characters and state.
    virtual TDocFormCore* FormCore() { return nullptr; }

    // --- Layout ------------------------------------------------------------------
    virtual TPixelRect ClientRect() const = 0;
    // Shows or hides the rulers and scroll bars for the document's view mode and zoom.
    virtual void ArrangeControls(const TPixelRect& clientRect) = 0;
    // Recomputes the part of the client area that shows the document: the document's
    // ViewRect.
    virtual void SetViewRect(const TPixelRect& clientRect) = 0;
    // Sets a scroll bar's maximum and large change without the window reacting to the
    // change as a scroll.
    virtual void SetScrollBarRange(TScrollBarKind kind, int32_t maximum, int32_t largeChange) = 0;
    // Sets the scroll bars' page sizes to the view's width and height.
    virtual void UpdateScrollPageSizes() = 0;
    // Moves the scroll bars' thumbs to the document's scroll origin, again without
    // the window taking it as a scroll.
    virtual void UpdateScrollBars() = 0;
    virtual void RefreshRulers() = 0;
    // The horizontal ruler only, when it is shown.
    virtual void RefreshHorizontalRuler() = 0;
    // The rulers drawn again from what they show now, without reading the document: the
    // tab selector, which all windows share, changed.
    virtual void RepaintRulers() {}

    // --- Painting ----------------------------------------------------------------
    // Moves the pixels of the view by (dx, dy); the area uncovered waits for painting.
    virtual void ScrollWindow(int32_t dx, int32_t dy) = 0;
    // Paints what waits for painting, now.
    virtual void UpdateWindow() = 0;
    // Runs paint with a context on the window, clipped to clip, now. A window can only
    // be drawn on at its own times, so the drawing is handed to it.
    virtual void PaintNow(const TRegion& clip,
                          const std::function<void(TDeviceContext&)>& paint) = 0;
    // Asked before the document paints the view (fragment nullptr) or a fragment's lines
    // on the window: true when the window takes the paint over and has it done later, once
    // for everything that asked meanwhile (while it takes a run of keys).
    virtual bool DeferPaint(const TCompoundFragment* /*fragment*/) { return false; }

    // --- Caret and feedback ------------------------------------------------------
    virtual void HideCaret() = 0;
    // Places the system caret at the caret's coordinates, computed again.
    virtual void ShowCaret() = 0;
    // Decides again whether the caret may be shown.
    virtual void UpdateCaretAllowed() = 0;
    // Creates and shows the caret again.
    virtual void RecreateCaret() = 0;
    // The view draws the caret itself (InvertCaret); the window only keeps its size and
    // where it stands in the client area, and blinks it while it has the focus.
    virtual bool HasFocus() const { return false; }
    virtual void CreateCaret(int32_t /*width*/, int32_t /*height*/) {}
    virtual void DestroyCaret() {}
    virtual void SetCaretPos(TPixelPoint /*point*/) {}
    // Draws the caret, without blinking, while the window lacks the focus: a tool window
    // that moves the caret (Go To) keeps it in sight while it has the focus itself.
    virtual void ShowCaretWithoutFocus(bool /*shown*/) {}
    // The padding of the window's themed border, kept free below a caret scrolled into view.
    virtual int32_t BorderPadding() const { return 0; }
    virtual void CancelDragFeedback() = 0;
    // Ends any mouse capture or tracking mode of the window.
    virtual void CancelMode() = 0;

    // --- Window state ------------------------------------------------------------
    // The state bits that DocFormTrackingStates selects from; a window that tracks no
    // mouse keeps none.
    virtual uint32_t StateBits() const { return 0; }
    // One of the two rulers is being dragged.
    virtual bool IsRulerDragging() const { return false; }
    virtual bool IsShowing() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool IsMaximized() const = 0;
    // Back from minimized to the normal size.
    virtual void Restore() = 0;
    virtual void Maximize() = 0;
    // On top of the other document windows.
    virtual void BringToFront() = 0;
    // The window carries the mark of the "Minimize all" command that minimized it; a
    // window the command cannot minimize never does.
    virtual bool IsMinimizedByMinimizeAll() const { return false; }

    // --- The window's own logic, for commands ------------------------------------
    // The window's close question (it offers to save changes); false keeps the window and
    // the document. A window without a question of its own lets its document go.
    virtual bool CloseQuery() { return true; }
    // Gives the keyboard focus to the document's view.
    virtual void FocusView() {}
    // Zooms one step in or out about a client point (x NotSet: the view's centre); key
    // flags as the zoom tool takes them: 8 Ctrl (steps of 10), 4 Shift (steps of 100).
    virtual void ZoomAtPoint(int32_t /*x*/, int32_t /*y*/, bool /*zoomIn*/, int32_t /*keyFlags*/) {}
    // Types the character that Alt with the numeric keypad's digits names.
    virtual void InsertCharByCode(const std::string& /*codeText*/) {}
    // The hints of the browse buttons show the hot keys of their commands again, after the
    // keys changed.
    virtual void UpdateNavButtonHints() {}

    // --- Spelling ----------------------------------------------------------------
    // Whether the word at the caret is misspelt or doubled; the caret then stays on it,
    // otherwise it is put back.
    // Stand-in until the spell checker is built: no word is misspelt.
    virtual bool SelectMisspeltWordAtCaret() { return false; }
    // Opens the window's context menu at the caret, as the keyboard's menu key does.
    // Stand-in until live checking is built: shows nothing.
    virtual void PopupContextMenuAtCaret() {}
};
