/*
 * Builds the dialogs of the table commands (Insert Table, which doubles as Convert Text to Table,
 * Split Cells, Insert or Delete Cells, and Convert Table to Text) and the runners that open them
 * and copy the results back only when they end with OK. The helpers in the anonymous namespace
 * give every form the same count boxes, separator radio buttons and OK checks. While converting,
 * the insert form's ControlChange recomputes the proposed column and row counts from the selected
 * text whenever the separator or the typed column count changes. m_guard stops its own
 * programmatic updates from re-entering it. Each DlgButtonClick checks the input on OK and sets
 * the modal result to 0 when a check fails.
 */
#include "dialogs/TableDialogs.h"

#include "commands/ObjectDialogServices.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/TableDialogsCore.h"
#include "documents/DefaultTable.h"
#include "editing/TableCellEdits.h"
#include "editing/TableQueries.h"
#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Pixel spacing between the form's edges and its content; the bottom margin adds the button row on
// top of this.
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
constexpr int32_t ColumnGap = 16;
// Pixel widths of the count boxes and of the one-character "Other" box.
constexpr int32_t CountEditWidth = 60;
constexpr int32_t OtherEditWidth = 28;
constexpr int32_t MinFormWidth = 240;

const char* const InsertTableCaption = "Insert Table";
const char* const ConvertTextCaption = "Convert Text to Table";
const char* const OtherMissingText = "Please specify character to separate cells.";
const char* const RestoreQuestion =
    "Do you want to revert to the built-in default properties for new tables?";
// The "Other" box's starting text; a stored choice or a proposed separator replaces it.
const QString DefaultOther = QStringLiteral("-");

void SetDialogFlags(QWidget& form)
{
    // CustomizeWindowHint drops the default decorations, so only the title, system menu and close
    // button shown here appear, with no minimise or maximise.
    form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

// The form's layout leaves room at the bottom for the OK and Cancel row.
void ReserveButtonRow(QLayout& layout, const TDlgButtons& row)
{
    // The bottom margin is the button row's bottom margin plus its height plus RowGap, so the
    // content ends RowGap above OK and Cancel.
    layout.setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
}

// A box that cannot be used shows so at once: without the window colour.
void GreyWhenDisabled(QWidget& box)
{
    QPalette palette = box.palette();
    // Only the Disabled group's Base role changes, so an enabled box keeps its normal field
    // colour.
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Window));
    box.setPalette(palette);
}

TUpDownEdit* NewCountEdit(QWidget* parent, int32_t maximum)
{
    auto* edit = new TUpDownEdit(parent);
    edit->SetNrOfDigitsAfterSeparator(0);
    edit->SetMin(1);
    // Keeps the maximum at least 1, so the range stays valid when the caller passes 0 or a
    // negative maximum.
    edit->SetMax(std::max(1, maximum));
    edit->SetIncrement(1);
    edit->setFixedWidth(CountEditWidth);
    GreyWhenDisabled(*edit);
    return edit;
}

// The value the count box starts from, kept within its range.
void ShowCount(TUpDownEdit& edit, int32_t value)
{
    // A value outside the range shows as its nearest bound, e.g. 0 with a minimum of 1 shows 1.
    edit.SetValue(std::clamp(value, edit.Min(), edit.Max()));
}

// Adds "caption [box]" as a row of the grid, with room for the box's spin button.
void AddCountRow(QGridLayout& grid, int32_t row, const QString& caption, TUpDownEdit& edit)
{
    auto* label = new QLabel(caption, grid.parentWidget());
    label->setBuddy(&edit);
    auto* line = new QHBoxLayout;
    line->addWidget(&edit);
    // Leaves the spin button's width plus 4 pixels beside the box when it has one; the stretch
    // then keeps the box at the left.
    line->addSpacing(edit.SpinButton() ? edit.SpinButton()->sizeHint().width() + 4 : 0);
    line->addStretch();
    grid.addWidget(label, row, 0);
    grid.addLayout(line, row, 1);
}

