#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TDoc;
class TField;
struct TDocHitInfo;

// The answer to the window's hint query: whether a hint shows, its text, the field it is
// about and how soon the query is asked again while it stands.
struct TDocHint
{
    bool Show { false };
    std::u16string Text;
    TField* Field { nullptr };
    int32_t ReshowTimeout { 0 };
};

// Links are asked again quickly, as the pointer moves on to other links; the page gap's
// hint can wait longer.
inline constexpr int32_t LinkHintReshowMs = 50;
inline constexpr int32_t PageGapHintReshowMs = 200;
// The longest bookmark sentence and note text a hint shows, in UTF-16 units.
inline constexpr size_t BookmarkHintLength = 128;
inline constexpr size_t NoteHintLength = 1024;
// A note's hint shows its first paragraphs only.
inline constexpr int32_t NoteHintParagraphs = 16;

// The hint of what the hit test found under the pointer: a hyperlink, a page reference that
// links to its bookmark, a note reference or a note reference field that links to its note,
// or the gap between two pages. The window's own conditions (tracking, tools, capture) are
// its caller's to check.
TDocHint DocHintAt(TDoc& doc, const TDocHitInfo& info);

// Where a HYPERLINK or PAGEREF field leads, as its hint reads (without the Ctrl+Click line):
// the link's own tooltip, else its target and bookmark, else the bookmark's sentence.
std::u16string LinkHintText(TDoc& doc, const TField& field);
// The sentence a bookmark starts, with the paragraph's list label when it starts the
// paragraph; "#" and the name when the bookmark is missing or shows no text.
std::u16string BookmarkHintText(TDoc& doc, const std::u16string& name);
// The text of the note of a note reference mark: its first NoteHintParagraphs paragraphs,
// one a line, cut at NoteHintLength with "..." after the cut. Empty without a note.
std::u16string NoteHintText(TDoc& doc, const TField& referenceMark);
