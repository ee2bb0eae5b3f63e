/*
 * Helpers that the file readers call while building a document. They resolve style numbers,
 * based-on loops and toggled character attributes after the style sheet is read, and open and
 * close imported fields in the paragraph being filled. They also append text and tagged items to
 * paragraph streams, map list override numbers, normalise language ids and package paths, reset
 * and fold table-cell records, and extract embedded pictures through temporary files.
 * FixStyleBasedOnChains cuts loops and then calls ResolveStyleToggles itself. Fields opened by
 * BeginImportedField stay on state.OpenFields until CloseOpenFields appends their end tags to the
 * current paragraph, innermost first.
 */
#include "io/ReaderRoutines.h"

#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"
#include "foundation/StartupTables.h"
#include "foundation/TempFiles.h"
#include "io/OpenState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/DocumentHost.h"
#include "model/Field.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Pictures.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TableRow.h"
#include "platform/Files.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace {

// The extension of a package path (".png"), when it is a plain one.
std::string ExtractedPictureExtension(std::string_view path)
{
    // Example: "media/image1.png" gives ".png". "a.b/file" gives nothing, because the last dot
    // lies before the last slash. An extension also gives nothing unless it has 1 to 7 letters or
    // digits after the dot.
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    const std::string_view extension = path.substr(dot);
    if (extension.size() < 2 || extension.size() > 8)
        return {};
    for (char c : extension.substr(1)) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return {};
    }
    return std::string(extension);
}

// A value in a style's character differences meaning the opposite of the base's value, for the
// attributes in ToggledAttributes.
constexpr int32_t ToggleValue = 129;
constexpr TCharAttr ToggledAttributes[] = {
    TCharAttr::Bold,      TCharAttr::Italic,  TCharAttr::Strike, TCharAttr::DoubleStrike,
    TCharAttr::SmallCaps, TCharAttr::AllCaps, TCharAttr::Shadow, TCharAttr::Outline,
    TCharAttr::Emboss,    TCharAttr::Engrave,
};

constexpr int32_t FieldTypeCount = 96;

