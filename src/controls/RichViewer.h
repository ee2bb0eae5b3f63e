#pragma once

#include "foundation/RichTextLayout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QColor>
#include <QWidget>

class QPainter;

// A short read-only text with the inline formatting codes of RichTextLayout, wrapped
// to the viewer's width and wrapped again whenever the width changes. Used for the
// message dialog's explanation and for long hints.
class TRichViewer : public QWidget
{
    Q_OBJECT

public:
    explicit TRichViewer(QWidget* owner = nullptr);

    // Shows a text, laid out at the viewer's width whenever that changes.
    void SetText(const std::string& text);
    const std::string& CodedText() const { return m_codedText; }
    // The rows of the text at the current width.
    const std::vector<TMessageLine>& MessageLines() const;

    // The height of one row, measured in the default formatting.
    int32_t LineHeight() const;
    // The height that shows every row of the text at a width.
    int32_t HeightForWidth(int32_t width) const;

    // The left and right margin of the text, and the gap above the header band.
    void SetTextMargin(int32_t margin);
    // A band above the text painted by the owner; 0 for none.
    void SetHeaderHeight(int32_t height);
    void SetOnPaintHeader(std::function<void(QPainter&, const QRect&)> paintHeader);
    void SetFontSize(int32_t points);
    // The colour of code ^A and of text before any colour code.
    void SetTextColor(const QColor& color);
    void SetBackColor(const QColor& color);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return HeightForWidth(width); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont FontOf(const TRichTextState& state) const;
    QColor ColorOf(const TRichTextState& state) const;
    std::vector<TMessageLine> Layout(int32_t width) const;

    bool m_textSet { false };
    std::string m_codedText;
    std::function<void(QPainter&, const QRect&)> m_onPaintHeader;
    TRichTextState m_defaultState;
    int32_t m_headerHeight { 0 };
    int32_t m_textMargin { 0 };
    QColor m_textColor;
    QColor m_backColor;
    int32_t m_fontSize { 8 };
    // Laid out for m_layoutWidth; a widget that is not shown gets no resize events, so
    // the rows follow the width when they are asked for.
    mutable std::vector<TMessageLine> m_messageLines;
    mutable int32_t m_layoutWidth { -1 };
};
