#include "io/PostLoadFixUps.h"

#include "editing/TableRow.h"
#include "foundation/CodePages.h"
#include "foundation/Options.h"
#include "io/DocumentFormat.h"
#include "io/OpenDocument.h"
#include "io/OpenState.h"
#include "io/RtfActionsInternal.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/EngineUtils.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FontManager.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "model/Pictures.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "platform/Bitmap.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace {

// The paragraph fields a style keeps as its own values, never as differences.
constexpr TParAttr OwnStyleFields[] = { TParAttr::Style, TParAttr::OutlineLevel, TParAttr::List,
                                        TParAttr::ListLevel };

// Reduces every style to what it changes over the full formats of its based-on style
// (or the document's defaults for a root style).
void ReduceStylesToDifferences(TDoc& doc, TStyleList& styles)
{
    const int32_t count = styles.Count();
    std::vector<TCharFormat> fullChar(static_cast<size_t>(count));
    std::vector<TParFormat> fullPar(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        ResolveStyleFormat(styles[i], &fullChar[static_cast<size_t>(i)],
                           &fullPar[static_cast<size_t>(i)], rsUnsetBase | rsKeepLanguage);
    for (int32_t i = 0; i < count; ++i) {
        TStyle& style = styles[i];
        const int32_t base = style.BasedOn;
        const bool hasBase = base >= 0 && base < count && base != i;
        TCharFormat charDiffs = fullChar[static_cast<size_t>(i)];
        TParFormat parDiffs = fullPar[static_cast<size_t>(i)];
        StripEqualCharFormat(charDiffs,
                             hasBase ? fullChar[static_cast<size_t>(base)] : doc.DefaultCharFormat);
        StripEqualParFormat(parDiffs,
                            hasBase ? fullPar[static_cast<size_t>(base)] : DefaultParFormat());
        for (TParAttr field : OwnStyleFields)
            parDiffs[field] = style.ParDiffs[field];
        style.CharDiffs = charDiffs;
        style.ParDiffs = parDiffs;
    }
}

// The id of the document's list (the last one read first) that an RTF override
// number was mapped to; 0 when none was.
int32_t ListOfOverride(const TDoc& doc, int32_t number)
{
    for (int32_t id = doc.ListTable.LastId(); id > 0; --id) {
        const TAutoList* list = doc.ListById(id);
        if (list == nullptr)
            continue;
        for (int32_t source : list->SourceNumbers) {
            if (source == number)
                return id;
        }
    }
    return 0;
}

void FixStyleValues(TOpenState& state, TStyle& style)
{
    const TDoc& doc = state.Doc;
    style.CharDiffs[TCharAttr::Language] = NotSet;
    if (IsHeadingStyleType(style))
        style.ParDiffs[TParAttr::OutlineLevel] = style.BuiltInType - 1;
    int32_t& list = style.ParDiffs[TParAttr::List];
    if (list == NotSet)
        list = 0;
    const bool overrideNumbers =
        (doc.FormatCode == dfRtf || doc.FormatCode == dfEncrypted) && state.ListTable;
    if (list != 0 && overrideNumbers)
        list = ListOfOverride(doc, list);
    else if (list != 0 && doc.ListById(list) == nullptr)
        list = 0; // a reference that names no list would dangle
    int32_t& level = style.ParDiffs[TParAttr::ListLevel];
    if (list != 0 && (level < 0 || level >= ListLevelCount))
        level = 0;
}

void ApplyStylesToParagraphs(TDoc& doc, const TStyleList& styles)
{
    for (TPar* par : doc.Paragraphs) {
        const int32_t index = par->Format[TParAttr::Style];
        if (index < 0 || index >= styles.Count())
            continue;
        const TStyle& style = styles[index];
        if (style.HasList()) {
            par->Format[TParAttr::List] = style.ParDiffs[TParAttr::List];
            par->Format[TParAttr::ListLevel] = style.ParDiffs[TParAttr::ListLevel];
        }
        if (IsHeadingStyleType(style))
            par->Format[TParAttr::OutlineLevel] = style.ParDiffs[TParAttr::OutlineLevel];
    }
}

uint8_t LastCode(const TPar& par)
{
    return par.Length() > 0 ? par.CodeAt(par.Length() - 1) : 0;
}

bool IsRowEndParagraph(const TPar& par)
{
    return LastCode(par) == ccRowEnd;
}

// A paragraph that leaves its table: a trailing cell end would have no cell to end,
// so it becomes a paragraph mark.
void LeaveTable(TPar& par)
{
    par.Format[TParAttr::InTable] = 0;
    const int32_t size = par.Stream.Size();
    if (LastCode(par) != ccCellEnd || size < ParTagSize)
        return;
    const uint8_t* tail = par.Stream.Data() + size - ParTagSize;
    if (tail[0] != 0 || CharCodeOfTag(ReadParTag(tail)) != ccCellEnd)
        return;
    par.Stream.SetSize(size - ParTagSize);
    AppendObjectItem(par.Stream, tkSpecialChar, ccParagraphMark);
    par.Codes.Data()[par.Length() - 1] = ccParagraphMark;
    par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

// The record a row-end paragraph's tag names; nullptr when it names none.
TTableRow* RowOfRowEnd(const TDoc& doc, const TPar& par)
{
    const int32_t size = par.Stream.Size();
    if (size < ParTagSize || par.Stream.Data()[size - ParTagSize] != 0)
        return nullptr;
    const TParTag tag = ReadParTag(par.Stream.Data() + size - ParTagSize);
    return tag.Kind == tkRowEnd ? doc.TableRowById(tag.Value) : nullptr;
}

// Only single borders are drawn; the others come out as single ones of a width that
// shows.
void NormalizeBorder(TBorder& border)
{
    if (border.Style == NotSet || border.Style == BorderStyleNone ||
        border.Style == BorderStyleAbsent)
        return;
    border.Style = BorderStyleSingle;
    border.Width = std::clamp(border.Width < 5 ? 10 : border.Width, 10, 120);
}

// The cell of a later row that continues the vertical merge of a cell ending at right.
TTableCell* ContinuationAt(TTableRow& row, int32_t right)
{
    for (int32_t c = 0; c < row.CellsInUse(); ++c) {
        TTableCell& cell = row.Cells[static_cast<size_t>(c)];
        if (NearlyEqual(cell.Right, right))
            return cell.IsMergeContinuation() ? &cell : nullptr;
    }
    return nullptr;
}

void NormalizeVerticalMerges(std::vector<TTableRow*>& rows)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int32_t c = 0; c < rows[r]->CellsInUse(); ++c) {
            TTableCell& start = rows[r]->Cells[static_cast<size_t>(c)];
            if (!start.MergeStart)
                continue;
            std::vector<TTableCell*> continued;
            for (size_t below = r + 1; below < rows.size(); ++below) {
                TTableCell* next = ContinuationAt(*rows[below], start.Right);
                if (next == nullptr)
                    break;
                continued.push_back(next);
            }
            if (continued.empty())
                continue;
            // The merged cell is drawn once, from its top to the bottom of the last row
            // it covers.
            start.Borders.Bottom = continued.back()->Borders.Bottom;
            for (TTableCell* cell : continued)
                cell->Borders = start.Borders;
        }
    }
}

