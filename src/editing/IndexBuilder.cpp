#include "editing/IndexBuilder.h"

#include "editing/BuiltinStyles.h"
#include "editing/HeaderFooterSubOperations.h"
#include "editing/StyleListOperation.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"
#include "model/TableRow.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int32_t NormalType = 0;
constexpr int32_t IndexLevelType = 10; // "Index 1"; "Index n" is type 9 + n
constexpr int32_t IndexHeadingType = 33;
constexpr int32_t IndexLevelCount = 9;

// The deepest level below the main entries (0: main entries only); run-in indexes put
// every level on the main entry's line.
int32_t IndexDepth(const std::vector<TIndexSource>& entries, const TIndexOptions& options)
{
    if (options.RunIn)
        return 0;
    int32_t depth = 0;
    for (const TIndexSource& entry : entries)
        depth = std::max(
            depth, static_cast<int32_t>(std::count(entry.Text.begin(), entry.Text.end(), u':')));
    return std::min(depth, IndexLevelCount - 1);
}

// Takes out the index that holds the position, its text and all; the new index goes
// where it began. Entries that stood inside it leave with it.
TTextPosition RemoveEnclosingIndex(TDoc& doc, const TTextPosition& position,
                                   std::vector<TIndexSource>& entries)
{
    doc.UpdateFieldList();
    TTextRange range;
    TField* index = doc.FindFieldAt(position, &range, ftIndex, fkField);
    if (!index)
        return position;
    std::erase_if(entries, [&range](const TIndexSource& entry) {
        return ComparePositions(entry.Position, range.Start) >= 0 &&
               ComparePositions(entry.Position, range.End) < 0;
    });
    doc.DeleteField(index);
    doc.DeleteRange(nullptr, range.Start, range.End, 0);
    return range.Start;
}

// Without entries the index is one Normal paragraph and needs no style of its own.
// Adding a style can only append to the list, so the indexes are read once all are in.
TIndexStyles EnsureIndexStyles(TDoc& doc, int32_t depth, bool headings, bool withEntries)
{
    const auto ensureAll = [&] {
        TIndexStyles styles;
        styles.Normal = std::max(0, EnsureBuiltinStyle(doc, NormalType));
        styles.Levels.fill(styles.Normal);
        styles.Heading = styles.Normal;
        if (!withEntries)
            return styles;
        int32_t above = styles.Normal;
        for (int32_t level = 0; level < IndexLevelCount; ++level) {
            if (level <= depth) {
                const int32_t style = EnsureBuiltinStyle(doc, IndexLevelType + level);
                above = style >= 0 ? style : above;
            }
            styles.Levels[static_cast<size_t>(level)] = above;
        }
        const int32_t heading = headings ? EnsureBuiltinStyle(doc, IndexHeadingType) : -1;
        styles.Heading = heading >= 0 ? heading : styles.Normal;
        return styles;
    };
    ensureAll();
    return ensureAll();
}

// The width of the cell the paragraph stands in, less its side margins.
int32_t CellTextWidth(TDoc& doc, int32_t paragraph)
{
    int32_t left = 0;
    int32_t right = 0;
    if (!doc.GetCellBounds(paragraph, left, right))
        return 0;
    int32_t width = right - left;
    const TTableRow* row = doc.GetTableRow(paragraph);
    const int32_t cell = doc.GetCellIndex(paragraph);
    if (!row || cell < 0 || cell >= row->CellsInUse())
        return width;
    for (const TPaddingSide side : { pdLeft, pdRight }) {
        const int32_t own = row->Cells[static_cast<size_t>(cell)].Padding[side];
        width -= own != NotSet ? own : row->Padding[side];
    }
    return width;
}

int32_t SectionTextWidth(const TSection& section)
{
    const TPageParams& page = section.PageParams;
    if (section.Format.ColumnCount > 1)
        return GetColumnGeometry(section.Format, page, 0).Width;
    return page[TPageParams::ppTextWidth];
}

