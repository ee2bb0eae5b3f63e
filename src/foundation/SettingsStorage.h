#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The settings store: values addressed by a section (a path below KeyPrefix) and a
// name. This class itself is the null store: reads give their defaults unchanged,
// writes are lost; it is what the program uses when settings are not to be loaded.
// The back ends are TRegistryEx and TIniFile.
class TSettingsStorage
{
public:
    TSettingsStorage() = default;
    TSettingsStorage(const TSettingsStorage&) = delete;
    TSettingsStorage& operator=(const TSettingsStorage&) = delete;
    virtual ~TSettingsStorage() = default;

    // Put before every section name as it is, with no separator added.
    std::string KeyPrefix;

    virtual bool SectionExists(std::string_view section) const;
    // Value operations address this section until the next OpenSection.
    virtual void OpenSection(std::string_view section);
    virtual bool ReadBool(std::string_view name, bool defaultValue) const;
    virtual int32_t ReadInteger(std::string_view name, int32_t min, int32_t max,
                                int32_t defaultValue) const;
    virtual std::string ReadString(std::string_view name, std::string_view defaultValue) const;
    virtual void WriteBool(std::string_view name, bool value);
    virtual void WriteInteger(std::string_view name, int32_t value);
    virtual void WriteString(std::string_view name, std::string_view value);

    // Wide texts are stored as UTF-8. A value stored as an empty text reads as an
    // empty text, not as the default.
    std::u16string ReadWideString(std::string_view name, std::u16string_view defaultValue) const;
    void WriteWideString(std::string_view name, std::u16string_view value);

    // A text of any length, kept as a section of its own named by the value name: its
    // "Count" of chunks and the chunks "0", "1", ... Both leave that section current,
    // so a caller that goes on with its own section opens it again first.
    std::string ReadLongString(std::string_view name, std::string_view defaultValue);
    void WriteLongString(std::string_view name, std::string_view value);

    // Bytes as a long string of hexadecimal digits. Decoding stops at the first pair
    // that is not two hexadecimal digits; nothing stored gives no bytes.
    std::vector<uint8_t> ReadBinary(std::string_view name);
    void WriteBinary(std::string_view name, std::span<const uint8_t> data);
};

// Sets the store's key prefix for the scope and restores the one before however the
// scope ends.
class TKeyPrefixScope
{
public:
    TKeyPrefixScope(TSettingsStorage& store, std::string prefix)
        : Store(store), Saved(std::exchange(store.KeyPrefix, std::move(prefix)))
    {}
    ~TKeyPrefixScope() { Store.KeyPrefix = std::move(Saved); }
    TKeyPrefixScope(const TKeyPrefixScope&) = delete;
    TKeyPrefixScope& operator=(const TKeyPrefixScope&) = delete;

private:
    TSettingsStorage& Store;
    std::string Saved;
};

// Tells the user, once for each kept file, that a damaged settings file was renamed to
// keptAs and the defaults are used: queued for when the main window shows, and written
// to stderr for the tools, which show no window.
void ReportSettingsFileSetAside(const std::string& fileName, const std::string& keptAs);
