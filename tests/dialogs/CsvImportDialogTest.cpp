/*
 * Tests the CSV address import dialog, built from parsed rows and a choice of column indices plus
 * a template string that gives each chosen column its line. Ticks in the column list rebuild that
 * choice, the template box lets columns be dragged, and the sample memo and Addresses show the
 * result. OK stores the chosen names and template in the options, which the fixture resets.
 */
#include "dialogs/CsvImportDialog.h"

#include "controls/DlgButtons.h"
#include "foundation/Options.h"
#include "support/RecordedMessages.h"
#include "support/TempDir.h"

#include <fstream>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TCsvRows SampleRows()
{
    // John Roe's row has only a name, which is what lets the sample tests tell filtered from
    // unfiltered rows.
    return ParseCsvText(
        u"Name,Home Street,Home City,Home Postal Code,Home State,Home Country/Region\r\n"
        u"John Roe,,,,,\r\n"
        u"Jane Doe,12 Main Street,Springfield,12345,,USA\r\n",
        u',');
}

QPoint BoxCentre(const TCsvTemplateBox& box, int index)
{
    // Mouse events aim at a box's centre, taken from the template's current layout.
    const TCsvFieldBox& field = box.Layout().Boxes[static_cast<size_t>(index)];
    return { (field.Left + field.Right) / 2, (field.Top + field.Bottom) / 2 };
}

class CsvImportDialogTest : public ::testing::Test
{
protected:
    // OK writes CsvNames and CsvTemplate into these options, so they are reset after each test.
    ~CsvImportDialogTest() override { GetOptions().Internal.Envelopes = {}; }
    TRecordedMessages messages;
};

} // namespace

TEST_F(CsvImportDialogTest, KnownExportIsTickedAndTheSampleSkipsANameOnlyRow)
{
    const TCsvRows rows = SampleRows();
    // With no remembered names or template, the header alone decides the choice here, and all six
    // columns come ticked.
    TImportCSVForm form(rows, InitialCsvChoice(rows.front(), "", ""));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Import Addresses from CSV File"));
    ASSERT_EQ(form.ValNameLstBx()->count(), 6);
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(form.ValNameLstBx()->item(row)->checkState(), Qt::Checked);
    EXPECT_EQ(form.SampleMemo()->toPlainText(),
              QStringLiteral("Jane Doe\n12 Main Street Springfield\n12345\nUSA"));
    EXPECT_TRUE(form.DlgButtons().RowButtons()[bkOk]->isEnabled());
}

TEST_F(CsvImportDialogTest, TickingRebuildsTheTemplateAndOkRemembersTheChoice)
{
    const TCsvRows rows = SampleRows();
    TImportCSVForm form(rows, {});
    EXPECT_FALSE(form.DlgButtons().RowButtons()[bkOk]->isEnabled());
    form.ValNameLstBx()->item(2)->setCheckState(Qt::Checked);
    form.ValNameLstBx()->item(0)->setCheckState(Qt::Checked);
    // Column 2 is ticked before column 0, yet the choice lists them by index; the template digit
    // of each chosen column is the line it goes on.
    EXPECT_EQ(form.Choice(), (TCsvChoice { { 0, 2 }, "01" }));
    // Three columns never filter: the name-only row is the sample.
    form.ValNameLstBx()->item(5)->setCheckState(Qt::Checked);
    EXPECT_EQ(form.Choice(), (TCsvChoice { { 0, 2, 5 }, "012" }));
    EXPECT_EQ(form.SampleMemo()->toPlainText(), QStringLiteral("John Roe"));

    form.show();
    form.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_EQ(form.result(), mrOk);
    // Names are the headers of the chosen columns joined with CRLF.
    EXPECT_EQ(GetOptions().Internal.Envelopes.CsvNames, "Name\r\nHome City\r\nHome Country/Region");
    EXPECT_EQ(GetOptions().Internal.Envelopes.CsvTemplate, "012");
    EXPECT_EQ(form.Addresses().size(), 2u);
}

TEST_F(CsvImportDialogTest, DraggingABoxMovesItsColumn)
{
    const TCsvRows rows = SampleRows();
    TImportCSVForm form(rows, { { 0, 1, 2, 5 }, "0112" });
    form.show();
    TCsvTemplateBox& box = *form.TemplatePaintBx();
    // The first column dragged after the last one on line 2: every line moves up one.
    const QPoint from = BoxCentre(box, 0);
    const TCsvFieldBox& last = box.Layout().Boxes[3];
    const QPoint to(last.Right + 5, (last.Top + last.Bottom) / 2);
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_EQ(box.Dragged(), 0);
    // The move is built by hand so it reports the left button as held.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), box.mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(box.Dragged(), -1);
    EXPECT_EQ(form.Choice(), (TCsvChoice { { 1, 2, 5, 0 }, "0011" }));
    const std::vector<TEnvAddress> expected { { u"John Roe", u"John Roe" },
                                              { u"12 Main Street Springfield",
                                                u"12 Main Street Springfield\r\nUSA Jane Doe" } };
    EXPECT_EQ(form.Addresses(), expected);
}

TEST_F(CsvImportDialogTest, AFileWithoutDataIsRefused)
{
    TempDir dir;
    const std::string path = dir.File("header.csv");
    std::ofstream(path) << "Name,Street\r\n";
    EXPECT_FALSE(ImportCsvAddresses(path));
    // The message names the file without its folder.
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "Pelorind cannot import addresses from \"header.csv\" because it is not a valid "
              "CSV file, or it contains no information to import.");
}
