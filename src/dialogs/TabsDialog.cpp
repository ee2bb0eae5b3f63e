/*
 * Builds the two Qt dialogs around the TabsCore rules. TEditTabStopForm asks for one position in
 * hundredths of the current measurement unit, and AskTabPosition runs it modally. TEditTabsForm
 * keeps a TTabsWorkingTable and sends Add, Modify, Delete and radio clicks to the matching
 * TabsCore function. After each one it redraws through FillList, which rebuilds the list, and
 * Refresh, which applies TabsControlState to the buttons. The m_refreshing flag stops the list
 * signals raised by those redraws from feeding back. On OK the form checks the default distance
 * when it is shown and hands the edited table to the shared TTabManager.
 */
#include "dialogs/TabsDialog.h"

#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "platform/Locale.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicTabs = 11000;
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
constexpr int32_t EditWidth = 90;
constexpr int32_t ListWidth = 130;
// Passed to the position asker for Add; TEditTabStopForm shows an empty edit for this value.
constexpr uint32_t NoStop = 0x80000000u;

uint8_t Unit()
{
    // Read on every call, so edits and list entries use whatever unit the options hold at that
    // moment.
    return GetOptions().General.Measurements;
}

// A length edit in hundredths of the current unit, between the two lengths in twips.
void SetUpLengthEdit(TUpDownEdit& edit, int32_t minTwips, int32_t maxTwips)
{
    edit.SetNrOfDigitsAfterSeparator(2);
    // The edit works in hundredths of the unit, so the twips limits are converted the same way as
    // the values.
    edit.SetMin(TwipsToUnits(minTwips, Unit()));
    edit.SetMax(TwipsToUnits(maxTwips, Unit()));
    edit.SetTailString(QString::fromUtf8(GetUnitSuffix(Unit()).data(),
                                         static_cast<qsizetype>(GetUnitSuffix(Unit()).size())));
    edit.setFixedWidth(EditWidth);
}

// The form's layout leaves room at the bottom for the OK and Cancel row.
void ReserveButtonRow(QLayout& layout, const TDlgButtons& row)
{
    layout.setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
}

} // namespace

// --- Tab position -----------------------------------------------------------------------

