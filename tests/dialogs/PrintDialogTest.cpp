/*
 * Tests the print form against a one-paragraph A4 document with page count 12 and current page
 * index 2, offered two printers of which Laser is the default. Form() builds a shown TPrintForm
 * over the fixture's request and stored options and replaces its two hooks. The two-sided wizard
 * hook records each printer asked about and either answers from WizardAnswer or cancels. The file
 * hook records the proposed name and returns OutputFile. OK either keeps the form visible after a
 * message caught by messages, or hides it with mrOk, fills Choices() and writes flags, booklet
 * size and two-sided answers back into stored. The last tests drive the two-sided wizard and
 * prompt forms on their own.
 */
#include "dialogs/PrintDialog.h"

#include "controls/DlgButtons.h"
#include "dialogs/PrintDialogTable.h"
#include "dialogs/TwoSidedDialogs.h"
#include "editing/EditingTestSupport.h"
#include "foundation/CommandLine.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Section.h"
#include "support/RecordedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Page sizes in document units; the A5 size triggers the question about the loaded paper.
constexpr int32_t A5Width = 8391;
constexpr int32_t A5Height = 11906;
constexpr int32_t A4Width = 11906;
constexpr int32_t A4Height = 16838;

// Fields in order: name, status, type, location, comment, and a flag set only on Laser. The form
// picks that printer when the request names none.
std::vector<TPrinterInfo> TwoPrinters()
{
    return {
        { "Office", "Ready", "Acme LaserJet 5", "Second floor", "Shared", false },
        { "Laser", "Stopped", "Acme Color 9", "Basement", "", true },
    };
}

// The print dialog over two printers, its stored settings the test's own; the wizard and
// the file name are answered by the test.
class PrintDialogTest : public EditingTest
{
protected:
    // Stored options start with collate only, so an untouched form shows two-sided off and collate
    // on.
    PrintDialogTest()
    {
        Paragraphs({ "one" });
        SetPageSize(A4Width, A4Height);
        stored.Flags = TPrintOptions::pfCollate;
        request.Doc = &doc;
        request.PageCount = 12;
        request.CurrentPage = 2;
    }

    void SetPageSize(int32_t width, int32_t height)
    {
        TPageParams& page = doc.SortedSections.at(0)->PageParams;
        page[TPageParams::ppWidth] = width;
        page[TPageParams::ppHeight] = height;
    }

    std::unique_ptr<TPrintForm> Form(std::vector<TPrinterInfo> printers = TwoPrinters())
    {
        auto form = std::make_unique<TPrintForm>(request, std::move(printers), stored);
        // Returning false stands for a cancelled wizard. WizardPrinters lets tests check which
        // printer was asked about and how often.
        form->EditTwoSided = [this](const std::string& printer, TTwoSidedInfo& info) {
            WizardPrinters.push_back(printer);
            if (!WizardAnswer)
                return false;
            info = *WizardAnswer;
            return true;
        };
        // A null OutputFile stands for no file chosen, which keeps the form open.
        form->AskOutputFile = [this](const std::string& proposed) {
            ProposedFile = proposed;
            return OutputFile;
        };
        // Showing the form lets isVisible tell a refused OK, where the form is still shown, from
        // an accepted one, where it is hidden.
        form->show();
        return form;
    }

    static void ClickOk(TPrintForm& form) { form.DlgButtons().RowButtons()[bkOk]->click(); }

    // findText gives -1 for a missing text, which would clear the selection, so each text must
    // match a list entry exactly.
    static void ChoosePagesPerSheet(TPrintForm& form, const char* text)
    {
        QComboBox* list = form.PagesPerSheetCmbBx();
        list->setCurrentIndex(list->findText(QString::fromLatin1(text)));
    }

    // Every form built takes request and stored, and an accepted OK writes into stored. Later
    // forms in the same test therefore start from what earlier ones saved.
    TPrintDialogRequest request;
    TPrintOptions stored;
    std::optional<TTwoSidedInfo> WizardAnswer;
    std::vector<std::string> WizardPrinters;
    std::optional<std::string> OutputFile;
    std::string ProposedFile;
    TRecordedMessages messages;
};

