/*
 * Runs the Table Properties dialog: six tabs whose controls show and edit a TTablePropsModel
 * holding copies of the table's rows. Every control signal goes to ControlChange, which records
 * the control as touched, hands the change to the model and then rereads the model's views into
 * the controls through ReadSelection. While a read is running, m_ready is false and signals are
 * ignored. A typed width waits in the model until another control changes, OK is pressed or
 * "Default..." is clicked. ShowTablePropertiesForm collects the table's rows and their stored
 * values, runs the form and writes the edited rows back into the caller's request.
 */
#include "dialogs/TablePropsForm.h"

#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/DlgFormManager.h"
#include "documents/DefaultTable.h"
#include "editing/RowFormatRequest.h"
#include "editing/TableQueries.h"
#include "foundation/MessageDialog.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Units.h"
#include "model/Doc.h"
#include "model/TableCache.h"

#include <algorithm>
#include <unordered_map>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Passed to SetHelpTopic in the constructor.
constexpr int32_t HelpTopicTableProperties = 37630;
constexpr int32_t DialogMargin = 10;
constexpr int32_t ButtonRowGap = 14;
constexpr int32_t NumberEditWidth = 90;
constexpr int32_t LengthStep = 10;  // 0.10 of the unit
constexpr int32_t PercentStep = 10; // 1.0 %
// The edits hold integers scaled by these decimals: with a step of 10 meaning 0.10, a length value
// of 250 shows as 2.50 units, and a percent value of 1000 shows as 100.0%.
constexpr int32_t LengthDecimals = 2;
constexpr int32_t PercentDecimals = 1;

// Indexes of the row-height kind list, in the order BuildRowPage adds "at least" and "exactly".
constexpr int32_t ItemAtLeast = 0;
constexpr int32_t ItemExactly = 1;

// Indexed by padding side, because AddMarginEdits uses each edit's index as its side.
constexpr const char* SideCaptions[4] { "L&eft:", "T&op:", "Ri&ght:", "Botto&m:" };

// The suffix shown after every length edit, taken from the user's measurement unit.
QString UnitTail()
{
    const std::string_view suffix = GetUnitSuffix();
    return QString::fromUtf8(suffix.data(), static_cast<qsizetype>(suffix.size()));
}

// Sets a width box up for lengths or for tenths of a percent.
void SetUpWidthEdit(TUpDownEdit& edit, bool percent, int32_t minPercent, int32_t maxPercent)
{
    // Percent boxes take the caller's limits in tenths, so the table limits 50..2000 allow 5.0% to
    // 200.0%.
    if (percent) {
        edit.SetNrOfDigitsAfterSeparator(PercentDecimals);
        edit.SetMin(minPercent);
        edit.SetMax(maxPercent);
        edit.SetIncrement(PercentStep);
        edit.SetTailString(QStringLiteral("%"));
        return;
    }
    // Length boxes convert the fixed twip limits, 180 to 31680, into the user's units.
    edit.SetNrOfDigitsAfterSeparator(LengthDecimals);
    edit.SetMin(TwipsToUnits(MinTableLength));
    edit.SetMax(TwipsToUnits(MaxTableLength));
    edit.SetIncrement(LengthStep);
    edit.SetTailString(UnitTail());
}

// The edit and room for its spin button, which sits beside it on the same parent.
QHBoxLayout* WithSpin(QWidget* edit)
{
    // The spin button is not placed in this layout, so a spacing of its width plus 6 keeps room
    // for it, and the stretch keeps the edit at the left.
    auto* box = new QHBoxLayout;
    box->addWidget(edit);
    if (auto* upDown = qobject_cast<TUpDownEdit*>(edit); upDown && upDown->SpinButton())
        box->addSpacing(upDown->SpinButton()->sizeHint().width() + 6);
    box->addStretch();
    return box;
}

QLabel* Caption(QWidget* parent, const char* text, QWidget* buddy)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    return label;
}

// Shows a choice of a group of radio buttons, or none of them.
void CheckRadio(const std::array<QRadioButton*, 3>& buttons, int32_t chosen)
{
    // An auto-exclusive checked button cannot be cleared. Exclusivity is turned off while writing
    // so that a choice of -1 (cells with different vertical alignments) clears all three buttons
    // instead of leaving the old choice shown.
    for (QRadioButton* button : buttons)
        button->setAutoExclusive(false);
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(static_cast<int32_t>(i) == chosen);
    for (QRadioButton* button : buttons)
        button->setAutoExclusive(true);
}

// A check box showing a state, grey only where allowed or shown.
void ShowCheckState(QCheckBox& box, TCheckState state, bool mayBeGrey)
{
    // The tristate flag is set after the state. A grey state always makes the box tristate so that
    // it can be shown, and mayBeGrey also lets the user click back to grey.
    box.setCheckState(QtStateOf(state));
    box.setTristate(mayBeGrey || state == TCheckState::Grayed);
}

