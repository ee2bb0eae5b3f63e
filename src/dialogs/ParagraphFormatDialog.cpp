/*
 * Builds the Paragraph Format dialog's two tabs and keeps the controls and the edited record
 * m_format in step through a TDlgFormManager, which calls the form through its
 * OnGetDataFromControls and OnSetDataToControls hooks. A user change reaches GetDataFromControls
 * with the control as sender, and only that control's fields are written, through the rules of
 * ParagraphFormatCore. SetDataToControls then shows the whole record again, skipping edits the
 * manager does not let it set. Copy, Paste, Default and "Set Undefined State" change m_format and
 * refresh the controls, while Tabs writes only the tab table index. ShowParagraphFormatDialog runs
 * the form modally and hands the record back on OK.
 */
#include "dialogs/ParagraphFormatDialog.h"

#include "commands/FormattingDialogServices.h"
#include "commands/PanelServices.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "controls/ValidationEdit.h"
#include "dialogs/ParagraphFormatCore.h"
#include "dialogs/TabsCore.h"
#include "dialogs/TabsDialog.h"
#include "documents/Templates.h"
#include "editing/OperationRequests.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Units.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/FormatDescriptions.h"

#include <cstdlib>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int32_t DialogMargin = 10;
constexpr int32_t ButtonRowGap = 14;
// The edits keep two decimals, so their values, limits and steps are in hundredths of the shown
// unit: 10 is 0.10 and 100 is 1.00.
constexpr int32_t NumberEditWidth = 90;
constexpr int32_t IndentStep = 10;      // 0.10 of the unit
constexpr int32_t SpacingStep = 100;    // 1.00 pt
constexpr int32_t LineSpacingStep = 10; // 0.10

// A list index is the stored alignment value itself: both reading (index to field) and showing
// (field to index) use it unchanged.
const char* const AlignmentNames[] { "Left", "Centered", "Right", "Justified" };

// Read from the options on each call, so the limits and tails fixed at build time use the unit
// current when the dialog opened.
uint8_t MeasureUnit()
{
    return GetOptions().General.Measurements;
}

QString UnitTail()
{
    const std::string_view suffix = GetUnitSuffix(MeasureUnit());
    return QString::fromUtf8(suffix.data(), static_cast<qsizetype>(suffix.size()));
}

// With two decimals, min, max and step are hundredths of the unit in tail; for example a limit of
// 650 shows as 6.50.
TUpDownEdit* NumberEdit(QWidget* page, int32_t min, int32_t max, int32_t step, const QString& tail)
{
    auto* edit = new TUpDownEdit(page);
    edit->SetNrOfDigitsAfterSeparator(2);
    edit->SetMin(min);
    edit->SetMax(max);
    edit->SetIncrement(step);
    edit->SetTailString(tail);
    edit->setFixedWidth(NumberEditWidth);
    return edit;
}

