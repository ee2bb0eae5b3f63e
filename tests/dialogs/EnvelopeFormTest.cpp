/*
 * Tests the envelope dialog, TEnvelopeForm, and its print dialog. The fixture saves the envelope
 * options, resets them to defaults with a known return address, and gives the document one
 * paragraph; the destructor restores the options. PrintThroughRecorder swaps in a fixed printer
 * choice and a device factory that returns a TRecordingEnvelopePrinter, so placements land in
 * Printed and Opened counts device requests. Messages go to TRecordedMessages. The tests cover the
 * size list, position edits, checks made before printing, feed placement, cancelling printing, and
 * envelopes added to the document, including from a fake address book.
 */
#include "dialogs/EnvelopeForm.h"

#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "editing/EditingTestSupport.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "output/AddressBookServices.h"
#include "output/EnvelopeRecordingPrinter.h"
#include "output/EnvelopeSections.h"
#include "support/RecordedMessages.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class EnvelopeFormTest : public EditingTest
{
protected:
    EnvelopeFormTest() : m_saved(GetOptions().Internal.Envelopes)
    {
        GetOptions().Internal.Envelopes = TEnvelopeOptions {};
        // Printing must leave this return address unchanged, as
        // FeedMethodTwoPrintsAgainstTheRightEdge checks.
        GetOptions().Internal.Envelopes.ReturnAddress = "Sender||1 High St";
        Paragraphs({ "Dear reader" });
    }
    ~EnvelopeFormTest() override { GetOptions().Internal.Envelopes = m_saved; }

    TEnvelopeOptions& Options() { return GetOptions().Internal.Envelopes; }

    // The form prints through a recording printer; Opened counts the devices asked for.
    void PrintThroughRecorder(TEnvelopeForm& form)
    {
        form.ChoosePrinter = [] {
            TEnvelopePrintChoice choice;
            choice.PrinterName = "Envelope tray";
            return choice;
        };
        // Each device request is counted, so an Opened of 0 proves that nothing reached a printer.
        form.OpenDevice = [this](const TEnvelopePrintChoice&) {
            ++Opened;
            return std::make_unique<TRecordingEnvelopePrinter>(Printed);
        };
    }

    int32_t Opened { 0 };
    TEnvelopePrintRecord Printed;
    TRecordedMessages messages;

private:
    TEnvelopeOptions m_saved;
};

TEST_F(EnvelopeFormTest, TheSizeBoxFindsTheListedSizeOrShowsCustom)
{
    TEnvelopeForm form(&doc);
    QComboBox* sizes = form.SizeCmbBx();
    ASSERT_EQ(sizes->count(), EnvelopeSizeCount);
    EXPECT_EQ(sizes->currentIndex(), 5);
    EXPECT_TRUE(sizes->currentText().startsWith(QStringLiteral("6 3/4 Envelope, 6 1/2 x 3 5/8")))
        << sizes->currentText().toStdString();

    // A width no listed envelope has, typed in.
    const uint8_t unit = GetOptions().General.Measurements;
    // The width is typed in the user's measurement unit, so the store gets the twips after a round
    // trip through units rather than exactly 9000; because no listed envelope has that width, a
    // "custom" entry is appended.
    form.WidthUpDnEdt()->SetValue(TwipsToUnits(9000, unit));
    EXPECT_EQ(Options().Width, UnitsToTwips(TwipsToUnits(9000, unit), unit));
    ASSERT_EQ(sizes->count(), EnvelopeSizeCount + 1);
    EXPECT_EQ(sizes->currentText(), QStringLiteral("custom"));

    // Choosing a listed size takes the longer side as the width and drops "custom" again.
    sizes->setCurrentIndex(1);
    // activated is emitted by hand because Qt emits it only for user interaction and not for
    // setCurrentIndex; the listed size stores 13680 by 5940, longer side as width, and "custom" is
    // dropped.
    emit sizes->activated(1);
    EXPECT_EQ(Options().Width, 13680);
    EXPECT_EQ(Options().Height, 5940);
    EXPECT_EQ(sizes->count(), EnvelopeSizeCount);
    EXPECT_EQ(form.WidthUpDnEdt()->Value(), TwipsToUnits(13680, unit));

    Options().Width = 9000;
    // A new form opened on an unlisted width shows "custom" from the start.
    TEnvelopeForm custom(&doc);
    EXPECT_EQ(custom.SizeCmbBx()->currentText(), QStringLiteral("custom"));
}

