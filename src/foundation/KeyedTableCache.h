#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Tables by key, built on first use and kept for good: a layout asks for very few keys,
// and callers hold on to the references it returns.
template <typename TTable>
class TKeyedTableCache
{
public:
    template <typename TBuild>
    const TTable& Get(int32_t key, TBuild build)
    {
        if (m_last && m_lastKey == key)
            return *m_last;
        for (auto& [k, table] : m_tables) {
            if (k == key) {
                m_lastKey = key;
                m_last = table.get();
                return *m_last;
            }
        }
        auto table = std::make_unique<TTable>(build(key));
        m_last = table.get();
        m_lastKey = key;
        m_tables.emplace_back(key, std::move(table));
        return *m_last;
    }

private:
    std::vector<std::pair<int32_t, std::unique_ptr<TTable>>> m_tables;
    const TTable* m_last { nullptr };
    int32_t m_lastKey { 0 };
};