// "<< Previous", the label of what is being edited, "Next >>".
QHBoxLayout* NavigationLine(QWidget* page, QPushButton*& previous, QLabel*& label,
                            QPushButton*& next)
{
    // The label takes the stretch, so the two buttons sit at the edges of the page.
    previous = new QPushButton(QStringLiteral("<< &Previous"), page);
    label = new QLabel(page);
    label->setAlignment(Qt::AlignCenter);
    next = new QPushButton(QStringLiteral("&Next >>"), page);
    auto* line = new QHBoxLayout;
    line->addWidget(previous);
    line->addWidget(label, 1);
    line->addWidget(next);
    return line;
}

// Three choices in the first row of a grid, which stretches after them.
void AddRadioButtons(QGridLayout& grid, const std::array<const char*, 3>& captions,
                     std::array<QRadioButton*, 3>& buttons)
{
    // Each button's index is the value ApplyChange passes as the alignment when that button is
    // clicked.
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new QRadioButton(QString::fromLatin1(captions[i]), grid.parentWidget());
        grid.addWidget(buttons[i], 0, static_cast<int>(i));
    }
    grid.setColumnStretch(3, 1);
}

// Four margin boxes: left and right in the first row, top and bottom in the second.
void AddMarginEdits(QGridLayout& grid, int firstRow, const std::array<TUpDownEdit*, 4>& edits)
{
    // Left goes to (firstRow, 0), right to (firstRow, 2), top to (firstRow+1, 0) and bottom to
    // (firstRow+1, 2). Captions take the even columns, edits the odd ones, and column 4 stretches.
    QWidget* parent = grid.parentWidget();
    grid.setHorizontalSpacing(8);
    for (size_t side = 0; side < edits.size(); ++side) {
        const int row = firstRow + (side == pdLeft || side == pdRight ? 0 : 1);
        const int column = side == pdLeft || side == pdTop ? 0 : 2;
        grid.addWidget(Caption(parent, SideCaptions[side], edits[side]), row, column);
        grid.addLayout(WithSpin(edits[side]), row, column + 1);
    }
    grid.setColumnStretch(4, 1);
}

} // namespace

// A function-local static shared by every dialog in the process. It starts on the Table page and
// is written when OK passes validation.
int32_t& RememberedTablePropsPage()
{
    static int32_t page = tpTable;
    return page;
}

// The order matters: the selection is read before any page is filled, and the controls are
// connected before the first full read. Signals fired during that read meet m_ready false and are
// dropped.
TTablePropsForm::TTablePropsForm(TDoc& doc, std::shared_ptr<const TTableInfo> table,
                                 std::vector<TTableRow> copies, std::vector<TStoredRow> stored,
                                 int32_t textAreaWidth, QWidget* owner)
    : TStdDlgForm(owner), m_doc(doc), m_table(std::move(table)),
      m_model(std::move(copies), std::move(stored), textAreaWidth)
{
    setWindowTitle(QStringLiteral("Table Properties"));
    SetHelpTopic(HelpTopicTableProperties);
    m_model.Selection = ReadTableSelection(m_doc, *m_table);

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(BuildTablePage(), QStringLiteral("Table"));
    m_tabs->addTab(BuildRowPage(), QStringLiteral("Row"));
    m_tabs->addTab(BuildColumnPage(), QStringLiteral("Column"));
    m_tabs->addTab(BuildCellPage(), QStringLiteral("Cell"));
    // The border pages receive the form and the tab widget, and their two pages follow the four
    // built here.
    m_borderPages = std::make_unique<TTableBorderPages>(*this, m_tabs);
    m_tabs->addTab(m_borderPages->BordersPage(), QStringLiteral("Borders"));
    m_tabs->addTab(m_borderPages->ShadingPage(), QStringLiteral("Shading"));

    m_defBtn = new QPushButton(QStringLiteral("Default..."), this);
    // The default-table document itself cannot be the source of new default tables.
    m_defBtn->setEnabled(!IsDefaultTableDocument(m_doc));
    connect(m_defBtn, &QPushButton::clicked, this, &TTablePropsForm::DefBtnClick);

    const TDlgButtons& row = DlgButtons();
    auto* layout = new QVBoxLayout(this);
    // The bottom margin reserves the height of the standard button row plus a gap, so the tabs end
    // above OK and Cancel.
    layout->setContentsMargins(DialogMargin, DialogMargin, DialogMargin,
                               row.BottomMargin + row.ButtonHeight + ButtonRowGap);
    layout->addWidget(m_tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_defBtn);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The "Default..." button stands on the line of OK and Cancel.
    layout->setStretch(0, 1);

    ConnectControls();
    // A null sender means a full read that writes every control.
    ReadSelection(nullptr);

    // The selection may say which page the user wants: whole columns or whole rows.
    int32_t page = RememberedTablePropsPage();
    // Only a remembered page below tpCell may give way to the selection: a column selection opens
    // the Column page and a row selection the Row page. Any other remembered page is kept.
    if (page < tpCell) {
        const uint8_t kind = m_doc.GetTableSelectionKind();
        if (kind == tsColumns)
            page = tpColumn;
        else if (kind == tsRows)
            page = tpRow;
    }
    // The clamp keeps a remembered index inside the tabs that exist.
    m_tabs->setCurrentIndex(std::clamp(page, 0, m_tabs->count() - 1));
    resize(sizeHint());
}

