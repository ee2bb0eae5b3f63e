#include "foundation/Options.h"
#include "io/DocumentIoSupport.h"
#include "model/Doc.h"
#include "output/PrintEngine.h"
#include "output/PrintingDialogServices.h"
#include "support/RecordedMessages.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The print dialog: records the request and answers with the choices a test sets.
class TScriptedPrintDialog : public TPrintingDialogServices
{
public:
    TScriptedPrintDialog() { SetPrintingDialogServices(this); }
    TScriptedPrintDialog(const TScriptedPrintDialog&) = delete;
    TScriptedPrintDialog& operator=(const TScriptedPrintDialog&) = delete;
    ~TScriptedPrintDialog() override { SetPrintingDialogServices(nullptr); }

    bool HasPrintDialog() const override { return true; }
    bool ShowPrintDialog(TPrintDialogRequest& request) override
    {
        ++Shown;
        PageCount = request.PageCount;
        // What the dialog does to the stored flags for a booklet.
        GetOptions().Print.Flags |= TPrintOptions::pfTwoSided;
        request.Choices = Answer;
        return Ok;
    }

    bool Ok { true };
    TPrintChoices Answer;
    int32_t Shown { 0 };
    int32_t PageCount { 0 };
};

class PrintDocumentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenFromMemory(doc, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                                        "\\pard One.\\par\\page Two.\\par}"));
    }
    void TearDown() override { GetOptions().Print = m_stored; }

    TDoc doc;
    TRecordedMessages messages;

private:
    TPrintOptions m_stored { GetOptions().Print };
};

TEST_F(PrintDocumentTest, WithoutADialogNothingIsPrintedAndTheViewComesBack)
{
    doc.ViewMode = 1;
    PrintDocument(doc);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
    EXPECT_EQ(doc.ViewMode, 1);
    EXPECT_FALSE(IsPrintingDocument());
}

TEST_F(PrintDocumentTest, AnUnreachablePrinterIsReportedAndTheSettingsKept)
{
    GetOptions().Print.Flags = TPrintOptions::pfCollate;
    GetOptions().Print.DuplexInfo = "Laser||110";
    TScriptedPrintDialog dialog;
    dialog.Answer.PrinterName = "No such printer here";
    dialog.Answer.TwoSided = true;
    dialog.Answer.Booklet = true;
    dialog.Answer.TwoSidedInfo = { 0, 0, 1 };
    doc.ViewMode = 2;
    PrintDocument(doc);
    EXPECT_EQ(dialog.Shown, 1);
    EXPECT_EQ(dialog.PageCount, 2);
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(TRecordedMessages::Texts().front(), "Cannot initialize printer.");
    EXPECT_EQ(TRecordedMessages::Types().front(), mtError);
    // The printer's two-sided answers are stored first; the two-sided flag the dialog
    // forced for the booklet is put back.
    EXPECT_EQ(GetOptions().Print.DuplexInfo, "No such printer here||001||Laser||110");
    EXPECT_EQ(GetOptions().Print.Flags, TPrintOptions::pfCollate);
    EXPECT_EQ(doc.ViewMode, 2);

    // Cancelled: no message, nothing stored.
    TRecordedMessages::Clear();
    dialog.Ok = false;
    dialog.Answer.TwoSidedInfo = { 0, 0, 2 };
    PrintDocument(doc);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
    EXPECT_EQ(GetOptions().Print.DuplexInfo, "No such printer here||001||Laser||110");
}

} // namespace
