#pragma once

#include "docwindow/DocFormDrags.h"
#include "docwindow/DocFormFlags.h"
#include "docwindow/DocFormOleDrop.h"
#include "docwindow/HitTest.h"
#include "docwindow/LinkHints.h"
#include "docwindow/MouseInput.h"
#include "docwindow/TableMarker.h"
#include "docwindow/WheelInput.h"
#include "foundation/KeyInput.h"
#include "layout/CaretKeys.h"
#include "platform/Region.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TCompoundFragment;
class TDoc;
class TRuler;

// What the document window's logic asks of its widgets beyond what the engine asks of
// them (TDocFormServices): placing controls, the hint window, the screen.
class TDocFormHost
{
public:
    virtual ~TDocFormHost() = default;

    // The width in pixels of a line of text in the hint window's font.
    virtual int32_t HintTextWidth(const std::u16string& text) const = 0;
    // The width of the screen the window is on.
    virtual int32_t ScreenWidth() const = 0;
    // Shows the thumb-tracking hint with the text (an empty text hides it).
    virtual void ShowThumbHint(const std::u16string& text) = 0;
    virtual void HideThumbHint() = 0;
    // Has the rectangle (client pixels) painted again, with the overlays shown there, such
    // as the middle-button origin mark.
    virtual void InvalidateClientRect(const TPixelRect& /*rect*/) {}

    // --- Mouse
    // The window takes the mouse until its mode is cancelled.
    virtual void CaptureMouse() {}
    // The window takes the keyboard focus without scrolling the caret into view.
    virtual void TakeFocus() {}
    // The desktop's double-click time, milliseconds.
    virtual int32_t DoubleClickTime() const { return 500; }
    // Drags the selected text out of the window to other windows and programs, and says
    // how the drag ended; the window's own moves stay away meanwhile (dwSourceDragRuns).
    virtual TTextDragOutcome DragTextOut() { return TTextDragOutcome::Cancelled; }
};

// Which of the window's controls show (ArrangeControls).
struct TDocFormControls
{
    bool Ruler { false };
    bool VerRuler { false };
    bool VerScrollBar { false };
    bool NavPanel { false };
    bool HorScrollBar { false };
};

// The pixel sizes of the controls: the rulers' thickness and the system scroll bar's.
struct TDocFormMetrics
{
    int32_t RulerSize { 24 };
    int32_t ScrollBarExtent { 16 };
};

// Where the controls go in the client area.
struct TDocFormBounds
{
    TPixelRect Ruler;
    TPixelRect VerRuler;
    TPixelRect HorScrollBar;
    TPixelRect VerScrollBar;
    TPixelRect NavPanel;
};

// What closing a document's window asks first.
enum class TCloseQuestion
{
    Refuse,  // the window stays (toolbars are being customised)
    Agree,   // closes without a question
    AskSave, // "Document ... has been modified. Save changes?"
};

// The document window's behaviour without widgets: its state, the arithmetic of its
// controls and view, the caret's rules, the keys and typed characters, inserting a
// character by its code, the thumb-tracking hint, and what the mouse's selections and
// drags decide (DocFormSelection.cpp, DocFormDrags.cpp). The Qt window (TDocForm and its view)
// turns its events into calls of this class and draws what it decides.
class TDocFormCore
{
public:
    TDocFormCore(TDoc& doc, TDocFormHost& host);

    TDoc& Document() const { return m_doc; }
    TDocFormHost& Host() const { return m_host; }

    uint32_t Flags { 0 };
    bool Flag(TDocFormFlag bit) const { return (Flags & bit) != 0; }
    void SetFlag(TDocFormFlag bit, bool on) { Flags = on ? Flags | bit : Flags & ~bit; }

    // The guard of almost every handler: the application runs on, the window has its
    // document and the document its window.
    bool IsUsable() const;
    // The window is being destroyed: from here on no handler acts.
    void BeginDestroy() { m_destroying = true; }