TTablePropsForm::~TTablePropsForm() = default;

// Limits are given in twips and converted, so the left indent range of -31680..31680 twips becomes
// ±22 inches in units.
TUpDownEdit* TTablePropsForm::LengthEdit(QWidget* page, int32_t min, int32_t max)
{
    auto* edit = new TUpDownEdit(page);
    edit->SetNrOfDigitsAfterSeparator(LengthDecimals);
    edit->SetMin(TwipsToUnits(min));
    edit->SetMax(TwipsToUnits(max));
    edit->SetIncrement(LengthStep);
    edit->SetTailString(UnitTail());
    edit->setFixedWidth(NumberEditWidth);
    return edit;
}

// The list's item order matches TWidthKindItem: Percent at index 0, the unit at index 1. The edit
// starts as a length box, and the read functions reconfigure it for percent when the list says so.
QGroupBox* TTablePropsForm::WidthGroup(QWidget* page, TUpDownEdit*& edit, QComboBox*& list)
{
    auto* size = new QGroupBox(QStringLiteral("Size"), page);
    edit = LengthEdit(size, MinTableLength, MaxTableLength);
    list = new QComboBox(size);
    list->addItem(QStringLiteral("Percent"));
    list->addItem(QString::fromLatin1(MeasurementUnitName(GetOptions().General.Measurements)));
    auto* line = new QHBoxLayout(size);
    line->addWidget(Caption(size, "&Width:", edit));
    line->addLayout(WithSpin(edit));
    line->addWidget(Caption(size, "Measure &in:", list));
    line->addWidget(list);
    line->addStretch();
    return size;
}

QWidget* TTablePropsForm::BuildTablePage()
{
    auto* page = new QWidget;
    QGroupBox* size = WidthGroup(page, m_tableWidthEdt, m_tableWidthCmbBx);

    auto* alignment = new QGroupBox(QStringLiteral("Alignment"), page);
    auto* alignGrid = new QGridLayout(alignment);
    AddRadioButtons(*alignGrid, { "&Left", "&Center", "&Right" }, m_tableAlignRadBtns);
    // The indent may be negative, down to minus the largest table length.
    m_leftIndentEdt = LengthEdit(alignment, -MaxTableLength, MaxTableLength);
    alignGrid->addWidget(Caption(alignment, "&Indent from left:", m_leftIndentEdt), 1, 0, 1, 2);
    alignGrid->addLayout(WithSpin(m_leftIndentEdt), 1, 2);

    auto* margins = new QGroupBox(QStringLiteral("Default cell margins"), page);
    for (TUpDownEdit*& edit : m_defMarginEdts)
        edit = LengthEdit(margins, 0, MaxTableLength);
    // The grid is created with the margins group as its parent, which owns it.
    AddMarginEdits(*new QGridLayout(margins), 0, m_defMarginEdts);

    auto* column = new QVBoxLayout(page);
    column->addWidget(size);
    column->addWidget(alignment);
    column->addWidget(margins);
    column->addStretch();
    return page;
}

QWidget* TTablePropsForm::BuildRowPage()
{
    auto* page = new QWidget;
    QHBoxLayout* navigation = NavigationLine(page, m_prevRowBtn, m_rowLbl, m_nextRowBtn);

    auto* size = new QGroupBox(QStringLiteral("Size"), page);
    // The combo items follow ItemAtLeast and ItemExactly.
    m_rowHeightChkBx = new QCheckBox(QStringLiteral("Specify &height:"), size);
    m_rowHeightCmbBx = new QComboBox(size);
    m_rowHeightCmbBx->addItem(QStringLiteral("at least"));
    m_rowHeightCmbBx->addItem(QStringLiteral("exactly"));
    m_rowHeightEdt = LengthEdit(size, 0, MaxTableLength);
    auto* sizeLine = new QHBoxLayout(size);
    sizeLine->addWidget(m_rowHeightChkBx);
    sizeLine->addWidget(m_rowHeightCmbBx);
    sizeLine->addLayout(WithSpin(m_rowHeightEdt));

    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    // Checked means the rows may break across pages; ApplyChange passes this box's state to
    // SetMayBreak.
    m_cantSplitChkBx = new QCheckBox(QStringLiteral("Allow row to &break across pages"), options);
    m_headerRowChkBx =
        new QCheckBox(QStringLiteral("&Repeat as header row at the top of each page"), options);
    auto* optionColumn = new QVBoxLayout(options);
    optionColumn->addWidget(m_cantSplitChkBx);
    optionColumn->addWidget(m_headerRowChkBx);

    auto* column = new QVBoxLayout(page);
    column->addLayout(navigation);
    column->addWidget(size);
    column->addWidget(options);
    column->addStretch();
    return page;
}

