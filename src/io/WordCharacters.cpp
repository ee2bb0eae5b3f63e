// What the characters of a DOC file's text become: text bytes and special characters,
// paragraph ends, ends of table cells and rows with their row records, section breaks
// with their section formats, page and column breaks.
//
// The story walk (WordText.cpp) hands over one position at a time; a run of plain text
// is taken at once. Field marks, pictures, note references and symbols go on to
// WordFields.cpp and WordPictures.cpp.

#include "foundation/CodePages.h"
#include "foundation/StartupTables.h"
#include "io/FixUpFieldMarkers.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/WordDocReader.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/TableRow.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Bytes of the text with a meaning of their own.
enum TWordTextByte : uint8_t
{
    wtCellMark = 7,
    wtTab = 9,
    wtLineBreak = 11,
    wtPageBreak = 12, // a section break at a section's end
    wtParagraphMark = 13,
    wtColumnBreak = 14,
    wtFieldBegin = 19,
    wtFieldSeparator = 20,
    wtFieldEnd = 21,
    wtNoBreakHyphen = 30,
    wtOptionalHyphen = 31,
    wtEnDash = 150,
    wtEmDash = 151,
    wtNoBreakSpace = 160,
};

constexpr uint8_t FirstTextByte = 32;
// A section descriptor: its CP in the plex, then 12 bytes with the offset of its
// property list at 2.
constexpr size_t SectionDescriptorSize = 12;
constexpr size_t SectionCpSize = 4;
constexpr int32_t NoSectionProperties = -1;

bool IsOn(int32_t value)
{
    return value != NotSet && value != 0;
}

int32_t ValueOr(int32_t value, int32_t fallback)
{
    return value != NotSet ? value : fallback;
}

// Values not set count as 0.
TBorder BorderOf(const TWordBorder& border)
{
    TBorder result;
    result.Width = ClampImportLength(ValueOr(border.Width, 0), 0);
    result.Style = ValueOr(border.Style, 0);
    result.Color = ValueOr(border.Color, 0);
    return result;
}

// A border the cell gives itself: table borders show where a cell gives none (0 is what
// a cell holds when its table's borders are meant).
bool GivesBorder(const TWordBorder& border)
{
    return IsOn(border.Style);
}

uint8_t BreakKindOfCode(int32_t code)
{
    switch (code) {
    case 0:
        return sbContinuous;
    case 3:
        return sbEvenPage;
    case 4:
        return sbOddPage;
    default:
        // A new page, and a new column, which sections do not start: a new section's kind.
        return sbNextPage;
    }
}

// Puts a paragraph mark in place of the paragraph's last mark when that is of the kind.
bool TurnLastMarkIntoParagraphMark(TPar& par, int kind)
{
    const int32_t at = LastItemOffset(par);
    const std::optional<TParTag> tag = at >= 0 ? TagAt(par, at) : std::nullopt;
    if (!tag || tag->Kind != kind)
        return false;
    par.Stream.Delete(at, ParTagSize);
    InsertObjectItem(par.Stream, at, tkSpecialChar, ccParagraphMark);
    par.Codes.Data()[par.Length() - 1] = ccParagraphMark;
    par.Flags &= static_cast<uint16_t>(~(TPar::pfNormalized | TPar::pfWideTextValid));
    return true;
}

void SetPageFromSection(TPageParams& page, const TWordSectionProps& props)
{
    using P = TPageParams;
    page[P::ppOrientation] = (page[P::ppOrientation] & ~0xFF) | (props[wsOrientation] != 1 ? 1 : 0);
    page[P::ppWidth] = ClampImportLength(props[wsPageWidth], 0);
    page[P::ppHeight] = ClampImportLength(props[wsPageHeight], 0);
    page[P::ppLeftMargin] = ClampImportLength(props[wsLeftMargin], 0);
    page[P::ppRightMargin] = ClampImportLength(props[wsRightMargin], 0);
    // Negative top and bottom margins keep the text off the header: their size counts.
    page[P::ppTopMargin] = std::abs(ClampImportLength(props[wsTopMargin]));
    page[P::ppBottomMargin] = std::abs(ClampImportLength(props[wsBottomMargin]));
    page[P::ppHeaderDistance] = ClampImportLength(props[wsHeaderDistance], 0);
    page[P::ppFooterDistance] = ClampImportLength(props[wsFooterDistance], 0);
    page.SetFlag(P::pfTitlePage, props[wsTitlePage] != 0);
    page.SetFlag(P::pfNoEndnotesHere, props[wsEndnotesHere] == 0);
    ClampPageParams(page);
}

