#pragma once

#include "controls/StdDlgForm.h"

#include <string>

class QLineEdit;
class QListWidget;
class QRadioButton;
class TDoc;

// "Bookmarks": picks one of the document's bookmarks by name. Typing in the name box
// highlights the first name that begins with the text; Up and Down move through the list
// from the box. A name of no bookmark is refused.
class TBookmarkForm : public TStdDlgForm
{
    Q_OBJECT

public:
    // name: the bookmark highlighted first, in the document's code page.
    TBookmarkForm(TDoc& doc, const std::string& name, QWidget* owner = nullptr);

    QLineEdit* NameEdt() const { return m_nameEdt; }
    QListWidget* BookmarkLst() const { return m_list; }
    QRadioButton* ByNameRadBtn() const { return m_byName; }
    QRadioButton* ByLocationRadBtn() const { return m_byLocation; }
    // The name in the box, in the document's code page.
    std::string Name() const;

protected:
    void DlgButtonClick(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The document's bookmark names in the order the sort option gives, the name
    // highlighted (else the first).
    void FillList(const QString& highlighted);
    void Highlight(int row);
    void NameEdited(const QString& text);
    void MoveHighlight(int delta);
    void SortClick(bool byName);
    void CopyItem(int row);
    // Whether the box names a bookmark of the list; else the dialog stays open, says why
    // and puts the focus into the box.
    bool NameAccepted();

    TDoc& m_doc;
    // Set while the form changes its own controls, so that they do not react.
    bool m_updating { false };
    QLineEdit* m_nameEdt { nullptr };
    QListWidget* m_list { nullptr };
    QRadioButton* m_byName { nullptr };
    QRadioButton* m_byLocation { nullptr };
};

// "Bookmarks": the user picks one of the document's bookmarks, starting at the name
// given; true on OK with the chosen name in it. Names are in the document's code page,
// as the document keeps them.
bool ShowBookmarkDialog(TDoc& doc, std::string& name);