QWidget* TTablePropsForm::BuildColumnPage()
{
    // The Column page holds only navigation and a width; the row and cell pages carry the other
    // settings.
    auto* page = new QWidget;
    QHBoxLayout* navigation = NavigationLine(page, m_prevColBtn, m_colLbl, m_nextColBtn);

    QGroupBox* size = WidthGroup(page, m_colWidthEdt, m_colWidthCmbBx);

    auto* column = new QVBoxLayout(page);
    column->addLayout(navigation);
    column->addWidget(size);
    column->addStretch();
    return page;
}

QWidget* TTablePropsForm::BuildCellPage()
{
    auto* page = new QWidget;
    QGroupBox* size = WidthGroup(page, m_cellWidthEdt, m_cellWidthCmbBx);

    auto* alignment = new QGroupBox(QStringLiteral("Vertical alignment"), page);
    auto* alignGrid = new QGridLayout(alignment);
    AddRadioButtons(*alignGrid, { "&Top", "&Center", "&Bottom" }, m_cellAlignRadBtns);

    auto* margins = new QGroupBox(QStringLiteral("Cell margins"), page);
    // The check box spans the first grid row; the margin edits start in row 1.
    m_sameAsTableChkBx = new QCheckBox(QStringLiteral("&Same as the whole table"), margins);
    auto* marginGrid = new QGridLayout(margins);
    marginGrid->addWidget(m_sameAsTableChkBx, 0, 0, 1, 4);
    for (TUpDownEdit*& edit : m_cellMarginEdts)
        edit = LengthEdit(margins, 0, MaxTableLength);
    AddMarginEdits(*marginGrid, 1, m_cellMarginEdts);

    auto* column = new QVBoxLayout(page);
    column->addWidget(size);
    column->addWidget(alignment);
    column->addWidget(margins);
    column->addStretch();
    return page;
}

// Each control reports to ControlChange with itself as sender. Lists use activated and buttons use
// clicked, which Qt emits only for user actions. Edits use valueChanged, which the m_ready test in
// ControlChange filters when the dialog writes them.
void TTablePropsForm::ConnectControls()
{
    std::vector<TValidationEdit*> edits { m_tableWidthEdt, m_leftIndentEdt, m_rowHeightEdt,
                                          m_colWidthEdt, m_cellWidthEdt };
    edits.insert(edits.end(), m_defMarginEdts.begin(), m_defMarginEdts.end());
    edits.insert(edits.end(), m_cellMarginEdts.begin(), m_cellMarginEdts.end());
    for (TValidationEdit* edit : edits)
        connect(edit, &TValidationEdit::valueChanged, this, [this, edit] { ControlChange(edit); });
    for (QComboBox* list :
         { m_tableWidthCmbBx, m_rowHeightCmbBx, m_colWidthCmbBx, m_cellWidthCmbBx })
        connect(list, &QComboBox::activated, this, [this, list] { ControlChange(list); });
    std::vector<QAbstractButton*> buttons { m_prevRowBtn,     m_nextRowBtn,      m_prevColBtn,
                                            m_nextColBtn,     m_rowHeightChkBx,  m_cantSplitChkBx,
                                            m_headerRowChkBx, m_sameAsTableChkBx };
    buttons.insert(buttons.end(), m_tableAlignRadBtns.begin(), m_tableAlignRadBtns.end());
    buttons.insert(buttons.end(), m_cellAlignRadBtns.begin(), m_cellAlignRadBtns.end());
    for (QAbstractButton* button : buttons)
        connect(button, &QAbstractButton::clicked, this, [this, button] { ControlChange(button); });
}

// --- Reading --------------------------------------------------------------------------

TCellSet TTablePropsForm::ScopeCells(bool wholeTable, bool includeMerged)
{
    // The model takes includeMerged first, so the two arguments swap places here.
    return m_model.SelectedCells(includeMerged, wholeTable);
}

bool TTablePropsForm::HasSelection()
{
    return m_model.Selection.HasSelection;
}

// True in the cases where the selection names no particular cells: the whole table, row-end marks
// only, or the caret in a row-end paragraph.
bool TTablePropsForm::SelectionHasNoOwnCells()
{
    const TTableSelection& selection = m_model.Selection;
    return selection.WholeTable || selection.RowEndsOnly || selection.CaretInRowEnd;
}

