/*
 * Implements the shared bitmap colour routines: packing into the smallest palette depth,
 * lightening, quarter turns and reduction to 2^(n+1) colours. ReduceBitmapColors first counts
 * distinct colours in buckets keyed by blue and maps the picture onto the most frequent ones with
 * NearestFromTop. When there are too many colours, it hands the picture to QuantizeBitmap instead.
 * QuantizeBitmap builds a palette with the TColorQuantizer octree, then walks each row in the
 * order TDitherer gives, and TDitherer asks TColorLookup for the nearest cached entry. The one
 * piece of shared state is the flag that SetPackingForbidsFourBit sets and PackBitmapColors reads,
 * and progress goes to the progress service only when GetProgress returns one.
 */
#include "imaging/ColorReduction.h"

#include "foundation/Progress.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <unordered_set>
#include <utility>

namespace {

// Tenths of the way to white that lightened colours move.
constexpr int32_t LighteningAmount = 7;
constexpr uint32_t White = 0xFFFFFF;

// Read by every PackBitmapColors call while set; it stays set until
// SetPackingForbidsFourBit(false).
bool g_packingForbidsFourBit = false;

// Integer arithmetic truncates; for c = 100 and amount 7 it gives 100 + 7 * 155 / 10 = 100 + 108 =
// 208, and c = 255 always stays 255.
uint32_t LightenChannel(uint32_t c, int32_t amount)
{
    return c + static_cast<uint32_t>(amount) * (255 - c) / 10;
}

int32_t Red(uint32_t color)
{
    return static_cast<int32_t>(color >> 16 & 0xFF);
}

int32_t Green(uint32_t color)
{
    return static_cast<int32_t>(color >> 8 & 0xFF);
}

int32_t Blue(uint32_t color)
{
    return static_cast<int32_t>(color & 0xFF);
}

// Sum of absolute channel differences, from 0 up to 765 for black against white.
int32_t ColorDistance(uint32_t a, uint32_t b)
{
    return std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) + std::abs(Blue(a) - Blue(b));
}

// Does nothing when no progress service exists, so the routines also run without a window.
void ReportProgress(int32_t position)
{
    if (TProgressServices* progress = GetProgress())
        progress->SetProgressPosition(position);
}

bool IsPaletteFormat(TPixelFormat format)
{
    return format == TPixelFormat::pf1bit || format == TPixelFormat::pf4bit ||
           format == TPixelFormat::pf8bit;
}

std::vector<uint32_t> BlackAndWhite()
{
    return { 0x000000, White };
}

// The index of the entry nearest to the colour, scanning from the last entry so that the
// highest index wins on equal distances.
uint8_t NearestFromTop(const std::vector<uint32_t>& palette, uint32_t color)
{
    // The palette must hold at least one entry; every caller passes two or more.
    size_t best = palette.size() - 1;
    int32_t bestDistance = ColorDistance(palette[best], color);
    // Counts down from size - 1 and skips the last entry, which seeds best; only a strictly
    // smaller distance moves best lower. With a palette padded by zeros, pure black therefore maps
    // to the last zero entry.
    for (size_t i = best; i-- > 0;) {
        const int32_t distance = ColorDistance(palette[i], color);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

TBitmap MapToPalette(const TBitmap& source, std::vector<uint32_t> palette)
{
    TBitmap result;
    result.Palette = std::move(palette);
    result.SetSize(source.Width(), source.Height(), TPixelFormat::pf8bit);
    const int32_t height = source.Height();
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = result.ScanLine(y);
        for (int32_t x = 0; x < source.Width(); ++x)
            row[x] = NearestFromTop(result.Palette, source.Pixel(x, y));
        // Continues the position after CountColors, which reported 1 ... height, so the bar covers
        // 2 * height steps in all.
        ReportProgress(height + y + 1);
    }
    return result;
}

// Distinct colours and their counts, in 256 buckets by the blue value, each kept sorted.
// Returns false as soon as a bucket would hold more than 256 colours: such a picture is
// left to the quantizer.
bool CountColors(const TBitmap& bitmap, std::vector<std::pair<uint32_t, uint32_t>>& counted)
{
    // Pairs of colour and pixel count; within a bucket they are sorted by colour for lower_bound.
    std::array<std::vector<std::pair<uint32_t, uint32_t>>, 256> buckets;
    const int32_t height = bitmap.Height();
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            const uint32_t color = bitmap.Pixel(x, y);
            // The low byte of 0x00RRGGBB is blue, so colours that differ only in red and green
            // share a bucket.
            auto& bucket = buckets[color & 0xFF];
            auto it =
                std::lower_bound(bucket.begin(), bucket.end(), color,
                                 [](const auto& entry, uint32_t c) { return entry.first < c; });
            if (it != bucket.end() && it->first == color) {
                ++it->second;
                continue;
            }
            if (bucket.size() >= 256)
                return false;
            bucket.insert(it, { color, 1 });
        }
        // Rows are counted bottom-up, so the position goes 1, 2, ... height as y falls.
        ReportProgress(height - y);
    }
    for (const auto& bucket : buckets)
        counted.insert(counted.end(), bucket.begin(), bucket.end());
    return true;
}

} // namespace

