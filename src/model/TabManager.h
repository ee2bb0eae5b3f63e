#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TPar;

// Tab stops live in shared, immutable tables: a paragraph format holds only the index
// of its table, so equal tab settings anywhere share one index and formats compare
// as plain integers.

enum TTabAlignment : int32_t
{
    taLeft = 0,
    taCenter = 1,
    taRight = 2,
    taDecimal = 3,
    taBar = 4,
};

enum TTabLeader : int32_t
{
    tlNone = 0,
    tlDots = 1,
    tlHyphens = 2,
    tlUnderline = 3,
};

// A stop packed into 32 bits: position in twips in bits 0-23, alignment in 24-27,
// leader in 28-31. Two stops are the same stop only when the packed values are equal.
struct TTabStop
{
    int32_t Position { 0 };
    int32_t Alignment { taLeft };
    int32_t Leader { tlNone };
};

inline constexpr int32_t MinTabPosition = 15;
inline constexpr int32_t MaxTabPosition = 0xFFFFFF;

// Positions below 16 are stored as 15; positions beyond 24 bits as the largest one.
uint32_t PackTabStop(int32_t position, int32_t alignment, int32_t leader);
TTabStop UnpackTabStop(uint32_t value);

// The most stops a table takes from Add unless the limit is lifted.
inline constexpr int32_t MaxTabStops = 50;

enum class TTabStopLimit
{
    Enforced,
    Lifted,
};

enum class TInclusive
{
    No,
    Yes,
};

class TTabTable
{
public:
    int32_t Count() const { return static_cast<int32_t>(m_stops.size()); }
    uint32_t operator[](int32_t index) const { return m_stops[static_cast<size_t>(index)]; }
    const std::vector<uint32_t>& Stops() const { return m_stops; }
    bool operator==(const TTabTable&) const = default;

    // The index of the stop at exactly that position, the last such; -1 when none.
    int32_t IndexOf(int32_t position) const;
    bool Contains(int32_t position) const { return IndexOf(position) >= 0; }

    // Appends a stop unless the table already holds the same packed value or is full.
    void Add(uint32_t value, TTabStopLimit limit = TTabStopLimit::Enforced);
    void Remove(int32_t position);
    void Clear() { m_stops.clear(); }
    // Ascending by position; stops of one position keep their order.
    void Sort();

    // The first stop in table order after the position (or at it) that is not a bar
    // stop; when none, a left stop at MaxTabPosition.
    uint32_t NextStop(int32_t position, TInclusive inclusive) const;

private:
    std::vector<uint32_t> m_stops;
};

// The one keeper of the shared tab tables, and of the working table that line layout
// reads: a paragraph's explicit stops followed by its document's default stops.
class TTabManager
{
public:
    // The index of a shared table equal to this one, sharing a copy when there is
    // none; -1 for an empty table.
    int32_t FindOrAddTable(const TTabTable& table);
    // The shared table of an index; nullptr for -1 and for indexes never handed out.
    const TTabTable* Table(int32_t index) const;
    int32_t TableCount() const { return static_cast<int32_t>(m_tables.size()); }

    // Fills the working table for a paragraph; a no-op when it was last filled for the
    // same tab table, default tab interval and right indent.
    void PrepareParagraphTabs(const TPar& paragraph);
    const TTabTable& WorkingTable() const { return m_working; }

private:
    void BuildWorkingTable(const TTabTable* explicitStops, int32_t interval, int32_t rightIndent);

    // Entries are never removed or changed: formats keep their indexes for good.
    std::vector<std::unique_ptr<TTabTable>> m_tables;
    TTabTable m_working;
    int32_t m_keyTable { INT32_MIN }; // none built yet
    int32_t m_keyInterval { 0 };
    int32_t m_keyRightIndent { 0 };
};

// The one tab manager of the process.
TTabManager& GetTabManager();