TEST_F(PrintDialogTest, ShowsThePrintersPagesAndStoredDefaults)
{
    request.EnvelopePages = 2;
    request.Choices.PrinterName = "Office";
    stored.Flags = TPrintOptions::pfTwoSided | TPrintOptions::pfCutGrid;
    stored.BookletSize = 16;
    auto form = Form();
    EXPECT_EQ(form->windowTitle(), "Print");
    EXPECT_EQ(form->HelpTopic(), 4100);
    // 12 pages minus 2 envelope pages gives 10.
    EXPECT_EQ(form->AllRadBtn()->text(), "&All pages (10)") << "envelopes are left out";
    EXPECT_TRUE(form->AllRadBtn()->isChecked());
    // The current page index 2 is shown one-based.
    EXPECT_EQ(form->CurrentRadBtn()->text(), "Curr&ent page (3)");
    EXPECT_FALSE(form->SelectionRadBtn()->isEnabled()) << "no selection";
    EXPECT_EQ(form->PrinterCmbBx()->currentText(), "Office") << "the printer used last";
    EXPECT_EQ(form->TypeLbl()->text(), "Acme LaserJet 5");
    // Selecting the second printer refreshes the type, status, location and comment labels from
    // its entry.
    form->PrinterCmbBx()->setCurrentIndex(1);
    EXPECT_EQ(form->StatusLbl()->text(), "Stopped");
    EXPECT_EQ(form->WhereLbl()->text(), "Basement");
    EXPECT_EQ(form->CommentLbl()->text(), "");

    // The stored pfTwoSided and pfCutGrid tick two-sided and cut lines and leave collate unticked.
    // Unticking two-sided changes the label from "per sheet side" to "per sheet".
    EXPECT_TRUE(form->TwoSidedChkBx()->isChecked());
    EXPECT_EQ(form->PagesPerSheetLbl()->text(), "Pages per s&heet side:");
    form->TwoSidedChkBx()->click();
    EXPECT_EQ(form->PagesPerSheetLbl()->text(), "Pages per s&heet:");
    EXPECT_FALSE(form->CollateChkBx()->isChecked());
    EXPECT_EQ(form->BookletSizeCmbBx()->currentText(), "16");
    EXPECT_EQ(form->BookletSizeCmbBx()->count(), 17);
    // Booklet size and cut lines stay disabled while booklet printing is off, though their stored
    // values still show.
    EXPECT_FALSE(form->BookletSizeCmbBx()->isEnabled());
    EXPECT_TRUE(form->CutLinesChkBx()->isChecked());
    EXPECT_FALSE(form->CutLinesChkBx()->isEnabled());
    EXPECT_EQ(form->SubsetCmbBx()->count(), 3);
    EXPECT_EQ(form->PaperCmbBx()->count(), 36);
    EXPECT_EQ(form->PaperCmbBx()->currentText(), "Same as document page size");
    EXPECT_EQ(form->PagesPerSheetCmbBx()->count(), 6);

    // The same request, altered: an envelope as current page disables Current page, a selection
    // enables Selection, and an empty printer name falls back to Laser.
    request.CurrentPageIsEnvelope = true;
    request.HasSelection = true;
    request.Choices.PrinterName.clear();
    auto other = Form();
    EXPECT_FALSE(other->CurrentRadBtn()->isEnabled());
    EXPECT_TRUE(other->SelectionRadBtn()->isEnabled());
    EXPECT_EQ(other->PrinterCmbBx()->currentText(), "Laser") << "the default printer";
}