    // --- Controls, view rectangle and coordinates -----------------------------------
    TDocFormControls VisibleControls() const;
    TDocFormBounds ControlBounds(const TPixelRect& clientRect, const TDocFormControls& controls,
                                 const TDocFormMetrics& metrics) const;
    TPixelRect CalcViewRect(const TPixelRect& clientRect, const TDocFormControls& controls,
                            const TDocFormMetrics& metrics) const;
    TPixelPoint ClientToDoc(TPixelPoint point) const;
    TPixelPoint DocToClient(TPixelPoint point) const;
    // Clips the rectangle (client pixels) to the view; false when nothing is left.
    bool IntersectWithView(TPixelRect& rect) const;

    // --- Scroll bars and the thumb hint -----------------------------------------------
    void HorScrollBarChange(int32_t position);
    void VerScrollBarChange(int32_t position, int32_t maximum);
    void ShowThumbHint(int32_t thumbPosition);
    void HideThumbHint();

    // --- Caret -------------------------------------------------------------------------
    bool CanShowCaret() const;
    bool UpdateCaretAllowed();

    // --- Closing --------------------------------------------------------------------------
    TCloseQuestion CloseQuestion() const;
    // "Document ... has been modified. Save changes?" with the document's name.
    std::string SaveQuestionText() const;
    // The whole decision of the window's close query: asks when CloseQuestion says so and
    // saves on Yes; false keeps the window and the document.
    bool FormCloseQuery();

    // --- Keys and typed characters ------------------------------------------------------
    void CNKeyDown(TKeyInput& key);
    void WMKeyDown(TKeyInput& key);
    void WMKeyUp(TKeyInput& key);
    // A typed character (key text or an input method's commit, one code point).
    void CNChar(TKeyInput& key);
    // A character an input method committed.
    void ImeChar(char32_t character);
    void WMSysKeyDown(TKeyInput& key);
    void WMSysKeyUp(TKeyInput& key);
    void WMSysChar(TKeyInput& key);
    // Whether a step of typing undoes together with the step before it.
    enum class TJoin
    {
        No,
        Yes,
    };

    // Inserts a character given by its code as Alt+numpad, the input method or an
    // unrepresentable typed character give it: "X" hexadecimal, "0" the font's code page,
    // "00" Unicode, no "0" the OEM code page.
    void InsertCharByCode(const std::string& codeText);

    // --- Wheel, middle-button scrolling and hints (DocFormWheel.cpp) -------------------
    // Scrolls the view or zooms by the notches the wheel has turned so far: deltas gather
    // until they make a notch, so that touchpads and fine wheels do not scroll a step each.
    void WMMouseWheel(const TWheelInput& wheel);
    // Middle-button scrolling around the origin (client pixels) starts: the mark shows.
    void StartMiddleAutoscroll(TPixelPoint origin);
    // The mode ends (the window's cancel mode clears its state bit): the mark goes.
    void EndMiddleAutoscroll();
    // One tick of middle-button scrolling with the pointer at the client point; whether the
    // view moved.
    bool AutoscrollTick(TPixelPoint pointer);
    TAutoscrollDirection AutoscrollDirection(TPixelPoint pointer) const;
    TPixelPoint AutoscrollOrigin() const { return m_autoscrollOrigin; }
    // The mark's square in client pixels, and whether it is shown.
    TPixelRect AutoscrollOriginRect() const;
    bool IsAutoscrollOriginDrawn() const { return m_autoscrollOriginDrawn; }
    void DrawAutoscrollOrigin();
    void EraseAutoscrollOrigin();
    // The hint of the client point, when the window gives one now. capturedElsewhere: another
    // window holds the mouse.
    TDocHint CMHintShow(TPixelPoint point, bool capturedElsewhere);

    // --- Mouse buttons (DocFormMouse.cpp, DocFormClicks.cpp, DocFormDoubleClick.cpp,
    //     DocFormButtonUp.cpp) ----------------------------------------------------------
    // The start every button handler shares: feeds the entropy pool, hides the typing
    // pop-ups; false when the handler stops there (toolbars customised, window unusable).
    bool ButtonPrologue(const TMouseInput& mouse);
    // What the button-down handlers do next: ends a multiple selection's overtype, hides
    // the floating bar's band, forgets the search origin, ends a selection preview and
    // takes the focus. The caller keeps a TButtonDownHold for the rest of its handler.
    void ButtonDownPreliminaries();
    // Kept by a button-down handler for its whole run: the caret it places counts as the
    // user's, and the Spotlight waits for the button's release before it follows the caret.
    class TButtonDownHold
    {
    public:
        explicit TButtonDownHold(TDoc& doc);
        ~TButtonDownHold();
        TButtonDownHold(const TButtonDownHold&) = delete;
        TButtonDownHold& operator=(const TButtonDownHold&) = delete;