int32_t LightenColor(int32_t color)
{
    const auto value = static_cast<uint32_t>(color);
    uint32_t result = 0;
    // Each channel is lightened the same way, so the channel order of the colour reference does
    // not matter here.
    for (const int shift : { 0, 8, 16 })
        result |= LightenChannel(value >> shift & 0xFF, LighteningAmount) << shift;
    return static_cast<int32_t>(result);
}

void LightenBitmap(TBitmap& bitmap, int32_t amount)
{
    amount = std::clamp(amount, 0, 10);
    // After conversion every row holds width * 3 channel bytes, which the inner loop treats alike.
    bitmap.ConvertTo(TPixelFormat::pf24bit);
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        for (int32_t i = 0; i < bitmap.Width() * 3; ++i)
            row[i] = static_cast<uint8_t>(LightenChannel(row[i], amount));
    }
}

uint32_t SwapRedBlue(uint32_t color)
{
    // Keeps green and the top byte; for example, 0x00112233 becomes 0x00332211.
    return (color & 0xFF00FF00) | (color >> 16 & 0xFF) | (color & 0xFF) << 16;
}

void CollectBitmapColors(const TBitmap& bitmap, std::vector<uint32_t>& colors)
{
    // Seeded with the list's current colours so that those already present are not added again.
    std::unordered_set<uint32_t> seen(colors.begin(), colors.end());
    for (int32_t y = bitmap.Height() - 1; y >= 0 && colors.size() <= 256; --y) {
        for (int32_t x = bitmap.Width() - 1; x >= 0; --x) {
            const uint32_t color = bitmap.Pixel(x, y);
            if (seen.insert(color).second)
                colors.push_back(color);
        }
    }
    // White is added only when absent, so a transparent picture needs at most one slot more.
    if (bitmap.Transparent && !seen.contains(White))
        colors.push_back(White);
}

void SetPackingForbidsFourBit(bool forbid)
{
    g_packingForbidsFourBit = forbid;
}

void PackBitmapColors(TBitmap& bitmap)
{
    // Converted first so that Pixel gives true colours whatever the input depth; an empty bitmap
    // stays 24-bit.
    bitmap.ConvertTo(TPixelFormat::pf24bit);
    if (bitmap.Empty())
        return;
    std::vector<uint32_t> colors;
    CollectBitmapColors(bitmap, colors);
    if (colors.size() > 256)
        return;
    // With 3 ... 16 colours the list is padded past 16 so that the 8-bit format is chosen below; 2
    // colours still give 1 bit.
    if (g_packingForbidsFourBit && colors.size() >= 3 && colors.size() <= 16) {
        // Adds the values 0, 1, 2, ... not already in the list until it holds 17. For example, 5
        // colours gain 12 fillers.
        for (uint32_t filler = 0; colors.size() < 17; ++filler) {
            if (std::find(colors.begin(), colors.end(), filler) == colors.end())
                colors.push_back(filler);
        }
    }
    std::sort(colors.begin(), colors.end());

    const size_t count = colors.size();
    // 2 colours give pf1bit, 3 to 16 give pf4bit and 17 to 256 give pf8bit.
    const TPixelFormat format = count <= 2    ? TPixelFormat::pf1bit
                                : count <= 16 ? TPixelFormat::pf4bit
                                              : TPixelFormat::pf8bit;
    TBitmap packed;
    packed.Transparent = bitmap.Transparent;
    packed.TransparentColor = bitmap.TransparentColor;
    packed.Palette = colors;
    packed.SetSize(bitmap.Width(), bitmap.Height(), format);
    // Pads the palette with black to the full 2, 16 or 256 entries of the depth; the used entries
    // stay first.
    packed.Palette.resize(size_t(1) << packed.BitsPerPixel(), 0);

    const auto indexOf = [&colors](uint32_t color) {
        return static_cast<uint32_t>(std::lower_bound(colors.begin(), colors.end(), color) -
                                     colors.begin());
    };
    // indexOf relies on colors being sorted and on every looked-up colour being in it;
    // CollectBitmapColors put white there for a transparent bitmap.
    const uint32_t transparent = bitmap.TransparentColor & 0xFFFFFF;
    const uint32_t whiteIndex = indexOf(White);
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            const uint32_t color = bitmap.Pixel(x, y);
            // Pixels of the transparent colour are stored as white's index, whatever their own
            // colour index would be.
            const bool shownWhite = bitmap.Transparent && color == transparent;
            packed.SetPixel(x, y, shownWhite ? whiteIndex : indexOf(color));
        }
    }
    // Only the bitmap part is replaced, so that a picture class keeps being what it is.
    bitmap = std::move(packed);
}

