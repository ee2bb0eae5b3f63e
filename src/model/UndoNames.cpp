#include "model/UndoNames.h"

namespace {

constexpr const char* Names[UndoNameCount] = {
#define UNDO_NAME(index, name, text) text,
#include "model/UndoNames.def"
#undef UNDO_NAME
};

// The text table is indexed by the enum: the list must give each entry its own place.
constexpr int32_t Indexes[UndoNameCount] = {
#define UNDO_NAME(index, name, text) index,
#include "model/UndoNames.def"
#undef UNDO_NAME
};

constexpr bool IndexesAreDenseAndInOrder()
{
    for (int32_t i = 0; i < UndoNameCount; ++i) {
        if (Indexes[i] != i)
            return false;
    }
    return true;
}
static_assert(IndexesAreDenseAndInOrder());

} // namespace

const char* UndoName(int32_t index)
{
    return index >= 0 && index < UndoNameCount ? Names[index] : Names[0];
}
