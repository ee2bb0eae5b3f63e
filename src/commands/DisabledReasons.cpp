/*
 * Maps the reason codes of disabled commands to the sentences that explain them.
 * DisabledReasonText indexes a fixed table by code and returns an empty string for codes outside
 * it, so drNoReason and anything past it produce no reason. Each sentence begins in lower case and
 * has no final period, so that it reads on after "because". A few sentences hold printf-style
 * placeholders, "%d" for a heading level and "%s" for a style name, which DisabledReasonText
 * returns unfilled.
 */
#include "commands/DisabledReasons.h"

#include <array>

namespace {

// The position of each sentence is its code, as the trailing numbers show. Inserting or removing
// an entry shifts every later code, so new reasons belong at the end, before drNoReason. The
// array's size is drNoReason, which ties the count of codes to the enumeration. Entries 104 and
// 31, as well as 30, differ only in detail from neighbouring entries, so a reason must be chosen
// by its code and not by similar wording. Codes 61, 63, 69 and 70 carry placeholders that must be
// filled before they are shown.
constexpr std::array<const char*, drNoReason> ReasonTexts {
    "there is no active document", // 0
    "the active document doesn't require saving", // 1
    "none of the open documents require saving", // 2
    "the current view mode is not \"Print Layout\"", // 3
    "the active document has only one page", // 4
    "there is no operation to undo", // 5
    "there is no operation to redo", // 6
    "nothing is selected in the active document", // 7
    "the selected fragment in the active document contains only \"end of row\" characters", // 8
    "the clipboard contains no data in any of the supported formats", // 9
    "all items of the current selection are visible in the document window", // 10
    "the active document contains multiple selection", // 11
    "single paragraph selected", // 12
    "the selection contains tables", // 13
    "the selection contains footnotes/endnotes", // 14
    "the selection contains multiple footnotes/endnotes", // 15
    "the selection includes the last paragraph mark of a footnote/endnote", // 16
    "the selection contains complex bookmarks and fields", // 17
    "the selection contains page, column or section breaks", // 18
    "the active document is Duvave Zidu", // 19
    "the Duvave Zidu is empty or not loaded", // 20
    "no font format was previously copied", // 21
    "no paragraph format was previously copied", // 22
    "the Format Brush mode is on", // 23
    "a header/footer is being edited", // 24
    "footnotes/endnotes are selected", // 25
    "the Print Preview mode is on", // 26
    "this window element is disabled under the Full Screen mode", // 27
    "the Draft (wrap to window) view is on", // 28
    "you do not have at least two open documents", // 29
    "no thesaurus is installed for the language of the text", // 30
    "no thesaurus is installed", // 31
    "there are no more locations in the Hyperlink History to go to", // 32
    "the active header/footer is the first header/footer in the document", // 33
    "multiple hyperlinks selected", // 34
    "selected hyperlinks already display their associated URLs in the document", // 35
    "multiple notes selected", // 36
    "list items of different levels selected", // 37
    "current bullet size is too small", // 38
    "current number size is too small", // 39
    "current bullet size is too big", // 40
    "current number size is too big", // 41
    "no list items of level 2 or higher selected", // 42
    "no list items of level 8 or lower selected", // 43
    "the required level of the current style-controlled list is not associated with a paragraph style", // 44
    "selected list items don't have a picture bullet", // 45
    "current list is style-controlled", // 46
    "selected list items are the beginning of the list", // 47
    "there is no preceding numbered list to resume", // 48
    "the current selection doesn't contain multiple cells", // 49
    "selected cells cannot be merged", // 50
    "nonadjacent rows selected", // 51
    "only one row selected", // 52
    "the table contains a single row", // 53
    "selected table columns cannot be distributed evenly", // 54
    "the table contains vertically merged cells, and the table rows have different number of cells", // 55
    "the table contains vertically merged cells, and cell edges are not identical in all rows", // 56
    "all the table rows have a single cell", // 57
    "the Table of Contents doesn't include automatic page references", // 58
    "the document contains no paragraphs associated with the \"Heading 1\" style", // 59
    "the document contains no paragraphs associated with the \"Heading 1\" or \"Heading 2\" style", // 60
    "the document contains no paragraphs associated with the \"Heading 1\"..\"Heading %d\" style", // 61
    "some of the selected headings are of level 1, and can't be promoted even further", // 62
    "some of the selected headings are of level %d, and can't be demoted even further", // 63
    "there are no bookmarks in the document", // 64
    "there is only one section in the document", // 65
    "no section selected in the Control Board above", // 66
    "the first document section selected in the Control Board above", // 67
    "the last document section selected in the Control Board above", // 68
    "no paragraphs are formatted with the \"%s\" style, or such paragraphs are part of currently unavailable portions of the document", // 69
    "the \"%s\" style is the default style and cannot be deleted", // 70
    "no list selected in the Control Board above", // 71
    "all the items of the list selected in the Control Board above, are selected in the document", // 72
    "the document selection already belongs to the list selected in the Control Board above", // 73
    "the Format Palette is empty", // 74
    "the default Format Palette is already loaded", // 75
    "no clip selected in the Control Board above", // 76
    "the active document is newly created, and doesn't have a corresponding file on a disk yet", // 77
    "no font or paragraph format was previously copied", // 78
    "no misspelt word selected", // 79
    "selection contains fragments associated with different languages", // 80
    "no footnote selected", // 81
    "no endnote selected", // 82
    "no note selected", // 83
    "there are no document windows to minimize", // 84
    "there are no document windows previously minimized by the \"Minimize all\" command", // 85
    "no table selected", // 86
    "no picture selected", // 87
    "selected pictures contain too few different colors", // 88
    "no section break selected", // 89
    "no bulleted list selected", // 90
    "no automatic list selected", // 91
    "no header/footer selected", // 92
    "only the table's first row or a contiguous sequence of the table's top rows can be repeated as header rows", // 93
    "multiple bookmarks are selected in the Control Board above", // 94
    "there are no index entries in the document", // 95
    "multiple index entries are selected in the Control Board above", // 96
    "no Table of Contents selected", // 97
    "no index selected", // 98
    "no selection locked", // 99
    "no fragment selected in the Control Board above", // 100
    "the current selection in the active document is already locked", // 101
    "no bookmark selected in the Control Board above", // 102
    "the Spotlight mode is off", // 103
    "the command is not available yet", // 104
};

} // namespace

std::string DisabledReasonText(uint8_t code)
{
    // The bounds check makes any code at or beyond the table size, including drNoReason itself,
    // return an empty string instead of reading past the array. Because the result is a
    // std::string built from the stored text, the placeholders in codes 61, 63, 69 and 70 come
    // back literally, as "%d" or "%s", until a caller substitutes a level or a style name. An
    // empty result is what DisabledCommandHint treats as a test that gives no reason.
    return code < ReasonTexts.size() ? ReasonTexts[code] : std::string();
}
