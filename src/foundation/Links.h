#pragma once

#include <string>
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

// The address with "http://" in front unless it already begins with a scheme and its
// ":". An address that begins with "www" gets it too: the desktop opens nothing
// without a scheme.
std::u16string AddHttpScheme(std::u16string_view text);

// Opens a link target outside the program: a web address in the browser, a mail address
// in the mail program, anything else as a file (a document already open here comes to
// the front instead). Whatever would start another program on a file, or reach a
// server by a scheme other than http, https and mailto, asks the user first, since such
// a target can run harmful code. Reports its failures itself.
void OpenURL(std::u16string_view target);