// The four separator choices, the "Other" one with its one-character box.
struct TSeparatorButtons
{
    QRadioButton* Paragraphs { nullptr };
    QRadioButton* Tabs { nullptr };
    QRadioButton* Commas { nullptr };
    QRadioButton* Other { nullptr };
    QLineEdit* OtherEdit { nullptr };
};

// Paragraphs and Commas go on the given row, Tabs and Other on the next; the caller supplies the
// Commas caption so its accelerator can differ between dialogs.
TSeparatorButtons AddSeparatorButtons(QGridLayout& grid, int32_t row, const QString& commaCaption)
{
    QWidget* parent = grid.parentWidget();
    TSeparatorButtons buttons;
    buttons.Paragraphs = new QRadioButton(QStringLiteral("&Paragraph end marks"), parent);
    buttons.Tabs = new QRadioButton(QStringLiteral("&Tab characters"), parent);
    buttons.Commas = new QRadioButton(commaCaption, parent);
    buttons.Other = new QRadioButton(QStringLiteral("&Other:"), parent);
    buttons.OtherEdit = new QLineEdit(DefaultOther, parent);
    buttons.OtherEdit->setMaxLength(1);
    buttons.OtherEdit->setFixedWidth(OtherEditWidth);
    buttons.OtherEdit->setAlignment(Qt::AlignHCenter);
    GreyWhenDisabled(*buttons.OtherEdit);
    auto* otherLine = new QHBoxLayout;
    otherLine->addWidget(buttons.Other);
    otherLine->addWidget(buttons.OtherEdit);
    otherLine->addStretch();
    grid.addWidget(buttons.Paragraphs, row, 0);
    grid.addWidget(buttons.Commas, row, 1);
    grid.addWidget(buttons.Tabs, row + 1, 0);
    grid.addLayout(otherLine, row + 1, 1);
    return buttons;
}

// The choice the buttons show.
uint8_t CheckedKind(const TSeparatorButtons& buttons)
{
    // Tested in the order Tabs, Commas, Other, so with no button checked the result is
    // csParagraphs.
    if (buttons.Tabs->isChecked())
        return csTabs;
    if (buttons.Commas->isChecked())
        return csCommas;
    if (buttons.Other->isChecked())
        return csOther;
    return csParagraphs;
}

// Any kind other than the three named falls back to the Paragraphs button.
QRadioButton* ButtonOfKind(const TSeparatorButtons& buttons, uint8_t kind)
{
    switch (kind) {
    case csTabs:
        return buttons.Tabs;
    case csCommas:
        return buttons.Commas;
    case csOther:
        return buttons.Other;
    default:
        return buttons.Paragraphs;
    }
}

// Whether OK may close: an "Other" choice needs its character.
bool OtherCharacterGiven(const TSeparatorButtons& buttons)
{
    // Passes unless Other is checked with an empty box; in that case it informs the user and puts
    // the focus in the box.
    if (!buttons.Other->isChecked() || !buttons.OtherEdit->text().isEmpty())
        return true;
    ShowInformation(OtherMissingText);
    buttons.OtherEdit->setFocus();
    return false;
}

// OK with every count box valid; the first one that is not says why.
bool CountsValid(std::initializer_list<TUpDownEdit*> edits)
{
    // Stops at the first invalid box, which reports itself; boxes before it have already read
    // their values, boxes after it are not read.
    for (TUpDownEdit* edit : edits) {
        if (!edit->IsValid()) {
            edit->ReportInvalid();
            return false;
        }
        edit->ReadValue();
    }
    return true;
}

bool IsOkPress(const TStdDlgForm& form, QObject* sender)
{
    // Counts as OK only when a dialog button sent the signal and the button row's last click was
    // OK.
    return qobject_cast<TDlgButton*>(sender) && form.DlgButtons().LastClicked() == bkOk;
}

} // namespace

// --- Insert Table ------------------------------------------------------------------------

