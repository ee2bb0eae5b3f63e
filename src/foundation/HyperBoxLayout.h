#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The markup of the hyperlink box: an 8-bit text with embedded control bytes.
namespace hbm {
inline constexpr uint8_t Link = 1;       // opens/closes an active link
inline constexpr uint8_t LinkTarget = 2; // 2 id[:param] 3, inside a link opening
inline constexpr uint8_t LinkTargetEnd = 3;
inline constexpr uint8_t LinkHint = 4;     // 4 hint 4, right after the 3
inline constexpr uint8_t InactiveLink = 5; // opens/closes a link shown as plain text
inline constexpr uint8_t CollapseBox = 6;
inline constexpr uint8_t ExpandBox = 7;
inline constexpr uint8_t CheckBox = 8;
inline constexpr uint8_t CheckedBox = 9;
inline constexpr uint8_t Bold = 11;
inline constexpr uint8_t TextColor = 12; // 12 digits 12
inline constexpr uint8_t LineBreak = 13;
inline constexpr uint8_t Grey = 14;
inline constexpr uint8_t BackColor = 15; // 15 digits 15, for the lines that start after it
inline constexpr uint8_t Rule = 16;
inline constexpr uint8_t Picture = 17; // 17 glyph number 17
inline constexpr uint8_t Swatch = 18;  // 18 colour 18
inline constexpr uint8_t Indent1 = 19;
inline constexpr uint8_t Indent2 = 20;
inline constexpr uint8_t Centered = 21;
inline constexpr uint8_t NoBreakSpace = 160;
inline constexpr int32_t GreyColor = 0xA0A0A0;
inline constexpr int32_t LeftMargin = 8;
inline constexpr int32_t TopMargin = 4;
inline constexpr int32_t Indent1Width = 12;
inline constexpr int32_t Indent2Width = 22;
} // namespace hbm

// A name taken from a document, fit to stand in markup: bytes below 32 would be read as
// markup commands (a style named with byte 1 would open a link), so they are left out.
std::string HyperBoxPlainText(std::string_view name);

// The commands of a report box's pop-up menu ("HYPERBOX"): every category expanded, or
// every category collapsed.
inline constexpr int32_t HyperBoxExpandAllCommand = 6590;
inline constexpr int32_t HyperBoxCollapseAllCommand = 6591;

// The markup of one link: its opening, id and visible text (which may be a glyph code).
std::string MakeHyperBoxLink(int32_t id, std::string_view text);
// A link of two numbers, "id:argument" (an action and what it acts on).
std::string MakeHyperBoxLink(int32_t id, int32_t argument, std::string_view text);

// The index of the byte `closing` that ends a run starting at `from`, or the end of the text
// when the run is not closed.
int32_t HyperBoxRunEnd(std::string_view markup, int32_t from, uint8_t closing);

// The decimal number of a markup run ("123"), saturating; 0 when there are no digits.
int32_t HyperBoxNumber(std::string_view digits);

struct THyperBoxState
{
    bool Bold { false };
    int32_t TextColor { 0 };
    int32_t BackColor { 0 };
    bool Indent1 { false };
    bool Indent2 { false };
    bool Centered { false };

    int32_t IndentWidth() const;
    bool operator==(const THyperBoxState&) const = default;
};

// Positions are byte indexes into the markup, counting from 0.
struct THyperBoxLine
{
    int32_t StartPos { 0 };
    int32_t ByteCount { 0 };
    std::vector<int32_t> CharWidths; // one per byte; 0 for control bytes
    int32_t LineWidth { 0 };         // pixels used, indent included
    THyperBoxState StartState;
};

struct THyperBoxHLink
{
    bool Inactive { false };
    int32_t StartPos { 0 }; // the opening byte
    int32_t EndPos { 0 };   // the closing byte
    int32_t LinkId { 0 };
    int32_t LinkParam { 0 };
    std::string LinkHint;
};

// What the layout needs to know of the box's font and pictures.
struct THyperBoxMetrics
{
    std::function<int32_t(uint8_t ch, bool bold)> CharWidth; // 160 is asked as 32
    int32_t ExpandBoxWidth { 13 };                           // the 9-pixel box and its gap
    int32_t CheckBoxWidth { 16 };
    int32_t PictureWidth { 16 }; // pictures and swatches reserve this
};

// Where a link is drawn: its colour and whether it is underlined.
struct THyperBoxLinkLook
{
    int32_t Color { 0 };
    bool Underline { false };
};

// The lines and links of a hyperlink box's markup: wrapping, scrolling and hit testing,
// without a display.
class THyperBoxLayout
{
public:
    // Lays the markup out for a box of the given inner width (the box width less the
    // margins); when more lines come out than are visible, lays out again beside the scroll
    // bar and clamps topLine. Returns whether the scroll bar is needed.
    bool LayoutText(std::string_view markup, int32_t width, int32_t scrollBarWidth,
                    int32_t visibleLines, int32_t& topLine);

    void BuildLines(std::string_view markup, int32_t width);
    void BuildLinks(std::string_view markup);

    // The last link with StartPos <= position < EndPos, or null.
    const THyperBoxHLink* LinkAt(int32_t position) const;
    // The link under a point of the box, or null.
    const THyperBoxHLink* LinkAtPoint(int32_t x, int32_t y, int32_t topLine,
                                      int32_t visibleLines) const;
    // The left edge of a line's first byte in the box.
    int32_t LineLeft(const THyperBoxLine& line) const;

    // The look of text at a position: for an active link red while it is pressed, or hot
    // while nothing else is pressed, else blue, and underlined when hot and nothing else is
    // pressed; outside links the state's colour.
    THyperBoxLinkLook LookAt(int32_t position, int32_t textColor, const THyperBoxHLink* hot,
                             const THyperBoxHLink* pressed) const;

    THyperBoxMetrics Metrics;
    int32_t BackgroundColor { 0 };
    int32_t LineHeight { 13 };

    std::vector<THyperBoxLine> Lines;
    std::vector<THyperBoxHLink> Links;
    int32_t LayoutWidth { 0 };

private:
    THyperBoxLine LayoutLine(std::string_view markup, int32_t start, int32_t maxWidth,
                             THyperBoxState& state) const;
};
