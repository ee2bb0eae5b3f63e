#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Counts equal records of one fixed size with weights and names the heaviest; the
// writers use it to find a document's most frequent paragraph and character formats.
// Records are equal when their bytes are.
class TFrequencyMemList
{
public:
    explicit TFrequencyMemList(int32_t recordSize);
    TFrequencyMemList(const TFrequencyMemList&) = delete;
    TFrequencyMemList& operator=(const TFrequencyMemList&) = delete;

    // Adds the weight to the equal record, or appends a copy of the record with it.
    // The record becomes the heaviest when its weight now exceeds the largest one (a
    // tie keeps the earlier record). Weights saturate instead of overflowing.
    void Add(const void* record, int32_t weight);
    // The index of the equal record; -1 when none.
    int32_t IndexOf(const void* record) const;

    int32_t RecordSize() const { return m_recordSize; }
    int32_t Count() const { return static_cast<int32_t>(m_weights.size()); }
    const void* Record(int32_t index) const { return m_records[static_cast<size_t>(index)].data(); }
    int32_t Weight(int32_t index) const { return m_weights[static_cast<size_t>(index)]; }
    // The heaviest record's index and weight; -1 and 0 while the list is empty.
    int32_t MaxIndex() const { return m_maxIndex; }
    int32_t MaxWeight() const { return m_maxWeight; }

private:
    std::string_view Key(const void* record) const;

    int32_t m_recordSize { 0 };
    // A deque keeps the stored bytes in place, so the index can point at them.
    std::deque<std::string> m_records;
    std::vector<int32_t> m_weights;
    std::unordered_map<std::string_view, int32_t> m_index;
    int32_t m_maxIndex { -1 };
    int32_t m_maxWeight { 0 };
};