// Gives the rows of one table the consistency that layout relies on: shared padding,
// left edges on the table's columns, room for rows of merged cells only, and borders
// that can be drawn.
void NormalizeTableRows(std::vector<TTableRow*>& rows)
{
    if (rows.empty())
        return;
    const TTableRow& first = *rows.front();
    std::vector<int32_t> edges { first.Left };
    for (const TTableRow* row : rows) {
        for (int32_t c = 0; c < row->CellsInUse(); ++c) {
            if (row->Cells[static_cast<size_t>(c)].Right != NotSet)
                edges.push_back(row->Cells[static_cast<size_t>(c)].Right);
        }
    }
    for (TTableRow* row : rows) {
        row->Padding = first.Padding;
        row->Left = MatchNearValue(row->Left, edges);
        bool allContinuations = row->CellsInUse() > 0;
        for (int32_t c = 0; c < row->CellsInUse(); ++c) {
            TTableCell& cell = row->Cells[static_cast<size_t>(c)];
            allContinuations = allContinuations && cell.IsMergeContinuation();
            for (TBorder* border : { &cell.Borders.Left, &cell.Borders.Top, &cell.Borders.Right,
                                     &cell.Borders.Bottom })
                NormalizeBorder(*border);
        }
        // A row of merged-away cells only would otherwise collapse to nothing.
        if (row->Height == 0 && allContinuations)
            row->Height = 180;
    }
    NormalizeVerticalMerges(rows);
}

