/*
 * Keeps one undoable insertion or deletion of text, and each completed exchange moves the content
 * the other way between the document and SavedContent, which holds it in insert-memory format.
 * Undo picks Remove or Insert from InDocument, and FinishExchange flips that flag, so the calls
 * alternate. Each direction has three shapes: text within one paragraph, text that splits or joins
 * paragraphs, and whole paragraphs at the story's end. Sections, table rows and fields named by
 * tags in the moved content go into the held lists on removal and come back on insertion; pictures
 * and OLE objects are only flagged. FinishExchange then marks the section, outline, list and field
 * state for recomputation, and the destructor releases or returns what is still held.
 */
#include "editing/InsDelOperation.h"

#include "editing/InsertMemoryFormat.h"
#include "language/ParagraphSpelling.h"
#include "layout/ParagraphLayout.h"
#include "layout/ParagraphQueries.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "model/TableRow.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// The int32 minimum, equal to KeptTags' initial value: a deletion with no recorded insertion
// before it takes every tag standing at its start.
constexpr int32_t KeptNone = static_cast<int32_t>(0x80000000);
// Cleared after each stream edit so that layout, normalization, wide text and word lists are
// derived again from the new bytes.
constexpr uint16_t StaleParagraphFlags =
    TPar::pfLaidOut | TPar::pfNormalized | TPar::pfWideTextValid | TPar::pfWordListsValid;

// Where the search of a list of held items goes on, and whether items left it.
struct TTakeCursor
{
    // Index where the next search starts; it wraps to 0 past the end.
    size_t Next { 0 };
    // Set once any item has left, so DropTakenPlaces knows there are empty places to drop.
    bool Taken { false };
};

// Moves the held item with the id out of the list, leaving its place empty; searches
// from the cursor on, round to it.
template <typename Item>
std::unique_ptr<Item> TakeHeld(std::vector<std::unique_ptr<Item>>& held, TTakeCursor& cursor,
                               int32_t id)
{
    // An empty list skips the loop and returns nullptr, so the modulo never divides by zero. With
    // 4 items and Next 3, the order tried is 3, 0, 1, 2; a hit at 3 sets Next to 0.
    const size_t count = held.size();
    for (size_t step = 0; step < count; ++step) {
        const size_t i = (cursor.Next + step) % count;
        if (held[i] && held[i]->Id == id) {
            cursor.Next = (i + 1) % count;
            cursor.Taken = true;
            return std::move(held[i]);
        }
    }
    return nullptr;
}

// Drops every empty place left by TakeHeld in one pass, after a whole put-back, instead of erasing
// each one as it is taken.
template <typename Item>
void DropTakenPlaces(std::vector<std::unique_ptr<Item>>& held, const TTakeCursor& cursor)
{
    if (cursor.Taken)
        std::erase(held, nullptr);
}

// Visits every complete tag of the content bytes of an insert memory, skipping its
// paragraph ends and format records.
template <typename Visit>
void ForEachMemoryTag(const uint8_t* data, int32_t size, Visit visit)
{
    // The reader yields the memory's blocks; only the bytes of each block are parsed as stream
    // items, so the framing between blocks is never read as tags.
    TInsertMemoryReader reader(data, size);
    TInsertBlock block;
    while (reader.Next(block)) {
        for (const TStreamItem& item : TStreamItems(data + block.Offset, block.Size)) {
            if (item.IsTag())
                visit(item.Tag);
        }
    }
}

// Scans every tag without stopping early; the result only turns true.
bool ContentHasFieldMarkers(const uint8_t* data, int32_t size)
{
    bool found = false;
    ForEachMemoryTag(data, size, [&](TParTag tag) {
        found = found || tag.Kind == tkFieldStart || tag.Kind == tkFieldEnd;
    });
    return found;
}

// Tags are compared by their character code, so a break passes when its code is any one in the
// list.
bool ContentHasCode(const uint8_t* data, int32_t size, std::initializer_list<int> codes)
{
    bool found = false;
    ForEachMemoryTag(data, size, [&](TParTag tag) {
        const int code = CharCodeOfTag(tag);
        for (int c : codes)
            found = found || code == c;
    });
    return found;
}

