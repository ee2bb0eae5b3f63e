/*
 * Wraps a TRegistry as a settings store, adding defaults for absent values, clamping of integers
 * and booleans kept as 0/1 integers. Both constructors and Flush check afterwards whether the
 * registry put a damaged file aside and, if so, report it with the file's name. Every read and
 * write goes to the key last opened through OpenSection.
 */
#include "foundation/RegistryEx.h"

TRegistryEx::TRegistryEx()
{
    ReportSetAside();
}

TRegistryEx::TRegistryEx(std::string fileName) : m_registry(std::move(fileName))
{
    ReportSetAside();
}

void TRegistryEx::Flush()
{
    m_registry.Flush();
    ReportSetAside();
}

void TRegistryEx::ReportSetAside() const
{
    // An empty set-aside name means nothing was put aside.
    if (!m_registry.SetAsideFileName().empty())
        ReportSettingsFileSetAside(m_registry.FileName(), m_registry.SetAsideFileName());
}

bool TRegistryEx::SectionExists(std::string_view section) const
{
    return m_registry.KeyExists(KeyPrefix + std::string(section));
}

void TRegistryEx::OpenSection(std::string_view section)
{
    m_registry.OpenKey(KeyPrefix + std::string(section), KeyCreation::Yes);
}

bool TRegistryEx::ReadBool(std::string_view name, bool defaultValue) const
{
    const std::optional<int32_t> value = m_registry.ReadInteger(name);
    // Any non-zero integer reads true; an absent value gives the default.
    return value ? *value != 0 : defaultValue;
}

int32_t TRegistryEx::ReadInteger(std::string_view name, int32_t min, int32_t max,
                                 int32_t defaultValue) const
{
    const std::optional<int32_t> value = m_registry.ReadInteger(name);
    if (!value)
        return defaultValue;
    // With min 0 and max 10: a stored 15 reads 10, a stored -3 reads 0, a missing value reads the
    // default even when it lies outside 0..10.
    if (*value < min)
        return min;
    if (*value > max)
        return max;
    return *value;
}

std::string TRegistryEx::ReadString(std::string_view name, std::string_view defaultValue) const
{
    std::optional<std::string> value = m_registry.ReadString(name);
    return value ? std::move(*value) : std::string(defaultValue);
}

void TRegistryEx::WriteBool(std::string_view name, bool value)
{
    // Stored as 1 or 0 so that ReadBool's integer read gets it back.
    m_registry.WriteInteger(name, value ? 1 : 0);
}

void TRegistryEx::WriteInteger(std::string_view name, int32_t value)
{
    m_registry.WriteInteger(name, value);
}

void TRegistryEx::WriteString(std::string_view name, std::string_view value)
{
    m_registry.WriteString(name, value);
}

bool TRegistryEx::DeleteValue(std::string_view name)
{
    return m_registry.DeleteValue(name);
}