// Checks the table that starts at first row by row; returns the first paragraph after
// it. Nothing past last (the story's end) is looked at.
int32_t RepairTableRows(TDoc& doc, int32_t first, int32_t last, std::vector<TTableRow*>& rows)
{
    int32_t end = first;
    while (end <= last && doc.Par(end)->IsTableParagraph())
        ++end;
    bool rowless = IsRowEndParagraph(*doc.Par(first));
    int32_t row = first;
    while (row < end) {
        int32_t rowEnd = rowless ? end : row;
        while (rowEnd < end && !IsRowEndParagraph(*doc.Par(rowEnd)))
            ++rowEnd;
        if (rowEnd >= end) {
            for (int32_t i = row; i < end; ++i)
                LeaveTable(*doc.Par(i));
            break;
        }
        if (TTableRow* record = RowOfRowEnd(doc, *doc.Par(rowEnd)))
            rows.push_back(record);
        row = rowEnd + 1;
    }
    return end;
}

TAutoList* MergeTarget(TAutoList* list)
{
    // Each list links to one merged earlier than itself, so the chain ends.
    while (list != nullptr && list->Link != nullptr)
        list = list->Link;
    return list;
}

// Joins the story's runs of numbered list paragraphs into the list of each run's first.
void MergeStoryRuns(TDoc& doc, int32_t story)
{
    TAutoList* run = nullptr;
    for (int32_t i = doc.StoryFirst(story); i <= doc.StoryLast(story); ++i) {
        TParFormat& format = doc.Par(i)->Format;
        TAutoList* list = doc.ListById(format[TParAttr::List]);
        if (list == nullptr) {
            run = nullptr;
            continue;
        }
        const int32_t level = std::clamp(format[TParAttr::ListLevel], 0, ListLevelCount - 1);
        const bool numbered = list->Level(level)->NumberingType < FirstBulletType;
        if ((level == 0 && !numbered) || list == run || list->Link != nullptr) {
            if (list == run && level > 0)
                run->SingleLevel = 0;
            continue;
        }
        const TListLevel record = *list->Level(level);
        if (run != nullptr) {
            run->Levels[static_cast<size_t>(level)] = record;
            format[TParAttr::List] = run->Id;
            list->Link = run;
        } else {
            run = list;
            run->Levels[static_cast<size_t>(level)] = record;
        }
        if (level > 0)
            run->SingleLevel = 0;
    }
}

// The label template of a numbered level that was read as plain text around the number:
// the number goes in front of it, and a bare number gets a full stop.
void AddNumberPlaceholder(TListLevel& record, int32_t level)
{
    for (char16_t c : record.LevelText) {
        if (c < ListLevelCount)
            return;
    }
    if (record.LevelText.empty() && record.NumberingType != NoNumberingType)
        record.LevelText = u".";
    record.LevelText.insert(record.LevelText.begin(), static_cast<char16_t>(level));
}

void CompleteMergedList(TDoc& doc, TAutoList& list)
{
    if (!list.SingleLevel) {
        for (int32_t level = 1; level < ListLevelCount; ++level) {
            TListLevel& record = list.Levels[static_cast<size_t>(level)];
            if (!record.LevelText.empty())
                continue;
            record = list.Levels[static_cast<size_t>(level - 1)];
            int32_t& indent = record.ParFormat[TParAttr::LeftIndent];
            if (indent != NotSet)
                indent += 720;
        }
    }
    for (int32_t level = 0; level < list.LevelsInUse(); ++level) {
        if (list.LevelIsNumbered(level))
            AddNumberPlaceholder(list.Levels[static_cast<size_t>(level)], level);
    }
    if (!list.SingleLevel || !list.AllLevelsBullets())
        return;
    for (int32_t id = 1; id < list.Id; ++id) {
        TAutoList* earlier = doc.ListById(id);
        if (earlier != nullptr && earlier->Link == nullptr && AutoListsEqual(list, *earlier, 0)) {
            list.Link = earlier;
            return;
        }
    }
}

} // namespace