// The format in effect at a byte of the stream: the default with the stream's
// attribute tags before it applied.
TCharFormat FormatAtByte(const TPar& par, int32_t byte)
{
    // Later tags override earlier ones of the same kind. Only kinds up to tkLastCharAttr are
    // written into the format, and a byte past the stream is treated as its end.
    TCharFormat format = DefaultCharFormat();
    for (const TStreamItem& item :
         TStreamItems(par.Stream.Data(), std::min(byte, par.Stream.Size()))) {
        if (item.IsTag() && item.Tag.Kind <= tkLastCharAttr)
            format[item.Tag.Kind] = item.Tag.Value;
    }
    return format;
}

// Keeps an offset within 0 .. Length - 1; with a length of 0 or 1 every offset becomes 0, and with
// a length of 5 an offset of 9 becomes 4.
int32_t ClampOffset(const TPar& par, int32_t offset)
{
    return std::clamp(offset, 0, std::max(0, par.Length() - 1));
}

// Where content at the offset begins: behind the first kept tags that stand there
// (with KeptNone, none stays: they all leave with the content).
int32_t ContentStartByte(const TPar& par, int32_t offset, int32_t kept)
{
    // from ends the previous item and to begins the item at the offset, so the bytes between them
    // are standing tags. With 3 tags there and kept 2, the start is from + 2 * ParTagSize; a kept
    // count above the tags present is capped at to.
    const int32_t from = ParagraphItemEndBefore(par, offset);
    if (kept == KeptNone || kept <= 0)
        return from;
    const int32_t to = std::max(from, ParagraphStreamOffset(par, offset));
    return std::min(to, from + kept * ParTagSize);
}

// The number of zero-width tags between the item before the offset and the item at it.
int32_t TagsStandingAt(const TPar& par, int32_t offset)
{
    // Example: from 40 and to 40 + 3 * ParTagSize give 3.
    const int32_t from = ParagraphItemEndBefore(par, offset);
    const int32_t to = ParagraphStreamOffset(par, offset);
    return std::max(0, to - from) / ParTagSize;
}

// Must follow every edit of a paragraph's stream: the codes are derived from the bytes, and the
// flags make the paragraph's other derived state be rebuilt.
void AfterStreamChange(TPar& par)
{
    DeriveCharCodes(par.Stream, par.Codes);
    par.Flags &= static_cast<uint16_t>(~StaleParagraphFlags);
}

// Tags that make the text after a cut keep its look: the attributes in which its
// format differs from the one in effect before the cut.
void InsertSeamTags(TPar& par, int32_t byte, const TCharFormat& wanted, const TCharFormat& inEffect)
{
    // No tags are added when both formats agree, so an edit between equal formats leaves no seam.
    TMemory tags;
    AppendFormatDifferences(tags, wanted, inEffect);
    if (tags.Size() > 0)
        par.Stream.Insert(tags.Data(), byte, tags.Size());
}

// Both 0 and NotSet mean the paragraph is not in a list.
bool IsListParagraph(const TParFormat& format)
{
    return format[TParAttr::List] != 0 && format[TParAttr::List] != NotSet;
}

// Brings the ranges of the fields whose markers stand in the paragraph up to date; the
// cheap path when nothing but text within the paragraph changed.
bool RescanFieldMarkers(TDoc& doc, int32_t paragraph)
{
    // Each start or end marker whose id the document knows moves its field's start or end position
    // to the marker's place in this paragraph; markers with unknown ids are skipped. Returns
    // whether any field was updated.
    const TPar& par = *doc.Par(paragraph);
    bool any = false;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.IsTag() || (item.Tag.Kind != tkFieldStart && item.Tag.Kind != tkFieldEnd))
            continue;
        if (TField* field = doc.FieldById(item.Tag.Value)) {
            TTextPosition& end =
                item.Tag.Kind == tkFieldStart ? field->Range.Start : field->Range.End;
            MakePosition(paragraph, item.Position, end);
            any = true;
        }
    }
    return any;
}

} // namespace

TInsDelOperation::TInsDelOperation(TDoc& doc) : TSubOperation(doc) {}

// InDocument is 1: the content is in the text now, so the first Undo removes it.
std::unique_ptr<TInsDelOperation>
TInsDelOperation::ForDeletion(TDoc& doc, const TTextPosition& start, const TTextPosition& end,
                              int32_t paragraphCount, uint8_t story, bool ownsItems)
{
    std::unique_ptr<TInsDelOperation> op(new TInsDelOperation(doc));
    op->InDocument = 1;
    op->Story = story;
    op->StartParagraph = start.Paragraph;
    op->StartOffset = start.Offset;
    op->EndParagraph = end.Paragraph;
    op->EndOffset = end.Offset;
    op->ParagraphCount = paragraphCount;
    op->OwnsItems = ownsItems ? 1 : 0;
    return op;
}

