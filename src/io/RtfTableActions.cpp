// Table words: the definition of the current row and of its cells.

#include "io/ReaderRoutines.h"
#include "io/RtfActionsInternal.h"
#include "io/RtfReader.h"
#include "model/Doc.h"
#include "model/TableRow.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

namespace {

// Preferred widths are fiftieths of a percent: 5000 fills the available width.
constexpr int32_t PercentWidthUnit = 2;
// Caps a percent width at 30000, that is six times the 5000 that fills the available width.
constexpr int32_t MaxRelativeWidth = 30000;

// Creates the row on demand, so row words that come before any \trowd still have a target.
TTableRow& CurrentRow(TRtfReader& reader)
{
    if (!reader.CurrentRow)
        reader.CurrentRow = std::make_unique<TTableRow>();
    return *reader.CurrentRow;
}

void StartRow(TRtfReader& reader)
{
    // A \trowd discards the previous row record and resets the width unit to 0, meaning none
    // given.
    reader.CurrentRow = std::make_unique<TTableRow>();
    reader.RowWidthUnit = 0;
    // A definition left unfinished by the row before does not leak into this one.
    ResetCellRecord(reader.CurrentCell);
    reader.CurrentBorder = nullptr;
}

// Handles \cellx N, whose N is the cell's right edge.
void EndCellDefinition(TRtfReader& reader, int32_t right)
{
    TTableRow& row = CurrentRow(reader);
    reader.CurrentCell.Right = ClampImportLength(right);
    // The cell is stored only while the row has room and tables are not flattened; otherwise it is
    // dropped.
    if (row.CellCount < MaxTableCells && !reader.Doc.Flag(dfFlattenTables)) {
        row.Cells[static_cast<size_t>(row.CellCount)] = reader.CurrentCell;
        ++row.CellCount;
    }
    // The record is reset either way, so the next cell starts blank. Clearing CurrentBorder keeps
    // later border words from landing on the new record before a \clbrdr word selects one of its
    // sides.
    ResetCellRecord(reader.CurrentCell);
    reader.CurrentBorder = nullptr;
}

// Maps each border style word to its stored style value and \brdrnone to BorderStyleAbsent. It
// returns nullopt for any other word, which lets DispatchBorderWord tell style words apart.
std::optional<int32_t> BorderKind(int32_t index)
{
    switch (index) {
    case rwBrdrs:
        return 1;
    case rwBrdrth:
        return 2;
    case rwBrdrdb:
        return 3;
    case rwBrdrhair:
        return 5;
    case rwBrdrdot:
        return 6;
    case rwBrdrdash:
        return 7;
    case rwBrdrdashd:
        return 8;
    case rwBrdrdashdd:
        return 9;
    case rwBrdrtriple:
        return 10;
    case rwBrdrtnthsg:
        return 11;
    case rwBrdrthtnsg:
        return 12;
    case rwBrdrtnthtnsg:
        return 13;
    case rwBrdrtnthmg:
        return 14;
    case rwBrdrthtnmg:
        return 15;
    case rwBrdrtnthtnmg:
        return 16;
    case rwBrdrtnthlg:
        return 17;
    case rwBrdrthtnlg:
        return 18;
    case rwBrdrtnthtnlg:
        return 19;
    case rwBrdrwavy:
        return 20;
    case rwBrdrwavydb:
        return 21;
    case rwBrdrdashsm:
        return 22;
    case rwBrdrdashdotstr:
        return 23;
    case rwBrdremboss:
        return 24;
    case rwBrdrengrave:
        return 25;
    case rwBrdroutset:
        return 26;
    case rwBrdrinset:
        return 27;
    case rwBrdrnone:
        return BorderStyleAbsent;
    default:
        return std::nullopt;
    }
}

// A \clbrdr word selects a side of the current cell's borders, and the style, \brdrw and \brdrcf
// words that follow change that side.
bool DispatchBorderWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    TCellBorders& cell = reader.CurrentCell.Borders;
    switch (word.Index) {
    case rwClbrdrt:
        reader.CurrentBorder = &cell.Top;
        return true;
    case rwClbrdrl:
        reader.CurrentBorder = &cell.Left;
        return true;
    case rwClbrdrb:
        reader.CurrentBorder = &cell.Bottom;
        return true;
    case rwClbrdrr:
        reader.CurrentBorder = &cell.Right;
        return true;
    case rwTrbrdrt:
    case rwTrbrdrl:
    case rwTrbrdrb:
    case rwTrbrdrr:
    case rwTrbrdrh:
    case rwTrbrdrv:
        // Row records keep no borders of their own: what follows describes nothing the
        // document holds, and must not land on the cell border chosen before.
        reader.CurrentBorder = nullptr;
        return true;
    default:
        break;
    }
    const std::optional<int32_t> kind = BorderKind(word.Index);
    // Words outside the border set return false, so DispatchRtfTableWord reports them as
    // unhandled.
    if (!kind && word.Index != rwBrdrw && word.Index != rwBrdrcf)
        return false;
    TBorder* border = reader.CurrentBorder;
    // With no side selected, a border word is still consumed but changes nothing.
    if (border == nullptr)
        return true;
    if (kind)
        border->Style = *kind;
    else if (word.Index == rwBrdrw)
        border->Width = ClampImportLength(word.N, 0);
    else
        border->Color = RtfColor(reader, word.N);
    return true;
}

