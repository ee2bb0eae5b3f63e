#include "foundation/OptionKeys.h"

#include "foundation/SettingsStorage.h"

uint32_t ReadFlagWord(const TSettingsStorage& store, uint32_t startValue,
                      std::span<const TLegacyFlag> legacy)
{
    const int32_t stored = store.ReadInteger("Flags", INT32_MIN, INT32_MAX, INT32_MIN);
    if (stored != INT32_MIN)
        return static_cast<uint32_t>(stored);
    uint32_t flags = startValue;
    for (const TLegacyFlag& flag : legacy) {
        if (store.ReadBool(flag.Key, flag.Default))
            flags |= flag.Bit;
        else
            flags &= ~flag.Bit;
    }
    return flags;
}