// Start and end both sit at the insertion point until the first Insert sets the real end.
std::unique_ptr<TInsDelOperation> TInsDelOperation::ForInsertion(TDoc& doc, const TMemory& memory,
                                                                 const TTextPosition& position,
                                                                 int32_t paragraphEnds,
                                                                 uint8_t story, bool ownsItems)
{
    std::unique_ptr<TInsDelOperation> op(new TInsDelOperation(doc));
    op->InDocument = 0;
    op->Story = story;
    op->StartParagraph = position.Paragraph;
    op->StartOffset = position.Offset;
    op->EndParagraph = position.Paragraph;
    op->EndOffset = position.Offset;
    op->SavedContent.Assign(memory);
    // The memory's own paragraph ends decide how it is inserted; the count the caller
    // gives is only a claim about them.
    op->ParagraphCount = CountParagraphEnds(op->SavedContent);
    (void)paragraphEnds;
    op->OwnsItems = ownsItems ? 1 : 0;
    return op;
}

// While the content is in the document, or when the document asks for saved items to be kept,
// nothing is released.
TInsDelOperation::~TInsDelOperation()
{
    if (InDocument || Doc.Flag(dfKeepSavedItems))
        return;
    if (!OwnsItems) {
        // What the step does not own goes back to the document that does.
        for (auto& row : m_rows)
            Doc.TableRowTable.Restore(row);
        for (auto& field : m_fields)
            Doc.FieldTable.Restore(field);
        return;
    }
    // Objects stay registered while their text is out for undo; now nothing refers to
    // them any more. Sections, rows and fields go with the held lists.
    ForEachMemoryTag(SavedContent.Data(), SavedContent.Size(), [&](TParTag tag) {
        if (tag.Kind == tkPicture || tag.Kind == tkOleObject)
            Doc.ObjectTable.Remove(tag.Value);
    });
}

// Each direction ends in FinishExchange, which flips InDocument, so the next call runs the other
// way; an exchange that returns early leaves the direction as it was.
void TInsDelOperation::Undo()
{
    if (InDocument)
        Remove();
    else
        Insert();
}

TTextPosition TInsDelOperation::GetEndPosition() const
{
    TTextPosition position;
    if (InDocument)
        MakePosition(EndParagraph, EndOffset, position);
    else
        MakePosition(StartParagraph, StartOffset, position);
    return position;
}

// --- Removing -----------------------------------------------------------------------

void TInsDelOperation::Remove()
{
    // A start paragraph outside the story makes the removal a no-op, and the direction does not
    // flip.
    const int32_t last = Doc.StoryLast(Story);
    if (StartParagraph < 0 || StartParagraph > last)
        return;
    TPar& startPar = *Doc.Par(StartParagraph);
    StartOffset = ClampOffset(startPar, StartOffset);

    // An end after the last paragraph's mark takes the story's remaining paragraphs.
    if (EndParagraph <= last && EndOffset >= Doc.Par(EndParagraph)->Length()) {
        ++EndParagraph;
        EndOffset = 0;
    }
    if (EndParagraph > last) {
        // Whole paragraphs leave only from a paragraph's start, and never the main
        // text's last one; otherwise the last paragraph's mark stays and closes the
        // start paragraph.
        m_wholeParagraphs = StartOffset == 0 && !(Story == siMainText && StartParagraph == 0);
        if (!m_wholeParagraphs) {
            // The end is pulled back to the last position of the story's last paragraph.
            EndParagraph = last;
            EndOffset = std::max(0, Doc.Par(last)->Length() - 1);
        }
    } else {
        m_wholeParagraphs = false;
    }

    // An end paragraph at or before the start is handled as removal within one paragraph.
    if (m_wholeParagraphs)
        RemoveWholeParagraphs();
    else if (EndParagraph <= StartParagraph)
        RemoveWithinParagraph();
    else
        RemoveAcrossParagraphs();
}

