#pragma once

#include <cstdint>
#include <string>

// The "Date & Time" dialog: on OK the chosen format is the chosen language's last used one
// in the options and language holds that language; true on OK.
// Stand-in until the dialog is built: cancelled.
bool ChooseDateTimeFormat(int32_t& language);
// The "Edit Date/Time Format" dialog on one format text of a language; true on OK.
bool EditDateTimeFormat(std::u16string& format, bool timeOnly, int32_t language);
