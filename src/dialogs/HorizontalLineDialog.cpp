/*
 * A modal dialog that edits a horizontal line's parameters through a THorizontalLineState built
 * from them and the available width. Controls registered with the validation manager, or forwarded
 * to it, report to GetDataFromControls with themselves as sender, and only that control's value is
 * written into the state. SetDataToControls reads the state back into the controls the manager
 * lets it set. The omit check box and the "&Default..." button write the shared options at once,
 * not on OK. EditHorizontalLine runs the form on a copy and writes it back only on OK.
 */
#include "dialogs/HorizontalLineDialog.h"

#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/TablePropsCore.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
constexpr int32_t EditWidth = 90;
// Item indexes of the unit combo, matching the order the constructor adds them in.
constexpr int32_t PercentItem = 0;
constexpr int32_t UnitItem = 1;

const char* const OmitText = "Do&n't display this dialog to create horizontal lines.\n"
                             "Automatically use the default formatting.";
const char* const OmitInformation =
    "From now on Pelorind will not display dialogs when creating horizontal lines. The current "
    "default formatting will automatically be used to create horizontal lines.\r\rTo re-enable "
    "the dialog displayed to create horizontal lines, double-click any horizontal line in a "
    "document, then uncheck the relevant option in the \"Horizontal Line\" dialog.";
const char* const DefaultQuestion =
    "Do you want the current horizontal line formatting to become default?";

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool OmitsDialog()
{
    return (GetOptions().Internal.Flags & TInternalOptions::ifOmitHRDialog) != 0;
}

} // namespace

