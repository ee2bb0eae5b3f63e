#pragma once

// What the units of the RTF control-word actions share: each handles one group of
// words and says whether the word was its own.

#include "formats/ReaderLimits.h"
#include "io/RtfWords.h"
#include "model/Formats.h"

#include <algorithm>
#include <cstdint>
#include <optional>

class TPar;
class TRtfReader;
class TSection;

// One scanned word as the actions see it.
struct TRtfWordArgs
{
    int32_t Index { rwNone };
    int32_t N { 0 }; // the parameter, 0 without one
    int32_t V { 1 }; // the value: 1 without a parameter
};

// Colour n of the file's colour table; automatic for a number the table lacks.
int32_t RtfColor(const TRtfReader& reader, int32_t n);

// Whether the reader takes no text now: deleted text, or the stylesheet, where a
// stray break must not start paragraphs behind the stylesheet's back.
bool RtfInsertsNothing(const TRtfReader& reader);

// Appends a new paragraph to the document and makes it the current one: it takes the
// current paragraph's format (with the pending tab stops registered) and starts with
// tags for the character formatting in force. The caller has ended the current one.
void StartRtfParagraph(TRtfReader& reader);
// Appends to a new paragraph's stream the tags of the character formatting in force,
// against the defaults every stream starts from.
void AppendRtfStartFormat(const TRtfReader& reader, TPar& par);
// Appends a tag that takes a text position (paragraph, cell, row or section end, a
// special character, a picture or object) with its character code to the current
// paragraph.
void AppendRtfMark(TRtfReader& reader, int kind, int32_t value, uint8_t code);

// The section the words apply to: the document's last one unless the reader holds one.
TSection& CurrentRtfSection(TRtfReader& reader);

// The words that put a character or a mark into the text being read (tab, dashes,
// typographic characters, breaks, paragraph, cell, row and section ends).
bool IsRtfBreakWord(int32_t index);
// The Windows-1252 byte that a break word gives the text of a destination (a title, a
// bookmark name, a numbering text): the typographic characters and dashes have one; the
// marks of the document's text have none there.
std::optional<uint8_t> RtfDestinationTextByte(int32_t index);

bool DispatchRtfCharWord(TRtfReader& reader, const TRtfWordArgs& word, TCharFormat& format);
bool DispatchRtfParWord(TRtfReader& reader, const TRtfWordArgs& word, TParFormat& format);
bool DispatchRtfBreakWord(TRtfReader& reader, const TRtfWordArgs& word);
bool DispatchRtfSectionWord(TRtfReader& reader, const TRtfWordArgs& word);
bool DispatchRtfTableWord(TRtfReader& reader, const TRtfWordArgs& word);
bool DispatchRtfDocWord(TRtfReader& reader, const TRtfWordArgs& word);
