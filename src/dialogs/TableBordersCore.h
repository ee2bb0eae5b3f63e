#pragma once

#include "dialogs/TableCellSet.h"
#include "foundation/Geometry.h"
#include "foundation/LongArrays.h"
#include "model/TableRow.h"
#include "platform/Region.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The rules of the Borders and Shading pages of the table dialog: which borders the cells
// of a scope show on the six edges of the preview, how a click, a preset or a paste
// changes them and their neighbours in the row copies, the preview's layout and hit
// strips, hints, and the cell shading.

// The edges of the preview: the four outside ones, then the inside horizontal edge
// between the rows and the inside vertical edge between the columns.
enum TTableEdge : uint8_t
{
    teLeft = 0,
    teTop = 1,
    teRight = 2,
    teBottom = 3,
    teInsideHorizontal = 4,
    teInsideVertical = 5,
};
inline constexpr int32_t TableEdgeCount = 6;
inline constexpr uint8_t NoTableEdge = 255;

// A set of edges: bit n for edge n.
using TEdgeMask = uint8_t;
inline constexpr TEdgeMask EdgeBit(int32_t edge)
{
    return static_cast<TEdgeMask>(1u << edge);
}
inline constexpr TEdgeMask AllEdges = 63;
inline constexpr TEdgeMask OutsideEdges = 15;
inline constexpr TEdgeMask InsideEdges = 48;

// The style of an edge record while it is collected and nobody has spoken yet; of a
// clipboard slot that holds nothing.
inline constexpr int32_t BorderStyleUndetermined = -1;
// The style of an edge record whose cells show different borders.
inline constexpr int32_t BorderStyleMixed = NotSet;

// What the scope shows on each edge, by TTableEdge.
using TEdgeRecords = std::array<TBorder, TableEdgeCount>;

// A cell's border on an outside edge; the opposite edge of one.
TBorder& CellBorder(TTableCell& cell, int32_t edge);
const TBorder& CellBorder(const TTableCell& cell, int32_t edge);
int32_t OppositeEdge(int32_t edge);
// An explicit "no border": style 255, no width, the automatic colour.
TBorder NoBorder();
// A single line of the width and colour.
TBorder SingleBorder(int32_t width, int32_t color);
// A record that shows a border of its own (style 0-254), not none, mixed or unknown.
bool ShowsRealBorder(const TBorder& border);

// --- Neighbours -------------------------------------------------------------------

// For one cell of a cell set: across which outside edges it has neighbours within the set,
// and their indexes in the set.
class TCellNeighbors
{
public:
    void Add(int32_t edge, int32_t index);
    TEdgeMask Mask() const { return m_mask; }
    const std::vector<int32_t>& On(int32_t edge) const;

private:
    TEdgeMask m_mask { 0 };
    std::array<std::vector<int32_t>, 4> m_lists;
};

// One entry per cell of the set, in set order. A cell that is not merged with the cell
// above stands for its whole vertical merge block; cells merged with the cell above take
// no part and get no neighbours.
std::vector<TCellNeighbors> CollectNeighbours(const std::vector<TTableRow>& rows,
                                              const TCellSet& cells);

// Every cell of the table, in table order.
TCellSet AllTableCells(const std::vector<TTableRow>& rows);

// --- Edge records and the preview's layout --------------------------------------------

// One or two rows and columns: the layout code 0 (1 x 1), 1 (2 rows x 1 column),
// 2 (1 row x 2 columns), 3 (2 x 2).
struct TPreviewLayout
{
    int32_t Rows { 1 };
    int32_t Columns { 1 };
    int32_t Code() const { return (Rows == 2 ? 1 : 0) + (Columns == 2 ? 2 : 0); }
    bool operator==(const TPreviewLayout&) const = default;
};

struct TBorderPreviewModel
{
    TEdgeRecords Edges;
    TPreviewLayout Layout;
};

// Folds the borders that one cell shows across an edge into the edge record: the cell's
// own border against each neighbour's opposite border (the stronger one shows, the cell's
// own on a tie); a record that meets a different border becomes mixed.
void MergeEdgeBorder(TBorder& record, const TBorder& own, int32_t edge,
                     const std::vector<TCellRef>& neighboursAcross,
                     const std::vector<TTableRow>& rows);

// What the scope cells (without merged cells) show on the six edges, and the layout.
TBorderPreviewModel CollectEdgeRecords(const std::vector<TTableRow>& rows, const TCellSet& scope);

// The room the preview leaves round its table, in pixels, on each side.
inline constexpr int32_t PreviewMarginPixels = 25;

// The preview's row height in pixels: what is left of the picture after its 25-pixel
// margins, shared by the rows, and never below one pixel however small the picture.
int32_t PreviewRowHeightPixels(int32_t bitmapHeight, int32_t rows);
// The rows of the preview table: cells of equal width at 100 % of the page, rows exactly
// rowHeightTwips high, borders from the edge records (undetermined or mixed edges none).
std::vector<TTableRow> PreviewRows(const TBorderPreviewModel& model, int32_t rowHeightTwips);

// The glyph of a preset button (0 remove all, 1 inside, 2 outside, 3 all) in a layout;
// 0 for a button the layout hides.
int32_t PresetGlyph(int32_t layoutCode, int32_t button);

// --- Hit strips -------------------------------------------------------------------

using THitStrips = std::array<TPixelRect, TableEdgeCount>;

