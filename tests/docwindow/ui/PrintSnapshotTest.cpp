#include "docwindow/DocView.h"
#include "model/Doc.h"
#include "output/PrintEngine.h"
#include "output/RecordingPrinter.h"
#include "support/ParagraphBuilder.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A printer that looks at the document's window while it prints each sheet side.
class TWatchingPrinter : public TRecordingPrinter
{
public:
    explicit TWatchingPrinter(QWidget& window) : m_window(window) {}
    bool StartPage() override
    {
        Seen.push_back(m_window.grab().toImage());
        return TRecordingPrinter::StartPage();
    }
    std::vector<QImage> Seen;

private:
    QWidget& m_window;
};

// While a job runs the document stands at the printer's zoom; its window shows what it
// showed before the job instead, and paints the document again afterwards.
TEST(PrintSnapshot, WindowsShowTheirPictureDuringAJob)
{
    TDoc doc { TDocVisibility::WithWindow };
    TParagraphBuilder builder(*doc.Par(0));
    builder.Text("first page").Special(ccPageBreak).Text("second page");
    builder.End();
    doc.Par(0)->Format = DefaultParFormat();
    doc.SetFlag(dfSectionBoundsDirty, true);
    doc.ResetPagination();
    doc.PaginateAll();
    TDocView view(doc);
    view.resize(600, 400);
    doc.ArrangePages();
    const QImage before = view.grab().toImage();

    TWatchingPrinter printer(view);
    printer.PrinterName = "Watcher";
    ASSERT_TRUE(PrintDocumentTo(doc, printer, {}));
    ASSERT_EQ(printer.Seen.size(), 2u);
    for (const QImage& seen : printer.Seen)
        EXPECT_EQ(seen, before);
    EXPECT_FALSE(IsPrintingDocument());
    EXPECT_EQ(view.grab().toImage(), before);
}

} // namespace