TInsTableForm::TInsTableForm(TInsertTableChoice& choice, QWidget* owner)
    : TStdDlgForm(owner), m_choice(choice)
{
    // A caption from the choice wins; otherwise the title follows the mode.
    SetDialogFlags(*this);
    setWindowTitle(QString::fromStdString(
        !choice.Caption.empty() ? choice.Caption
                                : (Converting() ? ConvertTextCaption : InsertTableCaption)));

    m_separatorPanel = new QWidget(this);
    auto* separatorGrid = new QGridLayout(m_separatorPanel);
    separatorGrid->setContentsMargins(0, 0, 0, 0);
    separatorGrid->setHorizontalSpacing(ColumnGap);
    separatorGrid->addWidget(new QLabel(QStringLiteral("Separate text at:"), m_separatorPanel), 0,
                             0, 1, 2);
    const TSeparatorButtons buttons =
        AddSeparatorButtons(*separatorGrid, 1, QStringLiteral("Co&mmas"));
    m_parRadBtn = buttons.Paragraphs;
    m_tabRadBtn = buttons.Tabs;
    m_commaRadBtn = buttons.Commas;
    m_otherRadBtn = buttons.Other;
    m_otherEdt = buttons.OtherEdit;
    // Only the first character of a stored separator is shown, matching the box's one-character
    // limit.
    if (!choice.Other.empty())
        m_otherEdt->setText(QString::fromStdU16String(choice.Other.substr(0, 1)));

    auto* sizePanel = new QWidget(this);
    auto* sizeGrid = new QGridLayout(sizePanel);
    sizeGrid->setContentsMargins(0, 0, 0, 0);
    m_colEdt = NewCountEdit(sizePanel, choice.MaxColumns);
    m_rowEdt = NewCountEdit(sizePanel, choice.MaxRows);
    AddCountRow(*sizeGrid, 0, QStringLiteral("Number of &columns:"), *m_colEdt);
    AddCountRow(*sizeGrid, 1, QStringLiteral("Number of &rows:"), *m_rowEdt);

    m_defBtn = new QPushButton(QStringLiteral("Default Properties"), this);
    auto* menu = new QMenu(m_defBtn);
    m_editAction = menu->addAction(QStringLiteral("Edit"));
    m_restoreAction = menu->addAction(QStringLiteral("Restore"));
    m_defBtn->setMenu(menu);
    m_defBtn->setEnabled(choice.DefaultsEnabled);
    m_restoreAction->setEnabled(choice.RestoreEnabled);

    auto* layout = new QVBoxLayout(this);
    ReserveButtonRow(*layout, DlgButtons());
    layout->setSpacing(RowGap);
    layout->addWidget(m_separatorPanel);
    // When converting, the counts sit left under the separator choices; when inserting, they are
    // centred alone.
    layout->addWidget(sizePanel, 0, Converting() ? Qt::AlignLeft : Qt::AlignHCenter);

    {
        // The guard is set only while the starting counts are shown, so the column box's
        // valueChanged cannot run ControlChange; on leaving the block it restores the previous
        // flag.
        const TScopeGuard done(
            [this, guarded = std::exchange(m_guard, true)] { m_guard = guarded; });
        ShowCount(*m_colEdt, choice.Columns);
        ShowCount(*m_rowEdt, choice.Rows);
    }
    // Only the toggle into the checked state reacts, so a switch between buttons runs
    // ControlChange once, for the newly checked one.
    for (QRadioButton* button : { m_parRadBtn, m_tabRadBtn, m_commaRadBtn, m_otherRadBtn }) {
        connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
            if (checked)
                ControlChange(button);
        });
    }
    connect(m_otherEdt, &QLineEdit::textChanged, this, [this] { ControlChange(m_otherEdt); });
    // The row box is not connected: only the separator and the column count drive the proposals.
    connect(m_colEdt, &TValidationEdit::valueChanged, this, [this] { ControlChange(m_colEdt); });
    connect(m_editAction, &QAction::triggered, this, &TInsTableForm::EditDefaults);
    connect(m_restoreAction, &QAction::triggered, this, &TInsTableForm::RestoreDefaults);
    // Runs after the connections, so checking the proposed separator's button reaches
    // ControlChange through its toggled signal and the counts are computed at once.
    Arrange();

    const TDlgButtons& row = DlgButtons();
    // The bottom line needs the margin, the Default Properties button, a gap, then OK and Cancel
    // with their gap and the right margin.
    const int32_t bottomWidth = Margin + m_defBtn->sizeHint().width() + RowGap +
                                2 * row.ButtonWidth + row.ButtonGap + row.RightMargin;
    resize(std::max({ MinFormWidth, bottomWidth, sizeHint().width() }), sizeHint().height());
}

