#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/SmallValueCore.h"
#include "model/Section.h"

#include <cstdint>
#include <vector>

class QComboBox;
class QListWidget;
class QRadioButton;
class TEditW;
class TMemoW;
class TUpDownEdit;
struct TDocProps;

// "Document Properties": title, subject, author, keywords and comments of a document.
class TDocPropertiesForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TDocPropertiesForm(const TDocProps& properties, QWidget* owner = nullptr);

    TEditW* TitleEdt() const { return m_titleEdt; }
    TEditW* SubjEdt() const { return m_subjEdt; }
    TEditW* AuthorEdt() const { return m_authorEdt; }
    TEditW* KeywordsEdt() const { return m_keywordsEdt; }
    TMemoW* CommentMemo() const { return m_commentMemo; }
    // Copies all five boxes into the record; its other fields stay.
    void GetProperties(TDocProps& properties) const;

private:
    void LimitComments();

    TEditW* m_titleEdt { nullptr };
    TEditW* m_subjEdt { nullptr };
    TEditW* m_authorEdt { nullptr };
    TEditW* m_keywordsEdt { nullptr };
    TMemoW* m_commentMemo { nullptr };
};

// "Page Numbering Format": a section's number format and where its numbering starts.
class TPgnFmtForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TPgnFmtForm(const TPageNumbering& numbering, QWidget* owner = nullptr);

    QComboBox* NumFmtCmbBx() const { return m_numFmtCmbBx; }
    QRadioButton* ContRadBtn() const { return m_contRadBtn; }
    QRadioButton* RestartRadBtn() const { return m_restartRadBtn; }
    TUpDownEdit* InitNumUpDnEdt() const { return m_initNumUpDnEdt; }
    const TPageNumbering& Numbering() const { return m_numbering; }

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    void StartEdited();

    TPageNumbering m_numbering;
    // Set while the form writes the start box itself.
    bool m_guard { false };
    QComboBox* m_numFmtCmbBx { nullptr };
    QRadioButton* m_contRadBtn { nullptr };
    QRadioButton* m_restartRadBtn { nullptr };
    TUpDownEdit* m_initNumUpDnEdt { nullptr };
};

// "Paste Special": the formats of the clipboard that can be pasted, kept up to date
// while the dialog is open.
class TPasteSpecialForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TPasteSpecialForm(QWidget* owner = nullptr);

    QListWidget* FmtLstBx() const { return m_fmtLstBx; }
    // The chosen format; 0 without a choice.
    int32_t Format() const;
    // Reads the clipboard's formats into the list again.
    void RebuildList();

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    QListWidget* m_fmtLstBx { nullptr };
    std::vector<TPasteFormatItem> m_items;
};

// "Proportional Font Scaling": the percentage every font size of the selection is
// scaled by.
class TScaleFontForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TScaleFontForm(int32_t percent, QWidget* owner = nullptr);

    TUpDownEdit* PercentageUpDnEdt() const { return m_percentageUpDnEdt; }

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    TUpDownEdit* m_percentageUpDnEdt { nullptr };
};

// "Convert Between Keyboard Layouts": the layout text was typed with by mistake, and
// the one it should have been typed with (indexes into the layout manager's list).
class TChooseKeyLayoutForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TChooseKeyLayoutForm(const std::vector<std::string>& layoutNames, int32_t source,
                         int32_t target, QWidget* owner = nullptr);

    QListWidget* SrcLayoutLstBx() const { return m_srcLayoutLstBx; }
    QListWidget* DestLayoutLstBx() const { return m_destLayoutLstBx; }
    int32_t Source() const;
    int32_t Target() const;

private:
    void LayoutChosen(QListWidget* chosen, QListWidget* other);

    bool m_guard { false };
    QListWidget* m_srcLayoutLstBx { nullptr };
    QListWidget* m_destLayoutLstBx { nullptr };
};

// The runners, each true on OK.
bool EditDocumentProperties(TDocProps& properties);
bool EditPageNumberFormat(TPageNumbering& numbering);
// The chosen format, which is remembered for the next time.
bool ChoosePasteFormat(int32_t& format);
// Starts from the remembered percentage and remembers the one confirmed; true only for
// OK with a percentage other than 100.
bool AskFontScale(int32_t& percent);
bool ChooseKeyboardLayoutsDialog(int32_t& source, int32_t& target);