void ResolveLoadedStyles(TOpenState& state)
{
    TDoc& doc = state.Doc;
    if (!doc.Styles)
        return;
    TStyleList& styles = *doc.Styles;
    GetStyleManager().EnsureNormalStyle(styles);
    if (!state.StyleDifferences)
        ReduceStylesToDifferences(doc, styles);
    for (int32_t i = 0; i < styles.Count(); ++i)
        FixStyleValues(state, styles[i]);
    ApplyStylesToParagraphs(doc, styles);
}

bool NeedsImportedListMerge(const TOpenState& state)
{
    const TDoc& doc = state.Doc;
    if (state.ListTable || (doc.FormatCode != dfRtf && doc.FormatCode != dfWordBinary &&
                            doc.FormatCode != dfEncrypted))
        return false;
    for (int32_t id = 1; id <= doc.ListTable.LastId(); ++id) {
        if (doc.ListById(id) != nullptr)
            return true;
    }
    return false;
}

void MergeImportedLists(TOpenState& state)
{
    TDoc& doc = state.Doc;
    const int32_t lastId = doc.ListTable.LastId();
    for (int32_t id = 1; id <= lastId; ++id) {
        if (TAutoList* list = doc.ListById(id)) {
            list->SingleLevel = 1;
            list->Link = nullptr;
        }
    }
    for (int32_t story = siMainText; story < StoryCount; ++story)
        MergeStoryRuns(doc, story);
    for (int32_t id = 1; id <= lastId; ++id) {
        TAutoList* list = doc.ListById(id);
        if (list != nullptr && list->Link == nullptr)
            CompleteMergedList(doc, *list);
    }
    for (TPar* par : doc.Paragraphs) {
        int32_t& list = par->Format[TParAttr::List];
        if (TAutoList* target = MergeTarget(doc.ListById(list)))
            list = target->Id;
    }
    if (doc.Styles) {
        for (int32_t i = 0; i < doc.Styles->Count(); ++i) {
            int32_t& list = (*doc.Styles)[i].ParDiffs[TParAttr::List];
            if (TAutoList* target = MergeTarget(doc.ListById(list)))
                list = target->Id;
        }
    }
    for (int32_t id = 1; id <= lastId; ++id) {
        TAutoList* list = doc.ListById(id);
        if (list != nullptr && list->Link != nullptr)
            doc.ListTable.Remove(id);
    }
    for (int32_t id = 1; id <= lastId; ++id) {
        if (TAutoList* list = doc.ListById(id))
            list->Link = nullptr;
    }
}

void FixBulletSymbols(TOpenState& state)
{
    TDoc& doc = state.Doc;
    TFontManager& fonts = GetFontManager();
    for (int32_t id = 1; id <= doc.ListTable.LastId(); ++id) {
        TAutoList* list = doc.ListById(id);
        if (list == nullptr)
            continue;
        for (int32_t level = 0; level < ListLevelCount; ++level) {
            TListLevel& record = list->Levels[static_cast<size_t>(level)];
            for (TParAttr field : { TParAttr::FirstIndent, TParAttr::LeftIndent }) {
                if (record.ParFormat[field] == NotSet)
                    record.ParFormat[field] = 0;
            }
            if (!list->LevelIsBullet(level) || record.LevelText.empty() ||
                record.LevelText[0] > 255)
                continue;
            const int32_t font = record.CharFormat[TCharAttr::Font];
            const TRegFont* reg = font == NotSet ? nullptr : fonts.RegFont(font);
            // Symbol fonts map their glyphs at 0xF000 and above.
            if (reg != nullptr && reg->Charset == csSymbol)
                record.LevelText[0] = static_cast<char16_t>(record.LevelText[0] + 0xF000);
        }
    }
}

void NormalizeLoadedTables(TOpenState& state)
{
    TDoc& doc = state.Doc;
    for (int32_t story = siMainText; story < StoryCount; ++story) {
        const int32_t last = doc.StoryLast(story);
        for (int32_t i = doc.StoryFirst(story); i <= last;) {
            if (!doc.Par(i)->IsTableParagraph()) {
                ++i;
                continue;
            }
            std::vector<TTableRow*> rows;
            i = RepairTableRows(doc, i, last, rows);
            if (doc.Flag(dfTablesNeedNormalisation))
                NormalizeTableRows(rows);
        }
    }
    doc.SetFlag(dfFieldListDirty, true);
    doc.ClearTableCache();
}

