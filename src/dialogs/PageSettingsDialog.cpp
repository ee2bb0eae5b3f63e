/*
 * Runs the Page Settings dialog over a working copy of one page record, m_params, which every
 * control reads from and writes back to. The constructor builds the three tabs, preview, scope
 * list and buttons, registers the eight length edits with the form manager and gives it
 * SetDataToControls and GetDataFromControls as its callbacks. Edit and check box changes are
 * reported to the manager, while paper, orientation, Copy and Paste change m_params directly and
 * then refill every control. OK runs the manager's validation and then CheckOk, and
 * EditPageSettings runs the form modally and copies the record, scope and range out.
 */
#include "dialogs/PageSettingsDialog.h"

#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/PageSettingsCore.h"
#include "documents/Templates.h"
#include "foundation/CommandState.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Units.h"
#include "model/Doc.h"
#include "platform/ColorRef.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using P = TPageParams;

constexpr int32_t HelpTopicPageSettings = 4000;
constexpr int32_t PageFormMargin = 10;
constexpr int32_t PageFormRowGap = 14;
// Fixed pixel width shared by all eight length boxes, so the columns line up across the tabs.
constexpr int32_t LengthEditWidth = 90;
// A spin moves by a tenth of the unit.
constexpr int32_t LengthStep = 10;

// Read on every call, so each conversion and suffix follows the measurement option as it stands at
// that moment.
uint8_t MeasurementUnit()
{
    return GetOptions().General.Measurements;
}

// Values are integers with two implied decimals, so the increment of 10 is 0.10 of the unit. The
// minimum of 0 rejects negative lengths, and the maximum is set later by each caller.
void SetUpPageLengthEdit(TUpDownEdit& edit)
{
    const std::string_view suffix = GetUnitSuffix(MeasurementUnit());
    edit.SetNrOfDigitsAfterSeparator(2);
    edit.SetIncrement(LengthStep);
    edit.SetMin(0);
    // The view is converted with its explicit size because a string_view need not end in a null.
    edit.SetTailString(QString::fromUtf8(suffix.data(), static_cast<qsizetype>(suffix.size())));
    edit.setFixedWidth(LengthEditWidth);
}

// Shows a length even outside the box's range (a record from a file may hold one); the
// box then reports it on OK.
void ShowLength(TValidationEdit& edit, int32_t twips)
{
    // The value is in the dialog's current unit. Only an in-range value goes through SetValue; any
    // other value is written as formatted text so it is not clamped.
    const int32_t value = TwipsToUnits(twips, MeasurementUnit());
    if (value >= edit.Min() && value <= edit.Max())
        edit.SetValue(value);
    else
        edit.setText(edit.FormatValue(value));
}