    private:
        TDoc& m_doc;
    };
    // What lies under the client point for this window's state; stories limits the
    // story areas that can be hit (0: any).
    TDocHitInfo HitTestAt(TPixelPoint point, TAreaKinds stories = 0) const;
    // The keyboard's goal column and page-step rectangle are forgotten.
    void ForgetKeyboardGoal() { m_movement.ForgetGoalColumn(); }

    void WMLButtonDown(const TMouseInput& mouse);
    void WMLButtonDblClk(const TMouseInput& mouse);
    void WMLButtonUp(const TMouseInput& mouse);
    // Whether the window shows the context menu of the point now (the widgets decide
    // and show it, ShowDocContextMenu).
    bool WMRButtonDown(const TMouseInput& mouse);
    void WMRButtonUp(const TMouseInput& mouse);
    void WMRButtonDblClk(const TMouseInput& mouse);

    // --- Mouse moves (DocFormMouseMove.cpp, DocFormHeldSelection.cpp) ------------------
    // Follows the pointer: the selection, drag or tool it moves, and the cursor it shows
    // (a name of CursorNames.def or a system cursor's; empty: the cursor stays).
    std::string_view WMMouseMove(const TMouseInput& mouse);
    // The selection of the held button grows to the point by the selection unit.
    void ExtendHeldSelection(const TMouseInput& mouse);

    // What the last click left for the gesture that goes on.
    TMouseClick Click;

    // --- Mouse selections (DocFormSelection.cpp) ------------------------------------
    // Whether Ctrl adds the new range to a multiple selection.
    enum class TAddRange
    {
        No,
        Yes,
    };
    // The caret to the position without scrolling; the selection stays.
    void MoveCaretTo(TTextPosition position);
    // Extends the selection from the document's anchor to the position: character by
    // character, or by whole words with "SelWholeWords" on or after a double click.
    void ExtendSelectionTo(TTextPosition position, TAddRange add = TAddRange::No);
    // Makes the block selection's end the given one and selects the block line by line.
    void SelectBlock(const TBlockEnd& end);
    // Whether the paragraph can take part in the block: it and the block's anchor both
    // lie outside tables, or both in the same cell.
    bool BlockSameTableCell(int32_t paragraph);
    // Selects list paragraphs by their labels: granularity 1 the paragraph, 2 its list
    // level, 3 its whole list; a toggled paragraph (NoParagraph: none) joins or leaves
    // the current label selection.
    void SelectListParagraphs(TTextPosition position, int32_t granularity, int32_t toggle);

    // --- Drags and their feedback (DocFormDrags.cpp) ---------------------------------
    // The Easy Hand tool: the pointer (client pixels) grabs the page and pans the view,
    // never past the document's edges.
    void StartHandPan(int32_t x, int32_t y);
    void HandPanMove(int32_t x, int32_t y);
    // The cells beside the dragged column boundary in the row.
    TBoundaryCells FindBoundaryCells(const TTableRow& row) const;
    // The sound of a starting drag and the status text that says what a drop does.
    void ShowDragStatus(const TOleDragFacts& ole = {});
    // The resize frame follows the pointer (client pixels).
    void UpdateObjectResize(int32_t x, int32_t y);
    // The frame shows or goes; the view paints it when Drawn is set.
    void XorObjectFrame();
    // The resize frame in client pixels.
    TPixelRect ObjectFrameInClient() const;
    // The table guide follows the pointer (client pixels), snapped.
    void UpdateTableDragGuide(int32_t x, int32_t y);
    void XorTableDragGuide();
    // Where the guide stands now.
    TTableGuideShape TableGuideInClient() const;
    // The zoom tool at a client point (x NotSet: the view's centre); key flags: 8 Ctrl
    // (steps of 10), 4 Shift (steps of 100), else steps of 25.
    TZoomToolRequest ZoomToolRequest(int32_t x, int32_t y, bool zoomIn, int32_t keyFlags) const;
    void ZoomAtPoint(int32_t x, int32_t y, bool zoomIn, int32_t keyFlags);
    // Takes every piece of drag feedback off the screen.
    void CancelDragFeedback();