// After a waiting width is applied, m_reread makes the next read rewrite widths and row values.
// The edit the width came from is passed as sender so that it keeps the text the user typed. For
// example, a typed column width refreshes the table width but leaves the column edit alone.
void TTablePropsForm::ApplyPendingWidthEdit()
{
    const TWidthEdit applied = m_model.ApplyPendingWidth();
    if (applied == TWidthEdit::None)
        return;
    m_reread = true;
    ReadSelection(applied == TWidthEdit::Table    ? m_tableWidthEdt
                  : applied == TWidthEdit::Column ? m_colWidthEdt
                                                  : m_cellWidthEdt);
}

// The guard restores m_ready and clears m_reread however the read ends. Some parts (cell widths,
// row height, indent, default margins) are rewritten only on a full read or when m_reread is set.
// A control named as sender keeps what the user set.
void TTablePropsForm::ReadSelection(QObject* sender)
{
    m_ready = false;
    TScopeGuard ready([this] {
        m_ready = true;
        m_reread = false;
    });
    const bool fullRead = sender == nullptr;
    ReadTablePage(sender, fullRead);
    ReadRowPage(sender, fullRead);
    m_colLbl->setText(QString::fromStdString(m_model.ColumnLabel()));
    // Previous and Next work only when more than one column span exists.
    const bool columns = m_model.ColumnSpans().size() > 1;
    m_prevColBtn->setEnabled(columns);
    m_nextColBtn->setEnabled(columns);
    if (fullRead || m_reread) {
        ReadWidth(sender, m_model.ColumnWidthView(), m_colWidthEdt, m_colWidthCmbBx);
        ReadWidth(sender, m_model.CellWidthView(), m_cellWidthEdt, m_cellWidthCmbBx);
    }
    ReadCellPage(sender);
    // The border pages read last, after the model views above.
    m_borderPages->Read(fullRead);
}

// The list is set first and the edit is configured from the list, so when the list is the sender
// the user's new choice decides the kind. The table width is rewritten on every read unless its
// edit is the sender, so column and cell changes show their effect at once.
void TTablePropsForm::ReadTablePage(QObject* sender, bool fullRead)
{
    const TTableView view = m_model.TableView();
    if (sender != m_tableWidthCmbBx)
        m_tableWidthCmbBx->setCurrentIndex(view.Percent ? wkiPercent : wkiUnits);
    if (sender != m_tableWidthEdt) {
        const bool percent = ListShowsPercent(m_tableWidthCmbBx);
        SetUpWidthEdit(*m_tableWidthEdt, percent, MinTablePercent, MaxTablePercent);
        const int32_t width = m_model.TableWidth();
        // Percent of the text area in tenths: a 4320-twip table on an 8640-twip text area shows
        // MulDiv(4320, 1000, 8640) = 500, that is 50.0%.
        ShowNumber(*m_tableWidthEdt,
                   percent ? MulDiv(width, 1000, m_model.TextAreaWidth()) : TwipsToUnits(width));
    }
    CheckRadio(m_tableAlignRadBtns, view.Alignment);
    // The indent applies only to left-aligned tables.
    m_leftIndentEdt->setEnabled(view.Alignment == taTableLeft);
    if (!fullRead)
        return;
    ShowNumber(*m_leftIndentEdt, TwipsToUnits(view.Left));
    for (size_t side = 0; side < m_defMarginEdts.size(); ++side)
        ShowNumber(*m_defMarginEdts[side], TwipsToUnits(view.DefaultMargins[side]));
}

// The height box's state is read back after it is shown, so when the box is the sender the user's
// new state drives the enabling and the value shown.
void TTablePropsForm::ReadRowPage(QObject* sender, bool fullRead)
{
    const TRowView view = m_model.RowView();
    m_rowLbl->setText(QString::fromStdString(view.Label));
    m_prevRowBtn->setEnabled(view.Navigable);
    m_nextRowBtn->setEnabled(view.Navigable);
    if (fullRead || m_reread) {
        if (sender != m_rowHeightChkBx)
            ShowCheckState(*m_rowHeightChkBx, view.Height, view.HeightMayBeGrey);
        const bool specified = m_rowHeightChkBx->checkState() == Qt::Checked;
        m_rowHeightCmbBx->setEnabled(specified);
        m_rowHeightEdt->setEnabled(specified);
        if (sender != m_rowHeightCmbBx && specified)
            m_rowHeightCmbBx->setCurrentIndex(view.Exactly ? ItemExactly : ItemAtLeast);
        // With no choice made yet, the kind falls back to "at least".
        if (m_rowHeightCmbBx->currentIndex() < 0)
            m_rowHeightCmbBx->setCurrentIndex(ItemAtLeast);
        if (sender != m_rowHeightEdt)
            ShowNumber(*m_rowHeightEdt, specified ? TwipsToUnits(view.HeightTwips) : 0);
    }
    // The break and header boxes are rewritten on every read, including when they are the sender.
    ShowCheckState(*m_cantSplitChkBx, view.MayBreak, view.MayBreakMayBeGrey);
    ShowCheckState(*m_headerRowChkBx, view.Header, view.HeaderMayBeGrey);
    m_headerRowChkBx->setEnabled(view.HeaderEnabled);
}

