/*
 * Builds and runs the Save As Web Page form. The constructor fills the fields from the page texts
 * and the SaveAsWeb options, connects the controls, and sets m_initialised last. The
 * separate-folder box, the colour combo, Browse and Clear write straight into the global SaveAsWeb
 * options as the user acts. Each background change redraws the preview through ShowPicture,
 * UpdatePreview and RenderPreview. Save and Preview first run StoreForm, which copies keywords and
 * author into the options and refuses a missing picture. ShowSaveAsWebDialog reads the fields back
 * through Page only when Save closed the form.
 */
#include "dialogs/SaveAsWebDialog.h"

#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/WorkArea.h"
#include "documents/DocumentDialogServices.h"
#include "foundation/CodePages.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "model/Doc.h"

#include <algorithm>
#include <filesystem>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicSaveAsWeb = 3100;
// An 8.5-inch page in twips: the width the background picture is scaled against.
constexpr int32_t LetterWidthTwips = 12240;
constexpr int PreviewLines = 6;

// Unpacks a colour reference with red in the low byte, green next and blue third; the top byte is
// ignored. For example, 0x00FF8000 gives red 0, green 0x80, blue 0xFF.
QColor ColorOf(int32_t colorRef)
{
    const auto value = static_cast<uint32_t>(colorRef);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The inverse of ColorOf; alpha is dropped.
int32_t ColorRefOf(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QString ToQString(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The length is in UTF-16 units, so no terminator is needed.
std::u16string ToWide(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<size_t>(text.size()));
}

// The error_code overload makes a missing or unreadable path return false instead of throwing. A
// directory also returns false.
bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

TSaveAsWebForm::TSaveAsWebForm(TDoc& doc, const TWebPageTexts& page, QWidget* owner)
    : TFormEx(owner), m_doc(doc)
{
    // These defaults are public members that a caller may replace before exec. Each click handler
    // returns early when its function is empty.
    ChoosePageFile = [](const std::string& proposed) {
        return GetDocumentDialogServices().ShowSaveWebPageDialog(proposed);
    };
    ChoosePicture = [](const std::string& folder) {
        return GetDocumentDialogServices().ShowPictureOpenDialog(folder);
    };
    PreviewInBrowser = [](TDoc& target, const TWebPageTexts& texts) {
        PreviewWebPage(target, texts);
    };

    setWindowTitle(QStringLiteral("Save As Web Page"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicSaveAsWeb);
    const TSaveAsWebOptions& options = GetOptions().SaveAsWeb;

    // Turning autoDefault off leaves Save as the only button that Enter triggers.
    const auto button = [this](const QString& caption) {
        auto* made = new QPushButton(caption, this);
        made->setAutoDefault(false);
        return made;
    };
    const auto labelFor = [this](const QString& caption, QWidget* buddy) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(buddy);
        return label;
    };
    m_htmlFileNameEdt = new QLineEdit(QString::fromStdString(page.FileName), this);
    // Read-only: the name changes only through the "..." button and ChoosePageFile.
    m_htmlFileNameEdt->setReadOnly(true);
    m_fileNameBtn = button(QStringLiteral("..."));
    m_fileNameBtn->setFixedWidth(30);
    m_titleEdt = new QLineEdit(ToQString(page.Title), this);
    m_keywordsEdt = new QLineEdit(ToQString(page.Keywords), this);
    m_authorEdt = new QLineEdit(ToQString(page.Author), this);
    m_sepFldrChkBx = new QCheckBox(QStringLiteral("Store pictures in a &separate folder"), this);
    m_sepFldrChkBx->setChecked(options.SeparateFolder != 0);

    auto* background = new QGroupBox(QStringLiteral("Background"), this);
    m_bkColorCmbBx = new TColorPalComboBox(background);
    TColorPal& pal = *m_bkColorCmbBx->ColorPal();
    // Special entry 0 stands for no background. Its sample is the window's base colour, so
    // "(None)" looks like the plain window.
    pal.SpecialValue[0] = AutomaticColorValue;
    pal.SpecialCaption[0] = QStringLiteral("(None)");
    pal.SpecialSample[0] = static_cast<uint32_t>(ColorRefOf(palette().color(QPalette::Base)));
    pal.ShowSpecial1 = true;
    // A stored NoBackground selects the special entry. Other values are masked to 24 bits so that
    // the top byte can't make them collide with it.
    pal.SelectedColor = options.BackgroundColor == TSaveAsWebOptions::NoBackground
                            ? AutomaticColorValue
                            : static_cast<uint32_t>(options.BackgroundColor) & 0xFFFFFF;
    pal.Rebuild();
    m_pictEdit = new QLineEdit(background);
    m_pictEdit->setReadOnly(true);
    m_browseBtn = new QPushButton(QStringLiteral("&Browse..."), background);
    m_browseBtn->setAutoDefault(false);
    m_clearPictBtn = new QPushButton(QStringLiteral("Cl&ear"), background);
    m_clearPictBtn->setAutoDefault(false);
    m_bkPreviewImage = new QLabel(background);
    // RenderPreview receives this fixed 150x96 size through UpdatePreview.
    m_bkPreviewImage->setFixedSize(150, 96);
    auto* backgroundGrid = new QGridLayout(background);
    backgroundGrid->addWidget(labelFor(QStringLiteral("&Color:"), m_bkColorCmbBx), 0, 0);
    backgroundGrid->addWidget(m_bkColorCmbBx, 0, 1, 1, 2);
    backgroundGrid->addWidget(labelFor(QStringLiteral("&Picture:"), m_pictEdit), 1, 0);
    backgroundGrid->addWidget(m_pictEdit, 1, 1, 1, 2);
    backgroundGrid->addWidget(m_browseBtn, 2, 1);
    backgroundGrid->addWidget(m_clearPictBtn, 2, 2);
    backgroundGrid->addWidget(new QLabel(QStringLiteral("Preview:"), background), 0, 3);
    backgroundGrid->addWidget(m_bkPreviewImage, 1, 3, 3, 1);
    backgroundGrid->setRowStretch(3, 1);
    backgroundGrid->setColumnStretch(1, 1);
    backgroundGrid->setColumnStretch(2, 1);

    m_previewBtn = button(QStringLiteral("Preview in Bro&wser..."));
    m_saveBtn = new QPushButton(QStringLiteral("Save"), this);
    m_saveBtn->setDefault(true);
    m_cancelBtn = button(QStringLiteral("Cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(labelFor(QStringLiteral("&Filename:"), m_htmlFileNameEdt), 0, 0);
    auto* file = new QHBoxLayout;
    file->addWidget(m_htmlFileNameEdt, 1);
    file->addWidget(m_fileNameBtn);
    grid->addLayout(file, 0, 1);
    grid->addWidget(labelFor(QStringLiteral("&Title:"), m_titleEdt), 1, 0);
    grid->addWidget(m_titleEdt, 1, 1);
    grid->addWidget(labelFor(QStringLiteral("&Keywords:"), m_keywordsEdt), 2, 0);
    grid->addWidget(m_keywordsEdt, 2, 1);
    grid->addWidget(labelFor(QStringLiteral("&Author:"), m_authorEdt), 3, 0);
    grid->addWidget(m_authorEdt, 3, 1);
    grid->addWidget(m_sepFldrChkBx, 4, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_previewBtn);
    buttons->addStretch();
    buttons->addWidget(m_saveBtn);
    buttons->addWidget(m_cancelBtn);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->addLayout(grid);
    column->addWidget(background);
    column->addLayout(buttons);

    connect(m_fileNameBtn, &QPushButton::clicked, this, &TSaveAsWebForm::FileNameBtnClick);
    connect(m_sepFldrChkBx, &QCheckBox::toggled, this, [this](bool on) {
        // The guard skips toggles made before m_initialised is set.
        if (m_initialised)
            GetOptions().SaveAsWeb.SeparateFolder = on ? 1 : 0;
    });
    connect(m_bkColorCmbBx, &TColorPalComboBox::changed, this, [this] {
        if (!m_initialised)
            return;
        const uint32_t color = m_bkColorCmbBx->ColorPal()->SelectedColor;
        // The inverse of the mapping used when the palette was filled: the special entry is stored
        // as NoBackground.
        GetOptions().SaveAsWeb.BackgroundColor = color == AutomaticColorValue
                                                     ? TSaveAsWebOptions::NoBackground
                                                     : static_cast<int32_t>(color & 0xFFFFFF);
        UpdatePreview();
    });
    connect(m_browseBtn, &QPushButton::clicked, this, &TSaveAsWebForm::BrowseBtnClick);
    connect(m_clearPictBtn, &QPushButton::clicked, this, [this] {
        // Clearing writes the options at once; nothing here undoes it on Cancel.
        GetOptions().SaveAsWeb.BackgroundImage.clear();
        ShowPicture();
    });
    connect(m_previewBtn, &QPushButton::clicked, this, &TSaveAsWebForm::PreviewBtnClick);
    connect(m_saveBtn, &QPushButton::clicked, this, &TSaveAsWebForm::SaveBtnClick);
    connect(m_cancelBtn, &QPushButton::clicked, this, [this] {
        SetModalResult(mrCancel);
        CloseWithModalResult();
    });

    // Fills the picture field, the Clear button state and the preview from the options before the
    // flag is set.
    ShowPicture();
    m_initialised = true;
    // At least 480 pixels wide, then centred on the work area.
    resize(std::max(480, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

TWebPageTexts TSaveAsWebForm::Page() const
{
    TWebPageTexts page;
    // The file name is converted with toStdString, while the three texts stay UTF-16.
    page.FileName = m_htmlFileNameEdt->text().toStdString();
    page.Title = ToWide(m_titleEdt->text());
    page.Keywords = ToWide(m_keywordsEdt->text());
    page.Author = ToWide(m_authorEdt->text());
    return page;
}

bool TSaveAsWebForm::StoreForm()
{
    TSaveAsWebOptions& options = GetOptions().SaveAsWeb;
    // Keywords and author are stored before the picture check, so they are kept even when it
    // fails. The title is not stored in the options.
    options.Keywords = m_keywordsEdt->text().toStdString();
    options.Author = m_authorEdt->text().toStdString();
    // An empty picture path means no picture and passes the check.
    if (!options.BackgroundImage.empty() && !FileExists(options.BackgroundImage)) {
        ShowWarning(FormatMessageText("Cannot open file \"%s\".", { options.BackgroundImage }));
        m_pictEdit->setFocus();
        return false;
    }
    return true;
}

void TSaveAsWebForm::ShowPicture()
{
    const std::string& picture = GetOptions().SaveAsWeb.BackgroundImage;
    m_pictEdit->setText(picture.empty() ? QStringLiteral("(None)")
                                        : QString::fromStdString(picture));
    m_clearPictBtn->setEnabled(!picture.empty());
    UpdatePreview();
}

QImage TSaveAsWebForm::RenderPreview(QSize size) const
{
    const TSaveAsWebOptions& options = GetOptions().SaveAsWeb;
    const QColor window = palette().color(QPalette::Base);
    const bool hasColor = options.BackgroundColor != TSaveAsWebOptions::NoBackground;
    // Without a stored colour, the preview uses the window's base colour.
    const QColor background = hasColor ? ColorOf(options.BackgroundColor) : window;
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);

    QImage picture;
    // A missing file, or one that fails to load, leaves picture null, so no tiling is drawn.
    if (!options.BackgroundImage.empty() && FileExists(options.BackgroundImage))
        picture.load(QString::fromStdString(options.BackgroundImage));
    const bool pictureShown = !picture.isNull();
    if (pictureShown) {
        // The picture on its own bitmap in the background colour (for transparent parts),
        // scaled as the page would show it at the document's zoom, then tiled.
        QImage tile(picture.size(), QImage::Format_RGB32);
        tile.fill(background);
        QPainter(&tile).drawImage(0, 0, picture);
        // 12240/1440 = 8.5 inches, and ×96 gives 816 pixels at 100% zoom. A 150-pixel preview then
        // scales by 150/816 ≈ 0.18, so a 100x100 picture tiles at 18x18. At 200% the scale halves
        // to 9x9. A zero zoom falls back to scale 1.
        const double pageWidth = LetterWidthTwips / 1440.0 * 96.0 * m_doc.VertZoom / 100.0;
        const double scale = pageWidth > 0 ? size.width() / pageWidth : 1.0;
        // Each tile is at least 2 pixels on a side, however small the scale.
        const QSize scaled(std::max(2, int(tile.width() * scale)),
                           std::max(2, int(tile.height() * scale)));
        painter.fillRect(image.rect(), QBrush(QPixmap::fromImage(tile.scaled(scaled))));
    }

    // Over a picture the palette's text colour is used. Over a plain colour the text colour is
    // contrasted against that colour so it stays readable.
    const QColor textColor =
        pictureShown ? palette().color(QPalette::Text)
                     : ColorOf(ContrastColor(ColorRefOf(palette().color(QPalette::Text)),
                                             ColorRefOf(background)));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(textColor);
    painter.setBackgroundMode(Qt::TransparentMode);
    const int lineHeight = QFontMetrics(font).height();
    for (int line = 0; line < PreviewLines; ++line) {
        // Odd lines shift 5 pixels right, and the first line starts 5 pixels down.
        const QRect row(line % 2 == 1 ? 5 : 0, 5 + line * lineHeight, size.width(), lineHeight);
        painter.drawText(row, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Preview"));
    }
    painter.setBrush(Qt::NoBrush);
    // The rectangle shrinks by one pixel so the right and bottom border edges stay inside the
    // image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

void TSaveAsWebForm::UpdatePreview()
{
    m_bkPreviewImage->setPixmap(QPixmap::fromImage(RenderPreview(m_bkPreviewImage->size())));
}

void TSaveAsWebForm::FileNameBtnClick()
{
    if (!ChoosePageFile)
        return;
    // Proposes the field's current text. A cancelled dialog returns no value and leaves the field
    // unchanged.
    const std::optional<std::string> chosen =
        ChoosePageFile(m_htmlFileNameEdt->text().toStdString());
    if (chosen)
        m_htmlFileNameEdt->setText(QString::fromStdString(*chosen));
}

void TSaveAsWebForm::BrowseBtnClick()
{
    if (!ChoosePicture)
        return;
    const std::string& current = GetOptions().SaveAsWeb.BackgroundImage;
    PushCurrentDirectory();
    // An empty current path gives an empty folder, which the header describes as the pictures
    // folder. Only the first chosen file is used.
    const std::vector<std::string> chosen = ChoosePicture(ExtractFilePath(current));
    PopCurrentDirectory();
    if (chosen.empty())
        return;
    GetOptions().SaveAsWeb.BackgroundImage = chosen.front();
    ShowPicture();
}

void TSaveAsWebForm::PreviewBtnClick()
{
    // A failed StoreForm has already shown its warning, so nothing is written for the browser.
    if (!StoreForm() || !PreviewInBrowser)
        return;
    PreviewInBrowser(m_doc, Page());
}

void TSaveAsWebForm::SaveBtnClick()
{
    if (!StoreForm())
        return;
    // exec then returns mrOk, which ShowSaveAsWebDialog checks.
    SetModalResult(mrOk);
    CloseWithModalResult();
}

bool ShowSaveAsWebDialog(TDoc& doc, TWebPageTexts& page)
{
    TSaveAsWebForm form(doc, page);
    // On Cancel the page is left untouched, but any option changes made in the form remain.
    if (form.exec() != mrOk)
        return false;
    page = form.Page();
    return true;
}
