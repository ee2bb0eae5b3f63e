#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/DateTimeCore.h"

#include <cstdint>
#include <string>

#include <QStyledItemDelegate>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTextEdit;
class QPushButton;

// The rows of the format list: the default-format marks, the system-format glyph and the
// sample, at fixed distances scaled to the interface font.
class TDateTimeItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TDateTimeItemDelegate(const TDateTimeDialogModel& model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TDateTimeDialogModel& m_model;
};

// "Date & Time": the language and format a date or time is inserted with, the language's
// default formats, its format texts, the letter case and automatic updating. Works on a
// copy of the program's formats, written back on OK.
class TDateTimeForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TDateTimeForm(int32_t language, TDateTimeFormatInfo& store, QWidget* owner = nullptr);

    int32_t ChosenLanguage() const { return m_model.Language(); }
    const TDateTimeDialogModel& Model() const { return m_model; }

    QListWidget* FmtLstBx() const { return m_fmtLstBx; }
    QPushButton* DefDateFmtBtn() const { return m_defDateBtn; }
    QPushButton* DefTimeFmtBtn() const { return m_defTimeBtn; }
    QPushButton* EditBtn() const { return m_editBtn; }
    QPushButton* RestoreBtn() const { return m_restoreBtn; }
    QComboBox* LangCmbBx() const { return m_langCmbBx; }
    QListWidget* CaseLstBx() const { return m_caseLstBx; }
    QCheckBox* AutoUpdateChkBx() const { return m_autoUpdateChkBx; }
    // The hint the pointer at the point of the list's viewport shows.
    QString HintAt(const QPoint& point) const;

    // Rebuilds the format list for the language and case and sets the buttons.
    void RefreshFormats();

protected:
    void DlgButtonClick(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DefDateFmtBtnClick();
    void DefTimeFmtBtnClick();
    void EditBtnClick();
    void RestoreBtnClick();
    void LangCmbBxChange();
    void CaseLstBxClick();
    void UpdateButtons();
    void FmtLstBxMouseMove(const QPoint& point);

    TDateTimeFormatInfo& m_store;
    TDateTimeDialogModel m_model;
    QString m_hint;

    QListWidget* m_fmtLstBx { nullptr };
    QPushButton* m_defDateBtn { nullptr };
    QPushButton* m_defTimeBtn { nullptr };
    QPushButton* m_editBtn { nullptr };
    QPushButton* m_restoreBtn { nullptr };
    QComboBox* m_langCmbBx { nullptr };
    QListWidget* m_caseLstBx { nullptr };
    QCheckBox* m_autoUpdateChkBx { nullptr };
};

// "Edit Date/Time Format": one format text with a live preview of the moment the editor
// opened, and a legend of the elements.
class TEditDateFmtForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TEditDateFmtForm(const std::u16string& format, bool timeOnly, int32_t language,
                     QWidget* owner = nullptr);

    std::u16string Format() const;
    QLineEdit* FormatEdt() const { return m_formatEdt; }
    QLineEdit* PreviewEdt() const { return m_previewEdt; }
    QTextEdit* LegendMemo() const { return m_legendMemo; }

protected:
    void DlgButtonClick(QObject* sender) override;

private:
    void FormatEdtChange();

    int32_t m_language { 0 };
    TDateTime m_openedAt { 0 };
    QLineEdit* m_formatEdt { nullptr };
    QLineEdit* m_previewEdt { nullptr };
    QTextEdit* m_legendMemo { nullptr };
};

// The "Date & Time" dialog on the program's formats, opened on a language: on OK the
// chosen format is the chosen language's last used one in the options and language holds
// that language; true on OK.
bool ChooseDateTimeFormat(int32_t& language);
// The "Edit Date/Time Format" dialog on one format text of a language; true on OK.
bool EditDateTimeFormat(std::u16string& format, bool timeOnly, int32_t language);
