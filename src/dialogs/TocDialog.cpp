/*
 * Runs the "Table Of Contents" dialog on a working copy of the options and keeps a preview of the
 * result beside the controls. The constructor lists the templates that have a "TOC 1" style, drops
 * a remembered template that is not among them, and opens the RTF default template and any chosen
 * one. It must do this before the first RefreshControls, because the format item and the preview
 * depend on them. The validated-dialog manager routes each user change to ControlChange, which
 * copies it into m_options, and routes refreshes to RefreshControls, which sets every control and
 * calls BuildPreview. BuildPreview lends both templates to the document list while the engine
 * builds a small document, then paints that document's first page into the preview label.
 */
#include "dialogs/TocDialog.h"

#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/TocIndexCore.h"
#include "documents/DocDispatcher.h"
#include "documents/DocFormats.h"
#include "documents/DocPreviews.h"
#include "documents/Templates.h"
#include "foundation/ScopeGuard.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/StyleList.h"
#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicToc = 8200;
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
constexpr int32_t PreviewBoxWidth = 300;
constexpr int32_t PreviewBoxHeight = 240;
// The preview page stands this far from the image's corner.
constexpr int32_t PreviewPageOffset = 7;
constexpr int32_t LevelEditWidth = 50;

// Gives nullptr when the template failed to open or has no style list, so callers simply skip that
// style source.
const TStyleList* StylesOf(const TTemplateDoc& templateDoc)
{
    return templateDoc.Doc ? templateDoc.Doc->Styles.get() : nullptr;
}

} // namespace

// The image is ratio times the logical size (at least 1), e.g. 300×476 at 1.5 gives 450×714
// pixels. A null document or one without pages leaves only the page colour.
QImage PaintPreviewDocument(TDoc* doc, QSize size, QPoint offset, qreal ratio)
{
    ratio = std::max<qreal>(1.0, ratio);
    QImage image(static_cast<int>(std::lround(size.width() * ratio)),
                 static_cast<int>(std::lround(size.height() * ratio)), QImage::Format_RGB32);
    image.fill(ColorRefToQColor(
        static_cast<uint32_t>(GetColorManager().ActivePalette().Color(psPageBackground))));
    if (doc && doc->PageCount() > 0) {
        const TPixelRect page = doc->GetPageRect(0);
        TPreviewPaintView view;
        view.Width = image.width();
        view.Height = image.height();
        // Scrolling to the page's corner minus the scaled offset puts page 0 at offset×ratio
        // device pixels, e.g. 7 at ratio 2 lands 14 pixels in.
        view.ScrollX = page.Left - static_cast<int32_t>(std::lround(offset.x() * ratio));
        view.ScrollY = page.Top - static_cast<int32_t>(std::lround(offset.y() * ratio));
        view.FirstPageOnly = true;
        QPainter painter(&image);
        TDeviceContext dc(painter, doc->BaseResolution, doc->BaseResolution);
        PaintPreviewPages(*doc, dc, view);
        dc.Flush();
    }
    // Set last so the label shows the image at its logical size on high-density screens.
    image.setDevicePixelRatio(ratio);
    return image;
}

QVBoxLayout* MakePreviewColumn(QWidget* parent, QSize size, QScrollArea*& box, QLabel*& image)
{
    box = new QScrollArea(parent);
    box->setFixedSize(size);
    // The vertical bar is always shown so that PreviewImageWidth can subtract its width as a
    // constant; the image is sized to fit, so no horizontal bar is needed.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    image = new QLabel;
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setWidget(image);
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(QStringLiteral("Preview:"), parent));
    column->addWidget(box);
    column->addStretch();
    return column;
}

int32_t PreviewImageWidth(const QScrollArea& box)
{
    // For example, a 300-pixel box with a 1-pixel frame and a 17-pixel bar leaves 300 - 2 - 17 =
    // 281.
    return box.width() - 2 * box.frameWidth() - box.verticalScrollBar()->sizeHint().width();
}

