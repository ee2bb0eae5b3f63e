/*
 * Tests presses of the left button through WMLButtonDown on laid-out text, tools, headers and
 * footers, pictures and tables. The fixture turns view pixels into window points, advancing the
 * tick by 1000 for each press, and EndGesture clears the flags and click state that a release
 * would otherwise reset. Each test checks the selection ranges, the caret, the tracking flags,
 * mouse capture and gesture state such as ObjectResize and TableDrag. Edit options are global, so
 * the fixture saves their flags on construction and restores them on destruction. Tests that
 * install a main form, command manager or active document clear them again before their locals go
 * out of scope.
 */
#include "DocFormCoreFixture.h"
#include "commands/CommandManager.h"
#include "documents/DocDispatcher.h"
#include "layout/BoxQueries.h"
#include "layout/LineGeometry.h"
#include "layout/Page.h"
#include "model/CaretGeometry.h"
#include "model/CompoundFragment.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "support/LinkTestDoubles.h"
#include "support/TableBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Presses of the left button at points of laid-out text, given in view pixels.
class DocFormClicksTest : public DocFormCoreTest
{
protected:
    DocFormClicksTest()
    {
        // The saved flags are restored by the destructor, since GetOptions() is shared by every
        // test.
        m_savedEditFlags = GetOptions().Edit.Flags;
        SetEditFlag(TEditOptions::efSelWholeWords, false);
        SetEditFlag(TEditOptions::efDragAndDrop, true);
        SetPageSize(600, 300);
    }
    ~DocFormClicksTest() override { GetOptions().Edit.Flags = m_savedEditFlags; }

    static void SetEditFlag(uint16_t flag, bool on)
    {
        uint16_t& flags = GetOptions().Edit.Flags;
        // ~flag is computed as an int, so it is cast back to 16 bits before the mask; for flag
        // 0x0004 the mask is 0xFFFB.
        flags = on ? flags | flag : flags & static_cast<uint16_t>(~flag);
    }
    void Lay()
    {
        // Pagination must run before ArrangePages so pages exist to be placed.
        PaginateAll();
        doc.ArrangePages();
    }
    TLine& LineOf(int32_t paragraph, int32_t index = 0)
    {
        return *doc.Par(paragraph)->Lines[static_cast<size_t>(index)];
    }
    int32_t X(int32_t paragraph, int32_t i) { return LineViewX(LineOf(paragraph), i); }
    // 3 pixels below the line's top, so the point falls inside the first line.
    int32_t MidY(int32_t paragraph) { return LineViewTop(LineOf(paragraph)) + 3; }

    // A press at the view point; each comes a second after the one before.
    TMouseInput At(int32_t viewX, int32_t viewY, uint8_t keys = 0)
    {
        TMouseInput mouse;
        // View to window: subtract the scroll origin and add the view rectangle's top left; view x
        // 100 with scroll origin 40 and ViewRect.Left 10 gives 70.
        mouse.Point = { viewX - doc.ScrollOrigin.X + doc.ViewRect.Left,
                        viewY - doc.ScrollOrigin.Y + doc.ViewRect.Top };
        // The screen point is the window point shifted by (200, 100), which lets tests compare it
        // with Click.DownScreenPoint.
        mouse.ScreenPoint = { mouse.Point.X + 200, mouse.Point.Y + 100 };
        mouse.Keys = keys;
        // Ticks run 101000, 102000, and so on, one second apart.
        m_tick += 1000;
        mouse.Tick = m_tick;
        return mouse;
    }
    void Press(const TMouseInput& mouse) { Core().WMLButtonDown(mouse); }
    // The press follows a double click at once.
    void TriplePress(const TMouseInput& mouse)
    {
        // 100 ms before the press, so the press is taken as the third of a triple click.
        Core().Click.LastDoubleClick = mouse.Tick - 100;
        Press(mouse);
    }
    // What the release's cancelling of the mode leaves: a fresh start for the next press.
    void EndGesture()
    {
        Core().Flags = 0;
        Core().Click = TMouseClick {};
    }
    uint32_t TrackingFlags() const
    {
        // Only gesture flags are compared, so other flags the press may set do not affect the
        // expectations.
        return window.Core.Flags & (dwSelecting | dwPendingDrag | dwPlainClick | dwDragCopies |
                                    dwResizingObject | dwDraggingTable | dwLinkClickPending);
    }
    std::string Ranges() const { return SelectionRanges(doc); }
    void Select(int32_t paragraph, int32_t from, int32_t to)
    {
        doc.SetSelection(paragraph, from, paragraph, to, 0);
        doc.SetCursorPos(paragraph, to, 0, 0);
    }

private:
    uint16_t m_savedEditFlags { 0 };
    // The starting tick; At adds 1000 before each use.
    int64_t m_tick { 100000 };
};

