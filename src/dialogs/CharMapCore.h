#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The rules of the character grid of the Symbols & Characters window, without its widget:
// which codes a font shows, the subsets they fall into, cells under points, the current
// cell and the top row, and the steps of keys and the wheel.

inline constexpr int32_t CharMapColumns = 16;
// The subset entry of codes that belong to no Unicode block.
inline constexpr int32_t CharMapSpecials = static_cast<int32_t>(0x80000000u);

// The codes a grid shows: the allowed codes when a caller gives some, else the font's
// own characters read from its "cmap" table (from 32 upward, without 128-160 and 173;
// the 8-bit codes with the same gaps for a font without a Unicode map). Returns whether
// the font has a Unicode map.
bool LoadCharMapCodes(std::span<const uint8_t> cmap, std::span<const char16_t> allowed,
                      std::vector<char16_t>& codes);

// The subset list for the codes: each code's Unicode block (an index of UnicodeRanges)
// whenever it differs from the last one added, so a block appears once per run of codes;
// CharMapSpecials at the end when any code has no block.
std::vector<int32_t> CharMapSubsets(std::span<const char16_t> codes);

// The keys the grid steps with.
enum class TCharMapKey
{
    PageUp,
    PageDown,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
};

// What changed when a character became current: the rows to repaint and whether the
// dialog's code box, subset box and hot-key display must follow.
struct TCharMapSelection
{
    bool Changed { false }; // anything at all
    bool CodeChanged { false }; // the code or the cell font
    bool TopRowChanged { false }; // everything is repainted
    int32_t OldRow { 0 };
    int32_t NewRow { 0 };
};

// The state of one grid: the codes of its cells (with a font per cell for the favourites
// grid), the current cell and the rows in view. Cells are numbered row by row from 0.
class TCharMapModel
{
public:
    explicit TCharMapModel(int32_t visibleRows = 5);

    // New codes (and, for the favourites grid, their fonts, parallel to them). The top
    // row stays where it can; the current cell is not chosen here (see SelectChar).
    void SetCodes(std::vector<char16_t> codes, std::vector<std::string> cellFonts = {});
    const std::vector<char16_t>& Codes() const { return m_codes; }
    const std::vector<std::string>& CellFonts() const { return m_cellFonts; }
    bool HasCellFonts() const { return !m_cellFonts.empty(); }
    int32_t Count() const { return static_cast<int32_t>(m_codes.size()); }

    int32_t VisibleRows() const { return m_visibleRows; }
    // At least the visible rows.
    int32_t TotalRows() const;
    int32_t TopRow() const { return m_topRow; }
    int32_t MaxTopRow() const { return TotalRows() - m_visibleRows; }
    // The scroll bar's steps: a page is the visible rows less one, at least 1.
    int32_t PageStep() const;
    // Sets the top row as the scroll bar moves it, clamped to 0..MaxTopRow.
    bool SetTopRow(int32_t row);

    int32_t CurrentIndex() const { return m_current; }
    char16_t CurrentCode() const { return m_currentCode; }
    const std::string& CurrentFont() const { return m_currentFont; }
    bool Preview() const { return m_preview; }
    void SetPreview(bool preview) { m_preview = preview; }

    // The cell of a character: for a grid with cell fonts the last cell with that code
    // and font (0 when none), otherwise the first cell with the code (-1 when none).
    int32_t IndexOf(char16_t code, const std::string& font) const;

    // Makes a character current. A code the grid lacks gives way to the first cell.
    // scrollHint is the index of a cell to bring into view first (-1: none); the current
    // cell is then kept in view.
    TCharMapSelection SelectChar(char16_t code, const std::string& font, int32_t scrollHint,
                                 bool preview);
    // Makes a cell current (its code and font).
    TCharMapSelection SelectIndex(int32_t index, int32_t scrollHint, bool preview);

    // The cell a key moves to, or -1 when the key does nothing. Page Down moves the top
    // row itself (a page down, at most to the last page) before the cell is chosen.
    int32_t KeyTarget(TCharMapKey key);

    // The rows one wheel turn scrolls (negative: up, towards row 0), per notch of 120:
    // a page with Shift, with the whole-screen setting (linesPerNotch < 0), or when the
    // lines per notch reach a page; otherwise that many rows. Partial notches add up.
    int32_t WheelRows(int32_t delta, bool shift, int32_t linesPerNotch);

    // The step of the auto-scroll while the pointer is dragged above (dy < 0) or below
    // (dy > 0) the grid: the cell one row up or down (the last code at most), or -1.
    int32_t AutoScrollTarget(int32_t dy) const;

    // Cell geometry in pixels.
    void SetCellSize(int32_t width, int32_t height);
    int32_t CellWidth() const { return m_cellWidth; }
    int32_t CellHeight() const { return m_cellHeight; }
    // The cell under a point of the grid (the point is clamped into the grid first), -1
    // when it lies beyond the last code; with nearest, the existing visible cell closest
    // to it (the smallest sum of column and row distances) instead.
    int32_t CellAt(int32_t x, int32_t y, bool nearest) const;

private:
    int32_t ClampTop(int32_t row) const;

    std::vector<char16_t> m_codes;
    std::vector<std::string> m_cellFonts;
    int32_t m_visibleRows { 5 };
    int32_t m_topRow { 0 };
    int32_t m_current { 0 };
    char16_t m_currentCode { 0 };
    std::string m_currentFont;
    bool m_preview { false };
    bool m_hasCurrent { false };
    int32_t m_cellWidth { 30 };
    int32_t m_cellHeight { 32 };
    int32_t m_wheelRemainder { 0 };
};
