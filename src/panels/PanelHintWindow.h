#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

// The whole text of a row that its page is too narrow for (or a drag's hint), on one line
// in the tooltip colours, framed, over a place the page chooses. It never takes the focus
// and lets the mouse through to the page under it.
class TPanelHintWindow : public QWidget
{
public:
    explicit TPanelHintWindow(QWidget* owner);

    const QString& Text() const { return m_text; }

    // Shows the text in the font in the rectangle (global pixels), moved left as far as
    // the screen's work area needs; the text's top left stands textOffset inside it.
    void ShowAt(const QString& text, const QFont& font, QRect place, QPoint textOffset);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    // Kept apart from the widget's font, which the desktop may set for hint windows.
    QFont m_font;
    QPoint m_textOffset;
};