void TInsDelOperation::RemoveWithinParagraph()
{
    TPar& par = *Doc.Par(StartParagraph);
    EndParagraph = StartParagraph;
    // Keeps the end between the start and the paragraph's last position: start 3, end 10 and
    // length 6 give 5.
    EndOffset = std::clamp(EndOffset, StartOffset, ClampOffset(par, EndOffset));
    TTextRange range;
    MakeRange(StartParagraph, StartOffset, EndParagraph, EndOffset, range);
    // Called while the range still addresses the unchanged text.
    Doc.SaveSeamFormats(range);
    // Normalized first so that the byte offsets below are taken from the stream that is then cut.
    NormalizeParagraphStream(par);

    // The kept tags stay in the paragraph; only tags beyond them leave with the content.
    const int32_t startByte = ContentStartByte(par, StartOffset, KeptTags);
    // Never before startByte, so an empty range cuts no bytes.
    const int32_t endByte = std::max(startByte, ParagraphStreamOffset(par, EndOffset));
    const TCharFormat before = FormatAtByte(par, startByte);
    const TCharFormat after = FormatAtByte(par, endByte);

    // The content keeps its look when it comes back behind the seam tags.
    SavedContent.Clear();
    AppendFormatDifferences(SavedContent, before, after);
    SavedContent.Append(par.Stream.Data() + startByte, endByte - startByte);
    par.Stream.Delete(startByte, endByte - startByte);
    // After the cut the text that followed the range is in the before format; the seam tags
    // restore its after format. If the range switched bold on, one bold tag is inserted.
    InsertSeamTags(par, startByte, after, before);
    AfterStreamChange(par);

    // The removed positions, all in one paragraph, so no paragraph count.
    Length = EndOffset - StartOffset;
    ParagraphCount = 0;
    const bool sections = TakeOutItems(SavedContent.Data(), SavedContent.Size());
    const bool breaks =
        ContentHasCode(SavedContent.Data(), SavedContent.Size(), { ccColumnBreak, ccPageBreak });
    const bool listBreaks =
        IsListParagraph(par.Format) && ContentHasCode(SavedContent.Data(), SavedContent.Size(),
                                                      { ccColumnBreak, ccLineBreak, ccPageBreak });
    // A moved column or page break needs the full reformat rather than the cheaper relayout.
    RelayoutStartParagraph(breaks);
    const bool fields = ContentHasFieldMarkers(SavedContent.Data(), SavedContent.Size());
    FinishExchange(true, sections, fields, listBreaks);
}

void TInsDelOperation::RemoveAcrossParagraphs()
{
    TPar& startPar = *Doc.Par(StartParagraph);
    TPar& endPar = *Doc.Par(EndParagraph);
    // Only the end offset is clamped here; Remove already clamped the start.
    EndOffset = ClampOffset(endPar, EndOffset);
    TTextRange range;
    MakeRange(StartParagraph, StartOffset, EndParagraph, EndOffset, range);
    Doc.SaveSeamFormats(range);
    NormalizeParagraphStream(startPar);
    NormalizeParagraphStream(endPar);

    const int32_t startByte = ContentStartByte(startPar, StartOffset, KeptTags);
    const int32_t endByte = ParagraphStreamOffset(endPar, EndOffset);
    const TCharFormat before = FormatAtByte(startPar, startByte);
    const TCharFormat after = FormatAtByte(endPar, endByte);

    // Recorded before any paragraph leaves, because the end paragraph's format is needed after it
    // is freed.
    bool listInvolved = IsListParagraph(startPar.Format) || IsListParagraph(endPar.Format);
    SavedContent.Clear();
    AppendFormatDifferences(SavedContent, before, after);
    TParFormat previous = UnsetParFormat();
    // The start paragraph's text from the cut to its stream end becomes the first block and keeps
    // the start paragraph's format.
    AppendParagraphBlock(SavedContent, startPar.Stream.Data() + startByte,
                         startPar.Stream.Size() - startByte, startPar.Format, previous);
    for (int32_t p = StartParagraph + 1; p < EndParagraph; ++p) {
        AppendParagraphToMemory(SavedContent, *Doc.Par(p), previous);
        listInvolved = listInvolved || IsListParagraph(Doc.Par(p)->Format);
    }
    // The end paragraph's text up to the cut goes in last with no paragraph end; on insertion this
    // tail opens the last new paragraph and its positions become EndOffset.
    const int32_t tailStart = SavedContent.Size();
    SavedContent.Append(endPar.Stream.Data(), endByte);
    Length = CountPositions(SavedContent.Data() + tailStart, endByte);

    // The rest of the end paragraph joins the start paragraph, which takes its format.
    startPar.Stream.SetSize(startByte);
    TMemory seam;
    AppendFormatDifferences(seam, after, before);
    startPar.Stream.AppendMemory(seam);
    startPar.Stream.Append(endPar.Stream.Data() + endByte, endPar.Stream.Size() - endByte);
    startPar.Format = endPar.Format;
    AfterStreamChange(startPar);

    // Example: start 2 and end 5 erase paragraphs 3, 4 and 5, a count of 3.
    ParagraphCount = EndParagraph - StartParagraph;
    const auto first = Doc.Paragraphs.begin() + StartParagraph + 1;
    const auto end = Doc.Paragraphs.begin() + EndParagraph + 1;
    // The pointers are copied before the erase so they can still be freed after it.
    std::vector<TPar*> removed(first, end);
    Doc.Paragraphs.erase(first, end);
    Doc.StoryCounts[Story] -= ParagraphCount;
    for (TPar* par : removed)
        FreeParagraph(par);

    // Scanned from the saved copy, so the freed paragraphs are not needed.
    const bool sections = TakeOutItems(SavedContent.Data(), SavedContent.Size());
    Doc.MarkChanged(StartParagraph);
    // The joined paragraph is reformatted in full; its text and format both changed.
    ReformatParagraph(startPar, TRelayout::No, 0);
    FinishExchange(true, sections, true, listInvolved);
}

