/*
 * Works out what one character grid shows and where its current cell and top row sit, with no
 * widget involved. LoadCharMapCodes and CharMapSubsets turn a font's "cmap" table into codes and a
 * subset list. TCharMapModel holds those codes and turns selections, keys, wheel turns, drags and
 * pixel points into cell indexes and top rows. SetCodes clears the current cell, so a SelectChar
 * or SelectIndex call is needed after it to place the current cell again.
 */
#include "dialogs/CharMapCore.h"

#include "model/FontDescriptions.h"

#include <algorithm>
#include <cstdlib>

bool LoadCharMapCodes(std::span<const uint8_t> cmap, std::span<const char16_t> allowed,
                      std::vector<char16_t>& codes)
{
    // The font's own codes are read even when allowed codes replace them, so the result always
    // reports the font's own Unicode map.
    std::vector<char16_t> own;
    const bool unicode = ReadCmapUnicodeRanges(cmap, own);
    if (allowed.empty())
        codes = std::move(own);
    else
        codes.assign(allowed.begin(), allowed.end());
    return unicode;
}

std::vector<int32_t> CharMapSubsets(std::span<const char16_t> codes)
{
    std::vector<int32_t> subsets;
    bool specials = false;
    for (const char16_t code : codes) {
        const int32_t range = FindUnicodeRange(code);
        if (range == NoUnicodeRange) {
            specials = true;
            continue;
        }
        // Only a change of block adds an entry, so a block that comes back after another appears
        // again. Codes with no block add nothing here and give one CharMapSpecials entry at the
        // end.
        if (subsets.empty() || subsets.back() != range)
            subsets.push_back(range);
    }
    if (specials)
        subsets.push_back(CharMapSpecials);
    return subsets;
}

TCharMapModel::TCharMapModel(int32_t visibleRows)
    : m_visibleRows(std::max(1, visibleRows))
{
}

void TCharMapModel::SetCodes(std::vector<char16_t> codes, std::vector<std::string> cellFonts)
{
    m_codes = std::move(codes);
    m_cellFonts = std::move(cellFonts);
    // Keeps the fonts parallel to the codes: extra fonts are dropped and missing ones become empty
    // strings.
    if (!m_cellFonts.empty())
        m_cellFonts.resize(m_codes.size());
    m_topRow = ClampTop(m_topRow);
    // The cell of the current code moved or went: the next selection places it anew.
    m_hasCurrent = false;
    // Keeps the index in range for the new codes; with no codes it becomes 0.
    m_current = std::min(m_current, std::max(0, Count() - 1));
}

int32_t TCharMapModel::TotalRows() const
{
    // Rounds up to whole rows, never fewer than the visible ones. For example, 37 codes make 3
    // rows, and with 5 visible rows TotalRows is 5 and MaxTopRow is 0.
    const int32_t rows = (Count() + CharMapColumns - 1) / CharMapColumns;
    return std::max(m_visibleRows, rows);
}

int32_t TCharMapModel::PageStep() const
{
    return std::max(1, m_visibleRows - 1);
}

int32_t TCharMapModel::ClampTop(int32_t row) const
{
    return std::clamp(row, 0, MaxTopRow());
}

bool TCharMapModel::SetTopRow(int32_t row)
{
    row = ClampTop(row);
    if (row == m_topRow)
        return false;
    m_topRow = row;
    return true;
}

int32_t TCharMapModel::IndexOf(char16_t code, const std::string& font) const
{
    if (HasCellFonts()) {
        // Searches from the end, so duplicates of a favourite resolve to the last one.
        for (int32_t i = Count() - 1; i >= 0; --i)
            if (m_codes[static_cast<size_t>(i)] == code && m_cellFonts[static_cast<size_t>(i)] == font)
                return i;
        return 0;
    }
    const auto found = std::find(m_codes.begin(), m_codes.end(), code);
    return found == m_codes.end() ? -1 : static_cast<int32_t>(found - m_codes.begin());
}

TCharMapSelection TCharMapModel::SelectChar(char16_t code, const std::string& font,
                                            int32_t scrollHint, bool preview)
{
    TCharMapSelection result;
    std::string cellFont = font;
    // A missing code falls back to the first cell; in the favourites grid that cell's font comes
    // with it.
    if (!m_codes.empty() && std::find(m_codes.begin(), m_codes.end(), code) == m_codes.end()) {
        code = m_codes.front();
        if (HasCellFonts())
            cellFont = m_cellFonts.front();
    }
    // Nothing changed and no scroll was asked for, so Changed stays false and nothing is
    // repainted.
    if (m_hasCurrent && code == m_currentCode && cellFont == m_currentFont
        && preview == m_preview && scrollHint < 0)
        return result;

    result.Changed = true;
    result.CodeChanged = !m_hasCurrent || code != m_currentCode || cellFont != m_currentFont;
    // Read before m_current moves, so the caller can repaint the row the old current cell was on.
    result.OldRow = m_current / CharMapColumns;
    m_currentCode = code;
    m_currentFont = cellFont;
    m_hasCurrent = true;
    m_preview = preview;
    if (m_codes.empty()) {
        m_current = 0;
        result.NewRow = 0;
        return result;
    }
    m_current = std::max(0, IndexOf(code, cellFont));

    const int32_t oldTop = m_topRow;
    int32_t top = m_topRow;
    // The hinted row is scrolled into view first, then the current row overrides it. For example,
    // with 5 visible rows, top row 0 and current index 100 (row 6), the top row becomes 6 - 5 + 1
    // = 2.
    if (scrollHint >= 0) {
        const int32_t hintRow = scrollHint / CharMapColumns;
        if (hintRow < top)
            top = hintRow;
        else if (hintRow >= top + m_visibleRows)
            top = hintRow - m_visibleRows + 1;
    }
    const int32_t row = m_current / CharMapColumns;
    if (row < top)
        top = row;
    else if (row >= top + m_visibleRows)
        top = row - m_visibleRows + 1;
    m_topRow = ClampTop(top);
    result.TopRowChanged = m_topRow != oldTop;
    result.NewRow = row;
    return result;
}

