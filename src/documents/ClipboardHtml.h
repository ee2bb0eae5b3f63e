#pragma once

#include <string>
#include <string_view>

// The clipboard's HTML format: the page the HTML writer made during a clipboard copy
// behind a header that gives the byte offsets of the whole page and of the copied part
// ("Version:0.9\r\nStartHTML:0000000097\r\n..."). Each offset has ten digits and counts
// from the start of the header. Without the writer's fragment markers the fragment is
// the whole page.
std::string MakeClipboardHtml(std::string_view page);
