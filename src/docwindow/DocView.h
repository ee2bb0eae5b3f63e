#pragma once

#include "docwindow/DocFormCore.h"
#include "model/CompoundFragment.h"
#include "model/DocFormServices.h"

#include <QEvent>
#include <QPixmap>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QPainter;
class QScrollBar;
class QToolButton;
class TDoc;
class THintWindow;
class TRulerWidget;

// The client area of a document's window: the document's pages, the scroll bars, the
// navigation buttons under the vertical bar and the caret. The window's logic
// (TDocFormCore) decides which controls show and where; the document paints the view
// and decides the scroll ranges; the window lends it its painter and draws the caret
// over what the document painted.
// The mouse buttons and moves go to the window's logic, which names the cursor and keeps
// the drag feedback (frames, guides, the drop caret) that the view paints over the page.
// The rulers above and left of the view show the caret's page and paragraph.
class TDocView : public QWidget, public TDocFormServices, public TDocFormHost
{
public:
    explicit TDocView(TDoc& doc, QWidget* parent = nullptr);
    ~TDocView() override;

    // Keeps a picture of the view for the length of a print job, or drops it after one.
    void SetPrintSnapshot(bool take);

    TDoc& Document() const { return m_doc; }
    TDocFormCore* FormCore() override { return &m_core; }

    // --- What the document asks of its window ------------------------------------
    TPixelRect ClientRect() const override;
    void ArrangeControls(const TPixelRect& clientRect) override;
    void SetViewRect(const TPixelRect& clientRect) override;
    void SetScrollBarRange(TScrollBarKind kind, int32_t maximum, int32_t largeChange) override;
    void UpdateScrollPageSizes() override;
    void UpdateScrollBars() override;
    // --- rulers: each shows the document again when what it displays changed.
    void RefreshRulers() override;
    void RefreshHorizontalRuler() override;
    bool IsRulerDragging() const override;
    TRulerWidget* HorRuler() const { return m_horRuler; }
    TRulerWidget* VerRuler() const { return m_verRuler; }

    void ScrollWindow(int32_t dx, int32_t dy) override;
    void UpdateWindow() override;
    void PaintNow(const TRegion& clip, const std::function<void(TDeviceContext&)>& paint) override;
    bool DeferPaint(const TCompoundFragment* fragment) override;

    void HideCaret() override;
    void ShowCaret() override;
    void UpdateCaretAllowed() override;
    void RecreateCaret() override;
    bool HasFocus() const override;
    void CreateCaret(int32_t width, int32_t height) override;
    void DestroyCaret() override;
    void SetCaretPos(TPixelPoint point) override;
    void ShowCaretWithoutFocus(bool shown) override;
    // The feedback is overlay state painted last: painting has nothing to take off first.
    void CancelDragFeedback() override {}
    void CancelMode() override;
    uint32_t StateBits() const override { return m_core.Flags; }

    bool IsShowing() const override;
    bool IsMinimized() const override;
    bool IsMaximized() const override;
    void Restore() override;
    void Maximize() override;
    void BringToFront() override;
    bool IsMinimizedByMinimizeAll() const override;
    bool CloseQuery() override { return m_core.FormCloseQuery(); }
    void FocusView() override { m_core.Host().TakeFocus(); }
    void ZoomAtPoint(int32_t x, int32_t y, bool zoomIn, int32_t keyFlags) override
    {
        m_core.ZoomAtPoint(x, y, zoomIn, keyFlags);
    }
    void InsertCharByCode(const std::string& codeText) override
    {
        m_core.InsertCharByCode(codeText);
    }

