/*
 * Drives PrintDocument, the dialog-led entry point, against a two-page document loaded from RTF.
 * The tests check the messages shown, the document's view mode and the stored print options. The
 * fixture copies GetOptions().Print when it is constructed, before SetUp, and writes the copy back
 * in TearDown, because the tests change these global settings. TRecordedMessages collects every
 * message shown.
 */
#include "PrintEngineScriptedDialogs.h"
#include "foundation/Options.h"
#include "io/DocumentIoSupport.h"
#include "model/Doc.h"
#include "output/PrintEngine.h"
#include "support/RecordedMessages.h"

#include <string>

#include <gtest/gtest.h>

namespace {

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
    // No TScriptedPrintingServices exists in this test, so no print dialog is offered; the call
    // must return without any message and with ViewMode as it was.
    PrintDocument(doc);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
    EXPECT_EQ(doc.ViewMode, 1);
    EXPECT_FALSE(IsPrintingDocument());
}

TEST_F(PrintDocumentTest, AnUnreachablePrinterIsReportedAndTheSettingsKept)
{
    GetOptions().Print.Flags = TPrintOptions::pfCollate;
    // DuplexInfo holds printer-name and three-digit-answer pairs joined by "||".
    GetOptions().Print.DuplexInfo = "Laser||110";
    TScriptedPrintingServices dialog;
    dialog.Choices.PrinterName = "No such printer here";
    dialog.Choices.TwoSided = true;
    dialog.Choices.Booklet = true;
    dialog.Choices.TwoSidedInfo = { 0, 0, 1 };
    doc.ViewMode = 2;
    PrintDocument(doc);
    EXPECT_EQ(dialog.DialogsShown, 1);
    // The dialog is told the page count, two here because of the \page break.
    EXPECT_EQ(dialog.DialogPageCount, 2);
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
    dialog.DialogOk = false;
    // Different answers would show in DuplexInfo if they were stored, so the unchanged string
    // shows that a cancelled dialog stores nothing.
    dialog.Choices.TwoSidedInfo = { 0, 0, 2 };
    PrintDocument(doc);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
    EXPECT_EQ(GetOptions().Print.DuplexInfo, "No such printer here||001||Laser||110");
}

} // namespace
