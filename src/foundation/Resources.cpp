#include "foundation/Resources.h"

#include "platform/Files.h"

#include <stdexcept>

namespace {

std::span<const TResourceEntry> g_replacedTable;

std::span<const TResourceEntry> CurrentTable()
{
    if (!g_replacedTable.empty())
        return g_replacedTable;
    return { ResourceTable, ResourceTableCount };
}

bool SameName(const char* stored, std::string_view wanted)
{
    if (!stored)
        return false;
    const std::string_view name(stored);
    if (name.size() != wanted.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (upper(name[i]) != upper(wanted[i]))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::span<const uint8_t>> LoadResourceData(std::string_view name,
                                                         std::string_view type)
{
    for (const TResourceEntry& entry : CurrentTable()) {
        if (SameName(entry.Type, type) && SameName(entry.Name, name))
            return std::span<const uint8_t>(entry.Data, entry.Data ? entry.Size : 0);
    }
    return std::nullopt;
}

bool SaveResourceToFile(std::string_view name, std::string_view type, const std::string& fileName)
{
    // A missing resource must not leave an empty file behind that looks like a good one.
    const auto data = LoadResourceData(name, type);
    if (!data)
        return false;
    try {
        WriteFileAtomically(
            fileName, std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void ReplaceResourceTable(std::span<const TResourceEntry> table)
{
    g_replacedTable = table;
}
