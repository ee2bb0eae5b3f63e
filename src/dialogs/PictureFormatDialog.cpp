/*
 * Builds the Picture dialog in Qt from a TPictureFormatState made from copies of the formats. The
 * dialog has width and height edits in the user's unit, scale edits in percent, the lock and fit
 * check boxes, and an info box. A change in an edit or check box reaches GetDataFromControls
 * through the form manager, which updates the state from the sender alone. SetDataToControls shows
 * the state while the manager is switched off, and a scope guard switches it back on.
 * EditPictureFormat runs the form modally and writes the state into the caller's formats only on
 * OK.
 */
#include "dialogs/PictureFormatDialog.h"

#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Units.h"
#include "model/DocObject.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicPicture = 19000;
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
constexpr int32_t EditWidth = 90;

// The explicit length lets a string_view that is not null-terminated convert correctly.
QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The size edits get 2 decimals, the percent edits none.
TUpDownEdit* NumberEdit(QWidget* parent, int32_t digits)
{
    auto* edit = new TUpDownEdit(parent);
    edit->SetNrOfDigitsAfterSeparator(digits);
    edit->setFixedWidth(EditWidth);
    return edit;
}

// Caption and edit in a row of the grid, room for the spin button after it.
void AddEditRow(QGridLayout& grid, int row, const char* caption, TUpDownEdit* edit)
{
    auto* label = new QLabel(QString::fromUtf8(caption));
    label->setBuddy(edit);
    grid.addWidget(label, row, 0);
    grid.addWidget(edit, row, 1);
    // Reserves column 2 for the spin button that sits beside each edit.
    grid.setColumnMinimumWidth(2, SpinButtonRoom(*edit));
}

// The edit is skipped while the manager refuses to set it. No value shows an empty edit, which
// stands for mixed scales or natural sizes that disagree.
void ShowOptional(TDlgFormManager& manager, TUpDownEdit& edit, const std::optional<int32_t>& value)
{
    if (!manager.CanSetControl(&edit))
        return;
    if (value)
        ShowNumber(edit, *value);
    else
        edit.SetEmpty(true);
}

} // namespace

TObjectFormatForm::TObjectFormatForm(const std::vector<TDocObject*>& objects,
                                     const std::vector<TDocObjFormatParams>& formats,
                                     QWidget* owner)
    : TValidatedDlgForm(owner), m_state(formats)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicPicture);

    std::vector<TPictureFacts> facts;
    // Null objects are skipped. The info lines then count only real objects, while the state uses
    // every format.
    for (TDocObject* object : objects)
        if (object)
            facts.push_back(ReadPictureFacts(*object));
    const TPictureInfoTexts info = PictureInfoTexts(facts);
    setWindowTitle(QString::fromStdString(info.Caption));

    auto* size = new QGroupBox(QStringLiteral("Size"), this);
    auto* sizeGrid = new QGridLayout(size);
    m_widthEdt = NumberEdit(size, 2);
    m_heightEdt = NumberEdit(size, 2);
    for (TUpDownEdit* edit : { m_widthEdt, m_heightEdt }) {
        edit->SetTailString(FromUtf8(GetUnitSuffix()));
        edit->SetIncrement(10);
    }
    // The ranges come from the first natural size and are converted to the user's unit.
    m_widthEdt->SetMin(TwipsToUnits(m_state.MinWidth()));
    m_widthEdt->SetMax(TwipsToUnits(m_state.MaxWidth()));
    m_heightEdt->SetMin(TwipsToUnits(m_state.MinHeight()));
    m_heightEdt->SetMax(TwipsToUnits(m_state.MaxHeight()));
    AddEditRow(*sizeGrid, 0, "&Width:", m_widthEdt);
    AddEditRow(*sizeGrid, 1, "&Height:", m_heightEdt);

    auto* scale = new QGroupBox(QStringLiteral("Scale"), this);
    auto* scaleGrid = new QGridLayout(scale);
    m_zoomWidthEdt = NumberEdit(scale, 0);
    m_zoomHeightEdt = NumberEdit(scale, 0);
    for (TUpDownEdit* edit : { m_zoomWidthEdt, m_zoomHeightEdt }) {
        edit->SetTailString(QStringLiteral("%"));
        edit->SetMin(MinPictureScalePercent);
        edit->SetMax(MaxPictureScalePercent);
        edit->SetIncrement(1);
    }
    AddEditRow(*scaleGrid, 0, "W&idth:", m_zoomWidthEdt);
    AddEditRow(*scaleGrid, 1, "H&eight:", m_zoomHeightEdt);

    m_lockAspectChkBx = new QCheckBox(QStringLiteral("&Lock aspect ratio"), this);
    m_fitPageChkBx = new QCheckBox(QStringLiteral("&Zoom to fit page"), this);
    // The partial state is offered only when the pictures start with mixed fit flags; picking it
    // keeps each picture's own flag.
    m_fitPageChkBx->setTristate(m_state.FitPageMixed());

    auto* infoBox = new QGroupBox(QStringLiteral("Info"), this);
    m_graphFormatLbl = new QLabel(QString::fromStdString(info.Format), infoBox);
    m_fileSizeLbl = new QLabel(QString::fromStdString(info.FileSize), infoBox);
    m_origSizeLbl = new QLabel(QString::fromStdString(info.PixelSize), infoBox);
    m_origSizeLbl->setVisible(info.PixelSizeShown);
    auto* infoColumn = new QVBoxLayout(infoBox);
    for (QLabel* label : { m_graphFormatLbl, m_fileSizeLbl, m_origSizeLbl })
        infoColumn->addWidget(label);

    auto* groups = new QHBoxLayout;
    groups->addWidget(size);
    groups->addWidget(scale);
    auto* column = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves room for the dialog's button row under the content.
    column->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    column->addLayout(groups);
    column->addWidget(m_lockAspectChkBx);
    column->addWidget(m_fitPageChkBx);
    column->addWidget(infoBox);

    // Registered edits can be reported as empty or invalid by the manager.
    for (TUpDownEdit* edit : { m_widthEdt, m_heightEdt, m_zoomWidthEdt, m_zoomHeightEdt })
        Manager().RegisterEdit(edit);
    Manager().OnSetDataToControls = [this](QObject*) { SetDataToControls(); };
    Manager().OnGetDataFromControls = [this](QObject* sender) { GetDataFromControls(sender); };
    ForwardChanges({ m_widthEdt, m_heightEdt, m_zoomWidthEdt, m_zoomHeightEdt });
    ForwardChanges({ m_lockAspectChkBx, m_fitPageChkBx });

    // Fills the controls once before the dialog is sized and shown.
    SetDataToControls();
    resize(sizeHint());
}