TEST_F(PrintDialogTest, BookletsSwitchToTwoPagesTwoSidedAndBack)
{
    auto form = Form();
    ChoosePagesPerSheet(*form, "6 pages");
    // Turning booklet printing on from 6 pages a sheet forces 2 pages, narrows the list from 6 to
    // 4 entries, and ticks and locks two-sided. Turning it off restores 6 pages and the earlier
    // unticked two-sided box.
    form->BookletChkBx()->click();
    EXPECT_EQ(form->PagesPerSheetCmbBx()->currentText(), "2 pages");
    EXPECT_EQ(form->PagesPerSheetCmbBx()->count(), 4);
    EXPECT_TRUE(form->TwoSidedChkBx()->isChecked());
    EXPECT_FALSE(form->TwoSidedChkBx()->isEnabled());
    EXPECT_TRUE(form->BookletSizeCmbBx()->isEnabled());
    EXPECT_TRUE(form->CutLinesChkBx()->isEnabled());
    EXPECT_EQ(form->PagesPerSheetLbl()->text(), "Pages per s&heet side:");

    form->BookletChkBx()->click();
    EXPECT_EQ(form->PagesPerSheetCmbBx()->currentText(), "6 pages");
    EXPECT_FALSE(form->TwoSidedChkBx()->isChecked());
    EXPECT_TRUE(form->TwoSidedChkBx()->isEnabled());
    EXPECT_FALSE(form->BookletSizeCmbBx()->isEnabled());
}

TEST_F(PrintDialogTest, SeveralPagesPerSheetForceCollate)
{
    stored.Flags = 0;
    auto form = Form();
    EXPECT_FALSE(form->CollateChkBx()->isChecked());
    EXPECT_TRUE(form->CollateChkBx()->isEnabled());
    // More than one page a sheet ticks and locks collate; going back to one page restores the
    // earlier unticked, enabled box.
    ChoosePagesPerSheet(*form, "4 pages");
    EXPECT_TRUE(form->CollateChkBx()->isChecked());
    EXPECT_FALSE(form->CollateChkBx()->isEnabled());
    ChoosePagesPerSheet(*form, "1 page");
    EXPECT_FALSE(form->CollateChkBx()->isChecked());
    EXPECT_TRUE(form->CollateChkBx()->isEnabled());

    // With a single printable page there is nothing to collate, so the box is disabled.
    request.PageCount = 1;
    auto single = Form();
    EXPECT_FALSE(single->CollateChkBx()->isEnabled()) << "one printable page";
}

TEST_F(PrintDialogTest, OkReadsTheRangeAndKeepsTheChoices)
{
    auto form = Form();
    // processEvents delivers the focus change, and the change selects the Pages radio.
    form->RangeEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(form->PagesRadBtn()->isChecked()) << "going into the edit chooses it";

    // A reversed range is refused with a message, and the form stays open.
    form->RangeEdit()->setText("7-5");
    ClickOk(*form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { "Page range is invalid." });

    // Commas and semicolons both separate ranges, and one-based pages come back zero-based:
    // 1,3;5-7 gives {0,0}, {2,2}, {4,6}.
    form->RangeEdit()->setText("1,3;5-7");
    form->SubsetCmbBx()->setCurrentIndex(TPrintChoices::psOdd);
    form->ReverseChkBx()->click();
    form->CopiesEdit()->setValue(1000000);
    // Collate starts ticked from stored, so this click unticks it; the booklet's forced 2 pages a
    // sheet then ticks it again.
    form->CollateChkBx()->click();
    form->BookletChkBx()->click();
    // Index 16 is the last of the 17 entries and reads back as NoBookletLimit.
    form->BookletSizeCmbBx()->setCurrentIndex(16);
    form->PaperCmbBx()->setCurrentIndex(1);
    // Booklet printing forces two-sided, and Laser has no stored answers. OK therefore runs the
    // wizard, which answers {0, 0, 1}.
    WizardAnswer = TTwoSidedInfo { 0, 0, 1 };
    ClickOk(*form);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ModalResult(), mrOk);

    const TPrintChoices& choices = form->Choices();
    EXPECT_EQ(choices.Ranges,
              (std::vector<std::pair<int32_t, int32_t>> { { 0, 0 }, { 2, 2 }, { 4, 6 } }));
    EXPECT_EQ(choices.Subset, TPrintChoices::psOdd);
    EXPECT_TRUE(choices.Reverse);
    EXPECT_EQ(choices.Copies, MaxPrintCopies) << "a million copies are not taken";
    EXPECT_TRUE(choices.Booklet);
    EXPECT_TRUE(choices.TwoSided);
    EXPECT_EQ(choices.BookletSize, TPrintOptions::NoBookletLimit);
    EXPECT_EQ(choices.PagesPerSheetIndex, 1);
    EXPECT_TRUE(choices.Collate) << "forced by two pages a sheet";
    EXPECT_EQ(choices.PaperIndex, 1);
    EXPECT_EQ(choices.PrinterName, "Laser");
    EXPECT_FALSE(choices.PrintToFile);
    EXPECT_EQ(choices.TwoSidedInfo, (TTwoSidedInfo { 0, 0, 1 }));

    // Stored keeps collate and two-sided, the booklet size, and Laser's answers written as the
    // name, two bars and the three answer digits.
    EXPECT_EQ(stored.Flags, TPrintOptions::pfCollate | TPrintOptions::pfTwoSided);
    EXPECT_EQ(stored.BookletSize, TPrintOptions::NoBookletLimit);
    EXPECT_EQ(stored.DuplexInfo, "Laser||001");
}