// --- Linked pictures ----------------------------------------------------------------

namespace {

TLinkedPictureFetcher* g_fetcher = nullptr;

constexpr uint8_t IncludePictureType = 67;

// One stream item: a character byte or a whole tag.
int32_t ItemSize(const TPar& par, int32_t at)
{
    return par.Stream.Data()[at] != 0 || par.Stream.Size() - at < ParTagSize ? 1 : ParTagSize;
}

bool IsTagAt(const TPar& par, int32_t at, int kind, int32_t value)
{
    const uint8_t* data = par.Stream.Data();
    if (data[at] != 0 || par.Stream.Size() - at < ParTagSize)
        return false;
    const TParTag tag = ReadParTag(data + at);
    return tag.Kind == kind && tag.Value == value;
}

struct TFieldMarker
{
    int32_t Paragraph { -1 };
    int32_t Offset { -1 }; // byte offset of the tag in the stream
};

// The INCLUDEPICTURE fields by their start markers, in document order.
std::vector<std::pair<TField*, TFieldMarker>> CollectLinkedPictureFields(TDoc& doc)
{
    std::vector<std::pair<TField*, TFieldMarker>> found;
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        const TPar& par = *doc.Par(p);
        for (int32_t at = 0; at < par.Stream.Size(); at += ItemSize(par, at)) {
            if (ItemSize(par, at) != ParTagSize)
                continue;
            const TParTag tag = ReadParTag(par.Stream.Data() + at);
            if (tag.Kind != tkFieldStart)
                continue;
            TField* field = doc.FieldById(tag.Value);
            if (field != nullptr && field->Kind == fkField && field->TypeCode == IncludePictureType)
                found.push_back({ field, { p, at } });
        }
    }
    return found;
}

TFieldMarker FindFieldEnd(const TDoc& doc, const TField& field, const TFieldMarker& start)
{
    for (int32_t p = start.Paragraph; p < doc.ParCount(); ++p) {
        const TPar& par = *doc.Par(p);
        for (int32_t at = p == start.Paragraph ? start.Offset : 0; at < par.Stream.Size();
             at += ItemSize(par, at)) {
            if (IsTagAt(par, at, tkFieldEnd, field.Id))
                return { p, at };
        }
    }
    return {};
}

void RederiveCodes(TPar& par)
{
    DeriveCharCodes(par.Stream, par.Codes);
    par.Flags &= static_cast<uint16_t>(~(TPar::pfNormalized | TPar::pfWideTextValid));
}

// Takes the field's markers out of the text and the field out of the document, as a
// load-time edit that nothing can undo; what lay between them stays as plain content.
void RemoveFieldMarkers(TDoc& doc, TField& field, const TFieldMarker& start)
{
    const TFieldMarker end = FindFieldEnd(doc, field, start);
    if (end.Paragraph >= 0) {
        TPar& par = *doc.Par(end.Paragraph);
        par.Stream.Delete(end.Offset, ParTagSize);
        RederiveCodes(par);
    }
    TPar& par = *doc.Par(start.Paragraph);
    par.Stream.Delete(start.Offset, ParTagSize);
    RederiveCodes(par);
    doc.RemoveFromFieldList(&field);
    doc.FieldTable.Remove(field.Id);
    doc.SetFlag(dfFieldListDirty, true);
}

// The picture the field's result starts with; nullptr when it starts otherwise.
TDocObject* ResultPicture(const TDoc& doc, const TFieldMarker& start)
{
    const TPar& par = *doc.Par(start.Paragraph);
    const int32_t at = start.Offset + ParTagSize;
    if (at + ParTagSize > par.Stream.Size() || par.Stream.Data()[at] != 0)
        return nullptr;
    const TParTag tag = ReadParTag(par.Stream.Data() + at);
    return tag.Kind == tkPicture ? doc.ObjectById(tag.Value) : nullptr;
}