TCharMapSelection TCharMapModel::SelectIndex(int32_t index, int32_t scrollHint, bool preview)
{
    if (m_codes.empty())
        return {};
    index = std::clamp(index, 0, Count() - 1);
    const auto i = static_cast<size_t>(index);
    // Without cell fonts the current font is passed on, so only the code can change.
    return SelectChar(m_codes[i], HasCellFonts() ? m_cellFonts[i] : m_currentFont, scrollHint,
                      preview);
}

int32_t TCharMapModel::KeyTarget(TCharMapKey key)
{
    if (m_codes.empty())
        return -1;
    const int32_t step = PageStep();
    switch (key) {
    case TCharMapKey::PageUp:
        // Page Up returns a cell a page above but does not move the top row; keeping the selection
        // in view moves it. For example, top row 10 with a step of 4 gives 6 * 16 = 96.
        return std::max(0, m_topRow - step) * CharMapColumns;
    case TCharMapKey::PageDown:
        // Page Down does nothing when the last row is already in view.
        if (m_topRow + m_visibleRows >= TotalRows())
            return -1;
        m_topRow = ClampTop(m_topRow + step);
        return std::min(m_topRow * CharMapColumns, Count() - 1);
    case TCharMapKey::Home:
        return 0;
    case TCharMapKey::End:
        return Count() - 1;
    case TCharMapKey::Left:
        return m_current > 0 ? m_current - 1 : -1;
    case TCharMapKey::Right:
        return m_current + 1 < Count() ? m_current + 1 : -1;
    case TCharMapKey::Up:
        return m_current >= CharMapColumns ? m_current - CharMapColumns : -1;
    case TCharMapKey::Down:
        return m_current + CharMapColumns < Count() ? m_current + CharMapColumns : -1;
    }
    return -1;
}

int32_t TCharMapModel::WheelRows(int32_t delta, bool shift, int32_t linesPerNotch)
{
    constexpr int32_t Notch = 120;
    m_wheelRemainder += delta;
    // Integer division keeps part-notches of either sign in the remainder. For example, two deltas
    // of 60 make one notch.
    const int32_t notches = m_wheelRemainder / Notch;
    m_wheelRemainder -= notches * Notch;
    // The wheel turned away from the grid's start scrolls down: Qt's positive delta is up.
    const bool page = shift || linesPerNotch < 0 || linesPerNotch >= m_visibleRows;
    // For example, one notch up (delta 120) with 3 lines per notch and 5 visible rows gives -3;
    // with 5 lines per notch it gives a page, -4.
    const int32_t perNotch = page ? PageStep() : std::max(1, linesPerNotch);
    return -notches * perNotch;
}

int32_t TCharMapModel::AutoScrollTarget(int32_t dy) const
{
    if (m_codes.empty() || dy == 0)
        return -1;
    if (dy < 0)
        return m_topRow > 0 && m_current >= CharMapColumns ? m_current - CharMapColumns : -1;
    if (m_topRow + m_visibleRows >= TotalRows())
        return -1;
    return std::min(m_current + CharMapColumns, Count() - 1);
}

void TCharMapModel::SetCellSize(int32_t width, int32_t height)
{
    m_cellWidth = std::max(1, width);
    m_cellHeight = std::max(1, height);
}

int32_t TCharMapModel::CellAt(int32_t x, int32_t y, bool nearest) const
{
    if (m_codes.empty())
        return -1;
    x = std::clamp(x, 0, CharMapColumns * m_cellWidth - 1);
    y = std::clamp(y, 0, m_visibleRows * m_cellHeight - 1);
    // x is already clamped, so this min only guards the last pixel column.
    const int32_t column = std::min(x / m_cellWidth, CharMapColumns - 1);
    const int32_t row = m_topRow + y / m_cellHeight;
    const int32_t index = row * CharMapColumns + column;
    if (index < Count())
        return index;
    if (!nearest)
        return -1;
    int32_t best = -1;
    int32_t bestDistance = 0;
    for (int32_t r = m_topRow; r < m_topRow + m_visibleRows; ++r) {
        for (int32_t c = 0; c < CharMapColumns; ++c) {
            const int32_t cell = r * CharMapColumns + c;
            // Every later cell in the row lies past the last code too.
            if (cell >= Count())
                break;
            const int32_t distance = std::abs(c - column) + std::abs(r - row);
            // Because the test is strictly smaller, ties keep the cell found first, scanning top
            // to bottom and left to right.
            if (best < 0 || distance < bestDistance) {
                best = cell;
                bestDistance = distance;
            }
        }
    }
    return best;
}