bool TInsTableForm::Converting() const
{
    return m_choice.Mode == TInsertTableChoice::imConvert;
}

void TInsTableForm::Arrange()
{
    // Inserting hides the separator choices and leaves both counts editable.
    if (!Converting()) {
        m_separatorPanel->hide();
        return;
    }
    // The row count follows from the text.
    m_rowEdt->setEnabled(false);
    // The proposal looks at the selected text; its Other text is applied only when the kind is
    // csOther.
    const TSeparatorProposal proposal = ProposeSeparator(m_choice.SelectedParts);
    if (proposal.Kind == csOther)
        m_otherEdt->setText(QString::fromStdU16String(proposal.Other));
    CheckSeparator(proposal.Kind);
}

void TInsTableForm::CheckSeparator(uint8_t kind)
{
    const TSeparatorButtons buttons { m_parRadBtn, m_tabRadBtn, m_commaRadBtn, m_otherRadBtn,
                                      m_otherEdt };
    QRadioButton* button = ButtonOfKind(buttons, kind);
    // Checking an already checked button emits no toggled signal, so ControlChange is called
    // directly to still compute the counts.
    if (button->isChecked())
        ControlChange(button);
    else
        button->setChecked(true);
}

uint8_t TInsTableForm::SeparatorKind() const
{
    return CheckedKind({ m_parRadBtn, m_tabRadBtn, m_commaRadBtn, m_otherRadBtn, m_otherEdt });
}

void TInsTableForm::ControlChange(QObject* sender)
{
    // Does nothing when inserting or while the form itself is changing the boxes.
    if (!Converting() || m_guard)
        return;
    // An invalid typed column count leaves both counts as they are until it becomes valid.
    if (sender == m_colEdt && !m_colEdt->IsValid())
        return;
    const bool other = m_otherRadBtn->isChecked();
    m_otherEdt->setEnabled(other);
    if (other && sender == m_otherRadBtn)
        m_otherEdt->setFocus();
    // Held for the rest of the method so ShowCount on the column box does not re-enter through
    // valueChanged.
    const TScopeGuard done([this, guarded = std::exchange(m_guard, true)] { m_guard = guarded; });
    const int32_t separator = ChosenSeparator(SeparatorKind(), m_otherEdt->text().toStdU16String());
    // A typed column count is kept and only the rows follow from it; any other change proposes the
    // columns first, and the rows are then derived from that new column value.
    const bool columnsTyped = sender == m_colEdt;
    if (!columnsTyped)
        ShowCount(*m_colEdt, ProposedColumns(m_choice.SelectedParts, separator));
    ShowCount(*m_rowEdt,
              ProposedRows(m_choice.SelectedParts, separator, m_colEdt->Value(), columnsTyped));
}

void TInsTableForm::DlgButtonClick(QObject* sender)
{
    // Signals from anything but a dialog button go to the base form's handling.
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    if (!IsOkPress(*this, sender))
        return;
    const TSeparatorButtons buttons { m_parRadBtn, m_tabRadBtn, m_commaRadBtn, m_otherRadBtn,
                                      m_otherEdt };
    // The counts are checked first, and the Other character only when converting; either failure
    // resets the modal result to 0.
    if (!CountsValid({ m_colEdt, m_rowEdt }) || (Converting() && !OtherCharacterGiven(buttons))) {
        SetModalResult(0);
        return;
    }
    // The choice is written only after every check has passed.
    m_choice.Columns = m_colEdt->Value();
    m_choice.Rows = m_rowEdt->Value();
    if (Converting()) {
        m_choice.Separator = SeparatorKind();
        m_choice.Other = m_otherEdt->text().toStdU16String();
    }
}