void SetColumnsFromSection(TSectionFormat& format, const TWordSectionProps& props)
{
    format.ColumnCount = std::clamp(props[wsColumnCount], 1, MaxImportColumns);
    format.EqualWidths = props[wsEvenlySpaced] != 0 ? 1 : 0;
    format.Spacing = ClampImportLength(props[wsColumnSpacing], 0);
    format.LineBetween = props[wsLineBetween] != 0 ? 1 : 0;
    for (size_t i = 0; i < format.Columns.size(); ++i) {
        TColumnInfo column;
        column.Width = ClampImportLength(props.Columns[i].Width, 0);
        column.Spacing = ClampImportLength(props.Columns[i].SpaceAfter, 0);
        format.Columns[i] = column;
    }
}

// The note settings where the descriptor sets them.
void SetNotesFromSection(TNoteSettings& notes, int32_t position, int32_t format, int32_t start,
                         int32_t restart)
{
    if (position != NotSet)
        notes.Position =
            std::clamp(position, int32_t { npEndOfSection }, int32_t { npEndOfDocument });
    if (format != NotSet)
        notes.NumberFormat = format;
    if (start != NotSet)
        notes.StartNumber = std::clamp(start, MinImportNoteStart, MaxImportNoteStart);
    if (restart != NotSet)
        notes.Restart = restart;
}

} // namespace

// --- Items of the current paragraph ------------------------------------------------------

TPar& TWordDocReader::CurrentParagraph() const
{
    return *m_state.CurrentParagraph;
}

void TWordDocReader::AppendItem(int kind, int32_t value, uint8_t code)
{
    AppendReadItem(CurrentParagraph(), kind, value, code);
}

void TWordDocReader::AppendSpecialChar(uint8_t code)
{
    AppendItem(tkSpecialChar, code, code);
}

void TWordDocReader::AppendWideChar(char16_t unit)
{
    AppendItem(tkUnicodeChar, unit, ccUnicodeChar);
}

void TWordDocReader::AppendZeroWidthTag(int kind, int32_t value)
{
    AppendObjectItem(CurrentParagraph().Stream, kind, value);
}

void TWordDocReader::AppendCharacters(std::string_view bytes)
{
    AppendReadText(CurrentParagraph(), bytes);
}

bool TWordDocReader::BreaksAreConfined() const
{
    return m_doc.Flag(dfInsertOutsideMainText) || m_doc.Flag(dfInsertIntoTable) ||
           m_par.Format[TParAttr::InTable] > 0 || m_story != wsMain;
}

// --- Characters --------------------------------------------------------------------------

void TWordDocReader::HandleCharacter(TWordPieceText& piece)
{
    const auto position = static_cast<size_t>(piece.Position);
    const auto byte = static_cast<uint8_t>(piece.Bytes[position]);
    if (IsOn(m_char.Extras[wcDeleted]) && !IsSectionBoundary(piece.Cp()))
        return;
    if (IsOn(m_char.Extras[wcSpecial])) {
        HandleSpecialChar(piece);
        return;
    }
    if (IsCollectingInstruction()) {
        const char16_t character = piece.Wide ? piece.Units[position] : byte;
        if (character >= FirstTextByte)
            CollectInstructionChar(piece);
        return;
    }
    if (piece.Wide) {
        const char16_t unit = piece.Units[position];
        if (piece.CodePage() == NoCodePage) {
            const uint8_t code = MapSpecialChar(unit);
            if (code != 255)
                AppendSpecialChar(code);
            else
                AppendWideChar(unit);
            return;
        }
        // A character that its run's code page cannot hold stays itself.
        if (byte == '?' && unit != u'?') {
            AppendWideChar(unit);
            return;
        }
    }
    HandleByte(piece, byte);
}

