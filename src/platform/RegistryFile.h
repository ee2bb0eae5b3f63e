#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tree of keys and values that stands in for the current user's registry, and the
// text file that holds it. Key and value names compare case-insensitively for ASCII
// letters and keep the case they were first written with.
//
// The file is UTF-8 text, one line each:
//   [Software\Pelorind Word Processor\Internal\TOC]     a key, its path from the root
//   "Flags"=dword:0000001f                              a 32-bit integer (REG_DWORD),
//                                                       always eight hexadecimal digits
//   "Caption"="Line one\r\nline \"two\""                a text (REG_SZ)
// In key paths "%HH" stands for a byte; in names and texts "\\", "\"", "\r", "\n",
// "\t" and "\xHH" do. Control bytes and bytes that are not UTF-8 are always escaped,
// so any text survives and the file stays one value a line. Lines starting with ";"
// or "#" are comments; a line that cannot be read is skipped, with the values below a
// header that cannot be read.

enum class RegistryValueType : uint8_t
{
    Dword,
    String
};

struct TRegistryValue
{
    std::string Name;
    RegistryValueType Type { RegistryValueType::String };
    uint32_t Dword { 0 };
    std::string Text;
};

// Windows allows 512 levels of keys and 255 characters a key name; the limits keep a
// damaged file from building a tree that takes ages to walk or write.
inline constexpr size_t MaxRegistryKeyDepth = 512;
inline constexpr size_t MaxRegistryKeyNameBytes = 1024;

class TRegistryKey
{
public:
    explicit TRegistryKey(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    const TRegistryKey* FindSubKey(std::string_view name) const;
    TRegistryKey* FindSubKey(std::string_view name);
    // The existing subkey of that name, or a new one.
    TRegistryKey& CreateSubKey(std::string_view name);

    const TRegistryValue* FindValue(std::string_view name) const;
    // Replaces a value of the same name, keeping the name's old case.
    void SetValue(TRegistryValue value);
    // Returns whether the value existed.
    bool DeleteValue(std::string_view name);

    // Both in the order of their case-folded names.
    const std::map<std::string, std::unique_ptr<TRegistryKey>>& SubKeys() const
    {
        return m_subKeys;
    }
    const std::map<std::string, TRegistryValue>& Values() const { return m_values; }

private:
    std::string m_name;
    std::map<std::string, std::unique_ptr<TRegistryKey>> m_subKeys;
    std::map<std::string, TRegistryValue> m_values;
};

// Key names from the root down.
using TRegistryPath = std::vector<std::string>;

// Splits a path at "\"; leading, trailing and doubled separators are ignored, so ""
// and "\" are the root. Nothing when a name or the depth is beyond the limits.
std::optional<TRegistryPath> SplitRegistryPath(std::string_view path);

const TRegistryKey* FindRegistryKey(const TRegistryKey& root, const TRegistryPath& path);
TRegistryKey* FindRegistryKey(TRegistryKey& root, const TRegistryPath& path);
// Creates the key and any missing parents.
TRegistryKey& CreateRegistryKey(TRegistryKey& root, const TRegistryPath& path);

// Reads the file's text into a tree; never fails, it skips what it cannot read. The
// lines it skipped as unreadable are counted into unreadableLines when given.
TRegistryKey ParseRegistryFile(std::string_view text, size_t* unreadableLines = nullptr);
std::string FormatRegistryFile(const TRegistryKey& root);