bool IsLetter(char16_t c)
{
    // Besides ASCII letters, the function accepts the range 0xC0 to 0x24F, minus two excluded code
    // points inside it.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

char16_t AsciiUpper(char16_t c)
{
    // Only ASCII a to z are raised and other letters pass unchanged, so field names match in ASCII
    // case only.
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

std::u16string CleanInstruction(const std::u16string& instruction)
{
    std::u16string clean;
    clean.reserve(instruction.size());
    // Control characters other than tab are dropped first, then leading and trailing spaces and
    // tabs are trimmed. An instruction of blanks only gives an empty string, which
    // BeginImportedField rejects.
    for (char16_t c : instruction) {
        if (c >= 32 || c == u'\t')
            clean.push_back(c);
    }
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    const auto first = std::find_if_not(clean.begin(), clean.end(), blank);
    const auto last = std::find_if_not(clean.rbegin(), clean.rend(), blank).base();
    return first < last ? std::u16string(first, last) : std::u16string();
}

// The type of a field name (upper case); -1 when no type has it.
int32_t FieldTypeOfName(const std::u16string& name)
{
    // Types whose keyword is "?" are skipped and the first match wins; E and EX are also accepted
    // as index-entry names.
    for (int32_t type = 0; type < FieldTypeCount; ++type) {
        const std::string_view keyword = FieldTypeKeyword(type);
        if (keyword != "?" && std::equal(name.begin(), name.end(), keyword.begin(), keyword.end()))
            return type;
    }
    if (name == u"E" || name == u"EX")
        return ftIndexEntry;
    return -1;
}

// The field name as the program writes it in place of the name as written: the
// instruction's leading letters. An instruction that does not start with a letter
// (an "=" expression) keeps its text.
void WriteFieldName(std::u16string& instruction, int32_t type)
{
    // Only the run of letters at the front is replaced by the type's keyword; switches and
    // arguments after it are kept as written.
    const std::string_view keyword = FieldTypeKeyword(type);
    if (keyword == "?" || instruction.empty() || !IsLetter(instruction.front()))
        return;
    const size_t letters = static_cast<size_t>(
        std::find_if_not(instruction.begin(), instruction.end(), IsLetter) - instruction.begin());
    instruction.replace(0, letters, std::u16string(keyword.begin(), keyword.end()));
}

// Replaces switch words of other languages outside double quotes by the English ones,
// the last word first so that earlier offsets stay valid.
void TranslateFieldSwitchWords(std::u16string& instruction)
{
    struct TWord
    {
        size_t Start;
        size_t Length;
    };
    std::vector<TWord> words;
    bool quoted = false;
    // A double quote flips the quoted state, so letters inside quotes are never collected; each
    // maximal run of letters outside quotes is one word.
    for (size_t at = 0; at < instruction.size();) {
        const char16_t c = instruction[at];
        if (c == u'"') {
            quoted = !quoted;
            ++at;
        } else if (!quoted && IsLetter(c)) {
            const size_t start = at;
            while (at < instruction.size() && IsLetter(instruction[at]))
                ++at;
            words.push_back({ start, at - start });
        } else {
            ++at;
        }
    }
    // A word FieldSwitchFromLocalized does not know comes back empty and stays as written.
    for (auto word = words.rbegin(); word != words.rend(); ++word) {
        const std::u16string_view english = FieldSwitchFromLocalized(
            std::u16string_view(instruction).substr(word->Start, word->Length));
        if (!english.empty())
            instruction.replace(word->Start, word->Length, english);
    }
}

constexpr size_t ToggledCount = std::size(ToggledAttributes);
using TToggleValues = std::array<int32_t, ToggledCount>;

bool IsStyleIndex(const TStyleList& styles, int32_t index)
{
    return index >= 0 && index < styles.Count();
}

} // namespace

int32_t FindStyleByNumber(const TStyleList& styles, int32_t number)
{
    // Searching from the end returns the last style with that source number; a number no style has
    // maps to index 0.
    for (int32_t index = styles.Count() - 1; index >= 0; --index) {
        if (styles[index].SourceNumber == number)
            return index;
    }
    return 0;
}

void ResolveReadStyleNumbers(TStyleList& styles)
{
    for (int32_t index = 0; index < styles.Count(); ++index) {
        TStyle& style = styles[index];
        // A style that names no next style keeps that.
        if (style.NextStyle >= 0)
            style.NextStyle = FindStyleByNumber(styles, style.NextStyle);
        // Each style's own Style field becomes its position in the list, the index that paragraph
        // formats refer to.
        style.ParDiffs[TParAttr::Style] = index;
    }
}

void ResolveStyleToggles(TStyleList& styles, const TCharFormat& defaults)
{
    // Each style's values in force for the toggled attributes, filled root first along
    // each chain, so that a style is looked at once however long the chains are.
    const size_t count = static_cast<size_t>(styles.Count());
    std::vector<TToggleValues> inForce(count);
    std::vector<uint8_t> done(count);
    TToggleValues defaultValues {};
    for (size_t k = 0; k < ToggledCount; ++k)
        defaultValues[k] = defaults[ToggledAttributes[k]];

    std::vector<bool> onPath(count);
    std::vector<int32_t> path;
    for (int32_t start = 0; start < styles.Count(); ++start) {
        path.clear();
        // The walk follows BasedOn from start until it reaches a style outside the list, one
        // already resolved, or one already on this path. The path is then resolved from its root
        // end back to start, so every base is done before the styles based on it.
        for (int32_t style = start;
             IsStyleIndex(styles, style) && !done[static_cast<size_t>(style)] &&
             !onPath[static_cast<size_t>(style)];
             style = styles[style].BasedOn) {
            onPath[static_cast<size_t>(style)] = true;
            path.push_back(style);
        }
        for (auto style = path.rbegin(); style != path.rend(); ++style) {
            const int32_t base = styles[*style].BasedOn;
            // A base not resolved yet closes a loop: the defaults stand in for it.
            const TToggleValues& baseValues =
                IsStyleIndex(styles, base) && done[static_cast<size_t>(base)]
                    ? inForce[static_cast<size_t>(base)]
                    : defaultValues;
            TCharFormat& diffs = styles[*style].CharDiffs;
            TToggleValues& values = inForce[static_cast<size_t>(*style)];
            for (size_t k = 0; k < ToggledCount; ++k) {
                int32_t& value = diffs[ToggledAttributes[k]];
                // Example: base Bold in force 1 and style Bold ToggleValue gives a stored Bold of
                // 0; a base of 0 gives 1. An unset value takes the base's value in force.
                if (value == ToggleValue)
                    value = baseValues[k] != 0 ? 0 : 1;
                values[k] = value != NotSet ? value : baseValues[k];
            }
            // Marking done and clearing onPath lets later walks stop at this style and reuse its
            // values.
            done[static_cast<size_t>(*style)] = 1;
            onPath[static_cast<size_t>(*style)] = false;
        }
    }
}

void FixStyleBasedOnChains(TStyleList& styles, const TCharFormat& defaults)
{
    // Every chain is walked once: 1 marks the styles of the walk under way, 2 those of
    // walks done. A walk that meets its own styles again has found a loop.
    std::vector<uint8_t> mark(static_cast<size_t>(styles.Count()));
    for (int32_t start = 0; start < styles.Count(); ++start) {
        std::vector<int32_t> path;
        int32_t style = start;
        while (IsStyleIndex(styles, style) && mark[static_cast<size_t>(style)] == 0) {
            mark[static_cast<size_t>(style)] = 1;
            path.push_back(style);
            style = styles[style].BasedOn;
        }
        // Stopping on a style marked 1 means the walk came back into itself. The loop is the part
        // of path from that style on, and its lowest index is cut. Example: 1 based on 2 and 2
        // based on 1, walked from 1: the path is [1, 2], the loop is both, and style 1 is based on
        // Normal (0).
        if (IsStyleIndex(styles, style) && mark[static_cast<size_t>(style)] == 1) {
            const auto loop = std::find(path.begin(), path.end(), style);
            TStyle& first = styles[*std::min_element(loop, path.end())];
            // A style based on itself, or a loop that Normal's own chain runs into,
            // gets no base; any other loop is cut by basing its first style on Normal.
            first.BasedOn = loop + 1 == path.end() || start == 0 ? -1 : 0;
        }
        // Marking the walk's styles 2 lets later walks stop there without taking them for a loop.
        for (int32_t done : path)
            mark[static_cast<size_t>(done)] = 2;
    }
    // Toggles are resolved only after loops are cut, so the toggle walks meet the final chains.
    ResolveStyleToggles(styles, defaults);
}

// Only root styles (BasedOn negative) are filled. Every unset character field except CharStyle,
// and every unset paragraph field not in the per-style list below, takes the given default, so the
// root holds complete values.
void CompleteRootStyleFromDefaults(TStyle& style, const TCharFormat& chars, const TParFormat& pars)
{
    if (style.BasedOn >= 0)
        return;
    for (int field = 0; field < TCharFormat::Count; ++field) {
        if (field != static_cast<int>(TCharAttr::CharStyle) && style.CharDiffs[field] == NotSet)
            style.CharDiffs[field] = chars[field];
    }
    constexpr TParAttr OwnStyleFields[] = { TParAttr::Style, TParAttr::OutlineLevel, TParAttr::List,
                                            TParAttr::ListLevel, TParAttr::InTable };
    for (int field = 0; field < TParFormat::Count; ++field) {
        const bool own = std::find(std::begin(OwnStyleFields), std::end(OwnStyleFields),
                                   static_cast<TParAttr>(field)) != std::end(OwnStyleFields);
        if (!own && style.ParDiffs[field] == NotSet)
            style.ParDiffs[field] = pars[field];
    }
}

// Only tags at position 0 of the current paragraph are checked, stopping at the first non-tag or
// item that takes a position; the result is true when one of them starts this field.
bool HasLeadingFieldStart(const TOpenState& state, const TField& field)
{
    if (state.CurrentParagraph == nullptr)
        return false;
    for (const TStreamItem& item : TStreamItems(*state.CurrentParagraph)) {
        if (!item.IsTag() || item.Position > 0)
            break;
        if (item.Tag.Kind == tkFieldStart && item.Tag.Value == field.Id)
            return true;
        if (item.TakesPosition())
            break;
    }
    return false;
}

void CloseOpenFields(TOpenState& state)
{
    TPar* par = state.CurrentParagraph;
    // Fields are closed from the most recently opened, so the end tags nest. Without a current
    // paragraph nothing is appended, but the open list is still cleared.
    for (auto field = state.OpenFields.rbegin(); field != state.OpenFields.rend(); ++field) {
        if (*field != nullptr && par != nullptr)
            AppendObjectItem(par->Stream, tkFieldEnd, (*field)->Id);
    }
    if (par != nullptr)
        par->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    state.OpenFields.clear();
    std::vector<TField*>& list = state.Doc.FieldList;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

// Returns nullptr, opening nothing, for an empty instruction, no current paragraph, or an unknown
// name. It also does so for an index entry or TOC field when index fields are skipped or the
// document has dfHeaderFooterTarget set.
TField* BeginImportedField(TOpenState& state, const std::u16string& instruction, uint8_t type,
                           bool skipIndexFields)
{
    TDoc& doc = state.Doc;
    std::u16string text = CleanInstruction(instruction);
    if (text.empty() || state.CurrentParagraph == nullptr)
        return nullptr;
    int32_t typeCode = type;
    if (type == UnknownFieldType) {
        // The name is the text before the first space: "page \* roman" gives "PAGE".
        std::u16string name = text.substr(0, text.find(u' '));
        std::transform(name.begin(), name.end(), name.begin(), AsciiUpper);
        typeCode = FieldTypeOfName(name);
        if (typeCode < 0)
            return nullptr;
    }
    if ((skipIndexFields || doc.Flag(dfHeaderFooterTarget)) &&
        (typeCode == ftIndexEntry || typeCode == ftToc))
        return nullptr;
    WriteFieldName(text, typeCode);
    TranslateFieldSwitchWords(text);

    TField* field = AddReadField(doc, fkField);
    field->TypeCode = static_cast<uint8_t>(typeCode);
    field->Instruction = std::move(text);
    TPar* par = state.CurrentParagraph;
    // The field starts and ends at the paragraph's current length. Its paragraph index is the last
    // one when the current paragraph is already the document's last, and 0 otherwise.
    field->Range.Start.Offset = par->Length();
    field->Range.Start.Paragraph =
        !doc.Paragraphs.empty() && doc.Paragraphs.back() == par ? doc.ParCount() - 1 : 0;
    field->Range.End = field->Range.Start;
    state.OpenFields.push_back(field);
    AppendObjectItem(par->Stream, tkFieldStart, field->Id);
    par->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    return field;
}

// The stream and Codes both get the item, keeping them in step; clearing both flags marks the
// paragraph for normalizing and its wide text as stale.
void AppendReadItem(TPar& par, int kind, int32_t value, uint8_t code)
{
    AppendObjectItem(par.Stream, kind, value);
    par.Codes.AppendByte(code);
    par.Flags &= static_cast<uint16_t>(~(TPar::pfNormalized | TPar::pfWideTextValid));
}

// The same bytes go to the stream and to Codes, with the same flags cleared as in AppendReadItem.
void AppendReadText(TPar& par, std::string_view bytes)
{
    par.Stream.AppendString(bytes);
    par.Codes.AppendString(bytes);
    par.Flags &= static_cast<uint16_t>(~(TPar::pfNormalized | TPar::pfWideTextValid));
}

// Returns 0 for any other byte. CountPlainTextBytes excludes these same three bytes, so a plain
// run stops at them.
uint8_t WindowsSpecialCharCode(uint8_t byte)
{
    switch (byte) {
    case 150:
        return ccEnDash;
    case 151:
        return ccEmDash;
    case 160:
        return ccNoBreakSpace;
    default:
        return 0;
    }
}

// The field table takes ownership of the new field, while the returned pointer is also entered in
// the document's field list.
TField* AddReadField(TDoc& doc, uint8_t kind)
{
    auto owned = std::make_unique<TField>();
    owned->Kind = kind;
    TField* field = owned.get();
    doc.FieldTable.Add(std::move(owned));
    doc.AddToFieldList(field);
    return field;
}

// Attaches the override number to the newest list with that ListId, and returns false when no list
// has it. ListOfOverride later maps the number back to this list's id.
bool AddListOverrideNumber(TOpenState& state, int32_t listId, int32_t number)
{
    TIdTable<TAutoList>& lists = state.Doc.ListTable;
    for (int32_t id = lists.LastId(); id >= 1; --id) {
        TAutoList* list = lists.Find(id);
        if (list != nullptr && list->ListId == listId) {
            list->SourceNumbers.push_back(number);
            return true;
        }
    }
    return false;
}

// Example: 0 becomes the user's default language and 9 becomes 1033; ids above 255, or negative
// ones, pass unchanged.
int32_t NormalizeLanguageId(int32_t id)
{
    if (id == 0)
        return GetUserDefaultLangId();
    if (id >= 1 && id <= 255)
        return id + 1024;
    return id;
}

// Backslashes become slashes and repeated separators collapse: word\media//a.png gives
// word/media/a.png. A leading separator is kept.
std::string NormalizePartPath(const std::string& path)
{
    std::string result;
    result.reserve(path.size());
    for (char c : path) {
        const char separator = c == '\\' ? '/' : c;
        if (separator == '/' && !result.empty() && result.back() == '/')
            continue;
        result.push_back(separator);
    }
    return result;
}

void ResetCellRecord(TTableCell& cell)
{
    // The values of a cell no file word has touched: no borders, automatic colours.
    cell = TTableCell {};
    for (TBorder* border :
         { &cell.Borders.Left, &cell.Borders.Top, &cell.Borders.Right, &cell.Borders.Bottom })
        border->Style = 0;
}

// Appends a reset cell to the row; nullptr when the count is negative or the row already holds
// MaxTableCells cells.
TTableCell* ResetCellRecord(TTableRow& row)
{
    if (row.CellCount < 0 || row.CellCount >= MaxTableCells)
        return nullptr;
    TTableCell& cell = row.Cells[static_cast<size_t>(row.CellCount)];
    ResetCellRecord(cell);
    ++row.CellCount;
    return &cell;
}

// Table-level borders and shading fill every cell side that the cell's own bits do not mark as
// set. Outer cells take the table's left and right edges, inner sides take the inside-vertical
// border, and first and last rows take the top and bottom edges. Example: in a middle row of three
// cells, cell 1 gets inside borders on all four sides.
void FoldTableBorders(TTableRow& record, const TTableBorders& borders, int32_t shading,
                      const TCellsOwn& own, bool firstRow, bool lastRow)
{
    const int32_t count = record.CellsInUse();
    for (int32_t c = 0; c < count; ++c) {
        TTableCell& cell = record.Cells[static_cast<size_t>(c)];
        const uint8_t mine = own[static_cast<size_t>(c)];
        if (!(mine & coLeft))
            cell.Borders.Left = borders[c == 0 ? tsdLeft : tsdInsideV];
        if (!(mine & coRight))
            cell.Borders.Right = borders[c == count - 1 ? tsdRight : tsdInsideV];
        if (!(mine & coTop))
            cell.Borders.Top = borders[firstRow ? tsdTop : tsdInsideH];
        if (!(mine & coBottom))
            cell.Borders.Bottom = borders[lastRow ? tsdBottom : tsdInsideH];
        if (!(mine & coShading))
            cell.Shading = shading;
    }
}

// Every cell whose own bits leave its bottom unset gets the given bottom border.
void FoldTableBottom(TTableRow& record, const TBorder& bottom, const TCellsOwn& own)
{
    for (int32_t c = 0; c < record.CellsInUse(); ++c) {
        if (!(own[static_cast<size_t>(c)] & coBottom))
            record.Cells[static_cast<size_t>(c)].Borders.Bottom = bottom;
    }
}

// Returns how many leading bytes are plain text. Plain bytes are those of 32 and above, except
// backslash, the braces and the three bytes that WindowsSpecialCharCode converts.
int32_t CountPlainTextBytes(const uint8_t* data, int32_t n)
{
    static const std::array<bool, 256> plain = [] {
        std::array<bool, 256> table {};
        for (int c = 32; c < 256; ++c)
            table[static_cast<size_t>(c)] =
                c != '\\' && c != '{' && c != '}' && c != 150 && c != 151 && c != 160;
        return table;
    }();
    int32_t count = 0;
    // Runs of text are long: four bytes a step while all four are plain.
    while (count + 4 <= n && plain[data[count]] && plain[data[count + 1]] &&
           plain[data[count + 2]] && plain[data[count + 3]])
        count += 4;
    // The byte loop finishes the tail and any group of four that holds a non-plain byte.
    while (count < n && plain[data[count]])
        ++count;
    return count;
}

// An error is shown only when the document was opened from a named file; other sources report
// nothing here.
void ReportUnreadableFile(const TOpenState& state)
{
    if (state.Options.Source == TDocOpeningOptions::osFile && !state.Options.FileName.empty())
        MessageDialog(
            FormatMessageText("Error opening document \"%s\".", { state.Options.FileName }),
            mtError, ButtonSet({ mbOK }));
}

TDocPicture* LoadReadPicture(TOpenState& state, std::string_view partPath,
                             const std::vector<uint8_t>& bytes)
{
    const std::string file = MakeUniqueTempFileName(ExtractedPictureExtension(partPath));
    // The name comes as a new empty file of its own.
    if (!WriteFileRange(file, 0, bytes)) {
        std::remove(file.c_str());
        // A failed write deletes the file and counts the picture as not kept.
        ++state.PicturesNotKept;
        return nullptr;
    }
    TDocPicture* picture = nullptr;
    {
        // The holder reads the extracted file in place instead of copying it again.
        const TRaisedBits<uint32_t> keepFile(GetDocumentHost().Flags,
                                             TDocumentHost::ddKeepPictureFile);
        // A picture that cannot be decoded is simply missing; a message naming the
        // temporary file would tell the user nothing.
        picture = state.Doc.LoadPictureFile(file, pfUnknown, plQuiet);
    }
    // The picture adopts the temporary file only when its image still points at it. Otherwise the
    // file is deleted here, whether loading failed or the image ended up stored elsewhere.
    if (picture != nullptr && picture->Image->FilePath == file)
        picture->Image->AdoptFile();
    else
        std::remove(file.c_str());
    return picture;
}
