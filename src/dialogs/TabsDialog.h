#pragma once

#include "commands/FormattingDialogServices.h"
#include "controls/StdDlgForm.h"
#include "dialogs/TabsCore.h"

#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TUpDownEdit;

// "Tab position": asks for one position.
class TEditTabStopForm : public TStdDlgForm
{
    Q_OBJECT

public:
    // The stop's position, or an empty edit for 0x80000000.
    explicit TEditTabStopForm(uint32_t stop, QWidget* owner = nullptr);

    TUpDownEdit* TabStopUpDnEdt() const { return m_edt; }
    // The entered position in twips (valid after OK).
    int32_t Position() const;

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    TUpDownEdit* m_edt { nullptr };
};

// Shows "Tab position"; on OK replaces the stop by a left stop without leader at the
// entered position.
bool AskTabPosition(uint32_t& stop, QWidget* owner = nullptr);

// "Tabs": edits a private copy of one shared tab table and, unless hidden, the default
// tab distance.
class TEditTabsForm : public TStdDlgForm
{
    Q_OBJECT

public:
    // Asks a position for Add and Modify; AskTabPosition unless replaced.
    using TPositionAsker = std::function<bool(uint32_t&, QWidget*)>;

    TEditTabsForm(const TTabsDialogRecord& record, TTabManager& tabs, int32_t selectPreset,
                  bool defaultHidden, QWidget* owner = nullptr);

    void SetPositionAsker(TPositionAsker asker) { m_asker = std::move(asker); }

    const TTabsWorkingTable& Working() const { return m_working; }
    // The record's values after OK.
    const TTabsDialogRecord& Result() const { return m_result; }
    int32_t TableIndexResult() const { return m_tableIndex; }

    QListWidget* TabStopLstBx() const { return m_list; }
    TUpDownEdit* DefTabStopUpDnEdt() const { return m_defEdt; }
    QLabel* DefTabStopLbl() const { return m_defLbl; }
    QRadioButton* AlignButton(int32_t alignment) const;
    QRadioButton* LeaderButton(int32_t leader) const;
    QPushButton* AddBtn() const { return m_add; }
    QPushButton* ModifyBtn() const { return m_modify; }
    QPushButton* DeleteBtn() const { return m_delete; }

    void AddClick();
    void ModifyClick();
    void DeleteClick();

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    void FillList();
    void Refresh();
    void RadioClick();
    void ListSelect(int row);

    TTabsWorkingTable m_working;
    TTabsDialogRecord m_result;
    bool m_defaultHidden { false };
    bool m_refreshing { false };
    int32_t m_tableIndex { -1 };
    TPositionAsker m_asker;
    TTabManager* m_tabs { nullptr };
    QListWidget* m_list { nullptr };
    QLabel* m_defLbl { nullptr };
    TUpDownEdit* m_defEdt { nullptr };
    std::array<QRadioButton*, 5> m_align {};
    std::array<QRadioButton*, 4> m_leader {};
    QPushButton* m_add { nullptr };
    QPushButton* m_modify { nullptr };
    QPushButton* m_delete { nullptr };
};

// Runs "Tabs" on the record with the tab manager: true on OK, and then the record holds
// the default distance and the index of the edited table (-1 when empty).
bool ShowTabsDialog(TTabsDialogRecord& record, TTabManager& tabs, int32_t selectPreset,
                    bool defaultHidden);

// The runner of the Tabs dialog entry: the process's tab manager, the default distance
// shown unless the record hides it, positionPreset the list index to select (0x80000000
// the first stop).
bool RunTabsDialog(int32_t positionPreset, TTabsDialogRecord& record);