    // --- Table drags and what the drags commit (DocFormTableDrag.cpp, DocFormDragCommit.cpp)
    // A button-down on a table's handle or a cell border (client pixels; Shift and Ctrl as
    // at the press) sets up the table drag and shows its first guide; false when there is
    // nothing to drag.
    bool StartTableDrag(const TDocHitInfo& hit, int32_t x, int32_t y, bool shift, bool ctrl);
    // The resized picture takes the frame's scales (one operation, only when they
    // change); a picture without a size of its own refuses the resize.
    void CommitObjectResize();
    // The table drag's rows take the guide's values in one operation: the table moved or
    // resized, a row's height, or a column boundary moved in the mode the keys at the
    // release choose (Shift, Ctrl). Nothing when the guide never left the start.
    void CommitTableDrag(bool shift, bool ctrl);

    // Selected text dragged inside the window is released: a drop inside the selection
    // only removes the selection; a drop at the drop caret moves the text there (copies
    // with DragCopies) unless notes forbid it; a click on a multiple selection without a
    // drag takes the clicked range (clickedCharacter; nullptr for none) out of it.
    void CommitTextDrag(const TTextPosition* clickedCharacter);

    // --- Drag autoscroll (DocFormDragScroll.cpp) ------------------------------------------
    // Every drag move (client pixels, Ctrl held): the autoscroll timer runs
    // (dwAutoscrollTimer) while the pointer is outside the view shrunk by 10 pixels, or,
    // for a drag of the ruler, beyond that ruler's ends.
    void CheckDragAutoscroll(TPixelPoint pointer, bool ctrl, const TRuler* ruler = nullptr);
    // A tick of the autoscroll timer scrolls by 5/9 of the pointer's overshoot (a text drag
    // only after 200 ms, a table drag not far past its guide's limits) and answers the
    // move the window then sends itself; nothing when the view stays.
    std::optional<TDragScrollMove> DragAutoscrollTick();

    // --- Hovering over tables (DocFormMouseCursor.cpp) -------------------------------------
    // The table and insertion marker under the pointer become the document's current ones
    // unless the window tracks the mouse; true when they changed and the view was asked to
    // repaint (their handles and markers come or go).
    bool UpdateHoverTable(const TDocHitInfo& hit);
    // The insertion marker shown now.
    const TTableMarker& ShownTableMarker() const { return m_shownMarker; }

    // The key-downs since the last key-up: above 1 while a key auto-repeats.
    int32_t KeyDownCount() const { return m_keyDownCount; }

    // The drag records; the button-down handlers set them up.
    TWordExtension WordExtension;
    TBlockSelection Block;
    THandPan HandPan;
    TObjectResize ObjectResize;
    TTableDrag TableDrag;
    TDragScroll DragScroll;

private:
    TDoc& m_doc;
    TDocFormHost& m_host;
    bool m_destroying { false };

    // Caret movement by key, with the goal column and the page-up/down rectangle.
    TKeyMovement m_movement;
    int32_t m_lastKeyDown { 0 };
    int32_t m_keyDownCount { 0 };
    int32_t m_lastSoundKey { 0 };
    int32_t m_failedSounds { 0 };

    // The thumb-tracking hint: the page shown and its text. The widest hint of the drag is
    // the hint window's to keep.
    int32_t m_thumbHintPage { NotSet };
    std::u16string m_thumbHintText;

    // --- Layout, hint, caret, closing
    // The document is wider than the view, so that the horizontal bar is of use.
    bool DocumentWiderThanView() const;
    // Save from the close question: true only when the document was saved.
    bool SaveForClose();

