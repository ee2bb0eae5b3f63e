#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TBox;
class TField;
class TPar;

// Bits of TLine::Flags.
enum TLineFlag : uint8_t
{
    lfHyphenated = 0x01,    // ends at an automatic hyphenation point: a hyphen is drawn there
    lfPaintingLabel = 0x02, // set while the line painter draws the line
    lfFittedObject = 0x04,  // holds an object scaled to fit the text area
    lfHorzRule = 0x08,      // holds a horizontal rule, alone on its line
    lfPaintState = 0x10,    // painting state, set when the line is taken from the pool
    lfHighlight = 0x20,     // some run of the line has a highlight colour
};

// The layout key of a line whose zoom widths are stale.
inline constexpr int32_t StaleLayoutKey = INT32_MIN;

// One formatted line of a paragraph: the positions and stream bytes it covers, the x
// of each position and the line's metrics. Line layout fills it in layout units
// (eighths of a layout pixel); finishing it turns ascent, descent and height into
// layout pixels. The positions are FirstPosition .. FirstPosition + Count - 1 of the
// paragraph, and its stream window starts where the previous line's ended.
class TLine
{
public:
    TLine() = default;
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    // The x at the left of position i; i == Count gives the x after the last one.
    int32_t Boundary(int32_t i) const { return Boundaries[i]; }
    int32_t LastBoundary() const { return Boundaries[Count]; }
    // Makes room for n boundaries, keeping those there are.
    void ReserveBoundaries(int32_t n)
    {
        if (n > BoundariesCapacity)
            GrowBoundaries(n);
    }
    // Frees the zoom widths; with FreeBoundaries::Yes the boundaries too.
    enum class FreeBoundaries
    {
        No,
        Yes
    };
    void FreeBuffers(FreeBoundaries boundaries);
    // Brings ZoomWidths and Left up to date for the document's current zoom by
    // measuring the line again at the zoom; nothing when LayoutKey is current. The
    // line's layout values stay as they are (LineZoom.cpp).
    void Measure();
    // What line layout found for the tab at position i of the line, alignment + 16 * leader,
    // kept for painting; 0 where layout met no tab.
    void SetTabLook(int32_t i, uint8_t look);
    uint8_t TabLook(int32_t i) const
    {
        const auto at = static_cast<size_t>(i);
        return i >= 0 && at < m_tabLooks.size() ? m_tabLooks[at] : 0;
    }

    int32_t Left { 0 };       // layout pixels at the zoom, written by the zoom pass
    int32_t TextAscent { 0 }; // largest font ascent of the text, vertical offsets left out
    // Only in lines of a list-label paragraph: copies of this line's ascent, text ascent
    // and raw ascent, which the owner paragraph's first line takes over.
    int32_t LabelAscent { 0 };
    int32_t LabelTextAscent { 0 };
    int32_t LabelRawAscent { 0 };
    std::unique_ptr<int32_t[]> ZoomWidths; // device pixels per position at the zoom
    int32_t ZoomWidthsCapacity { 0 };      // entries
    // Horizontal zoom * 65536 + vertical zoom of the pass that filled the zoom widths.
    int32_t LayoutKey { StaleLayoutKey };
    int32_t Reserved { 0 };
    TPar* Paragraph { nullptr };
    // Byte offset in the document's character-format cache of the format in effect at
    // the line's first item.
    int32_t StartFormat { 0 };
    int32_t AvailableWidth { 0 }; // layout units, set by the caller before building
    int32_t Ascent { 0 };
    int32_t Descent { 0 };
    int32_t RawAscent { 0 }; // the ascent in layout units, kept when finishing converts it
    int32_t StreamOffset { 0 };
    int32_t StreamLength { 0 };
    int32_t Height { 0 }; // layout pixels, spacing included
    int32_t Top { 0 };    // twips within the box, written by placement
    int32_t FirstPosition { 0 };
    int32_t Count { 0 };
    TBox* Box { nullptr }; // the box that holds the line; nullptr when not placed
    int32_t IndexInParagraph { 0 };
    int32_t IndexInBox { 0 };
    // The last note reference fields whose end lies on the line.
    TField* FootnoteReference { nullptr };
    TField* EndnoteReference { nullptr };
    uint8_t Flags { 0 };
    // Count + 1 entries are valid.
    std::unique_ptr<int32_t[]> Boundaries;
    int32_t BoundariesCapacity { 0 }; // entries

private:
    void GrowBoundaries(int32_t n);

    std::vector<uint8_t> m_tabLooks; // by position; only the tabs' entries mean anything
};