bool DispatchCellWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    TTableCell& cell = reader.CurrentCell;
    switch (word.Index) {
    case rwClcbpat:
        cell.Shading = RtfColor(reader, word.N);
        return true;
    case rwClpadt:
        cell.Padding[pdTop] = ClampImportLength(word.N, 0);
        return true;
    case rwClpadl:
        cell.Padding[pdLeft] = ClampImportLength(word.N, 0);
        return true;
    case rwClpadb:
        cell.Padding[pdBottom] = ClampImportLength(word.N, 0);
        return true;
    case rwClpadr:
        cell.Padding[pdRight] = ClampImportLength(word.N, 0);
        return true;
    case rwClvertalt:
        cell.VertAlign = cvaTop;
        return true;
    case rwClvertalc:
        cell.VertAlign = cvaCentre;
        return true;
    case rwClvertalb:
        cell.VertAlign = cvaBottom;
        return true;
    // The first cell of a vertical merge is marked as a continuation too, while \clvmrg marks only
    // the continuation.
    case rwClvmgf:
        cell.MergeStart = 1;
        cell.MergeContinuation = 1;
        return true;
    case rwClvmrg:
        cell.MergeContinuation = 1;
        return true;
    case rwCellx:
        EndCellDefinition(reader, word.N);
        return true;
    default:
        return false;
    }
}

bool DispatchRowWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    // \trowd is handled before the parameter is read, since it takes none.
    if (word.Index == rwTrowd) {
        StartRow(reader);
        return true;
    }
    const int32_t n = word.N;
    switch (word.Index) {
    case rwTrleft:
        CurrentRow(reader).Left = ClampImportLength(n);
        return true;
    case rwTrrh:
        CurrentRow(reader).Height = ClampImportLength(n);
        return true;
    // \trgaph sets both side paddings; a \trpaddl or \trpaddr read after it overrides one side.
    case rwTrgaph:
        CurrentRow(reader).Padding[pdLeft] = ClampImportLength(n, 0);
        CurrentRow(reader).Padding[pdRight] = ClampImportLength(n, 0);
        return true;
    case rwTrpaddl:
        CurrentRow(reader).Padding[pdLeft] = ClampImportLength(n, 0);
        return true;
    case rwTrpaddr:
        CurrentRow(reader).Padding[pdRight] = ClampImportLength(n, 0);
        return true;
    case rwTrpaddt:
        CurrentRow(reader).Padding[pdTop] = ClampImportLength(n, 0);
        return true;
    case rwTrpaddb:
        CurrentRow(reader).Padding[pdBottom] = ClampImportLength(n, 0);
        return true;
    case rwTrql:
        CurrentRow(reader).Alignment = taTableLeft;
        return true;
    case rwTrqc:
        CurrentRow(reader).Alignment = taTableCentre;
        return true;
    case rwTrqr:
        CurrentRow(reader).Alignment = taTableRight;
        return true;
    case rwTrhdr:
        CurrentRow(reader).HeaderRow = 1;
        return true;
    case rwTrkeep:
        CurrentRow(reader).KeepTogether = 1;
        return true;
    // Order matters here. "\trftswidth2\trwwidth2500" gives a relative width of 2500, half the
    // available width. In the other order, \trwwidth finds unit 0 and stores 0, and \trftswidth2
    // then leaves it at 0.
    case rwTrftswidth:
        reader.RowWidthUnit = n;
        if (n != PercentWidthUnit)
            CurrentRow(reader).RelativeWidth = 0;
        return true;
    case rwTrwwidth:
        CurrentRow(reader).RelativeWidth =
            reader.RowWidthUnit == PercentWidthUnit ? std::clamp(n, 0, MaxRelativeWidth) : 0;
        return true;
    default:
        return false;
    }
}

} // namespace

// Row words are tried first, then cell words, then border words, and the first dispatcher that
// consumes the word stops the chain. False means the word is not a table word.
bool DispatchRtfTableWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    return DispatchRowWord(reader, word) || DispatchCellWord(reader, word) ||
           DispatchBorderWord(reader, word);
}
