#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/NoteOptionsCore.h"
#include "model/EngineUtils.h"
#include "model/Formats.h"
#include "model/Section.h"

#include <array>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDoc;
class TUpDownEdit;
struct TInsertNote_Options;

// "Footnote & Endnote": the kind of note to insert, the numbering of both kinds
// (placement, number format, start, restart), an optional custom mark and the scope the
// changed numbering applies to. Insert and Apply close it; Cancel keeps everything.
class TFootnoteFrm : public TStdDlgForm
{
    Q_OBJECT

public:
    // mode: NoteDialogModeInsert, NoteDialogModeOptionsOnly or NoteDialogModeControlBoard;
    // doc may be null (no notes, no selection: only the whole document as scope).
    // markFormats: the reference marks' character formats, footnotes then endnotes.
    TFootnoteFrm(TDoc* doc, int32_t mode, const TNoteSettings& footnotes,
                 const TNoteSettings& endnotes, uint8_t kind,
                 const std::array<TCharFormat, 2>& markFormats = { UnsetCharFormat(),
                                                                   UnsetCharFormat() },
                 QWidget* owner = nullptr);

    // TFieldDialogServices::NoteDialogInsert, NoteDialogCancel or NoteDialogApply.
    int32_t Result() const { return m_result; }
    const TNoteSettings& Footnotes() const { return m_footnotes; }
    const TNoteSettings& Endnotes() const { return m_endnotes; }
    uint8_t Kind() const { return m_kind; }
    const TCustomMark& CustomMark() const { return m_mark; }
    const std::array<TCharFormat, 2>& MarkFormats() const { return m_markFormats; }
    int32_t Scope() const;

    QRadioButton* FootRadBtn() const { return m_footRadBtn; }
    QRadioButton* EndRadBtn() const { return m_endRadBtn; }
    QComboBox* FootLocatCmbBx() const { return m_footLocatCmbBx; }
    QComboBox* EndLocatCmbBx() const { return m_endLocatCmbBx; }
    QComboBox* NumFmtCmbBx() const { return m_numFmtCmbBx; }
    QLineEdit* CustomMarkEdtW() const { return m_customMarkEdtW; }
    QPushButton* SymbolBtn() const { return m_symbolBtn; }
    QPushButton* FontBtn() const { return m_fontBtn; }
    TUpDownEdit* StartAtUpDnEdt() const { return m_startAtUpDnEdt; }
    QComboBox* NumberingCmbBx() const { return m_numberingCmbBx; }
    QComboBox* ApplyCmbBx() const { return m_applyCmbBx; }
    QPushButton* ConvertBtn() const { return m_convertBtn; }
    QPushButton* InsertBtn() const;
    QPushButton* ApplyBtn() const;
    QPushButton* CancelBtn() const;

    // Picks the custom mark from the symbol picker.
    void SymbolBtnClick();
    void ConvertBtnClick();
    // Edits the selected kind's reference-mark format in the Font dialog.
    void FontBtnClick();

protected:
    void DlgButtonClick(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TNoteSettings& Selected() { return m_kind == NoteKindEndnote ? m_endnotes : m_footnotes; }
    // Shows the records of the selected kind; the controls' reactions are off meanwhile.
    void Fill();
    void PlacementChanged(uint8_t kind, int32_t index);
    void NumberFormatChanged(int32_t index);
    void StartEdited();
    void NumberingChanged(int32_t index);
    void KindClicked();
    void CustomMarkEdited(const QString& text);

    TDoc* m_doc { nullptr };
    int32_t m_mode { NoteDialogModeInsert };
    TNoteSettings m_footnotes;
    TNoteSettings m_endnotes;
    uint8_t m_kind { NoteKindFootnote };
    TCustomMark m_mark;
    std::array<TCharFormat, 2> m_markFormats;
    TNoteDialogControls m_controls;
    std::vector<TScopeListEntry> m_scopes;
    int32_t m_result { 1 };
    bool m_filling { false };

    QRadioButton* m_footRadBtn { nullptr };
    QRadioButton* m_endRadBtn { nullptr };
    QComboBox* m_footLocatCmbBx { nullptr };
    QComboBox* m_endLocatCmbBx { nullptr };
    QComboBox* m_numFmtCmbBx { nullptr };
    QLineEdit* m_customMarkEdtW { nullptr };
    QPushButton* m_symbolBtn { nullptr };
    QPushButton* m_fontBtn { nullptr };
    TUpDownEdit* m_startAtUpDnEdt { nullptr };
    QComboBox* m_numberingCmbBx { nullptr };
    QComboBox* m_applyCmbBx { nullptr };
    QPushButton* m_convertBtn { nullptr };
};

// The note options dialog for the active document, with the signature of
// TFieldDialogServices::EditNoteOptions: unless cancelled, the two records and the note
// kind come back, and (outside the Control Board) the scope and the custom mark.
int32_t EditNoteOptions(int32_t mode, TNoteSettings& footnotes, TNoteSettings& endnotes,
                        TInsertNote_Options& options, int32_t& scope);