    // --- Keys
    // Steps of CNKeyDown; the steps that return bool say whether they ended it.
    void KeyDownPreliminaries(const TKeyInput& key);
    bool TableOrListKey(const TKeyInput& key);
    bool ListLevelKey(const TKeyInput& key);
    bool MovementKey(const TKeyInput& key);
    bool LockKey(const TKeyInput& key);
    // A long search, replacement or analysis runs: the keys wait (its Esc is a hot key).
    static bool CommandsBusy();
    // Runs the command when it is enabled; whether it ran.
    static bool RunCommand(int32_t commandId);
    void EscapeKey();
    // Steps of CNChar: one character of the typing code page, typed at the caret or at
    // every place of a multiple selection being overtyped.
    void TypeCharacter(uint8_t character);
    void TypeAtCaret(uint8_t character, TJoin join);
    // Whether a warning sounded.
    bool PlayWarningSound(uint8_t character);
    void PlayKeystrokeSound();
    // A place where the typed character went in.
    struct TTypedPlace
    {
        TJoin Join { TJoin::No };
        // Of the places of an overtyped multiple selection only the last plays sounds.
        bool Last { true };
        // A word was being typed when the key came; the editing step forgets it.
        bool WordWasTracked { false };
    };
    // What follows the step that typed the character: AutoCorrect, spelling as you type,
    // then word completion.
    void AfterTypedStep(uint8_t character, const TTypedPlace& place);
    // A word character goes on with the word being typed, which no check judges yet; a
    // separator ends it, and it is checked at once.
    void SpellTypedCharacter(uint8_t character, const TTypedPlace& place);
    void CheckWordBeforeCaret();
    // A finished word the check left unmarked is learnt for word completion.
    void LearnFinishedWord(const TTextSpan& word);
    void AskAboutBlockedSounds();

    // --- Mouse selections
    // The word around the position as a range, empty at the position when the position
    // stands at the word's edge facing toward.
    TTextRange WordTowards(const TTextPosition& position, const TTextPosition& toward);
    // Step 6 of word-wise extension: inside the word the pointer is in, the range ends at
    // the pointer unless the pointer entered that word moving away from the anchor.
    void KeepPointerInsideWord(TTextRange& range, const TTextPosition& pointer,
                               const TTextPosition& anchor, const TTextRange& pointerWord) const;
    // The list paragraphs that the selected ranges touch, each once.
    std::vector<int32_t> SelectedListParagraphs() const;
    void CollectListMates(std::vector<int32_t>& paragraphs, int32_t paragraph,
                          int32_t granularity) const;

    // --- Drags
    // The column boundaries of the table's rows that a border drag leaves alone, which
    // the dragged boundary snaps to.
    std::vector<int32_t> OtherRowsColumnPositions() const;
    // Steps of DragAutoscrollTick: the scroll by the pointer's overshoot past the dragged
    // ruler's ends or the view's edges.
    void RulerScrollStep(const TRuler& ruler, int32_t& dx, int32_t& dy) const;
    void ViewScrollStep(int32_t& dx, int32_t& dy) const;
    void KeepTableDragInView(TPixelPoint& origin) const;
    void RedrawDragFeedback();
    // Steps of CommitTextDrag.
    bool DropInsideSelection(const TTextPosition& drop) const;
    void DropSelectionAt(const TTextPosition& drop);
    void DeselectClickedRange(const TTextPosition& clicked);
    // Steps of StartTableDrag by what was grabbed.
    bool StartTableHandleDrag(bool move);
    bool StartRowBorderDrag(TCellBox* borderCell);
    bool StartColumnBorderDrag(TCellBox* borderCell, uint8_t borderKind, bool shift, bool ctrl);
    // Per table row, whether it meets a selection of whole cells; empty when there is none
    // in this table.
    std::vector<bool> RowsMeetingSelection(const std::vector<TTableRow*>& table);
    // Steps of CommitTableDrag: new contents for the copies of the drag's rows.
    void CommitColumnBorder(std::vector<TTableRow>& rows, bool shift, bool ctrl);
    void CommitRowBorder(std::vector<TTableRow>& rows);
    // Per row of the drag, the cells the selection covers; whether it is of whole cells
    // of the drag's table.
    bool SelectedCellsOfRows(std::vector<std::vector<bool>>& cells);
    int64_t m_lastKeyTick { 0 };