TEST_F(EnvelopeFormTest, PositionsShowTheDistanceTheyGive)
{
    TEnvelopeForm form(&doc);
    EXPECT_EQ(form.PositionEdt(0)->Value(), 4000);
    EXPECT_EQ(form.PositionLbl(0)->text().toStdString(),
              "of width (" + FormatMeasurement(3744) + ")");
    // Changing the value writes the setting straight away and updates the label's distance.
    form.PositionEdt(3)->SetValue(2000);
    EXPECT_EQ(Options().ReturnTop, 2000);
    EXPECT_EQ(form.PositionLbl(3)->text().toStdString(),
              "of height (" + FormatMeasurement(1044) + ")");
    // Text outside the edit's range is not accepted, so the stored value stays at 2000.
    form.PositionEdt(3)->setText(QStringLiteral("30%"));
    EXPECT_EQ(Options().ReturnTop, 2000) << "beyond the range: the setting stays";
}

TEST_F(EnvelopeFormTest, MissingAddressesAreReportedBeforeAnythingPrints)
{
    TEnvelopeForm form(&doc);
    PrintThroughRecorder(form);
    // Without a delivery address, printing stops at a message.
    form.PrintClick();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Please specify delivery address.");

    form.DelivAddrMemo()->setPlainText(QStringLiteral("Jane Roe"));
    // An empty return address with Omit unchecked is refused in the same way.
    form.RetAddrMemo()->clear();
    form.PrintClick();
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_EQ(messages.Texts()[1], "Please specify return address, or check the \"Omit\" box.");

    form.AddresseeRadBtn(TEnvelopeMode::MultipleAddressees)->click();
    form.AddToDocClick();
    ASSERT_EQ(messages.Texts().size(), 3u);
    EXPECT_EQ(messages.Texts()[2],
              "No addresses are currently selected. Please select addresses and try again.");
    EXPECT_EQ(form.MailListEdt()->text(), QStringLiteral("0 address(es) selected"));
    // None of the three refusals opened a device or added a section.
    EXPECT_EQ(Opened, 0);
    EXPECT_EQ(doc.Sections.size(), 1u);
}

TEST_F(EnvelopeFormTest, FeedMethodTwoPrintsAgainstTheRightEdge)
{
    TEnvelopeForm form(&doc);
    PrintThroughRecorder(form);
    // Clicking the feed picture chooses the feed method, which is stored at once.
    QTest::mouseClick(form.FeedPicture(2), Qt::LeftButton);
    EXPECT_EQ(Options().FeedMethod, 2);
    form.DelivAddrMemo()->setPlainText(QStringLiteral("Jane Roe\n1 Main St"));
    form.PrintClick();
    EXPECT_TRUE(messages.Texts().empty()) << (messages.Texts().empty() ? "" : messages.Texts()[0]);
    EXPECT_EQ(Opened, 1);
    ASSERT_EQ(Printed.Placed.size(), 1u);
    // The recorder places in dots, so 9360 twips becomes 9360 * Dpi / 1440; feed method 2 puts the
    // right edge of the envelope against the paper's right edge.
    EXPECT_EQ(Printed.Placed[0].Width, 9360 * TRecordingEnvelopePrinter::Dpi / 1440);
    EXPECT_EQ(Printed.Placed[0].Left,
              TRecordingEnvelopePrinter::PaperWidth - Printed.Placed[0].Width);
    EXPECT_EQ(Options().ReturnAddress, "Sender||1 High St");
}