// "One two. Three four five. Six." and a second paragraph.
constexpr const char* Sentences = "One two. Three four five. Six.";

TEST_F(DocFormClicksTest, TextPressesByKeysAndWhatLiesUnderThem)
{
    AddText(Sentences);
    AddText("second");
    Lay();
    struct TCase
    {
        const char* What;
        int32_t SelectFrom; // -1: a caret at offset 2
        int32_t SelectTo;
        int32_t Offset; // the boundary pressed; -1: left of the line, in the bar
        uint8_t Keys;
        bool Triple;
        const char* Selection;
        const char* Caret;
        uint32_t Flags;
        uint8_t Unit;
    };
    // In "One two. Three four five. Six." the second sentence starts at 9 and ends at 25, so a
    // Ctrl press at 16 selects 0:9-0:25. A press 20 pixels left of the line lands in the selection
    // bar.
    const TCase cases[] = {
        { "a press places the caret", -1, 0, 5, 0, false, "none", "0:5", dwSelecting,
          suCharacters },
        { "Shift extends from the caret", -1, 0, 12, skShift, false, "0:2-0:12", "0:12", 0,
          suCharacters },
        { "Ctrl selects the sentence", -1, 0, 16, skCtrl, false, "0:9-0:25", "0:9", dwSelecting,
          suSentences },
        { "the bar selects the line", -1, 0, -1, 0, false, "0:0-0:31", "0:0", dwSelecting,
          suLines },
        { "a triple press in the bar selects the story", -1, 0, -1, 0, true, "0:0-1:7", "0:0", 0,
          suCharacters },
        { "Ctrl in the bar without a selection selects the story", -1, 0, -1, skCtrl, false,
          "0:0-1:7", "0:0", 0, suCharacters },
        { "on the selection a drag may follow", 4, 7, 5, 0, false, "0:4-0:7", "0:5",
          dwPendingDrag | dwPlainClick, suCharacters },
        { "Ctrl on the selection would copy", 4, 7, 5, skCtrl, false, "0:4-0:7", "0:5",
          dwPendingDrag | dwDragCopies, suCharacters },
        { "a triple press on the selection takes the paragraph", 4, 7, 5, 0, true, "0:0-0:31",
          "0:0", dwSelecting, suParagraphs },
        { "Ctrl elsewhere starts another range", 0, 3, 12, skCtrl, false, "0:0-0:3", "0:12",
          dwSelecting, suCharacters },
        { "a press off the selection ends it", 4, 7, 12, 0, false, "none", "0:12", dwSelecting,
          suCharacters },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case starts from a fresh gesture, with the caret or selection set below.
        EndGesture();
        // The unit is reset so a case that selects by characters cannot pass on a value left by
        // the case before.
        Core().WordExtension.Unit = suCharacters;
        if (c.SelectFrom < 0)
            doc.SetCursorPos(0, 2, 0, TDoc::scRemoveSelection);
        else
            Select(0, c.SelectFrom, c.SelectTo);
        // Offset -1 puts the press 20 pixels left of the line's first boundary.
        const int32_t x = c.Offset < 0 ? X(0, 0) - 20 : X(0, c.Offset);
        const TMouseInput mouse = At(x, MidY(0), c.Keys);
        // Captures is read before the press so any case that starts tracking must raise it.
        const int captures = host.Captures;
        c.Triple ? TriplePress(mouse) : Press(mouse);
        EXPECT_EQ(Ranges(), c.Selection);
        EXPECT_EQ(CaretText(), c.Caret);
        EXPECT_EQ(TrackingFlags(), c.Flags);
        // The extension unit is only meaningful while a selecting gesture is active.
        if (c.Flags & dwSelecting) {
            EXPECT_EQ(Core().WordExtension.Unit, c.Unit);
        }
        if (c.Flags != 0) {
            EXPECT_GT(host.Captures, captures) << "the window holds the mouse";
        }
        if (c.Flags & dwPendingDrag) {
            // A possible drag keeps the screen point of the press to measure the drag distance
            // from.
            EXPECT_EQ(Core().Click.DownScreenPoint, mouse.ScreenPoint);
        }
    }

    // A plain press keeps its position for the extension, the anchor there.
    EndGesture();
    Press(At(X(0, 20), MidY(0)));
    // The press's position is kept in Click for later extension, and the anchor is set to the same
    // offset 20.
    EXPECT_EQ(Core().Click.Position.Offset, 20);
    EXPECT_EQ(doc.Anchor.Offset, 20);

    // Without drag and drop a press on one selected range only places the caret.
    EndGesture();
    // With drag and drop off, a press on the selection no longer waits for a drag.
    SetEditFlag(TEditOptions::efDragAndDrop, false);
    Select(0, 4, 7);
    Press(At(X(0, 5), MidY(0)));
    EXPECT_EQ(Ranges(), "none");
    EXPECT_EQ(CaretText(), "0:5");
    EXPECT_EQ(TrackingFlags(), 0u);
}