void TInsDelOperation::RemoveWholeParagraphs()
{
    const int32_t last = Doc.StoryLast(Story);
    SavedContent.Clear();
    TParFormat previous = UnsetParFormat();
    bool listInvolved = false;
    // Every paragraph from the start to the story's last leaves, each with its format.
    for (int32_t p = StartParagraph; p <= last; ++p) {
        AppendParagraphToMemory(SavedContent, *Doc.Par(p), previous);
        listInvolved = listInvolved || IsListParagraph(Doc.Par(p)->Format);
    }
    ParagraphCount = last - StartParagraph + 1;
    Length = 0;
    const auto first = Doc.Paragraphs.begin() + StartParagraph;
    const auto end = Doc.Paragraphs.begin() + last + 1;
    std::vector<TPar*> removed(first, end);
    Doc.Paragraphs.erase(first, end);
    Doc.StoryCounts[Story] -= ParagraphCount;
    for (TPar* par : removed)
        FreeParagraph(par);
    // One past the removed paragraphs at offset 0, matching ForDeletion's form for an end after
    // the last paragraph.
    EndParagraph = StartParagraph + ParagraphCount;
    EndOffset = 0;

    const bool sections = TakeOutItems(SavedContent.Data(), SavedContent.Size());
    // The paragraph before the removed ones is marked, as the start paragraph itself is gone.
    Doc.MarkChanged(std::max(0, StartParagraph - 1));
    FinishExchange(true, sections, true, listInvolved);
}

// --- Inserting ----------------------------------------------------------------------

void TInsDelOperation::Insert()
{
    // An empty story has no paragraph to split: whole paragraphs are added as they are.
    if (!m_wholeParagraphs && Story != siMainText && Doc.StoryCounts[Story] == 0 &&
        StartParagraph == Doc.StoryFirst(Story) && ParagraphCount > 0) {
        // Any final block with bytes but no paragraph end is a tail that must open a paragraph;
        // with none, the content is added as whole paragraphs.
        bool tail = false;
        TInsertMemoryReader reader(SavedContent);
        for (TInsertBlock block; reader.Next(block);)
            tail = tail || (!block.Ended && block.Size > 0);
        m_wholeParagraphs = !tail;
    }
    if (m_wholeParagraphs) {
        InsertWholeParagraphs();
        return;
    }
    // An insertion point outside the document is a no-op and the direction does not flip.
    if (StartParagraph < 0 || StartParagraph >= Doc.ParCount())
        return;
    StartOffset = ClampOffset(*Doc.Par(StartParagraph), StartOffset);
    if (ParagraphCount == 0) {
        InsertWithinParagraph(SavedContent.Data(), SavedContent.Size());
        return;
    }
    InsertAcrossParagraphs();
}

