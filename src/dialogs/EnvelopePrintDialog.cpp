/*
 * Builds the "Print Envelopes" dialog and runs it. The printer combo is filled from
 * AvailablePrinters with the default printer preselected, and ShowPrinter refreshes the four
 * description lines whenever the selection changes. EnableOk keeps OK usable with no printer as
 * long as print-to-file is checked. Choice copies the controls into a TEnvelopePrintChoice.
 * ChooseEnvelopePrinter runs the form modally and then asks for a file name when printing to a
 * file.
 */
#include "dialogs/EnvelopePrintDialog.h"

#include "controls/DlgButtons.h"
#include "dialogs/PrintDialog.h"
#include "output/PrintImposition.h"
#include "platform/PrinterDevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr int32_t HelpTopicPrintEnvelopes = 36000;
// Layout spacing in pixels: Margin for the outer edges, RowGap between the groups and the button
// row.
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;

// fromStdString reads the bytes as UTF-8.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TEnvelopePrintForm::TEnvelopePrintForm(QWidget* owner) : TStdDlgForm(owner)
{
    setWindowTitle(QStringLiteral("Print Envelopes"));
    SetHelpTopic(HelpTopicPrintEnvelopes);

    auto* printerBox = new QGroupBox(QStringLiteral("Printer"), this);
    auto* nameLbl = new QLabel(QStringLiteral("&Name:"), printerBox);
    m_printer = new QComboBox(printerBox);
    nameLbl->setBuddy(m_printer);
    auto* properties = new QPushButton(QStringLiteral("&Properties..."), printerBox);
    m_status = new QLabel(printerBox);
    m_type = new QLabel(printerBox);
    m_where = new QLabel(printerBox);
    m_comment = new QLabel(printerBox);
    // Plain text, so a printer name or comment that looks like markup shows literally instead of
    // being rendered as rich text.
    for (QLabel* line : { m_status, m_type, m_where, m_comment })
        line->setTextFormat(Qt::PlainText);
    auto* printerGrid = new QGridLayout(printerBox);
    printerGrid->addWidget(nameLbl, 0, 0);
    printerGrid->addWidget(m_printer, 0, 1);
    printerGrid->addWidget(properties, 0, 2);
    printerGrid->setColumnStretch(1, 1);
    m_printToFile = new QCheckBox(QStringLiteral("Print to fi&le"), printerBox);
    const char* lineNames[] { "Status:", "Type:", "Where:", "Comment:" };
    QLabel* lines[] { m_status, m_type, m_where, m_comment };
    // The description lines take rows 1 to 4 under the name row. Captions go in column 0, and each
    // value spans columns 1 and 2.
    for (int row = 0; row < 4; ++row) {
        printerGrid->addWidget(new QLabel(QString::fromLatin1(lineNames[row]), printerBox), row + 1,
                               0);
        printerGrid->addWidget(lines[row], row + 1, 1, 1, 2);
    }
    printerGrid->addWidget(m_printToFile, 4, 2, Qt::AlignRight);

    auto* copiesBox = new QGroupBox(QStringLiteral("Copies"), this);
    m_copies = new QSpinBox(copiesBox);
    // These start values (one copy, collated) match the defaults of TEnvelopePrintChoice.
    m_copies->setRange(1, MaxPrintCopies);
    m_copies->setValue(1);
    auto* copiesLbl = new QLabel(QStringLiteral("Number of &copies:"), copiesBox);
    copiesLbl->setBuddy(m_copies);
    m_collate = new QCheckBox(QStringLiteral("C&ollate"), copiesBox);
    m_collate->setChecked(true);
    auto* copiesLayout = new QGridLayout(copiesBox);
    copiesLayout->addWidget(copiesLbl, 0, 0);
    copiesLayout->addWidget(m_copies, 0, 1);
    copiesLayout->addWidget(m_collate, 1, 0, 1, 2);

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin reserves the DlgButtons row, its height plus its bottom margin, and
    // RowGap, so the groups stay clear of the buttons.
    grid->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    grid->addWidget(printerBox, 0, 0);
    grid->addWidget(copiesBox, 1, 0);

    // Printers are appended in their listed order, and the one flagged as default becomes current.
    // If several are flagged, the last one wins. If none is, the combo stays on the first entry,
    // which QComboBox selects when it gains its first item.
    for (const TPrinterInfo& printer : AvailablePrinters()) {
        m_printer->addItem(Text(printer.Name));
        if (printer.IsDefault)
            m_printer->setCurrentIndex(m_printer->count() - 1);
    }
    // Properties needs a printer name, so it is disabled when the list is empty.
    properties->setEnabled(m_printer->count() > 0);
    connect(m_printToFile, &QCheckBox::toggled, this, &TEnvelopePrintForm::EnableOk);
    // EnableOk is called once by hand so OK starts in the right state before any toggle.
    EnableOk();
    // The signal is connected only after the list is filled, so the addItem and setCurrentIndex
    // calls above do not fire ShowPrinter. It is called once by hand below instead.
    connect(m_printer, &QComboBox::currentIndexChanged, this, &TEnvelopePrintForm::ShowPrinter);
    connect(properties, &QPushButton::clicked, this, &TEnvelopePrintForm::PropertiesClick);
    ShowPrinter();
    // At least 420 pixels wide, otherwise the layout's preferred width.
    resize(std::max(420, sizeHint().width()), sizeHint().height());
}

void TEnvelopePrintForm::ShowPrinter()
{
    // Looks the shown name up in a fresh AvailablePrinters list and fills the lines from the first
    // match. With no match, all four lines are cleared.
    const std::string name = m_printer->currentText().toStdString();
    for (const TPrinterInfo& printer : AvailablePrinters()) {
        if (printer.Name != name)
            continue;
        m_status->setText(Text(printer.Status));
        m_type->setText(Text(printer.Type));
        m_where->setText(Text(printer.Location));
        m_comment->setText(Text(printer.Comment));
        return;
    }
    for (QLabel* line : { m_status, m_type, m_where, m_comment })
        line->clear();
}

// Without a printer the envelopes can still go to a file.
void TEnvelopePrintForm::EnableOk()
{
    DlgButtons().RowButtons()[bkOk]->setEnabled(m_printer->count() > 0 ||
                                                m_printToFile->isChecked());
}

void TEnvelopePrintForm::PropertiesClick()
{
    // The printer is passed by the name shown in the combo.
    EditPrinterProperties(m_printer->currentText().toStdString());
}

TEnvelopePrintChoice TEnvelopePrintForm::Choice() const
{
    // OutputFileName stays empty here. ChooseEnvelopePrinter fills it in only after the form
    // closes.
    TEnvelopePrintChoice choice;
    choice.PrinterName = m_printer->currentText().toStdString();
    choice.Copies = m_copies->value();
    choice.Collate = m_collate->isChecked();
    choice.PrintToFile = m_printToFile->isChecked();
    return choice;
}

std::optional<TEnvelopePrintChoice> ChooseEnvelopePrinter(QWidget* owner)
{
    TEnvelopePrintForm form(owner);
    // Any result other than mrOk gives nothing.
    if (form.exec() != mrOk)
        return std::nullopt;
    TEnvelopePrintChoice choice = form.Choice();
    if (choice.PrintToFile) {
        // "Envelopes.pdf" is the suggested name. A cancelled or empty answer gives nothing, so a
        // returned choice with PrintToFile set always carries a file name.
        const std::optional<std::string> file = AskPrintFileName(owner, "Envelopes.pdf");
        if (!file || file->empty())
            return std::nullopt;
        choice.OutputFileName = *file;
    }
    return choice;
}