void TWordDocReader::HandleByte(TWordPieceText& piece, uint8_t byte)
{
    switch (byte) {
    case wtCellMark:
        EndCellOrRow();
        return;
    case wtTab:
        AppendSpecialChar(ccTab);
        return;
    case wtLineBreak:
        AppendSpecialChar(ccLineBreak);
        return;
    case wtPageBreak:
        if (IsSectionBoundary(piece.Cp()))
            BreakSection();
        else
            AppendSpecialChar(BreaksAreConfined() ? ccLineBreak : ccPageBreak);
        return;
    case wtParagraphMark:
        StartNewParagraph(true);
        return;
    case wtColumnBreak:
        AppendSpecialChar(BreaksAreConfined() ? ccLineBreak : ccColumnBreak);
        return;
    case wtFieldBegin:
        SkipFieldCode(piece);
        return;
    case wtNoBreakHyphen:
        AppendSpecialChar(ccNoBreakHyphen);
        return;
    case wtOptionalHyphen:
        AppendSpecialChar(ccOptionalHyphen);
        return;
    case wtEnDash:
        AppendSpecialChar(ccEnDash);
        return;
    case wtEmDash:
        AppendSpecialChar(ccEmDash);
        return;
    case wtNoBreakSpace:
        AppendSpecialChar(ccNoBreakSpace);
        return;
    default:
        // Field separators and ends that are no field marks, and the other control
        // characters, are dropped.
        if (byte >= FirstTextByte)
            AppendPlainText(piece);
        return;
    }
}

// The longest run of ordinary text that ends before the next event, the end of the
// character property run and the end of the code-page run goes in at once.
void TWordDocReader::AppendPlainText(TWordPieceText& piece)
{
    const int32_t position = piece.Position;
    int64_t end = piece.Count();
    if (static_cast<size_t>(piece.Run) < piece.RunEnds.size())
        end = std::min<int64_t>(end, piece.RunEnds[static_cast<size_t>(piece.Run)]);
    const int32_t width = piece.Wide ? 2 : 1;
    const int32_t fc = piece.Fc();
    if (fc >= m_charRuns.FcStart && fc < m_charRuns.FcEnd)
        end = std::min<int64_t>(end,
                                position + (int64_t { m_charRuns.FcEnd } - fc + width - 1) / width);
    if (m_nextEvent > piece.Cp())
        end = std::min<int64_t>(end, position + (int64_t { m_nextEvent } - piece.Cp()));
    const auto* data = reinterpret_cast<const uint8_t*>(piece.Bytes.data()) + position;
    int32_t count =
        CountPlainTextBytes(data, static_cast<int32_t>(std::max<int64_t>(end - position, 1)));
    count = std::max(count, 1);
    if (piece.Wide) {
        // Up to a character that its code page cannot hold.
        for (int32_t i = 1; i < count; ++i) {
            if (data[i] == '?' && piece.Units[static_cast<size_t>(position + i)] != u'?') {
                count = i;
                break;
            }
        }
    }
    AppendCharacters(std::string_view(piece.Bytes)
                         .substr(static_cast<size_t>(position), static_cast<size_t>(count)));
    piece.Position = position + count - 1;
}

void TWordDocReader::SkipFieldCode(TWordPieceText& piece)
{
    int32_t next = piece.Position + 1;
    while (next < piece.Count()) {
        const auto byte = static_cast<uint8_t>(piece.Bytes[static_cast<size_t>(next)]);
        if (byte == wtFieldSeparator || byte == wtFieldEnd)
            break;
        ++next;
    }
    // The separator or end itself is read next.
    piece.Position = next - 1;
}

// --- Paragraphs --------------------------------------------------------------------------

void TWordDocReader::StartNewParagraph(bool mark)
{
    if (mark)
        AppendSpecialChar(ccParagraphMark);
    if (m_par.Format[TParAttr::InTable] <= 0)
        CloseTable();
    TPar* par = NewParagraph(&m_doc);
    m_doc.Paragraphs.push_back(par);
    m_state.CurrentParagraph = par;
    if (m_progress) {
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->SetProgressPosition(m_piece != nullptr ? m_piece->Cp() : 0);
    }
    BeginParagraph();
}

