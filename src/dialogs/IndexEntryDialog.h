#pragma once

#include "controls/FormEx.h"
#include "dialogs/IndexEntryCore.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDoc;

// The modes of EditIndexEntry.
inline constexpr int32_t IndexEntryModeMark = 0;
inline constexpr int32_t IndexEntryModeModify = 1;

// "Mark Index Entry" / "Modify Index Entry": the entry text, what its page number refers to
// (the current page, a cross-reference or the pages of a bookmark) and the page number's
// format. Closes with mrOk for Mark (OK when modifying) and mrAll for Mark All.
class TXEForm : public TFormEx
{
    Q_OBJECT

public:
    // doc: the document whose bookmarks the bookmark box offers; nullptr for none.
    TXEForm(const std::u16string& instruction, int32_t mode, TDoc* doc, QWidget* owner = nullptr);

    QLineEdit* EntryEdt() const { return m_entry; }
    QRadioButton* CurrentPageRadBtn() const { return m_currentPage; }
    QRadioButton* CrossRefRadBtn() const { return m_crossRef; }
    QLineEdit* CrossRefEdt() const { return m_crossRefEdt; }
    QRadioButton* PageRangeRadBtn() const { return m_pageRange; }
    QComboBox* BookmarkCmbBx() const { return m_bookmark; }
    QCheckBox* BoldChkBx() const { return m_bold; }
    QCheckBox* ItalicChkBx() const { return m_italic; }
    QPushButton* MarkBtn() const { return m_markBtn; }
    QPushButton* MarkAllBtn() const { return m_markAllBtn; }
    QPushButton* CancelBtn() const { return m_cancelBtn; }

    // The controls' values, and the instruction they make.
    TIndexEntryState State() const;
    std::u16string Instruction() const { return BuildIndexEntryInstruction(State()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowState(const TIndexEntryState& state);
    // Runs the checks; closes the form when they pass (and a question was answered Yes).
    void MarkClick(TIndexEntryAction action);
    void FocusControl(TIndexEntryControl control);

    TDoc* m_doc { nullptr };
    QLineEdit* m_entry { nullptr };
    QRadioButton* m_currentPage { nullptr };
    QRadioButton* m_crossRef { nullptr };
    QLineEdit* m_crossRefEdt { nullptr };
    QRadioButton* m_pageRange { nullptr };
    QComboBox* m_bookmark { nullptr };
    QCheckBox* m_bold { nullptr };
    QCheckBox* m_italic { nullptr };
    QPushButton* m_markBtn { nullptr };
    QPushButton* m_markAllBtn { nullptr };
    QPushButton* m_cancelBtn { nullptr };
};

// "Mark Index Entry" (mode 0) or "Modify Index Entry" (mode 1) on an XE instruction,
// which it replaces by the one the dialog builds unless cancelled. Answers
// TFieldDialogServices::IndexEntryCancelled, IndexEntryMark (Mark or OK) or
// IndexEntryMarkAll.
int32_t EditIndexEntry(std::u16string& instruction, int32_t mode);