    // --- What the window's logic asks of its widgets --------------------------------
    int32_t HintTextWidth(const std::u16string& text) const override;
    int32_t ScreenWidth() const override;
    void ShowThumbHint(const std::u16string& text) override;
    void HideThumbHint() override;
    void InvalidateClientRect(const TPixelRect& rect) override;
    // --- The mouse (DocViewMouse.cpp)
    // An explicit grab, kept until the window's mode is cancelled (CancelMode).
    void CaptureMouse() override;
    void TakeFocus() override;
    int32_t DoubleClickTime() const override;
    // Runs a drag of the selection to other windows and programs (the button is held).
    TTextDragOutcome DragTextOut() override;
    // Whether the screen point is over the document window that holds the view: the
    // text, the rulers, the scroll bars or the frame around them.
    bool IsOverOwnWindow(const QPoint& screenPoint) const;

    // --- Spelling -----------------------------------------------------------------------
    // The misspelt or doubled word at the caret is selected, for the spelling menu.
    bool SelectMisspeltWordAtCaret() override;
    // The context menu the keyboard opens at the caret: the spelling menu on a misspelt
    // word.
    void PopupContextMenuAtCaret() override;

    // --- The window's own ------------------------------------------------------------
    // Sets the hints of the previous and next buttons, with their hot keys, again.
    void UpdateNavButtonHints() override;
    // Keeps the caret on instead of blinking, so that a picture of the window always
    // shows it.
    void FreezeCaretBlink(bool frozen);
    // The caret as the window shows it (client pixels); empty while it is not created.
    QRect CaretRect() const;
    bool IsCaretDrawn() const;
    THintWindow* HintWindow() const { return m_hint; }
    QScrollBar* HorScrollBar() const { return m_horizontal; }
    QScrollBar* VerScrollBar() const { return m_vertical; }
    QWidget* NavPanel() const { return m_navPanel; }
    // Previous, browse object, next: top to bottom.
    QToolButton* NavButton(int index) const { return m_navButtons.at(static_cast<size_t>(index)); }
    // The glyph of a navigation button of the command, on a square of side pixels.
    static QPixmap NavGlyph(int32_t command, int side, const QPalette& colours);

