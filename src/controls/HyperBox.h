#pragma once

#include "foundation/HyperBoxLayout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <QFont>
#include <QWidget>

class QMenu;

class QPainter;
class TScrollBar95;

// A scrollable report built by its owner as markup (HyperBoxLayout.h): wrapped lines in
// Arial 8 pt with bold and coloured runs, backgrounds, indents, rules, pictures, swatches,
// check and expand boxes and links. Link ids are the owner's commands: the box lays out,
// paints, tracks the link under the mouse and reports clicks, hints and cursor requests.
class THyperBox : public QWidget
{
    Q_OBJECT

public:
    explicit THyperBox(QWidget* parent = nullptr);

    // The owner assigns the markup, then lays it out; topLine is the owner's scroll
    // position, kept across texts, and is clamped here.
    std::string MarkupText;
    void LayoutText(int32_t& topLine);

    const THyperBoxHLink* LinkAt(int32_t position) const { return m_layout.LinkAt(position); }
    const THyperBoxHLink* LinkAtPoint(int32_t x, int32_t y) const;
    void UpdateHotLink();

    // Sets the number of lines shown and makes the box that high.
    void SetVisibleLines(int32_t lines);
    int32_t VisibleLines() const { return m_visibleLines; }
    int32_t LineHeight() const { return m_layout.LineHeight; }
    int32_t TopLine() const { return m_topLine ? *m_topLine : 0; }
    const THyperBoxLayout& Layout() const { return m_layout; }
    const THyperBoxHLink* HotLink() const { return LinkOfIndex(m_hotLink); }
    const THyperBoxHLink* PressedLink() const { return LinkOfIndex(m_pressedLink); }
    TScrollBar95* BoxScrollBar() const { return m_scrollBar; }

    uint32_t BackgroundColor() const { return static_cast<uint32_t>(m_layout.BackgroundColor); }
    void SetBackgroundColor(uint32_t color);
    uint8_t BorderWidth { 1 };

    std::function<void(const THyperBoxHLink& link, QPoint point)> OnLinkClick;
    // The cursor number for a link: 1 is the arrow.
    std::function<int32_t(int32_t linkId)> OnLinkCursor;
    std::function<void(std::string& hint, int32_t linkId, int32_t linkParam)> OnLinkHint;
    // The widest a link's hint may be before it wraps (pixels); none or 0: never wraps.
    std::function<int(int32_t linkId)> OnLinkHintWidth;
    std::function<void()> OnHotLinkChange;
    // A command of the box's pop-up menu, chosen by the user.
    std::function<void(int32_t commandId)> OnPopupCommand;
    // A right click shows the menu resource of that name; its items run OnPopupCommand.
    void UsePopupMenu(std::string_view resource);
    void ShowPopupMenu(const QPoint& globalPos);
    QMenu* PopupMenu() const { return m_popupMenu; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    const THyperBoxHLink* LinkOfIndex(int32_t index) const;
    int32_t IndexOfLink(const THyperBoxHLink* link) const;
    void UpdateHotLinkAt(QPoint point);
    void UpdateCursor();
    void ScrollChanged();
    void FinishClick(QPoint point);
    void DrawLine(QPainter& painter, const THyperBoxLine& line, int32_t y) const;
    QFont LinkFont(int32_t position, const THyperBoxState& state, QColor& color) const;
    QRect LinkRectAt(QPoint point) const;

    THyperBoxLayout m_layout;
    QFont m_font;
    TScrollBar95* m_scrollBar { nullptr };
    bool m_scrollSync { false };
    int32_t m_ownTopLine { 0 };
    int32_t* m_topLine { &m_ownTopLine };
    int32_t m_visibleLines { 1 };
    int32_t m_hotLink { -1 };
    int32_t m_pressedLink { -1 };
    QMenu* m_popupMenu { nullptr };
    std::string m_popupResource;
};
