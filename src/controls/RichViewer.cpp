/*
 * Paints text with inline formatting codes, using LayoutRichText to split it into rows and
 * RichTextRuns to split each row into styled runs. Layout measures each piece in the font its
 * state selects, so the rows depend on the width, the margin and the font size, and SetText,
 * SetTextMargin and SetFontSize reset m_layoutWidth to force a new layout. MessageLines lays out
 * again lazily whenever the cached width differs from the current one. HeightForWidth lays out
 * afresh for any width without touching the cache.
 */
#include "controls/RichViewer.h"

#include "platform/ColorRef.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

namespace {

// Texts are UTF-8; passing the size means the view needs no terminating null.
QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A colour value 0x00BBGGRR.

} // namespace

TRichViewer::TRichViewer(QWidget* owner)
    : QWidget(owner), m_textColor(palette().color(QPalette::WindowText)),
      m_backColor(palette().color(QPalette::Window))
{
    // paintEvent fills every pixel with the back colour first, so Qt need not erase the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TRichViewer::SetText(const std::string& text)
{
    m_codedText = text;
    // -1 never matches a widget width, so the next MessageLines call lays out again.
    m_layoutWidth = -1;
    m_textSet = true;
    update();
}

const std::vector<TMessageLine>& TRichViewer::MessageLines() const
{
    if (m_layoutWidth != width()) {
        m_messageLines = Layout(width());
        m_layoutWidth = width();
    }
    return m_messageLines;
}

int32_t TRichViewer::LineHeight() const
{
    return QFontMetrics(FontOf(m_defaultState)).height();
}

int32_t TRichViewer::HeightForWidth(int32_t width) const
{
    const auto rows = static_cast<int32_t>(Layout(width).size());
    // Example: a 10-pixel header, 3 rows of 14 pixels and a 4-pixel margin give 10 + 42 + 8 = 60.
    return m_headerHeight + rows * LineHeight() + 2 * m_textMargin;
}

void TRichViewer::SetTextMargin(int32_t margin)
{
    m_textMargin = margin;
    m_layoutWidth = -1;
    update();
}

void TRichViewer::SetHeaderHeight(int32_t height)
{
    m_headerHeight = height;
    update();
}

void TRichViewer::SetOnPaintHeader(std::function<void(QPainter&, const QRect&)> paintHeader)
{
    m_onPaintHeader = std::move(paintHeader);
    update();
}

void TRichViewer::SetFontSize(int32_t points)
{
    m_fontSize = points;
    m_layoutWidth = -1;
    update();
}

void TRichViewer::SetTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

void TRichViewer::SetBackColor(const QColor& color)
{
    m_backColor = color;
    update();
}

void TRichViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backColor);
    // Before any SetText, only the background is painted, with no header.
    if (!m_textSet)
        return;
    if (m_headerHeight > 0 && m_onPaintHeader) {
        // The band starts one margin down and is clipped, so the owner's painting cannot spill
        // into the text rows.
        const QRect band(0, m_textMargin, width(), m_headerHeight);
        painter.save();
        painter.setClipRect(band);
        m_onPaintHeader(painter, band);
        painter.restore();
    }
    const int32_t lineHeight = LineHeight();
    // Rows start right below the header band, which itself starts one margin down.
    int32_t y = m_headerHeight + m_textMargin;
    for (const TMessageLine& line : MessageLines()) {
        int32_t x = m_textMargin;
        for (const TRichTextRun& run : RichTextRuns(m_codedText, line, m_defaultState)) {
            const QFont font = FontOf(run.State);
            const QString text = ToQString(run.Text);
            painter.setFont(font);
            painter.setPen(ColorOf(run.State));
            // drawText takes the baseline, so the ascent moves each run down from the row's top; x
            // then advances by the run's measured width.
            painter.drawText(x, y + QFontMetrics(font).ascent(), text);
            x += QFontMetrics(font).horizontalAdvance(text);
        }
        y += lineHeight;
    }
}

QFont TRichViewer::FontOf(const TRichTextState& state) const
{
    QFont font(QStringLiteral("Arial"));
    // The size never goes below 1 point, since Qt rejects smaller point sizes.
    font.setPointSize(std::max(m_fontSize, 1));
    font.setBold(state.Bold != 0);
    font.setItalic(state.Italic != 0);
    font.setUnderline(state.Underline != 0);
    font.setStrikeOut(state.Strikeout != 0);
    return font;
}

QColor TRichViewer::ColorOf(const TRichTextState& state) const
{
    // The viewer's own code means the configured text colour; any other code maps to a fixed
    // colour value.
    if (state.ColorCode == RichTextViewerColorCode)
        return m_textColor;
    return ColorRefToQColor(RichTextCodeColor(state.ColorCode));
}

std::vector<TMessageLine> TRichViewer::Layout(int32_t width) const
{
    const auto measure = [this](std::string_view text, const TRichTextState& state) {
        return static_cast<int32_t>(QFontMetrics(FontOf(state)).horizontalAdvance(ToQString(text)));
    };
    // Wraps within the width minus both side margins, measured in the fonts that paintEvent uses,
    // so the painted runs fit the laid-out rows.
    return LayoutRichText(m_codedText, width - 2 * m_textMargin, m_defaultState, measure);
}
