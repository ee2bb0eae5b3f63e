#pragma once

#include "controls/StdDlgForm.h"
#include "dialogs/PrintDialogCore.h"
#include "output/PrintingDialogServices.h"
#include "platform/PrinterDevice.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
struct TPrintOptions;

// "Print": the printer, the pages, how they go on paper and how many copies. OK checks the
// choices, asks what is missing (the printer's two-sided answers, the loaded paper, the
// output file), keeps them as the next dialog's defaults and leaves them in Choices.
class TPrintForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TPrintForm(const TPrintDialogRequest& request, std::vector<TPrinterInfo> printers,
               TPrintOptions& stored, QWidget* owner = nullptr);

    // What OK asks through other dialogs; tests give their own.
    std::function<bool(const std::string& printer, TTwoSidedInfo& info)> EditTwoSided;
    std::function<std::optional<std::string>(const std::string& proposed)> AskOutputFile;

    // After OK: the user's choices.
    const TPrintChoices& Choices() const { return m_choices; }
    // The printers' two-sided answers, as Options... and OK left them.
    const std::vector<TTwoSidedAnswer>& Answers() const { return m_answers; }

    QComboBox* PrinterCmbBx() const { return m_printer; }
    QLabel* StatusLbl() const { return m_status; }
    QLabel* TypeLbl() const { return m_type; }
    QLabel* WhereLbl() const { return m_where; }
    QLabel* CommentLbl() const { return m_comment; }
    QPushButton* PropertiesBtn() const { return m_properties; }
    QCheckBox* PrintToFileChkBx() const { return m_printToFile; }
    QRadioButton* AllRadBtn() const { return m_all; }
    QRadioButton* CurrentRadBtn() const { return m_current; }
    QRadioButton* SelectionRadBtn() const { return m_selection; }
    QRadioButton* PagesRadBtn() const { return m_pages; }
    QLineEdit* RangeEdit() const { return m_range; }
    QCheckBox* ReverseChkBx() const { return m_reverse; }
    QComboBox* SubsetCmbBx() const { return m_subset; }
    QCheckBox* TwoSidedChkBx() const { return m_twoSided; }
    QPushButton* OptionsBtn() const { return m_options; }
    QCheckBox* BookletChkBx() const { return m_booklet; }
    QComboBox* BookletSizeCmbBx() const { return m_bookletSize; }
    QCheckBox* CutLinesChkBx() const { return m_cutLines; }
    QSpinBox* CopiesEdit() const { return m_copies; }
    QCheckBox* CollateChkBx() const { return m_collate; }
    QLabel* PagesPerSheetLbl() const { return m_pagesPerSheetLbl; }
    QComboBox* PagesPerSheetCmbBx() const { return m_pagesPerSheet; }
    QComboBox* PaperCmbBx() const { return m_paper; }

protected:
    void DlgButtonClick(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakePrinterGroup();
    QWidget* MakeRangeGroup();
    QWidget* MakeLayoutGroup();
    QWidget* MakeCopiesGroup();
    QWidget* MakeZoomGroup();
    void Connect();
    void ShowPrinter(int index);
    std::string PrinterName() const;
    void OptionsClick();
    // Shows the rules' state in the controls they steer.
    void ShowRules();
    void FillPagesPerSheet();
    void UpdateCollatePicture();

    // The steps of OK; false keeps the dialog open.
    bool HasOutput();
    bool EnsureTwoSidedInfo();
    bool ReadRanges();
    bool AskActualPaperSize();
    bool AskOutputFileName();
    void StoreChoices();

    TPrintDialogRequest m_request;
    std::vector<TPrinterInfo> m_printers;
    TPrintOptions& m_stored;
    std::vector<TTwoSidedAnswer> m_answers;
    TPrintDialogRules m_rules;
    TPrintChoices m_choices;
    bool m_showingRules { false };

    QComboBox* m_printer { nullptr };
    QLabel* m_status { nullptr };
    QLabel* m_type { nullptr };
    QLabel* m_where { nullptr };
    QLabel* m_comment { nullptr };
    QPushButton* m_properties { nullptr };
    QCheckBox* m_printToFile { nullptr };
    QRadioButton* m_all { nullptr };
    QRadioButton* m_current { nullptr };
    QRadioButton* m_selection { nullptr };
    QRadioButton* m_pages { nullptr };
    QLineEdit* m_range { nullptr };
    QCheckBox* m_reverse { nullptr };
    QComboBox* m_subset { nullptr };
    QCheckBox* m_twoSided { nullptr };
    QPushButton* m_options { nullptr };
    QCheckBox* m_booklet { nullptr };
    QComboBox* m_bookletSize { nullptr };
    QCheckBox* m_cutLines { nullptr };
    QSpinBox* m_copies { nullptr };
    QLabel* m_collatePicture { nullptr };
    QCheckBox* m_collate { nullptr };
    QLabel* m_pagesPerSheetLbl { nullptr };
    QComboBox* m_pagesPerSheet { nullptr };
    QComboBox* m_paper { nullptr };
};

// Runs the print dialog over the system's printers; true on OK, with the choices in the
// request and kept as the next defaults.
bool RunPrintDialog(TPrintDialogRequest& request);

// Asks for the PDF file a job prints to, proposing a name; nothing when cancelled.
std::optional<std::string> AskPrintFileName(QWidget* owner, const std::string& proposed);
