#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Objects that are made and dropped very often (paragraphs, lines, fragment sets,
// boxes) are recycled instead of freed: the last one released is the first taken
// again. The list owns what waits in it. The program's pools live until the process
// ends and are never destroyed, so that objects freed during shut-down (documents
// held by other long-lived objects) can still be given back.
template <typename T>
class TFreeList
{
public:
    explicit TFreeList(size_t initialRoom) { m_free.reserve(initialRoom); }

    // The object released last, or nullptr when none waits.
    T* Take()
    {
        if (m_free.empty())
            return nullptr;
        T* object = m_free.back().release();
        m_free.pop_back();
        return object;
    }

    void Release(T* object) { m_free.emplace_back(object); }

    int32_t Count() const { return static_cast<int32_t>(m_free.size()); }

private:
    std::vector<std::unique_ptr<T>> m_free;
};
