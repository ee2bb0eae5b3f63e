#pragma once

#include "docwindow/DocFormCore.h"
#include "docwindow/DocFormServices.h"

#include <QRegion>
#include <QWidget>

class QPainter;
class QScrollBar;
class TDoc;

// The window that shows a document: its pages in the client area and scroll bars at
// the right and the bottom. The document paints the view and decides the scroll
// ranges; the window lends it its painter.
// Stand-in until the document window is built: no keyboard, mouse, caret or rulers.
class TDocView : public QWidget, public TDocFormServices, public TDocFormHost
{
public:
    explicit TDocView(TDoc& doc, QWidget* parent = nullptr);
    ~TDocView() override;

    TDoc& Document() const { return m_doc; }
    TDocFormCore* FormCore() override { return &m_core; }

    // --- What the document asks of its window ------------------------------------
    TPixelRect ClientRect() const override;
    void ArrangeControls(const TPixelRect& clientRect) override;
    void SetViewRect(const TPixelRect& clientRect) override;
    void SetScrollBarRange(TScrollBarKind kind, int32_t maximum, int32_t largeChange) override;
    void UpdateScrollPageSizes() override;
    void UpdateScrollBars() override;
    // Stand-in until the rulers are built: there are none to refresh.
    void RefreshRulers() override {}
    void RefreshHorizontalRuler() override {}

    void ScrollWindow(int32_t dx, int32_t dy) override;
    void UpdateWindow() override;
    void PaintNow(const TRegion& clip, const std::function<void(TDeviceContext&)>& paint) override;

    // Stand-in until the window's caret and mouse handling are built: these do nothing.
    void HideCaret() override {}
    void ShowCaret() override {}
    void UpdateCaretAllowed() override {}
    void RecreateCaret() override {}
    void CancelDragFeedback() override {}
    void CancelMode() override {}

    bool IsShowing() const override;
    bool IsMinimized() const override;
    bool IsMaximized() const override;
    void Restore() override;
    void Maximize() override;
    void BringToFront() override;

    // --- What the window's logic asks of its widgets --------------------------------
    int32_t HintTextWidth(const std::u16string& text) const override;
    int32_t ScreenWidth() const override;
    void ShowThumbHint(const std::u16string& text) override;
    void HideThumbHint() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // --- Keys and input methods (DocViewInput.cpp) ------------------------------------
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Draws the input method's preedit text at the caret, over the document; paintEvent
    // calls it last.
    void PaintInputOverlay(QPainter& painter);
    // Where each character an input method commits goes: the window's logic.
    virtual void CommitCharacter(char32_t character);

private:
    struct TScrollRange
    {
        int32_t Maximum { 0 };
    };

    QScrollBar* Bar(TScrollBarKind kind) const;
    void ApplyScrollRange(TScrollBarKind kind);
    int32_t Resolution() const;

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

    // --- Keys and input methods
    bool EnableInput();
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

    QString m_preedit;
    int m_preeditCursor { -1 };
    QRect m_preeditArea;
    bool m_inputOverlayPainted { false };
    bool m_altGrDown { false };
    // Known only from keypad keys; on until one shows otherwise.
    bool m_numLock { true };
    // Last, so that the widget is built when it runs.
    const bool m_inputEnabled { EnableInput() };
};
