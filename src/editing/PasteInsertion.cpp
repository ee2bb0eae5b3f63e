#include "editing/InsertMemoryFormat.h"
#include "editing/PasteData.h"
#include "editing/PasteSteps.h"
#include "foundation/CodePages.h"
#include "foundation/CommandState.h"
#include "foundation/Options.h"
#include "io/SaveDocument.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/EditingFlags.h"
#include "model/FieldInstructions.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/TableCache.h"

#include <algorithm>

#include <memory>
#include <optional>
#include <string>

namespace {

bool DragAndDropRunning()
{
    return (GetCommandState().StateFlags & TCommandState::csDragAndDrop) != 0;
}

// Whether the data are whole words, which smart spacing may set apart from their
// neighbours.
bool WholeWords(const TPasteData& data)
{
    switch (data.SourceKind) {
    case TPasteData::psMemory:
        return !(data.Flags & TPasteData::pfNotWholeWords);
    case TPasteData::psHistoryItem:
    case TPasteData::psFile:
        return true;
    default:
        return false;
    }
}

// The main text as UTF-16, paragraph and line ends as CR LF.
bool WriteUtf16Text(TDoc& source, const TTextRange& range, TMemory& text)
{
    return SaveRangeToMemory(source, range, fmtPlainText, sfCopy | sfUtf16, text) &&
           text.Size() > 0;
}

TTextRange WholeMainText(TDoc& doc)
{
    const int32_t last = doc.StoryLast(siMainText);
    TTextRange range;
    MakeRange(0, 0, last, doc.Par(last)->Length(), range);
    return range;
}

void InsertPlainAtCaret(TDoc& doc, TPasteDocument& paste, uint16_t flags)
{
    TMemory text;
    if (!WriteUtf16Text(*paste.Doc, WholeMainText(*paste.Doc), text))
        return;
    std::optional<TPushedFlags> language;
    if (paste.ClipboardLanguage)
        language.emplace(doc, std::initializer_list<TDocFlag> { dfPastingLanguage });
    doc.InsertAtCaret(text, static_cast<uint16_t>(flags | inUtf16));
}

// A dragged web address becomes a link that shows it.
void InsertLinkAtCaret(TDoc& doc, TPasteDocument& paste)
{
    const std::u16string address =
        paste.Doc->GetRangeFullTextW(WholeMainText(*paste.Doc), 0);
    const size_t end = address.find_first_of(u"\r\n");
    const std::u16string url = address.substr(0, end);
    if (url.empty())
        return;
    doc.InsertHyperlink(BuildHyperlinkInstruction(WideToUtf8(url), {}, {}), url);
}

// The range the last insertion at the caret filled, from where it started.
TTextRange PastedRange(const TDoc& doc, const TTextPosition& start)
{
    return { start, doc.Caret };
}

} // namespace

void MarkAsTableParagraphs(TDoc& paste)
{
    const int32_t last = paste.StoryLast(siMainText);
    for (int32_t p = 0; p <= last; ++p)
        paste.Par(p)->Format[TParAttr::InTable] = 1;
}

int32_t TextEnd(const TDoc& paste, int32_t paragraph)
{
    const TPar& par = *paste.Par(paragraph);
    const int32_t length = par.Length();
    const bool unended = paragraph == paste.StoryLast(siMainText) &&
                         (length == 0 || par.CodeAt(length - 1) != ccParagraphMark);
    return unended ? length : length - 1;
}

TTextRange PastedCellContent(const TDoc& paste, const TTableRowSpan& span, int32_t cell)
{
    const int32_t last = span.CellLast(cell);
    TTextRange range;
    MakeRange(span.CellStarts[static_cast<size_t>(cell)], 0, last,
              std::max(0, paste.Par(last)->Length() - 1), range);
    return range;
}

uint16_t CaretInsertionFlags(TDoc& doc, const TPasteData& data, const TPasteDocument& paste,
                             int32_t mode)
{
    uint16_t flags = 0;
    const bool pasteCommand =
        mode == TPasteData::pcPaste || mode == TPasteData::pcPasteAsEnvironment;
    if (GetOptions().Edit.Has(TEditOptions::efWiseCutAndPaste) && pasteCommand &&
        !paste.Picture && !doc.Flag(dfKeepStatusText) && WholeWords(data))
        flags |= imSmartSpacing;
    if (DragAndDropRunning())
        flags |= imSelect;
    if (paste.PlainText)
        flags |= imUtf16;
    return flags;
}

