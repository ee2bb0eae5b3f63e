/*
 * Checks that text typed into a header or footer of a real, maximized document form lands in that
 * field and is painted inside its box with the caret there. The fixture builds a two-page
 * document, paginates it and shows it in an MDI area before any test runs. EnterEditing switches
 * the document into header editing and, when asked, moves it to the first page's footer field.
 * EditedBox maps the edited box to view pixels, and ChangedPixels compares two grabs of the view,
 * so a test grabs, types, settles and grabs again in that order.
 */
#include "docwindow/DocForm.h"

#include "docwindow/DocFormCore.h"
#include "docwindow/DocView.h"
#include "foundation/CodePages.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "support/ParagraphBuilder.h"
#include "support/ScopedPagePalette.h"

#include <memory>
#include <string>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int32_t Paper = 0x00FFFFFF; // 0x00BBGGRR
constexpr int32_t Interpage = 0x00806040;

// Three rounds of event processing with short waits let queued repaints and layout reach the
// widgets before a grab or an assertion reads them.
void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }
}

// Typing into a header or footer in a real document window, entered as the Header and
// Footer command enters it.
class HeaderFooterEditingTest : public testing::Test
{
protected:
    HeaderFooterEditingTest()
    {
        // The area is parented to main, but the destructor deletes it itself: the destructor body
        // runs before members are destroyed, so the area and whatever the form placed in it go
        // while doc is still alive, instead of with main after doc is gone.
        area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(820, 700);
        main.show();
        QApplication::setActiveWindow(&main);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));

        doc.BaseResolution = 96;
        TParagraphBuilder builder(*doc.Par(0));
        // The page break splits the one paragraph over two pages, so doc.Pages has a second page
        // after pagination.
        builder.Text("body text").Special(ccPageBreak).Text("second page");
        builder.End();
        doc.Par(0)->Format = DefaultParFormat();
        // The section bounds are marked dirty and pagination is reset and rerun so that Pages,
        // with their header and footer fields and boxes, exist before the form is created over the
        // document.
        doc.SetFlag(dfSectionBoundsDirty, true);
        doc.SetFlag(dfWindowFeedback, true);
        doc.ResetPagination();
        doc.PaginateAll();
        form = TDocForm::Create(doc, *area);
        form->SubWindow()->showMaximized();
        view = form->View();
        view->setFocus();
        // A frozen caret cannot toggle between the before and after grabs, where a blink would
        // count as changed pixels.
        view->FreezeCaretBlink(true);
        Settle();
    }
    ~HeaderFooterEditingTest() override
    {
        delete area;
        area = nullptr;
    }

    // Enters editing the way the Header and Footer command does: no field, page 0, and a position
    // with no paragraph. The assertion stops the test if no field became the edited one; for the
    // footer, editing then moves to the first page's footer field at offset 0.
    void EnterEditing(bool footer)
    {
        TTextPosition noCaret;
        noCaret.Paragraph = NoParagraph;
        doc.ToggleHeaderFooterEdit(nullptr, 0, noCaret);
        ASSERT_NE(doc.EditedHeaderFooter, nullptr);
        if (footer)
            doc.BeginHeaderFooterEdit(doc.Pages.front()->FooterField, 0);
        Settle();
    }

    // The text area of the edited header or footer's box on its page, in the view's pixels.
    QRect EditedBox()
    {
        // EditedPage indexes Pages; at() throws if it is out of range instead of reading past the
        // end.
        const TPage& page = *doc.Pages.at(static_cast<size_t>(doc.EditedPage));
        // Only a field equal to the page's header field picks the header box; any other edited
        // field picks the footer box.
        const TBox* box =
            doc.EditedHeaderFooter == page.HeaderField ? page.HeaderBox : page.FooterBox;
        if (!box)
            return {};
        // Pixel rectangles are relative to the parent box.
        int32_t left = 0;
        int32_t top = 0;
        // The box's offset from the document is the sum of its own and every ancestor's offset: a
        // box at (10, 5) inside a parent at (100, 200) gives (110, 205).
        for (const TBox* at = box; at; at = at->Parent) {
            left += at->PixelRect.Left;
            top += at->PixelRect.Top;
        }
        const TDocFormCore& core = *view->FormCore();
        // DocToClient turns that document pixel point into view client coordinates; the width and
        // height need no mapping.
        const TPixelPoint topLeft = core.DocToClient({ left, top });
        // The text area: the page's side margins are the box's insets.
        return QRect(topLeft.X, topLeft.Y, box->PixelRect.Width(), box->PixelRect.Height())
            .adjusted(box->PixelInsets.Left, 0, -box->PixelInsets.Right, 0);
    }

    // Reads the whole text of the edited field's range as UTF-8, so a plain std::string search can
    // find typed words.
    std::string EditedText()
    {
        const TTextRange range = doc.GetFieldRange(doc.EditedHeaderFooter);
        return WideToUtf8(doc.GetRangeFullTextW(range, 0));
    }

    // Pixels of the rectangle that changed, leaving out where the carets stand.
    static int ChangedPixels(const QImage& before, const QImage& after, const QRect& rect,
                             const QRect& caretBefore, const QRect& caretAfter)
    {
        int changed = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QPoint point(x, y);
                // Each caret rectangle is grown by one pixel on every side, so the caret and the
                // pixels bordering it, before and after typing, are not counted as painted text.
                if (caretBefore.adjusted(-1, -1, 1, 1).contains(point) ||
                    caretAfter.adjusted(-1, -1, 1, 1).contains(point))
                    continue;
                if (before.pixel(point) != after.pixel(point))
                    ++changed;
            }
        return changed;
    }

    // Declared first, the palette override is set before the window exists and removed only after
    // everything else is destroyed.
    TScopedPagePalette palette { { psPageBackground, Paper }, { psInterpageSpace, Interpage } };
    QMainWindow main;
    QMdiArea* area { nullptr };
    TDoc doc { TDocVisibility::WithWindow };
    TDocForm* form { nullptr };
    TDocView* view { nullptr };
};

} // namespace