void TObjectFormatForm::SetDataToControls()
{
    // The manager is off while the controls are written; the guard turns it back on at every exit.
    Manager().Active = false;
    const TScopeGuard activate([this] { Manager().Active = true; });
    // Converts twips to the user's unit and keeps an empty value empty.
    const auto inUnits = [](const std::optional<int32_t>& twips) -> std::optional<int32_t> {
        if (!twips)
            return std::nullopt;
        return TwipsToUnits(*twips);
    };
    ShowOptional(Manager(), *m_widthEdt, inUnits(m_state.ShownWidth()));
    ShowOptional(Manager(), *m_heightEdt, inUnits(m_state.ShownHeight()));
    ShowOptional(Manager(), *m_zoomWidthEdt, m_state.ShownHorzScale());
    ShowOptional(Manager(), *m_zoomHeightEdt, m_state.ShownVertScale());
    // The lock box is set without asking CanSetControl, unlike the other controls.
    m_lockAspectChkBx->setChecked(m_state.Lock());
    if (Manager().CanSetControl(m_fitPageChkBx))
        m_fitPageChkBx->setCheckState(m_state.FitPageMixed() ? Qt::PartiallyChecked
                                      : m_state.FitPage()    ? Qt::Checked
                                                             : Qt::Unchecked);
    // Enabled states are computed again on each fill, so checking "fit page" disables the edits at
    // once.
    m_widthEdt->setEnabled(m_state.SizeEditsEnabled());
    m_heightEdt->setEnabled(m_state.SizeEditsEnabled());
    m_zoomWidthEdt->setEnabled(m_state.ScaleEditsEnabled());
    m_zoomHeightEdt->setEnabled(m_state.ScaleEditsEnabled());
    m_lockAspectChkBx->setEnabled(m_state.ScaleEditsEnabled());
}

void TObjectFormatForm::GetDataFromControls(QObject* sender)
{
    // Invalid edits are collected first, so that HasValue and IsValid below see the current input.
    Manager().CollectInvalid();
    const auto valid = [this](TUpDownEdit* edit) {
        return Manager().HasValue(edit) && edit->IsValid();
    };
    // Only the sender is read, so an edit left empty for mixed values never turns into a value. A
    // typed width goes from the user's unit to twips to a scale, and with the lock on both scales
    // follow.
    if (sender == m_widthEdt && valid(m_widthEdt))
        m_state.SetWidth(UnitsToTwips(m_widthEdt->Value()));
    if (sender == m_heightEdt && valid(m_heightEdt))
        m_state.SetHeight(UnitsToTwips(m_heightEdt->Value()));
    if (sender == m_zoomWidthEdt && valid(m_zoomWidthEdt))
        m_state.SetHorzScalePercent(m_zoomWidthEdt->Value());
    if (sender == m_zoomHeightEdt && valid(m_zoomHeightEdt))
        m_state.SetVertScalePercent(m_zoomHeightEdt->Value());
    if (sender == m_lockAspectChkBx)
        m_state.SetLock(m_lockAspectChkBx->isChecked());
    if (sender == m_fitPageChkBx) {
        const Qt::CheckState state = m_fitPageChkBx->checkState();
        // Partial maps to MixedPictureValue, which makes ApplyTo leave each picture's own fit
        // flag.
        m_state.SetFitPage(state == Qt::PartiallyChecked ? MixedPictureValue
                                                         : state == Qt::Checked ? 1 : 0);
    }
}

bool EditPictureFormat(const std::vector<TDocObject*>& objects,
                       std::vector<TDocObjFormatParams>& formats)
{
    TObjectFormatForm form(objects, formats);
    // Any result other than mrOk leaves the caller's formats untouched.
    if (form.exec() != mrOk)
        return false;
    form.State().ApplyTo(formats);
    return true;
}