// Renders at physical pixel size, then tags the image with the ratio. For example, 150×150 at
// ratio 1.5 asks for 225×225 pixels and displays at 150×150 logical pixels.
QImage PreviewImage(const TPageParams& params, int32_t scope, int width, int height,
                    const QColor& background, qreal ratio)
{
    const auto w = static_cast<int32_t>(std::lround(width * ratio));
    const auto h = static_cast<int32_t>(std::lround(height * ratio));
    const std::vector<uint32_t> pixels = PageSettingsPreviewPixels(
        params, scope, w, h, static_cast<int32_t>(QColorToColorRef(background)));
    // std::max keeps the image non-null when the rounded size is 0, and the background fill covers
    // anything the renderer did not supply.
    QImage image(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    image.fill(background);
    // An empty pixel vector leaves the plain background. Otherwise each row of w pixels is copied
    // through scanLine rather than relying on the image's row layout.
    if (!pixels.empty())
        for (int32_t y = 0; y < h; ++y)
            std::copy_n(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w), w,
                        reinterpret_cast<uint32_t*>(image.scanLine(y)));
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

TPageFormatForm::TPageFormatForm(TDoc* doc, const TPageParams& params, QWidget* owner)
    : TStdDlgForm(owner), m_doc(doc), m_params(params)
{
    setWindowTitle(QStringLiteral("Page Settings"));
    SetHelpTopic(HelpTopicPageSettings);
    // No range is chosen until OK closes the dialog.
    m_range.Start.Paragraph = NotSet;

    m_tabs = new QTabWidget(this);
    auto* marginsPage = new QWidget;
    auto* formatPage = new QWidget;
    auto* layoutPage = new QWidget;
    m_tabs->addTab(marginsPage, QStringLiteral("Margins"));
    m_tabs->addTab(formatPage, QStringLiteral("Page Format"));
    m_tabs->addTab(layoutPage, QStringLiteral("Layout"));
    BuildMarginsPage(marginsPage);
    BuildPageFormatPage(formatPage);
    BuildLayoutPage(layoutPage);

    auto* previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    m_preview = new QLabel(previewBox);
    m_preview->setFixedSize(PreviewWidth, PreviewHeight);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(m_preview, 0, Qt::AlignHCenter | Qt::AlignTop);
    previewLayout->addStretch();

    m_applyCmbBx = new QComboBox(this);
    auto* applyLbl = new QLabel(QStringLiteral("&Apply to:"), this);
    applyLbl->setBuddy(m_applyCmbBx);
    // Fills m_scopes and names the code to preselect. The combo rows are added in m_scopes order,
    // which Scope relies on to map an index back to a code.
    const uint8_t stateFlags = GetCommandState().StateFlags;
    int32_t chosen = atWholeDocument;
    ListPageSettingsScopes(m_doc, stateFlags, m_scopes, chosen);
    for (const TScopeListEntry& entry : m_scopes) {
        m_applyCmbBx->addItem(QString::fromStdString(entry.Name));
        if (entry.Code == chosen)
            m_applyCmbBx->setCurrentIndex(m_applyCmbBx->count() - 1);
    }
    // With csSectionDialogFromPanel set, the listed choice stands and the user cannot change it.
    m_applyCmbBx->setEnabled((stateFlags & TCommandState::csSectionDialogFromPanel) == 0);

    m_defaultBtn = new QPushButton(QStringLiteral("&Default..."), this);
    m_copyBtn = new QPushButton(QStringLiteral("Copy"), this);
    m_pasteBtn = new QPushButton(QStringLiteral("Paste"), this);

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The dialog buttons are not in this grid, so the bottom margin reserves their height plus the
    // bottom margin and a gap.
    grid->setContentsMargins(PageFormMargin, PageFormMargin, PageFormMargin,
                             row.BottomMargin + row.ButtonHeight + PageFormRowGap);
    grid->setHorizontalSpacing(12);
    grid->addWidget(m_tabs, 0, 0);
    grid->addWidget(previewBox, 0, 1);
    auto* applyLine = new QHBoxLayout;
    applyLine->addWidget(applyLbl);
    applyLine->addWidget(m_applyCmbBx, 1);
    grid->addLayout(applyLine, 1, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(row.ButtonGap);
    buttons->addWidget(m_defaultBtn);
    buttons->addWidget(m_copyBtn);
    buttons->addWidget(m_pasteBtn);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 2);

    // These are the same eight edits that LengthEdits pairs with record slots. The list type is
    // spelled out so the TUpDownEdit pointers convert to TValidationEdit.
    for (TValidationEdit* edit : std::initializer_list<TValidationEdit*> {
             m_leftEdt, m_rightEdt, m_topEdt, m_bottomEdt, m_headEdt, m_footEdt, m_widthEdt,
             m_heightEdt })
        m_manager.RegisterEdit(edit);
    m_manager.OnSetDataToControls = [this](QObject*) { SetDataToControls(); };
    m_manager.OnGetDataFromControls = [this](QObject* sender) { GetDataFromControls(sender); };

    for (TUpDownEdit* edit : { m_leftEdt, m_rightEdt, m_topEdt, m_bottomEdt, m_headEdt,
                               m_footEdt, m_widthEdt, m_heightEdt })
        connect(edit, &TValidationEdit::valueChanged, this,
                [this, edit] { m_manager.ControlChanged(edit); });
    // clicked fires only for user clicks, not for setChecked, so refilling the check boxes does
    // not report changes back.
    for (QCheckBox* box : { m_mirrorChk, m_oddEvenChk, m_firstPageChk, m_endnotesChk })
        connect(box, &QCheckBox::clicked, this, [this, box] { m_manager.ControlChanged(box); });
    // activated is emitted only for a user choice. FillPaperList also blocks signals while it
    // refills.
    connect(m_paperCmbBx, &QComboBox::activated, this, &TPageFormatForm::PaperFormatChosen);
    connect(m_portraitBtn, &QRadioButton::clicked, this, [this] { OrientationClicked(false); });
    connect(m_landscapeBtn, &QRadioButton::clicked, this, [this] { OrientationClicked(true); });
    // The scope is an input to the preview renderer, so a new scope redraws it.
    connect(m_applyCmbBx, &QComboBox::currentIndexChanged, this, &TPageFormatForm::UpdatePreview);
    connect(m_defaultBtn, &QPushButton::clicked, this, &TPageFormatForm::DefaultBtnClick);
    connect(m_copyBtn, &QPushButton::clicked, this, &TPageFormatForm::CopyBtnClick);
    connect(m_pasteBtn, &QPushButton::clicked, this, &TPageFormatForm::PasteBtnClick);

    // The orientation pictures never change.
    const qreal ratio = devicePixelRatioF();
    const QColor face = palette().button().color();
    m_portraitImg->setPixmap(QPixmap::fromImage(
        PreviewImage(OrientationPicturePage(false), 0, PictureSize, PictureSize, face, ratio)));
    m_landscapeImg->setPixmap(QPixmap::fromImage(
        PreviewImage(OrientationPicturePage(true), 0, PictureSize, PictureSize, face, ratio)));

    // The remembered index is clamped to an existing tab, so a stored 5 opens tab 2.
    m_tabs->setCurrentIndex(std::clamp(RememberedPageSettingsTab(), 0, m_tabs->count() - 1));
    // Controls are filled before sizing so that the size hint sees the final label texts and combo
    // contents.
    SetDataToControls();
    resize(sizeHint());
}

void TPageFormatForm::BuildMarginsPage(QWidget* page)
{
    const auto makeEdit = [page] {
        auto* edit = new TUpDownEdit(page);
        SetUpPageLengthEdit(*edit);
        return edit;
    };
    m_topEdt = makeEdit();
    m_bottomEdt = makeEdit();
    m_leftEdt = makeEdit();
    m_rightEdt = makeEdit();

    auto* grid = new QGridLayout(page);
    const auto addRow = [](QGridLayout* into, int row, QLabel* label, TUpDownEdit* edit) {
        label->setBuddy(edit);
        into->addWidget(label, row, 0);
        auto* line = new QHBoxLayout;
        line->addWidget(edit);
        // The spin button sits right of the box on the same parent.
        line->addSpacing(edit->SpinButton()->sizeHint().width() + 6);
        line->addStretch();
        into->addLayout(line, row, 1);
    };
    addRow(grid, 0, new QLabel(QStringLiteral("&Top:"), page), m_topEdt);
    addRow(grid, 1, new QLabel(QStringLiteral("&Bottom:"), page), m_bottomEdt);
    // Both labels are kept as members because SetDataToControls renames them to Inside and Outside
    // when margins are mirrored.
    m_leftLbl = new QLabel(QStringLiteral("&Left:"), page);
    m_rightLbl = new QLabel(QStringLiteral("&Right:"), page);
    addRow(grid, 2, m_leftLbl, m_leftEdt);
    addRow(grid, 3, m_rightLbl, m_rightEdt);

    auto* fromEdge = new QGroupBox(QStringLiteral("From edge"), page);
    m_headEdt = new TUpDownEdit(fromEdge);
    SetUpPageLengthEdit(*m_headEdt);
    m_footEdt = new TUpDownEdit(fromEdge);
    SetUpPageLengthEdit(*m_footEdt);
    auto* edgeGrid = new QGridLayout(fromEdge);
    addRow(edgeGrid, 0, new QLabel(QStringLiteral("&Header:"), fromEdge), m_headEdt);
    addRow(edgeGrid, 1, new QLabel(QStringLiteral("&Footer:"), fromEdge), m_footEdt);
    grid->addWidget(fromEdge, 4, 0, 1, 2);

    m_mirrorChk = new QCheckBox(QStringLiteral("&Mirror margins"), page);
    grid->addWidget(m_mirrorChk, 5, 0, 1, 2);
    // The stretch row and column push the controls to the top-left corner.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(2, 1);
}

void TPageFormatForm::BuildPageFormatPage(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    auto* paperLbl = new QLabel(QStringLiteral("Paper &format:"), page);
    m_paperCmbBx = new QComboBox(page);
    m_paperCmbBx->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    paperLbl->setBuddy(m_paperCmbBx);
    column->addWidget(paperLbl);
    column->addWidget(m_paperCmbBx);

    m_widthEdt = new TUpDownEdit(page);
    SetUpPageLengthEdit(*m_widthEdt);
    m_heightEdt = new TUpDownEdit(page);
    SetUpPageLengthEdit(*m_heightEdt);
    for (TUpDownEdit* edit : { m_widthEdt, m_heightEdt }) {
        // Page sides get fixed limits here. Margin limits instead depend on the page and are reset
        // on every refill.
        edit->SetMin(TwipsToUnits(MinPageSide, MeasurementUnit()));
        edit->SetMax(TwipsToUnits(MaxPageSide, MeasurementUnit()));
    }
    auto* sizeGrid = new QGridLayout;
    int row = 0;
    // Each pass builds one label, edit and spacer row, the same way addRow does on the margins
    // page.
    for (auto [text, edit] : { std::pair { "&Width:", m_widthEdt },
                               std::pair { "&Height:", m_heightEdt } }) {
        auto* label = new QLabel(QString::fromLatin1(text), page);
        label->setBuddy(edit);
        sizeGrid->addWidget(label, row, 0);
        auto* line = new QHBoxLayout;
        line->addWidget(edit);
        line->addSpacing(edit->SpinButton()->sizeHint().width() + 6);
        line->addStretch();
        sizeGrid->addLayout(line, row, 1);
        ++row;
    }
    sizeGrid->setColumnStretch(2, 1);
    column->addLayout(sizeGrid);

    auto* orientation = new QGroupBox(QStringLiteral("Page orientation"), page);
    m_portraitImg = new QLabel(orientation);
    m_landscapeImg = new QLabel(orientation);
    for (QLabel* picture : { m_portraitImg, m_landscapeImg })
        picture->setFixedSize(PictureSize, PictureSize);
    m_portraitBtn = new QRadioButton(QStringLiteral("&Portrait"), orientation);
    m_landscapeBtn = new QRadioButton(QStringLiteral("&Landscape"), orientation);
    auto* orientationLine = new QHBoxLayout(orientation);
    orientationLine->addWidget(m_portraitImg);
    orientationLine->addWidget(m_landscapeImg);
    auto* choices = new QVBoxLayout;
    choices->addWidget(m_portraitBtn);
    choices->addWidget(m_landscapeBtn);
    orientationLine->addLayout(choices);
    orientationLine->addStretch();
    column->addWidget(orientation);
    column->addStretch();
}

void TPageFormatForm::BuildLayoutPage(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    auto* headers = new QGroupBox(QStringLiteral("Headers and footers"), page);
    m_oddEvenChk = new QCheckBox(QStringLiteral("Different &odd and even"), headers);
    m_firstPageChk = new QCheckBox(QStringLiteral("Different &first page"), headers);
    auto* headersColumn = new QVBoxLayout(headers);
    headersColumn->addWidget(m_oddEvenChk);
    headersColumn->addWidget(m_firstPageChk);
    column->addWidget(headers);
    m_endnotesChk = new QCheckBox(QStringLiteral("&Suppress endnotes"), page);
    column->addWidget(m_endnotesChk);
    column->addStretch();
}

// An index outside the list, such as -1 from an empty combo, falls back to the whole document.
int32_t TPageFormatForm::Scope() const
{
    const int index = m_applyCmbBx->currentIndex();
    if (index < 0 || index >= static_cast<int>(m_scopes.size()))
        return atWholeDocument;
    return m_scopes[static_cast<size_t>(index)].Code;
}

void TPageFormatForm::FillPaperList()
{
    // The blocker stops clear and setCurrentIndex from reaching PaperFormatChosen.
    const QSignalBlocker quiet(m_paperCmbBx);
    const std::vector<TPaperFormatEntry> list = PaperFormatList(m_params);
    // The predefined rows never change; only "custom" comes and goes.
    if (m_paperCmbBx->count() != static_cast<int>(list.size())) {
        m_paperCmbBx->clear();
        for (const TPaperFormatEntry& entry : list)
            m_paperCmbBx->addItem(QString::fromStdString(entry.Text), entry.Size);
    }
    const int32_t size = PaperFormatRow(m_params);
    // A size with no matching row gives findData -1, which leaves no row selected.
    m_paperCmbBx->setCurrentIndex(m_paperCmbBx->findData(size));
}

void TPageFormatForm::SetDataToControls()
{
    // The manager stays inactive until the guard runs, even on an early exit, so PaperFormatChosen
    // and OrientationClicked ignore the signals this refill causes.
    m_manager.Active = false;
    TScopeGuard activate([this] { m_manager.Active = true; });
    const uint8_t unit = MeasurementUnit();
    // The maxima come from the current record, so a smaller page lowers the margin limits. They
    // are set before the values so that ShowLength judges range against the new limits.
    const int32_t sideMax = TwipsToUnits(MaxSideMargin(m_params), unit);
    const int32_t endMax = TwipsToUnits(MaxTopBottomMargin(m_params), unit);
    for (TUpDownEdit* edit : { m_leftEdt, m_rightEdt })
        edit->SetMax(sideMax);
    for (TUpDownEdit* edit : { m_topEdt, m_bottomEdt, m_headEdt, m_footEdt })
        edit->SetMax(endMax);

    const bool mirrored = m_params.Flag(P::pfMirrorMargins);
    m_leftLbl->setText(mirrored ? QStringLiteral("I&nside:") : QStringLiteral("&Left:"));
    m_rightLbl->setText(mirrored ? QStringLiteral("&Outside:") : QStringLiteral("&Right:"));

    // An edit for which the manager's CanSetControl is false keeps its current text.
    for (auto [edit, slot] : LengthEdits())
        if (m_manager.CanSetControl(edit))
            ShowLength(*edit, m_params[slot]);

    const bool landscape = IsLandscape(m_params);
    m_portraitBtn->setChecked(!landscape);
    m_landscapeBtn->setChecked(landscape);
    m_portraitImg->setVisible(!landscape);
    m_landscapeImg->setVisible(landscape);
    // Orientation is set before the paper list is refilled from the same record.
    FillPaperList();

    m_mirrorChk->setChecked(mirrored);
    m_oddEvenChk->setChecked(m_params.Flag(P::pfFacingPages));
    m_firstPageChk->setChecked(m_params.Flag(P::pfTitlePage));
    m_endnotesChk->setChecked(m_params.Flag(P::pfNoEndnotesHere));
    // Re-checked on each refill, so a Copy enables Paste right away.
    m_pasteBtn->setEnabled(PageSettingsClipboard().Present);
    // The preview is redrawn last, after every control shows the refreshed record.
    UpdatePreview();
}

// The order matches the registration list in the constructor.
std::array<std::pair<TUpDownEdit*, TPageParams::Slot>, 8> TPageFormatForm::LengthEdits() const
{
    return { { { m_leftEdt, P::ppLeftMargin },
               { m_rightEdt, P::ppRightMargin },
               { m_topEdt, P::ppTopMargin },
               { m_bottomEdt, P::ppBottomMargin },
               { m_headEdt, P::ppHeaderDistance },
               { m_footEdt, P::ppFooterDistance },
               { m_widthEdt, P::ppWidth },
               { m_heightEdt, P::ppHeight } } };
}

void TPageFormatForm::GetDataFromControls(QObject*)
{
    // Only edits the manager reports as having a value change their slot, so an empty or invalid
    // box leaves the record's number as it was.
    m_manager.CollectInvalid();
    const uint8_t unit = MeasurementUnit();
    for (auto [edit, slot] : LengthEdits())
        if (m_manager.HasValue(edit))
            m_params[slot] = ReadLengthEdit(m_params[slot], edit->Value(), unit);
    SetPageFlagByte(m_params, P::pfMirrorMargins, m_mirrorChk->isChecked());
    SetPageFlagByte(m_params, P::pfFacingPages, m_oddEvenChk->isChecked());
    SetPageFlagByte(m_params, P::pfTitlePage, m_firstPageChk->isChecked());
    SetPageFlagByte(m_params, P::pfNoEndnotesHere, m_endnotesChk->isChecked());
}

// Nothing happens during a refill, for a missing row, or when ChoosePaperFormat reports no change.
// Otherwise the size edits are released so the refill overwrites them with the new size.
void TPageFormatForm::PaperFormatChosen(int row)
{
    if (!m_manager.Active || row < 0)
        return;
    if (!ChoosePaperFormat(m_params, m_paperCmbBx->itemData(row).toInt()))
        return;
    m_manager.ReleaseControl(m_widthEdt);
    m_manager.ReleaseControl(m_heightEdt);
    SetDataToControls();
}

// The refill runs even when SetPageOrientation reports no change, so the radio buttons and
// pictures again match the record. The size edits are released only when the orientation changed.
void TPageFormatForm::OrientationClicked(bool landscape)
{
    if (!m_manager.Active)
        return;
    if (SetPageOrientation(m_params, landscape)) {
        m_manager.ReleaseControl(m_widthEdt);
        m_manager.ReleaseControl(m_heightEdt);
    }
    SetDataToControls();
}

QImage TPageFormatForm::RenderPreview(qreal devicePixelRatio) const
{
    // A ratio below 1 is raised to 1, so 0.5 still yields a 150×150-pixel image.
    return PreviewImage(m_params, Scope(), PreviewWidth, PreviewHeight, palette().button().color(),
                        std::max<qreal>(1.0, devicePixelRatio));
}

void TPageFormatForm::UpdatePreview()
{
    m_preview->setPixmap(QPixmap::fromImage(RenderPreview(devicePixelRatioF())));
}

void TPageFormatForm::CopyBtnClick()
{
    // Copying is refused while any edit fails validation, so the clipboard never receives a record
    // with an unread or invalid number.
    if (!m_manager.ValidateAll())
        return;
    PageSettingsClipboard() = { .Present = true, .Params = m_params };
    SetDataToControls();
}

void TPageFormatForm::PasteBtnClick()
{
    const TPageSettingsClipboard& copied = PageSettingsClipboard();
    if (!copied.Present)
        return;
    m_params = copied.Params;
    // ForceRefresh is set only around CollectInvalid and the refill that follow the paste, and is
    // cleared afterwards.
    m_manager.ForceRefresh = true;
    m_manager.CollectInvalid();
    SetDataToControls();
    m_manager.ForceRefresh = false;
}

void TPageFormatForm::DefaultBtnClick()
{
    if (!m_manager.ValidateAll())
        return;
    // The lambda captures this local copy by reference, so the callback applies the record as it
    // stood when Default was clicked.
    const TPageParams params = m_params;
    ChangeTemplate("Do you want the current page settings to become the default page settings?",
                   [&params](TDoc& doc) { ApplyPageSettingsToWholeDocument(doc, params); });
}

bool TPageFormatForm::CheckOk()
{
    const TPageSettingsOkResult result =
        CheckPageSettingsOk(m_doc, m_params, Scope(), GetCommandState().StateFlags,
                            [this] { m_tabs->setCurrentIndex(tabMargins); });
    // A refill releases only the six margin and distance edits so they show the record as
    // CheckPageSettingsOk left it, while width and height keep their text.
    if (result.Refill) {
        for (TUpDownEdit* edit : { m_leftEdt, m_rightEdt, m_topEdt, m_bottomEdt, m_headEdt,
                                   m_footEdt })
            m_manager.ReleaseControl(edit);
        SetDataToControls();
    }
    if (!result.Close)
        return false;
    // The range is stored only when the dialog is to close.
    m_range = result.Range;
    return true;
}

void TPageFormatForm::DlgButtonClick(QObject* sender)
{
    // For a dialog button, every button except OK passes through untouched.
    if (qobject_cast<TDlgButton*>(sender) && DlgButtons().LastClicked() != bkOk)
        return;
    if (!m_manager.ValidateAll() || !CheckOk()) {
        // A result of 0 keeps the dialog open after a failed check.
        SetModalResult(0);
        return;
    }
    // Only a sender that is not a dialog button is accepted here directly.
    if (!qobject_cast<TDlgButton*>(sender))
        accept();
}

bool EditPageSettings(TDoc& doc, TPageParams& params, int32_t& scope, TTextRange& range)
{
    TPageFormatForm form(&doc, params);
    const int result = form.exec();
    // Stored before the result is checked, so the tab is remembered after Cancel too.
    RememberedPageSettingsTab() = form.Tabs()->currentIndex();
    // On cancel, params, scope and range are left unchanged.
    if (result != mrOk)
        return false;
    params = form.Params();
    scope = form.Scope();
    range = form.Range();
    return true;
}