void TInsDelOperation::InsertWithinParagraph(const uint8_t* content, int32_t size)
{
    TPar& par = *Doc.Par(StartParagraph);
    // The tags already standing at the insertion point are recorded so that a later removal leaves
    // exactly them behind.
    KeptTags = TagsStandingAt(par, StartOffset);
    // The content goes after those standing tags, where ContentStartByte skips KeptTags of them on
    // removal.
    const int32_t at = ParagraphStreamOffset(par, StartOffset);
    TMemory inserted;
    inserted.Append(content, size);
    par.Stream.Insert(inserted.Data(), at, inserted.Size());
    AfterStreamChange(par);

    // EndOffset follows from the positions inserted: 4 positions at offset 3 end at 7.
    Length = CountPositions(inserted.Data(), inserted.Size());
    EndParagraph = StartParagraph;
    EndOffset = StartOffset + Length;
    ParagraphCount = 0;

    const bool sections = PutBackItems(inserted.Data(), inserted.Size());
    const bool breaks =
        ContentHasCode(inserted.Data(), inserted.Size(), { ccColumnBreak, ccPageBreak });
    const bool listBreaks =
        IsListParagraph(par.Format) && ContentHasCode(inserted.Data(), inserted.Size(),
                                                      { ccColumnBreak, ccLineBreak, ccPageBreak });
    const bool fields = ContentHasFieldMarkers(inserted.Data(), inserted.Size());
    SavedContent.Clear();
    RelayoutStartParagraph(breaks);

    // Only format tags came in (a format picked for the next typed text): the caret
    // keeps that format instead of the one the text around it has.
    if (!Doc.Flag(dfUndoOrRedoRunning) && size > 0 && Length == 0) {
        Doc.CurrentCharFormat = Doc.TypingFormat;
        Doc.SetFlag(dfCharFormatStale, true);
        Doc.SetFlag(dfTypingFormatSet, true);
    }
    // Passing false makes FinishExchange set InDocument, so the next exchange removes the text
    // again.
    FinishExchange(false, sections, fields, listBreaks);
}

void TInsDelOperation::InsertAcrossParagraphs()
{
    TPar& startPar = *Doc.Par(StartParagraph);
    KeptTags = TagsStandingAt(startPar, StartOffset);
    const int32_t at = ParagraphStreamOffset(startPar, StartOffset);
    const TParFormat startFormat = startPar.Format;

    // The final block is the tail without a paragraph end; each block before it ends a paragraph.
    std::vector<TInsertBlock> blocks;
    TInsertMemoryReader reader(SavedContent);
    for (TInsertBlock block; reader.Next(block);)
        blocks.push_back(block);
    const TInsertBlock tail = blocks.back();
    blocks.pop_back();
    const uint8_t* data = SavedContent.Data();

    // The split paragraph's text after the insertion point is kept aside to follow the tail.
    TMemory rest;
    rest.Append(startPar.Stream.Data() + at, startPar.Stream.Size() - at);
    startPar.Stream.SetSize(at);
    // The first block continues the start paragraph and gives it its recorded format, as
    // RemoveAcrossParagraphs saved it.
    startPar.Stream.Append(data + blocks[0].Offset, blocks[0].Size);
    if (blocks[0].HasFormat)
        startPar.Format = blocks[0].Format;
    AfterStreamChange(startPar);

    bool listInvolved = IsListParagraph(startFormat) || IsListParagraph(startPar.Format);
    std::vector<TPar*> added;
    // A block without a recorded format repeats the format of the paragraph before it.
    TParFormat previous = startPar.Format;
    for (size_t i = 1; i < blocks.size(); ++i) {
        TPar* par = NewParagraph(&Doc);
        par->Format = blocks[i].HasFormat ? blocks[i].Format : previous;
        previous = par->Format;
        par->Stream.Append(data + blocks[i].Offset, blocks[i].Size);
        AfterStreamChange(*par);
        listInvolved = listInvolved || IsListParagraph(par->Format);
        added.push_back(par);
    }
    // The tail goes in front of the rest of the split paragraph, which keeps its format.
    TPar* lastPar = NewParagraph(&Doc);
    lastPar->Format = startFormat;
    lastPar->Stream.Append(data + tail.Offset, tail.Size);
    lastPar->Stream.AppendMemory(rest);
    AfterStreamChange(*lastPar);
    added.push_back(lastPar);

    Doc.Paragraphs.insert(Doc.Paragraphs.begin() + StartParagraph + 1, added.begin(), added.end());
    // Example: content a¶b¶c yields blocks a and b and tail c; the paragraphs for b and c give a
    // count of 2, and EndOffset is 1.
    ParagraphCount = static_cast<int32_t>(added.size());
    Doc.StoryCounts[Story] += ParagraphCount;
    EndParagraph = StartParagraph + ParagraphCount;
    Length = CountPositions(data + tail.Offset, tail.Size);
    EndOffset = Length;

    // The whole memory is scanned, tail included, so items in every block come back.
    const bool sections = PutBackItems(data, SavedContent.Size());
    // Only tags in the tail means the caret takes the typing format, as in InsertWithinParagraph.
    if (!Doc.Flag(dfUndoOrRedoRunning) && Length == 0) {
        Doc.CurrentCharFormat = Doc.TypingFormat;
        Doc.SetFlag(dfCharFormatStale, true);
        Doc.SetFlag(dfTypingFormatSet, true);
    }
    SavedContent.Clear();
    Doc.MarkChanged(StartParagraph);
    ReformatParagraph(startPar, TRelayout::No, 0);
    FinishExchange(false, sections, true, listInvolved);
}

