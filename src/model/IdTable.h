#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The objects that content-stream tags name (fields, pictures and OLE objects, list
// definitions) are owned by their document in a table of this kind, and a tag holds
// the object's 32-bit id, never a pointer. Ids start at 1 and are never handed out
// twice, so an id that outlived its object, or one a damaged file made up, names
// nothing instead of another object. T has an int32_t Id member.
template <typename T>
class TIdTable
{
public:
    // Takes the object, writes its new id into it and returns the id.
    int32_t Add(std::unique_ptr<T> object)
    {
        const auto id = static_cast<int32_t>(m_objects.size() + 1);
        object->Id = id;
        m_objects.push_back(std::move(object));
        return id;
    }

    // nullptr for 0, negative ids, ids never handed out and removed objects.
    T* Find(int32_t id) const
    {
        if (id <= 0 || static_cast<size_t>(id) > m_objects.size())
            return nullptr;
        return m_objects[static_cast<size_t>(id - 1)].get();
    }

    // Hands the object back to the caller; its id names nothing from then on.
    std::unique_ptr<T> Remove(int32_t id)
    {
        if (!Find(id))
            return nullptr;
        return std::move(m_objects[static_cast<size_t>(id - 1)]);
    }

    // Takes back an object that Remove handed out, under its old id. Returns false,
    // leaving the object with the caller, when the id is not free.
    bool Restore(std::unique_ptr<T>& object)
    {
        if (!object || object->Id <= 0 || static_cast<size_t>(object->Id) > m_objects.size() ||
            m_objects[static_cast<size_t>(object->Id - 1)])
            return false;
        m_objects[static_cast<size_t>(object->Id - 1)] = std::move(object);
        return true;
    }

    // Every id handed out so far, removed ones included: ids run from 1 to this.
    int32_t LastId() const { return static_cast<int32_t>(m_objects.size()); }

private:
    std::vector<std::unique_ptr<T>> m_objects;
};
