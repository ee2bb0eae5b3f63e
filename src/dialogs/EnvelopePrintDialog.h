#pragma once

#include "controls/StdDlgForm.h"

#include <cstdint>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

// What the user chose in "Print Envelopes".
struct TEnvelopePrintChoice
{
    std::string PrinterName;
    int32_t Copies { 1 };
    bool Collate { true };
    // A PDF file instead of the printer.
    bool PrintToFile { false };
    std::string OutputFileName;
};

// "Print Envelopes": the printer, its description, the number of copies and whether they
// are collated. There is no page range: all envelopes print.
class TEnvelopePrintForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TEnvelopePrintForm(QWidget* owner = nullptr);

    QComboBox* PrinterCmbBx() const { return m_printer; }
    QSpinBox* CopiesEdt() const { return m_copies; }
    QCheckBox* CollateChkBx() const { return m_collate; }
    QCheckBox* PrintToFileChkBx() const { return m_printToFile; }
    TEnvelopePrintChoice Choice() const;

private:
    void ShowPrinter();
    void EnableOk();
    void PropertiesClick();

    QComboBox* m_printer { nullptr };
    QLabel* m_status { nullptr };
    QLabel* m_type { nullptr };
    QLabel* m_where { nullptr };
    QLabel* m_comment { nullptr };
    QSpinBox* m_copies { nullptr };
    QCheckBox* m_collate { nullptr };
    QCheckBox* m_printToFile { nullptr };
};

// Shows the dialog, then asks for the file when printing to one; nothing when either is
// cancelled.
std::optional<TEnvelopePrintChoice> ChooseEnvelopePrinter(QWidget* owner);
