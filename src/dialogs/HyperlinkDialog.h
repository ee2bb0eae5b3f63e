#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/HyperlinkCore.h"

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDoc;

// "Insert Hyperlink" / "Edit Hyperlink": a link around the selection, or the link at the
// caret edited. The form changes the document itself on OK and on "&Deactivate".
class THyperlinkForm : public TStdDlgForm
{
    Q_OBJECT

public:
    static constexpr int32_t HelpTopicId = 8150;

    // mode: the command that opens the form (insert or edit).
    THyperlinkForm(TDoc& doc, int32_t mode, QWidget* owner = nullptr);

    const THyperlinkOpening& Opening() const { return m_opening; }
    QLineEdit* TextEdt() const { return m_textEdt; }
    QLineEdit* TipEdt() const { return m_tipEdt; }
    QLineEdit* URLEdt() const { return m_urlEdt; }
    QPushButton* ChooseFileBtn() const { return m_fileBtn; }
    QPushButton* BookmarkBtn() const { return m_bookmarkBtn; }
    QPushButton* Bookmark2Btn() const { return m_bookmark2Btn; }
    QCheckBox* RelPathChkBx() const { return m_relPathChkBx; }
    QPushButton* RmvBtn() const { return m_rmvBtn; }

    void ChooseFileBtnClick();
    void BookmarkBtnClick();
    void Bookmark2BtnClick();
    void RelPathChkBxClick();
    void RmvBtnClick();

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    void CreateControls();
    void ShowOpening();
    bool RelativePaths() const;
    // A file chosen for the target: relative to the document's folder when asked.
    QString TargetOfFile(const std::string& file) const;

    TDoc& m_doc;
    THyperlinkOpening m_opening;
    QLineEdit* m_textEdt { nullptr };
    QLineEdit* m_tipEdt { nullptr };
    QLineEdit* m_urlEdt { nullptr };
    QPushButton* m_fileBtn { nullptr };
    QPushButton* m_bookmarkBtn { nullptr };
    QPushButton* m_bookmark2Btn { nullptr };
    QCheckBox* m_relPathChkBx { nullptr };
    QPushButton* m_rmvBtn { nullptr };
};

// The modal "Insert Hyperlink" / "Edit Hyperlink" dialog on the active document for the
// command that opens it; it changes the document itself on OK.
void ShowHyperlinkForm(int32_t mode);