void TTablePropsForm::ReadWidth(QObject* sender, const TWidthView& view, TUpDownEdit* edit,
                                QComboBox* list)
{
    // A Mixed kind clears the list's choice with index -1.
    if (sender != list)
        list->setCurrentIndex(view.Kind == TWidthView::Mixed     ? -1
                              : view.Kind == TWidthView::Percent ? wkiPercent
                                                                 : wkiUnits);
    if (sender == edit)
        return;
    // Mixed widths leave the edit disabled and empty. Widths that differ but share one kind leave
    // it enabled and empty.
    edit->setEnabled(view.Kind != TWidthView::Mixed);
    if (view.Kind == TWidthView::Mixed) {
        edit->SetEmpty(true);
        return;
    }
    const bool percent = view.Kind == TWidthView::Percent;
    // Cell and column percentages use the cell limits, 1.0% to 100.0%.
    SetUpWidthEdit(*edit, percent, MinCellPercent, MaxCellPercent);
    if (view.Empty)
        edit->SetEmpty(true);
    else
        ShowNumber(*edit, percent ? view.Value : TwipsToUnits(view.Value));
}

// Margin edits are enabled only while the cells have their own margins (the box is unchecked).
// Otherwise they are shown empty.
void TTablePropsForm::ReadCellPage(QObject* sender)
{
    const TCellView view = m_model.CellView();
    CheckRadio(m_cellAlignRadBtns, view.VertAlign);
    if (sender != m_sameAsTableChkBx)
        ShowCheckState(*m_sameAsTableChkBx, view.SameAsTable, false);
    const bool own = m_sameAsTableChkBx->checkState() == Qt::Unchecked;
    for (size_t side = 0; side < m_cellMarginEdts.size(); ++side) {
        TUpDownEdit* edit = m_cellMarginEdts[side];
        edit->setEnabled(own);
        if (edit == sender)
            continue;
        if (own)
            ShowNumber(*edit, TwipsToUnits(view.Margins[side]));
        else
            edit->SetEmpty(true);
    }
}

// --- Changes --------------------------------------------------------------------------

bool TTablePropsForm::HasValidValue(const TValidationEdit* edit) const
{
    // A blank edit counts as having no value, even if it would validate.
    return !TDlgFormManager::IsBlank(edit) && edit->IsValid();
}

int32_t TTablePropsForm::EditTwips(const TValidationEdit* edit) const
{
    return UnitsToTwips(edit->Value());
}

// A list with no choice, index -1, counts as units.
bool TTablePropsForm::ListShowsPercent(const QComboBox* list) const
{
    return list->currentIndex() == wkiPercent;
}

// m_touched keeps the controls the user changed, and ValidateEdits checks only those. Width edits
// only hand their value to the model so that typing does not reflow the table. Every other control
// first applies the waiting width, then its own change, then rereads with itself as sender.
void TTablePropsForm::ControlChange(QObject* sender)
{
    if (!m_ready) {
        // The dialog wrote the control itself: it shows the copies, not the user's wish.
        std::erase(m_touched, sender);
        return;
    }
    if (std::find(m_touched.begin(), m_touched.end(), sender) == m_touched.end())
        m_touched.push_back(sender);
    // Percent values stay in tenths and lengths turn into twips. A blank or invalid edit passes
    // nullopt.
    const auto typed = [this](TUpDownEdit* edit, QComboBox* list, TWidthEdit target) {
        const bool percent = ListShowsPercent(list);
        std::optional<int32_t> value;
        if (HasValidValue(edit))
            value = percent ? edit->Value() : EditTwips(edit);
        m_model.TypeWidth(target, value, percent);
    };
    if (sender == m_tableWidthEdt) {
        typed(m_tableWidthEdt, m_tableWidthCmbBx, TWidthEdit::Table);
        return;
    }
    if (sender == m_colWidthEdt) {
        typed(m_colWidthEdt, m_colWidthCmbBx, TWidthEdit::Column);
        return;
    }
    if (sender == m_cellWidthEdt) {
        typed(m_cellWidthEdt, m_cellWidthCmbBx, TWidthEdit::Cell);
        return;
    }
    ApplyPendingWidthEdit();
    ApplyChange(sender);
    ReadSelection(sender);
}