// The buddy lets the label's & accelerator move focus to its control.
QLabel* Caption(QWidget* page, const char* text, QWidget* buddy)
{
    auto* label = new QLabel(QString::fromLatin1(text), page);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// m_opened keeps the record as it was at opening, so SetDataToControls can tell which check boxes
// may go grey even after their fields are set.
TParagraphFormatForm::TParagraphFormatForm(const TParFormat& format, const TPageParams& page,
                                           uint8_t flags, QWidget* owner)
    : TStdDlgForm(owner), m_format(format), m_page(page), m_flags(flags), m_opened(format)
{
    setWindowTitle(QStringLiteral("Paragraph Format"));
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(BuildIndentsPage(), QStringLiteral("  Indents && Intervals  "));
    m_tabs->addTab(BuildBreaksPage(), QStringLiteral("  Line && Page Breaks  "));

    m_defaultBtn = new QPushButton(QStringLiteral("&Default..."), this);
    m_tabsBtn = new QPushButton(QStringLiteral("Tabs..."), this);
    m_copyBtn = new QPushButton(QStringLiteral("Copy"), this);
    m_pasteBtn = new QPushButton(QStringLiteral("Paste"), this);
    connect(m_defaultBtn, &QPushButton::clicked, this, &TParagraphFormatForm::DefaultBtnClick);
    connect(m_tabsBtn, &QPushButton::clicked, this, &TParagraphFormatForm::TabsBtnClick);
    connect(m_copyBtn, &QPushButton::clicked, this, &TParagraphFormatForm::CopyBtnClick);
    connect(m_pasteBtn, &QPushButton::clicked, this, &TParagraphFormatForm::PasteBtnClick);

    // This dialog's OK and Cancel are narrower than the standard ones.
    TDlgButtons& row = DlgButtons();
    // Integer arithmetic, so a width of 90 becomes 67; Arrange must follow, because it lays the
    // row out with the new width.
    row.ButtonWidth = row.ButtonWidth * 3 / 4;
    row.Arrange();

    auto* layout = new QVBoxLayout(this);
    // The button row is placed by DlgButtons, not by this layout, so the bottom margin reserves
    // its height plus a gap.
    layout->setContentsMargins(DialogMargin, DialogMargin, DialogMargin,
                               row.BottomMargin + row.ButtonHeight + ButtonRowGap);
    layout->addWidget(m_tabs);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { m_defaultBtn, m_tabsBtn, m_copyBtn, m_pasteBtn })
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    // The six edits only exist after BuildIndentsPage, so registration must follow the page
    // building above.
    for (TValidationEdit* edit : std::initializer_list<TValidationEdit*> {
             m_leftEdt, m_rightEdt, m_firstEdt, m_beforeEdt, m_afterEdt, m_lineEdt })
        m_manager.RegisterEdit(edit);
    m_manager.OnSetDataToControls = [this](QObject*) { SetDataToControls(); };
    m_manager.OnGetDataFromControls = [this](QObject* sender) { GetDataFromControls(sender); };

    // The menu goes on every field control and all six check boxes, but only when unset values may
    // be chosen at all.
    if (UnsetAllowed()) {
        for (QWidget* control : std::initializer_list<QWidget*> {
                 m_alignCmb, m_outlineCmb, m_leftEdt, m_rightEdt, m_firstCmb, m_firstEdt,
                 m_beforeEdt, m_afterEdt, m_lineCmb, m_lineEdt })
            AddUndefinedMenu(control);
        for (QCheckBox* box : m_checks)
            AddUndefinedMenu(box);
    }
    // A record from a file may hold values outside the page's ranges: they show as they
    // are, and OK reports them.
    for (TValidationEdit* edit : m_manager.Edits())
        edit->SetRangeCheck(false);
    // Range checks are off for this first showing only, so out-of-range values from the record are
    // displayed rather than rejected; later edits are checked again.
    SetDataToControls();
    for (TValidationEdit* edit : m_manager.Edits())
        edit->SetRangeCheck(true);
    resize(sizeHint());
}

bool TParagraphFormatForm::UnsetAllowed() const
{
    return (m_flags & ParDlgUnsetAllowed) != 0;
}

bool TParagraphFormatForm::OutlineLocked() const
{
    return (m_flags & ParDlgOutlineLocked) != 0;
}

void TParagraphFormatForm::AddUndefinedMenu(QWidget* control)
{
    AddUndefinedStateMenu(control, [this, control] { SetUndefinedState(control); });
}

