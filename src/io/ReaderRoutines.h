#pragma once

#include "foundation/CodePages.h"
#include "foundation/StartupTables.h"
#include "model/Par.h"
#include "model/TableRow.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDoc;
class TDocPicture;
class TField;
class TPar;
class TStyle;
class TStyleList;
struct TCharFormat;
struct TOpenState;

// Routines that every reader shares while it fills a document.

// --- Styles ------------------------------------------------------------------------------
// The index of the last style read under that number; 0 (Normal) when none was.
int32_t FindStyleByNumber(const TStyleList& styles, int32_t number);
// Turns the next-style numbers as read into indexes, and gives each style's paragraph
// format its own index.
void ResolveReadStyleNumbers(TStyleList& styles);
// Character attributes that a style toggles (value 129) get the opposite of the value
// its based-on chain gives them, or the default format when no style there sets them.
// Based-on styles are resolved first; each style once.
void ResolveStyleToggles(TStyleList& styles, const TCharFormat& defaults);
// Breaks based-on chains that a damaged file made loop: a style based on itself gets
// no base, the first style of a cycle is based on Normal (styles merely derived from a
// cycle keep their base); then resolves the toggles.
void FixStyleBasedOnChains(TStyleList& styles, const TCharFormat& defaults);
// A root style (based on none) takes the read's defaults where it sets nothing, since
// the model completes root styles from the program's defaults, not the file's. The
// fields that describe the style itself (its index, outline level, list, table) and its
// character style stay as they are.
void CompleteRootStyleFromDefaults(TStyle& style, const TCharFormat& chars, const TParFormat& pars);

// --- Paragraphs --------------------------------------------------------------------------
// Appends a one-position item (a tag and the code of its position) to a paragraph being
// read.
void AppendReadItem(TPar& par, int kind, int32_t value, uint8_t code);
// Appends characters (each byte 32 or above) to a paragraph being read.
void AppendReadText(TPar& par, std::string_view bytes);
// The paragraph code of a Windows code page byte that the document keeps as an item of its
// own (en dash, em dash, no-break space); 0 for an ordinary character.
uint8_t WindowsSpecialCharCode(uint8_t byte);
// Converts text to 8-bit runs as the Word readers do (no-break spaces and the two dashes
// in runs of their own) and hands the runs on in order: a run of one code page as
// codePageRun(start, end, codePage, bytes), start and end positions in text and bytes
// the whole text's, and each character that no code page holds as item(kind, value,
// code), a special character or else a Unicode item. The two lists keep their buffers
// from one call to the next.
template <class TCodePageRun, class TItem>
void SplitReadTextIntoRuns(std::u16string_view text, std::vector<int32_t>& runEnds,
                           std::vector<int32_t>& runCodePages, TCodePageRun&& codePageRun,
                           TItem&& item)
{
    std::string bytes;
    {
        const TWordReadersConversion conversion;
        bytes = WideToAnsiRuns(text, runEnds, runCodePages);
    }
    size_t start = 0;
    for (size_t run = 0; run < runEnds.size() && run < runCodePages.size(); ++run) {
        const size_t end = std::min(static_cast<size_t>(std::max(runEnds[run], 0)), text.size());
        if (end <= start)
            continue;
        const int32_t codePage = runCodePages[run];
        if (codePage != NoCodePage) {
            codePageRun(start, end, codePage, std::string_view(bytes));
        } else {
            for (size_t i = start; i < end; ++i) {
                const uint8_t code = MapSpecialChar(text[i]);
                if (code != 255)
                    item(static_cast<int>(tkSpecialChar), int32_t { code }, code);
                else
                    item(static_cast<int>(tkUnicodeChar), int32_t { text[i] },
                         static_cast<uint8_t>(ccUnicodeChar));
            }
        }
        start = end;
    }
}

// --- Fields ------------------------------------------------------------------------------
// A new field of that kind, owned by the document and on its field list.
TField* AddReadField(TDoc& doc, uint8_t kind);
// Whether the current paragraph begins, before any text, with the field's start.
bool HasLeadingFieldStart(const TOpenState& state, const TField& field);
// Ends every field still open (the last opened first) in the current paragraph and
// drops empty entries from the document's field list.
void CloseOpenFields(TOpenState& state);
// Starts a field of an imported instruction at the end of the current paragraph. The
// type 255 asks for the type by the instruction's first word. The field name is
// written the program's way and foreign switch words become English ones. Nothing is
// created (nullptr) for an empty instruction, an unknown field name, or an index entry
// or table of contents where they are skipped (skipIndexFields, or reading into headers
// and footers).
TField* BeginImportedField(TOpenState& state, const std::u16string& instruction, uint8_t type,
                           bool skipIndexFields);
inline constexpr uint8_t UnknownFieldType = 255;

// --- Pictures ----------------------------------------------------------------------------
// The picture of a package member's bytes (partPath names the member, whose extension the
// temporary file keeps): written to a temporary file that the picture then holds as its
// data. nullptr when the bytes are no picture; a file that cannot be written counts in
// the state's PicturesNotKept.
TDocPicture* LoadReadPicture(TOpenState& state, std::string_view partPath,
                             const std::vector<uint8_t>& bytes);

// --- Lists, languages, packages, tables, text ------------------------------------------
// Adds an override number to the document's last list of that id; false when no list
// has it.
bool AddListOverrideNumber(TOpenState& state, int32_t listId, int32_t number);
// 0 is the program's default language; a primary language alone (1-255) gets its
// default sublanguage.
int32_t NormalizeLanguageId(int32_t id);
// A package part name with one kind of separator, "/", never doubled.
std::string NormalizePartPath(const std::string& path);
// A cell record as no file word has touched it: sizes and padding unset, no borders,
// automatic colours.
void ResetCellRecord(TTableCell& cell);
// Starts the row's next cell with such a record; nullptr when the row is full.
TTableCell* ResetCellRecord(TTableRow& row);
// The six table-level borders, in the order readers collect them.
enum TTableSide : int
{
    tsdLeft,
    tsdTop,
    tsdRight,
    tsdBottom,
    tsdInsideH,
    tsdInsideV,
    tsdCount
};
// What a cell gives itself, which table-level borders and shading do not override.
enum TCellOwn : uint8_t
{
    coLeft = 1,
    coTop = 2,
    coRight = 4,
    coBottom = 8,
    coShading = 16,
};
using TTableBorders = std::array<TBorder, tsdCount>;
using TCellsOwn = std::array<uint8_t, MaxTableCells>;
// Table-level borders and shading reach the cells that give themselves none: left,
// right, top and bottom the outer sides, insideH and insideV the sides between cells.
// Layout draws cell borders only.
void FoldTableBorders(TTableRow& record, const TTableBorders& borders, int32_t shading,
                      const TCellsOwn& own, bool firstRow, bool lastRow);
// The table ends with this row: its cells that give themselves no bottom border take
// the table's.
void FoldTableBottom(TTableRow& record, const TBorder& bottom, const TCellsOwn& own);
// Tells the user that the file being opened could not be read; silent for a document
// that does not come from a named file.
void ReportUnreadableFile(const TOpenState& state);
// The length of the leading run of bytes that the RTF reader takes as plain text.
int32_t CountPlainTextBytes(const uint8_t* data, int32_t n);