TEST_F(HeaderFooterEditingTest, TypedTextShowsWhereItIsTypedWithTheCaretInIt)
{
    // Header and footer run in one fixture; each pass leaves editing at its end so the next starts
    // from the normal view.
    for (const bool footer : { false, true }) {
        SCOPED_TRACE(footer ? "footer" : "header");
        EnterEditing(footer);
        const QRect empty = EditedBox();
        ASSERT_TRUE(empty.isValid());
        const QImage before = view->grab().toImage();
        const QRect caretBefore = view->CaretRect();
        // The box must be on screen, or the pixel comparison below would have nothing to look at.
        ASSERT_TRUE(view->rect().intersects(empty)) << "the edited box is in view";

        QTest::keyClicks(view, QStringLiteral("Typed"));
        Settle();

        EXPECT_NE(EditedText().find("Typed"), std::string::npos) << EditedText();
        const QRect box = EditedBox();
        ASSERT_TRUE(box.isValid());
        const QImage after = view->grab().toImage();
        const QRect caret = view->CaretRect();
        // More than 20 changed pixels inside the visible part of the box, carets left out, count
        // as the typed word having been painted there.
        EXPECT_GT(ChangedPixels(before, after, box.intersected(view->rect()), caretBefore, caret),
                  20)
            << "the text is painted in the box";
        EXPECT_TRUE(box.contains(caret)) << "caret (" << caret.x() << ", " << caret.y() << ", "
                                         << caret.width() << "x" << caret.height()
                                         << ") outside the box (" << box.x() << ", " << box.y()
                                         << ", " << box.width() << "x" << box.height() << ")";
        // Escape leaves editing; if a field is still edited afterwards, the toggle on the edited
        // page leaves it, so the footer pass starts out of editing mode.
        QTest::keyClick(view, Qt::Key_Escape);
        TTextPosition noCaret;
        noCaret.Paragraph = NoParagraph;
        if (doc.EditedHeaderFooter)
            doc.ToggleHeaderFooterEdit(nullptr, doc.EditedPage, noCaret);
        Settle();
    }
}