// Puts the picture at the result's start: over the blank picture there, else in place
// of the result's first character (before the end marker of an empty result).
void PlacePicture(TDoc& doc, const TFieldMarker& start, TDocObject* blank, TDocObject& picture)
{
    TPar& par = *doc.Par(start.Paragraph);
    const int32_t at = start.Offset + ParTagSize;
    if (at < par.Stream.Size()) {
        const int32_t size = ItemSize(par, at);
        const bool takesPosition =
            size == 1 || CharCodeOfTag(ReadParTag(par.Stream.Data() + at)) >= 0;
        const bool paragraphEnd =
            par.Stream.Data()[at] == 0 && size == ParTagSize &&
            CharCodeOfTag(ReadParTag(par.Stream.Data() + at)) == ccParagraphMark;
        if (takesPosition && !paragraphEnd)
            par.Stream.Delete(at, size);
    }
    InsertObjectItem(par.Stream, at, tkPicture, picture.Id);
    RederiveCodes(par);
    par.Flags |= TPar::pfHasObject;
    if (blank != nullptr)
        doc.RemoveObject(blank);
}

struct TUrlParts
{
    std::string Scheme; // lower case; empty when none
    std::string Rest;   // after "scheme:"
};

TUrlParts SplitUrl(const std::string& url)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return { {}, url };
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return { {}, url };
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return { scheme, url.substr(colon + 1) };
}

// The local path a URL names: "file" URLs give host and path, plain paths themselves.
std::string LocalPathOf(const TUrlParts& url)
{
    if (url.Scheme.empty())
        return url.Rest;
    if (url.Scheme.size() == 1) // a drive letter
        return url.Scheme + ":" + url.Rest;
    std::string rest = url.Rest;
    if (rest.rfind("//", 0) == 0) {
        rest.erase(0, 2);
        const size_t slash = rest.find('/');
        const std::string host = rest.substr(0, slash);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
        if (!host.empty() && host != "localhost")
            rest = "//" + host + rest;
    }
    return rest;
}

// Fetches what a URL names into a picture of the document; downloads are made once per
// open and their files collected for deletion.
class TLinkedPictureLoader
{
public:
    explicit TLinkedPictureLoader(TDoc& doc) : m_doc(doc) {}
    ~TLinkedPictureLoader()
    {
        std::error_code ignored;
        for (const auto& [url, path] : m_downloads) {
            if (!path.empty() && !m_kept.contains(path))
                std::filesystem::remove(path, ignored);
        }
    }
    TLinkedPictureLoader(const TLinkedPictureLoader&) = delete;
    TLinkedPictureLoader& operator=(const TLinkedPictureLoader&) = delete;

    TDocObject* Load(const std::string& url)
    {
        const TUrlParts parts = SplitUrl(url);
        if (parts.Scheme.empty() || parts.Scheme.size() == 1 || parts.Scheme == "file") {
            const std::string path = LocalPathOf(parts);
            std::error_code ignored;
            if (path.empty() || !std::filesystem::is_regular_file(path, ignored))
                return nullptr;
            return m_doc.LoadPictureFile(path, pfUnknown, plQuiet);
        }
        if (parts.Scheme != "http" && parts.Scheme != "https")
            return nullptr;
        if (g_fetcher == nullptr ||
            (GetOptions().LoadSave.Flags & TLoadSaveOptions::lsDownloadPictures) == 0)
            return nullptr;
        auto known = m_downloads.find(url);
        if (known == m_downloads.end())
            known = m_downloads.emplace(url, g_fetcher->Fetch(url)).first;
        if (known->second.empty())
            return nullptr;
        TDocObject* picture = m_doc.LoadPictureFile(known->second, pfUnknown, plQuiet);
        // A holder that keeps its source file in place reads the download itself.
        if (picture != nullptr && picture->Image->FilePath == known->second)
            m_kept.insert(known->second);
        return picture;
    }

private:
    TDoc& m_doc;
    std::map<std::string, std::string> m_downloads; // URL -> file; empty: it failed
    std::set<std::string> m_kept;
};

// The picture's file argument, rewritten in quotes so that a later save keeps it whole.
std::string LinkedPictureUrl(TField& field)
{
    for (const std::u16string& token : SplitFieldInstruction(field.Instruction)) {
        if (token.empty() || token[0] == u'\\')
            continue;
        field.Instruction = u"INCLUDEPICTURE \"" + EscapeFieldArgument(token) + u"\"";
        return WideToUtf8(token);
    }
    return {};
}

} // namespace

void SetLinkedPictureFetcher(TLinkedPictureFetcher* fetcher)
{
    g_fetcher = fetcher;
}

