/*
 * Drives the document view with mouse events sent straight to it and checks the document
 * afterwards: where a click puts the caret, word selection, the hover cursor, dragging a selected
 * word, resizing a picture by its handle, and selecting past the bottom of the view. Each test
 * builds its paragraphs, calls Show, then sends events at points that At works out from text
 * positions, so they land on the intended characters whatever the layout. The fixture registers
 * the edit commands and makes this document the active one, so Ctrl+Z takes the program's own path
 * to undo.
 */
#include "DocViewMouseFixture.h"
#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "controls/DocCursors.h"
#include "documents/DocDispatcher.h"
#include "model/CompoundFragment.h"
#include "model/DocObject.h"

#include <algorithm>

// Whole gestures of a hand on the mouse, from the press to the release, through the view
// and the window's logic.

namespace {

// Ctrl+Z reaches the document's undo as in the program: through the hot keys and the
// edit commands.
class DocViewMouseSequenceTest : public DocViewMouseTest
{
protected:
    // The executor has to be registered and the document made active before any key is sent;
    // without them a Ctrl+Z from the hot keys would reach no command and no document.
    DocViewMouseSequenceTest()
    {
        manager.SetExecutor(TCommandRange::Edit, &editCommands);
        SetCommandManager(&manager);
        SetActiveDoc(&doc);
    }
    // Clears the global pointers first, because the manager, the edit commands and the document
    // are destroyed once this body returns.
    ~DocViewMouseSequenceTest() override
    {
        SetActiveDoc(nullptr);
        SetCommandManager(nullptr);
    }

    // A press and a release at the same point, with no move between them, so no drag can start.
    void Click(QPoint point)
    {
        Press(point);
        Release(point);
    }

    // The text of the first selected range, without the spaces around it.
    std::string SelectedText()
    {
        // Returns an empty string when nothing is selected, and a marker for a range that spans
        // paragraphs, so a failing check prints something readable.
        if (!doc.HasSelection())
            return {};
        const TTextRange& range = doc.Selection->Item(0);
        if (range.Start.Paragraph != range.End.Paragraph)
            return "(more than one paragraph)";
        // Cuts from the start offset for End minus Start characters. A range of 6..11 in "alpha
        // beta gamma" gives "beta ", which the loop below trims to "beta".
        std::string text = ParagraphText(range.Start.Paragraph)
                               .substr(static_cast<size_t>(range.Start.Offset),
                                       static_cast<size_t>(range.End.Offset - range.Start.Offset));
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }

    // The manager only holds a pointer to this executor. Members are destroyed in reverse order,
    // so the manager goes first and never outlives it.
    TEditCommands editCommands;
    TCommandManager manager;
};

TEST_F(DocViewMouseSequenceTest, AClickPlacesTheCaretAndADoubleClickSelectsTheWord)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    struct TCase
    {
        int32_t Paragraph;
        int32_t Offset;
    };
    // The positions jump between paragraphs so that each click has to move the caret away from
    // where the last one left it.
    for (const TCase c : { TCase { 1, 6 }, TCase { 0, 3 }, TCase { 0, 11 } }) {
        Click(At(c.Paragraph, c.Offset));
        EXPECT_EQ(doc.Caret.Paragraph, c.Paragraph);
        EXPECT_EQ(doc.Caret.Offset, c.Offset);
        EXPECT_FALSE(doc.HasSelection());
    }
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the release lets the mouse go";

    // Offset 7 is the "e" of "beta". The whole word is selected, starting at offset 6.
    DoubleClick(At(0, 7));
    EXPECT_EQ(SelectedText(), "beta");
    EXPECT_EQ(doc.Selection->Item(0).Start.Offset, 6);
    // Offset 9 of "delta epsilon" is the "i", inside the last word.
    DoubleClick(At(1, 9));
    EXPECT_EQ(SelectedText(), "epsilon");
}

TEST_F(DocViewMouseSequenceTest, HoverShowsTheCursorOfWhatLiesUnderThePointer)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    doc.SetSelection(0, 6, 0, 10, 0);
    const auto hover = [this](QPoint point) {
        Send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, point);
        return view->cursor();
    };
    // Selection 6..10 covers "beta". Text outside it shows the caret cursor, the selection shows
    // the arrow, and going back restores the caret cursor.
    EXPECT_EQ(hover(At(1, 3)), DocCursor("NormCar")) << "text";
    EXPECT_EQ(hover(At(0, 7)).shape(), Qt::ArrowCursor) << "the selection";
    EXPECT_EQ(hover(At(1, 3)), DocCursor("NormCar")) << "text again";

    // While another window holds the mouse, the cursor stays.
    QWidget other(&window);
    other.show();
    other.grabMouse();
    // At(0, 7) lies over the selection, which would normally give the arrow, so an unchanged
    // cursor shows that the move was ignored while the grab lasted.
    EXPECT_EQ(hover(At(0, 7)), DocCursor("NormCar"));
    other.releaseMouse();
}