TEditTabStopForm::TEditTabStopForm(uint32_t stop, QWidget* owner) : TStdDlgForm(owner)
{
    setWindowTitle(QStringLiteral("Tab position"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicTabs);
    auto* label = new QLabel(QStringLiteral("&Tab position:"), this);
    m_edt = new TUpDownEdit(this);
    SetUpLengthEdit(*m_edt, MinTabEditPosition, MaxTabEditPosition);
    label->setBuddy(m_edt);
    // A stop from a file may lie outside the edit's range: show it as it is.
    m_edt->SetRangeCheck(false);
    if (stop == NoStop)
        m_edt->SetEmpty(true);
    else
        m_edt->SetValue(TwipsToUnits(UnpackTabStop(stop).Position, Unit()));
    // Range checking applies again to what the user types.
    m_edt->SetRangeCheck(true);

    auto* layout = new QHBoxLayout(this);
    ReserveButtonRow(*layout, DlgButtons());
    layout->addWidget(label);
    layout->addWidget(m_edt);
    // Reserves the spin button's width plus 6 pixels after the edit; the spin button itself is not
    // added to this layout.
    layout->addSpacing(m_edt->SpinButton()->sizeHint().width() + 6);
    layout->addStretch();
    resize(std::max(260, sizeHint().width()), sizeHint().height());
}

int32_t TEditTabStopForm::Position() const
{
    // Converts the edit's hundredths back to twips in the current unit; the value is meaningful
    // once ReadValue has run on OK.
    return UnitsToTwips(m_edt->Value(), Unit());
}

void TEditTabStopForm::DlgButtonClick(QObject* sender)
{
    // Clicks from anything other than a dialog row button go to the base class handling.
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    if (DlgButtons().LastClicked() != bkOk)
        return;
    if (!m_edt->IsValid()) {
        // A modal result of 0 replaces OK, so exec does not report acceptance, and the edit shows
        // its error.
        SetModalResult(0);
        m_edt->ReportInvalid();
        return;
    }
    m_edt->ReadValue();
}

bool AskTabPosition(uint32_t& stop, QWidget* owner)
{
    TEditTabStopForm form(stop, owner);
    if (form.exec() != mrOk)
        return false;
    // Whatever stop was passed in, OK replaces it with a left stop without leader, taking only the
    // position from the form. Cancel leaves the stop as it was.
    stop = EnteredTabStop(form.Position());
    return true;
}

// --- Tabs -------------------------------------------------------------------------------

TEditTabsForm::TEditTabsForm(const TTabsDialogRecord& record, TTabManager& tabs,
                             int32_t selectPreset, bool defaultHidden, QWidget* owner)
    : TStdDlgForm(owner), m_working(OpenTabsWorkingTable(tabs, record.TabTableIndex, selectPreset)),
      m_result(record), m_defaultHidden(defaultHidden), m_asker(AskTabPosition), m_tabs(&tabs)
{
    setWindowTitle(QStringLiteral("Tabs"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicTabs);

    auto* listLbl = new QLabel(QStringLiteral("&Tab positions:"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("TabStopLstBx"));
    m_list->setMinimumWidth(ListWidth);
    listLbl->setBuddy(m_list);
    m_defLbl = new QLabel(QStringLiteral("Default tab &positions:"), this);
    m_defEdt = new TUpDownEdit(this);
    SetUpLengthEdit(*m_defEdt, MinDefaultTabDistance, MaxDefaultTabDistance);
    m_defLbl->setBuddy(m_defEdt);
    // As in the Tab position form, a stored distance outside the edit's range is shown unchanged,
    // and checking resumes afterwards.
    m_defEdt->SetRangeCheck(false);
    m_defEdt->SetValue(TwipsToUnits(record.DefaultTabInterval, Unit()));
    m_defEdt->SetRangeCheck(true);

    auto* alignBox = new QGroupBox(QStringLiteral("Alignment"), this);
    auto* alignLayout = new QVBoxLayout(alignBox);
    // Button i stands for alignment value i. Refresh checks it by comparing i with
    // CheckedAlignment, and RadioClick passes i to SetTabStopKind, so these texts must follow the
    // alignment values in order.
    const char* alignTexts[] { "&left", "&center", "&right", "d&ecimal", "&bar" };
    auto* alignGroup = new QButtonGroup(this);
    for (size_t i = 0; i < m_align.size(); ++i) {
        m_align[i] = new QRadioButton(QString::fromLatin1(alignTexts[i]), alignBox);
        alignGroup->addButton(m_align[i], static_cast<int>(i));
        alignLayout->addWidget(m_align[i]);
    }
    auto* leaderBox = new QGroupBox(QStringLiteral("Leader"), this);
    auto* leaderLayout = new QVBoxLayout(leaderBox);
    // The same index rule holds for leaders: button i is leader value i.
    const char* leaderTexts[] { "&1 none", "&2 ..........", "&3 ----------", "&4 _____" };
    auto* leaderGroup = new QButtonGroup(this);
    for (size_t i = 0; i < m_leader.size(); ++i) {
        m_leader[i] = new QRadioButton(QString::fromLatin1(leaderTexts[i]), leaderBox);
        leaderGroup->addButton(m_leader[i], static_cast<int>(i));
        leaderLayout->addWidget(m_leader[i]);
    }
    // With no stop every button is cleared, which exclusive groups do not allow.
    alignGroup->setExclusive(false);
    leaderGroup->setExclusive(false);

    m_add = new QPushButton(QStringLiteral("&Add..."), this);
    m_modify = new QPushButton(QStringLiteral("&Modify..."), this);
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);

    auto* grid = new QGridLayout(this);
    ReserveButtonRow(*grid, DlgButtons());
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->addWidget(listLbl, 0, 0);
    // The list spans rows 1 to 3 of column 0, and row 3 takes the stretch, so extra height goes to
    // the list.
    grid->addWidget(m_list, 1, 0, 3, 1);
    auto* defRow = new QHBoxLayout;
    defRow->addWidget(m_defLbl);
    defRow->addWidget(m_defEdt);
    defRow->addSpacing(m_defEdt->SpinButton()->sizeHint().width() + 6);
    defRow->addStretch();
    grid->addLayout(defRow, 4, 0, 1, 3);
    grid->addWidget(alignBox, 1, 1);
    grid->addWidget(leaderBox, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_modify);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 1, 1, 2);
    grid->setRowStretch(3, 1);

    // When these are hidden, DlgButtonClick also skips reading the edit, so the record keeps its
    // distance.
    m_defLbl->setVisible(!defaultHidden);
    m_defEdt->setVisible(!defaultHidden);

    // clicked comes only from user clicks, not from setChecked in Refresh. Checking the clicked
    // button again matters because clicking an already checked button in a non-exclusive group
    // would uncheck it.
    for (QRadioButton* button : m_align)
        connect(button, &QRadioButton::clicked, this, [this, button] {
            // The group is not exclusive: the click makes this one the checked one.
            for (QRadioButton* other : m_align)
                other->setChecked(other == button);
            RadioClick();
        });
    for (QRadioButton* button : m_leader)
        connect(button, &QRadioButton::clicked, this, [this, button] {
            for (QRadioButton* other : m_leader)
                other->setChecked(other == button);
            RadioClick();
        });
    connect(m_add, &QPushButton::clicked, this, &TEditTabsForm::AddClick);
    connect(m_modify, &QPushButton::clicked, this, &TEditTabsForm::ModifyClick);
    connect(m_delete, &QPushButton::clicked, this, &TEditTabsForm::DeleteClick);
    // A double click on an entry acts like Modify on the current row.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TEditTabsForm::ModifyClick);
    // currentRowChanged also fires while FillList clears and refills the list; ListSelect ignores
    // those signals through m_refreshing.
    connect(m_list, &QListWidget::currentRowChanged, this, &TEditTabsForm::ListSelect);

    FillList();
    Refresh();
    resize(sizeHint());
}

QRadioButton* TEditTabsForm::AlignButton(int32_t alignment) const
{
    return m_align.at(static_cast<size_t>(alignment));
}

QRadioButton* TEditTabsForm::LeaderButton(int32_t leader) const
{
    return m_leader.at(static_cast<size_t>(leader));
}

void TEditTabsForm::FillList()
{
    // Clearing the list moves its current row to -1 and emits currentRowChanged; the flag keeps
    // ListSelect from writing that row into m_working.Selected.
    m_refreshing = true;
    m_list->clear();
    const char16_t separator = GetUserDecimalSeparator();
    for (int32_t i = 0; i < m_working.Table.Count(); ++i)
        m_list->addItem(QString::fromStdString(
            TabPositionText(UnpackTabStop(m_working.Table[i]).Position, Unit(), separator)));
    m_list->setCurrentRow(m_working.Selected);
    m_refreshing = false;
}

void TEditTabsForm::Refresh()
{
    m_refreshing = true;
    const TTabsControlState state = TabsControlState(m_working);
    for (size_t i = 0; i < m_align.size(); ++i) {
        m_align[i]->setEnabled(state.StopsEnabled);
        // A CheckedAlignment of -1 matches no index, so every button is cleared; this is why the
        // groups are non-exclusive.
        m_align[i]->setChecked(static_cast<int32_t>(i) == state.CheckedAlignment);
    }
    for (size_t i = 0; i < m_leader.size(); ++i) {
        m_leader[i]->setEnabled(state.LeaderEnabled);
        m_leader[i]->setChecked(static_cast<int32_t>(i) == state.CheckedLeader);
    }
    m_modify->setEnabled(state.StopsEnabled);
    m_delete->setEnabled(state.StopsEnabled);
    m_refreshing = false;
}

void TEditTabsForm::RadioClick()
{
    if (m_refreshing)
        return;
    // Each value stays -1 when no button of its group is checked. SetTabStopKind then changes
    // nothing for a missing alignment and keeps the stored leader for a missing leader.
    int32_t alignment = -1;
    int32_t leader = -1;
    for (size_t i = 0; i < m_align.size(); ++i) {
        if (m_align[i]->isChecked())
            alignment = static_cast<int32_t>(i);
    }
    for (size_t i = 0; i < m_leader.size(); ++i) {
        if (m_leader[i]->isChecked())
            leader = static_cast<int32_t>(i);
    }
    SetTabStopKind(m_working, alignment, leader);
    // Refresh shows the resulting stop rather than the click, so choosing bar, for example,
    // disables the leader buttons at once.
    Refresh();
}

void TEditTabsForm::ListSelect(int row)
{
    if (m_refreshing)
        return;
    // The row becomes the selection as it is; -1 means no selection.
    m_working.Selected = row;
    Refresh();
}

void TEditTabsForm::AddClick()
{
    // Fullness is checked before asking, so a full table never opens the position form, and
    // AddTabStop's result is not checked below.
    if (TabTableFull(m_working.Table)) {
        ShowError(TabLimitMessage());
        return;
    }
    uint32_t stop = NoStop;
    if (!m_asker(stop, this))
        return;
    // Only the position is used. AddTabStop makes a left stop without leader, or selects the stop
    // already at that position.
    AddTabStop(m_working, UnpackTabStop(stop).Position);
    FillList();
    Refresh();
}

void TEditTabsForm::ModifyClick()
{
    // Without a selection, both the button and a double click do nothing.
    if (m_working.Selected < 0 || m_working.Selected >= m_working.Table.Count())
        return;
    // The current stop seeds the form so that it shows this position.
    uint32_t stop = m_working.Table[m_working.Selected];
    if (!m_asker(stop, this))
        return;
    // Only the answered position is used; ModifyTabStop keeps the selected stop's alignment and
    // leader.
    ModifyTabStop(m_working, UnpackTabStop(stop).Position);
    FillList();
    Refresh();
}

void TEditTabsForm::DeleteClick()
{
    DeleteTabStop(m_working);
    FillList();
    Refresh();
}

void TEditTabsForm::DlgButtonClick(QObject* sender)
{
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    if (DlgButtons().LastClicked() != bkOk)
        return;
    if (!m_defaultHidden) {
        if (!m_defEdt->IsValid()) {
            SetModalResult(0);
            m_defEdt->ReportInvalid();
            return;
        }
        m_defEdt->ReadValue();
        // The distance enters m_result only here, after validation; on Cancel it stays as the
        // record had it.
        m_result.DefaultTabInterval = UnitsToTwips(m_defEdt->Value(), Unit());
    }
    // The working copy reaches the shared manager only on OK, and the index FindOrAddTable returns
    // becomes the record's table index.
    m_tableIndex = m_tabs->FindOrAddTable(m_working.Table);
    m_result.TabTableIndex = m_tableIndex;
}

bool ShowTabsDialog(TTabsDialogRecord& record, TTabManager& tabs, int32_t selectPreset,
                    bool defaultHidden)
{
    TEditTabsForm form(record, tabs, selectPreset, defaultHidden);
    if (form.exec() != mrOk)
        return false;
    // The caller's record changes only on OK.
    record = form.Result();
    return true;
}

bool RunTabsDialog(int32_t positionPreset, TTabsDialogRecord& record)
{
    return ShowTabsDialog(record, GetTabManager(), positionPreset, record.DefaultHidden);
}
