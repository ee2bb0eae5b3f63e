// Footnotes, endnotes and their separators; headers and footers.

#include "io/FixUpFieldMarkers.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/RtfActionsInternal.h"
#include "io/RtfContentHandlers.h"
#include "io/RtfDestinationHandlers.h"
#include "io/RtfReader.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/Section.h"

namespace {

// Byte offset just after the stream's last item that is not a character format tag.
int32_t EndOfLastContent(const TPar& par)
{
    int32_t end = 0;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsRun() || item.Tag.Kind > tkLastCharAttr)
            end = item.End();
    }
    return end;
}

// Closes the story's last paragraph: out of any table, with a paragraph mark, and the
// container's end tag.
void CloseStory(TPar& last, const TField& container)
{
    last.Format[TParAttr::InTable] = 0;
    const int32_t n = last.Length();
    if (n == 0 || last.Codes.Data()[n - 1] != ccParagraphMark) {
        // After text, the mark goes before the format tags that end the stream and
        // takes the format of the text: those words only restore the surrounding
        // text's format as the group closes, and would give the mark another size.
        // Without text they are all the paragraph has, and the mark follows them.
        const int32_t at = LastItemOffset(last) < 0 ? last.Stream.Size() : EndOfLastContent(last);
        InsertObjectItem(last.Stream, at, tkSpecialChar, ccParagraphMark);
        last.Codes.AppendByte(ccParagraphMark);
    }
    AppendObjectItem(last.Stream, tkFieldEnd, container.Id);
    last.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

void AppendTo(std::vector<TPar*>& story, const std::vector<TPar*>& pars)
{
    story.insert(story.end(), pars.begin(), pars.end());
}

} // namespace

void ReadRtfFootnote(TRtfReader& reader)
{
    TPar* par = reader.Open.CurrentParagraph;
    if (reader.Doc.Flag(dfInsertOutsideMainText) || reader.SkipText || par == nullptr) {
        SkipRestOfRtfGroup(reader);
        return;
    }
    TNestedStoryScope scope(reader, false);
    TField* reference = AddReadField(reader.Doc, fkNoteReference);
    if (par->Length() == 0)
        reader.InsertSpecialCode(ccNoteNumber);
    if (par->Codes.Data()[par->Length() - 1] == ccNoteNumber)
        reference->Flags |= TField::ffAutoNumbered;
    InsertObjectItem(par->Stream, LastItemOffset(*par), tkFieldStart, reference->Id);
    AppendObjectItem(par->Stream, tkFieldEnd, reference->Id);
    par->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);

    TStoryCapture capture(reader);
    TField* text = AddReadField(reader.Doc, fkNoteText);
    text->ReferenceMark = reference;
    reference->NoteContainer = text;
    AppendObjectItem(reader.Open.CurrentParagraph->Stream, tkFieldStart, text->Id);
    const bool outerEndnote = reader.FootnoteIsEndnote;
    reader.FootnoteIsEndnote = false;
    reader.ReadRtfGroupContent();
    const bool endnote = reader.FootnoteIsEndnote;
    reader.FootnoteIsEndnote = outerEndnote;
    CloseStory(*reader.Open.CurrentParagraph, *text);
    text->Endnote = endnote ? 1 : 0;
    AppendTo(endnote ? reader.Open.EndnoteParagraphs : reader.Open.FootnoteParagraphs,
             capture.Finish());
}

void ReadRtfNoteSeparator(TRtfReader& reader, int32_t word)
{
    bool standard = false;
    int32_t depth = 0;
    for (;;) {
        const TRtfItem item = NextRtfItem(reader);
        if (item.Kind == TRtfItemKind::End) {
            if (depth-- == 0 || reader.AtEnd())
                break;
            continue;
        }
        if (item.Kind == TRtfItemKind::Group)
            ++depth;
        if (item.HasWord && (item.Word == rwChftnsep || item.Word == rwChftnsepc))
            standard = true;
    }
    if (!standard)
        reader.Doc.NoteSeparatorFlags &= static_cast<uint8_t>(word == rwFtnsep ? ~1u : ~2u);
}

namespace {

int HeaderFooterSlot(int32_t word)
{
    switch (word) {
    case rwHeaderl:
        return 0;
    case rwHeader:
    case rwHeaderr:
        return 1;
    case rwFooterl:
        return 2;
    case rwFooter:
    case rwFooterr:
        return 3;
    case rwHeaderf:
        return 4;
    default: // rwFooterf
        return 5;
    }
}

} // namespace

void ReadRtfHeaderFooter(TRtfReader& reader, int32_t word)
{
    if (reader.CurrentSection == nullptr && !reader.Doc.Sections.empty())
        reader.CurrentSection = reader.Doc.Sections.back().get();
    if (reader.Doc.Flag(dfInsertOutsideMainText) || reader.Doc.Flag(dfInsertIntoTable) ||
        reader.CurrentSection == nullptr || reader.Open.CurrentParagraph == nullptr) {
        SkipRestOfRtfGroup(reader);
        return;
    }
    const bool outerSkip = reader.SkipBookmarks;
    const bool outerInHeader = reader.InHeaderFooter;
    reader.SkipBookmarks = true;
    reader.InHeaderFooter = true;
    std::vector<TPar*> pars;
    TField* container = nullptr;
    {
        TNestedStoryScope scope(reader, false);
        TStoryCapture capture(reader);
        container = AddReadField(reader.Doc, fkHeaderFooter);
        AppendObjectItem(reader.Open.CurrentParagraph->Stream, tkFieldStart, container->Id);
        reader.ReadRtfGroupContent();
        pars = capture.Finish();
    }
    reader.SkipBookmarks = outerSkip;
    reader.InHeaderFooter = outerInHeader;
    // A final paragraph mark leaves an empty paragraph behind; one that holds text
    // (a group without a final mark) is kept and closed instead.
    if (pars.size() > 1 && pars.back()->Length() == 0 &&
        pars[pars.size() - 2]->Format[TParAttr::InTable] == 0) {
        TPar* empty = pars.back();
        pars.pop_back();
        // Its start-of-paragraph format tags carry nothing once it goes.
        FreeParagraph(empty);
    }
    CloseStory(*pars.back(), *container);
    reader.CurrentSection->HeadersFooters[static_cast<size_t>(HeaderFooterSlot(word))] = container;
    AppendTo(reader.Open.HeaderFooterParagraphs, pars);
}
