#pragma once

#include "controls/FloatingForm.h"
#include "dialogs/GoToCore.h"

#include <cstdint>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TDoc;
class TUpDownEdit;

// "Go To": a tool window that stays on top and moves the caret of the active document to
// a page, section, paragraph, line, bookmark, note or table. One window for the whole
// run; the main window's interface refresh keeps it describing the active document.
class TGoToForm : public TFloatingNonModalForm
{
    Q_OBJECT

public:
    static constexpr int32_t HelpTopicId = 6100;

    explicit TGoToForm(QWidget* owner = nullptr);

    // Rebuilds the kind list and the controls for the active document.
    void Refresh();
    // Chooses a kind (the first listed when it is not listed) and refreshes.
    void SelectKind(TGoToKind kind);
    TGoToKind Kind() const { return m_kind; }

    QListWidget* GoToLstBx() const { return m_kindList; }
    QLabel* NumLbl() const { return m_numLbl; }
    TUpDownEdit* NumUpDnEdt() const { return m_numEdt; }
    QComboBox* NameCmbBx() const { return m_nameCmbBx; }
    QRadioButton* ByNameRadBtn() const { return m_byName; }
    QRadioButton* ByLocationRadBtn() const { return m_byLocation; }
    QPushButton* PrevBtn() const { return m_prevBtn; }
    QPushButton* GoToBtn() const { return m_goBtn; }
    QPushButton* CloseBtn() const { return m_closeBtn; }

    void GoToBtnClick();
    void PrevBtnClick();
    void CloseBtnClick();

protected:
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void FillKinds(uint8_t viewMode);
    void SetupForm();
    void SortByRadBtnClick(bool byName);
    void RefreshBookmarks(TDoc& doc);
    void RefreshNumbered(TDoc& doc);
    // The caret moves with its drawing taken away and put back.
    void AfterMove();
    void ShowDocumentCaret(bool shown);

    TGoToKind m_kind { TGoToKind::Page };
    // Set while the form writes its own controls, so that they do not react.
    bool m_updating { false };
    QListWidget* m_kindList { nullptr };
    QLabel* m_numLbl { nullptr };
    TUpDownEdit* m_numEdt { nullptr };
    QComboBox* m_nameCmbBx { nullptr };
    QLabel* m_sortLbl { nullptr };
    QRadioButton* m_byName { nullptr };
    QRadioButton* m_byLocation { nullptr };
    QPushButton* m_prevBtn { nullptr };
    QPushButton* m_goBtn { nullptr };
    QPushButton* m_closeBtn { nullptr };
};

// Shows the Go To window (made on first use) with the object kind chosen and the number
// box focused; a header or footer being edited is left first.
void ShowGoToDialog(uint8_t objectKind);
// The window once made, else nullptr.
TGoToForm* GoToFormInstance();
// Refreshes the window while it shows; the main window's interface refresh calls it.
void RefreshGoToDialog();
// Frees the window; the dialogs' table calls it when it goes.
void FreeGoToForm();
