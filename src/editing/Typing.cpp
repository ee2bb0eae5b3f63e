/*
 * Puts typed or pasted text into the document at the caret. A selection is first narrowed or
 * collapsed so that table rows and note end marks stay whole; the text then either replaces the
 * selection or goes in at the caret with the typing format prepared. After one typed character,
 * overtype mode removes the character that follows. An Enter that leaves an empty paragraph
 * restyles the new paragraph and can end a list. The language helpers report which language typed
 * text takes.
 */
#include "editing/TypingLanguage.h"
#include "foundation/Memory.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TableRow.h"

namespace {

bool InTable(const TDoc& doc, int32_t paragraph)
{
    // An index outside the document counts as not in a table, so callers may pass any paragraph
    // index.
    return paragraph >= 0 && paragraph < doc.ParCount() && doc.Par(paragraph)->IsTableParagraph();
}

void DropSelectionAt(TDoc& doc, const TTextPosition& position)
{
    // The selection becomes one empty range at the position, with the caret moved there too.
    doc.Caret = position;
    doc.Selection->Clear();
    doc.Selection->Item(0).Start = position;
    doc.Selection->Item(0).End = position;
}

// The range cuts into a row: it starts after the row's start or ends before its end.
bool CutsIntoRow(TDoc& doc, const TTextRange& range)
{
    TTextRange row;
    // Either end on its own that cuts into its row is enough.
    if (InTable(doc, range.Start.Paragraph) && doc.GetRowRange(range.Start.Paragraph, row) &&
        ComparePositions(range.Start, row.Start) > 0)
        return true;
    return InTable(doc, range.End.Paragraph) && doc.GetRowRange(range.End.Paragraph, row) &&
           ComparePositions(range.End, row.End) < 0;
}

bool IsOvertypeMode()
{
    const TMainFormServices* mainForm = GetMainForm();
    return mainForm && mainForm->IsOvertypeMode();
}

bool IsOneTypedCharacter(const TMemory& text, uint16_t flags, int32_t& character)
{
    // Only exactly one character counts: one byte, or two bytes read low byte first when inUtf16
    // is set; bytes 0x41, 0x00 give 65.
    const bool wide = flags & inUtf16;
    if (text.Size() != (wide ? 2 : 1))
        return false;
    character = wide ? text.Data()[0] | (text.Data()[1] << 8) : text.Data()[0];
    return true;
}

// Overtyping replaces the character after the caret, but never a paragraph's mark.
void OvertypeNextCharacter(TDoc& doc, uint16_t flags)
{
    const TTextPosition& caret = doc.Caret;
    // Length() - 1 is the offset of the paragraph mark, so a caret on or past it has nothing to
    // replace.
    if (caret.Offset >= doc.Par(caret.Paragraph)->Length() - 1)
        return;
    TTextPosition next = caret;
    ++next.Offset;
    doc.DeleteRange(nullptr, caret, next, flags);
}

// Enter at a paragraph's end: the new paragraph takes the style's next style with its
// formats, and an empty list item ends its list.
void EndParagraphAsTyped(TDoc& doc, int32_t ended)
{
    const int32_t style = doc.Par(ended)->Format[TParAttr::Style];
    const TStyle* own = doc.Styles ? doc.Styles->Find(style) : nullptr;
    // A style with no next style, or one that names itself, leaves the paragraph as it is.
    if (own && own->NextStyle >= 0 && own->NextStyle != style) {
        TTextRange range;
        MakeRange(doc.Caret.Paragraph, 0, doc.Caret.Paragraph,
                  doc.Par(doc.Caret.Paragraph)->Length(), range);
        // The new paragraph looks as its style says, not as the heading it came from;
        // applying the style keeps only direct formatting that varies within it.
        doc.ApplyStyle(nullptr, &range, own->NextStyle, 1, nullptr, nullptr);
        // What is typed next takes the restyled mark's format, not the heading's.
        doc.SetFlag(dfTypingFormatSet, false);
    }
    // A length of 1 means only the mark is left, so the ended paragraph was an empty list item.
    // The selection then spans from it to the caret's paragraph for the list removal, and
    // afterwards shrinks back to the caret.
    if (doc.Par(ended)->Length() == 1 && doc.Par(ended)->Format[TParAttr::List] != 0) {
        doc.Selection->SetRange(ended, 0, doc.Caret.Paragraph, 0);
        doc.RemoveListFromSelection();
        doc.Selection->SetRange(doc.Caret.Paragraph, doc.Caret.Offset, doc.Caret.Paragraph,
                                doc.Caret.Offset);
        doc.GetPostActions().Selection->Clear();
    }
}

} // namespace

