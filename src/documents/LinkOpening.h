#pragma once

#include <string_view>

// Opens a link target outside the program: a web address in the browser, a mail address
// in the mail program, anything else as a file (a document already open here comes to
// the front instead). Whatever would start another program on a file, or reach a
// server by a scheme other than http, https and mailto, asks the user first, since such
// a target can run harmful code. Reports its failures itself.
void OpenURL(std::u16string_view target);
