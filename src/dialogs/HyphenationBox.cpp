/*
 * Draws a word letter by letter and lets a click choose where it is hyphenated. THyphBoxCore holds
 * the gap offsets, the suggested breaks, the limits and the choice; the widget measures the
 * letters, paints, and turns clicks into gaps. SetWord measures each character with the widget's
 * font and replaces the core, so the font must already be set, as the constructor does. Every
 * change of the choice goes through BreakChanged, which repaints and reports the new choice to
 * OnBreakChanged.
 */
#include "dialogs/HyphenationBox.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <qdrawutil.h>

namespace {

constexpr int32_t WordPointSize = 12;
// Room around the word: the inset of the first letter on the left, as much on the right,
// and half of it above and below the text.
constexpr int32_t BoxPadding = 2 * THyphBoxCore::TextInset;
constexpr int32_t FrameWidth = 2;
// Half the width of the marks' triangles, which is also their height.
constexpr int32_t MarkHalfWidth = 4;

QFont WordFont()
{
    QFont font;
    // The metric-compatible face stands in where Arial is missing, so gaps measure alike.
    font.setFamilies({ QStringLiteral("Arial"), QStringLiteral("Liberation Sans") });
    font.setPointSize(WordPointSize);
    font.setBold(true);
    return font;
}

} // namespace

THyphenationBox::THyphenationBox(QWidget* parent)
    : QWidget(parent),
      m_core(std::make_unique<THyphBoxCore>(std::vector<int32_t> {}, std::vector<int32_t> {}, 0, 0))
{
    // This font must be in place before SetWord, which measures every letter with font().
    setFont(WordFont());
    // paintEvent covers the whole rectangle, white inside and a panel frame around, so no
    // background needs erasing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

THyphenationBox::~THyphenationBox() = default;

void THyphenationBox::SetWord(const QString& word, std::vector<int32_t> breaks, int32_t rightLimit,
                              int32_t leftLimit)
{
    m_word = word;
    const QFontMetrics metrics(font());
    std::vector<int32_t> widths;
    widths.reserve(static_cast<size_t>(word.size()));
    // One width per UTF-16 unit, matching the index k that paintEvent uses for m_word[k].
    for (const QChar c : word)
        widths.push_back(metrics.horizontalAdvance(c));
    m_core = std::make_unique<THyphBoxCore>(widths, std::move(breaks), rightLimit, leftLimit);
    // The box takes exactly its hint, so it grows and shrinks with each word.
    setFixedSize(sizeHint());
    updateGeometry();
    update();
}

void THyphenationBox::SetBreaks(std::vector<int32_t> breaks)
{
    m_core->SetBreaks(std::move(breaks));
    update();
}

void THyphenationBox::SetBreak(int32_t k)
{
    if (m_core->SetBreak(k))
        BreakChanged();
}

void THyphenationBox::ChooseSuggested()
{
    if (m_core->ChooseSuggested())
        BreakChanged();
}

void THyphenationBox::BreakChanged()
{
    update();
    if (OnBreakChanged)
        OnBreakChanged(m_core->Chosen());
}

QSize THyphenationBox::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The width is the offset after the last letter plus two TextInsets; the height is the font
    // height plus the same padding.
    return { m_core->Offset(m_core->Length()) + BoxPadding, metrics.height() + BoxPadding };
}

int32_t THyphenationBox::GapX(int32_t k) const
{
    // The pixel left free before the letter that follows the gap.
    return m_core->Offset(k) + THyphBoxCore::TextInset - 1;
}

void THyphenationBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inside = rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    painter.fillRect(inside, Qt::white);
    const THyphBoxCore& core = *m_core;
    // The left limit greys everything up to the gap after that many letters (capped at the word's
    // length), so LeftLimit 2 shades the first two letters.
    if (core.LeftLimit() > 0)
        painter.fillRect(
            QRect(QPoint(inside.left(), inside.top()),
                  QPoint(GapX(std::min(core.LeftLimit(), core.Length())), inside.bottom())),
            Qt::lightGray);
    // Shading starts one pixel right of gap Length − RightLimit, keeping that gap's pixel white;
    // in an 8-letter word, RightLimit 3 shades letters 6 to 8.
    if (core.RightLimit() > 0)
        painter.fillRect(
            QRect(QPoint(GapX(std::max(0, core.Length() - core.RightLimit())) + 1, inside.top()),
                  inside.bottomRight()),
            Qt::lightGray);
    painter.setPen(Qt::red);
    // Breaks at 0 or at the word's end are not drawn, since they have no gap between two letters.
    for (const int32_t k : core.Breaks())
        if (k > 0 && k < core.Length())
            painter.drawLine(GapX(k), inside.top(), GapX(k), inside.bottom());

    painter.setPen(Qt::black);
    const QFontMetrics metrics(font());
    // The baseline centres the font's line height vertically in the box.
    const int32_t baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    for (int32_t k = 0; k < core.Length(); ++k)
        painter.drawText(core.Offset(k) + THyphBoxCore::TextInset, baseline, QString(m_word[k]));

    // Only a real gap gets a mark; NoBreak and NotChosenYet draw none.
    if (core.Chosen() != THyphBoxCore::NoBreak && core.Chosen() != THyphBoxCore::NotChosenYet)
        PaintMark(painter, core.Chosen());
    // The frame is drawn last, over the edges of the fills.
    qDrawWinPanel(&painter, rect(), palette(), true);
}

void THyphenationBox::PaintMark(QPainter& painter, int32_t k) const
{
    const int32_t x = GapX(k);
    const int32_t top = FrameWidth;
    const int32_t bottom = height() - 1 - FrameWidth;
    // The line is red when the chosen gap is also a suggested one, blue otherwise; both triangles
    // are always blue and point inward from top and bottom.
    painter.setPen(m_core->IsSuggested(k) ? Qt::red : Qt::blue);
    painter.drawLine(x, top, x, bottom);
    painter.setPen(Qt::blue);
    painter.setBrush(Qt::blue);
    painter.drawPolygon(QPolygon({ QPoint(x - MarkHalfWidth, top), QPoint(x + MarkHalfWidth, top),
                                   QPoint(x, top + MarkHalfWidth) }));
    painter.drawPolygon(
        QPolygon({ QPoint(x - MarkHalfWidth, bottom), QPoint(x + MarkHalfWidth, bottom),
                   QPoint(x, bottom - MarkHalfWidth) }));
}

void THyphenationBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // GapAt maps the x to a gap, with NotChosenYet for a click that hits none; such clicks are
    // ignored, and other buttons go to QWidget.
    const int32_t gap = m_core->GapAt(event->position().toPoint().x());
    if (gap != THyphBoxCore::NotChosenYet)
        SetBreak(gap);
}
