#pragma once

#include <cstdint>
#include <string_view>

// What the special-symbols view shows for a character code of a line: the byte drawn
// in its place, 0 for a code shown as it is. Paragraph, cell and row ends, special
// spaces, dashes and optional hyphens always have one; blanks and the typographic
// spaces show as dots only with the spaces type on (the typographic spaces as blanks
// otherwise).
uint8_t DisplayChar(uint8_t code, bool spacesShown);

// The label drawn on a page, column or section break: 0 page, 1 column, 2 to 5 the
// section breaks by the kind of the section that follows (continuous, next page, even
// page, odd page).
std::string_view BreakLabelText(int32_t index);