void TInsDelOperation::InsertWholeParagraphs()
{
    // Clamped to the story, one past its last paragraph included, so the paragraphs may go at its
    // end.
    const int32_t at = std::clamp(StartParagraph, Doc.StoryFirst(Story), Doc.StoryLast(Story) + 1);
    StartParagraph = at;
    std::vector<TPar*> added;
    // The first block without a recorded format takes the format of the paragraph before the
    // insertion point.
    TParFormat previous = at > 0 ? Doc.Par(at - 1)->Format : DefaultParFormat();
    bool listInvolved = false;
    TInsertMemoryReader reader(SavedContent);
    for (TInsertBlock block; reader.Next(block);) {
        if (!block.Ended)
            break; // whole paragraphs leave no tail
        TPar* par = NewParagraph(&Doc);
        par->Format = block.HasFormat ? block.Format : previous;
        previous = par->Format;
        par->Stream.Append(SavedContent.Data() + block.Offset, block.Size);
        AfterStreamChange(*par);
        listInvolved = listInvolved || IsListParagraph(par->Format);
        added.push_back(par);
    }
    Doc.Paragraphs.insert(Doc.Paragraphs.begin() + at, added.begin(), added.end());
    ParagraphCount = static_cast<int32_t>(added.size());
    Doc.StoryCounts[Story] += ParagraphCount;
    // The same end RemoveWholeParagraphs sets: one past the paragraphs, offset 0.
    EndParagraph = at + ParagraphCount;
    EndOffset = 0;
    Length = 0;

    const bool sections = PutBackItems(SavedContent.Data(), SavedContent.Size());
    SavedContent.Clear();
    Doc.MarkChanged(std::max(0, at - 1));
    FinishExchange(false, sections, true, listInvolved);
}

// --- Both directions ----------------------------------------------------------------

bool TInsDelOperation::TakeOutItems(const uint8_t* content, int32_t size)
{
    // Sections leave together: one pass over the list however many breaks go.
    std::unordered_set<int32_t> sectionIds;
    ForEachMemoryTag(content, size, [&](TParTag tag) {
        switch (tag.Kind) {
        case tkSectionBreak:
            sectionIds.insert(tag.Value);
            break;
        case tkRowEnd:
            // A row leaves the document's table and is held until it is put back or the step ends.
            if (auto row = Doc.TableRowTable.Remove(tag.Value))
                m_rows.push_back(std::move(row));
            break;
        case tkPicture:
        case tkOleObject:
            if (TDocObject* object = Doc.ObjectById(tag.Value))
                object->ExtraFlags |= TDocObject::efDeleted; // kept only for undo
            break;
        case tkFieldStart:
            if (auto field = Doc.FieldTable.Remove(tag.Value)) {
                // The document must hold no pointer to a field that has left its table.
                if (Doc.EditedHeaderFooter == field.get())
                    Doc.EditedHeaderFooter = nullptr;
                m_fields.push_back(std::move(field));
            }
            break;
        default:
            break;
        }
    });
    const size_t held = m_sections.size();
    Doc.TakeOutSections(sectionIds, m_sections);
    // Sections moved only if the held list grew.
    return m_sections.size() > held;
}

