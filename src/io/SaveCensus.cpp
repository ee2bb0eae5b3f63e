/*
 * Before a save, walks the document to find the fonts, colours and lists the output will refer to,
 * and stores the results in the TSaveState that the writers read. TakeSaveCensus first clears the
 * state's font marks and colour list and marks the default font. It then visits each style's
 * character differences and list, each paragraph's tags, and the level formats of the lists found
 * in use, and NumberLists gives those lists consecutive numbers. Last, it sets the double-byte
 * flag from the marked fonts and rebuilds the colour list so that automatic is entry 0, once.
 */
#include "io/SaveDocument.h"
#include "io/SaveState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TableRow.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

namespace {

// The character attributes that hold colours, as ints so that tag kinds can be matched against
// them; their order is the order of the pending slots in CensusOfParagraph.
constexpr int ColorFields[] = { static_cast<int>(TCharAttr::UnderlineColor),
                                static_cast<int>(TCharAttr::Color),
                                static_cast<int>(TCharAttr::Highlight) };

void AddFormatColors(TSaveState& state, const TCharFormat& format)
{
    for (const int field : ColorFields)
        state.AddSaveColor(static_cast<uint32_t>(format[field]));
}

void MarkFormat(TSaveState& state, const TCharFormat& format)
{
    if (format[TCharAttr::Font] != NotSet)
        state.MarkFontUsed(format[TCharAttr::Font]);
    AddFormatColors(state, format);
}

// Ids start at 1, so id n sets slot n - 1. An id of 0 or below, or one past the vector sized from
// the list table's last id, marks nothing: id 3 with two slots is ignored.
void MarkList(std::vector<uint8_t>& used, int32_t listId)
{
    if (listId > 0 && static_cast<size_t>(listId) <= used.size())
        used[static_cast<size_t>(listId - 1)] = 1;
}

// Cell backgrounds and border colours are written by colour-table index like text
// colours, so they need entries of their own.
void AddRowColors(TSaveState& state, const TTableRow& row)
{
    for (int32_t c = 0; c < row.CellsInUse(); ++c) {
        const TTableCell& cell = row.Cells[static_cast<size_t>(c)];
        state.AddSaveColor(static_cast<uint32_t>(cell.Shading));
        // Sides without a border are not written, nor is their colour.
        for (const TBorder* border :
             { &cell.Borders.Left, &cell.Borders.Top, &cell.Borders.Right, &cell.Borders.Bottom })
            if (border->Style != BorderStyleNone && border->Style != NotSet)
                state.AddSaveColor(static_cast<uint32_t>(border->Color));
    }
}

// Colours count where text shows them: a colour tag that another one replaces before
// the next character, or that follows the last one, is never written.
void CensusOfParagraph(TSaveState& state, const TPar& par, std::vector<uint8_t>& listsUsed)
{
    MarkList(listsUsed, par.Format[TParAttr::List]);
    // One pending colour per colour field, in ColorFields order. A later tag of the same kind at
    // the same position overwrites its slot, so only the last one can reach the colour list.
    std::array<std::optional<uint32_t>, std::size(ColorFields)> pending;
    int32_t shown = 0;
    auto showPending = [&] {
        for (std::optional<uint32_t>& color : pending) {
            if (color)
                state.AddSaveColor(*color);
            color.reset();
        }
    };
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.IsTag())
            continue;
        const TParTag& tag = item.Tag;
        // A tag past the last shown position means characters stood under the pending colours, so
        // they are added first. With Color tags at 5 and 5 and another at 9, only the second tag
        // at 5 is added, when the one at 9 is reached.
        if (item.Position > shown) {
            showPending();
            shown = item.Position;
        }
        const auto colorField = std::find(std::begin(ColorFields), std::end(ColorFields), tag.Kind);
        // A row-end tag carries the row's id in the table row table; an id that is not found adds
        // no colours.
        if (tag.Kind == tkRowEnd) {
            if (const TTableRow* row = state.Doc.TableRowTable.Find(tag.Value))
                AddRowColors(state, *row);
        } else if (tag.Kind == static_cast<uint8_t>(TCharAttr::Font)) {
            state.MarkFontUsed(tag.Value);
        } else if (colorField != std::end(ColorFields)) {
            pending[static_cast<size_t>(colorField - std::begin(ColorFields))] =
                static_cast<uint32_t>(tag.Value);
        }
        // An item that takes a position of its own shows at once the colours in force at it.
        if (item.TakesPosition())
            showPending();
    }
    // Colours still pending after the last tag count only if characters follow them.
    if (par.Length() > shown)
        showPending();
}

