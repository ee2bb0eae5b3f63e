// Copying a selection into a Duvave Zidu and pasting a Duvave Zidu into a document.

#include "documents/DuvaveZidu.h"

#include "editing/InsertMemoryFormat.h"
#include "editing/OperationRequests.h"
#include "editing/PasteData.h"
#include "editing/TableCellEdits.h"
#include "editing/TableQueries.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "io/SaveDocument.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/Formats.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/TableCache.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

namespace {

// What GetTableSelectionKind answers for a selection of whole columns.
constexpr uint8_t WholeColumnsSelected = 1;
// The kind of DeleteTablePart that takes the selected cells out of their rows.
constexpr uint8_t DeleteCellsShiftingLeft = 1;

// The main text but its final paragraph mark, which every document has of its own.
TTextRange MainTextWithoutFinalMark(const TDoc& doc)
{
    TTextRange range = doc.GetMainTextRange();
    range.End.Offset = std::max(0, range.End.Offset - 1);
    return range;
}

// Pastes the range of the source at the document's caret, as a step of its own.
void PasteRange(TDoc& doc, TDoc& source, const TTextRange& range)
{
    TPasteData data;
    data.SourceKind = TPasteData::psMemory;
    data.Command = cmPaste;
    // What goes in does not depend on a selection where it is received.
    data.Flags = TPasteData::pfAtCaret;
    if (!SaveRangeToMemory(source, range, fmtRtf, sfCopy, data.Memory))
        return;
    doc.Perform(TPasteRequest { .Data = data });
}

// Every character of the main text takes the language.
void GiveLanguage(TDoc& doc, int32_t language)
{
    TCharFormat format = UnsetCharFormat();
    format[TCharAttr::Language] = language;
    const TTextRange mainText = doc.GetMainTextRange();
    doc.Perform(TFormatFontRequest { .Fragment = nullptr, .Range = &mainText, .Format = format });
}

void BreakParagraph(TDoc& doc)
{
    TMemory text;
    text.AppendString("\r\n");
    doc.Perform(TInsertAtCaretRequest { .Text = text, .Flags = 0 });
}

// The lines of a block selection without selected text just before range i.
int32_t BlankLinesBefore(const TDoc& doc, int32_t i)
{
    if (!doc.Selection->Block)
        return 0;
    return static_cast<int32_t>(
        std::count(doc.BlankBlockLines.begin(), doc.BlankBlockLines.end(), i));
}

// The ranges one after another, each piece of a multiple selection in a paragraph of its
// own; a block keeps its blank lines as empty paragraphs, so that its lines stay where
// they were. The end of a table row alone is no text to copy.
void CopyRanges(TDoc& doc, TDoc& work)
{
    TPooledFragment ranges(NewFragment());
    ranges->CopyRanges(*doc.Selection);
    const bool several = ranges->Count() > 1;
    for (int32_t i = 0; i < ranges->Count(); ++i) {
        const TTextRange range = ranges->Item(i);
        if (range.Start.Paragraph == range.End.Paragraph && doc.IsRowMarkPar(range.Start.Paragraph))
            continue;
        if (several) {
            if (work.Caret.Offset != 0)
                BreakParagraph(work);
            for (int32_t blank = BlankLinesBefore(doc, i); blank > 0; --blank)
                BreakParagraph(work);
        }
        PasteRange(work, doc, range);
    }
}

int32_t FirstTableParagraph(const TDoc& doc)
{
    const int32_t last = doc.StoryLast(siMainText);
    for (int32_t p = 0; p <= last; ++p) {
        if (doc.Par(p)->IsTableParagraph())
            return p;
    }
    return -1;
}

// The whole table, then its cells that were not selected taken out of their rows: the
// selected columns stay as a table of their own.
void CopyWholeColumns(TDoc& doc, TDoc& work)
{
    const std::shared_ptr<const TTableInfo> table = SelectionTable(doc);
    if (!table)
        return;
    const std::set<TCellKey> selected = SelectedTableCells(doc, *table, false);
    PasteRange(work, doc, table->Range);
    const int32_t first = FirstTableParagraph(work);
    const std::shared_ptr<const TTableInfo> copy = first < 0 ? nullptr : work.GetTableInfo(first);
    if (!copy)
        return;
    TPooledFragment others(NewFragment());
    int32_t count = 0;
    for (int32_t row = 0; row < static_cast<int32_t>(copy->Rows.size()); ++row) {
        const TTableRowSpan& span = copy->Rows[static_cast<size_t>(row)];
        for (int32_t cell = 0; cell < UsedCells(span); ++cell) {
            if (selected.contains({ row, cell }))
                continue;
            others->Insert(count++, SpanCellRange(work, span, cell));
        }
    }
    if (count == 0)
        return;
    others->SetCount(count);
    work.Selection->CopyRanges(*others);
    work.Perform(TDeleteTablePartRequest { .Kind = DeleteCellsShiftingLeft });
}

// The bank's content read into a hidden document that knows the story it goes to, turned
// into an insertion block for the document; false when it could not be written or read.
bool ConvertForInsertion(TDoc& bank, TDoc& doc, TMemory& block, int32_t& wholeParagraphs)
{
    TMemory rtf;
    if (!SaveRangeToMemory(bank, MainTextWithoutFinalMark(bank), fmtRtf, sfCopy, rtf))
        return false;
    TDoc piece(TDocVisibility::Hidden);
    const int32_t story = doc.StoryOfParagraph(doc.Caret.Paragraph);
    piece.SetFlag(dfInsertOutsideMainText, story != siMainText);
    piece.SetFlag(dfHeaderFooterTarget, story == siHeadersFooters);
    const std::optional<int32_t> paragraphs =
        OpenDocumentFromMemory(piece, { rtf.Data(), static_cast<size_t>(rtf.Size()) });
    if (!paragraphs)
        return false;
    if (doc.ChosenDefaultLanguage != 0)
        GiveLanguage(piece, doc.ChosenDefaultLanguage);
    wholeParagraphs = *paragraphs;
    doc.ConvertDocToMemory(piece, wholeParagraphs, block);
    return true;
}

// The status bar's progress over the ranges of a multiple selection.
class TRangeProgress
{
public:
    explicit TRangeProgress(int32_t ranges)
    {
        if (ranges < 2 || !m_form)
            return;
        m_shown = true;
        m_form->BeginProgress(ranges,
                              FormatMessageText("Performing %s ...", { UndoName(unPaste) }));
    }
    TRangeProgress(const TRangeProgress&) = delete;
    TRangeProgress& operator=(const TRangeProgress&) = delete;
    ~TRangeProgress()
    {
        if (m_shown)
            m_form->EndProgress();
    }
    void Done(int32_t ranges)
    {
        if (m_shown)
            m_form->SetProgressPosition(ranges);
    }

private:
    TMainFormServices* m_form { GetMainForm() };
    bool m_shown { false };
};

} // namespace

