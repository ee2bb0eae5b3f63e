/*
 * Builds and paints the About box and offers it to the Help commands through a service object. The
 * constructor lays out the label from the same scaled rectangle that paintEvent draws the picture
 * into, so the text always clears the picture and its frame. AboutDialogServices hands out one
 * lasting service object, and its ShowAboutBox makes and runs a fresh form modally on each call.
 */
#include "dialogs/AboutDialog.h"

#include "commands/HelpCommands.h"
#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "foundation/UiScale.h"
#include "foundation/Versions.h"

#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {

constexpr const char* ProgramName = "Pelorind Word Processor";
constexpr int CipherStrength = 256;

// The picture's own size, before the user-interface factor.
constexpr int PictureSize = 120;
// Used both as the picture's distance from the form's top-left corner and as the margin around the
// text, before scaling.
constexpr int PictureOffset = 10;
constexpr QRgb LightEdge = 0xC0C0C0;
constexpr QRgb DarkEdge = 0x404040;

// Who made the program, what it is built with, and the licence each comes under.
constexpr const char* Credits[] = {
    "Pelorind Word Processor: the Pelorind developers",
    "Document encryption: the PC1 stream cipher, two keys per document",
    "Qt 6: The Qt Company Ltd., GNU LGPL version 3",
    "ICU: Unicode, Inc., Unicode License",
    "FreeType: The FreeType Project, FreeType License",
    "Fontconfig: Keith Packard and others, MIT-style licence",
    "zlib: Jean-loup Gailly and Mark Adler, zlib License",
    "libjpeg-turbo: IJG and BSD-style licences; this software is based in part on the "
    "work of the Independent JPEG Group",
    "libxkbcommon: its authors, MIT licence",
    "Toolbar pictures: the Breeze icon theme, KDE, GNU LGPL version 3",
};

// Reports that an About box exists. Each ShowAboutBox call makes, runs and destroys its own form,
// which has no owner.
class TAboutServices final : public THelpDialogServices
{
public:
    bool HasAboutBox() const override { return true; }
    void ShowAboutBox() override
    {
        TAboutForm form;
        form.exec();
    }
};

} // namespace

TAboutForm::TAboutForm(QWidget* owner) : TStdDlgForm(owner)
{
    setWindowTitle(QStringLiteral("About %1").arg(QString::fromLatin1(ProgramName)));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The window colour behind everything, as behind a document.
    QPalette colours = palette();
    // autoFillBackground fills the form with the Window role, so setting that role to Base gives
    // the form the Base colour.
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    setAutoFillBackground(true);

    m_lbl = new QLabel(AboutText(), this);
    m_lbl->setTextFormat(Qt::PlainText);
    m_lbl->setWordWrap(true);
    m_lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With plain text and mouse selection the credits can be copied, and no line is ever read as
    // markup.
    m_lbl->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // OK alone, the default button; Esc closes the box as well.
    TDlgButtons& row = DlgButtons();
    row.ButtonIndexes.assign(1, '0');
    row.Rebuild();

    const QRect picture = PictureRect();
    const int margin = ScaleToUiFont(PictureOffset);
    auto* column = new QVBoxLayout(this);
    // The left margin clears the picture and its frame. At factor 1 the picture's right edge is
    // 129, so the margin is 129 + 1 + 2 * 10 = 150. The bottom margin keeps the button row free
    // below the text.
    column->setContentsMargins(picture.right() + 1 + margin * 2, margin, margin,
                               row.BottomMargin + row.ButtonHeight + margin);
    column->addWidget(m_lbl);
    column->addStretch();

    const int width = ScaleToUiFont(560);
    // At factor 1 the label gets at least 560 - 150 - 10 = 400 pixels, so word wrapping fixes the
    // height that sizeHint then reports.
    m_lbl->setMinimumWidth(width - column->contentsMargins().left() - margin);
    // The form is as tall as the text needs, but never shorter than the picture plus a margin and
    // the button row.
    const int height = std::max(sizeHint().height(), picture.bottom() + 1 + margin +
                                                         row.BottomMargin + row.ButtonHeight);
    setFixedSize(width, height);
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width / 2, height / 2));
    if (TDlgButton* ok = row.RowButtons()[bkOk])
        ok->setFocus();
}

QString TAboutForm::AboutText()
{
    // The cipher line ends with a newline and each credit starts with one, so a blank line
    // separates the header from the credits.
    QString text = QStringLiteral("%1 (version %2)\nCipher strength: %3-bit\n")
                       .arg(QString::fromLatin1(ProgramName), QString::fromLatin1(ProgramVersionText.data(), static_cast<qsizetype>(ProgramVersionText.size())))
                       .arg(CipherStrength);
    for (const char* line : Credits)
        text += QLatin1Char('\n') + QString::fromLatin1(line);
    return text;
}

QRect TAboutForm::PictureRect()
{
    const int offset = ScaleToUiFont(PictureOffset);
    const int size = ScaleToUiFont(PictureSize);
    return { offset, offset, size, size };
}

void TAboutForm::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the picture and frame land on top of the filled background.
    TStdDlgForm::paintEvent(event);
    const QRect picture = PictureRect();
    QPainter painter(this);
    // Drawn at its scaled size from the drawing itself, so that it stays sharp at any factor.
    QSvgRenderer(QStringLiteral(":/program/about.svg")).render(&painter, QRectF(picture));
    // A one-pixel sunken frame around it: light above and left, dark below and right.
    const QRect frame = picture.adjusted(-1, -1, 1, 1);
    painter.setPen(QColor(LightEdge));
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(QColor(DarkEdge));
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());
}

THelpDialogServices& AboutDialogServices()
{
    // The object is made on the first call and kept until the program ends, so the returned
    // reference stays valid.
    static TAboutServices services;
    return services;
}
