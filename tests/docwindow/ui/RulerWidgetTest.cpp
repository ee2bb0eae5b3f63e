#include "docwindow/RulerWidget.h"

#include "docwindow/DocView.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/TabManager.h"
#include "support/ParagraphBuilder.h"
#include "support/ScopedPagePalette.h"
#include "support/TableBuilder.h"
#include "support/TestPictures.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int32_t RulerText = 0x00000000; // 0x00BBGGRR
constexpr int32_t RulerCore = 0x00FFFFFF;
constexpr int32_t RulerMargin = 0x00C0C0C0;

QRgb AsRgb(int32_t color)
{
    return qRgb(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}

// A letter-size document with both rulers on: a plain paragraph, an indented one with
// tab stops, a table row of three cells and a closing paragraph.
class RulerWidgetTest : public testing::Test
{
protected:
    RulerWidgetTest()
    {
        m_savedView = GetOptions().View;
        m_savedUnit = GetOptions().General.Measurements;
        GetOptions().View.Ruler = 1;
        GetOptions().View.VerticalRuler = 1;
        GetOptions().General.Measurements = muCentimetres;
        doc.BaseResolution = 96;
        TPageParams& params = doc.Sections.back()->PageParams;
        SetDefaultPageParams(params);
        TParagraphBuilder(*doc.Par(0)).Text("Plain paragraph").End();
        doc.Par(0)->Format = DefaultParFormat();
        AddParagraph("Indented\tcentred\tright");
        TParFormat& indented = doc.Par(1)->Format;
        indented[TParAttr::LeftIndent] = 1440;
        indented[TParAttr::FirstIndent] = -720;
        indented[TParAttr::RightIndent] = 720;
        TTabTable tabs;
        tabs.Add(PackTabStop(2880, taCenter, tlNone));
        tabs.Add(PackTabStop(4320, taRight, tlNone));
        tabs.Add(PackTabStop(5040, taDecimal, tlNone));
        indented[TParAttr::TabTable] = GetTabManager().FindOrAddTable(tabs);
        TTableBuilder table(doc);
        table.Row({ { "one" }, { "two" }, { "three" } }, 2160);
        table.Text("after");
        doc.SetFlag(dfSectionBoundsDirty, true);
        doc.ResetPagination();
        doc.PaginateAll();
        view = std::make_unique<TDocView>(doc);
        view->resize(900, 650);
        // As every opened document: the window follows what the document does.
        doc.SetFlag(dfWindowFeedback, true);
    }
    ~RulerWidgetTest() override
    {
        view.reset();
        GetOptions().View = m_savedView;
        GetOptions().General.Measurements = m_savedUnit;
    }

    void AddParagraph(const std::string& text)
    {
        TPar* par = NewParagraph(&doc);
        doc.Paragraphs.push_back(par);
        ++doc.StoryCounts[siMainText];
        TParagraphBuilder(*par).Text(text).End();
        par->Format = DefaultParFormat();
    }
    void Open()
    {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        doc.ArrangePages();
    }
    // The caret moves, and the main window's refresh that follows has the rulers read it.
    void PlaceCaret(int32_t paragraph)
    {
        doc.SetCursorPos(paragraph, 1, 0, TDoc::scRemoveSelection);
        view->RefreshRulers();
        QApplication::processEvents();
    }
    // Both rulers with a little of the view, as the user sees the window's corner.
    QImage Rulers() const
    {
        const QRect area(0, 0, view->width(), view->HorRuler()->height() + 260);
        return view->grab(area).toImage();
    }

    TScopedPagePalette palette { { psRulerText, RulerText },
                                 { psRulerCore, RulerCore },
                                 { psRulerMargin, RulerMargin } };
    TDoc doc { TDocVisibility::WithWindow };
    std::unique_ptr<TDocView> view;

private:
    TViewOptions m_savedView;
    uint8_t m_savedUnit { 0 };
};

TEST_F(RulerWidgetTest, TheWindowShowsBothRulersThatFollowTheCaret)
{
    Open();
    TRulerWidget* horizontal = view->HorRuler();
    TRulerWidget* vertical = view->VerRuler();
    ASSERT_TRUE(horizontal->isVisible());
    ASSERT_TRUE(vertical->isVisible());
    EXPECT_EQ(horizontal->geometry().top(), 0);
    EXPECT_EQ(vertical->geometry().left(), 0);
    EXPECT_EQ(vertical->geometry().top(), horizontal->height());
    EXPECT_EQ(doc.ViewRect.Left, vertical->width());
    EXPECT_EQ(doc.ViewRect.Top, horizontal->height());

    PlaceCaret(0);
    const TRuler& ruler = horizontal->Ruler();
    EXPECT_EQ(ruler.State.ParFormat[TParAttr::LeftIndent], 0);
    PlaceCaret(1);
    EXPECT_EQ(ruler.State.ParFormat[TParAttr::LeftIndent], 1440);
    // The left indent's box hangs under the band an inch from the text's left.
    horizontal->repaint();
    const QImage picture = horizontal->grab().toImage();
    const TRulerMetrics& m = RulerMetrics();
    const int boxEdge =
        ruler.MarkerOrigin() + doc.TwipsToPixelsHorz(1440) - m.IndentMarkerWidth / 2;
    EXPECT_EQ(picture.pixel(boxEdge, m.BandOffset + m.BandHeight + 2), AsRgb(RulerText));
    EXPECT_EQ(picture.pixel(ruler.TextArea.Left + 20, m.BandOffset), AsRgb(RulerCore));
    EXPECT_EQ(picture.pixel(ruler.LeftMarginArea.Left + 2, m.BandOffset), AsRgb(RulerMargin));

    // Into the table: the cell borders come, the indent leaves.
    PlaceCaret(2);
    EXPECT_NE(ruler.State.CellBorders[3].Start, RulerNoValue);
    EXPECT_EQ(ruler.State.CellBorders[4].Start, RulerNoValue);
    EXPECT_FALSE(view->IsRulerDragging());
}

// Each ruler's page band starts where the view shows the caret's page, in the window's
// own coordinates: the vertical ruler sits below the horizontal one, so its pixels are not
// the window's.
TEST_F(RulerWidgetTest, ThePageBandsLineUpWithThePageInTheView)
{
    Open();
    PlaceCaret(1);
    const TPixelRect page = doc.GetPageRect(doc.Caret.Page);
    const TPixelPoint pageCorner = view->FormCore()->DocToClient({ page.Left, page.Top });
    const TRulerWidget* horizontal = view->HorRuler();
    const TRulerWidget* vertical = view->VerRuler();
    ASSERT_GT(vertical->pos().y(), 0);
    EXPECT_EQ(horizontal->mapTo(view.get(), QPoint(horizontal->Ruler().PageBand.Left, 0)).x(),
              pageCorner.X);
    EXPECT_EQ(vertical->mapTo(view.get(), QPoint(0, vertical->Ruler().PageBand.Top)).y(),
              pageCorner.Y);
}

TEST_F(RulerWidgetTest, TheViewCommandsHideAndShowTheRulers)
{
    Open();
    GetOptions().View.VerticalRuler = 0;
    view->ArrangeControls(view->ClientRect());
    view->SetViewRect(view->ClientRect());
    EXPECT_FALSE(view->VerRuler()->isVisible());
    EXPECT_EQ(doc.ViewRect.Left, 0);
    GetOptions().View.Ruler = 0;
    view->ArrangeControls(view->ClientRect());
    EXPECT_FALSE(view->HorRuler()->isVisible());
    GetOptions().View.Ruler = 1;
    GetOptions().View.VerticalRuler = 1;
    view->ArrangeControls(view->ClientRect());
    EXPECT_TRUE(view->HorRuler()->isVisible());
    EXPECT_TRUE(view->VerRuler()->isVisible());
}

TEST_F(RulerWidgetTest, PicturesAtFullAndHalfSize)
{
    Open();
    TSectionFormat& format = doc.Sections.back()->Format;
    format.ColumnCount = 2;
    format.EqualWidths = 0;
    format.Columns[0] = { 0, 4680, 720 };
    format.Columns[1] = { 0, 3960, 0 };
    doc.ResetPagination();
    doc.PaginateAll();
    doc.ArrangePages();
    for (const int zoom : { 100, 50 }) {
        doc.ZoomTo(zoom);
        QApplication::processEvents();
        PlaceCaret(1);
        SaveTestPicture(Rulers(), "rulers", QStringLiteral("indented-%1.png").arg(zoom));
        PlaceCaret(2);
        SaveTestPicture(Rulers(), "rulers", QStringLiteral("table-row-%1.png").arg(zoom));
    }
    // At half size every centimetre keeps its number; the quarter ticks are thinned to halves.
    EXPECT_EQ(view->HorRuler()->Ruler().ScaleStep, 100);
    EXPECT_EQ(view->HorRuler()->Ruler().Subdivisions, 2);
}

} // namespace