// A Spotlight scroll left pending waits for the release: the press drops it, and the
// caret it places is the user's only while it runs.
TEST_F(DocFormClicksTest, APressDropsAPendingSpotlightScroll)
{
    AddText(Sentences);
    Lay();
    // Set as if a Spotlight scroll were waiting for this release.
    doc.SetFlag(dfSpotlightScrollPending, true);
    Press(At(X(0, 5), MidY(0)));
    EXPECT_FALSE(doc.Flag(dfSpotlightScrollPending));
    EXPECT_FALSE(doc.Flag(dfUserPlacedCaret));
    EXPECT_EQ(CaretText(), "0:5");
}

TEST_F(DocFormClicksTest, TriplePressNeedsTheDoubleClickTime)
{
    AddText(Sentences);
    Lay();
    Select(0, 4, 7);
    TMouseInput mouse = At(X(0, 5), MidY(0));
    // One millisecond past the double-click time, so the press is an ordinary one on the
    // selection.
    Core().Click.LastDoubleClick = mouse.Tick - host.DoubleClickTime() - 1;
    Press(mouse);
    EXPECT_EQ(Ranges(), "0:4-0:7") << "too late: a press on the selection";
    EXPECT_EQ(TrackingFlags(), dwPendingDrag | dwPlainClick);
}