THRForm::THRForm(TDocObjFormatParams& params, int32_t availableWidth, QWidget* owner)
    : TValidatedDlgForm(owner), m_state(params, availableWidth)
{
    setWindowTitle(QStringLiteral("Horizontal Line"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    m_wEdt = new TUpDownEdit(this);
    m_wEdt->SetNrOfDigitsAfterSeparator(2);
    m_wEdt->setFixedWidth(EditWidth);
    auto* wLbl = new QLabel(QStringLiteral("&Width:"), this);
    wLbl->setBuddy(m_wEdt);
    m_wCmbBx = new QComboBox(this);
    m_wCmbBx->addItem(QStringLiteral("Percent"));
    // The second item carries the name of the measurement unit chosen in the options.
    m_wCmbBx->addItem(QString::fromLatin1(MeasurementUnitName(GetOptions().General.Measurements)));
    auto* measureLbl = new QLabel(QStringLiteral("&Measure in:"), this);
    measureLbl->setBuddy(m_wCmbBx);

    m_hEdt = new TUpDownEdit(this);
    m_hEdt->SetNrOfDigitsAfterSeparator(2);
    m_hEdt->SetTailString(QStringLiteral(" pt"));
    // Height is held in hundredths of a point to match the two decimals and the " pt" suffix,
    // limited to MinRuleTwips..MaxRuleTwips converted. The increment of 100 steps one point.
    m_hEdt->SetMin(TwipsToHundredthsPoint(MinRuleTwips));
    m_hEdt->SetMax(TwipsToHundredthsPoint(MaxRuleTwips));
    m_hEdt->SetIncrement(100);
    m_hEdt->setFixedWidth(EditWidth);
    auto* hLbl = new QLabel(QStringLiteral("&Height:"), this);
    hLbl->setBuddy(m_hEdt);

    m_colorBox = new TColorPalComboBox(this);
    {
        // Both special palette entries are hidden, and Rebuild applies that before the palette is
        // used.
        TColorPal& pal = *m_colorBox->ColorPal();
        pal.ShowSpecial1 = false;
        pal.ShowSpecial2 = false;
        pal.Rebuild();
    }
    auto* colorLbl = new QLabel(QStringLiteral("C&olor:"), this);
    colorLbl->setBuddy(m_colorBox);

    auto* alignment = new QGroupBox(QStringLiteral("Alignment:"), this);
    m_lBtn = new QRadioButton(QStringLiteral("&left"), alignment);
    m_cBtn = new QRadioButton(QStringLiteral("&center"), alignment);
    m_rBtn = new QRadioButton(QStringLiteral("&right"), alignment);
    auto* alignLine = new QHBoxLayout(alignment);
    for (QRadioButton* button : { m_lBtn, m_cBtn, m_rBtn })
        alignLine->addWidget(button);
    alignLine->addStretch();

    m_omitBox = new QCheckBox(QString::fromUtf8(OmitText), this);
    m_defBtn = new QPushButton(QStringLiteral("&Default..."), this);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->addWidget(wLbl, 0, 0);
    grid->addWidget(m_wEdt, 0, 1);
    // Column 2 keeps room for the spin button beside the width box.
    grid->setColumnMinimumWidth(2, SpinButtonRoom(*m_wEdt));
    grid->addWidget(measureLbl, 0, 3);
    grid->addWidget(m_wCmbBx, 0, 4);
    grid->addWidget(hLbl, 1, 0);
    grid->addWidget(m_hEdt, 1, 1);
    grid->addWidget(colorLbl, 1, 3);
    grid->addWidget(m_colorBox, 1, 4);
    grid->setColumnStretch(4, 1);
    auto* defaultLine = new QHBoxLayout;
    defaultLine->addWidget(m_defBtn);
    defaultLine->addStretch();
    auto* column = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves space for the DlgButtons row plus RowGap below the last control.
    column->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    column->addLayout(grid);
    column->addWidget(alignment);
    column->addWidget(m_omitBox);
    column->addLayout(defaultLine);

    Manager().RegisterEdit(m_wEdt);
    Manager().RegisterEdit(m_hEdt);
    Manager().OnSetDataToControls = [this](QObject*) { SetDataToControls(); };
    Manager().OnGetDataFromControls = [this](QObject* sender) { GetDataFromControls(sender); };
    ForwardChanges({ m_wEdt, m_hEdt });
    ForwardChanges({ m_wCmbBx });
    ForwardChanges({ m_lBtn, m_cBtn, m_rBtn });
    // The colour box reports through its own changed signal, so it is passed to the manager by
    // hand.
    connect(m_colorBox, &TColorPalComboBox::changed, this,
            [this] { Manager().ControlChanged(m_colorBox); });
    connect(m_omitBox, &QCheckBox::clicked, this, &THRForm::OmitBoxClick);
    connect(m_defBtn, &QPushButton::clicked, this, &THRForm::DefBtnClick);

    // The controls are filled before sizing, so the width suffix is already in place when the size
    // hint is taken.
    SetDataToControls();
    resize(sizeHint());
}

// The index is the alignment value: 0 left, 1 centre, 2 right, any other nullptr. This maps the
// stored alignment to a button and a clicked button back to its value.
QRadioButton* THRForm::AlignBtn(int32_t alignment) const
{
    switch (alignment) {
    case 0:
        return m_lBtn;
    case 1:
        return m_cBtn;
    case 2:
        return m_rBtn;
    default:
        return nullptr;
    }
}

void THRForm::SetDataToControls()
{
    // The manager is inactive while the form writes its controls, so those writes are not taken as
    // edits; the guard reactivates it on return.
    Manager().Active = false;
    const TScopeGuard activate([this] { Manager().Active = true; });
    const TRuleWidthEdit width = m_state.WidthEdit();
    if (Manager().CanSetControl(m_wEdt)) {
        // The width box's suffix, limits and step come from the state's current mode, "%" for
        // percent and the unit suffix otherwise, so they change whenever the mode does.
        m_wEdt->SetTailString(width.Percent ? QStringLiteral("%") : FromUtf8(GetUnitSuffix()));
        m_wEdt->SetMin(width.Min);
        m_wEdt->SetMax(width.Max);
        m_wEdt->SetIncrement(width.Increment);
        ShowNumber(*m_wEdt, width.Value);
    }
    if (Manager().CanSetControl(m_wCmbBx))
        m_wCmbBx->setCurrentIndex(width.Percent ? PercentItem : UnitItem);
    if (Manager().CanSetControl(m_hEdt))
        ShowNumber(*m_hEdt, m_state.HeightEditValue());
    TColorPal& pal = *m_colorBox->ColorPal();
    // Only the low 24 bits are compared and shown; for example 0x12345678 selects 0x345678.
    pal.SelectedColor = static_cast<uint32_t>(m_state.Color()) & 0x00FFFFFF;
    pal.UpdateButtons();
    m_colorBox->update();
    if (QRadioButton* button = AlignBtn(m_state.Alignment()))
        button->setChecked(true);
    m_omitBox->setChecked(OmitsDialog());
}

void THRForm::GetDataFromControls(QObject* sender)
{
    // Only the sender's value is taken, and a number only when the box holds a valid one. Invalid
    // or empty text leaves the state unchanged.
    Manager().CollectInvalid();
    if (sender == m_wEdt && Manager().HasValue(m_wEdt) && m_wEdt->IsValid())
        m_state.SetWidthValue(m_wEdt->Value());
    // Switching the unit converts the state's width, and ReleaseControl is called on the width
    // box, whose suffix and limits depend on the mode.
    if (sender == m_wCmbBx) {
        if (m_wCmbBx->currentIndex() == PercentItem)
            m_state.SwitchToPercent();
        else
            m_state.SwitchToUnit();
        Manager().ReleaseControl(m_wEdt);
    }
    if (sender == m_hEdt && Manager().HasValue(m_hEdt) && m_hEdt->IsValid())
        m_state.SetHeightEditValue(m_hEdt->Value());
    if (sender == m_colorBox)
        m_state.SetColor(static_cast<int32_t>(m_colorBox->ColorPal()->SelectedColor & 0x00FFFFFF));
    // An alignment button maps back to its value through AlignBtn; other senders match none of the
    // three.
    for (int32_t alignment = 0; alignment <= 2; ++alignment)
        if (sender == AlignBtn(alignment))
            m_state.SetAlignment(alignment);
}

void THRForm::OmitBoxClick()
{
    uint32_t& flags = GetOptions().Internal.Flags;
    // Clearing the box takes effect silently; setting it also explains how to get the dialog back.
    if (!m_omitBox->isChecked()) {
        flags &= ~static_cast<uint32_t>(TInternalOptions::ifOmitHRDialog);
        return;
    }
    flags |= TInternalOptions::ifOmitHRDialog;
    ShowInformation(OmitInformation);
}

void THRForm::DefBtnClick()
{
    // Every edit must be valid and the user must confirm with Yes. Only then does the current
    // state become the default, stored as RTF in the options.
    if (!Manager().ValidateAll())
        return;
    if (MessageDialog(DefaultQuestion, mtConfirm, ButtonSet({ mbYes, mbNo })) != mrYes)
        return;
    GetOptions().Internal.HorizontalRuleProperties = HorizontalLineDefaultsRtf(m_state.Params());
}

bool EditHorizontalLine(TDocObjFormatParams& params, int32_t availableWidth)
{
    // The form edits a copy, so a Cancel leaves the caller's parameters untouched.
    TDocObjFormatParams edited = params;
    THRForm form(edited, availableWidth);
    if (form.exec() != mrOk)
        return false;
    params = edited;
    return true;
}
