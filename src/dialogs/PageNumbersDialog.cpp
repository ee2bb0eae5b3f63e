/*
 * The Insert Page Numbers dialog on Qt widgets. The position and alignment combo boxes and the
 * first-page check box are read by Options(), and each of their change signals calls
 * UpdatePreview. UpdatePreview renders through PageNumbersPreviewPixels into the preview label's
 * pixmap and records whether a pair of pages is shown. Format... runs the page numbering format
 * command on the document and compares section numberings before and after. RunPageNumbersDialog
 * builds the form for the active document, runs it modally and copies Options() back only on OK.
 */
#include "dialogs/PageNumbersDialog.h"

#include "controls/DlgButtons.h"
#include "dialogs/PageNumbersCore.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "platform/ColorRef.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicPageNumbers = 21000;
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
constexpr int32_t PreviewWidth = 150;
constexpr int32_t PreviewHeight = 140;

// Entries are added in this order, so a combo index equals the option byte: Options() stores the
// index directly, and the constructor selects by the byte.
constexpr const char* PositionTexts[] { "Top of page (Header)", "Bottom of page (Footer)" };
constexpr const char* AlignmentTexts[] { "Left", "Center", "Right", "Inside", "Outside" };

// Checked both when the form is built and again before Format runs, since the command's state may
// change while the dialog is open.
bool FormatCommandAvailable()
{
    TCommandState& commands = GetCommandState();
    return commands.RunsCommands() && commands.IsCommandEnabled(cmPageNumberingFormat);
}

} // namespace

TPageNumForm::TPageNumForm(const TPageNumbersOptions& options, TDoc* doc, QWidget* owner)
    : TStdDlgForm(owner), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Insert Page Numbers"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicPageNumbers);

    auto* posLbl = new QLabel(QStringLiteral("&Position:"), this);
    m_pos = new QComboBox(this);
    for (const char* text : PositionTexts)
        m_pos->addItem(QString::fromLatin1(text));
    posLbl->setBuddy(m_pos);
    m_firstPage = new QCheckBox(QStringLiteral("&Show number on first page"), this);
    auto* alignLbl = new QLabel(QStringLiteral("&Alignment:"), this);
    m_align = new QComboBox(this);
    for (const char* text : AlignmentTexts)
        m_align->addItem(QString::fromLatin1(text));
    alignLbl->setBuddy(m_align);
    m_format = new QPushButton(QStringLiteral("&Format..."), this);
    auto* previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    m_preview = new QLabel(previewBox);
    m_preview->setFixedSize(PreviewWidth, PreviewHeight);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(m_preview);

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves the dialog's button row plus RowGap free below the grid.
    grid->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    grid->addWidget(posLbl, 0, 0);
    grid->addWidget(m_pos, 1, 0);
    grid->addWidget(alignLbl, 2, 0);
    grid->addWidget(m_align, 3, 0);
    grid->addWidget(m_firstPage, 4, 0);
    grid->addWidget(m_format, 5, 0, Qt::AlignLeft);
    // Row 6 stretches, keeping the controls at the top while the preview box spans rows 0 to 6 of
    // column 1.
    grid->setRowStretch(6, 1);
    grid->addWidget(previewBox, 0, 1, 7, 1);

    // Clamped first so setCurrentIndex always gets an existing item.
    const TPageNumbersOptions checked = CheckedPageNumbersOptions(options);
    m_pos->setCurrentIndex(checked.Position);
    m_align->setCurrentIndex(checked.Alignment);
    m_firstPage->setChecked(checked.ShowOnFirstPage != 0);
    m_format->setEnabled(m_doc && FormatCommandAvailable());

    // The controls are filled before these connections, so setup triggers no preview; the explicit
    // call below draws the first one.
    connect(m_pos, &QComboBox::currentIndexChanged, this, &TPageNumForm::UpdatePreview);
    connect(m_align, &QComboBox::currentIndexChanged, this, &TPageNumForm::UpdatePreview);
    connect(m_firstPage, &QCheckBox::toggled, this, &TPageNumForm::UpdatePreview);
    connect(m_format, &QPushButton::clicked, this, &TPageNumForm::FormatClick);
    UpdatePreview();
    // The width is at least 380 pixels, or the layout's hint if wider.
    resize(std::max(380, sizeHint().width()), sizeHint().height());
}

TPageNumbersOptions TPageNumForm::Options() const
{
    TPageNumbersOptions options;
    // currentIndex is -1 when nothing is selected; max turns that into 0 before the cast to a
    // byte.
    options.Position = static_cast<uint8_t>(std::max(0, m_pos->currentIndex()));
    options.Alignment = static_cast<uint8_t>(std::max(0, m_align->currentIndex()));
    options.ShowOnFirstPage = m_firstPage->isChecked() ? 1 : 0;
    return options;
}

void TPageNumForm::UpdatePreview()
{
    const TPageNumbersOptions options = Options();
    // The pair flag is kept even without a document, so PreviewShowsTwoPages follows the controls
    // either way.
    m_twoPages = PageNumbersPreviewShowsTwoPages(options);
    if (!m_doc) {
        m_preview->clear();
        return;
    }
    // Drawn at the screen's pixel density so that it stays sharp when scaled.
    const qreal ratio = devicePixelRatioF();
    // At a ratio of 2 the buffer is 300 x 140*2 = 280 pixels; setDevicePixelRatio below makes it
    // display at 150 x 140.
    const auto width = static_cast<int32_t>(PreviewWidth * ratio);
    const auto height = static_cast<int32_t>(PreviewHeight * ratio);
    // The background is the palette's button colour, converted for the painter.
    const auto background = static_cast<int32_t>(QColorToColorRef(palette().button().color()));
    const std::vector<uint32_t> pixels =
        PageNumbersPreviewPixels(m_doc->GetPageParams(), options, width, height, background);
    if (pixels.empty()) {
        m_preview->clear();
        return;
    }
    QImage image(width, height, QImage::Format_RGB32);
    // Each row of the buffer is copied to the start scanLine gives for that row.
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width), width,
                    reinterpret_cast<uint32_t*>(image.scanLine(y)));
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    m_preview->setPixmap(pixmap);
}

void TPageNumForm::FormatClick()
{
    if (!m_doc || !FormatCommandAvailable())
        return;
    // A snapshot taken before the command runs, so any change the command made shows up in the
    // comparison.
    const std::vector<TPageNumbering> before = SectionNumberings(*m_doc);
    GetCommandState().ExecuteCommand(cmPageNumberingFormat);
    // Whole vectors are compared, so a changed format or start in any section, or a changed
    // section count, counts as a change.
    if (SectionNumberings(*m_doc) != before)
        DlgButtons().RowButtons()[bkCancel]->setText(QStringLiteral("Close"));
}

bool RunPageNumbersDialog(TPageNumbersOptions& options)
{
    // A null active document still opens the form, with an empty preview and Format disabled.
    TPageNumForm form(options, GetActiveDoc());
    // Any result but mrOk returns false and leaves options unchanged.
    if (form.exec() != mrOk)
        return false;
    options = form.Options();
    return true;
}