    // --- Mouse moves (DocFormMouseMove.cpp, DocFormHeldSelection.cpp)
    // Steps of WMMouseMove over a text position or while a drag follows the pointer; a
    // step that changes the text hit-tests again into hit.
    void CountMoveAfterClick(const TMouseInput& mouse);
    void FollowPointer(const TMouseInput& mouse, TDocHitInfo& hit);
    // Selected text dragged with the held button: inside the window the drop caret follows
    // the pointer, out of it the text goes to other windows and programs.
    void DragSelectedText(const TMouseInput& mouse, TDocHitInfo& hit);
    bool InsideTextDragArea(const TMouseInput& mouse) const;
    void MoveDropCaret(const TDocHitInfo& hit);
    // The nearer end of the word at the drop position, when whole words are dragged.
    TTextPosition SnapDropToWordEnd(const TTextPosition& drop);
    void InvalidateDropCaret();
    void DragTextOutOfWindow();
    void DeleteDraggedText();
    // Steps of ExtendHeldSelection by selection unit; the anchor stays where the click put
    // it unless the pointer leaves the anchor's table.
    void SelectKeepingAnchor(const TTextRange& range, bool backwards, TAddRange add);
    void ExtendByCharacters(const TTextPosition& position, TAddRange add);
    void ExtendBySentences(const TTextPosition& position);
    void ExtendByLines(const TTextPosition& position, TAddRange add);
    void ExtendByParagraphs(const TTextPosition& position, TAddRange add);
    void ExtendByCells(const TTextPosition& position, TAddRange add);
    void ExtendByColumns(const TTextPosition& position, TAddRange add);
    void ExtendByRows(const TTextPosition& position, TAddRange add);

    // --- Left button down (DocFormClicks.cpp)
    // Whether the press runs again after it moved editing to another header or footer.
    enum class TRunAgain
    {
        No,
        Yes,
    };
    // The press comes within the double-click time after the last double click.
    bool IsTripleClick(const TMouseInput& mouse) const;
    // The mouse tools that act at the press; true when the tool took it.
    bool ToolClick(const TMouseInput& mouse);
    // The rules of the press by what lies under the pointer.
    TRunAgain ClickOnHit(const TMouseInput& mouse, bool triple);
    bool TableZoneClick(const TDocHitInfo& hit, TPixelPoint point, bool triple);
    // The twips of the cell's row under the client point (0 at the rows' origin), for
    // the column there.
    int32_t RowTwipsAt(const TCellBox& cell, TPixelPoint point) const;
    // The insertion marker under the pointer becomes the shown one and the document's
    // table-insertion request; a row or column is inserted there.
    void InsertAtShownMarker(const TDocHitInfo& hit);
    // The header or footer of the page under the pointer is edited instead; true when
    // editing moved.
    bool MoveHeaderFooterEdit(const TDocHitInfo& hit);
    void StartBlockSelection(const TDocHitInfo& hit);
    // The rules of a press on text, with the click sound played.
    void TextClick(const TDocHitInfo& hit, const TMouseInput& mouse, bool triple);
    // Ctrl alone: the press adds to or takes from a multiple selection; false when it
    // was left to the other rules.
    bool CtrlClick(const TDocHitInfo& hit, TPixelPoint point, bool triple);
    void CtrlZoneClick(const TDocHitInfo& hit, TPixelPoint point, bool triple);
    void ShiftClick(const TDocHitInfo& hit);
    void SelectionBarClick(const TDocHitInfo& hit, bool ctrl, bool triple);
    void PlainClick(const TDocHitInfo& hit, const TMouseInput& mouse, bool triple);
    // The selection becomes the set (fitted to tables, repainted, formats refreshed).
    void ReplaceSelection(const TCompoundFragment& set);
    // The saved selection takes the set in or, holding it wholly already, gives it up;
    // true when it was added.
    bool ToggleInSavedSelection(const TCompoundFragment& set);
    // A range joins the saved selection; the anchor goes to its start.
    void AddToSavedSelection(const TTextRange& range);
    // The caret to the position with the selection removed, not scrolled; the anchor there.
    void PlaceCaret(const TTextPosition& position);
    // The held button goes on selecting in the unit.
    void StartSelecting(uint8_t unit);
    // A press on a resize handle of the selected picture starts resizing it: the frame
    // shows at the picture, pointer in client pixels.
    void StartObjectResize(const TDocHitInfo& hit, TPixelPoint pointer);

