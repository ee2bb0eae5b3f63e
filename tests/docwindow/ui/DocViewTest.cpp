/*
 * Checks that the document view paints its pages through the offscreen service bitmap in the
 * palette's colours, and that the vertical scroll bar and the document's scroll origin follow each
 * other in both directions. The fixture installs a page palette, builds a document of five pages
 * and paginates it, then creates an 800 x 600 view over it. Each test calls ArrangePages before
 * reading page rectangles, view rectangles or scroll limits.
 */
#include "docwindow/DocView.h"

#include "model/Colors.h"
#include "model/Doc.h"
#include "platform/ServiceBitmap.h"
#include "support/ParagraphBuilder.h"
#include "support/ScopedPagePalette.h"

#include <QImage>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

constexpr int32_t Paper = 0x00FFFFFF; // 0x00BBGGRR
constexpr int32_t Interpage = 0x00806040;
constexpr int32_t Border = 0x00102030;

QRgb AsRgb(int32_t color)
{
    // Takes the lowest byte as red, the next as green and the third as blue, which is the reverse
    // of QRgb's order; the top byte is dropped.
    return qRgb(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}

// A document of a few pages in a window of its own.
class DocViewTest : public testing::Test
{
protected:
    DocViewTest()
    {
        doc.BaseResolution = 96;
        TPageParams& params = doc.Sections.back()->PageParams;
        params[TPageParams::ppWidth] = 4500; // 300 x 400 pixels
        params[TPageParams::ppHeight] = 6000;
        // Four page breaks after the text give the five pages that the first test asserts.
        TParagraphBuilder builder(*doc.Par(0));
        for (int i = 0; i < 4; ++i)
            builder.Text("page").Special(ccPageBreak);
        builder.End();
        doc.Par(0)->Format = DefaultParFormat();
        // Section bounds are marked dirty and pagination is reset, so PaginateAll lays out the new
        // page size and the breaks from scratch.
        doc.SetFlag(dfSectionBoundsDirty, true);
        doc.ResetPagination();
        doc.PaginateAll();

        // Built only after pagination; the first test checks that the view set itself as the
        // document's form.
        view = std::make_unique<TDocView>(doc);
        view->resize(800, 600);
    }
    // Frees the view while the document and palette it draws from still exist.
    ~DocViewTest() override { view.reset(); }

    // Declared first, so the colours are in place before the document and view are built and
    // remain until both are gone.
    TScopedPagePalette palette { { psPageBackground, Paper },
                                 { psInterpageSpace, Interpage },
                                 { psPageBorder, Border } };
    TDoc doc { TDocVisibility::WithWindow };
    std::unique_ptr<TDocView> view;
};

TEST_F(DocViewTest, PaintsTheDocumentThroughTheOffscreenBitmap)
{
    ASSERT_EQ(doc.DocForm, view.get());
    doc.ArrangePages();
    ASSERT_EQ(doc.PageCount(), 5);
    EXPECT_LT(doc.ViewRect.Right, 800); // the vertical scroll bar takes its strip

    const QImage image = view->grab().toImage();
    const TPixelRect page = doc.GetPageRect(0);
    const int midY = (page.Top + page.Bottom) / 2;
    // One pixel left of the page is its border, five pixels left is the gap between pages, and
    // three pixels inside the corner is paper.
    EXPECT_EQ(image.pixel(page.Left - 1, midY), AsRgb(Border));
    EXPECT_EQ(image.pixel(page.Left - 5, midY), AsRgb(Interpage));
    EXPECT_EQ(image.pixel(page.Left + 3, page.Top + 3), AsRgb(Paper));
    // The offscreen bitmap the view paints into must be at least as wide as the view area.
    EXPECT_GE(GetServiceBitmap().Width(), doc.ViewRect.Right);
}

TEST_F(DocViewTest, ScrollBarsFollowTheDocument)
{
    doc.ArrangePages();
    QScrollBar* vertical = nullptr;
    for (QScrollBar* bar : view->findChildren<QScrollBar*>()) {
        if (bar->orientation() == Qt::Vertical)
            vertical = bar;
    }
    ASSERT_NE(vertical, nullptr);
    // The maximum is the document height less the view height, so the last value shows the bottom
    // of the document.
    EXPECT_EQ(vertical->maximum(), doc.DocHeight - doc.ViewRect.Height());

    view->show();
    doc.SetScrollPos({ 0, 100 }); // a small step moves the pixels
    EXPECT_EQ(doc.ScrollOrigin.Y, 100);
    EXPECT_EQ(vertical->value(), 100);
    const int32_t bottom = doc.DocHeight - doc.ViewRect.Height();
    // Makes sure the second jump is larger than 85% of the view height; for a view 500 pixels high
    // it must exceed 425.
    ASSERT_GT(bottom - 100, doc.ViewRect.Height() * 17 / 20);
    doc.SetScrollPos({ 0, bottom }); // a large one paints the view again
    EXPECT_EQ(doc.ScrollOrigin.Y, bottom);
    EXPECT_EQ(vertical->value(), bottom);
    // A position past the end is clamped to the last one the scroll bar allows.
    doc.SetScrollPos({ 0, bottom + 500 }); // kept inside the document
    EXPECT_EQ(doc.ScrollOrigin.Y, bottom);
}

TEST_F(DocViewTest, MovingAScrollBarScrollsTheDocument)
{
    doc.ArrangePages();
    view->show();
    QScrollBar* vertical = nullptr;
    for (QScrollBar* bar : view->findChildren<QScrollBar*>()) {
        if (bar->orientation() == Qt::Vertical)
            vertical = bar;
    }
    ASSERT_NE(vertical, nullptr);
    // Moving the bar must move the document's scroll origin, not only the bar.
    vertical->setValue(120);
    EXPECT_EQ(doc.ScrollOrigin.Y, 120);
    vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A single step adds exactly the bar's singleStep, and the bar then reads the new origin back.
    EXPECT_EQ(doc.ScrollOrigin.Y, 120 + vertical->singleStep());
    EXPECT_EQ(vertical->value(), doc.ScrollOrigin.Y);
}

} // namespace