TEST_F(PrintDialogTest, RangeChoicesOtherThanPages)
{
    // Radio points to one of the form's getters, so each case clicks a different button on a fresh
    // form.
    struct TCase
    {
        QRadioButton* (TPrintForm::*Radio)() const;
        std::vector<std::pair<int32_t, int32_t>> Ranges;
        bool SelectionOnly;
    };
    request.HasSelection = true;
    // The Current page case gives the current page index 2 as a one-page range.
    const TCase cases[] {
        { &TPrintForm::AllRadBtn, {}, false },
        { &TPrintForm::CurrentRadBtn, { { 2, 2 } }, false },
        { &TPrintForm::SelectionRadBtn, {}, true },
        { &TPrintForm::PagesRadBtn, {}, false }, // an empty range text prints everything
    };
    for (const TCase& c : cases) {
        auto form = Form();
        ((*form).*c.Radio)()->click();
        ClickOk(*form);
        EXPECT_EQ(form->ModalResult(), mrOk);
        EXPECT_EQ(form->Choices().Ranges, c.Ranges);
        EXPECT_EQ(form->Choices().SelectionOnly, c.SelectionOnly);
    }
}

TEST_F(PrintDialogTest, TwoSidedOkAsksForTheMissingAnswersOnce)
{
    // Only Office has stored answers, but the form starts on Laser. Ticking two-sided and pressing
    // OK therefore shows the message and runs the wizard for Laser. With WizardAnswer unset the
    // wizard cancels, and the form stays open.
    stored.DuplexInfo = "Office||110";
    auto form = Form();
    form->TwoSidedChkBx()->click();
    ClickOk(*form);
    EXPECT_TRUE(form->isVisible()) << "the wizard was cancelled";
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The Two-Sided Printing options are printer-dependent. These have not been "
              "defined for \"Laser\" yet.\rPlease click on OK to specify adequate settings for "
              "your printer.\rPelorind will memorize them once and for all.");
    EXPECT_EQ(WizardPrinters, std::vector<std::string> { "Laser" });

    // With an answer the second OK goes through, and Laser's answers are placed in front of
    // Office's.
    WizardAnswer = TTwoSidedInfo { 1, 1, 0 };
    ClickOk(*form);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_EQ(stored.DuplexInfo, "Laser||110||Office||110") << "the new printer first";

    // Known answers go into the job without a question.
    messages.Clear();
    WizardPrinters.clear();
    // The new form starts two-sided from the flags the first OK stored. Office's stored 110 is
    // read back as {1, 1, 0} without the message or the wizard.
    auto again = Form();
    again->PrinterCmbBx()->setCurrentIndex(0);
    ClickOk(*again);
    EXPECT_EQ(again->ModalResult(), mrOk);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_TRUE(WizardPrinters.empty());
    EXPECT_EQ(again->Choices().TwoSidedInfo, (TTwoSidedInfo { 1, 1, 0 }));
}

