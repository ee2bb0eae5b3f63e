#pragma once

#include <cstdint>
#include <string>

#include <unicode/ucol.h>

// Shared by the platform sources that call ICU; not part of the platform interface.

// ICU's name of the language's locale ("sr_Latn_CS"); empty when ICU does not know the
// language identifier.
std::string IcuLocaleOf(int32_t langId);

// -1, 0 or 1 for a collator's answer.
inline int32_t CollationOrder(UCollationResult result)
{
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}
