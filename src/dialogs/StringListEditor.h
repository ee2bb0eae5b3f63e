#pragma once

#include "commands/PreferencesDialogServices.h"
#include "controls/StdDlgForm.h"
#include "dialogs/ListChoosersCore.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class TStrLstEditForm;

// What the string-list editor shows and how it judges its items.
struct TStrLstEditOptions
{
    std::string Caption;
    std::string Label;
    int32_t HelpTopic { 0 };
    // The items offered in a drop-down list; none: the items are typed freely.
    std::optional<std::vector<std::u16string>> Predefined;
    // Refuses texts that must not join the list (also lines of a loaded file).
    TStringListValidator ItemValidator;
    // Returns false to keep the dialog open on OK.
    std::function<bool(TStrLstEditForm&)> OkCheck;
    // Called with the new form, before it shows, so that a caller can add controls.
    std::function<void(TStrLstEditForm&)> OnCreate;
    bool ShowLoadSave { false };
};

// The text the next editor starts with in its edit box; the caller sets it before the
// call (the spell checker puts the word under the caret there), and the editor takes it.
std::u16string& StringListEditorInitialText();

// A modal editor of a sorted list of distinct strings, typed freely or picked from a list
// of predefined items.
class TStrLstEditForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TStrLstEditForm(const std::vector<std::u16string>& items, TStrLstEditOptions options,
                    QWidget* owner = nullptr);

    // The list as edited, sorted.
    const std::vector<std::u16string>& Items() const { return m_items; }

    QLabel* MainLbl() const { return m_mainLbl; }
    QLineEdit* StrEdt() const { return m_strEdt; }
    QComboBox* PredefCmbBx() const { return m_predefCmbBx; }
    QListWidget* StrLstBx() const { return m_strLstBx; }
    QPushButton* AddBtn() const { return m_addBtn; }
    QPushButton* DelBtn() const { return m_delBtn; }
    QPushButton* DelAllBtn() const { return m_delAllBtn; }
    QPushButton* LoadBtn() const { return m_loadBtn; }
    QPushButton* SaveBtn() const { return m_saveBtn; }

    // Rows above the label and below the list where a caller's OnCreate adds controls.
    QBoxLayout* TopArea() const { return m_topArea; }
    QBoxLayout* BottomArea() const { return m_bottomArea; }

    void AddBtnClick();
    void DelBtnClick();
    void DelAllBtnClick();
    void LoadBtnClick();
    void SaveBtnClick();
    // What the file buttons do once a file is chosen; false (after telling the user) when
    // the file could not be read or written.
    bool LoadFromFile(const std::string& fileName);
    bool SaveToFile(const std::string& fileName);

protected:
    void DlgButtonClick(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PredefinedMode() const { return m_options.Predefined.has_value(); }
    // The text Add would add: the combo's choice or the typed text.
    std::optional<std::u16string> PendingText() const;
    // Shows m_items in the list box and selects the item (-1: none).
    void FillList(int32_t selected);
    // The typed or chosen text changed: the first item that begins with it is selected.
    void TextChanged();
    // A list item was selected: its text goes into the edit box.
    void ListItemChosen();
    void UpdateButtons();

    TStrLstEditOptions m_options;
    std::vector<std::u16string> m_items;
    bool m_updating { false };

    QBoxLayout* m_topArea { nullptr };
    QBoxLayout* m_bottomArea { nullptr };
    QLabel* m_mainLbl { nullptr };
    QLineEdit* m_strEdt { nullptr };
    QComboBox* m_predefCmbBx { nullptr };
    QListWidget* m_strLstBx { nullptr };
    QPushButton* m_addBtn { nullptr };
    QPushButton* m_delBtn { nullptr };
    QPushButton* m_delAllBtn { nullptr };
    QPushButton* m_loadBtn { nullptr };
    QPushButton* m_saveBtn { nullptr };
};

// Runs the editor on the options; true on OK with items holding the edited list.
bool EditStringList(std::vector<std::u16string>& items, TStrLstEditOptions options);

// The string-list editor with the signature of TPreferencesDialogServices::EditStringList:
// true on OK with the list edited in place (each kept text keeps its number); on Cancel
// the list is as it was. With the Roduz Idod controls the editor also shows the Roduz Idod
// options, which change at once (the caller puts them back on Cancel), and accepts OK only
// with a valid suggestion length.
bool EditStringList(TStringListEdit& edit);
