/*
 * Reads a section's packed option flags, falling back to the older one-value-per-option keys, and
 * converts multi-line setting texts between CR LF line breaks and "||".
 */
#include "foundation/OptionKeys.h"

#include "foundation/SettingsStorage.h"

#include <string>

uint32_t ReadFlagWord(const TSettingsStorage& store, uint32_t startValue,
                      std::span<const TLegacyFlag> legacy)
{
    // INT32_MIN marks a missing "Flags"; any other stored value is the bit word itself.
    const int32_t stored = store.ReadInteger("Flags", INT32_MIN, INT32_MAX, INT32_MIN);
    if (stored != INT32_MIN)
        return static_cast<uint32_t>(stored);
    uint32_t flags = startValue;
    for (const TLegacyFlag& flag : legacy) {
        // Each legacy key sets or clears its bit, and bits that no entry names keep their
        // startValue.
        if (store.ReadBool(flag.Key, flag.Default))
            flags |= flag.Bit;
        else
            flags &= ~flag.Bit;
    }
    return flags;
}

namespace {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    // Replaces non-overlapping matches from left to right: "a\r\nb" becomes "a||b".
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        result.append(text, start, at - start);
        result += to;
        start = at + from.size();
    }
    result.append(text, start);
    return result;
}

} // namespace

std::string LineBreaksToBars(std::string_view text)
{
    return ReplaceAll(text, "\r\n", "||");
}

std::string BarsToLineBreaks(std::string_view text)
{
    return ReplaceAll(text, "||", "\r\n");
}
