#include "layout/ParagraphLayout.h"
#include "layout/ParagraphQueries.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"

#include <algorithm>

namespace {

bool IsRealColor(int32_t color)
{
    return color != ColorAuto && color != NotSet;
}

// The field tags that directly follow the stream item of position offset - 1 (at
// offset 0 those at the stream's start) and precede every other item.
template <typename Visit>
void ForEachFieldTagAt(const TPar& par, int32_t offset, Visit visit)
{
    const int32_t from = ParagraphItemEndBefore(par, offset);
    for (const TStreamItem& item : TStreamItems(par.Stream.Data(), par.Stream.Size(), from)) {
        if (!item.IsTag() || (item.Tag.Kind != tkFieldStart && item.Tag.Kind != tkFieldEnd))
            return;
        if (!visit(item.Tag))
            return;
    }
}

// Whether a field of a kind whose end the text after it must not continue (a field with
// a type code, a note reference mark or a note number mark) ends right after the
// character before offset.
bool FieldEndsBefore(const TDoc& doc, const TPar& par, int32_t offset)
{
    bool found = false;
    ForEachFieldTagAt(par, offset, [&](TParTag tag) {
        const TField* field = tag.Kind == tkFieldEnd ? doc.FieldById(tag.Value) : nullptr;
        found = field && (field->Kind == fkField || field->Kind == fkNoteReference ||
                          field->Kind == fkNoteNumber);
        return !found;
    });
    return found;
}

bool FieldStartsAt(const TPar& par, int32_t offset)
{
    bool starts = false;
    ForEachFieldTagAt(par, offset, [&](TParTag tag) {
        starts = tag.Kind == tkFieldStart;
        return false; // only the first item counts
    });
    return starts;
}

int32_t LastPosition(const TPar& par)
{
    return std::max(0, par.Length() - 1);
}

void PlainFormatAt(TDoc& doc, int32_t paragraph, int32_t offset, TCharFormat& format)
{
    TPushedFlags plainFormat(doc, { dfPlainStreamFormat });
    doc.GetCharFormatInPar(paragraph, offset, format);
}

void ChooseLanguage(TDoc& doc)
{
    TCharFormat& typing = doc.TypingFormat;
    doc.GetKeyboardTypingFormat(typing[TCharAttr::Font], typing[TCharAttr::Language],
                                typing[TCharAttr::Font]);
}

// Typed text replaces the selection: it takes the format of the selection's start.
void PrepareOverSelection(TDoc& doc)
{
    const TTextRange& first = doc.Selection->Item(0);
    const TTextPosition& end = doc.Selection->Last().End;
    if (doc.Flag(dfFormatsAtParagraphEnd) && end.Paragraph >= 0 && end.Paragraph < doc.ParCount())
        doc.GetCharFormatInPar(end.Paragraph, doc.Par(end.Paragraph)->Length(), doc.TypingFormat);
    else
        doc.GetCharFormatAt(first.Start, doc.TypingFormat);
    doc.TypingBefore = first.Start.Offset > 0 ? doc.TypingFormat : DefaultCharFormat();

    TTextPosition after = end;
    // A selection that takes a whole main-text paragraph is followed by the next one.
    const int32_t mainLast = doc.StoryLast(siMainText);
    if (after.Paragraph >= 0 && after.Paragraph < mainLast &&
        after.Offset >= doc.Par(after.Paragraph)->Length()) {
        ++after.Paragraph;
        after.Offset = 0;
    }
    doc.GetCharFormatInPar(after.Paragraph, after.Offset + 1, doc.TypingAfter);

    const int32_t highlight = doc.CurrentCharFormat[TCharAttr::Highlight];
    doc.TypingFormat[TCharAttr::Highlight] = highlight == NotSet ? ColorAuto : highlight;
}

// Text inserted at a place that is not the caret continues the text there as it is, and
// the text after it keeps its own look: inserted text goes behind the format tags that
// stand at its place, so the restoring tags give back the format of the character there.
void PrepareAtPosition(TDoc& doc, const TTextPosition& p)
{
    PlainFormatAt(doc, p.Paragraph, p.Offset, doc.TypingBefore);
    PlainFormatAt(doc, p.Paragraph, p.Offset + 1, doc.TypingAfter);
    doc.GetCharFormatAt(p, doc.TypingFormat);
    if (p.Offset < LastPosition(*doc.Par(p.Paragraph))) {
        TCharFormat at;
        doc.GetCharFormatInPar(p.Paragraph, p.Offset + 1, at);
        doc.TypingFormat[TCharAttr::Highlight] = at[TCharAttr::Highlight];
    }
}

void PrepareAtCaret(TDoc& doc)
{
    const TTextPosition& caret = doc.Caret;
    const TPar& par = *doc.Par(caret.Paragraph);
    if (doc.Flag(dfFormatsAtParagraphEnd))
        doc.GetCharFormatInPar(caret.Paragraph, par.Length(), doc.TypingFormat);
    else
        doc.TypingFormat = doc.CurrentCharFormat;
    ChooseLanguage(doc);

    // Typed text goes behind the format tags that stand at the caret: the text after it
    // gets the format of the character at the caret back (typing just before a bold
    // word leaves the word bold).
    PlainFormatAt(doc, caret.Paragraph, caret.Offset + 1, doc.TypingAfter);
    if (caret.Offset > 0 && FieldEndsBefore(doc, par, caret.Offset)) {
        // Right after a field: the field's look is not continued on either side.
        PlainFormatAt(doc, caret.Paragraph, caret.Offset, doc.TypingBefore);
    } else if (FieldStartsAt(par, caret.Offset)) {
        if (caret.Offset == 0)
            doc.TypingBefore = doc.TypingAfter;
        else
            doc.GetCharFormatInPar(caret.Paragraph, caret.Offset - 1, doc.TypingBefore);
    } else if (doc.Flag(dfCharFormatStale)) {
        doc.GetCharFormatAt(caret, doc.TypingBefore);
    } else {
        doc.TypingBefore = doc.CurrentCharFormat;
    }

    // A highlight ends with its run: typing after a highlighted word is not highlighted.
    int32_t& highlight = doc.TypingFormat[TCharAttr::Highlight];
    if (IsRealColor(highlight)) {
        if (caret.Offset >= LastPosition(par)) {
            highlight = ColorAuto;
        } else {
            TCharFormat next;
            doc.GetCharFormatInPar(caret.Paragraph, caret.Offset + 1, next);
            highlight = next[TCharAttr::Highlight];
        }
    }
}

// A format picked in the main window for the next typed text comes on top.
void ApplyPendingFormat(TDoc& doc)
{
    TMainFormServices* mainForm = GetMainForm();
    if (!mainForm)
        return;
    const TPendingTypingFormat pending = mainForm->PendingTypingFormat();
    TCharFormat& typing = doc.TypingFormat;
    switch (pending.Mode) {
    case TPendingTypingFormat::pmCharFormat:
        for (int i = 0; i < TCharFormat::Count; ++i) {
            if (pending.Format[i] != NotSet)
                typing[i] = pending.Format[i];
        }
        ChooseLanguage(doc);
        break;
    case TPendingTypingFormat::pmHighlight:
        typing[TCharAttr::Highlight] = pending.HighlightColor;
        break;
    case TPendingTypingFormat::pmColor:
        typing[TCharAttr::Color] = pending.TextColor;
        break;
    default:
        break;
    }
}

} // namespace

