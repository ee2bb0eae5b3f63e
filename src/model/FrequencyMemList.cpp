/*
 * Keeps each distinct record's bytes once with its summed weight, finding equal records by hashing
 * those bytes and updating the heaviest on each Add.
 */
#include "model/FrequencyMemList.h"

#include <algorithm>
#include <limits>

TFrequencyMemList::TFrequencyMemList(int32_t recordSize) : m_recordSize(std::max(recordSize, 0)) {}

std::string_view TFrequencyMemList::Key(const void* record) const
{
    return { static_cast<const char*>(record), static_cast<size_t>(m_recordSize) };
}

void TFrequencyMemList::Add(const void* record, int32_t weight)
{
    const bool wasEmpty = m_weights.empty();
    int32_t index = IndexOf(record);
    if (index >= 0) {
        // Summed in 64 bits and clamped, so a weight of INT32_MAX plus 5 stays INT32_MAX.
        const int64_t sum = int64_t { m_weights[static_cast<size_t>(index)] } + weight;
        m_weights[static_cast<size_t>(index)] = static_cast<int32_t>(std::clamp<int64_t>(
            sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    } else {
        index = Count();
        m_records.emplace_back(Key(record));
        m_weights.push_back(weight);
        // The key views the string just stored in the deque, not the caller's record.
        m_index.emplace(m_records.back(), index);
    }
    const int32_t total = m_weights[static_cast<size_t>(index)];
    // wasEmpty makes the first record the heaviest even when its weight is 0 or negative.
    if (wasEmpty || total > m_maxWeight) {
        m_maxWeight = total;
        m_maxIndex = index;
    }
}

int32_t TFrequencyMemList::IndexOf(const void* record) const
{
    const auto found = m_index.find(Key(record));
    return found != m_index.end() ? found->second : -1;
}
