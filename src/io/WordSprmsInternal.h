#pragma once

// What the units of the DOC reader's property lists share: the properties they
// interpret and the readings of operand values that more than one kind of property uses.

#include "formats/CheckedBytes.h"
#include "formats/ReaderLimits.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

struct TWordParProps;

namespace WordSprms {

enum class TWordSprm : uint8_t
{
    None,
#define WORD_SPRM(name, word97, word6, operand) name,
#include "io/WordSprms.def"
#undef WORD_SPRM
};

// Colours of the 17-entry colour index table (0 automatic); ColorAuto outside it.
inline constexpr int32_t IndexColorCount = 17;
int32_t IndexColor(int32_t index);
// A colour as the file stores it: 0x00BBGGRR, any other top byte automatic.
int32_t StoredColor(uint32_t value);

// The value that a table of pairs gives a key (a property, an attribute); nothing for one
// it lacks.
template <typename K, typename T, size_t N>
constexpr std::optional<T> ValueFor(const std::pair<K, T> (&table)[N], K wanted)
{
    for (const auto& [key, value] : table) {
        if (key == wanted)
            return value;
    }
    return std::nullopt;
}

inline int32_t FlagOperand(const TCheckedBytes& operand)
{
    return operand.U8(0) != 0 ? 1 : 0;
}

// A signed 16-bit length in twips, within the import bounds.
inline int32_t LengthOperand(const TCheckedBytes& operand, size_t at = 0)
{
    return ClampImportLength(operand.S16(at));
}

// An unsigned 16-bit length in twips, within the import bounds.
inline int32_t SizeOperand(const TCheckedBytes& operand, size_t at = 0)
{
    return std::min<int32_t>(operand.U16(at), MaxImportLength);
}

// A table property into the table values of the paragraph that ends a row; false when
// the property is not one of the table's.
bool ApplyTableSprm(TWordParProps& props, TWordSprm sprm, const TCheckedBytes& operand,
                    bool word97);

} // namespace WordSprms
