#pragma once

#include "model/Doc.h"
#include "model/Formats.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <memory>
#include <string>

class TCompoundFragment;
class TDoc;
class TDocPicture;
class TMemory;
struct TPasteData;
struct TTableRowSpan;

// The hidden document a paste reads its data into, and what the paste learnt of them.
struct TPasteDocument
{
    std::unique_ptr<TDoc> Doc;
    // The whole paragraphs read: what ConvertDocToMemory takes.
    int32_t WholeParagraphs { 0 };
    bool PlainText { false }; // inserted as UTF-16 text in the format at the caret
    bool Picture { false };
    bool Link { false }; // a dragged web address: it goes in as a hyperlink
    // Text from the clipboard is typed in the clipboard's language.
    bool ClipboardLanguage { false };
    bool HasTableRows { false };
    bool OneTable { false }; // the first table spans the whole story
    // The types of the fields of a clip whose results are computed: they are brought up
    // to date at their new place.
    TFieldTypeSet ClipFieldTypes;
};

// How the data are read.
enum class TPasteLoad : uint8_t
{
    AsData,     // as they are
    WholeTable, // they spread over a whole-cells selection
    Flattened,  // without table structure: cell ends become paragraph marks
};

// Reads the data into a new paste document; false when nothing can be pasted (an empty
// result or a failed read, which the reader has reported).
bool LoadPasteDocument(TDoc& target, const TPasteData& data, TPasteLoad load,
                       TPasteDocument& paste);
// The language pasted text takes: the target's default language when it has one, else
// that of the target position; 0 when neither is known.
int32_t PastedTextLanguage(TDoc& target);
// Puts the picture into the paste document's one paragraph, fitted to the room at the
// target's caret.
void PlacePicture(TDoc& target, TDoc& paste, TDocPicture& picture);

// The clipboard's (or a drop's) dropped files go to the document dispatcher; false when
// the clipboard holds no files. The clipboard is open.
bool PasteDroppedFiles(TDoc& doc);
// Whether clipboard or history data go in as plain text.
bool PastesPlainText(const TPasteData& data);
// Reads clipboard or history data into the paste document.
bool ReadClipboardData(TDoc& target, const TPasteData& data, TPasteDocument& paste);

// A new hidden paste document that knows what kind of place its data go to.
std::unique_ptr<TDoc> NewPasteDocument(TDoc& target, TPasteLoad load);

// The insertion flags of data pasted at the caret in the mode (a TPasteData command).
uint16_t CaretInsertionFlags(TDoc& doc, const TPasteData& data, const TPasteDocument& paste,
                             int32_t mode);
// Inserts the paste document at the caret, over the selection: as text, or formatted
// with a paragraph of its own for a leading table, then adjusts what was pasted.
void InsertPasteAtCaret(TDoc& doc, TPasteDocument& paste, uint16_t flags);
// Inserts a range of the paste document at the target: written out and read back into a
// fresh paste document, so that the source can give further ranges. False when the range
// cannot be read back.
bool InsertPasteRange(TDoc& doc, TDoc& source, TTextRange range, TTextPosition target,
                      bool plainText);

// What the place a clip goes to looks like, taken before the clip goes in.
struct TClipSurroundings
{
    TParFormat Paragraph;
    TCharFormat Character;
};
// Whether the running insertion is a clip of the clip library that takes the look of its
// surroundings (inserted without Ctrl).
bool ClipAdaptsToSurroundings();
// Makes the pasted clip fit its surroundings: over two or more paragraphs their indents,
// line spacing and default paragraph fields become the target's; the characters take
// the target's size and language, its font where the clip's font is an ordinary one of
// the same character set (unless the clip's fonts are kept), and the target's value of
// every field the clip leaves at its default.
void AdaptClipToSurroundings(TDoc& doc, TDoc& clipDoc, const TTextRange& pasted,
                             const TClipSurroundings& surroundings);
// During a clip insertion, notes the computed field types the paste document holds.
void NoteClipFieldTypes(TPasteDocument& paste);
// After a visible, non-empty insertion of a clip with computed fields: their results are
// brought up to date over the current story.
void UpdateClipFields(TDoc& doc, const TPasteDocument& paste);

// Makes every paragraph of the paste document's main text a table paragraph, for data
// that go into a cell.
void MarkAsTableParagraphs(TDoc& paste);
// Where the text of a paste paragraph ends: before its mark; the last paragraph of data
// that do not end with a paragraph break has none.
int32_t TextEnd(const TDoc& paste, int32_t paragraph);
// The content of cell c of a row of the paste document, without its end mark.
TTextRange PastedCellContent(const TDoc& paste, const TTableRowSpan& span, int32_t cell);

// The table modes. Each returns after changing nothing when the data or the place do not
// allow it.
void PasteAsNewRows(TDoc& doc, TPasteDocument& paste);
void PasteAsNewColumns(TDoc& doc, TPasteDocument& paste);
void PasteCells(TDoc& doc, TPasteDocument& paste);
void PasteAsCellContents(TDoc& doc, const TPasteData& data, TPasteDocument& paste);
void PasteIntoCellBlock(TDoc& doc, TPasteDocument& paste, const TCompoundFragment& selection);
void PasteSpreadOverCells(TDoc& doc, const TPasteData& data, const TCompoundFragment& selection);
void PasteIntoEachRange(TDoc& doc, const TPasteData& data, const TCompoundFragment& selection);
// The block's lines one per text line down from the caret, at the caret's x.
void PasteColumnBlock(TDoc& doc, TPasteDocument& paste);

// Empties a cell down to its first paragraph's end mark; returns where it starts.
TTextPosition EmptyCell(TDoc& doc, const TTableRowSpan& span, int32_t cell);
// Adds count rows after the table at the paragraph, each a copy of its last row with
// vertical merges ended and empty cells.
void AppendTableRows(TDoc& doc, int32_t tableParagraph, int32_t count);
