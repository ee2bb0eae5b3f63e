#pragma once

#include "DocFormCoreFixture.h"
#include "SelectionRanges.h"
#include "foundation/Options.h"
#include "layout/Line.h"
#include "model/CaretGeometry.h"
#include "model/CompoundFragment.h"
#include "model/Par.h"

#include <string>

// Moves of the pointer over laid-out text after the state a click leaves: the pointer's
// screen position lies 100 pixels right of and 50 below its client position.
class MouseMoveTest : public DocFormCoreTest
{
protected:
    static constexpr TPixelPoint ScreenOffset { 100, 50 };

    MouseMoveTest() : m_editFlags(GetOptions().Edit.Flags) {}
    ~MouseMoveTest() override { GetOptions().Edit.Flags = m_editFlags; }

    void Lay()
    {
        PaginateAll();
        doc.ArrangePages();
    }
    void SetEditOption(uint16_t option, bool on)
    {
        uint16_t& flags = GetOptions().Edit.Flags;
        flags = on ? flags | option : flags & static_cast<uint16_t>(~option);
    }
    // The client point just right of the caret place before the offset, halfway down the
    // line: the hit test gives that position back.
    TPixelPoint PointAt(int32_t paragraph, int32_t offset, int32_t line = 0)
    {
        doc.EnsureParagraphLaidOut(paragraph);
        TLine& shown = *doc.Par(paragraph)->Lines[static_cast<size_t>(line)];
        const int32_t x = LineViewX(shown, offset - shown.FirstPosition) + 1;
        const int32_t y = LineViewTop(shown) + 3;
        return { x - doc.ScrollOrigin.X + doc.ViewRect.Left,
                 y - doc.ScrollOrigin.Y + doc.ViewRect.Top };
    }
    static TMouseInput Move(TPixelPoint point, uint8_t keys = 0)
    {
        TMouseInput mouse;
        mouse.Point = point;
        mouse.ScreenPoint = { point.X + ScreenOffset.X, point.Y + ScreenOffset.Y };
        mouse.Keys = keys;
        mouse.LeftButton = true;
        return mouse;
    }
    // What a click in a selection unit leaves: the caret and anchor at the position,
    // nothing selected, the click position there too, and the selection running.
    void ClickToSelect(TTextPosition at, uint8_t unit)
    {
        doc.LocatePosition(at);
        doc.SetCursor(at, TDoc::scRemoveSelection);
        doc.Anchor = at;
        Core().Click.Position = at;
        Core().WordExtension.Unit = unit;
        Core().WordExtension.PreviousPointer = { NoParagraph, 0, 0, 0 };
        Core().Flags = dwSelecting;
    }
    std::string Ranges() const { return SelectionRanges(doc); }

private:
    uint16_t m_editFlags;
};
