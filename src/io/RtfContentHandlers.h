#pragma once

// Handlers of the destinations that build what the text refers to: fields, bookmarks,
// notes, headers and footers, pictures, objects, shapes, index entries and Unicode
// alternatives. Each starts past the destination's word and reads up to and including
// the group's closing brace.

#include "model/TableRow.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDoc;
class TField;
class TPar;
class TRtfReader;
struct TOpenState;

// Fields nest at most this deep; deeper field groups are skipped whole.
inline constexpr int32_t MaxRtfFieldNesting = 32;

void ReadRtfField(TRtfReader& reader);
void ReadRtfFieldInstruction(TRtfReader& reader);
void ReadRtfFieldResult(TRtfReader& reader);
void ReadRtfBookmarkStart(TRtfReader& reader);
void ReadRtfBookmarkEnd(TRtfReader& reader);
void ReadRtfIndexEntry(TRtfReader& reader);
void ReadRtfUnicodeAlternative(TRtfReader& reader); // "upr"
void ReadRtfUnicodeText(TRtfReader& reader);        // "ud"
void ReadRtfFootnote(TRtfReader& reader);
void ReadRtfNoteSeparator(TRtfReader& reader, int32_t word);
void ReadRtfHeaderFooter(TRtfReader& reader, int32_t word);
void ReadRtfPicture(TRtfReader& reader);
void ReadRtfObject(TRtfReader& reader);
void ReadRtfObjectResult(TRtfReader& reader);
void ReadRtfShapeInstruction(TRtfReader& reader); // "shpinst"

// --- Shared by the handlers -------------------------------------------------------------

// Skips the rest of the group the read position is in, up to and including its closing
// brace. Unlike SkipRtfGroup it also does so when the position is at a "{", as it is
// right after a destination word followed by a nested group.
void SkipRestOfRtfGroup(TRtfReader& reader);

// The byte offset of the tag of that kind and value in the stream, -1 when absent.
int32_t FindStreamTag(const TPar& par, int kind, int32_t value);
// The paragraph before the current one in the document's list, or nullptr.
TPar* ParagraphBeforeCurrent(const TOpenState& state);

// Paragraphs read for another story: while it lives, the reader appends paragraphs to
// the document as usual, starting with a fresh one; Finish takes them out again and
// hands them back, and the current paragraph and the main-text count return to what
// they were. The destructor does the same when the read ends by an exception.
class TStoryCapture
{
public:
    explicit TStoryCapture(TRtfReader& reader);
    TStoryCapture(const TStoryCapture&) = delete;
    TStoryCapture& operator=(const TStoryCapture&) = delete;
    ~TStoryCapture();
    std::vector<TPar*> Finish();

private:
    TRtfReader& m_reader;
    size_t m_first { 0 };
    TPar* m_current { nullptr };
    int32_t m_mainCount { 0 };
    bool m_finished { false };
};

// Saves the table reading state, the flatten-tables flag (set to the given value) and
// the group state, and puts them back when it goes.
class TNestedStoryScope
{
public:
    TNestedStoryScope(TRtfReader& reader, bool flattenTables);
    TNestedStoryScope(const TNestedStoryScope&) = delete;
    TNestedStoryScope& operator=(const TNestedStoryScope&) = delete;
    ~TNestedStoryScope();

private:
    TRtfReader& m_reader;
    bool m_flatten { false };
    std::unique_ptr<TTableRow> m_row;
    int32_t m_cellsClosed { 0 };
    TTableCell m_cell;
};