TEST_F(PrintDialogTest, OptionsEditTheSelectedPrinterAndCancelKeepsNothing)
{
    stored.DuplexInfo = "Laser||001";
    auto form = Form();
    form->PrinterCmbBx()->setCurrentIndex(0);
    WizardAnswer = TTwoSidedInfo { 0, 0, 3 };
    // Options runs the wizard for the printer now selected, Office, and the form holds its answers
    // until OK; reject drops them.
    form->OptionsBtn()->click();
    EXPECT_EQ(form->Answers().front().Printer, "Office");
    form->reject();
    EXPECT_EQ(stored.DuplexInfo, "Laser||001") << "answers are kept only by OK";

    // WizardAnswer still holds {0, 0, 3}, so this form's Options saves Office||003 ahead of
    // Laser's entry at OK.
    auto accepted = Form();
    accepted->PrinterCmbBx()->setCurrentIndex(0);
    accepted->OptionsBtn()->click();
    ClickOk(*accepted);
    EXPECT_EQ(stored.DuplexInfo, "Office||003||Laser||001");
}

TEST_F(PrintDialogTest, UnusualPageSizesAskForTheLoadedPaper)
{
    // An A5 page with two-sided printing and no paper chosen asks about the loaded paper. A No
    // answer keeps the form open; Ignore lets OK through.
    SetPageSize(A5Width, A5Height);
    stored.DuplexInfo = "Laser||001";
    auto form = Form();
    form->TwoSidedChkBx()->click();
    messages.Answer() = mrNo;
    ClickOk(*form);
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("size of the paper sheets actually loaded"),
              std::string::npos);
    form->PaperCmbBx()->hidePopup();

    messages.Answer() = mrIgnore;
    ClickOk(*form);
    EXPECT_EQ(form->ModalResult(), mrOk);

    // A chosen paper, or single-sided printing, needs no question.
    messages.Clear();
    // Choosing a paper, or printing single-sided, skips the question. So with No as the answer
    // both forms still accept, and no message is recorded.
    messages.Answer() = mrNo;
    auto chosen = Form();
    chosen->TwoSidedChkBx()->click();
    chosen->PaperCmbBx()->setCurrentIndex(3);
    ClickOk(*chosen);
    EXPECT_EQ(chosen->ModalResult(), mrOk);
    auto single = Form();
    // setChecked turns the box off whatever state the stored flags gave the new form.
    single->TwoSidedChkBx()->setChecked(false);
    ClickOk(*single);
    EXPECT_EQ(single->ModalResult(), mrOk);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(PrintDialogTest, PrintToFileAsksForTheFileAtOk)
{
    doc.FileName = "/home/user/Letter.rtf";
    auto form = Form();
    // The file is asked for only at OK. The proposal is the document's name with a .pdf extension,
    // and no answer keeps the form open.
    form->PrintToFileChkBx()->click();
    ClickOk(*form);
    EXPECT_TRUE(form->isVisible()) << "no file chosen";
    EXPECT_EQ(ProposedFile, "/home/user/Letter.pdf");

    OutputFile = "/tmp/out.pdf";
    ClickOk(*form);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_TRUE(form->Choices().PrintToFile);
    EXPECT_EQ(form->Choices().OutputFileName, "/tmp/out.pdf");
}

TEST_F(PrintDialogTest, WithoutPrintersOnlyAFileCanBePrinted)
{
    auto form = Form({});
    EXPECT_FALSE(form->PropertiesBtn()->isEnabled());
    // With no printers, OK without print to file shows the message and stays open. Ticking print
    // to file lets OK through once a file is given.
    ClickOk(*form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { "Cannot initialize printer." });
    OutputFile = "/tmp/out.pdf";
    form->PrintToFileChkBx()->click();
    ClickOk(*form);
    EXPECT_EQ(form->ModalResult(), mrOk);
}

