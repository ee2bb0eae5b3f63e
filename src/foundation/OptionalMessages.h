#pragma once

#include "foundation/MessageDialog.h"

#include <array>
#include <cstdint>
#include <string>

// The questions and notices the user may silence with the message dialog's "do not ask
// again" box. A caller names one by its index (MessageDialogOptional); the entry fixes
// its buttons. The remembered answers are stored by index, so an index never changes
// and entries that fell out of use stay as empty ones.
struct TOptionalMessage
{
    // As the caller formats it: "%s" and "%d" are filled in, "\r" separates paragraphs.
    const char* Text { "" };
    TMsgDlgButtons Buttons { 0 };
};

inline constexpr int32_t OptionalMessageCount = 54;

extern const std::array<TOptionalMessage, OptionalMessageCount> OptionalMessageTable;

// The entry of an index; an empty entry for an index outside the table.
const TOptionalMessage& OptionalMessage(int32_t index);

// The entry's text as the Optional Messages dialog lists it: on one line, with the
// placeholders the caller would fill shown as "###" ("%s") and "#" ("%d").
std::string OptionalMessageDisplayText(int32_t index);