TEST_F(DocFormClicksTest, CtrlPressOnAWebAddressOpensIt)
{
    // The test doubles record every address the press opens.
    TLinkTestDoubles links;
    TCommandManager commands;
    SetCommandManager(&commands);
    // The option is off, yet Ctrl still opens the address, so plain web addresses do not depend on
    // it.
    SetEditFlag(TEditOptions::efCtrlClickFollowsLinks, false);
    AddText("see www.example.com now");
    Lay();
    doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
    // One pixel right of boundary 8, the first character of the address.
    Press(At(X(0, 8) + 1, MidY(0), skCtrl));
    ASSERT_EQ(links.Opener.Opened.size(), 1u);
    EXPECT_EQ(links.Opener.Opened[0], u"http://www.example.com");
    EXPECT_EQ(Ranges(), "none");
    EXPECT_EQ(CaretText(), "0:8");

    // Without Ctrl the address is text like any other.
    EndGesture();
    Press(At(X(0, 8) + 1, MidY(0)));
    EXPECT_EQ(links.Opener.Opened.size(), 1u);
    EXPECT_TRUE(Core().Flag(dwSelecting));
    // The command manager is cleared because it points at a local of this test.
    SetCommandManager(nullptr);
}

// The main window's side: the mouse tool in use.
class TToolMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    // The core reads the active tool through MouseTool().
    uint8_t MouseTool() const override { return Tool; }

    uint8_t Tool { mtNormal };
};

