#pragma once

#include "dialogs/ListChoosersCore.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

// A borderless pop-up list from which the user chooses one string with the mouse or the
// keys: typing selects the first item that begins with what was typed, and long lists
// scroll with six buttons on two rows above and below the items, which repeat while held
// down. It frees itself when it closes; the next pop-up on the same list comes back at the
// same place.
class TBrowseStrListForm : public QWidget
{
    Q_OBJECT

public:
    // The x of a point that centres the pop-up over the main window.
    static constexpr int32_t CentredOnMainWindow = static_cast<int32_t>(0x80000000);

    // onChoose gets the index of the chosen string; the pop-up then closes.
    TBrowseStrListForm(const std::vector<std::string>& strings, QPoint at,
                       std::function<void(int32_t index)> onChoose);
    ~TBrowseStrListForm() override;

    const TPopupLayout& Layout() const { return m_layout; }
    const TPopupListState& State() const { return m_state; }
    const std::string& TypedPrefix() const { return m_prefix; }
    int32_t PressedButton() const { return m_pressed; }
    // Where the caret stands: after the typed part of the selected item.
    QRect CaretRect() const;

    // One tick of the auto-repeat: while a scroll button is held down with the mouse on it,
    // its action runs from the second tick on. The main window's 150 ms subscriber timer
    // calls it while the pop-up exists.
    void AutoRepeatStep();

    // What the pop-ups remember between two showings.
    static TPopupMemory& Memory();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int32_t ButtonAt(QPoint p) const;
    bool InList(QPoint p) const;
    void Press(QPoint p);
    void SelectItem(int32_t index);
    void RunButton(int32_t button);
    void Choose();
    void DrawGlyph(QPainter& painter, int32_t button, const QRect& rect, bool enabled) const;
    // The item's text cut to the width with "..." appended when it is wider.
    QString FittedText(const QString& text, int width) const;

    std::vector<std::string> m_strings;
    std::function<void(int32_t)> m_onChoose;
    TPopupLayout m_layout;
    TPopupListState m_state;
    std::string m_prefix;
    int32_t m_pressed { pbNone };
    int32_t m_repeats { 0 };
    QPoint m_mouse;
    bool m_subscribed { false };
};

// Shows the pop-up (not modally) and returns at once; nothing for an empty list. at.x() ==
// TBrowseStrListForm::CentredOnMainWindow centres it over the main window.
void ShowStringListPopup(const std::vector<std::string>& strings, QPoint at,
                         std::function<void(int32_t index)> onChoose);

// The pop-up with the signature of TFieldDialogServices::ShowStringListPopup: centred over
// the main window; returns the index of the chosen item once the pop-up has closed, -1 when
// it closed without a choice or the list is empty.
int32_t ShowStringListPopup(const std::vector<std::string>& items);