// The entry styles get one right-aligned stop at the position, as a change of the
// style sheet; nothing is recorded when they have it already.
void SetIndexTabStop(TDoc& doc, const TIndexStyles& styles, int32_t depth, int32_t position,
                     int32_t leader)
{
    if (!doc.Styles)
        return;
    if (leader < tlNone || leader > tlUnderline)
        leader = tlNone;
    TTabTable table;
    table.Add(PackTabStop(position, taRight, leader));
    const int32_t tabs = GetTabManager().FindOrAddTable(table);
    auto changed = std::make_unique<TStyleList>(&doc);
    changed->Assign(*doc.Styles);
    bool any = false;
    for (int32_t level = 0; level <= depth; ++level) {
        TStyle& style = (*changed)[styles.Levels[static_cast<size_t>(level)]];
        if (style.BuiltInType != IndexLevelType + level ||
            style.ParDiffs[TParAttr::TabTable] == tabs)
            continue;
        style.ParDiffs[TParAttr::TabTable] = tabs;
        any = true;
    }
    if (!any)
        return;
    TFormatStyleListInfo info;
    info.NewStyles = std::move(changed);
    info.StyleIndex = -1;
    info.KeepFormatting = 1;
    TPushedFlags noScroll(doc, { dfNoCaretScroll });
    doc.FormatStyleList(nullptr, nullptr, info);
}

// A copy of the section that a continuous break ends.
TSection* NewContinuousSection(TDoc& doc, const TSection& model)
{
    TSection* section = doc.NewSection();
    section->Assign(model);
    section->Format.BreakKind = sbContinuous;
    return section;
}

// The index gets a section of its own between two continuous breaks: the copy before it
// takes over the start of the section, numbering included, and the pages of the index
// and of the text after it count on.
void MakeColumnSections(TDoc& doc, int32_t paragraph, int32_t columns, TIndexFrame& frame)
{
    const TSection& here = *doc.SectionOfParagraph(paragraph);
    frame.Opening = NewContinuousSection(doc, here);
    frame.Closing = NewContinuousSection(doc, here);
    frame.Closing->Format.ColumnCount = columns;
    frame.Closing->Format.EqualWidths = 1;
    frame.Closing->PageNumberStart = -1;
}

void ContinueNumberingAfter(TDoc& doc, const TTextPosition& position)
{
    TSection* after = doc.SectionOfParagraph(position.Paragraph);
    if (!after || after->PageNumberStart < 0)
        return;
    const TTextRange range { position, position };
    auto step = std::make_unique<TFormatPageNumberOperation>(
        doc, std::vector<TPageNumbering> { { after->PageNumberFormat, -1 } }, range);
    step->Undo(); // the step exchanges: its first run puts the new numbering in
    doc.AddSubOperation(std::move(step));
}

} // namespace

void TDoc::GenerateIndex(const std::u16string& instruction,
                         const std::vector<TIndexEntryPage>& entries)
{
    TIndexOptions options;
    ParseIndexInstruction(instruction, options);
    // The entries are read before the old index goes, while every field is in place.
    std::vector<TIndexSource> sources = ReadIndexEntries(entries);
    const TTextPosition start = HasSelection() ? Selection->Item(0).Start : Caret;
    const TTextPosition position = RemoveEnclosingIndex(*this, start, sources);
    const bool inTable = Par(position.Paragraph)->IsTableParagraph();

    const int32_t depth = IndexDepth(sources, options);
    std::vector<TIndexGroup> groups =
        GroupIndexEntries(*this, std::move(sources), options.Language);
    const TIndexStyles styles =
        EnsureIndexStyles(*this, depth, options.Headings != 0, !groups.empty());

    TIndexFrame frame;
    frame.Field = NewField(*this, fkField, ftIndex, instruction);
    frame.InTable = inTable ? Par(position.Paragraph)->Format[TParAttr::InTable] : 0;
    // Section breaks belong to the main text, and a table cell cannot hold one.
    if (options.Columns > 0 && !inTable && StoryOfParagraph(position.Paragraph) == siMainText)
        MakeColumnSections(*this, position.Paragraph, options.Columns, frame);
    if (options.TabSeparator && !options.RunIn && !groups.empty()) {
        const int32_t width =
            inTable ? CellTextWidth(*this, position.Paragraph)
                    : SectionTextWidth(frame.Closing ? *frame.Closing
                                                     : *SectionOfParagraph(position.Paragraph));
        SetIndexTabStop(*this, styles, depth, width, options.LetterHeadingLevel);
    }

    TMemory memory;
    const int32_t paragraphEnds = WriteIndex(*this, options, styles, frame, groups, memory);
    PrepareTypingFormat(position, TForceTyping::Yes);
    InsertMemory(memory, position, paragraphEnds, StoryOfParagraph(position.Paragraph), 0);
    if (frame.Closing)
        ContinueNumberingAfter(*this, GetPostActions().Caret);
}
