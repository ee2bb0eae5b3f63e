#include "layout/NoteNumbers.h"

#include "layout/LayoutState.h"
#include "layout/Line.h"
#include "layout/ParagraphLayout.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Notes.h"
#include "model/Par.h"

#include <algorithm>

namespace {

// Where the walk for the numbers of a line starts: before the zero-width tags that
// precede the line's first item, so that a reference opening the line is seen.
int32_t WalkStart(const TPar& par, int32_t fromLine)
{
    if (fromLine <= 0 || static_cast<size_t>(fromLine) >= par.Lines.size())
        return 0;
    const int32_t target = par.Lines[static_cast<size_t>(fromLine)]->StreamOffset;
    const int32_t size = par.Stream.Size();
    int32_t runStart = -1; // start of the zero-width tags just passed
    int32_t walked = 0;
    uint64_t& steps = par.Owner->LayoutState().PlacementSteps;
    for (const TStreamItem& item : TStreamItems(par)) {
        ++steps;
        if (item.Offset >= target)
            break;
        if (!item.IsTag() || !IsZeroWidthTagKind(item.Tag.Kind))
            runStart = -1;
        else if (runStart < 0)
            runStart = item.Offset;
        walked = item.End();
    }
    // The bytes of a cut-off tag before the target count as text.
    if (walked < std::min(target, size))
        runStart = -1;
    return runStart >= 0 ? runStart : std::min(target, size);
}

// The paragraphs of a note's text must be measured again when its number changed.
void DropNoteLayouts(TDoc& doc, const TField& reference)
{
    const TField* container = reference.NoteContainer;
    if (!container)
        return;
    const int32_t story = container->Endnote ? siEndnotes : siFootnotes;
    const int32_t first = std::max(container->Range.Start.Paragraph, doc.StoryFirst(story));
    const int32_t last = std::min(container->Range.End.Paragraph, doc.StoryLast(story));
    for (int32_t p = first; p <= last; ++p)
        ReformatParagraph(*doc.Par(p), TRelayout::No, 0);
}

// The note whose text holds the paragraph: the container opening in it, else the
// one around its start.
TField* OwningReference(TDoc& doc, int32_t paragraph, TField* openedHere)
{
    if (openedHere)
        return openedHere->ReferenceMark;
    return NoteReferenceOfParagraph(doc, paragraph);
}

} // namespace

TField* NoteReferenceOfParagraph(TDoc& doc, int32_t paragraph)
{
    TTextPosition start;
    MakePosition(paragraph, 0, start);
    const TField* container = doc.FindFieldAt(start, nullptr, 255, fkNoteText);
    return container ? container->ReferenceMark : nullptr;
}

bool DocHasNotes(const TDoc& doc)
{
    return doc.StoryCounts[siFootnotes] > 0 || doc.StoryCounts[siEndnotes] > 0;
}

bool UpdateNoteNumbers(TDoc& doc, int32_t paragraph, int32_t fromLine, int32_t footnote,
                       int32_t endnote)
{
    if (paragraph < 0 || paragraph >= doc.ParCount())
        return false;
    // The note texts to measure again are found by their ranges (see
    // CollectLineNoteRanges).
    doc.UpdateFieldList();
    const TPar& par = *doc.Par(paragraph);
    const int32_t start = WalkStart(par, fromLine);
    const TSection* section = nullptr;
    bool changed = false;
    uint64_t& steps = doc.LayoutState().PlacementSteps;
    for (const TStreamItem& item : TStreamItems(par.Stream.Data(), par.Stream.Size(), start)) {
        ++steps;
        TField* reference =
            item.IsTag() && item.Tag.Kind == tkFieldStart ? doc.FieldById(item.Tag.Value) : nullptr;
        if (!reference || reference->Kind != fkNoteReference ||
            !(reference->Flags & TField::ffAutoNumbered))
            continue;
        const bool isEndnote = reference->NoteContainer && reference->NoteContainer->Endnote;
        int32_t& number = isEndnote ? endnote : footnote;
        if (!section)
            section = doc.SectionOfParagraph(paragraph);
        if (UpdateNoteNumberText(*reference, section, number)) {
            DropNoteLayouts(doc, *reference);
            changed = true;
        }
        ++number;
    }
    return changed;
}

bool SyncNoteNumberMarks(TDoc& doc, int32_t paragraph)
{
    if (paragraph < 0 || paragraph >= doc.ParCount())
        return false;
    const TPar& par = *doc.Par(paragraph);
    TField* openedHere = nullptr;
    const TField* reference = nullptr;
    bool looked = false;
    bool changed = false;
    for (const TStreamItem& item : TStreamItems(par)) {
        TField* field =
            item.IsTag() && item.Tag.Kind == tkFieldStart ? doc.FieldById(item.Tag.Value) : nullptr;
        if (field && field->Kind == fkNoteText) {
            openedHere = field;
            looked = false;
            continue;
        }
        if (!field || field->Kind != fkNoteNumber)
            continue;
        if (!looked) {
            reference = OwningReference(doc, paragraph, openedHere);
            looked = true;
        }
        if (reference && (reference->Flags & TField::ffAutoNumbered) &&
            field->NoteNumberText != reference->NoteNumberText) {
            field->NoteNumberText = reference->NoteNumberText;
            field->NoteNumber = reference->NoteNumber;
            changed = true;
        }
    }
    return changed;
}