void TDoc::PrepareSelectionForTyping()
{
    if (!HasSelection())
        return;
    // With several ranges or a note end mark, nothing is replaced and typing lands at the end of
    // the first range.
    if (Selection->Count() > 1 || SelectionHasNoteEndMark()) {
        DropSelectionAt(*this, Selection->Item(0).End);
        return;
    }
    const TTextRange range = Selection->Item(0);
    // A selection stays as it is when it keeps rows whole, or when deleting the last cell
    // paragraph is allowed.
    if (Flag(dfDeleteLastCellParagraph) || !CutsIntoRow(*this, range))
        return;
    TTextRange cell;
    // A range that cuts into a row is kept only if it is exactly one cell; anything else collapses
    // to its end.
    if (!GetCellRange(range.Start.Paragraph, cell) || !RangesEqual(cell, range)) {
        DropSelectionAt(*this, range.End);
        return;
    }
    // A whole cell is replaced up to its mark, which stays.
    TTextPosition end = range.End;
    // The end steps back over the cell mark. At offset 0 of a later paragraph it moves to the
    // previous paragraph's mark, so cell end (5,1) becomes (5,0) and then (4, Length - 1).
    --end.Offset;
    if (end.Offset == 0 && end.Paragraph > range.Start.Paragraph) {
        --end.Paragraph;
        end.Offset = Par(end.Paragraph)->Length() - 1;
    }
    // A cell with nothing before its mark leaves an empty range, so only the caret remains.
    if (ComparePositions(range.Start, end) >= 0) {
        DropSelectionAt(*this, range.Start);
        return;
    }
    Selection->Item(0).End = end;
    Caret = end;
}

void TDoc::InsertAtCaret(const TMemory& text, uint16_t flags)
{
    PrepareSelectionForTyping();
    if (HasSelection()) {
        const TTextRange range = Selection->Item(0);
        ReplaceRange(range.Start, range.End, text, flags);
        return;
    }
    MoveCaretOffRowMark();
    PrepareTypingFormat(Caret, TForceTyping::No);
    InsertTextMemory(text, Caret, flags);

    int32_t character = 0;
    if (!IsOneTypedCharacter(text, flags, character))
        return;
    // Overtyping runs after the insert, so it deletes the character that now follows the caret.
    // Only codes 32 and up, and tabs, overtype.
    if (IsOvertypeMode() && (character >= 32 || character == ccTab) && !Flag(dfPastingDuvaveZidu))
        OvertypeNextCharacter(*this, flags);
    // A typed 13 that leaves the caret alone in an empty paragraph, after an earlier paragraph,
    // counts as Enter ending that earlier paragraph.
    if (character == 13 && Caret.Offset == 0 && Par(Caret.Paragraph)->Length() == 1 &&
        Caret.Paragraph > 0)
        EndParagraphAsTyped(*this, Caret.Paragraph - 1);
}

void TDoc::InsertMemoryAtCaret(const TMemory& memory, int32_t paragraphEnds, uint16_t flags)
{
    PrepareSelectionForTyping();
    if (HasSelection()) {
        const TTextRange range = Selection->Item(0);
        ReplaceRangeWithMemory(range.Start, range.End, memory, paragraphEnds, flags);
        return;
    }
    MoveCaretOffRowMark();
    InsertMemory(memory, Caret, paragraphEnds, StoryOfParagraph(Caret.Paragraph), flags);
    // Inserted memory overtypes only when dfOvertypeMemory is set, and then just one character.
    if (IsOvertypeMode() && !Flag(dfPastingDuvaveZidu) && Flag(dfOvertypeMemory))
        OvertypeNextCharacter(*this, flags);
}

int32_t TDoc::GetTypingLanguage()
{
    const int32_t language = CurrentCharFormat[TCharAttr::Language];
    if (language != NotSet)
        return language;
    // A language set in the current format wins. Otherwise the language one offset past the
    // selection start or the caret is used.
    const TTextPosition& start = HasSelection() ? Selection->Item(0).Start : Caret;
    return GetLanguageAt(start.Paragraph, start.Offset + 1);
}

void TDoc::GetKeyboardTypingFormat(int32_t font, int32_t& language, int32_t& outFont)
{
    // With dfNoKeyboardTypingFormat set, language and outFont keep the values the caller passed.
    if (Flag(dfNoKeyboardTypingFormat))
        return;
    ChooseTypingLanguage(*this, font, language, outFont);
}