TTOCForm::TTOCForm(const TGenerateTOC_Options& options, QWidget* owner)
    : TValidatedDlgForm(owner), m_options(options)
{
    setWindowTitle(QStringLiteral("Table Of Contents"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicToc);
    // Neither the working copy nor the options returned on OK carry a style source or the update
    // flag.
    m_options.StyleSource = nullptr;
    m_options.Update = 0;

    TDocDispatcher& dispatcher = GetDocDispatcher();
    // This template is the last style source in BuildPreview, behind the chosen one.
    m_defaultTemplate = dispatcher.OpenTemplate(dispatcher.TemplateForFormat(fmtRtf));
    ListTemplates();
    // Needs the finished list: an unlisted name is cleared, so "This document" is shown and no
    // template is opened for it.
    ForgetUnlistedTemplate(m_options, m_templates);
    if (!m_options.TemplateName.empty())
        m_chosenTemplate = dispatcher.OpenTemplate(m_options.TemplateName);

    QVBoxLayout* previewColumn = MakePreviewColumn(
        this, QSize(PreviewBoxWidth, PreviewBoxHeight), m_previewBox, m_previewImg);

    auto* optionsBox = new QGroupBox(QStringLiteral("Options"), this);
    m_showTitleChkBx = new QCheckBox(QStringLiteral("Show titl&e:"), optionsBox);
    m_titleEdt = new QLineEdit(optionsBox);
    m_pageNumChkBx = new QCheckBox(QStringLiteral("Show page &numbers"), optionsBox);
    m_rightAlignChkBx = new QCheckBox(QStringLiteral("&Right align page numbers"), optionsBox);
    m_leaderCmbBx = new QComboBox(optionsBox);
    // Item index equals the leader value, which RefreshControls and ControlChange use directly.
    for (const char* item : TocLeaderItems)
        m_leaderCmbBx->addItem(QString::fromLatin1(item));
    auto* leaderLbl = new QLabel(QStringLiteral("&Tab leader:"), optionsBox);
    leaderLbl->setBuddy(m_leaderCmbBx);
    m_levelUpDnEdt = new TUpDownEdit(optionsBox);
    m_levelUpDnEdt->SetNrOfDigitsAfterSeparator(0);
    m_levelUpDnEdt->SetMin(MinTocLevels);
    m_levelUpDnEdt->SetMax(MaxTocLevels);
    m_levelUpDnEdt->SetIncrement(1);
    m_levelUpDnEdt->setFixedWidth(LevelEditWidth);
    auto* levelLbl = new QLabel(QStringLiteral("Show &levels:"), optionsBox);
    levelLbl->setBuddy(m_levelUpDnEdt);
    m_formatCmbBx = new QComboBox(optionsBox);
    m_formatCmbBx->addItem(QStringLiteral("This document"));
    // Item 0 is "This document", so template i sits at item i + 1, the numbering that
    // ChooseTemplate and TocControlsView rely on.
    for (const std::string& name : m_templates)
        m_formatCmbBx->addItem(QString::fromStdString(TemplateDisplayName(name)));
    auto* formatLbl = new QLabel(QStringLiteral("Use &formats from:"), optionsBox);
    formatLbl->setBuddy(m_formatCmbBx);

    auto* grid = new QGridLayout(optionsBox);
    grid->setHorizontalSpacing(8);
    grid->addWidget(m_showTitleChkBx, 0, 0);
    grid->addWidget(m_titleEdt, 0, 1, 1, 3);
    grid->addWidget(m_pageNumChkBx, 1, 0, 1, 4);
    grid->addWidget(m_rightAlignChkBx, 2, 0, 1, 4);
    grid->addWidget(leaderLbl, 3, 0);
    grid->addWidget(m_leaderCmbBx, 3, 1, 1, 3);
    grid->addWidget(levelLbl, 4, 0);
    grid->addWidget(m_levelUpDnEdt, 4, 1);
    // Keeps room in column 2 for the spin buttons beside the level edit.
    grid->setColumnMinimumWidth(2, SpinButtonRoom(*m_levelUpDnEdt));
    grid->addWidget(formatLbl, 5, 0);
    grid->addWidget(m_formatCmbBx, 5, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(6, 1);

    auto* line = new QHBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves room for the dialog's button row and a gap beneath the layout.
    line->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    line->addLayout(previewColumn);
    line->addWidget(optionsBox, 1);

    // The level edit is registered so that the manager tracks its text; ControlChange asks it
    // whether the edit holds a value.
    Manager().RegisterEdit(m_levelUpDnEdt);
    Manager().OnSetDataToControls = [this](QObject*) { RefreshControls(); };
    Manager().OnGetDataFromControls = [this](QObject* sender) { ControlChange(sender); };
    ForwardChanges({ m_showTitleChkBx, m_pageNumChkBx, m_rightAlignChkBx });
    // textEdited fires only for user typing, so the setText in RefreshControls does not feed back
    // into ControlChange.
    connect(m_titleEdt, &QLineEdit::textEdited, this, [this] { Manager().ControlChanged(m_titleEdt); });
    ForwardChanges({ m_leaderCmbBx, m_formatCmbBx });
    ForwardChanges({ m_levelUpDnEdt });

    RefreshControls();
    resize(sizeHint());
}

// Each template file is opened to test for a level-one contents style; files that fail to open
// have no styles and drop out.
void TTOCForm::ListTemplates()
{
    const std::string folder = GetTemplatesFolder();
    TDocDispatcher& dispatcher = GetDocDispatcher();
    m_templates = TocTemplateList(ListTemplateFiles(), folder, [&dispatcher](const std::string& name) {
        const TTemplateDoc opened = dispatcher.OpenTemplate(name);
        const TStyleList* styles = StylesOf(opened);
        return styles && HasTocLevelOneStyle(*styles);
    });
}

void TTOCForm::RefreshControls()
{
    // Deactivating the manager stops the signals from setChecked and the other setters from
    // re-entering ControlChange; the guard reactivates it on every exit.
    Manager().Active = false;
    const TScopeGuard activate([this] { Manager().Active = true; });
    const TTocControlsView view = TocControlsView(m_options, m_templates);
    m_showTitleChkBx->setChecked(m_options.HasTitle != 0);
    // The title and level edits are written only when the manager allows it for that control.
    if (Manager().CanSetControl(m_titleEdt))
        m_titleEdt->setText(QString::fromStdU16String(m_options.Title));
    m_titleEdt->setEnabled(view.TitleEditEnabled);
    m_pageNumChkBx->setChecked(m_options.PageNumbers != 0);
    m_rightAlignChkBx->setChecked(m_options.RightAligned != 0);
    m_rightAlignChkBx->setEnabled(view.RightAlignEnabled);
    // A leader outside 0-3, such as 255 from TakeTocLayoutFromStyles for mixed stops, shows no
    // selection.
    m_leaderCmbBx->setCurrentIndex(m_options.Leader < TocLeaderItems.size() ? m_options.Leader : -1);
    m_leaderCmbBx->setEnabled(view.LeaderEnabled);
    if (Manager().CanSetControl(m_levelUpDnEdt))
        ShowNumber(*m_levelUpDnEdt, m_options.Levels);
    m_formatCmbBx->setCurrentIndex(view.FormatIndex);
    BuildPreview();
}

// Only the sender's field is copied, except the level count, which is read whenever the edit holds
// a valid number.
void TTOCForm::ControlChange(QObject* sender)
{
    Manager().CollectInvalid();
    if (sender == m_showTitleChkBx)
        m_options.HasTitle = m_showTitleChkBx->isChecked() ? 1 : 0;
    if (sender == m_titleEdt)
        m_options.Title = m_titleEdt->text().toStdU16String();
    if (sender == m_pageNumChkBx)
        m_options.PageNumbers = m_pageNumChkBx->isChecked() ? 1 : 0;
    if (sender == m_rightAlignChkBx)
        m_options.RightAligned = m_rightAlignChkBx->isChecked() ? 1 : 0;
    // Index -1, the empty selection a mixed leader leaves, keeps the stored leader.
    if (sender == m_leaderCmbBx && m_leaderCmbBx->currentIndex() >= 0)
        m_options.Leader = static_cast<uint8_t>(m_leaderCmbBx->currentIndex());
    if (sender == m_formatCmbBx)
        ChooseTemplate(m_formatCmbBx->currentIndex());
    // Empty or invalid level text keeps the last good Levels.
    if (Manager().HasValue(m_levelUpDnEdt) && m_levelUpDnEdt->IsValid())
        m_options.Levels = m_levelUpDnEdt->Value();
}

void TTOCForm::ChooseTemplate(int32_t item)
{
    // Item 0 ("This document") or an out-of-range item clears the name and releases the chosen
    // template, so the preview uses the default template's styles.
    if (item <= 0 || item > static_cast<int32_t>(m_templates.size())) {
        m_options.TemplateName.clear();
        m_chosenTemplate = TTemplateDoc {};
        return;
    }
    // Item 2, for example, picks m_templates[1]; its contents styles then overwrite RightAligned
    // and possibly Leader.
    m_options.TemplateName = m_templates[static_cast<size_t>(item - 1)];
    m_chosenTemplate = GetDocDispatcher().OpenTemplate(m_options.TemplateName);
    if (const TStyleList* styles = StylesOf(m_chosenTemplate))
        TakeTocLayoutFromStyles(*styles, m_options);
}

void TTOCForm::BuildPreview()
{
    const int32_t width = PreviewImageWidth(*m_previewBox);
    // Twice the box's inner height, so the page is taller than the box and scrolls, e.g. 2 × (240
    // - 2) = 476 with a 1-pixel frame.
    const int32_t height = 2 * (PreviewBoxHeight - 2 * m_previewBox->frameWidth());
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
    std::vector<const TStyleList*> sources;
    // The chosen template comes first and the default second; an unopened one adds no source.
    for (const TTemplateDoc* source : { &m_chosenTemplate, &m_defaultTemplate })
        if (const TStyleList* styles = StylesOf(*source))
            sources.push_back(styles);
    // The braces end the lending to the document list as soon as the builder returns, before
    // painting.
    std::unique_ptr<TDoc> doc;
    {
        // The builder looks templates up by name among the open documents.
        const TTemplatesInDocumentList opened({ m_defaultTemplate.Doc, m_chosenTemplate.Doc });
        // The page is narrowed by the offset on each side; a zoom of 100 × ratio (e.g. 150 at 1.5)
        // lays the page out at device resolution.
        doc = MakeTocPreviewDocument(m_options, sources, width - 2 * PreviewPageOffset, height,
                                     static_cast<int32_t>(std::lround(100 * ratio)));
    }
    const QImage image = PaintPreviewDocument(doc.get(), QSize(width, height),
                                              QPoint(PreviewPageOffset, PreviewPageOffset), ratio);
    m_previewImg->setPixmap(QPixmap::fromImage(image));
    // The label takes the logical size so the scroll range matches the page.
    m_previewImg->resize(width, height);
}

bool ShowTOCDialog(TGenerateTOC_Options& options)
{
    // The form edits its own copy, so the caller's options change only on OK.
    TTOCForm form(options);
    if (form.exec() != mrOk)
        return false;
    options = form.Options();
    return true;
}