TEST_F(PrintDialogTest, TheServicesRunTheDialog)
{
    TPrintingDialogServices& services = PrintingDialogs();
    EXPECT_TRUE(services.HasPrintDialog());
    bool shown = false;
    // The zero-delay timer fires inside ShowPrintDialog's modal loop and finds the form as the
    // active modal widget. ASSERT_NE there returns only from the lambda.
    QTimer::singleShot(0, [&shown] {
        auto* form = qobject_cast<TPrintForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->CopiesEdit()->setValue(3);
        form->PrintToFileChkBx()->click();
        // The services build their own form, so its file question is answered here, on that form.
        form->AskOutputFile = [](const std::string&) { return std::string("/tmp/x.pdf"); };
        form->DlgButtons().RowButtons()[bkOk]->click();
        shown = true;
    });
    // Saved and put back so that whatever the accepted dialog stores in the global print options
    // does not carry into later tests.
    const TPrintOptions saved = GetOptions().Print;
    EXPECT_TRUE(services.ShowPrintDialog(request));
    GetOptions().Print = saved;
    EXPECT_TRUE(shown);
    EXPECT_EQ(request.Choices.Copies, 3);
    EXPECT_EQ(request.Choices.OutputFileName, "/tmp/x.pdf");
}

// Printing from the command line with "npd": the dialog accepts itself as it opens.
TEST_F(PrintDialogTest, PrintingFromTheCommandLineWithoutTheDialogAcceptsIt)
{
    // The scope guard clears the arguments and parses again on any exit from the test, including a
    // failed assertion.
    SetCommandLineArguments({ "-p", "letter.rtf", "-npd" });
    ParseCommandLine();
    const TScopeGuard restoreCommandLine([] {
        SetCommandLineArguments({});
        ParseCommandLine();
    });
    // A printer to print on: a file, as this machine may have no printer.
    QTimer::singleShot(0, [] {
        // Runs once the form is the active modal widget and switches it to a file before it
        // accepts itself; the output name then reaches request.Choices.
        auto* form = qobject_cast<TPrintForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->PrintToFileChkBx()->click();
        form->AskOutputFile = [](const std::string&) { return std::string("/tmp/npd.pdf"); };
    });
    const TPrintOptions saved = GetOptions().Print;
    EXPECT_TRUE(PrintingDialogs().ShowPrintDialog(request));
    GetOptions().Print = saved;
    EXPECT_EQ(request.Choices.OutputFileName, "/tmp/npd.pdf");
}

// --- The two-sided wizard and prompt --------------------------------------------------

void ReleaseOn(QWidget* widget)
{
    // A synthetic left-button release at (2, 2), with no press before it, sent by sendEvent, which
    // delivers it at once; the tests rely on labels reacting to the release alone.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                        widget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

TEST(TwoSidedWizardForm, NonDuplexPrinterFrontFaceDownIs001)
{
    TRecordedMessages messages;
    // The starting answers {1, 0, 2} open the wizard on Duplex. Choosing Non-duplex leads through
    // pages 1 and 2, and on page 2 Next turns into OK.
    TTwoSidePrnOptFrm form("Office", { 1, 0, 2 });
    form.show();
    EXPECT_EQ(form.windowTitle(), "Two-sided Printing Options for \"Office\"");
    EXPECT_TRUE(form.DuplexRadBtn()->isChecked()) << "starts from the stored answers";
    EXPECT_FALSE(form.BackBtn()->isEnabled());
    EXPECT_EQ(form.NextBtn()->text(), "&Next >");
    form.NonDuplexRadBtn()->click();
    form.NextBtn()->click();
    EXPECT_EQ(form.PageCtrl()->currentIndex(), 1);
    EXPECT_TRUE(form.BackBtn()->isEnabled());
    EXPECT_EQ(form.BackBtn()->text(), "< &Back");
    form.HelpBtn()->click();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].starts_with("To determine which way your printer works"));
    form.PrintsToTopRadBtn()->click();
    form.NextBtn()->click();
    EXPECT_EQ(form.PageCtrl()->currentIndex(), 2);
    EXPECT_EQ(form.NextBtn()->text(), "OK");
    form.BackBtn()->click();
    EXPECT_EQ(form.PageCtrl()->currentIndex(), 1) << "Back from the third page";
    form.NextBtn()->click();
    // Choosing output top blank after prints to top gives the answers 001 for this printer.
    form.OutputTopBlankRadBtn()->click();
    EXPECT_FALSE(form.OutputTopPrintedRadBtn()->isChecked());
    form.NextBtn()->click();
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(FormatTwoSidedAnswers({ { "Office", form.Wizard().Info() } }), "Office||001");
}