bool TInsDelOperation::PutBackItems(const uint8_t* content, int32_t size)
{
    bool sections = false;
    // The tags come back in the order they were taken out in, so each search starts
    // where the last one ended, and the taken places are dropped at the end: putting
    // back many items stays linear.
    TTakeCursor sectionCursor;
    TTakeCursor rowCursor;
    TTakeCursor fieldCursor;
    ForEachMemoryTag(content, size, [&](TParTag tag) {
        switch (tag.Kind) {
        case tkSectionBreak:
            // A break whose section is not held but is still in the document also counts, so the
            // sections are re-sorted.
            if (auto section = TakeHeld(m_sections, sectionCursor, tag.Value)) {
                Doc.PutBackSection(std::move(section));
                sections = true;
            } else {
                sections = sections || Doc.SectionById(tag.Value) != nullptr;
            }
            break;
        case tkRowEnd:
            if (auto row = TakeHeld(m_rows, rowCursor, tag.Value))
                Doc.TableRowTable.Restore(row);
            break;
        case tkPicture:
        case tkOleObject:
            if (TDocObject* object = Doc.ObjectById(tag.Value))
                object->ExtraFlags &= ~TDocObject::efDeleted;
            break;
        case tkFieldStart:
            if (auto field = TakeHeld(m_fields, fieldCursor, tag.Value))
                Doc.FieldTable.Restore(field);
            break;
        default:
            break;
        }
    });
    DropTakenPlaces(m_sections, sectionCursor);
    DropTakenPlaces(m_rows, rowCursor);
    DropTakenPlaces(m_fields, fieldCursor);
    if (!sections)
        return false;
    // Sections stay in the order of their breaks, the final one last.
    Doc.SetFlag(dfSectionBoundsDirty, true);
    // Bounds are updated first so that LastParagraph is current for the sort.
    Doc.UpdateSectionBounds();
    // The last section is left out of the sort and stays last; stable order keeps sections with
    // equal LastParagraph as they were.
    std::stable_sort(
        Doc.Sections.begin(), Doc.Sections.end() - 1,
        [](const auto& a, const auto& b) { return a->LastParagraph < b->LastParagraph; });
    return true;
}

void TInsDelOperation::RelayoutStartParagraph(bool breaksMoved)
{
    TPar& par = *Doc.Par(StartParagraph);
    // Moved breaks or an automatic note number need the full reformat; other edits take the
    // cheaper relayout.
    if (breaksMoved || ParagraphHasAutoNoteNumber(par)) {
        Doc.MarkChanged(StartParagraph);
        ReformatParagraph(par, TRelayout::No, 0);
        return;
    }
    Doc.RelayoutParagraph(StartParagraph);
}

void TInsDelOperation::FinishExchange(bool removed, bool sectionsMoved, bool fieldsMoved,
                                      bool listInvolved)
{
    // Whole-paragraph shapes count as moving paragraphs even if ParagraphCount were 0.
    const bool paragraphsMoved = ParagraphCount > 0 || m_wholeParagraphs;
    if (paragraphsMoved || sectionsMoved)
        Doc.SetFlag(dfSectionBoundsDirty, true);
    if (sectionsMoved) {
        // Page setups and their pixel sizes follow the sections.
        TPushedFlags view(Doc, { dfWindowFeedback, dfNoRepaintAfterZoom, dfNoViewUpdate });
        Doc.UpdateSectionBounds();
        Doc.SetZoom(Doc.VertZoom);
        Doc.SetFlag(dfSectionBoundsDirty, true);
    }
    if (paragraphsMoved)
        Doc.RenumberParagraphs(StartParagraph);
    if (listInvolved)
        Doc.SetFlag(dfRenumberLists, true);

    // After a whole-paragraph removal the start index can lie past the last paragraph.
    const bool validStart = StartParagraph >= 0 && StartParagraph < Doc.ParCount();
    // Any paragraph move, or a start paragraph with an outline level other than 9, marks the
    // outline as changed.
    if (paragraphsMoved ||
        (validStart && Doc.Par(StartParagraph)->Format[TParAttr::OutlineLevel] != 9))
        Doc.SetFlag(dfOutlineChanged, true);

    // The flip that makes the next Undo run the other way.
    InDocument = removed ? 0 : 1;

    // Moved paragraphs or field markers make the whole field list dirty; otherwise only the start
    // paragraph's markers are rescanned, and the generation rises only if a field was updated.
    if (paragraphsMoved || fieldsMoved) {
        Doc.SetFlag(dfFieldListDirty, true);
        ++Doc.FieldGeneration;
    } else if (validStart && !Doc.Flag(dfFieldListDirty) &&
               RescanFieldMarkers(Doc, StartParagraph)) {
        ++Doc.FieldGeneration;
    }
    if (validStart)
        InvalidateParagraphSpellState(*Doc.Par(StartParagraph));
    // Cleared after every exchange, whatever its shape.
    Doc.ClearTableCache();
}