void TTablePropsForm::ApplyChange(QObject* sender)
{
    TTablePropsModel& model = m_model;
    // Only the edit that sent the signal, and only with a valid value, changes the model.
    const auto valid = [this, sender](const TValidationEdit* edit) {
        return sender == edit && HasValidValue(edit);
    };
    // Changing a width kind sets m_reread so that the edit is rewritten in the new kind and range.
    if (sender == m_tableWidthCmbBx) {
        model.ChooseTableWidthKind(ListShowsPercent(m_tableWidthCmbBx));
        m_reread = true;
    }
    for (size_t i = 0; i < m_tableAlignRadBtns.size(); ++i) {
        if (sender == m_tableAlignRadBtns[i])
            model.SetAlignment(static_cast<uint8_t>(i));
    }
    if (valid(m_leftIndentEdt))
        model.SetLeftIndent(EditTwips(m_leftIndentEdt));
    for (size_t side = 0; side < m_defMarginEdts.size(); ++side) {
        if (valid(m_defMarginEdts[side]))
            model.SetDefaultMargin(static_cast<TPaddingSide>(side),
                                   EditTwips(m_defMarginEdts[side]));
    }
    // Navigation moves the document's selection and reads it back; the reread then shows the new
    // row or column.
    if (sender == m_prevRowBtn || sender == m_nextRowBtn)
        NavigateRows(sender == m_nextRowBtn);
    if (sender == m_rowHeightChkBx) {
        model.SetRowHeightState(CheckStateOf(m_rowHeightChkBx->checkState()));
        m_reread = true;
    }
    // The kind is read from the combo whatever the sender, so a typed height uses the kind
    // currently shown.
    const bool exactly = m_rowHeightCmbBx->currentIndex() == ItemExactly;
    if (sender == m_rowHeightCmbBx)
        model.SetRowHeightKind(exactly);
    if (valid(m_rowHeightEdt))
        model.SetRowHeight(EditTwips(m_rowHeightEdt), exactly);
    if (sender == m_cantSplitChkBx)
        model.SetMayBreak(CheckStateOf(m_cantSplitChkBx->checkState()));
    if (sender == m_headerRowChkBx)
        model.SetHeaderRow(CheckStateOf(m_headerRowChkBx->checkState()));
    if (sender == m_prevColBtn || sender == m_nextColBtn)
        NavigateColumns(sender == m_nextColBtn);
    if (sender == m_colWidthCmbBx) {
        model.ChooseColumnWidthKind(ListShowsPercent(m_colWidthCmbBx));
        m_reread = true;
    }
    if (sender == m_cellWidthCmbBx) {
        model.ChooseCellWidthKind(ListShowsPercent(m_cellWidthCmbBx));
        m_reread = true;
    }
    for (size_t i = 0; i < m_cellAlignRadBtns.size(); ++i) {
        if (sender == m_cellAlignRadBtns[i])
            model.SetCellVertAlign(static_cast<uint8_t>(i));
    }
    if (sender == m_sameAsTableChkBx)
        model.SetSameAsTable(m_sameAsTableChkBx->checkState() == Qt::Checked);
    for (size_t side = 0; side < m_cellMarginEdts.size(); ++side) {
        if (valid(m_cellMarginEdts[side]))
            model.SetCellMargin(static_cast<TPaddingSide>(side), EditTwips(m_cellMarginEdts[side]));
    }
}

// Reads the document's selection into the model again and asks for a reread, since the rows and
// cells being edited have changed.
void TTablePropsForm::RefreshSelection()
{
    m_model.Selection = ReadTableSelection(m_doc, *m_table);
    m_reread = true;
}

void TTablePropsForm::NavigateRows(bool forward)
{
    // The model picks the next or previous row, wrapping around, and the document selects it.
    SelectTableRow(m_doc, *m_table, m_model.NavigationRow(forward));
    RefreshSelection();
}

void TTablePropsForm::NavigateColumns(bool forward)
{
    // Selects the cells of every row that lie in the next or previous column span.
    SelectTableCells(m_doc, *m_table, m_model.ColumnCells({ m_model.NavigationColumn(forward) }));
    RefreshSelection();
}

// --- OK and "Default..." ----------------------------------------------------------------

bool TTablePropsForm::ValidateEdits()
{
    // The waiting width is applied first so that its value reaches the model before OK or the
    // default is saved. Edits are checked in the order of this list, and the first touched,
    // enabled, non-blank edit that is invalid reports itself and stops the check.
    ApplyPendingWidthEdit();
    std::vector<TValidationEdit*> checked { m_tableWidthEdt, m_leftIndentEdt };
    checked.insert(checked.end(), m_defMarginEdts.begin(), m_defMarginEdts.end());
    checked.insert(checked.end(), { m_rowHeightEdt, m_colWidthEdt, m_cellWidthEdt });
    checked.insert(checked.end(), m_cellMarginEdts.begin(), m_cellMarginEdts.end());
    for (TValidationEdit* edit : checked) {
        // A value the dialog computed, however far out of range, is the document's own.
        const bool touched = std::find(m_touched.begin(), m_touched.end(), edit) != m_touched.end();
        if (!touched || !edit->isEnabled() || TDlgFormManager::IsBlank(edit) || edit->IsValid())
            continue;
        edit->ReportInvalid();
        return false;
    }
    return true;
}