TEST_F(DocViewMouseSequenceTest, ASelectedWordDraggedToTheOtherLineMovesAndCtrlZBringsItBack)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    DoubleClick(At(0, 7));
    ASSERT_EQ(SelectedText(), "beta");

    // A hand pauses before it grabs the word: a press at once would be a triple click.
    QTest::qWait(view->DoubleClickTime() + 50);
    // Offset 8 lies inside the selected "beta", so the press picks up the selection rather than
    // placing the caret. Offset 6 of the second line is just after "delta ", which must stay in
    // front.
    const QPoint from = At(0, 8);
    const QPoint to = At(1, 6);
    Press(from);
    DragTo(from, to);
    Release(to);
    EXPECT_EQ(ParagraphText(0).find("beta"), std::string::npos) << ParagraphText(0);
    EXPECT_NE(ParagraphText(1).find("beta"), std::string::npos) << ParagraphText(1);
    EXPECT_TRUE(ParagraphText(1).starts_with("delta ")) << ParagraphText(1);
    EXPECT_FALSE(Core().Flag(dwDropCaretShown));

    // A single Ctrl+Z must undo both the removal from the first line and the insertion into the
    // second.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ParagraphText(0), "alpha beta gamma");
    EXPECT_EQ(ParagraphText(1), "delta epsilon");
}

TEST_F(DocViewMouseSequenceTest, ACornerHandleResizesThePictureInOneUndoableStep)
{
    TDocObject& picture = AddPicture();
    TParagraphBuilder(*doc.Par(0)).Text("a").Tag(tkPicture, picture.Id).Text("b").End();
    doc.Par(0)->Format = DefaultParFormat();
    Show();
    doc.SetSelection(0, 1, 0, 2, 0);
    ASSERT_TRUE(doc.IsObjectSelected());

    // The bottom right handle, found as the pointer would find it.
    QPoint handle;
    // At adds 2 pixels to the caret's x, so 46 more reaches about the middle of the 96-pixel
    // picture.
    const QPoint centre = At(0, 1) + QPoint(46, 0);
    const TPixelRect shown = Core().HitTestAt({ centre.x(), centre.y() }).ObjectRect;
    // Scans a small square just inside the picture's bottom right corner, row by row, and keeps
    // the first point the hit test calls that handle.
    for (int dy = -8; dy <= 2 && handle.isNull(); ++dy) {
        for (int dx = -8; dx <= 2 && handle.isNull(); ++dx) {
            const TPixelPoint at { shown.Right + dx, shown.Bottom + dy };
            if (Core().HitTestAt(at).ResizeHandle == TObjectResize::BottomRight)
                handle = QPoint(at.X, at.Y);
        }
    }
    ASSERT_FALSE(handle.isNull());

    const size_t steps = doc.History.size();
    Press(handle);
    EXPECT_TRUE(Core().Flag(dwResizingObject));
    // The picture is 96 x 48 pixels. Growing it by 48 x 24 gives 144 x 72, which is 150 % on both
    // axes.
    DragTo(handle, handle + QPoint(48, 24));
    EXPECT_TRUE(Core().ObjectResize.Drawn) << "the frame follows the pointer";
    Release(handle + QPoint(48, 24));
    EXPECT_FALSE(Core().ObjectResize.Drawn);
    EXPECT_EQ(picture.Format.HorzScale, 150);
    EXPECT_EQ(picture.Format.VertScale, 150);
    // The history grows by exactly one step, so the single Undo below must bring back 100 %.
    EXPECT_EQ(doc.History.size(), steps + 1);
    doc.Undo(true);
    EXPECT_EQ(picture.Format.HorzScale, 100);
    EXPECT_EQ(picture.Format.VertScale, 100);
}

TEST_F(DocViewMouseSequenceTest, ASelectionHeldBelowTheViewGrowsAsTheViewScrolls)
{
    ManyLines();
    Show();
    const QPoint start = At(0, 2);
    const QPoint below(300, view->height() + 40);
    Press(start);
    DragTo(start, below);
    // The pointer stays still below the view, so only the autoscroll timer can scroll. The wait
    // ends once 200 pixels have scrolled.
    ASSERT_TRUE(QTest::qWaitFor([this] { return doc.ScrollOrigin.Y >= 200; }));
    Release(below);
    ASSERT_TRUE(doc.HasSelection());
    const TTextRange& range = doc.Selection->Item(0);
    EXPECT_EQ(range.Start.Paragraph, 0);
    EXPECT_GT(range.End.Paragraph, 20) << "the selection followed the scrolled view";
    EXPECT_FALSE(Core().Flag(dwAutoscrollTimer));
}

} // namespace