QWidget* TParagraphFormatForm::BuildIndentsPage()
{
    auto* page = new QWidget;
    // Limits are computed once from the page: indents in hundredths of the user's unit, spacing in
    // hundredths of a point.
    const int32_t indentLimit = TwipsToUnits(IndentLimitTwips(m_page), MeasureUnit());
    const int32_t spacingLimit = TwipsToSpacingEdit(SpacingLimitTwips(m_page));
    const QString unit = UnitTail();

    m_alignCmb = new QComboBox(page);
    for (const char* name : AlignmentNames)
        m_alignCmb->addItem(QString::fromLatin1(name));
    m_outlineCmb = new QComboBox(page);
    m_outlineCmb->addItem(QStringLiteral("Body text"));
    for (int level = 1; level <= 9; ++level)
        m_outlineCmb->addItem(QStringLiteral("Level %1").arg(level));
    // A locked outline level is shown but cannot be chosen, and GetDataFromControls never writes
    // it.
    m_outlineCmb->setEnabled(!OutlineLocked());

    m_leftEdt = NumberEdit(page, -indentLimit, indentLimit, IndentStep, unit);
    m_rightEdt = NumberEdit(page, -indentLimit, indentLimit, IndentStep, unit);
    m_firstCmb = new QComboBox(page);
    for (const char* name : FirstLineKindNames)
        m_firstCmb->addItem(QString::fromLatin1(name));
    // The first-line edit starts at 0, because it shows only the size of the offset; the combo
    // gives its direction.
    m_firstEdt = NumberEdit(page, 0, indentLimit, IndentStep, unit);

    // The minimum is the Auto value (-100), so -1.00 pt stays reachable; the hooks below show and
    // parse it as "Auto".
    m_beforeEdt =
        NumberEdit(page, AutoSpacingEditValue, spacingLimit, SpacingStep, QStringLiteral(" pt"));
    m_afterEdt =
        NumberEdit(page, AutoSpacingEditValue, spacingLimit, SpacingStep, QStringLiteral(" pt"));
    for (TUpDownEdit* edit : { m_beforeEdt, m_afterEdt }) {
        edit->SetOnParseText(ParseAutoSpacing);
        edit->SetOnFormatValue(FormatAutoSpacing);
    }
    m_lineCmb = new QComboBox(page);
    for (const char* name : LineSpacingKindNames)
        m_lineCmb->addItem(QString::fromLatin1(name));
    // The edit starts in lines mode (lines range, no tail), and m_linesMode is set to match, since
    // SetLineSpacingMode does nothing when asked for the mode it already records.
    m_lineEdt = NumberEdit(page, MinLineSpacingEdit, MaxLinesSpacingEdit, LineSpacingStep, {});
    m_linesMode = true;
    // Only the first entry of ParCheckBoxes is on this tab; BuildBreaksPage fills indices 1 to 5,
    // keeping m_checks in ParCheckBoxes order.
    m_checks[0] = new QCheckBox(QString::fromLatin1(ParCheckBoxes[0].Caption), page);

    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(8);
    grid->addWidget(Caption(page, "&Alignment:", m_alignCmb), 0, 0);
    grid->addWidget(m_alignCmb, 0, 1);
    grid->addWidget(Caption(page, "&Outline level:", m_outlineCmb), 0, 2);
    grid->addWidget(m_outlineCmb, 0, 3);
    grid->setRowMinimumHeight(1, 8);
    grid->addWidget(Caption(page, "&Left:", m_leftEdt), 2, 0);
    grid->addLayout(SpinEditRow(m_leftEdt), 2, 1);
    grid->addWidget(Caption(page, "&First line:", m_firstCmb), 2, 2);
    grid->addWidget(m_firstCmb, 2, 3);
    grid->addWidget(Caption(page, "&Right:", m_rightEdt), 3, 0);
    grid->addLayout(SpinEditRow(m_rightEdt), 3, 1);
    grid->addWidget(Caption(page, "a&t:", m_firstEdt), 3, 2);
    grid->addLayout(SpinEditRow(m_firstEdt), 3, 3);
    grid->setRowMinimumHeight(4, 8);
    grid->addWidget(Caption(page, "&Before:", m_beforeEdt), 5, 0);
    grid->addLayout(SpinEditRow(m_beforeEdt), 5, 1);
    grid->addWidget(Caption(page, "Line &spacing:", m_lineCmb), 5, 2);
    grid->addWidget(m_lineCmb, 5, 3);
    grid->addWidget(Caption(page, "Aft&er:", m_afterEdt), 6, 0);
    grid->addLayout(SpinEditRow(m_afterEdt), 6, 1);
    grid->addLayout(SpinEditRow(m_lineEdt), 6, 3);
    grid->setRowMinimumHeight(7, 8);
    grid->addWidget(m_checks[0], 8, 0, 1, 4);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // activated fires only on a user choice, so the setCurrentIndex calls in SetDataToControls do
    // not count as changes.
    for (QComboBox* combo : { m_alignCmb, m_outlineCmb, m_firstCmb, m_lineCmb })
        connect(combo, &QComboBox::activated, this,
                [this, combo] { m_manager.ControlChanged(combo); });
    for (TUpDownEdit* edit :
         { m_leftEdt, m_rightEdt, m_firstEdt, m_beforeEdt, m_afterEdt, m_lineEdt })
        connect(edit, &TValidationEdit::valueChanged, this,
                [this, edit] { m_manager.ControlChanged(edit); });
    // clicked, like activated, comes from the user only, so setCheckState in SetDataToControls
    // does not feed back here.
    connect(m_checks[0], &QCheckBox::clicked, this,
            [this] { m_manager.ControlChanged(m_checks[0]); });
    return page;
}