void TInsTableForm::resizeEvent(QResizeEvent* event)
{
    TStdDlgForm::resizeEvent(event);
    // On the line of OK and Cancel, at the left.
    const TDlgButtons& row = DlgButtons();
    // Put on the line of OK and Cancel at the left edge with their height; recomputed on each
    // resize because that line's position depends on the form's height.
    m_defBtn->setGeometry(Margin, height() - row.BottomMargin - row.ButtonHeight,
                          m_defBtn->sizeHint().width(), row.ButtonHeight);
}

void TInsTableForm::EditDefaults()
{
    // The command opens the default table's document once the dialog is gone.
    m_choice.EditDefaults = true;
    // Closes with Cancel, so EditInsertTable returns false and the caller acts on the EditDefaults
    // flag instead.
    SetModalResult(mrCancel);
    CloseWithModalResult();
}

void TInsTableForm::RestoreDefaults()
{
    if (MessageDialog(RestoreQuestion, mtConfirm, ButtonSet({ mbYes, mbNo })) != mrYes)
        return;
    // The restore tells the user itself when the stored table stays; "Restore" then
    // stays offered.
    RestoreBuiltInDefaultTable();
    // Restore stays enabled only while a stored default table still exists after the attempt.
    m_restoreAction->setEnabled(DefaultTableExists());
}

// --- Split Cells -------------------------------------------------------------------------

TSplitCellsForm::TSplitCellsForm(TDoc& doc, int32_t columns, int32_t rows, int32_t maximum,
                                 QWidget* owner)
    : TStdDlgForm(owner), m_doc(doc)
{
    SetDialogFlags(*this);
    setWindowTitle(QStringLiteral("Split Cells"));
    auto* grid = new QGridLayout(this);
    ReserveButtonRow(*grid, DlgButtons());
    m_colEdt = NewCountEdit(this, maximum);
    m_rowEdt = NewCountEdit(this, maximum);
    AddCountRow(*grid, 0, QStringLiteral("Number of &columns:"), *m_colEdt);
    AddCountRow(*grid, 1, QStringLiteral("Number of &rows:"), *m_rowEdt);
    ShowCount(*m_colEdt, columns);
    ShowCount(*m_rowEdt, rows);
    resize(std::max(MinFormWidth, sizeHint().width()), sizeHint().height());
}

void TSplitCellsForm::DlgButtonClick(QObject* sender)
{
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    if (!IsOkPress(*this, sender))
        return;
    if (!CountsValid({ m_colEdt, m_rowEdt })) {
        SetModalResult(0);
        return;
    }
    // Only the column count is checked against the selected cells; when it does not fit, the
    // result is reset to 0 and the column limit warning shown.
    if (!SelectedCellsSplitFit(m_doc, m_colEdt->Value())) {
        SetModalResult(0);
        ShowWarning(ColumnLimitMessageText);
    }
}

// --- Delete Cells, Insert Cells ----------------------------------------------------------

TShiftCellsForm::TShiftCellsForm(TKind kind, bool first, QWidget* owner) : TStdDlgForm(owner)
{
    SetDialogFlags(*this);
    const bool deleting = kind == skDelete;
    setWindowTitle(deleting ? QStringLiteral("Delete Cells") : QStringLiteral("Insert Cells"));
    m_firstRadBtn = new QRadioButton(deleting ? QStringLiteral("Shift cells &left")
                                              : QStringLiteral("Shift cells &right"),
                                     this);
    m_secondRadBtn = new QRadioButton(
        deleting ? QStringLiteral("Shift cells &up") : QStringLiteral("Shift cells &down"), this);
    (first ? m_firstRadBtn : m_secondRadBtn)->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    ReserveButtonRow(*layout, DlgButtons());
    layout->addWidget(m_firstRadBtn);
    layout->addWidget(m_secondRadBtn);
    resize(std::max(MinFormWidth, sizeHint().width()), sizeHint().height());
}

// --- Convert Table to Text -----------------------------------------------------------------

