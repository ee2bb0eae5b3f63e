/*
 * Tests ArrangeFrame, which places the children of a client rectangle by their alignment, in
 * creation order. Each visible edge-aligned child takes its size from the side of the space still
 * free. The client child gets whatever is left, wherever it stands in the order. Hidden and
 * unaligned children get empty rectangles and take no room. Sizes larger than the free space, or
 * negative, are cut to what fits.
 */
#include "commands/FrameAlignment.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using A = TFrameAlign;

// Children in creation order, with one expected rectangle for each, in the same order.
struct TFrameCase
{
    std::string Name;
    std::vector<TFrameChild> Children;
    std::vector<TPixelRect> Expected;
};

bool Same(const TPixelRect& a, const TPixelRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// Formats a rectangle as "left,top-right,bottom" for failure messages.
std::string Show(const TPixelRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) +
           "," + std::to_string(r.Bottom);
}

} // namespace

// A 400 x 300 client area; the order of the children decides who stands outside whom.
TEST(FrameAlignmentTest, EdgesTakeTheirRoomInCreationOrderAndTheClientTheRest)
{
    // In the last case Top 250 takes rows 0 to 250, and Bottom asks for 100 but only 50 remain, so
    // it gets 250 to 300. Left's -5 leaves it zero wide at x 0 with no height left, and the client
    // ends up with the empty rectangle 0,250 to 400,250.
    const std::vector<TFrameCase> cases = {
        { "band over status bar around the document area",
          { { A::Top, 40 }, { A::Bottom, 20 }, { A::Client, 0 } },
          { { 0, 0, 400, 40 }, { 0, 280, 400, 300 }, { 0, 40, 400, 280 } } },
        { "a left bar made after the band stands below it",
          { { A::Top, 40 }, { A::Left, 100 }, { A::Client, 0 } },
          { { 0, 0, 400, 40 }, { 0, 40, 100, 300 }, { 100, 40, 400, 300 } } },
        { "a left bar made first spans the full height",
          { { A::Left, 100 }, { A::Top, 40 }, { A::Client, 0 } },
          { { 0, 0, 100, 300 }, { 100, 0, 400, 40 }, { 100, 40, 400, 300 } } },
        { "the client made before the bars still gets only what they leave",
          { { A::Client, 0 }, { A::Right, 50 }, { A::Bottom, 20 } },
          { { 0, 0, 350, 280 }, { 350, 0, 400, 300 }, { 0, 280, 350, 300 } } },
        { "a hidden bar gives its room to the document area",
          { { A::Bottom, 20, false }, { A::Client, 0 } },
          { {}, { 0, 0, 400, 300 } } },
        { "an unaligned child is left alone and takes no room",
          { { A::None, 40 }, { A::Client, 0 } },
          { {}, { 0, 0, 400, 300 } } },
        { "bars asking for more than there is get what is left",
          { { A::Top, 250 }, { A::Bottom, 100 }, { A::Left, -5 }, { A::Client, 0 } },
          { { 0, 0, 400, 250 }, { 0, 250, 400, 300 }, { 0, 250, 0, 250 }, { 0, 250, 400, 250 } } },
    };
    for (const TFrameCase& c : cases) {
        const std::vector<TPixelRect> rects = ArrangeFrame({ 0, 0, 400, 300 }, c.Children);
        // Asserted first so the index loop below never reads past either vector.
        ASSERT_EQ(rects.size(), c.Expected.size()) << c.Name;
        for (size_t i = 0; i < rects.size(); ++i)
            EXPECT_TRUE(Same(rects[i], c.Expected[i]))
                << c.Name << ": child " << i << " at " << Show(rects[i]);
    }
}
