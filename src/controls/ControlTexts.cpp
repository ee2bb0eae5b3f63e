/*
 * Adjusts control texts: an edit gets its whole text as a tooltip only when the text is wider than
 * its inner room, and a custom-drawn control's font family passes down through its custom-drawn
 * direct children, while its other children get Arial.
 */
#include "controls/ControlTexts.h"

#include "controls/CVControl.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <ranges>

namespace {

void SetFontFamily(QWidget& widget, const QString& family)
{
    QFont font = widget.font();
    font.setFamily(family);
    widget.setFont(font);
}

} // namespace

void UpdateClippedTextHint(QLineEdit& edit)
{
    const QString text = edit.text();
    const int textWidth = QFontMetrics(edit.font()).horizontalAdvance(text);
    // The room the edit leaves for its text: its width less frame and margins.
    const QMargins margins = edit.textMargins();
    const int room = edit.contentsRect().width() - margins.left() - margins.right();
    // Text 120 pixels wide in 100 pixels of room sets the tooltip; 100 in 100 clears it.
    edit.setToolTip(textWidth > room ? text : QString());
}

void SetCustomControlFont(QWidget& control, const QString& family)
{
    SetFontFamily(control, family);
    const QList<QWidget*> children =
        control.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Only direct children are taken here; the recursion reaches deeper levels through TCVControl
    // children alone.
    for (QWidget* child : std::views::reverse(children)) {
        SetFontFamily(*child, QStringLiteral("Arial"));
        if (qobject_cast<TCVControl*>(child))
            SetCustomControlFont(*child, family);
    }
}