void TTablePropsForm::DlgButtonClick(QObject* sender)
{
    // A button from the standard row goes on only if it is OK. Any other sender is passed to the
    // base handler once validation passes.
    const bool rowButton = qobject_cast<TDlgButton*>(sender) != nullptr;
    if (rowButton && DlgButtons().LastClicked() != bkOk)
        return;
    if (!ValidateEdits()) {
        // A modal result of 0 keeps the dialog open on the invalid edit.
        SetModalResult(0);
        return;
    }
    // The page and the border scopes are remembered only when the dialog is accepted.
    RememberedTablePropsPage() = m_tabs->currentIndex();
    m_borderPages->RememberScopes();
    if (!rowButton)
        TStdDlgForm::DlgButtonClick(sender);
}

void TTablePropsForm::DefBtnClick()
{
    // Validation also applies any waiting width, so the saved rows include it.
    if (!ValidateEdits())
        return;
    if (MessageDialog("Do you want the current table properties to be used to create new tables?",
                      mtConfirm, ButtonSet({ mbYes, mbNo })) != mrYes)
        return;
    // Saves the edited copies as the default table, using the table's first paragraph.
    SaveDefaultTable(m_doc, m_table->Range.Start.Paragraph, m_model.Rows());
}

// --- The runner -------------------------------------------------------------------------

namespace {

// Whether the request names every row of the table, in table order.
bool NamesEveryRow(const TRowFormatRequest& request, const std::vector<TTableRow*>& records)
{
    // Both the ids and the contents must match the table's row count, and each id must equal the
    // record's id at the same position.
    if (request.RowIds.size() != records.size() || request.Contents.size() != records.size())
        return false;
    for (size_t i = 0; i < records.size(); ++i) {
        if (request.RowIds[i] != records[i]->Id)
            return false;
    }
    return true;
}

} // namespace

// Returns false without showing the dialog when there are no rows, no table info, or the info's
// row count differs from the records. Stored values and the text-area width are taken from the
// document's records before any editing.
bool ShowTablePropertiesForm(TDoc& doc, TRowFormatRequest& request)
{
    std::vector<TTableRow*> records;
    const TTextRange range = doc.GetCurrentTableRows(records);
    std::shared_ptr<const TTableInfo> table = doc.GetTableInfo(range.Start.Paragraph);
    if (records.empty() || !table || table->Rows.size() != records.size())
        return false;
    std::vector<TStoredRow> stored;
    stored.reserve(records.size());
    for (const TTableRow* record : records)
        stored.push_back(StoredRowOf(*record));
    const int32_t width = TableTextAreaWidth(doc, *records.front(), range.Start.Paragraph);

    // Rows are large records and tables can be long: the caller's copies are edited in
    // place when they stand for every row, as they do unless the document lacks a record.
    if (NamesEveryRow(request, records)) {
        // The contents are moved into the form and moved back after it closes, whatever button
        // closed it, because they were moved out. The result reports whether OK was chosen.
        TTablePropsForm form(doc, table, std::move(request.Contents), std::move(stored), width);
        const bool ok = form.exec() == mrOk;
        request.Contents = std::move(form.Model().Rows());
        return ok;
    }
    // Otherwise every document row is copied and then overlaid by the request's contents where an
    // id matches. Unknown ids are ignored, and only the shorter of ids and contents counts.
    std::unordered_map<int32_t, size_t> rowOfId;
    std::vector<TTableRow> copies;
    copies.reserve(records.size());
    for (const TTableRow* record : records) {
        rowOfId.emplace(record->Id, copies.size());
        copies.push_back(*record);
    }
    const size_t given = std::min(request.RowIds.size(), request.Contents.size());
    for (size_t i = 0; i < given; ++i) {
        if (const auto row = rowOfId.find(request.RowIds[i]); row != rowOfId.end())
            copies[row->second] = request.Contents[i];
    }
    TTablePropsForm form(doc, table, std::move(copies), std::move(stored), width);
    // Cancel leaves the request as it was.
    if (form.exec() != mrOk)
        return false;
    const std::vector<TTableRow>& edited = form.Model().Rows();
    // Only request entries whose id belongs to the table receive the edited rows; rows the request
    // does not name are not written back.
    for (size_t i = 0; i < given; ++i) {
        if (const auto row = rowOfId.find(request.RowIds[i]); row != rowOfId.end())
            request.Contents[i] = edited[row->second];
    }
    return true;
}