// The strips from the first cell box's left and top and the last cell box's right and
// bottom, in preview pixels; an absent inside edge has an empty strip.
THitStrips EdgeHitStrips(const TPreviewLayout& layout, const TPixelRect& cells);
// The edge under the point: a hovered edge keeps it within its strip grown by a pixel,
// else the first strip that holds it; NoTableEdge for none.
uint8_t HitTestEdge(const THitStrips& strips, uint8_t hovered, TPoint point);
// A channel of a hovered strip's pixel, tinted towards the highlight's channel.
uint8_t TintChannel(uint8_t channel, uint8_t highlight);

// --- Applying -------------------------------------------------------------------------

// Six border records and whether they came from "Copy All Borders"; slots of style below
// 0 hold nothing.
struct TBorderClipboard
{
    TBorderClipboard();
    TEdgeRecords Slots;
    bool AllBordersCopied { false };
};
// The program's one border clipboard, kept until it ends.
TBorderClipboard& BorderClipboard();

struct TBorderChange
{
    TEdgeMask Remove { 0 };
    TEdgeMask Set { 0 };
    // Pasting: the borders come from the clipboard's slots instead of the chosen one.
    const TBorderClipboard* FromClipboard { nullptr };
    TBorder Chosen; // width and colour to set
};

enum class TBorderScope
{
    SelectedCells,
    WholeTable,
};

// Changes the borders of the scope cells (with merged cells) and of their neighbours. The
// neighbour of a changed outside edge takes the new border only when the whole table is
// the scope, when every cell adjoining it there belongs to the scope (and it reaches no
// further than they do), or when its own border would show over the new one and the new
// one shows over none of its other adjoining cells.
void ApplyBorders(std::vector<TTableRow>& rows, const TCellSet& scope, TBorderScope kind,
                  const TBorderChange& change);

// What a short click on an edge does: remove the border it shows when that is a single
// line of exactly the chosen width and colour, else set the chosen one.
TBorderChange EdgeClickChange(const TBorder& record, uint8_t edge, const TBorder& chosen);
// The masks of the preset buttons (0 remove all, 1 inside, 2 outside, 3 all).
TBorderChange PresetChange(int32_t button, const TBorder& chosen);

// A press of this long picks a border up instead of toggling it.
inline constexpr int64_t LongPressMilliseconds = 1001;
bool IsLongPress(std::optional<int64_t> downTick, int64_t upTick);

// --- The border clipboard's menu --------------------------------------------------------

enum TBorderMenuItem : uint8_t
{
    bmCopyBorder = 0,
    bmCopyAllBorders = 1,
    bmPasteBorder = 2,
    bmPasteAllBorders = 3,
};
struct TBorderMenuEnabling
{
    std::array<bool, 4> Enabled {};
};
TBorderMenuEnabling BorderMenuEnabling(const TBorderClipboard& clipboard,
                                       const TEdgeRecords& edges, uint8_t hovered);
// Runs a menu item on the clipboard; for a paste returns the change to apply.
std::optional<TBorderChange> RunBorderMenuItem(TBorderClipboard& clipboard,
                                               const TEdgeRecords& edges, uint8_t hovered,
                                               TBorderMenuItem item);

// --- Texts and the width list -------------------------------------------------------------

struct TBorderWidthItem
{
    int32_t Twips { 0 };
    const char* Label { nullptr };
};
std::span<const TBorderWidthItem> BorderWidthItems();
// The item of a width; -1 for a width the list does not hold.
int32_t BorderWidthIndex(int32_t twips);
inline constexpr int32_t DefaultBorderWidth = 10; // "½ pt"

// A width in points as the hint writes it: "1 1/2", "3/4", "0.35".
std::string BorderWidthPoints(int32_t twips);
// The hint of a hovered edge record; empty for no edge.
std::string BorderHintText(const TBorder& record);

// The width and colour chosen when the dialog opens: those of the first edge that shows a
// real border, else "½ pt" and the automatic colour.
struct TBorderChoice
{
    int32_t Width { DefaultBorderWidth };
    int32_t Color { ColorAuto };
};
TBorderChoice InitialBorderChoice(const TEdgeRecords& edges);
// What a long press on an edge picks up: nothing unless it shows a style from 1 to 254;
// the width only when the list holds it.
struct TBorderPickUp
{
    std::optional<int32_t> Width;
    int32_t Color { ColorAuto };
};
std::optional<TBorderPickUp> PickUpBorder(const TBorder& record);

// --- Scopes ------------------------------------------------------------------------------

// The scope list's items: "selected cells" or "current cell" (object 0) unless the
// selection leaves no cells of its own, then "whole table" (object 1).
struct TScopeItem
{
    std::string Caption;
    int32_t Object { 0 };
};
std::vector<TScopeItem> ScopeItems(bool hasSelection, bool noOwnCells);
// The item to choose for the remembered object: its own, or the first.
int32_t ScopeItemIndex(const std::vector<TScopeItem>& items, int32_t object);

// The objects last chosen in the two scope lists, kept while the program runs.
struct TTableBorderScopes
{
    int32_t Borders { 0 };
    int32_t Shading { 0 };
};
TTableBorderScopes& RememberedTableBorderScopes();

// --- Shading -------------------------------------------------------------------------------

// The shading all cells of the set share (merged cells skipped), or NotSet when they differ.
int32_t CommonShading(const std::vector<TTableRow>& rows, const TCellSet& cells);
// Gives every cell of the set the colour (ColorAuto: none).
void ApplyShading(std::vector<TTableRow>& rows, const TCellSet& cells, int32_t color);
