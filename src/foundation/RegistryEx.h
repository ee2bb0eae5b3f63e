#pragma once

#include "foundation/SettingsStorage.h"
#include "platform/Registry.h"

// The settings store in the current user's registry: each section is the key at
// KeyPrefix + section, which is taken from the root. Integers are REG_DWORD values,
// texts REG_SZ values. Keys are never deleted; values that a save leaves out keep
// what earlier saves wrote.
class TRegistryEx : public TSettingsStorage
{
public:
    // A damaged file is kept aside (see TRegistry) and the user told so, once.
    TRegistryEx();
    // A store in another file than the current user's.
    explicit TRegistryEx(std::string fileName);

    bool SectionExists(std::string_view section) const override;
    // Opens the section's key, creating it and its parents; when that fails no section
    // is current, so reads give their defaults and writes are lost.
    void OpenSection(std::string_view section) override;
    bool ReadBool(std::string_view name, bool defaultValue) const override;
    // A stored value is clamped to min..max; the default is returned as it is.
    int32_t ReadInteger(std::string_view name, int32_t min, int32_t max,
                        int32_t defaultValue) const override;
    std::string ReadString(std::string_view name, std::string_view defaultValue) const override;
    void WriteBool(std::string_view name, bool value) override;
    void WriteInteger(std::string_view name, int32_t value) override;
    void WriteString(std::string_view name, std::string_view value) override;

    // Deletes a value of the current section; returns whether it existed.
    bool DeleteValue(std::string_view name);

    // Writes the changes now. Throws std::system_error naming the file on failure;
    // without a call, destruction writes them and a failure goes unnoticed.
    void Flush();

private:
    void ReportSetAside() const;

    TRegistry m_registry;
};
