#pragma once

#include "controls/StdDlgForm.h"

#include <cstdint>

#include <QTreeWidget>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TEditStyleListForm;
class TStyleList;
struct TFormatStyleListInfo;
struct TStyleListWork;

// The manager's tree: a style dragged onto another takes it as its based-on style.
class TStyleTree : public QTreeWidget
{
    Q_OBJECT

public:
    TStyleTree(TEditStyleListForm& form, QWidget* parent);

    // The style of an item; -1 for none.
    static int32_t StyleOf(const QTreeWidgetItem* item);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TEditStyleListForm& m_form;
    int32_t m_dragged { -1 };
};

// "Style": edits a working copy of a document's whole style list, as a tree by based-on
// style or as an alphabetical list. OK keeps the changes, Apply also applies the selected
// style; both check the list for duplicate names and hot keys first.
class TEditStyleListForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TEditStyleListForm(TStyleListWork& work, QWidget* owner = nullptr);

    TStyleTree* Tree() const { return m_tree; }
    QRadioButton* TreeRadio() const { return m_treeRadio; }
    QRadioButton* ListRadio() const { return m_listRadio; }
    QPushButton* NewBtn() const { return m_newBtn; }
    QPushButton* ModifyBtn() const { return m_modifyBtn; }
    QPushButton* DeleteBtn() const { return m_deleteBtn; }
    QPushButton* ImportBtn() const { return m_importBtn; }
    QPlainTextEdit* DescriptionMemo() const { return m_description; }

    int32_t Selected() const { return m_selected; }
    void SelectStyle(int32_t style);
    // Builds the view again from the working list, the selection kept.
    void Rebuild();

    void NewClick();
    void ModifyClick();
    void DeleteClick();
    void ImportClick();
    // Re-bases the dragged style onto the target; false when that may not be.
    bool DropStyle(int32_t dragged, int32_t target);
    bool MayDrop(int32_t dragged, int32_t target) const;

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    // The check before OK and Apply; false keeps the manager open.
    bool CheckList();
    void ViewKindClick();
    void ShowSelection();

    TStyleListWork& m_work;
    int32_t m_selected { 0 };
    bool m_reactions { true };
    TStyleTree* m_tree { nullptr };
    QRadioButton* m_treeRadio { nullptr };
    QRadioButton* m_listRadio { nullptr };
    QPushButton* m_newBtn { nullptr };
    QPushButton* m_modifyBtn { nullptr };
    QPushButton* m_deleteBtn { nullptr };
    QPushButton* m_importBtn { nullptr };
    QPlainTextEdit* m_description { nullptr };
};

// The runner of the Style command: the manager on a copy of the document's styles; on
// OK the info carries the new list (or none when nothing changed) and the style to apply.
// True on OK.
bool EditStyleList(TFormatStyleListInfo& info, const TStyleList& styles, int32_t preselected);