void TWordDocReader::BeginParagraph()
{
    TPar& par = CurrentParagraph();
    if (m_piece != nullptr && m_piece->Position + 1 < m_piece->Count()) {
        const int32_t fc = m_piece->FcStart + (m_piece->Position + 1) * (m_piece->Wide ? 2 : 1);
        if (LookUpParagraphProps(fc))
            ResetParagraphState();
    }
    par.Format = m_par.Format;
    if (m_doc.Flag(dfFlattenTables))
        par.Format[TParAttr::InTable] = 0;
    // A style's character tags may stand at the start already: then every value goes in
    // after them.
    m_lastWritten = DefaultCharFormat();
    WriteCharValues(par.Stream.Size() > 0);
}

// --- Cells and rows ----------------------------------------------------------------------

void TWordDocReader::EndCellOrRow()
{
    const bool rowEnd = m_par.RowEnd == 1;
    if (m_doc.Flag(dfFlattenTables)) {
        if (rowEnd)
            EndEmptyRow();
        else
            StartNewParagraph(true);
        return;
    }
    if (m_par.Format[TParAttr::InTable] <= 0) {
        CurrentParagraph().Format[TParAttr::InTable] = 0;
        StartNewParagraph(true);
        return;
    }
    if (rowEnd)
        EndRow();
    else
        EndCell();
}

void TWordDocReader::EndCell()
{
    // A row holds no more cells than its record: further marks end paragraphs.
    if (m_cellEnds.size() >= static_cast<size_t>(MaxImportCells)) {
        StartNewParagraph(true);
        return;
    }
    AppendItem(tkCellEnd, 0, ccCellEnd);
    m_cellEnds.push_back(m_doc.ParCount() - 1);
    StartNewParagraph(false);
}

void TWordDocReader::EndRow()
{
    if (!IsOn(m_par.CellCount) || m_par.CellCount < 0) {
        EndEmptyRow();
        return;
    }
    // Cell marks beyond what the row defines would be cells without records.
    const auto defined = static_cast<size_t>(std::min(m_par.CellCount, MaxImportCells));
    for (size_t i = defined; i < m_cellEnds.size(); ++i) {
        if (m_cellEnds[i] < m_doc.ParCount())
            TurnLastMarkIntoParagraphMark(*m_doc.Par(m_cellEnds[i]), tkCellEnd);
    }
    m_cellEnds.clear();
    AppendItem(tkRowEnd, MakeTableRow(), ccRowEnd);
    m_doc.SetFlag(dfTablesNeedNormalisation, true);
    StartNewParagraph(false);
}

// A row end that makes no row ends nothing: the paragraph goes on, with the properties
// of what follows; one that holds text ends it.
void TWordDocReader::EndEmptyRow()
{
    m_cellEnds.clear();
    if (CurrentParagraph().Length() > 0)
        StartNewParagraph(true);
    else
        BeginParagraph();
}

