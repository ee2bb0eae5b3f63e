#pragma once

#include <cstdint>

// The operation codes, one per entry of Operations.def. The values are stored in macros
// and used by the command system, so they never change.
enum class TOperationCode : uint8_t
{
#define OPERATION(code, name, undoName, followUp, afterStep) name = code,
#include "editing/Operations.def"
#undef OPERATION
};

// Number of operation codes; codes run from 0 to OperationCodeCount - 1.
inline constexpr int32_t OperationCodeCount = 0
#define OPERATION(code, name, undoName, followUp, afterStep) +1
#include "editing/Operations.def"
#undef OPERATION
    ;
