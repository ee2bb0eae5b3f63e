/*
 * Turns plain text into tooltip HTML. It splits the text at any line-break style, measures the
 * widest line in the tooltip font, escapes each line and joins the lines with br. It then picks
 * either a paragraph that does not wrap or a table of fixed width.
 */
#include "controls/ToolTipText.h"

#include <algorithm>

#include <QFontMetrics>
#include <QRegularExpression>
#include <QStringList>
#include <QToolTip>

QString PlainToolTip(const QString& text, int maxWidth)
{
    // CRLF is tried first, so it counts as one break rather than two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    const QFontMetrics metrics(QToolTip::font());
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    QStringList escaped;
    for (const QString& line : lines)
        escaped << line.toHtmlEscaped();
    const QString body = escaped.join(QStringLiteral("<br>"));
    // If the widest line fits, white-space:pre keeps each line whole; otherwise the table's width
    // makes the rich text wrap at maxWidth.
    if (maxWidth <= 0 || widest <= maxWidth)
        return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(body);
    return QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>")
        .arg(maxWidth)
        .arg(body);
}
