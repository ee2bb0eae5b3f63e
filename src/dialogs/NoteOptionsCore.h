#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TDoc;
struct TInsertNote_Options;
struct TScopeListEntry;

// The rules of the Footnote & Endnote and Convert Notes dialogs, apart from their widgets.

// Modes of the note options dialog: with an Insert button, options only, or as a page of
// the Control Board (no Insert, no Convert, no custom mark, no scope; Apply reads "OK").
inline constexpr int32_t NoteDialogModeInsert = 0;
inline constexpr int32_t NoteDialogModeOptionsOnly = 1;
inline constexpr int32_t NoteDialogModeControlBoard = 2;

inline constexpr uint8_t NoteKindFootnote = 1;
inline constexpr uint8_t NoteKindEndnote = 2;

inline constexpr int32_t MinNoteStartNumber = 1;
inline constexpr int32_t MaxNoteStartNumber = 16383;

// The number formats offered, in list order: decimal, upper and lower roman, upper and
// lower letters, symbols.
inline constexpr std::array<int32_t, 6> NoteNumberFormats { 0, 1, 2, 3, 4, 9 };

// "1, 2, 3, 4, 5, 6, 7, ..." in the format.
std::u16string NoteNumberFormatSample(int32_t format);
// The list index of a format; any format beyond the letters counts as symbols.
int32_t NoteNumberFormatIndex(int32_t format);
// The number style of the start box for a format: the same for decimal, roman and letters,
// symbols otherwise.
int32_t NoteStartNumberStyle(int32_t format);
// The start number as the box shows it in the format; a number outside 1..16383 (a
// damaged file) shows as the nearest it may be.
std::u16string NoteStartNumberText(int32_t number, int32_t format);
// The start box's text read in the format; nothing when unreadable or outside 1..16383.
std::optional<int32_t> ReadNoteStartNumber(std::u16string_view text, int32_t format);

struct TNoteChoice
{
    int32_t Value { 0 };
    std::string_view Text;
};
// Where notes of a kind can stand, in list order.
std::vector<TNoteChoice> NotePlacementChoices(uint8_t kind);
// The list index of a placement for a kind; -1 when the kind has no such placement.
int32_t NotePlacementIndex(uint8_t kind, int32_t placement);
// The numbering choices of a kind (the list index is the restart mode): only footnotes
// restart on each page.
std::vector<std::string_view> NoteNumberingChoices(uint8_t kind);
// The list index of a record's restart mode (its low byte); -1 when the kind lacks it.
int32_t NoteNumberingIndex(uint8_t kind, int32_t restart);

// Which controls of the note options dialog show and which can be used.
struct TNoteDialogControls
{
    bool InsertVisible { true };
    bool InsertEnabled { true };
    bool CustomMarkVisible { true };
    bool CustomMarkEnabled { true };
    bool ConvertVisible { true };
    bool ConvertEnabled { true };
    bool ScopeVisible { true };
    // Apply is the default button without Insert; in the Control Board it reads "OK".
    bool ApplyIsDefault { false };
    std::string_view ApplyCaption { "&Apply" };
};
// A note goes only into the main text: in a header, a footer or a note Insert and the
// custom mark cannot be used, while Apply still changes the numbering.
TNoteDialogControls NoteDialogControls(int32_t mode, bool inMainText, bool documentHasNotes);

// Whether the caret or the selection start stands in the main text (no header or footer
// being edited, no note).
bool SelectionInMainText(TDoc& doc);

struct TDocumentNotes
{
    bool Footnotes { false };
    bool Endnotes { false };
};
TDocumentNotes FindDocumentNotes(const TDoc& doc);

// Note settings belong to whole sections: the point and text scopes of a scope list are
// dropped, and a chosen one of them becomes "Selected sections" when listed, else "Whole
// document".
void KeepSectionScopes(std::vector<TScopeListEntry>& list, int32_t& chosen);
// The scopes the note settings can apply to at the document's selection, with the
// remembered one (or its replacement) chosen.
void ListNoteScopes(TDoc& doc, std::vector<TScopeListEntry>& list, int32_t& chosen);

// The custom mark as the dialog holds it: typed text, or one symbol of a font.
struct TCustomMark
{
    std::u16string Text;
    bool BySymbol { false };
    std::string SymbolFont;
    int32_t SymbolCode { 0 };
};
// Writes the mark into the insertion options: a symbol as its one character in its font,
// typed text without a font (empty text numbers the note automatically).
void StoreCustomMark(const TCustomMark& mark, TInsertNote_Options& options);
// A remembered symbol code is used only within 32..65535; otherwise the default.
int32_t ValidCustomMarkSymbol(int32_t code);

// Convert Notes.
enum TConvertNotesChoice : int32_t
{
    cnFootnotesToEndnotes = 0,
    cnEndnotesToFootnotes = 1,
    cnSwapNotes = 2,
};
struct TConvertNotesOptions
{
    std::array<bool, 3> Enabled {};
    // The first enabled of the two one-way options; -1 when neither is.
    int32_t Checked { -1 };
};
TConvertNotesOptions ConvertNotesChoices(const TDocumentNotes& notes);
// Converts the notes the choice names in one undoable step; false when there were none.
bool ConvertDocumentNotes(TDoc& doc, int32_t choice);