QWidget* TParagraphFormatForm::BuildBreaksPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // Starts at 1, because m_checks[0] already sits on the Indents tab.
    for (size_t i = 1; i < m_checks.size(); ++i) {
        m_checks[i] = new QCheckBox(QString::fromLatin1(ParCheckBoxes[i].Caption), page);
        column->addWidget(m_checks[i]);
        QCheckBox* box = m_checks[i];
        connect(box, &QCheckBox::clicked, this, [this, box] { m_manager.ControlChanged(box); });
    }
    column->addStretch();
    return page;
}

// Switching modes swaps the edit's range and tail: lines allow 0.10 to 20.00 with no tail; points
// allow 0.10 pt up to the page's spacing limit, with " pt".
void TParagraphFormatForm::SetLineSpacingMode(bool lines)
{
    if (lines == m_linesMode)
        return;
    m_linesMode = lines;
    m_lineEdt->SetMin(MinLineSpacingEdit);
    m_lineEdt->SetMax(lines ? MaxLinesSpacingEdit : TwipsToSpacingEdit(SpacingLimitTwips(m_page)));
    m_lineEdt->SetTailString(lines ? QString() : QStringLiteral(" pt"));
}

void TParagraphFormatForm::GetDataFromControls(QObject* sender)
{
    // Invalid edits are collected first, so readNumber and HasValue below see the current state.
    m_manager.CollectInvalid();
    TParFormat& f = m_format;
    const bool unset = UnsetAllowed();
    const uint8_t unit = MeasureUnit();
    // The edit's value; NotSet for an emptied edit when unset values are allowed; nothing
    // for an edit holding no readable value.
    const auto readNumber = [&](TValidationEdit* edit) -> std::optional<int32_t> {
        if (m_manager.HasValue(edit))
            return edit->Value();
        if (TDlgFormManager::IsBlank(edit) && unset)
            return NotSet;
        return std::nullopt;
    };
    // NotSet passes through unconverted, so an unset length is never scaled as if it were a
    // number.
    const auto toTwips = [unit](int32_t v) { return v == NotSet ? NotSet : UnitsToTwips(v, unit); };

    if (sender == m_alignCmb) {
        const int index = m_alignCmb->currentIndex();
        // An index of -1 (no choice) stores NotSet.
        f[TParAttr::Alignment] = index >= 0 ? index : NotSet;
    }
    if (sender == m_outlineCmb && !OutlineLocked())
        f[TParAttr::OutlineLevel] = OutlineLevelOfIndex(m_outlineCmb->currentIndex());
    // The edit shows the leftmost start, not the stored left indent, so SetLeftmostStart derives
    // the left indent from it.
    if (sender == m_leftEdt) {
        if (const std::optional<int32_t> v = readNumber(m_leftEdt)) {
            if (*v == NotSet)
                f[TParAttr::LeftIndent] = NotSet;
            else
                SetLeftmostStart(f, toTwips(*v));
        }
    }
    if (sender == m_rightEdt)
        if (const std::optional<int32_t> v = readNumber(m_rightEdt))
            f[TParAttr::RightIndent] = toTwips(*v);
    // The kind is applied first, keeping the edit's size when it has one and half an inch
    // otherwise; the edit is then released so it can show the resulting offset.
    if (sender == m_firstCmb) {
        ChooseFirstLineKind(f, m_firstCmb->currentIndex(), m_manager.HasValue(m_firstEdt));
        m_manager.ReleaseControl(m_firstEdt);
    }
    // A blank first-line edit clears the offset even when unset is not allowed, since no offset is
    // a valid value; an unreadable text changes nothing.
    if (sender == m_firstEdt) {
        if (m_manager.HasValue(m_firstEdt))
            SetFirstLineOffset(f, m_firstCmb->currentIndex(), toTwips(m_firstEdt->Value()));
        else if (TDlgFormManager::IsBlank(m_firstEdt))
            ClearFirstLineOffset(f);
    }
    // Reading truncates to whole twips: 1250 (12.50 pt) gives 250 twips, and the Auto value -100
    // gives -20 twips.
    for (const auto& [edit, field] : { std::pair { m_beforeEdt, TParAttr::SpaceBefore },
                                       std::pair { m_afterEdt, TParAttr::SpaceAfter } })
        if (sender == edit)
            if (const std::optional<int32_t> v = readNumber(edit))
                f[field] = *v == NotSet ? NotSet : ParSpacingEditToTwips(*v);
    // The box sets both the kind and its value, so the edit is released to show the value that
    // comes with the new kind.
    if (sender == m_lineCmb) {
        ChooseLineSpacingKind(f, m_lineCmb->currentIndex());
        m_manager.ReleaseControl(m_lineEdt);
    }
    // The shown kind goes along so a typed 100, 150 or 200 in Multiple stays Multiple; a blank
    // only unsets when that is allowed.
    if (sender == m_lineEdt) {
        if (m_manager.HasValue(m_lineEdt))
            ReadLineSpacing(f, m_linesMode, m_lineCmb->currentIndex(), m_lineEdt->Value());
        else if (TDlgFormManager::IsBlank(m_lineEdt) && unset)
            f[TParAttr::LineSpacing] = NotSet;
    }
    // Every call rewrites all six check fields from their boxes, whatever the sender was.
    for (size_t i = 0; i < m_checks.size(); ++i)
        f[ParCheckBoxes[i].Field] = CharCheckValue(CheckStateOf(m_checks[i]->checkState()), 1);
}

