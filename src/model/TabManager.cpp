/*
 * Packs tab stops into 32-bit values and keeps the shared tab tables that paragraph formats name
 * by index. From a paragraph's table it also builds the working table that line layout reads.
 * PrepareParagraphTabs forms a key from the paragraph's table index, its document's default
 * interval and its right indent, and rebuilds only when that key changes. BuildWorkingTable copies
 * the explicit stops, skipping bar stops, then appends default stops up to a limit.
 */
#include "model/TabManager.h"

#include "model/Doc.h"
#include "model/Formats.h"
#include "model/Par.h"

#include <algorithm>

namespace {

// Default stops end at 22 inches from the paragraph's left edge, less its right indent.
constexpr int64_t DefaultStopsEnd = 31680;
// Used when the paragraph has no owner or its document's interval is zero or negative.
constexpr int32_t FallbackTabInterval = 720;

int32_t PositionOf(uint32_t value)
{
    return static_cast<int32_t>(value & 0xFFFFFF);
}

bool IsBarStop(uint32_t value)
{
    return (value >> 24 & 0xF) == taBar;
}

} // namespace

uint32_t PackTabStop(int32_t position, int32_t alignment, int32_t leader)
{
    const int32_t stored = std::clamp(position, MinTabPosition, MaxTabPosition);
    // The position is clamped first so it cannot spill into the alignment bits. PackTabStop(720,
    // taRight, tlDots) gives 720 | 2 << 24 | 1 << 28, and a position of -5 is stored as 15.
    return static_cast<uint32_t>(stored) | (static_cast<uint32_t>(alignment) & 0xF) << 24 |
           (static_cast<uint32_t>(leader) & 0xF) << 28;
}

TTabStop UnpackTabStop(uint32_t value)
{
    return { PositionOf(value), static_cast<int32_t>(value >> 24 & 0xF),
             static_cast<int32_t>(value >> 28 & 0xF) };
}

// --- TTabTable --------------------------------------------------------------------

int32_t TTabTable::IndexOf(int32_t position) const
{
    // Scans from the end, so when one position holds several stops with different alignments, the
    // last is found, and Remove drops that one.
    for (int32_t i = Count() - 1; i >= 0; --i) {
        if (PositionOf(m_stops[static_cast<size_t>(i)]) == position)
            return i;
    }
    return -1;
}

void TTabTable::Add(uint32_t value, TTabStopLimit limit)
{
    if (limit == TTabStopLimit::Enforced && Count() >= MaxTabStops)
        return;
    // Values built without PackTabStop can hold positions under 15; they are repacked at 15 and
    // keep their alignment and leader.
    if (PositionOf(value) < MinTabPosition) {
        const TTabStop stop = UnpackTabStop(value);
        value = PackTabStop(MinTabPosition, stop.Alignment, stop.Leader);
    }
    // Duplicates are judged on the whole packed value, so two stops at one position with different
    // alignments both stay.
    if (std::find(m_stops.begin(), m_stops.end(), value) == m_stops.end())
        m_stops.push_back(value);
}

void TTabTable::Remove(int32_t position)
{
    const int32_t index = IndexOf(position);
    if (index >= 0)
        m_stops.erase(m_stops.begin() + index);
}

void TTabTable::Sort()
{
    std::stable_sort(m_stops.begin(), m_stops.end(),
                     [](uint32_t a, uint32_t b) { return PositionOf(a) < PositionOf(b); });
}

uint32_t TTabTable::NextStop(int32_t position, TInclusive inclusive) const
{
    // The scan follows table order, not position order, so the result is the nearest stop only
    // when the table has been sorted.
    for (uint32_t value : m_stops) {
        if (IsBarStop(value))
            continue;
        const int32_t at = PositionOf(value);
        if (at > position || (inclusive == TInclusive::Yes && at == position))
            return value;
    }
    return PackTabStop(MaxTabPosition, taLeft, tlNone);
}

// --- TTabManager ------------------------------------------------------------------

int32_t TTabManager::FindOrAddTable(const TTabTable& table)
{
    // Empty tables are never stored: -1 stands for "no stops", and Table gives nullptr for it.
    if (table.Count() == 0)
        return -1;
    for (size_t i = 0; i < m_tables.size(); ++i) {
        if (*m_tables[i] == table)
            return static_cast<int32_t>(i);
    }
    m_tables.push_back(std::make_unique<TTabTable>(table));
    return static_cast<int32_t>(m_tables.size() - 1);
}

const TTabTable* TTabManager::Table(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_tables.size())
        return nullptr;
    return m_tables[static_cast<size_t>(index)].get();
}

void TTabManager::PrepareParagraphTabs(const TPar& paragraph)
{
    const TTabTable* explicitStops = Table(paragraph.Format[TParAttr::TabTable]);
    // An index that names no table counts as none, also in the cache key.
    const int32_t tableIndex = explicitStops ? paragraph.Format[TParAttr::TabTable] : -1;
    int32_t interval = paragraph.Owner ? paragraph.Owner->DefaultTabStop : FallbackTabInterval;
    if (interval <= 0)
        interval = FallbackTabInterval;
    const int32_t rightIndent = paragraph.Format[TParAttr::RightIndent];

    // The key holds the raw right indent, NotSet included; only the build treats NotSet as 0.
    if (tableIndex == m_keyTable && interval == m_keyInterval && rightIndent == m_keyRightIndent)
        return;
    m_keyTable = tableIndex;
    m_keyInterval = interval;
    m_keyRightIndent = rightIndent;
    BuildWorkingTable(explicitStops, interval, rightIndent == NotSet ? 0 : rightIndent);
}

void TTabManager::BuildWorkingTable(const TTabTable* explicitStops, int32_t interval,
                                    int32_t rightIndent)
{
    m_working.Clear();
    // No stop can lie beyond the largest position, whatever the right indent says.
    const int64_t limit = std::min<int64_t>(DefaultStopsEnd - rightIndent, MaxTabPosition);

    // The first stop is always taken, even beyond the limit, so the table never ends
    // empty; bar stops are drawn from the shared table and never reach this one.
    int64_t c = 0;
    if (explicitStops) {
        for (uint32_t value : explicitStops->Stops()) {
            if (IsBarStop(value))
                continue;
            c = PositionOf(value);
            // c ends at the position of the last stop read, and default stops resume above it.
            if (c >= limit && m_working.Count() > 0)
                break;
            m_working.Add(value, TTabStopLimit::Lifted);
        }
    }

    // Default stops follow the last explicit one, at multiples of the interval.
    for (;;) {
        // Gives the next multiple of the interval strictly above c. With interval 720 and c at
        // 1000, (1720 / 720) * 720 = 1440, then 2160. With no explicit stops c is 0, so the first
        // default lands at 720.
        const int64_t next = interval * ((c + interval) / interval);
        // A default at the limit itself is kept: with right indent 0 and interval 720, the last
        // default is at 31680, which is 44 * 720.
        if (m_working.Count() > 0 && next > limit)
            break;
        c = next;
        m_working.Add(PackTabStop(static_cast<int32_t>(std::min<int64_t>(next, MaxTabPosition)),
                                  taLeft, tlNone),
                      TTabStopLimit::Lifted);
    }
}
