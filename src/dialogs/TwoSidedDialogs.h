#pragma once

#include "controls/FormEx.h"
#include "controls/StdDlgForm.h"
#include "dialogs/TwoSidedCore.h"

#include <cstdint>
#include <string>

#include <QPixmap>

class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// A printer with its trays and sheets, as the code's bits choose (DuplexPicture), at the
// size of the user-interface font and the screen's pixel ratio.
QPixmap DrawDuplexPicture(uint8_t code, qreal pixelRatio);
// Two pages bound as a book (side by side, both upright) or as a tablet (one above the
// other, the back turned over the top edge).
QPixmap DrawBindingPicture(bool tablet, qreal pixelRatio);

// The two-sided printing wizard: how the printer handles paper, asked once per printer.
class TTwoSidePrnOptFrm : public TFormEx
{
    Q_OBJECT

public:
    TTwoSidePrnOptFrm(const std::string& printer, const TTwoSidedInfo& info,
                      QWidget* owner = nullptr);

    const TTwoSidedWizard& Wizard() const { return m_wizard; }
    QLabel* MainLbl() const { return m_mainLbl; }
    QStackedWidget* PageCtrl() const { return m_pages; }
    QPushButton* BackBtn() const { return m_back; }
    QPushButton* NextBtn() const { return m_next; }
    QPushButton* CancelBtn() const { return m_cancel; }
    QPushButton* HelpBtn() const { return m_help; }
    QRadioButton* NonDuplexRadBtn() const { return m_nonDuplex; }
    QRadioButton* DuplexRadBtn() const { return m_duplex; }
    QRadioButton* PrintsToTopRadBtn() const { return m_printsToTop; }
    QRadioButton* PrintsToBtmRadBtn() const { return m_printsToBottom; }
    QRadioButton* OutputTopPrintedRadBtn() const { return m_outputPrinted; }
    QRadioButton* OutputTopBlankRadBtn() const { return m_outputBlank; }
    QRadioButton* BookRadBtn() const { return m_book; }
    QRadioButton* TabletRadBtn() const { return m_tablet; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A page of two answers, each a picture, a radio button and its text; a click on any
    // of the three chooses the answer.
    QWidget* MakeAnswerPage(QRadioButton*& first, const QPixmap& firstPicture,
                            const char* firstText, QRadioButton*& second,
                            const QPixmap& secondPicture, const char* secondText);
    void Choose(QRadioButton* radio);
    void NextClick();
    void BackClick();
    void Refresh();

    TTwoSidedWizard m_wizard;
    QLabel* m_mainLbl { nullptr };
    QStackedWidget* m_pages { nullptr };
    QPushButton* m_back { nullptr };
    QPushButton* m_next { nullptr };
    QPushButton* m_cancel { nullptr };
    QPushButton* m_help { nullptr };
    QRadioButton* m_nonDuplex { nullptr };
    QRadioButton* m_duplex { nullptr };
    QRadioButton* m_printsToTop { nullptr };
    QRadioButton* m_printsToBottom { nullptr };
    QRadioButton* m_outputPrinted { nullptr };
    QRadioButton* m_outputBlank { nullptr };
    QRadioButton* m_book { nullptr };
    QRadioButton* m_tablet { nullptr };
};

// The prompt of manual two-sided printing: load blank sheets before the first pass, turn
// the printed ones over before the second.
class TTwoSidePrintFrm : public TStdDlgForm
{
    Q_OBJECT

public:
    // step 1 before the first pass, 2 before the second.
    TTwoSidePrintFrm(const std::string& printer, int32_t step, int32_t sheets,
                     const TTwoSidedInfo& info, QWidget* owner = nullptr);

    QStackedWidget* PageCtrl() const { return m_pages; }
    QLabel* Step1Lbl() const { return m_step1Lbl; }
    QLabel* Step2Lbl() const { return m_step2Lbl; }
    QLabel* Step1Img() const { return m_step1Img; }
    QLabel* Step2Img() const { return m_step2Img; }
    QPushButton* TipBtn() const { return m_tip; }

private:
    QStackedWidget* m_pages { nullptr };
    QLabel* m_step1Img { nullptr };
    QLabel* m_step1Lbl { nullptr };
    QLabel* m_step2Img { nullptr };
    QLabel* m_step2Lbl { nullptr };
    QPushButton* m_tip { nullptr };
};

// Runs the wizard on the answers; true on OK, the answers changed only then.
bool RunTwoSidedWizard(const std::string& printer, TTwoSidedInfo& info);
// Runs the prompt; true on OK.
bool RunTwoSidedPrompt(const std::string& printer, int32_t step, int32_t sheets,
                       const TTwoSidedInfo& info);