void InsertPasteAtCaret(TDoc& doc, TPasteDocument& paste, uint16_t flags)
{
    if (paste.Link) {
        InsertLinkAtCaret(doc, paste);
        return;
    }
    if (paste.PlainText) {
        InsertPlainAtCaret(doc, paste, flags);
        return;
    }
    TMemory memory;
    int32_t paragraphEnds = paste.WholeParagraphs;
    // A table cannot start inside a paragraph: the paragraph ends before it.
    if (paste.HasTableRows && paste.Doc->Par(0)->IsTableParagraph() && doc.Caret.Offset > 0) {
        AppendObjectItem(memory, tkSpecialChar, ccParagraphMark);
        memory.AppendByte(imParagraphEnd);
        ++paragraphEnds;
    }
    doc.ConvertDocToMemory(*paste.Doc, paste.WholeParagraphs, memory);
    // The new text continues the text at the caret, and the text after it keeps its
    // own look.
    doc.PrepareTypingFormat(doc.Caret, TDoc::TForceTyping::Yes);
    const TCharFormat caretFormat = doc.TypingFormat;
    const TTextPosition start = doc.HasSelection() ? doc.Selection->Item(0).Start : doc.Caret;
    TClipSurroundings surroundings { doc.CurrentParFormat, doc.CurrentCharFormat };
    // The document's default language outranks the language of the text at the caret.
    if (const int32_t language = PastedTextLanguage(doc); language > 0)
        surroundings.Character[TCharAttr::Language] = language;
    doc.InsertMemoryAtCaret(memory, paragraphEnds, flags);
    // A picture takes on the look of the text it joins.
    if (paste.Picture) {
        const TTextRange pasted = PastedRange(doc, start);
        if (ComparePositions(pasted.Start, pasted.End) < 0)
            doc.FormatFont(nullptr, &pasted, caretFormat, 0);
    } else if (ClipAdaptsToSurroundings()) {
        AdaptClipToSurroundings(doc, *paste.Doc, PastedRange(doc, start), surroundings);
    }
}

bool InsertPasteRange(TDoc& doc, TDoc& source, TTextRange range, TTextPosition target,
                      bool plainText)
{
    // A range up to a row end stops at the end of the cell before it, and a target on a
    // row end moves into that cell.
    if (range.End.Paragraph > range.Start.Paragraph && range.End.Offset == 0 &&
        source.IsRowMarkPar(range.End.Paragraph - 1))
        --range.End.Paragraph;
    if (source.IsRowMarkPar(range.End.Paragraph) && range.End.Paragraph > 0) {
        const int32_t previous = range.End.Paragraph - 1;
        MakePosition(previous, source.Par(previous)->Length() - 1, range.End);
    }
    if (doc.IsRowMarkPar(target.Paragraph) && target.Paragraph > 0)
        MakePosition(target.Paragraph - 1, doc.Par(target.Paragraph - 1)->Length() - 1, target);
    if (ComparePositions(range.Start, range.End) >= 0)
        return true;

    // Each piece continues the text at its place, whatever was prepared for the caret.
    if (plainText) {
        TMemory text;
        if (!WriteUtf16Text(source, range, text))
            return false;
        doc.PrepareTypingFormat(target, TDoc::TForceTyping::Yes);
        doc.InsertTextMemory(text, target, imUtf16);
        return true;
    }
    TPooledFragment fragment(NewFragment());
    fragment->Item(0) = range;
    TMemory rtf;
    if (!source.SaveToFile(rtf, fragment.get(), sfNoRowClose))
        return false;
    std::unique_ptr<TDoc> fresh = NewPasteDocument(doc, TPasteLoad::AsData);
    const std::optional<int32_t> paragraphs =
        OpenDocumentFromMemory(*fresh, { rtf.Data(), static_cast<size_t>(rtf.Size()) });
    if (!paragraphs)
        return false;
    if (doc.Par(target.Paragraph)->IsTableParagraph())
        MarkAsTableParagraphs(*fresh);
    TMemory memory;
    doc.ConvertDocToMemory(*fresh, *paragraphs, memory);
    doc.PrepareTypingFormat(target, TDoc::TForceTyping::Yes);
    doc.InsertMemory(memory, target, *paragraphs, doc.StoryOfParagraph(target.Paragraph), 0);
    return true;
}
