#pragma once

#include <string>
#include <string_view>

// The text of HTML as a reader of the page sees it, for pasting HTML where no richer
// reading of it exists: tags are dropped, character references decoded and runs of white
// space collapsed; block elements (paragraphs, headings, list items, table rows...) end
// paragraphs (CR LF), a line break element is a line break (code 11), table cells are
// set apart by tabs, and preformatted text keeps its spaces and line ends. Scripts,
// styles, the head and comments give no text.
//
// The input is UTF-8: an "HTML Format" clipboard block (the header of byte offsets first;
// only its fragment is read) or a bare page or fragment, where the fragment markers
// "<!--StartFragment-->" and "<!--EndFragment-->" limit the reading when they are there.
// Any bytes are safe: broken markup is read as far as it makes sense, in one pass.
std::u16string HtmlToPlainText(std::string_view html);
