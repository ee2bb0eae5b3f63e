// File | Print: everything around the print job itself (output/PrintEngine.cpp): the
// document readied for printing, the dialog or the printer named on the command line, a
// copy for printing only the selection, the view put back, the envelopes offered.

#include "documents/DocDispatcher.h"
#include "documents/DuvaveZidu.h"
#include "foundation/CommandLine.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/DateTime.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "output/EnvelopeSections.h"
#include "output/PrintEngine.h"
#include "output/PrintingDialogServices.h"
#include "platform/PrinterDevice.h"

#include <memory>
#include <string>

namespace {

constexpr int32_t PrintEnvelopesMessage = 18;
constexpr int32_t PrintDateFieldType = 23;
constexpr char CannotInitializePrinter[] = "Cannot initialize printer.";
// "pt": the document is the 2nd argument, the printer the 3rd.
constexpr int32_t PrintToPrinterArgument = 3;

bool UpdatesFieldsBeforePrinting()
{
    return (GetOptions().General.Flags & TGeneralOptions::gfUpdateFields) != 0;
}

void UpdateMainTextFields(TDoc& doc)
{
    const TTextRange range = doc.GetMainTextRange();
    doc.UpdateFields(nullptr, &range);
}

// Pages are printed as the page layout view shows them, with white space: the view the
// user had comes back afterwards, however printing ends.
class TPrintLayoutView
{
public:
    explicit TPrintLayoutView(TDoc& doc)
        : m_doc(doc), m_viewMode(doc.ViewMode),
          m_hidWhiteSpace((GetOptions().View.Flags & TViewOptions::vfHideWhiteSpace) != 0)
    {
        if (m_viewMode != 0)
            m_doc.SwitchViewMode(0);
        if (m_hidWhiteSpace)
            ExecuteCommand(cmHideShowWhiteSpace);
    }
    TPrintLayoutView(const TPrintLayoutView&) = delete;
    TPrintLayoutView& operator=(const TPrintLayoutView&) = delete;
    ~TPrintLayoutView()
    {
        if (m_doc.ViewMode != m_viewMode)
            m_doc.SwitchViewMode(m_viewMode);
        if (m_hidWhiteSpace)
            ExecuteCommand(cmHideShowWhiteSpace);
    }

private:
    TDoc& m_doc;
    uint8_t m_viewMode;
    bool m_hidWhiteSpace;
};

// The stored print flags the dialog may force for one job (two-sided for booklets and
// printers named on the command line, Collate for pages per sheet) come back afterwards.
class TStoredPrintFlags
{
public:
    TStoredPrintFlags() : m_flags(GetOptions().Print.Flags) {}
    TStoredPrintFlags(const TStoredPrintFlags&) = delete;
    TStoredPrintFlags& operator=(const TStoredPrintFlags&) = delete;
    ~TStoredPrintFlags()
    {
        uint8_t& flags = GetOptions().Print.Flags;
        if (m_restoreTwoSided)
            flags = (flags & ~TPrintOptions::pfTwoSided) | (m_flags & TPrintOptions::pfTwoSided);
        if (m_restoreCollate)
            flags = (flags & ~TPrintOptions::pfCollate) | (m_flags & TPrintOptions::pfCollate);
    }
    void NoteJob(const TPrintChoices& choices, bool printTo)
    {
        m_restoreTwoSided = choices.Booklet || printTo;
        m_restoreCollate = PagesPerSheet(choices.PagesPerSheetIndex) > 1;
    }

private:
    uint8_t m_flags;
    bool m_restoreTwoSided { false };
    bool m_restoreCollate { false };
};

TPrintChoices StoredChoices()
{
    const TPrintOptions& stored = GetOptions().Print;
    TPrintChoices choices;
    choices.Collate = (stored.Flags & TPrintOptions::pfCollate) != 0;
    choices.TwoSided = (stored.Flags & TPrintOptions::pfTwoSided) != 0;
    choices.CutLines = (stored.Flags & TPrintOptions::pfCutGrid) != 0;
    choices.BookletSize = stored.BookletSize;
    return choices;
}

int32_t CaretPage(TDoc& doc)
{
    TTextPosition caret = doc.Caret;
    doc.LocatePosition(caret);
    return caret.Page;
}

// The dialog's choices; false when it was cancelled or is not there.
bool AskPrintChoices(TDoc& doc, TPrintChoices& choices)
{
    TPrintDialogRequest request;
    request.Doc = &doc;
    request.PageCount = doc.PageCount();
    request.EnvelopePages = CountEnvelopePages(doc);
    request.CurrentPage = CaretPage(doc);
    request.CurrentPageIsEnvelope =
        request.CurrentPage >= request.PageCount - request.EnvelopePages;
    request.HasSelection = doc.HasSelection();
    request.Choices = StoredChoices();
    if (!GetPrintingDialogServices().ShowPrintDialog(request))
        return false;
    choices = request.Choices;
    return true;
}

// A printer named on the command line prints with the stored choices, one-sided.
TPrintChoices PrintToChoices()
{
    TPrintChoices choices = StoredChoices();
    const std::vector<std::string>& arguments = GetCommandLineArguments();
    if (arguments.size() >= static_cast<size_t>(PrintToPrinterArgument))
        choices.PrinterName = arguments[PrintToPrinterArgument - 1];
    choices.TwoSided = false;
    choices.Booklet = false;
    return choices;
}

// The printer's two-sided answers become the stored ones for it, most recent first.
void RememberTwoSidedInfo(const TPrintChoices& choices)
{
    if (!choices.TwoSided || choices.PrintToFile || choices.PrinterName.empty())
        return;
    std::string& stored = GetOptions().Print.DuplexInfo;
    std::vector<TTwoSidedAnswer> answers = ParseTwoSidedAnswers(stored);
    TTwoSidedInfo known;
    if (FindTwoSidedInfo(answers, choices.PrinterName, known) && known == choices.TwoSidedInfo)
        return;
    StoreTwoSidedInfo(answers, choices.PrinterName, choices.TwoSidedInfo);
    stored = FormatTwoSidedAnswers(answers);
}

std::unique_ptr<TPrinterDevice> OpenDevice(const TPrintChoices& choices)
{
    if (choices.PrintToFile)
        return OpenPdfPrinterDevice(choices.OutputFileName);
    return OpenPrinterDevice(choices.PrinterName);
}

// The document as it is printed: its print time now, its fields up to date.
void ReadyForPrinting(TDoc& doc, bool updateFields)
{
    doc.PrintTime = Now();
    if (updateFields)
        UpdateMainTextFields(doc);
    TFieldTypeSet printDate;
    printDate.set(PrintDateFieldType);
    if (doc.HeaderFooterHasFieldTypes(printDate)) {
        doc.SetFlag(dfStatisticsRecount, true);
        doc.UpdateStatisticsFields();
    }
}

// Selects the envelope pages and opens the envelope dialog on them; the caret goes to the
// end of the main text afterwards.
void OfferEnvelopes(TDoc& doc)
{
    if (MessageDialogOptional(OptionalMessage(PrintEnvelopesMessage).Text, mtConfirm,
                              PrintEnvelopesMessage) != mrYes)
        return;
    const int32_t firstEnvelopePage = doc.PageCount() - CountEnvelopePages(doc);
    if (firstEnvelopePage < 0 || firstEnvelopePage >= doc.PageCount())
        return;
    const TPage* page = doc.Pages[static_cast<size_t>(firstEnvelopePage)];
    const int32_t first = page->Section ? page->Section->FirstParagraph : 0;
    const int32_t last = doc.StoryLast(siMainText);
    doc.SetCursorPos(first, 0, 0, TDoc::scRemoveSelection);
    doc.SetSelection(first, 0, last, doc.Par(last)->Length(), 0);
    ExecuteCommand(cmEnvelopes);
    const int32_t end = doc.StoryLast(siMainText);
    doc.SetCursorPos(end, std::max(doc.Par(end)->Length() - 1, 0), 0, TDoc::scRemoveSelection);
}

// Prints the document (or a copy of its selection); true when the job ran to its end.
bool RunPrintJob(TDoc& doc, const TPrintChoices& choices, bool updateFields)
{
    std::unique_ptr<TPrinterDevice> device = OpenDevice(choices);
    if (!device) {
        ShowError(CannotInitializePrinter);
        return false;
    }
    if (!choices.SelectionOnly) {
        ReadyForPrinting(doc, updateFields);
        return PrintDocumentTo(doc, *device, choices);
    }
    TDuvaveZidu selection(&doc);
    TDoc& copy = *selection.Document();
    selection.CopyFrom(doc);
    copy.ArrangePages();
    if (updateFields)
        UpdateMainTextFields(copy);
    TPrintChoices copyChoices = choices;
    copyChoices.Ranges.clear(); // the copy's pages are the selection
    return PrintDocumentTo(copy, *device, copyChoices);
}

} // namespace

void PrintDocument(TDoc& doc)
{
    const bool updateFields = UpdatesFieldsBeforePrinting();
    if (updateFields)
        UpdateMainTextFields(doc);
    bool printed = false;
    {
        const TPrintLayoutView layoutView(doc);
        doc.PaginateAll();
        doc.UpdateStatisticsFields();

        TStoredPrintFlags storedFlags;
        const bool printTo = HasCommandLineOption(clPrintTo);
        TPrintChoices choices;
        if (printTo)
            choices = PrintToChoices();
        else if (!AskPrintChoices(doc, choices))
            return;
        storedFlags.NoteJob(choices, printTo);
        RememberTwoSidedInfo(choices);
        printed = RunPrintJob(doc, choices, updateFields);
        {
            const TPushedFlags keepScroll(doc, { dfZoomKeepsScroll });
            GetDocDispatcher().RefreshAllViews();
        }
    }
    if (printed && CountEnvelopePages(doc) > 0)
        OfferEnvelopes(doc);
}