TEST(TwoSidedWizardForm, PicturesAndTextsChooseTooAndDuplexPagesLeadToBinding)
{
    TTwoSidePrnOptFrm form("Laser", {});
    form.show();
    const QWidget* page = form.PageCtrl()->widget(0);
    // The picture and the text of the duplex answer are the row's first and last widgets.
    QList<QLabel*> labels = page->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 4);
    // Releases on the labels choose answers just as the radio buttons do. labels[3] chooses Duplex
    // again, so Next jumps straight to page 3, the binding page.
    ReleaseOn(labels[2]); // the duplex picture
    EXPECT_TRUE(form.DuplexRadBtn()->isChecked());
    ReleaseOn(labels[1]); // the non-duplex text
    EXPECT_TRUE(form.NonDuplexRadBtn()->isChecked());
    ReleaseOn(labels[3]);
    form.NextBtn()->click();
    EXPECT_EQ(form.PageCtrl()->currentIndex(), 3);
    EXPECT_TRUE(form.MainLbl()->text().startsWith("Duplex printers allow"));
    form.TabletRadBtn()->click();
    // Back from the binding page returns to page 0, skipping pages 1 and 2. Two Next clicks then
    // reach the binding page and finish with 110.
    form.BackBtn()->click();
    EXPECT_EQ(form.PageCtrl()->currentIndex(), 0) << "Back from the binding page";
    EXPECT_TRUE(form.MainLbl()->text().startsWith("In order to print"));
    form.NextBtn()->click();
    form.NextBtn()->click();
    EXPECT_EQ(FormatTwoSidedAnswers({ { "Laser", form.Wizard().Info() } }), "Laser||110");

    TTwoSidePrnOptFrm cancelled("Laser", {});
    cancelled.show();
    cancelled.CancelBtn()->click();
    EXPECT_EQ(cancelled.ModalResult(), mrCancel);
}

TEST(TwoSidedPromptForm, OneSheetOrAStack)
{
    TRecordedMessages messages;
    // Arguments are the printer, the step, the sheet count and the stored answers. Step 1 shows
    // page 0, with the sheet count in a bold instruction.
    TTwoSidePrintFrm first("Office", 1, 3, {});
    EXPECT_EQ(first.windowTitle(), "Two-Sided Printing (Office)");
    EXPECT_EQ(first.PageCtrl()->currentIndex(), 0);
    EXPECT_EQ(first.Step1Lbl()->text(),
              "Please place 3 blank paper sheet(s) in the input tray of your printer, then "
              "click OK.");
    EXPECT_TRUE(first.Step1Lbl()->font().bold());

    // Step 2 shows page 1. These two forms differ in both the sheet count and the last answer, and
    // their text, facing direction and picture all differ with them.
    TTwoSidePrintFrm one("Office", 2, 1, { 0, 0, 1 });
    EXPECT_EQ(one.PageCtrl()->currentIndex(), 1);
    EXPECT_TRUE(one.Step2Lbl()->text().startsWith("When printing of the first side is complete"));
    EXPECT_TRUE(one.Step2Lbl()->text().contains("facing UP"));
    TTwoSidePrintFrm stack("Office", 2, 5, { 0, 0, 0 });
    EXPECT_TRUE(stack.Step2Lbl()->text().startsWith("When printing of the 5 page(s)"));
    EXPECT_TRUE(stack.Step2Lbl()->text().contains("facing DOWN"));
    EXPECT_NE(one.Step2Img()->pixmap().toImage(), stack.Step2Img()->pixmap().toImage())
        << "the picture shows which way the sheets go";
    // The tip button shows its text through the message presenter, so messages records it.
    stack.TipBtn()->click();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].starts_with("Depending on your printer's make"));
}

} // namespace
