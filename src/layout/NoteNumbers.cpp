#include "layout/NoteNumbers.h"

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
    const uint8_t* data = par.Stream.Data();
    const int32_t size = par.Stream.Size();
    int32_t runStart = -1; // start of the zero-width tags just passed
    int32_t at = 0;
    while (at < target && at < size) {
        if (data[at] != 0 || size - at < ParTagSize) {
            runStart = -1;
            ++at;
            continue;
        }
        const TParTag tag = ReadParTag(data + at);
        if (IsZeroWidthTagKind(tag.Kind)) {
            if (runStart < 0)
                runStart = at;
        } else {
            runStart = -1;
        }
        at += ParTagSize;
    }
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
    TField* container = openedHere;
    if (!container) {
        TTextPosition start;
        MakePosition(paragraph, 0, start);
        container = doc.FindFieldAt(start, nullptr, 255, fkNoteText);
    }
    return container ? container->ReferenceMark : nullptr;
}

} // namespace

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
    ForEachStreamTag(
        par.Stream.Data() + start, par.Stream.Size() - start, [&](const TParTag& tag, int32_t) {
            TField* reference = tag.Kind == tkFieldStart ? doc.FieldById(tag.Value) : nullptr;
            if (!reference || reference->Kind != fkNoteReference ||
                !(reference->Flags & TField::ffAutoNumbered))
                return true;
            const bool isEndnote = reference->NoteContainer && reference->NoteContainer->Endnote;
            int32_t& number = isEndnote ? endnote : footnote;
            if (!section)
                section = doc.SectionOfParagraph(paragraph);
            if (UpdateNoteNumberText(*reference, section, number)) {
                DropNoteLayouts(doc, *reference);
                changed = true;
            }
            ++number;
            return true;
        });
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
    ForEachStreamTag(par.Stream.Data(), par.Stream.Size(), [&](const TParTag& tag, int32_t) {
        TField* field = tag.Kind == tkFieldStart ? doc.FieldById(tag.Value) : nullptr;
        if (field && field->Kind == fkNoteText) {
            openedHere = field;
            looked = false;
            return true;
        }
        if (!field || field->Kind != fkNoteNumber)
            return true;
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
        return true;
    });
    return changed;
}