TEST_F(DocFormClicksTest, ToolsActAtThePressOrLeaveItToTheText)
{
    TToolMainForm mainForm;
    SetMainForm(&mainForm);
    TCommandManager commands;
    SetCommandManager(&commands);
    SetActiveDoc(&doc);
    AddText(Sentences);
    Lay();
    struct TCase
    {
        const char* What;
        uint8_t Tool;
        uint8_t Keys;
        uint32_t Flags;
        const char* Caret;
        int32_t ZoomStep;
    };
    // The hand and the magnifier act at the press and leave the caret at 2; the format brush falls
    // through to text selection and places the caret at 5. With Shift, the magnifier raised
    // VertZoom by 100 here.
    const TCase cases[] = {
        { "the hand grabs the page", mtEasyHand, 0, dwHandPanning, "0:2", 0 },
        { "the magnifier zooms in by its step", mtMagnifier, skShift, 0, "0:2", 100 },
        { "the format brush selects as text", mtFormatBrush, 0, dwSelecting, "0:5", 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EndGesture();
        doc.SetCursorPos(0, 2, 0, TDoc::scRemoveSelection);
        mainForm.Tool = c.Tool;
        const int captures = host.Captures;
        const int32_t zoom = doc.VertZoom;
        Press(At(X(0, 5), MidY(0), c.Keys));
        EXPECT_EQ(Core().Flags & (dwHandPanning | dwSelecting), c.Flags);
        EXPECT_EQ(CaretText(), c.Caret);
        EXPECT_EQ(doc.VertZoom, zoom + c.ZoomStep);
        // The mouse is captured only when the press starts a tracked gesture.
        EXPECT_EQ(host.Captures > captures, c.Flags != 0);
    }
    // Cleared in reverse order of setup before the locals they point to are destroyed.
    SetActiveDoc(nullptr);
    SetCommandManager(nullptr);
    SetMainForm(nullptr);
}

// A header or footer container of the section over the paragraph, which holds text.
TField* AddHeaderFooter(TDoc& doc, TPar& paragraph, int32_t slot, const std::string& text)
{
    TParagraphBuilder(paragraph).Text(text).End();
    // The container is a field of kind fkHeaderFooter; FieldTable takes ownership and the raw
    // pointer stays valid while the table holds it.
    auto made = std::make_unique<TField>();
    made->Kind = fkHeaderFooter;
    TField* container = made.get();
    doc.FieldTable.Add(std::move(made));
    // The last section's slot refers to the container.
    doc.Sections.back()->HeadersFooters[slot] = container;
    // Searches the header and footer story from its first paragraph, so paragraph must lie in that
    // story.
    int32_t index = doc.StoryFirst(siHeadersFooters);
    while (doc.Par(index) != &paragraph)
        ++index;
    // The container's range spans the whole paragraph, from offset 0 to Length().
    MakeRange(index, 0, index, paragraph.Length(), container->Range);
    return container;
}

TEST_F(DocFormClicksTest, APressOnAnotherHeaderOrFooterMovesEditingThere)
{
    AddText("body text");
    TPar& headerText = Add(siHeadersFooters);
    TPar& footerText = Add(siHeadersFooters);
    TField* header = AddHeaderFooter(doc, headerText, hfHeader, "header");
    TField* footer = AddHeaderFooter(doc, footerText, hfFooter, "footer");
    Lay();
    TPage& page = *doc.Pages.front();
    // The footer is laid out first so its line can be found and a point taken on it.
    page.LayoutHeaderFooter(footer);
    const TLine* line = FirstLineInBoxTree(page.FooterBox, 0);
    ASSERT_NE(line, nullptr);
    // LineViewX takes a non-const line, hence the const_cast.
    const TMouseInput mouse = At(LineViewX(const_cast<TLine&>(*line), 2), LineViewTop(*line) + 3);
    doc.EditedHeaderFooter = header;
    doc.EditedPage = 0;
    // With the header edited and laid out, the hit test at the footer's point finds no paragraph,
    // which the assertion checks.
    page.LayoutHeaderFooter(header);
    ASSERT_EQ(Core().HitTestAt(mouse.Point).CaretPos.Paragraph, NoParagraph);

    Press(mouse);
    // The press on the other container switches editing to the footer on the same page and places
    // the caret in its story.
    EXPECT_EQ(doc.EditedHeaderFooter, footer);
    EXPECT_EQ(doc.EditedPage, 0);
    EXPECT_EQ(doc.StoryOfParagraph(doc.Caret.Paragraph), siHeadersFooters);
    // Cleared so later tests don't start inside a header.
    doc.EditedHeaderFooter = nullptr;
}

// --- Pictures ------------------------------------------------------------------------------

class DocFormPictureClickTest : public DocFormClicksTest
{
protected:
    // "a", a picture of 96 x 48 pixels, "b".
    DocFormPictureClickTest()
    {
        auto object = std::make_unique<TDocObject>(&doc);
        // With 1440 by 720 units shown as 96 by 48 pixels, one pixel is 15 units here.
        object->Format.Width = 1440;
        object->Format.Height = 720;
        picture = object.get();
        doc.ObjectTable.Add(std::move(object));
        // The picture sits at offset 1, between "a" and "b", so selecting it alone gives 0:1-0:2.
        TParagraphBuilder(Add()).Text("a").Tag(tkPicture, picture->Id).Text("b").End();
        Lay();
    }
    TPixelRect PictureRect()
    {
        const int32_t top = LineViewTop(LineOf(0));
        const int32_t height = LineHeightPixels(LineOf(0));
        // 40 pixels right of boundary 1 at mid line lies inside the 96-pixel-wide picture.
        TDocHitInfo hit = Core().HitTestAt(At(X(0, 1) + 40, top + height / 2).Point);
        return hit.ObjectRect;
    }

    TDocObject* picture { nullptr };
};

TEST_F(DocFormPictureClickTest, APressSelectsThePictureAndAHandleResizesItWithoutAJump)
{
    const TPixelRect rect = PictureRect();
    ASSERT_EQ(rect.Width(), 96);
    Press(At(rect.Left + 40, rect.Top + 20));
    EXPECT_EQ(Ranges(), "0:1-0:2") << "a picture not selected is selected alone";
    EXPECT_EQ(CaretText(), "0:1");

    struct TCase
    {
        const char* What;
        int32_t X;
        int32_t Y;
        uint8_t Handle;
        int32_t Dx; // the move after the press; corners keep the ratio 2:1
        int32_t Dy;
        TPixelRect Frame;
    };
    // Handle 8 is the bottom right corner, handle 1 the top left and handle 5 the right side.
    // Corners follow a 20 by 10 move, which keeps the 2:1 ratio, while the side handle ignores the
    // vertical 7.
    const TCase cases[] = {
        { "bottom right",
          rect.Right - 2,
          rect.Bottom - 2,
          8,
          20,
          10,
          { rect.Left, rect.Top, rect.Right + 20, rect.Bottom + 10 } },
        { "top left",
          rect.Left + 1,
          rect.Top + 1,
          1,
          -20,
          -10,
          { rect.Left - 20, rect.Top - 10, rect.Right, rect.Bottom } },
        { "right side",
          rect.Right - 2,
          (rect.Top + rect.Bottom) / 2 - 3,
          5,
          30,
          7,
          { rect.Left, rect.Top, rect.Right + 30, rect.Bottom } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EndGesture();
        // Each handle press needs the picture already selected.
        doc.SetSelection(0, 1, 0, 2, 0);
        const TMouseInput mouse = At(c.X, c.Y);
        Press(mouse);
        ASSERT_TRUE(Core().Flag(dwResizingObject));
        const TObjectResize& resize = Core().ObjectResize;
        EXPECT_EQ(resize.Handle, c.Handle);
        EXPECT_EQ(resize.Object, picture);
        EXPECT_TRUE(resize.Drawn);
        EXPECT_EQ(resize.MinWidth, 5);
        // The limits are ten times the picture's size, 96 and 48 pixels, with a minimum width of
        // 5.
        EXPECT_EQ(resize.MaxWidth, 960);
        EXPECT_EQ(resize.MaxHeight, 480);
        // The first move at the press's point leaves the frame on the picture.
        Core().UpdateObjectResize(mouse.Point.X, mouse.Point.Y);
        // Updating at the press point itself must not move the frame, even though the press was a
        // few pixels inside the edge.
        EXPECT_EQ(resize.Frame, rect);
        Core().UpdateObjectResize(mouse.Point.X + c.Dx, mouse.Point.Y + c.Dy);
        EXPECT_EQ(resize.Frame, c.Frame);
        EXPECT_EQ(Ranges(), "0:1-0:2");
    }
}

// --- Tables --------------------------------------------------------------------------------

class DocFormTableClickTest : public DocFormClicksTest
{
protected:
    // before, a1, b1, row end, a2, b2, row end, after; rows indented half an inch, so that
    // the row selection zone lies left of them.
    void LayIndentedTable()
    {
        // Rows are indented by 720, which leaves room left of the cells for the row selection
        // zone.
        AddTableBetweenParagraphs(720);
        Lay();
        doc.Paint(nullptr, nullptr); // places the table's handles
        // The first cells of the rows hold paragraphs 1 and 4.
        a1 = FindBoxAncestorCell(LineOf(1).Box);
        a2 = FindBoxAncestorCell(LineOf(4).Box);
        box = FindBoxAncestorTable(a1);
        // Set from the laid-out box so that hit testing can see the table's zones and handles.
        doc.CurrentTableBox = box;
    }
    TPoint Origin(TCellBox* cell) { return BoxToViewOrigin(cell, {}); }
    size_t RowCount()
    {
        std::vector<TTableRow*> rows;
        // Counts the rows of the table that holds paragraph 1.
        doc.GetTableRowsOf(1, rows);
        return rows.size();
    }

    TCellBox* a1 { nullptr };
    TCellBox* a2 { nullptr };
    TTableBox* box { nullptr };
};

TEST_F(DocFormTableClickTest, ZonesSelectCellsColumnsRowsAndTheTable)
{
    LayIndentedTable();
    ASSERT_TRUE(a1 && a2 && box);
    const TPoint o1 = Origin(a1);
    const TPoint o2 = Origin(a2);
    const int32_t w = a1->PixelRect.Width();
    const int32_t h = a1->PixelRect.Height();
    struct TCase
    {
        const char* What;
        int32_t X;
        int32_t Y;
        bool Triple;
        const char* Selection;
        uint8_t Unit;
        TCellBox* AnchorCell;
    };
    // Presses 3 pixels inside a cell pick the cell, 2 pixels below a cell's top pick the column,
    // and 20 pixels left of a row pick the row. A triple press takes the table (1:0-6:1) from a
    // cell and the story (0:0-7:6) from the row zone; neither keeps an anchor cell or a selecting
    // gesture.
    const TCase cases[] = {
        { "cell zone", o2.X + 3, o2.Y + h / 2, false, "4:0-4:3", suCells, a2 },
        { "column zone", o1.X + w / 2, o1.Y + 2, false, "1:0-1:3 4:0-4:3", suColumns, a1 },
        { "row zone", o2.X - 20, o2.Y + h / 2, false, "4:0-6:1", suRows, a2 },
        { "cell zone, triple", o1.X + 3, o1.Y + h / 2, true, "1:0-6:1", suCharacters, a1 },
        { "row zone, triple: the story", o2.X - 20, o2.Y + h / 2, true, "0:0-7:6", suCharacters,
          nullptr },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EndGesture();
        Core().WordExtension.Unit = suCharacters;
        doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
        const TMouseInput mouse = At(c.X, c.Y);
        c.Triple ? TriplePress(mouse) : Press(mouse);
        EXPECT_EQ(Ranges(), c.Selection);
        EXPECT_EQ(Core().WordExtension.Unit, c.Unit);
        EXPECT_EQ(Core().Click.AnchorCell, c.AnchorCell);
        EXPECT_EQ(Core().Flag(dwSelecting), c.AnchorCell != nullptr);
        if (c.AnchorCell) {
            // The anchor is put where the first selected range starts.
            EXPECT_EQ(doc.Anchor.Paragraph, doc.Selection->Item(0).Start.Paragraph);
        }
    }
}

TEST_F(DocFormTableClickTest, CtrlTogglesCellsInTheSelection)
{
    LayIndentedTable();
    const TPoint o1 = Origin(a1);
    const TPoint o2 = Origin(a2);
    const int32_t h = a1->PixelRect.Height();
    // A plain press in a1's cell zone selects that cell alone.
    Press(At(o1.X + 3, o1.Y + h / 2));
    EXPECT_EQ(Ranges(), "1:0-1:3");
    EndGesture();
    Press(At(o2.X + 3, o2.Y + h / 2, skCtrl));
    EXPECT_EQ(Ranges(), "1:0-1:3 4:0-4:3") << "added";
    EXPECT_TRUE(Core().Flag(dwSelecting));
    EndGesture();
    Press(At(o1.X + 3, o1.Y + h / 2, skCtrl));
    EXPECT_EQ(Ranges(), "4:0-4:3") << "taken out";
    // Once a1 is taken out, the press has no range to draw out, so no selecting gesture starts.
    EXPECT_FALSE(Core().Flag(dwSelecting)) << "nothing to draw out";
}

TEST_F(DocFormTableClickTest, HandlesStartTheDragAtTheGrabbedCorner)
{
    LayIndentedTable();
    const TPoint page = BoxToViewOrigin(box->Page, {});
    const TPixelRect extent = TableViewRect(box);
    struct TCase
    {
        const char* What;
        TBoxRect Handle;
        TPixelPoint Corner;
    };
    // The move handle grabs the table's top left corner and the resize handle its bottom right.
    const TCase cases[] = {
        { "move", box->MoveHandle, { extent.Left, extent.Top } },
        { "resize", box->ResizeHandle, { extent.Right, extent.Bottom } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EndGesture();
        // Handles are kept in page coordinates, so the page's view origin is added.
        const TMouseInput mouse = At(page.X + c.Handle.Left + 1, page.Y + c.Handle.Top + 1);
        const int captures = host.Captures;
        Press(mouse);
        ASSERT_TRUE(Core().Flag(dwDraggingTable));
        EXPECT_GT(host.Captures, captures);
        EXPECT_EQ(Core().TableDrag.Start, c.Corner);
        EXPECT_EQ(Core().TableDrag.Guide, c.Corner) << "the guide stands on the table";
        // Ends the drag feedback so the next case starts without a drag in progress.
        Core().CancelDragFeedback();
    }
}

TEST_F(DocFormTableClickTest, InsertionMarkersInsertRowsAndColumns)
{
    LayIndentedTable();
    const TPoint o1 = Origin(a1);
    const TPoint o2 = Origin(a2);

    // The marker at a2's top: a row above a2, like a2.
    Press(At(o2.X, o2.Y + 1));
    // A row inserted above a2 puts new empty cells at paragraphs 4 to 6 and moves a2 from 4 to 7.
    EXPECT_EQ(RowCount(), 3u);
    EXPECT_EQ(doc.Par(4)->Length(), 1) << "an empty cell";
    EXPECT_EQ(doc.Par(7)->Length(), 3) << "a2 moved down";
    EXPECT_EQ(Core().ShownTableMarker().Kind, 1);
    EXPECT_EQ(doc.TableInsertion.Kind, 0) << "the request served this press only";

    // The marker below the table: a row after the last.
    Lay();
    doc.Paint(nullptr, nullptr);
    a2 = FindBoxAncestorCell(LineOf(7).Box);
    doc.CurrentTableBox = FindBoxAncestorTable(a2);
    const TPoint last = Origin(a2);
    EndGesture();
    // One pixel left of the last row's cell, at its bottom, is the marker below the table.
    Press(At(last.X - 1, last.Y + a2->PixelRect.Height()));
    EXPECT_EQ(RowCount(), 4u);
    // The new row takes paragraphs 10 to 12, which pushes "after" from 10 to 13.
    EXPECT_EQ(doc.Par(10)->Length(), 1) << "an empty cell";
    EXPECT_EQ(doc.Par(13)->Length(), 6) << "after";

    // The marker at the column boundary between a1 and b1: a third column.
    Lay();
    doc.Paint(nullptr, nullptr);
    a1 = FindBoxAncestorCell(LineOf(1).Box);
    doc.CurrentTableBox = FindBoxAncestorTable(a1);
    EndGesture();
    Press(At(o1.X + a1->PixelRect.Width(), Origin(a1).Y));
    EXPECT_EQ(doc.GetTableRow(1)->CellCount, 3);
    // A successful insertion shows no message.
    EXPECT_TRUE(Messages.empty());
}

TEST_F(DocFormTableClickTest, AColumnMarkerOnAFullRowIsRefused)
{
    AddText("before");
    TTableBuilder table(doc);
    // A single row with the maximum number of cells, each holding empty text.
    const std::vector<std::vector<std::string>> cells(MaxTableCells,
                                                      std::vector<std::string> { "" });
    table.Row(cells, 90);
    table.Text("after");
    doc.SetFlag(dfSectionBoundsDirty, true);
    Lay();
    doc.Paint(nullptr, nullptr);
    TCellBox* first = FindBoxAncestorCell(LineOf(1).Box);
    ASSERT_NE(first, nullptr);
    doc.CurrentTableBox = FindBoxAncestorTable(first);
    const TPoint origin = Origin(first);
    const TMouseInput mouse = At(origin.X + first->PixelRect.Width(), origin.Y);
    // Marker kind 2 is the column marker at the first cell's right edge.
    ASSERT_EQ(Core().HitTestAt(mouse.Point).Marker.Kind, 2);
    const int32_t paragraphs = doc.ParCount();
    Press(mouse);
    EXPECT_EQ(doc.ParCount(), paragraphs);
    EXPECT_EQ(doc.GetTableRow(1)->CellCount, MaxTableCells);
    // The refusal leaves the paragraphs and the cell count unchanged and shows exactly one
    // message.
    EXPECT_EQ(Messages.size(), 1u) << "the refusal is shown";
}

} // namespace