TTableToTextForm::TTableToTextForm(const TTableToTextChoice& choice, QWidget* owner)
    : TStdDlgForm(owner)
{
    SetDialogFlags(*this);
    setWindowTitle(QStringLiteral("Convert Table to Text"));
    auto* grid = new QGridLayout(this);
    ReserveButtonRow(*grid, DlgButtons());
    grid->setHorizontalSpacing(ColumnGap);
    grid->addWidget(new QLabel(QStringLiteral("Separate cell text with:"), this), 0, 0, 1, 2);
    const TSeparatorButtons buttons = AddSeparatorButtons(*grid, 1, QStringLiteral("&Commas"));
    m_parRadBtn = buttons.Paragraphs;
    m_tabRadBtn = buttons.Tabs;
    m_commaRadBtn = buttons.Commas;
    m_otherRadBtn = buttons.Other;
    m_edt = buttons.OtherEdit;
    // A stored Other character is restored only when the stored kind is Other.
    if (choice.Separator == csOther && !choice.Other.empty())
        m_edt->setText(QString::fromStdU16String(choice.Other.substr(0, 1)));
    QRadioButton* checked = ButtonOfKind(buttons, choice.Separator);
    checked->setChecked(true);
    // The box starts enabled only with Other checked; later changes come through SeparatorClicked.
    m_edt->setEnabled(checked == m_otherRadBtn);
    for (QRadioButton* button : { m_parRadBtn, m_tabRadBtn, m_commaRadBtn, m_otherRadBtn })
        connect(button, &QRadioButton::clicked, this, [this, button] { SeparatorClicked(button); });
    resize(std::max(MinFormWidth, sizeHint().width()), sizeHint().height());
}

TTableToTextChoice TTableToTextForm::Choice() const
{
    TTableToTextChoice choice;
    // The Other text is read only when Other is chosen; for the other kinds choice.Other keeps its
    // default.
    choice.Separator =
        CheckedKind({ m_parRadBtn, m_tabRadBtn, m_commaRadBtn, m_otherRadBtn, m_edt });
    if (choice.Separator == csOther)
        choice.Other = m_edt->text().toStdU16String();
    return choice;
}

void TTableToTextForm::SeparatorClicked(QRadioButton* button)
{
    const bool other = button == m_otherRadBtn;
    m_edt->setEnabled(other);
    if (other)
        m_edt->setFocus();
}

void TTableToTextForm::DlgButtonClick(QObject* sender)
{
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    // Only an OK press checks for the Other character; any other dialog button leaves the modal
    // result as it is.
    if (IsOkPress(*this, sender) &&
        !OtherCharacterGiven({ m_parRadBtn, m_tabRadBtn, m_commaRadBtn, m_otherRadBtn, m_edt }))
        SetModalResult(0);
}

// --- Runners -------------------------------------------------------------------------------

bool EditInsertTable(TInsertTableChoice& choice)
{
    TInsTableForm form(choice);
    return form.exec() == mrOk;
}

bool AskInsertCells(bool& down)
{
    // For Insert Cells the first button shifts right, so down == false starts it checked, and the
    // answer is whether the second ("down") button ends checked.
    TShiftCellsForm form(TShiftCellsForm::skInsert, !down);
    if (form.exec() != mrOk)
        return false;
    down = form.SecondRadBtn()->isChecked();
    return true;
}

bool AskDeleteCells(bool& left)
{
    // For Delete Cells the first button shifts left, so left == true starts it checked.
    TShiftCellsForm form(TShiftCellsForm::skDelete, left);
    if (form.exec() != mrOk)
        return false;
    left = form.FirstRadBtn()->isChecked();
    return true;
}

// columns and rows are updated only when the dialog ends with OK; otherwise the caller's values
// stay.
bool AskSplitCells(TDoc& doc, int32_t& columns, int32_t& rows, int32_t maximum)
{
    TSplitCellsForm form(doc, columns, rows, maximum);
    if (form.exec() != mrOk)
        return false;
    columns = form.ColEdt()->Value();
    rows = form.RowEdt()->Value();
    return true;
}

bool AskTableToText(TTableToTextChoice& choice)
{
    TTableToTextForm form(choice);
    if (form.exec() != mrOk)
        return false;
    // On OK the whole choice is replaced by what the form shows, including an empty Other for
    // non-Other kinds.
    choice = form.Choice();
    return true;
}