void TParagraphFormatForm::SetDataToControls()
{
    // The manager is inactive while controls are set, so those changes are not read back; the
    // guard reactivates it on every exit.
    m_manager.Active = false;
    TScopeGuard activate([this] { m_manager.Active = true; });
    const TParFormat& f = m_format;
    const uint8_t unit = MeasureUnit();
    // Edits the manager does not let it set are left as they are, so text the user is still typing
    // is not overwritten.
    const auto showEdit = [this](TValidationEdit* edit, int32_t value, bool empty) {
        if (!m_manager.CanSetControl(edit))
            return;
        if (empty)
            edit->SetEmpty(true);
        else
            ShowNumber(*edit, value);
    };
    const auto showLength = [&](TValidationEdit* edit, int32_t twips) {
        showEdit(edit, twips == NotSet ? 0 : TwipsToUnits(twips, unit), twips == NotSet);
    };

    const int32_t alignment = f[TParAttr::Alignment];
    // A value outside the list shows no choice instead of a wrong one.
    m_alignCmb->setCurrentIndex(alignment >= 0 && alignment < m_alignCmb->count() ? alignment : -1);
    m_outlineCmb->setCurrentIndex(OutlineLevelIndex(f[TParAttr::OutlineLevel]));

    showLength(m_leftEdt, LeftmostStart(f));
    showLength(m_rightEdt, f[TParAttr::RightIndent]);
    const int32_t first = f[TParAttr::FirstIndent];
    m_firstCmb->setCurrentIndex(FirstLineKindOf(f));
    // The size is shown without its sign: -360 twips, an outdent, shows as 0.25 in inches, and 0
    // shows an empty edit.
    showLength(m_firstEdt, first == NotSet || first == 0 ? NotSet : std::abs(first));

    for (const auto& [edit, field] : { std::pair { m_beforeEdt, TParAttr::SpaceBefore },
                                       std::pair { m_afterEdt, TParAttr::SpaceAfter } }) {
        const int32_t space = f[field];
        showEdit(edit, space == NotSet ? 0 : TwipsToSpacingEdit(space), space == NotSet);
    }

    const TLineSpacingView line = LineSpacingView(f, m_lineCmb->currentIndex());
    if (m_manager.CanSetControl(m_lineEdt)) {
        // The mode is switched before the value is shown, so the range and tail fit it, and only
        // when the edit may be set.
        SetLineSpacingMode(line.LinesMode);
        showEdit(m_lineEdt, line.EditValue, line.EditEmpty);
    }
    m_lineCmb->setCurrentIndex(line.Kind);

    for (size_t i = 0; i < m_checks.size(); ++i) {
        const TParAttr field = ParCheckBoxes[i].Field;
        // A box can become grey only when unset is allowed or its field was already unset at
        // opening.
        m_checks[i]->setTristate(UnsetAllowed() || m_opened[field] == NotSet);
        m_checks[i]->setCheckState(QtStateOf(CharCheckState(f[field], 1)));
    }
    // Checked on each refresh, so Paste becomes available right after Copy.
    m_pasteBtn->setEnabled(ParFormatClipboard().Present);
}

bool TParagraphFormatForm::ValidateOnOk()
{
    // OK closes only when every registered edit holds a valid value.
    return m_manager.ValidateAll();
}

void TParagraphFormatForm::CopyBtnClick()
{
    // Validation first, so the copied record never carries a half-typed value.
    if (!m_manager.ValidateAll())
        return;
    StoreCopiedParaFormat(m_format, {});
    SetDataToControls();
    // The copied format changes what the format palette lists, so its list is rebuilt.
    GetPanelServices().InvalidateFormatPaletteList();
}