void TDoc::PrepareTypingFormat(const TTextPosition& position, TForceTyping force)
{
    if (ParCount() == 0)
        return;
    TTextPosition p = position;
    // One past the last paragraph stands for the end of the text.
    if (p.Paragraph >= ParCount()) {
        p.Paragraph = ParCount() - 1;
        p.Offset = LastPosition(*Par(p.Paragraph));
    }
    p.Paragraph = std::max(0, p.Paragraph);
    const bool atCaret = ComparePositions(p, Caret) == 0 && Caret.Paragraph < ParCount();

    if (HasSelection() && force == TForceTyping::No)
        PrepareOverSelection(*this);
    else if (force == TForceTyping::Yes || !atCaret)
        PrepareAtPosition(*this, p);
    else
        PrepareAtCaret(*this);
    ApplyPendingFormat(*this);
    TypingFormatPosition = position;
}

void TDoc::PrepareTypingFormatFor(const TTextPosition& position)
{
    if (TypingFormatPosition.Paragraph != position.Paragraph ||
        TypingFormatPosition.Offset != position.Offset)
        PrepareTypingFormat(position, TForceTyping::Yes);
}

void TDoc::SaveSeamFormats(const TTextRange& range)
{
    PlainFormatAt(*this, range.Start.Paragraph, range.Start.Offset + 1, SeamStartFormat);
    PlainFormatAt(*this, range.End.Paragraph, range.End.Offset + 1, SeamEndFormat);
}