    // --- Double click and the button releases (DocFormDoubleClick.cpp, DocFormButtonUp.cpp)
    // The zoom tool's step at the pointer, finer with Ctrl or coarser with Shift.
    void ZoomAtPointer(const TMouseInput& mouse, bool zoomIn);
    // Steps of WMLButtonDblClk by what lies under the pointer.
    void DoubleClickAt(const TDocHitInfo& hit, const TMouseInput& mouse);
    bool ToggleHeaderFooterAt(const TDocHitInfo& hit, TPixelPoint point);
    void DoubleClickTableZone(const TDocHitInfo& hit, bool ctrl);
    void DoubleClickSelectionBar(const TDocHitInfo& hit, bool ctrl);
    void DoubleClickPicture(const TDocHitInfo& hit);
    // Whether the double click was on a symbol or a note mark and went there.
    bool DoubleClickSymbol(const TDocHitInfo& hit);
    bool DoubleClickNoteMark(const TDocHitInfo& hit);
    void DoubleClickWord(const TDocHitInfo& hit, bool ctrl);
    // Selects the range, added to a multiple selection (saved first) with Ctrl.
    void SelectDoubleClicked(const TTextRange& range, bool add);
    // The held button goes on selecting in the unit.
    void HoldSelection(uint8_t unit);
    // Steps of WMLButtonUp; states: the window's state bits at the release.
    bool FollowLinkAtRelease(const TDocHitInfo& hit, const TMouseInput& mouse);
    void CommitAtRelease(uint32_t states, const TDocHitInfo& hit, const TMouseInput& mouse);
    void ApplyToolAtRelease(uint32_t states);

    TTableMarker m_shownMarker;

    // --- Wheel and middle-button scrolling
    // The part of a notch turned so far, signed as the turn.
    int32_t m_wheelRemainder { 0 };
    void ScrollByWheelNotch(const TWheelInput& wheel, int32_t direction);
    TPixelPoint m_autoscrollOrigin;
    bool m_autoscrollOriginDrawn { false };

    // --- drop target (DocFormOleDrop.cpp) ---
public:
    // A drag from another window or program comes over the window, moves over it, leaves
    // it or is dropped; each answers the effect a drop has now (deNone: refused). Over the
    // window the drag gives the feedback of a text drag inside it: drop caret, status
    // text and autoscroll. A drop pastes, inserts the clip or the files at the drop caret;
    // an exception leaves it only after every flag, muted sound and binding it set up
    // was undone.
    uint8_t OleDragEnter(const TDropInput& drop);
    uint8_t OleDragOver(const TDropInput& drop);
    void OleDragLeave();
    uint8_t OleDrop(const TDropInput& drop);
    // What the drag over the window carries, for the status texts.
    TOleDragFacts DropFacts;

private:
    // The window's own selection, dragged out, comes back over it.
    bool IsOwnTextDrag() const;
    void OwnTextDragOver(const TDropInput& drop);
    uint8_t DropOwnText(const TDropInput& drop);
    // Steps of OleDrop: the data go in at the caret by their kind; each answers whether
    // something went in.
    bool InsertDroppedData(const TDropInput& drop);
    bool PasteDroppedData();
    bool InsertDroppedFiles(const TDropInput& drop);
    TDropTargetState m_dropTarget;

    // --- word completion (DocFormRoduzIdod.cpp) ---
    // The candidates for the text before the caret shown, or the pop-up hidden.
    void OfferCompletion();
    // Enter, Esc and Up or Down while the completion pop-up shows; whether it took them.
    bool RoduzIdodEnterKey(const TKeyInput& key);
    bool RoduzIdodEscapeKey();
    bool RoduzIdodListKey(const TKeyInput& key);

public:
    // The candidate (its index in the manager's list) replaces the typed text it completes,
    // and is learnt.
    void AcceptRoduzIdodCandidate(int32_t candidate);

private:
    // --- clip names (DocFormClipNames.cpp) ---
    // Enter, Esc and the list keys while the clip-name pop-up shows; whether it took them.
    bool ClipNameEnterKey(const TKeyInput& key);
    bool ClipNameEscapeKey();
    bool ClipNameListKey(const TKeyInput& key);
    // The typed stars and name give way to the clip: one undo step with the typing.
    void ReplaceTypedClipName(const TTextRange& range, const std::string& clip);
    // Deletes the typed stars and name, joined to the typing for undo; false when the range
    // no longer ends at the caret in one paragraph (the text changed since it was typed).
    bool DeleteTypedClipName(const TTextRange& range);
};