TColorQuantizer::TColorQuantizer(int32_t maxColors)
    : m_root(std::make_unique<TOctreeNode>()), m_maxColors(std::max(maxColors, 1))
{
    // The root is the only level-0 reducible node, so as a last resort the whole tree can merge
    // into one leaf.
    m_reducible[0] = m_root.get();
}

void TColorQuantizer::AddColor(uint32_t color)
{
    const uint32_t red = color >> 16 & 0xFF;
    const uint32_t green = color >> 8 & 0xFF;
    const uint32_t blue = color & 0xFF;
    TOctreeNode* node = m_root.get();
    // Stops early at a merged node marked Leaf, so later colours in its subtree add to that node's
    // sums.
    for (int32_t level = 0; level < 8 && !node->Leaf; ++level) {
        const int32_t shift = 7 - level;
        // One bit of each channel per level, red weighted 4, green 2 and blue 1. At level 0, red
        // 0x80, green 0x00 and blue 0xFF give index 4 + 0 + 1 = 5.
        const size_t index =
            (red >> shift & 1) * 4 + (green >> shift & 1) * 2 + (blue >> shift & 1);
        auto& child = node->Children[index];
        if (!child) {
            child = std::make_unique<TOctreeNode>();
            // Nodes at depth 8 hold single exact colours and are leaves from the start; only
            // shallower nodes go on a reducible list.
            if (level + 1 == 8) {
                child->Leaf = true;
                ++m_leafCount;
            } else {
                // Pushes onto the front, so the newest node of a level is merged first.
                child->NextReducible = m_reducible[level + 1];
                m_reducible[level + 1] = child.get();
            }
        }
        node = child.get();
    }
    ++node->PixelCount;
    node->RedSum += red;
    node->GreenSum += green;
    node->BlueSum += blue;
    // A merge can lower the count by zero when a node has one child, hence a loop rather than one
    // call.
    while (m_leafCount > m_maxColors)
        ReduceTree();
}

void TColorQuantizer::ReduceTree()
{
    // Nodes deeper than the deepest reducible level are all leaves, so the merged node's
    // children are leaves too.
    int32_t level = 7;
    // Finds the deepest level with a node left to merge; level 0 is checked last and not skipped.
    while (level > 0 && !m_reducible[level])
        --level;
    TOctreeNode* node = m_reducible[level];
    // Reached only when even the root was merged. Setting the count to the limit ends the caller's
    // loop.
    if (!node) {
        m_leafCount = m_maxColors;
        return;
    }
    m_reducible[level] = node->NextReducible;
    int32_t children = 0;
    for (auto& child : node->Children) {
        if (!child)
            continue;
        node->PixelCount += child->PixelCount;
        node->RedSum += child->RedSum;
        node->GreenSum += child->GreenSum;
        node->BlueSum += child->BlueSum;
        child.reset();
        ++children;
    }
    node->Leaf = true;
    // n children become one leaf, so the count falls by n - 1. For example, 3 children lower it by
    // 2.
    m_leafCount -= children - 1;
}

namespace {

void CollectLeaves(const TOctreeNode& node, std::vector<uint32_t>& palette)
{
    if (node.Leaf) {
        // A leaf with no pixels would divide by zero, so it yields black.
        if (node.PixelCount == 0) {
            palette.push_back(0);
            return;
        }
        // Averages each channel; two pixels whose red values sum to 300 give red 150.
        const uint64_t count = node.PixelCount;
        palette.push_back(static_cast<uint32_t>(node.RedSum / count << 16 |
                                                node.GreenSum / count << 8 | node.BlueSum / count));
        return;
    }
    for (const auto& child : node.Children) {
        if (child)
            CollectLeaves(*child, palette);
    }
}

} // namespace