void NumberLists(TSaveState& state, std::vector<uint8_t>& listsUsed)
{
    TDoc& doc = state.Doc;
    // With dfSaveAllLists, every id is marked, so every existing list is numbered, used or not.
    if (doc.Flag(dfSaveAllLists))
        std::fill(listsUsed.begin(), listsUsed.end(), 1);
    state.ListCount = 0;
    state.ListNumbers.assign(listsUsed.size(), 0);
    for (size_t i = 0; i < listsUsed.size(); ++i) {
        // A marked id that has no list keeps number 0.
        const TAutoList* list = doc.ListById(static_cast<int32_t>(i + 1));
        if (listsUsed[i] == 0 || list == nullptr)
            continue;
        // Only lists in use add the fonts and colours of their level formats.
        for (int32_t level = 0; level < list->LevelsInUse(); ++level)
            if (const TListLevel* record = list->Level(level))
                MarkFormat(state, record->CharFormat);
        // Numbers run 1, 2, 3 in id order: with lists 2 and 5 used, ListNumbers becomes {0, 1, 0,
        // 0, 2} and ListCount is 2.
        state.ListNumbers[i] = ++state.ListCount;
    }
}

bool IsDoubleByteCharset(int32_t charset)
{
    return charset == csShiftJis || charset == csGb2312 || charset == csChineseBig5;
}

} // namespace

void TakeSaveCensus(TSaveState& state)
{
    TDoc& doc = state.Doc;
    state.FontUsed.clear();
    // The list starts again from automatic alone, so colours from an earlier census on this state
    // do not remain.
    state.Colors.assign(1, SaveAutoColor);
    state.MarkFontUsed(doc.DefaultCharFormat[TCharAttr::Font]);
    // One slot per id up to the list table's last id; a negative last id gives no slots.
    std::vector<uint8_t> listsUsed(static_cast<size_t>(std::max(doc.ListTable.LastId(), 0)), 0);

    if (doc.Styles) {
        for (int32_t i = 0; i < doc.Styles->Count(); ++i) {
            const TStyle& style = (*doc.Styles)[i];
            MarkFormat(state, style.CharDiffs);
            if (style.HasList())
                MarkList(listsUsed, style.ParDiffs[TParAttr::List]);
        }
    }
    for (int32_t p = 0; p < doc.ParCount(); ++p)
        CensusOfParagraph(state, *doc.Par(p), listsUsed);
    NumberLists(state, listsUsed);

    state.DoubleByte = false;
    TFontManager& fonts = GetFontManager();
    // Any marked, registered font with a Shift-JIS, GB2312 or Big5 character set sets DoubleByte.
    for (size_t i = 0; i < state.FontUsed.size(); ++i) {
        const TRegFont* font = fonts.RegFont(static_cast<int32_t>(i));
        if (state.FontUsed[i] != 0 && font != nullptr && IsDoubleByteCharset(font->Charset))
            state.DoubleByte = true;
    }

    // Unset and automatic colours are no entries of their own: automatic is entry 0.
    std::erase_if(state.Colors,
                  [](uint32_t color) { return color == SaveUnsetColor || color == SaveAutoColor; });
    // Format fields may have added the automatic or unset colour anywhere in the list. Erasing
    // both and putting automatic back at the front leaves it once, at entry 0, which
    // SaveColorIndex returns for colours not found.
    state.Colors.insert(state.Colors.begin(), SaveAutoColor);
}