void TParagraphFormatForm::PasteBtnClick()
{
    const TParFormatClipboard& copied = ParFormatClipboard();
    // Ignored while the manager is inactive, so a paste during a refresh is not applied.
    if (!m_manager.Active || !copied.Present)
        return;
    PasteParFormat(m_format, copied.Format);
    // ForceRefresh is raised only for this refresh, so every control shows the pasted values.
    m_manager.ForceRefresh = true;
    m_manager.CollectInvalid();
    SetDataToControls();
    m_manager.ForceRefresh = false;
}

void TParagraphFormatForm::DefaultBtnClick()
{
    // The record must be valid and shown before it becomes the template default.
    if (!m_manager.ValidateAll())
        return;
    SetDataToControls();
    // Built before the question, so the lambda applies the stripped record to the whole main text
    // range of the template document.
    const TParFormat format = DefaultTemplateParFormat(m_format);
    ChangeTemplate("Do you want the current paragraph settings to become the default paragraph "
                   "settings?",
                   [&format](TDoc& doc) {
                       const TTextRange all = doc.GetMainTextRange();
                       doc.Perform(TFormatParagraphsRequest {
                           .Fragment = nullptr, .Range = &all, .Format = format });
                   });
}

void TParagraphFormatForm::TabsBtnClick()
{
    const TDoc* doc = GetActiveDoc();
    const int32_t table = m_format[TParAttr::TabTable];
    // The paragraph takes only the table: the default distance is the document's business.
    TTabsDialogRecord record { .DefaultTabInterval = doc ? doc->DefaultTabStop : 720,
                               .TabTableIndex = table == NotSet ? -1 : table,
                               .DefaultHidden = true };
    if (!RunTabsDialog(SelectFirstTabStop, record))
        return;
    // Written only on OK, and only the table index, as the comment above says.
    m_format[TParAttr::TabTable] = record.TabTableIndex;
}

void TParagraphFormatForm::SetUndefinedState(QWidget* control)
{
    // Does nothing unless unset values are allowed, including when called directly from outside
    // the menu.
    if (!UnsetAllowed())
        return;
    TParFormat& f = m_format;
    // The first-line combo and edit share FirstIndent, while the line spacing combo and edit
    // differ: the combo clears both of its fields, the edit only the value.
    if (control == m_alignCmb)
        SetParFieldUndefined(f, TParAttr::Alignment);
    else if (control == m_outlineCmb && !OutlineLocked())
        SetParFieldUndefined(f, TParAttr::OutlineLevel);
    else if (control == m_leftEdt)
        SetParFieldUndefined(f, TParAttr::LeftIndent);
    else if (control == m_rightEdt)
        SetParFieldUndefined(f, TParAttr::RightIndent);
    else if (control == m_firstCmb || control == m_firstEdt)
        SetParFieldUndefined(f, TParAttr::FirstIndent);
    else if (control == m_beforeEdt)
        SetParFieldUndefined(f, TParAttr::SpaceBefore);
    else if (control == m_afterEdt)
        SetParFieldUndefined(f, TParAttr::SpaceAfter);
    else if (control == m_lineCmb)
        SetLineSpacingUndefined(f);
    else if (control == m_lineEdt)
        SetParFieldUndefined(f, TParAttr::LineSpacing);
    else
        for (size_t i = 0; i < m_checks.size(); ++i)
            if (control == m_checks[i])
                SetParFieldUndefined(f, ParCheckBoxes[i].Field);
    // The control is released so its new empty or grey state can be shown by the refresh below.
    m_manager.ReleaseControl(control);
    // Unsetting an outdent moves the left indent to the leftmost start.
    if (control == m_firstCmb || control == m_firstEdt)
        m_manager.ReleaseControl(m_leftEdt);
    // Clearing the kind also clears the value, so the edit must show it too.
    if (control == m_lineCmb)
        m_manager.ReleaseControl(m_lineEdt);
    SetDataToControls();
}

// format is changed only on OK; on cancel it keeps its value and the answer is false.
bool ShowParagraphFormatDialog(TParFormat& format, const TPageParams& pageParams, uint8_t flags,
                               int32_t helpTopic)
{
    TParagraphFormatForm form(format, pageParams, flags);
    form.SetHelpTopic(helpTopic);
    if (form.exec() != QDialog::Accepted)
        return false;
    format = form.Format();
    return true;
}