std::vector<uint32_t> TColorQuantizer::Palette() const
{
    std::vector<uint32_t> palette;
    CollectLeaves(*m_root, palette);
    return palette;
}

namespace {

size_t LookupCell(int32_t red, int32_t green, int32_t blue)
{
    // Keeps the top 5 bits of each channel, blue highest. Red 255, green 0 and blue 8 give 1 *
    // 1024 + 0 + 31 = 1055, within the 32768 cells.
    return static_cast<size_t>((blue >> 3) * 1024 + (green >> 3) * 32 + (red >> 3));
}

} // namespace

TColorLookup::TColorLookup(std::vector<uint32_t> palette)
    : m_palette(std::move(palette)), m_cells(32768, -1)
{
    // Each entry claims its own cell unless an earlier entry did, so colours in that cell map to
    // the first such entry without a search.
    for (size_t i = 0; i < m_palette.size(); ++i) {
        const uint32_t color = m_palette[i];
        int16_t& cell = m_cells[LookupCell(Red(color), Green(color), Blue(color))];
        if (cell < 0)
            cell = static_cast<int16_t>(i);
    }
}

int32_t TColorLookup::Lookup(int32_t red, int32_t green, int32_t blue, uint32_t& color)
{
    if (m_palette.empty()) {
        color = 0;
        return 0;
    }
    // The cell is taken by reference so that the search result below is stored for every later
    // colour in the same 8 x 8 x 8 block.
    int16_t& cell = m_cells[LookupCell(red, green, blue)];
    if (cell < 0) {
        const auto wanted = static_cast<uint32_t>(red << 16 | green << 8 | blue);
        // The search measures from the wanted colour itself, not the cell's centre, so the first
        // colour to reach a cell decides it for the whole block.
        int32_t bestDistance = ColorDistance(m_palette[0], wanted);
        cell = 0;
        for (size_t i = 1; i < m_palette.size(); ++i) {
            const int32_t distance = ColorDistance(m_palette[i], wanted);
            if (distance < bestDistance) {
                bestDistance = distance;
                cell = static_cast<int16_t>(i);
            }
        }
    }
    color = m_palette[static_cast<size_t>(cell)];
    return cell;
}

TDitherer::TDitherer(int32_t width, TColorLookup& lookup, bool dither)
    : m_lookup(lookup), m_width(std::max(width, 0)), m_dither(dither)
{
    for (auto& channel : m_rows) {
        for (auto& row : channel)
            row.assign(static_cast<size_t>(m_width) + 4, 0);
    }
}

int32_t TDitherer::Next(uint32_t color)
{
    std::array<int32_t, 3> wanted { Red(color), Green(color), Blue(color) };
    // Column m_x is stored at m_x + 2 because of the spare cells.
    const size_t at = static_cast<size_t>(m_x + 2);
    if (m_dither) {
        // Errors are kept times 32; adding 16 before dividing rounds. For example, 50 becomes (50
        // + 16) / 32 = 2.
        for (size_t c = 0; c < 3; ++c)
            wanted[c] = std::clamp(wanted[c] + (m_rows[c][0][at] + 16) / 32, 0, 255);
    }
    uint32_t chosen = 0;
    const int32_t index = m_lookup.Lookup(wanted[0], wanted[1], wanted[2], chosen);
    // The error is measured against the clamped, corrected colour, and it is spread before m_x
    // moves, since Spread places it relative to m_x.
    if (m_dither) {
        Spread(0, wanted[0] - Red(chosen));
        Spread(1, wanted[1] - Green(chosen));
        Spread(2, wanted[2] - Blue(chosen));
    }
    m_x += m_direction;
    return index;
}

void TDitherer::Spread(int32_t channel, int32_t error)
{
    auto& rows = m_rows[static_cast<size_t>(channel)];
    const int32_t d = m_direction;
    // Offsets are multiplied by the direction, so "ahead" follows the serpentine scan.
    const auto add = [&](size_t row, int32_t offset, int32_t weight) {
        rows[row][static_cast<size_t>(m_x + 2 + offset)] += weight * error;
    };
    // The weights 5 + 3, 2 + 4 + 5 + 4 + 2 and 2 + 3 + 2 sum to 32, the scale of the stored
    // errors.
    add(0, d, 5);
    add(0, 2 * d, 3);
    add(1, -2 * d, 2);
    add(1, -d, 4);
    add(1, 0, 5);
    add(1, d, 4);
    add(1, 2 * d, 2);
    add(2, -d, 2);
    add(2, 0, 3);
    add(2, d, 2);
}