int32_t TWordDocReader::MakeTableRow()
{
    const TWordParProps& props = m_par;
    auto row = std::make_unique<TTableRow>();
    row->KeepTogether = IsOn(props.CantSplit) ? 1 : 0;
    row->HeaderRow = IsOn(props.HeaderRow) ? 1 : 0;
    if (props.RowAlignment != NotSet)
        row->Alignment = static_cast<uint8_t>(
            std::clamp(props.RowAlignment, int32_t { taTableLeft }, int32_t { taTableRight }));
    row->Left = ClampImportLength(ValueOr(props.Boundaries[0], 0));
    row->Height = ClampImportLength(ValueOr(props.RowHeight, 0));
    if (IsOn(props.PreferredWidth))
        row->Width = ClampImportLength(props.PreferredWidth, 0);
    const int32_t gap = ClampImportLength(ValueOr(props.GapHalf, 0), 0);
    row->Padding[pdLeft] = gap;
    row->Padding[pdRight] = gap;
    static_assert(int { wmLeft } == int { pdLeft } && int { wmTop } == int { pdTop } &&
                  int { wmRight } == int { pdRight } && int { wmBottom } == int { pdBottom });
    for (size_t side = 0; side < row->Padding.size(); ++side) {
        if (props.DefaultMargins[side] != NotSet)
            row->Padding[side] = ClampImportLength(props.DefaultMargins[side], 0);
    }

    const int32_t count = std::clamp(props.CellCount, 0, MaxImportCells);
    row->CellCount = count;
    TCellsOwn own {};
    int32_t left = row->Left;
    for (size_t c = 0; c < static_cast<size_t>(count); ++c) {
        const TWordCellProps& source = props.Cells[c];
        TTableCell& cell = row->Cells[c];
        ResetCellRecord(cell);
        // Edges run left to right, whatever the file says.
        left = std::max(left, ClampImportLength(ValueOr(props.Boundaries[c + 1], left)));
        cell.Right = left;
        cell.RelativeWidth = source.RelativeWidth == 1 ? 1 : 0;
        for (size_t side = 0; side < cell.Padding.size(); ++side) {
            const int32_t margin = source.Margins[side];
            cell.Padding[side] = margin != NotSet ? ClampImportLength(margin, 0) : NotSet;
        }
        if (source.VertAlign != NotSet)
            cell.VertAlign = static_cast<uint8_t>(
                std::clamp(source.VertAlign, int32_t { cvaTop }, int32_t { cvaBottom }));
        cell.MergeStart = IsOn(source.MergeFirst) ? 1 : 0;
        cell.MergeContinuation = IsOn(source.VertMerge) ? 1 : 0;
        const std::pair<TBorder TCellBorders::*, TWordSide> sides[] = {
            { &TCellBorders::Left, wbLeft },
            { &TCellBorders::Top, wbTop },
            { &TCellBorders::Right, wbRight },
            { &TCellBorders::Bottom, wbBottom },
        };
        const uint8_t ownBits[] = { coLeft, coTop, coRight, coBottom };
        for (size_t s = 0; s < std::size(sides); ++s) {
            const TWordBorder& border = source.Borders[static_cast<size_t>(sides[s].second)];
            cell.Borders.*(sides[s].first) = BorderOf(border);
            if (GivesBorder(border))
                own[c] |= ownBits[s];
        }
        if (source.Shading != NotSet && source.Shading != ColorAuto) {
            cell.Shading = source.Shading;
            own[c] |= coShading;
        }
    }

    // Table borders in the order of the row's sides.
    TTableBorders borders;
    const TWordSide tableSides[] = { wbLeft,          wbTop, wbRight, wbBottom, wbInsideHorizontal,
                                     wbInsideVertical };
    for (size_t side = 0; side < borders.size(); ++side)
        borders[side] = BorderOf(props.TableBorders[static_cast<size_t>(tableSides[side])]);
    FoldTableBorders(*row, borders, ValueOr(props.TableShading, ColorAuto), own, m_lastRowId == 0,
                     false);

    const int32_t id = m_doc.TableRowTable.Add(std::move(row));
    m_lastRowId = id;
    m_lastRowOwn = own;
    m_lastRowBottom = props.TableBorders[wbBottom];
    return id;
}

void TWordDocReader::CloseTable()
{
    if (m_lastRowId == 0)
        return;
    if (TTableRow* row = m_doc.TableRowById(m_lastRowId))
        FoldTableBottom(*row, BorderOf(m_lastRowBottom), m_lastRowOwn);
    m_lastRowId = 0;
}

// --- Sections ----------------------------------------------------------------------------

int32_t TWordDocReader::SectionDescriptorCount() const
{
    const size_t size = m_plcfSed.Size();
    return size >= SectionCpSize ? static_cast<int32_t>((size - SectionCpSize) /
                                                        (SectionCpSize + SectionDescriptorSize))
                                 : 0;
}

bool TWordDocReader::IsSectionBoundary(int32_t cp) const
{
    return m_story == wsMain && m_sectionCps.size() > 1 &&
           std::binary_search(m_sectionCps.begin() + 1, m_sectionCps.end(), cp + 1);
}

// The descriptor whose next CP is the first above cp.
int32_t TWordDocReader::SectionDescriptorIndex(int32_t cp) const
{
    if (m_sectionCps.size() < 2)
        return 0;
    const auto above = std::upper_bound(m_sectionCps.begin() + 1, m_sectionCps.end(), cp);
    const auto index = static_cast<int32_t>(above - (m_sectionCps.begin() + 1));
    return std::min(index, static_cast<int32_t>(m_sectionCps.size()) - 2);
}