bool IsBlankPicture(TDocObject& picture)
{
    TDocObjectImage& image = *picture.Image;
    const bool wasUnloaded = image.Unloaded();
    if (wasUnloaded)
        image.SetUnloaded(false);
    TBitmap bitmap;
    const bool made = image.MakeBitmap(bitmap) && bitmap.ConvertTo(TPixelFormat::pf24bit);
    if (wasUnloaded)
        image.SetUnloaded(true);
    if (!made || bitmap.Height() <= 0)
        return false;
    const int32_t height = bitmap.Height();
    const int32_t rowBytes = bitmap.Width() * 3;
    // The middle third may hold a "missing picture" sign; the rest must be white.
    for (int32_t row = height - 1; row >= 0; --row) {
        if (row >= height / 3 && row < 2 * height / 3)
            continue;
        const uint8_t* line = bitmap.ScanLine(row);
        for (int32_t i = 0; i < rowBytes; ++i) {
            if (line[i] != 0xFF)
                return false;
        }
    }
    return true;
}

void ResolveLinkedPictures(TOpenState& state)
{
    TDoc& doc = state.Doc;
    const auto fields = CollectLinkedPictureFields(doc);
    if (fields.empty())
        return;
    doc.PushFlagOn(dfPostLoadFixUps);
    TLinkedPictureLoader source(doc);
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        TField& field = *it->first;
        const TFieldMarker start = it->second;
        TDocObject* shown = ResultPicture(doc, start);
        if (shown != nullptr && !IsBlankPicture(*shown)) {
            RemoveFieldMarkers(doc, field, start);
            continue;
        }
        const std::string url = LinkedPictureUrl(field);
        TDocObject* picture = url.empty() ? nullptr : source.Load(url);
        if (picture == nullptr)
            continue;
        PlacePicture(doc, start, shown, *picture);
        RemoveFieldMarkers(doc, field, start);
    }
    doc.PopFlag();
}

// --- Position bookmarks ------------------------------------------------------------

namespace {

// The first bookmark, in text order, whose name starts with the prefix.
std::pair<TField*, TFieldMarker> FindBookmarkByPrefix(TDoc& doc, std::u16string_view prefix)
{
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        const TPar& par = *doc.Par(p);
        for (int32_t at = 0; at < par.Stream.Size(); at += ItemSize(par, at)) {
            if (ItemSize(par, at) != ParTagSize)
                continue;
            const TParTag tag = ReadParTag(par.Stream.Data() + at);
            TField* field = tag.Kind == tkFieldStart ? doc.FieldById(tag.Value) : nullptr;
            if (field != nullptr && field->Kind == fkBookmark &&
                std::u16string_view(field->Instruction).starts_with(prefix))
                return { field, { p, at } };
        }
    }
    return { nullptr, {} };
}

std::vector<std::u16string> SplitAtUnderscores(std::u16string_view name)
{
    std::vector<std::u16string> parts(1);
    for (char16_t c : name) {
        if (c == u'_')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// A decimal number of at most nine digits; -1 otherwise.
int32_t ParseCount(std::u16string_view text)
{
    if (text.empty() || text.size() > 9)
        return -1;
    int32_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

void RestorePositionBookmarks(TOpenState& state)
{
    TDoc& doc = state.Doc;
    if (doc.FormatCode != dfWordBinary)
        return;
    doc.PushFlagOn(dfPostLoadFixUps);
    if (auto [field, start] = FindBookmarkByPrefix(doc, u"_CursorPos_"); field != nullptr) {
        const auto parts = SplitAtUnderscores(field->Instruction);
        const int32_t paragraph = parts.size() == 4 ? ParseCount(parts[2]) : -1;
        const int32_t offset = parts.size() == 4 ? ParseCount(parts[3]) : -1;
        // The open routine clamps the caret to the text afterwards.
        if (paragraph >= 0 && offset >= 0) {
            state.CaretParagraph = paragraph;
            state.CaretOffset = offset;
        }
        RemoveFieldMarkers(doc, *field, start);
    }
    // The writing target travels in its own bookmark; the document keeps no writing
    // target yet, so the bookmark is only taken out of the text.
    if (auto [field, start] = FindBookmarkByPrefix(doc, u"_WritingTarget_"); field != nullptr)
        RemoveFieldMarkers(doc, *field, start);
    doc.PopFlag();
}