void TDitherer::NextRow()
{
    for (auto& rows : m_rows) {
        // The two swaps rotate the rows: the next row becomes current, the one after becomes next,
        // and the old current row is cleared for reuse as the last.
        std::swap(rows[0], rows[1]);
        std::swap(rows[1], rows[2]);
        std::fill(rows[2].begin(), rows[2].end(), 0);
    }
    m_direction = -m_direction;
    // The new row starts at the end that the previous row finished at.
    m_x = m_direction > 0 ? 0 : m_width - 1;
}

TBitmap QuantizeBitmap(const TBitmap& bitmap, int32_t n)
{
    n = std::clamp(n, 0, 7);
    // n = 0 gives 2 entries and n = 7 gives 256.
    const size_t size = size_t(1) << (n + 1);
    std::vector<uint32_t> palette = BlackAndWhite();
    if (n > 0) {
        // Limiting leaves to size keeps the palette within size entries; the resize below pads a
        // shorter one with black.
        TColorQuantizer quantizer(static_cast<int32_t>(size));
        for (int32_t y = bitmap.Height() - 1; y >= 0; --y) {
            for (int32_t x = 0; x < bitmap.Width(); ++x)
                quantizer.AddColor(bitmap.Pixel(x, y));
        }
        palette = quantizer.Palette();
        palette.resize(size, 0);
    }

    TColorLookup lookup(palette);
    // Dithering starts at n = 5, that is, palettes of 64 entries or more.
    TDitherer ditherer(bitmap.Width(), lookup, n >= 5);
    TBitmap result;
    result.Palette = std::move(palette);
    result.SetSize(bitmap.Width(), bitmap.Height(), TPixelFormat::pf8bit);
    for (int32_t y = 0; y < result.Height(); ++y) {
        uint8_t* row = result.ScanLine(y);
        for (int32_t i = 0; i < result.Width(); ++i) {
            // The ditherer decides the column, so the row is filled left to right or right to left
            // alternately.
            const int32_t x = ditherer.X();
            row[x] = static_cast<uint8_t>(ditherer.Next(bitmap.Pixel(x, y)));
        }
        ditherer.NextRow();
        ReportProgress(y + 1);
    }
    return result;
}

TBitmap ReduceBitmapColors(const TBitmap& bitmap, int32_t n)
{
    n = std::clamp(n, 0, 7);
    // n of 4 and above (32 or more colours) always goes to the quantizer without counting.
    if (n >= 4)
        return QuantizeBitmap(bitmap, n);
    std::vector<std::pair<uint32_t, uint32_t>> counted;
    if (!CountColors(bitmap, counted))
        return QuantizeBitmap(bitmap, n);

    // Most frequent first; stable, so equal counts keep the bucket order of ascending blue, then
    // ascending colour.
    std::stable_sort(counted.begin(), counted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    const size_t size = size_t(1) << (n + 1);
    std::vector<uint32_t> palette = BlackAndWhite();
    if (n > 0) {
        // Entries beyond the counted colours stay black.
        palette.assign(size, 0);
        for (size_t i = 0; i < size && i < counted.size(); ++i)
            palette[i] = counted[i].first;
    }
    // For n = 0 the palette is just black and white, whatever the counted colours were.
    return MapToPalette(bitmap, std::move(palette));
}

void RotateBitmap90(TBitmap& bitmap)
{
    if (bitmap.Empty())
        return;
    const int32_t width = bitmap.Width();
    TBitmap turned;
    turned.Palette = bitmap.Palette;
    turned.Transparent = bitmap.Transparent;
    turned.TransparentColor = bitmap.TransparentColor;
    // Width and height are exchanged; palette, depth and transparency carry over.
    turned.SetSize(bitmap.Height(), width, bitmap.PixelFormat());
    // Palette bitmaps are copied by index, so no colour is remapped.
    const bool indexes = IsPaletteFormat(bitmap.PixelFormat());
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < width; ++x) {
            turned.SetPixel(y, width - 1 - x,
                            indexes ? bitmap.PaletteIndex(x, y) : bitmap.Pixel(x, y));
        }
    }
    bitmap = std::move(turned);
}
