#include "editing/SelfShowingLinks.h"
#include "foundation/Memory.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "model/TableRow.h"

#include <algorithm>
#include <vector>

namespace {

// A story's final mark is not replaced unless flag 0x80 allows it for a range of whole
// paragraphs that neither starts the story nor, with several sections, a section.
TTextPosition ReplacedEnd(TDoc& doc, const TTextPosition& start, const TTextPosition& end,
                          uint16_t flags)
{
    const int32_t story = doc.StoryOfParagraph(start.Paragraph);
    const int32_t last = doc.StoryLast(story);
    if (last < 0 || end.Paragraph < last ||
        (end.Paragraph == last && end.Offset < doc.Par(last)->Length()))
        return end;
    if ((flags & dlFinalMark) && start.Offset == 0 && start.Paragraph > doc.StoryFirst(story)) {
        const TSection* section =
            doc.Sections.size() >= 2 ? doc.SectionOfParagraph(start.Paragraph) : nullptr;
        if (!section || section->FirstParagraph != start.Paragraph)
            return end;
    }
    TTextPosition beforeMark;
    MakePosition(last, doc.Par(last)->Length() - 1, beforeMark);
    return beforeMark;
}

// Deletes the range and prepares the formats that the inserted text takes.
void DeleteForReplace(TDoc& doc, const TTextPosition& start, const TTextPosition& end,
                      uint16_t flags, bool typingFormat)
{
    doc.PrepareTypingFormat(start, TDoc::TForceTyping::Yes);
    {
        TPushedFlags callerLifts(doc, { dfCallerLiftsMarkers });
        doc.DeleteRange(nullptr, start, end, static_cast<uint16_t>(flags & ~dlSmartSpacing));
    }
    doc.TypingAfter = doc.SeamEndFormat;
    if (start.Offset == 0)
        doc.TypingBefore = doc.SeamEndFormat;
    // The new text goes where the deletion left the caret, in the formats made here.
    doc.TypingFormatPosition = doc.Caret;
    if (!typingFormat || doc.Flag(dfKeepTypingFormat))
        return;
    // The new text looks like the text it replaces, in the highlight it had.
    const int32_t highlight = doc.TypingFormat[TCharAttr::Highlight];
    doc.TypingFormat = doc.SeamStartFormat;
    doc.TypingFormat[TCharAttr::Highlight] = highlight;
    doc.GetKeyboardTypingFormat(doc.TypingFormat[TCharAttr::Font],
                                doc.TypingFormat[TCharAttr::Language],
                                doc.TypingFormat[TCharAttr::Font]);
}

// New text over the whole of a link's text is no longer that link's, unless the caller
// keeps the link or asks for any field it empties to stay around the new text.
void RemoveCoveringHyperlink(TDoc& doc, const TTextRange& range)
{
    if (doc.Flag(dfKeepCoveringHyperlink) || doc.Flag(dfKeepEmptiedField))
        return;
    for (TField* link : HyperlinksOverlapping(doc, range)) {
        if (RangesEqual(link->Range, range)) {
            doc.RemoveHyperlink(link);
            return;
        }
    }
}

bool HasParagraphBreak(const TMemory& text, uint16_t flags)
{
    if (flags & inUtf16) {
        const auto* units = reinterpret_cast<const char16_t*>(text.Data());
        return std::find(units, units + text.Size() / 2, u'\r') != units + text.Size() / 2;
    }
    return std::find(text.Data(), text.Data() + text.Size(), '\r') != text.Data() + text.Size();
}

// Find and replace keeps the look of the paragraphs it replaces: the new paragraphs take
// the replaced ones' formats in order.
std::vector<TParFormat> SavedParagraphFormats(TDoc& doc, const TTextPosition& start,
                                              const TTextPosition& end, const TMemory& text,
                                              uint16_t flags)
{
    std::vector<TParFormat> formats;
    if (!doc.Flag(dfKeepReplacedParFormats) || start.Paragraph == end.Paragraph ||
        !HasParagraphBreak(text, flags))
        return formats;
    const int32_t last = std::min(end.Paragraph, doc.ParCount() - 1);
    for (int32_t p = start.Paragraph; p <= last; ++p)
        formats.push_back(doc.Par(p)->Format);
    return formats;
}

void ApplySavedParagraphFormats(TDoc& doc, int32_t first, const std::vector<TParFormat>& formats)
{
    for (int32_t p = first; !formats.empty() && p <= doc.Caret.Paragraph; ++p) {
        const size_t saved = std::min(static_cast<size_t>(p - first), formats.size() - 1);
        TTextRange range;
        MakeRange(p, 0, p, doc.Par(p)->Length(), range);
        doc.FormatParagraphs(nullptr, &range, formats[saved]);
    }
}

} // namespace

void TDoc::ReplaceRange(const TTextPosition& start, const TTextPosition& end, const TMemory& text,
                        uint16_t flags)
{
    const TTextPosition replacedEnd = ReplacedEnd(*this, start, end, flags);
    const std::vector<TParFormat> formats =
        SavedParagraphFormats(*this, start, replacedEnd, text, flags);
    TTextRange replaced;
    replaced.Start = start;
    replaced.End = replacedEnd;
    RemoveCoveringHyperlink(*this, replaced);
    // Fields cut by the replaced range keep their markers around the new text.
    const bool liftMarkers = !Flag(dfCallerHandlesMarkers);
    if (liftMarkers)
        SaveFieldMarkersInRange(start, replacedEnd, false);
    DeleteForReplace(*this, start, replacedEnd, flags, true);
    {
        TPushedFlags keepMarkers(*this, { dfKeepFieldMarkersOnInsert });
        InsertTextMemory(text, Caret, flags);
    }
    if (liftMarkers)
        RestoreFieldMarkers(start, Caret);
    ApplySavedParagraphFormats(*this, start.Paragraph, formats);
    GetPostActions().Selection->Clear();
}

void TDoc::ReplaceRangeWithMemory(const TTextPosition& start, const TTextPosition& end,
                                  const TMemory& memory, int32_t paragraphEnds, uint16_t flags)
{
    const TTextPosition replacedEnd = ReplacedEnd(*this, start, end, flags);
    // Fields cut by the replaced range keep their markers around the new text.
    const bool liftMarkers = !Flag(dfCallerHandlesMarkers);
    if (liftMarkers)
        SaveFieldMarkersInRange(start, replacedEnd, false);
    DeleteForReplace(*this, start, replacedEnd, flags, false);
    {
        TPushedFlags keepMarkers(*this, { dfKeepFieldMarkersOnInsert });
        InsertMemory(memory, Caret, paragraphEnds, StoryOfParagraph(Caret.Paragraph), flags);
    }
    if (liftMarkers)
        RestoreFieldMarkers(start, Caret);
    GetPostActions().Selection->Clear();
}