void TDuvaveZidu::CopyFrom(TDoc& doc)
{
    if (!m_document)
        return;
    TDoc work(TDocVisibility::Hidden);
    work.InitNew();
    const uint8_t tableKind = doc.IsWholeCellsSelection(*doc.Selection)
                                  ? doc.GetTableSelectionKind()
                                  : TCommandState::NoTableSelection;
    if (tableKind == WholeColumnsSelected)
        CopyWholeColumns(doc, work);
    else
        CopyRanges(doc, work);
    if (m_document->ChosenDefaultLanguage != 0)
        GiveLanguage(work, m_document->ChosenDefaultLanguage);

    const TTextRange pieces = MainTextWithoutFinalMark(work);
    if (IsEmptyRange(pieces))
        return;
    TPasteData data;
    data.SourceKind = TPasteData::psMemory;
    data.Command = cmPaste;
    data.Flags = TPasteData::pfAtCaret;
    {
        // The writers of the pasted RTF read the copying state and the kind of what is
        // copied.
        TCommandState& commands = GetCommandState();
        std::optional<TRaisedBits<uint32_t>> copying;
        if (commands.RunsCommands()) {
            copying.emplace(commands.Flags, TCommandState::cfCopyingToMemory);
            commands.CopyTableKind = tableKind;
        }
        work.TableSelectionType = tableKind;
        if (!SaveRangeToMemory(work, pieces, fmtRtf, sfCopy, data.Memory))
            return;
    }
    m_document->Perform(TPasteRequest { .Data = data });
}

void TDuvaveZidu::PasteInto(TDoc& doc)
{
    if (!m_document)
        return;
    TPooledFragment ranges(NewFragment());
    ranges->CopyRanges(*doc.Selection);
    const int32_t count = ranges->Count();
    const bool multi = count > 1;
    TRangeProgress progress(count);
    if (multi)
        doc.ClearSelection(0);
    // From the last range back: pasting never moves the ranges before it.
    for (int32_t i = count - 1; i >= 0; --i) {
        TMemory block;
        int32_t wholeParagraphs = 0;
        // What was pasted so far stays in the step.
        if (!ConvertForInsertion(*m_document, doc, block, wholeParagraphs))
            break;
        if (multi) {
            const TTextRange range = ranges->Item(i);
            doc.DeleteRange(nullptr, range.Start, range.End, 0);
            doc.SetCursorPos(range.Start.Paragraph, range.Start.Offset, 0,
                             TDoc::scRemoveSelection);
            doc.UpdateCurrentFormat();
        }
        doc.PrepareTypingFormat(doc.Caret, TDoc::TForceTyping::No);
        if (multi)
            doc.ClearSelection(0);
        if (block.Size() > 0) {
            // Smart spacing knows the one place it pastes to, not each of many.
            const bool smart = !multi && GetOptions().Edit.Has(TEditOptions::efWiseCutAndPaste);
            doc.InsertMemoryAtCaret(block, wholeParagraphs, smart ? imSmartSpacing : 0);
            doc.JoinInsertedLists();
        }
        progress.Done(count - i);
    }
}
