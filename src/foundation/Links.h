#pragma once

#include <string_view>

// Web and mail addresses in text.

// Whether the text begins with a known scheme and its ":" ("http:", "mailto:", ...,
// compared without regard to case) or with "www".
bool HasURLScheme(std::u16string_view text);

// Whether the text reads as a web or mail address: it needs a dot followed by two
// letters or by a digit, and a scheme, an "@", or an ending in a known top-level
// domain. "Hello.World" is none: a capitalised word after the dot is taken for the
// start of a sentence, not a domain.
bool LooksLikeURL(std::u16string_view text);