TEST_F(EnvelopeFormTest, CancelInThePrintDialogPrintsNothing)
{
    TEnvelopeForm form(&doc);
    PrintThroughRecorder(form);
    // The real chooser is restored here so the print dialog actually appears; the timer rejects
    // it, which must stop printing without a message.
    form.ChoosePrinter = [&form] { return ChooseEnvelopePrinter(&form); };
    form.DelivAddrMemo()->setPlainText(QStringLiteral("Jane Roe"));
    bool sawPrintDialog = false;
    QTimer::singleShot(0, [&sawPrintDialog] {
        auto* dialog = qobject_cast<TEnvelopePrintForm*>(QApplication::activeModalWidget());
        sawPrintDialog = dialog != nullptr;
        if (dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print Envelopes"));
            EXPECT_EQ(dialog->CopiesEdt()->value(), 1);
            dialog->reject();
        }
    });
    form.PrintClick();
    EXPECT_TRUE(sawPrintDialog);
    EXPECT_EQ(Opened, 0);
    EXPECT_TRUE(Printed.Placed.empty());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(EnvelopeFormTest, AddToDocumentAppendsTheEnvelopeAndTheNextOpeningOffersToPrintIt)
{
    {
        TEnvelopeForm form(&doc);
        // FromDocument is disabled while the document contains no envelope.
        EXPECT_FALSE(form.AddresseeRadBtn(TEnvelopeMode::FromDocument)->isEnabled());
        form.DelivAddrMemo()->setPlainText(QStringLiteral("Jane Roe\n1 Main St"));
        // Omit is stored at once and makes the return address read-only.
        form.OmitChkBx()->click();
        EXPECT_EQ(Options().OmitReturnAddress, 1);
        EXPECT_TRUE(form.RetAddrMemo()->isReadOnly());
        form.AddToDocClick();
        EXPECT_TRUE(messages.Texts().empty());
    }
    // The document is paginated before its sections and envelope pages are counted; the envelope
    // adds a second section.
    doc.PaginateAll();
    ASSERT_EQ(doc.Sections.size(), 2u);
    EXPECT_EQ(CountEnvelopePages(doc), 1);

    // The caret back at the letter: the envelope at the end is found and the caret goes there.
    doc.SetCursorPos(0, 0, 0, 0);
    TEnvelopeForm again(&doc);
    EXPECT_TRUE(again.AddresseeRadBtn(TEnvelopeMode::FromDocument)->isChecked());
    EXPECT_EQ(doc.Caret.Paragraph, doc.StoryLast(siMainText));
    // When working from the document, Add to Document and Preview are hidden, and printing prints
    // the existing envelope page.
    EXPECT_TRUE(again.AddToDocBtn()->isHidden());
    EXPECT_TRUE(again.PreviewBtn()->isHidden());
    PrintThroughRecorder(again);
    again.PrintClick();
    ASSERT_EQ(Printed.Placed.size(), 1u);
    EXPECT_EQ(Printed.Placed[0].Page, 1);
}

TEST_F(EnvelopeFormTest, AddressBookButtonsAreGreyedWithoutAddressBooks)
{
    TEnvelopeForm form(&doc);
    for (QPushButton* button : form.AddressBookBtns())
        EXPECT_FALSE(button->isEnabled());
    // Button 1 picks the delivery addresses, as its tooltip says.
    EXPECT_EQ(form.AddressBookBtns()[1]->toolTip(), QStringLiteral("Select delivery addresses"));
}

// Address books that hand out the addresses a test gives them.
class TFakeAddressBooks : public TAddressBookServices
{
public:
    bool HasAddressBooks() const override { return true; }
    bool EnsureAddressBooks() override { return true; }
    // Always succeeds and hands over whatever Addresses holds at that moment.
    bool ChooseAddresses(std::vector<std::u16string>& addresses) override
    {
        addresses = Addresses;
        return true;
    }
    std::vector<std::u16string> Addresses;
};

TEST_F(EnvelopeFormTest, AddressesChosenFromTheBooksBecomeEnvelopesThatOneUndoRemoves)
{
    TFakeAddressBooks books;
    // The "\n\r" pair becomes one line break in the return memo, as the check below shows.
    books.Addresses = { u"Jane Roe\n\r1 Main St", u"John Doe" };
    SetAddressBookServices(&books);
    {
        TEnvelopeForm form(&doc);
        for (QPushButton* button : form.AddressBookBtns())
            EXPECT_TRUE(button->isEnabled());
        form.AddresseeRadBtn(TEnvelopeMode::MultipleAddressees)->click();
        // Two chosen addresses give two envelopes; button 2 fills the return address from the
        // first address.
        form.AddressBookBtns()[1]->click();
        EXPECT_EQ(form.MailListEdt()->text(), QStringLiteral("2 address(es) selected"));
        form.AddressBookBtns()[2]->click();
        EXPECT_EQ(form.RetAddrMemo()->toPlainText(), QStringLiteral("Jane Roe\n1 Main St"));
        form.AddToDocClick();
    }
    // The services are unregistered before books goes out of scope.
    SetAddressBookServices(nullptr);
    doc.PaginateAll();
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(doc.Sections.size(), 3u);
    EXPECT_EQ(CountEnvelopePages(doc), 2);
    // The envelopes are added in order, so the main text ends with the last address; a single undo
    // removes both envelope sections.
    EXPECT_EQ(doc.GetParagraphTextW(doc.StoryLast(siMainText)), u"John Doe");
    doc.Undo(true);
    EXPECT_EQ(doc.Sections.size(), 1u);
}

// Pictures of the dialog and of the envelope it makes, for a person to look at.
// Without a printer the envelopes can still go to a PDF file.
TEST_F(EnvelopeFormTest, PrintToFileIsOfferedWithoutAPrinter)
{
    // OK is enabled only when a printer is listed, and checking print-to-file enables it in any
    // case.
    TEnvelopePrintForm print;
    QPushButton* ok = print.DlgButtons().RowButtons()[bkOk];
    const bool printers = print.PrinterCmbBx()->count() > 0;
    EXPECT_EQ(ok->isEnabled(), printers);
    print.PrintToFileChkBx()->setChecked(true);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(print.Choice().PrintToFile);
}

TEST_F(EnvelopeFormTest, Screenshots)
{
    const char* folder = std::getenv("ENVELOPE_SHOTS");
    // Skipped unless the environment variable names a folder, which is created if needed.
    if (!folder)
        GTEST_SKIP() << "set ENVELOPE_SHOTS to a folder to take the pictures";
    std::filesystem::create_directories(folder);
    const std::string base(folder);
    TEnvelopeForm form(&doc);
    form.DelivAddrMemo()->setPlainText(QStringLiteral("Jane Roe\n1 Main Street\nSpringfield"));
    form.show();
    QApplication::processEvents();
    form.grab().save(QString::fromStdString(base + "/dialog.png"));
    form.EnvelopeImage().save(QString::fromStdString(base + "/preview.png"));
    form.AddresseeRadBtn(TEnvelopeMode::MultipleAddressees)->click();
    QApplication::processEvents();
    form.grab().save(QString::fromStdString(base + "/multiple.png"));
    TEnvelopePrintForm print;
    print.show();
    QApplication::processEvents();
    print.grab().save(QString::fromStdString(base + "/print.png"));

    // An envelope is added directly so the last form opens in from-document mode.
    AddEnvelopesToDoc(doc, { u"Jane Roe" }, u"", 0);
    doc.PaginateAll();
    TEnvelopeForm fromDocument(&doc);
    fromDocument.show();
    QApplication::processEvents();
    fromDocument.grab().save(QString::fromStdString(base + "/from-document.png"));
}

} // namespace
