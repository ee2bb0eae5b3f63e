#pragma once

#include <cstdint>
#include <string>

// Shared by the platform sources that call ICU; not part of the platform interface.

// ICU's name of the language's locale ("sr_Latn_CS"); empty when ICU does not know the
// language identifier.
std::string IcuLocaleOf(int32_t langId);