TWordSectionProps TWordDocReader::SectionDescriptorProps(int32_t index)
{
    TCheckedBytes list;
    const int32_t count = SectionDescriptorCount();
    if (index >= 0 && index < count) {
        const size_t at = SectionCpSize * static_cast<size_t>(count + 1) +
                          SectionDescriptorSize * static_cast<size_t>(index);
        const int32_t fc = m_plcfSed.S32(at + 2);
        if (fc != NoSectionProperties && fc >= 0 && m_main.Has(static_cast<size_t>(fc), 2)) {
            const auto start = static_cast<size_t>(fc) + 2;
            list = m_main.Sub(start, std::min<size_t>(m_main.U16(static_cast<size_t>(fc)),
                                                      m_main.Size() - start));
        }
    }
    TWordSectionProps props = BuildSectionProps(list);
    if (!m_pieceSprms.Empty())
        ApplySectionSprms(props, m_pieceSprms);
    return props;
}

void TWordDocReader::ApplySectionDescriptor(TSection& section, int32_t cp, bool last)
{
    const int32_t index = last ? SectionDescriptorCount() - 1 : SectionDescriptorIndex(cp);
    const TWordSectionProps props = SectionDescriptorProps(index);
    SetPageFromSection(section.PageParams, props);
    SetColumnsFromSection(section.Format, props);
    section.PageNumberFormat =
        static_cast<uint8_t>(PageNumberFormatFromWord(props[wsPageNumberFormat]));
    section.PageNumberStart = props[wsRestartNumbering] != 0
                                  ? std::clamp(props[wsFirstPageNumber], 0, MaxImportListStart)
                                  : -1;
    // The document-wide note settings stay with the last section until the main text
    // has been read.
    const TSection& document = *m_doc.Sections.back();
    section.FootnoteSettings = document.FootnoteSettings;
    section.EndnoteSettings = document.EndnoteSettings;
    SetNotesFromSection(section.FootnoteSettings, props[wsFootnotePosition],
                        props[wsFootnoteFormat], props[wsFootnoteStart], props[wsFootnoteRestart]);
    SetNotesFromSection(section.EndnoteSettings, NotSet, props[wsEndnoteFormat],
                        props[wsEndnoteStart], props[wsEndnoteRestart]);
}

void TWordDocReader::SetSectionBreakKind(TSection& section, int32_t nextDescriptor)
{
    if (nextDescriptor >= SectionDescriptorCount()) {
        section.Format.BreakKind = sbNextPage;
        return;
    }
    section.Format.BreakKind = BreakKindOfCode(SectionDescriptorProps(nextDescriptor)[wsBreakKind]);
}

// The text so far ends a section of its own, which the break names; the last section
// goes on with the text after it and takes its format when the main text ends.
void TWordDocReader::BreakSection()
{
    if (m_doc.Flag(dfInsertOutsideMainText) || m_doc.Flag(dfInsertIntoTable) ||
        m_par.Format[TParAttr::InTable] > 0 || m_doc.Sections.empty()) {
        StartNewParagraph(true);
        return;
    }
    const int32_t cp = m_piece != nullptr ? m_piece->Cp() : 0;
    const TSection& last = *m_doc.Sections.back();
    TSection* ended = m_doc.NewSection();
    ended->Assign(last);
    ApplySectionDescriptor(*ended, cp, false);
    SetSectionBreakKind(*ended, SectionDescriptorIndex(cp) + 1);
    m_doc.SetFlag(dfSectionBoundsDirty, true);
    AppendItem(tkSectionBreak, ended->Id, ccSectionBreak);
    StartNewParagraph(false);
}

void TWordDocReader::DropTrailingSectionBreak()
{
    const int32_t count = m_doc.ParCount();
    if (count < 2 || CurrentParagraph().Length() > 0)
        return;
    TPar& before = *m_doc.Par(count - 2);
    const int32_t at = LastItemOffset(before);
    const std::optional<TParTag> tag = at >= 0 ? TagAt(before, at) : std::nullopt;
    if (!tag || tag->Kind != tkSectionBreak)
        return;
    TurnLastMarkIntoParagraphMark(before, tkSectionBreak);
    // The last section, which the last descriptor formats, takes the ended one's place.
    std::vector<std::unique_ptr<TSection>> removed;
    m_doc.TakeOutSections({ tag->Value }, removed);
    m_doc.SetFlag(dfSectionBoundsDirty, true);
}