    // --- Wheel, middle-button scrolling and hints (DocViewWheel.cpp) --------------------
    // Middle-button scrolling around the client point starts, or ends (as any cancel of the
    // window's mouse mode ends it). The button handlers call them.
    void StartMiddleAutoscroll(QPoint origin);
    void StopMiddleAutoscroll();
    // The rich text that shows a hint's plain text as it is: markup in a document's link
    // or note stays literal, and its carriage returns break lines.
    static QString HintToolTipText(const std::u16string& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The keyboard's context menu (the menu key, Shift+F10); the right button's menu comes
    // from its button handler.
    void contextMenuEvent(QContextMenuEvent* event) override;

    // --- Keys and input methods (DocViewInput.cpp) ------------------------------------
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Draws the input method's preedit text at the caret, over the document and the caret,
    // after every paint.
    void PaintInputOverlay(QPainter& painter);
    // Where each character an input method commits goes: the window's logic.
    virtual void CommitCharacter(char32_t character);

    // --- Wheel, middle-button scrolling and hints (DocViewWheel.cpp) -------------------
    void wheelEvent(QWheelEvent* event) override;
    // The scroll bars hand their wheel turns to the view: the wheel scrolls the document
    // of the window under the pointer, wherever in the window it is.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Draws the middle-button origin mark over everything else, after every paint.
    void PaintAutoscrollOrigin(QPainter& painter);

    // --- Mouse buttons and moves (DocViewMouse.cpp) ---------------------------------------
    // Every button goes to the window's logic; another button ends middle-button scrolling.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Moves come also while no button is held (the cursor follows what lies under them).
    void mouseMoveEvent(QMouseEvent* event) override;
    // Draws the drag feedback over the document and the caret: the resize frame of a
    // picture, the guide of a table drag and the drop caret of a text drag.
    void PaintDragFeedback(QPainter& painter);

private:
    // The window that frames the view: its sub-window in a document area, else its own
    // top-level window.
    QWidget* FrameWindow() const;

    struct TScrollRange
    {
        int32_t Maximum { 0 };
    };

    QScrollBar* Bar(TScrollBarKind kind) const;
    void ApplyScrollRange(TScrollBarKind kind);
    int32_t Resolution() const;
    TDocFormMetrics Metrics() const;
    void CreateNavButtons();
    void PaintCaret(QPainter& painter, const QRegion& clip);
    void PaintUnfocusedCaret(QPainter& painter, const QRegion& clip);
    QRect UnfocusedCaretRect() const;
    // Where the document's caret stands in the client area now.
    QPoint EngineCaretPoint() const;
    void InvalidateCaret();
    void RestartBlink();

    TDoc& m_doc;
    TDocFormCore m_core;
    QScrollBar* m_horizontal { nullptr };
    QScrollBar* m_vertical { nullptr };
    TScrollRange m_horizontalRange;
    TScrollRange m_verticalRange;
    // Uncovered by scrolling and not painted yet.
    QRegion m_exposed;
    // The painter of the paint event in progress, which drawing asked for meanwhile uses.
    QPainter* m_activePainter { nullptr };
    // Drawing the document asked for outside a paint event, run by the next one.
    const std::function<void(TDeviceContext&)>* m_pendingPaint { nullptr };
    QRegion m_pendingClip;
    // While keys are taken, the document's paints wait: the keys queued behind them come
    // first, and one paint (the fragment's lines when only one paint waited, else the
    // whole view) shows what they all changed.
    enum class TDeferredPaint : uint8_t
    {
        None,
        Fragment,
        View,
    };
    int m_takingKeys { 0 };
    TDeferredPaint m_deferredPaint { TDeferredPaint::None };
    TPooledFragment m_deferredFragment;
    bool m_deferredPaintPosted { false };
    // Runs fn as the handling of a key or an input method's text.
    template <typename F>
    void TakingKeys(F fn);
    void RunDeferredPaint();
    static QEvent::Type DeferredPaintEventType();

    // The controls shown, as the last arrangement decided.
    TDocFormControls m_controls;
    // --- rulers: above and left of the view, shown where the arrangement puts them.
    TRulerWidget* m_horRuler { nullptr };
    TRulerWidget* m_verRuler { nullptr };
    QWidget* m_navPanel { nullptr };
    std::array<QToolButton*, 3> m_navButtons {};
    // Lives only during one drag of the vertical thumb.
    THintWindow* m_hint { nullptr };
    int m_widestHint { 0 };

    // The caret: created while the window has the focus, drawn by inverting the view
    // under it while shown (dwCaretShown) and in the visible half of its blink.
    bool m_caretCreated { false };
    QSize m_caretSize;
    QPoint m_caretPos;
    bool m_blinkOn { true };
    bool m_blinkFrozen { false };
    // The caret drawn for a tool window that has the focus, and where it was drawn last.
    bool m_caretWithoutFocus { false };
    QRect m_unfocusedCaret;
    QTimer m_blinkTimer;
    // A paint event runs: the caret's changes meanwhile are drawn at its end.
    bool m_painting { false };
    // What the view showed when a print job began: shown while the job runs.
    QPixmap m_printSnapshot;

    // --- Keys and input methods
    void EnableInput();
    // The key record of the event with what the view remembers of AltGr and Num Lock.
    TKeyInput KeyInputOfEvent(const QKeyEvent& event) const;
    // Whether the key press would be used here or by the hot-key manager.
    bool WouldUseKey(const QKeyEvent& event) const;
    void HandleKeyPress(QKeyEvent& event);
    void HandleKeyRelease(QKeyEvent& event);
    void HandleInputMethod(QInputMethodEvent& event);
    QRect CaretClientRect() const;
    QFont PreeditFont() const;
    QRect PreeditArea() const;

    // --- Wheel, middle button and hints
    // Shows the hint of the client point, or hides the shown one; whether one shows.
    bool ShowDocHint(QPoint point, QPoint globalPoint);
    void RequeryDocHint();
    void AutoscrollTimerTick();
    // Ends what the window shows of middle-button scrolling: the mark, cursor and timer.
    void EndAutoscrollFeedback();
    // Takes every drag feedback off the screen when a mouse mode ends.
    void EndDragFeedback();
    void UpdateAutoscrollCursor();
    QTimer m_autoscrollTimer;
    QPoint m_autoscrollPointer;
    std::optional<TAutoscrollDirection> m_autoscrollCursor;
    // Asks for the shown hint again after its reshow time-out, as the pointer moves on.
    QTimer m_hintRequery;
    std::u16string m_hintText;

    // --- Mouse buttons, moves and drag feedback
    // Where each piece of drag feedback stands, client pixels.
    struct TDragOverlays
    {
        std::optional<QRect> ObjectFrame;
        std::optional<TTableGuideShape> TableGuide;
        std::optional<QRect> DropCaret;

        bool operator==(const TDragOverlays&) const = default;
    };
    void LeftButtonDown(const TMouseInput& mouse);
    void RightButtonDown(const TMouseInput& mouse);
    void MiddleButtonDown(const TMouseInput& mouse);
    // The window's move handler, and the cursor it names.
    void HandleMouseMove(const TMouseInput& mouse);
    // What every mouse event ends with: the drag autoscroll timer runs while the logic
    // asks for it, and the feedback that changed is painted again.
    void AfterMouseEvent();
    void DragScrollTick();
    TDragOverlays CurrentDragOverlays() const;
    // The pixels the feedback covers.
    static QRegion DragOverlayRegion(const TDragOverlays& overlays);
    // Has the old and the new places of changed feedback painted again.
    void RepaintChangedDragFeedback();
    // The drag autoscroll (the moves a held button makes near the view's edges).
    QTimer m_dragScrollTimer;
    // The feedback as painted last.
    TDragOverlays m_shownOverlays;

    // --- ruler guide lines ---
public:
    // Inverts a dotted guide line of a ruler drag across the view: a vertical line at the
    // client x, or a horizontal one at the client y. Inverting it again takes it away.
    void InvertRulerGuide(bool vertical, int32_t clientCoordinate, bool thin);
    // The rulers' guide lines as the view shows them now, in inversion order.
    struct TRulerGuide
    {
        bool Vertical { true };
        int32_t At { 0 };
        bool Thin { false };
        bool operator==(const TRulerGuide&) const = default;
    };
    const std::vector<TRulerGuide>& RulerGuides() const { return m_rulerGuides; }
    void RepaintRulers() override;
    // A ruler's mouse event ran: the drag autoscroll timer follows what its drag asks.
    void AfterRulerMouseEvent() { AfterMouseEvent(); }

private:
    void PaintRulerGuides(QPainter& painter);
    // A drag's feedback is taken off: a dragged ruler's guide lines and value hint go too.
    void EndRulerDragFeedback();
    // Ends a drag on either ruler without committing it.
    void CancelRulerDrags();
    // The ruler whose marker is dragged; nullptr for none.
    TRulerWidget* DraggedRuler() const;
    QRect RulerGuideRect(const TRulerGuide& guide) const;
    std::vector<TRulerGuide> m_rulerGuides;

    QString m_preedit;
    int m_preeditCursor { -1 };
    QRect m_preeditArea;
    bool m_altGrDown { false };
    // Known only from keypad keys; on until one shows otherwise.
    bool m_numLock { true };

    // --- drop target (DocViewDrop.cpp) ---
protected:
    // Drags from other windows and programs: the window's logic decides, the events carry
    // its answer back to the drag.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Runs a drop target step of the logic; an exception ends the window's mode, answers
    // that nothing was dropped and is reported once the drag is over.
    template <typename TStep>
    uint8_t RunDropStep(TStep&& step);
    void AnswerDrag(QDropEvent& event, uint8_t effect);
};
