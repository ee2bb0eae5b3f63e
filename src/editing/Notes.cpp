/*
 * Creates, converts and formats footnotes and endnotes. InsertNote builds two content streams, a
 * reference field carrying the mark at the insertion point and a container field with a number
 * field and a paragraph at the start of the note story, and links the two fields to each other.
 * ConvertNotes moves each container's paragraphs into the other note story, records one
 * sub-operation that flips the containers' kind, and then puts the note stories back in reference
 * order. FormatNotes reformats existing marks whose mark format changes and records the section
 * settings as a sub-operation; UpdateNoteNumberText and FindNoteRefTarget serve numbering and note
 * references.
 */
#include "model/Notes.h"

#include "editing/BuiltinStyles.h"
#include "editing/FieldSubOperations.h"
#include "editing/InsertMemoryFormat.h"
#include "editing/NoteSubOperations.h"
#include "editing/TextSubOperations.h"
#include "foundation/CodePages.h"
#include "foundation/Memory.h"
#include "foundation/NumberTexts.h"
#include "foundation/ScopeGuard.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Built-in style types of note texts.
constexpr int32_t FootnoteTextStyle = 29;
constexpr int32_t EndnoteTextStyle = 43;

// Only attributes that are set are written, so the mark format layers over the whole format
// written just before it and leaves the other attributes as they are.
void AppendSetAttributes(TMemory& block, const TCharFormat& format)
{
    for (int i = 0; i < TCharFormat::Count; ++i) {
        if (format[i] != NotSet)
            AppendObjectItem(block, i, format[i]);
    }
}

// A symbol font keeps the symbol character set when the installed face has it.
int32_t RegisterSymbolFont(const TInsertNote_Options& options)
{
    TFontManager& fonts = GetFontManager();
    const int32_t family = fonts.IndexOfFamily(options.SymbolFont);
    const bool symbolFace =
        family >= 0 && fonts.Families[static_cast<size_t>(family)].Charset == csSymbol;
    return fonts.FindFont(options.SymbolFont, symbolFace ? csSymbol : options.SymbolCharset, false);
}

// The custom mark's characters; returns how many positions they take. Control codes
// are left out: in a content stream they would read as tags or special characters.
int32_t AppendMarkCharacters(TMemory& block, const std::u16string& mark)
{
    int32_t count = 0;
    for (char16_t c : mark) {
        if (c < 32)
            continue;
        // Characters above 127 go in as Unicode object items and 32 to 127 as plain bytes; for the
        // mark "a\t*", the tab is skipped and the result is 2.
        if (c > 127)
            AppendObjectItem(block, tkUnicodeChar, c);
        else
            block.AppendByte(static_cast<uint8_t>(c));
        ++count;
    }
    return count;
}

// The note mark: the automatic number, or the custom characters, in a SYMBOL field when
// a symbol font is chosen. Returns the positions it takes.
int32_t AppendMark(TDoc& doc, TMemory& block, const TInsertNote_Options& options,
                   const TCharFormat& format)
{
    if (options.CustomMark.empty()) {
        // The automatic mark is a single special character that takes one position, whatever
        // number it later shows.
        AppendObjectItem(block, tkSpecialChar, ccNoteNumber);
        return 1;
    }
    if (options.SymbolFont.empty())
        return AppendMarkCharacters(block, options.CustomMark);
    // Only the mark's first character goes into the SYMBOL instruction; all the kept characters
    // still follow as the field's result.
    const std::string instruction =
        BuildSymbolInstruction(options.CustomMark.front(), options.SymbolFont);
    TField* symbol =
        NewField(doc, fkField, ftSymbol, std::u16string(instruction.begin(), instruction.end()));
    AppendObjectItem(block, tkFieldStart, symbol->Id);
    // The font is switched to the symbol font for the characters and switched back at the end to
    // the surrounding format's font, so text after the field keeps its own font.
    AppendObjectItem(block, static_cast<int>(TCharAttr::Font), RegisterSymbolFont(options));
    const int32_t count = AppendMarkCharacters(block, options.CustomMark);
    AppendObjectItem(block, static_cast<int>(TCharAttr::Font), format[TCharAttr::Font]);
    AppendObjectItem(block, tkFieldEnd, symbol->Id);
    return count;
}

// The note text style of the kind, made present; -1 when it cannot be.
int32_t NoteTextStyleIndex(TDoc& doc, bool endnote)
{
    return EnsureBuiltinStyle(doc, endnote ? EndnoteTextStyle : FootnoteTextStyle);
}

TCharFormat StyleCharFormat(const TDoc& doc, int32_t style)
{
    // Falls back to the document's default character format when the index is negative, there is
    // no style list, or the index is past its end.
    TCharFormat format = doc.DefaultCharFormat;
    if (style >= 0 && doc.Styles && style < doc.Styles->Count())
        ResolveStyleFormat((*doc.Styles)[style], &format, nullptr, 0);
    return format;
}

// The paragraphs a note container spans, kept to its story.
TTextRange ContainerParagraphs(TDoc& doc, TField& container)
{
    const TTextRange range = doc.GetFieldRange(&container);
    const int32_t story = container.Endnote ? siEndnotes : siFootnotes;
    TTextRange paragraphs;
    // The field's range is clamped to the story's bounds; for example, a container covering
    // paragraphs 10 to 12 in a footnote story of 11 to 20 gives 11 to 12. When nothing is left,
    // last is below first and the end offset is 0, which makes the paragraph count that
    // ConvertNotes derives zero or less.
    const int32_t first = std::max(range.Start.Paragraph, doc.StoryFirst(story));
    const int32_t last = std::min(LastCoveredParagraph(range), doc.StoryLast(story));
    MakeRange(first, 0, last, last >= first ? doc.Par(last)->Length() : 0, paragraphs);
    return paragraphs;
}

} // namespace

bool UpdateNoteNumberText(TField& mark, const TSection* section, int32_t n)
{
    mark.NoteNumber = n;
    const bool endnote = mark.NoteContainer && mark.NoteContainer->Endnote;
    // Without a section, endnotes use number format 2 and footnotes use 0; with a section, the
    // section's setting for the container's kind is used.
    int32_t format = endnote ? 2 : 0;
    if (section)
        format = endnote ? section->EndnoteSettings.NumberFormat
                         : section->FootnoteSettings.NumberFormat;
    std::string text = FormatNoteNumber(n, format);
    // Returns true only when the shown text changes; the stored number is updated either way.
    if (text == mark.NoteNumberText)
        return false;
    mark.NoteNumberText = std::move(text);
    return true;
}

TField* FindNoteRefTarget(const TField& field, TDoc& doc)
{
    doc.UpdateFieldList();
    const TReferenceParts parts = ParseNoteRefInstruction(WideToUtf8(field.Instruction));
    TField* bookmark = doc.FindBookmark(Utf8ToWide(parts.Bookmark));
    if (!bookmark)
        return nullptr;
    const TTextRange range = bookmark->Range;
    // A reference mark right at the bookmark's start is the target; otherwise the bookmark must
    // cover at least one character, and the mark is looked for at that last character.
    if (TField* mark = doc.FindFieldAt(range.Start, nullptr, 255, fkNoteReference))
        return mark;
    if (ComparePositions(range.Start, range.End) >= 0)
        return nullptr;
    // The last character: at the end of the paragraph before when the range ends at
    // a paragraph start.
    TTextPosition last = range.End;
    if (last.Offset > 0) {
        --last.Offset;
    } else {
        --last.Paragraph;
        // For example, a range ending at paragraph 7 offset 0 looks at the last character of
        // paragraph 6; an empty paragraph 6 gives offset 0.
        last.Offset = std::max(0, doc.Par(last.Paragraph)->Length() - 1);
    }
    return doc.FindFieldAt(last, nullptr, 255, fkNoteReference);
}

void TDoc::InsertNote(const TInsertNote_Options& options)
{
    // Kind 1 makes a footnote; any other value makes an endnote.
    const bool endnote = options.Kind != 1;
    TTextPosition at = Caret;
    if (HasSelection()) {
        const TTextRange range = Selection->Item(0);
        // Only the first range of the selection is deleted, and the note goes where that range
        // started.
        DeleteRange(nullptr, range.Start, range.End, 0);
        at = range.Start;
    }
    // A note belongs to the text; one inside a note or beyond the document has no place
    // in the layout.
    if (at.Paragraph < 0 || at.Paragraph >= ParCount())
        return;
    const int32_t story = StoryOfParagraph(at.Paragraph);
    if (story == siFootnotes || story == siEndnotes)
        return;

    TCharFormat format;
    GetCharFormatAt(at, format);
    TField* reference = NewField(*this, fkNoteReference);
    // Only a note without a custom mark is numbered automatically.
    if (options.CustomMark.empty())
        reference->Flags |= TField::ffAutoNumbered;
    TField* container = NewField(*this, fkNoteText);
    // The container and the reference name each other, and both fields are used later to find the
    // note's other half.
    container->Endnote = endnote ? 1 : 0;
    container->ReferenceMark = reference;
    reference->NoteContainer = container;
    const TCharFormat& markFormat = endnote ? EndnoteRefFormat : FootnoteRefFormat;

    TMemory referenceBlock;
    AppendObjectItem(referenceBlock, tkFieldStart, reference->Id);
    // The surrounding format is written before the mark and again after the field end, so text
    // that follows the reference returns to the surrounding format rather than the mark format.
    AppendWholeFormat(referenceBlock, format);
    AppendSetAttributes(referenceBlock, markFormat);
    const int32_t markLength = AppendMark(*this, referenceBlock, options, format);
    AppendObjectItem(referenceBlock, tkFieldEnd, reference->Id);
    AppendWholeFormat(referenceBlock, format);
    {
        // The container is not in its note story yet, and ReorderNoteStories does nothing while
        // this flag is pushed, so the story is not reordered around a half-built note.
        TPushedFlags noReordering(*this, { dfNoNoteReordering });
        InsertMemory(referenceBlock, at, 0, story, imNoRestoringTags);
    }

    const int32_t style = NoteTextStyleIndex(*this, endnote);
    const TCharFormat textFormat = StyleCharFormat(*this, style);
    TField* number = NewField(*this, fkNoteNumber);
    TMemory content;
    // The container field encloses a number field holding the mark, a space and a paragraph mark,
    // so the note begins as one paragraph.
    AppendObjectItem(content, tkFieldStart, container->Id);
    AppendObjectItem(content, tkFieldStart, number->Id);
    AppendWholeFormat(content, textFormat);
    AppendSetAttributes(content, markFormat);
    AppendMark(*this, content, options, textFormat);
    AppendObjectItem(content, tkFieldEnd, number->Id);
    AppendWholeFormat(content, textFormat);
    content.AppendByte(' ');
    AppendObjectItem(content, tkSpecialChar, ccParagraphMark);
    AppendObjectItem(content, tkFieldEnd, container->Id);
    TMemory noteBlock;
    TParFormat previous = UnsetParFormat();
    AppendParagraphBlock(noteBlock, content.Data(), content.Size(), DefaultParFormat(), previous);
    const int32_t noteStory = endnote ? siEndnotes : siFootnotes;
    TTextPosition noteAt;
    // The new note's paragraph goes in at offset 0 of the note story's first paragraph.
    MakePosition(StoryFirst(noteStory), 0, noteAt);
    {
        // The note's text goes in with its style's format as the typing format; the
        // user's comes back however the insertion ends.
        TScopeGuard restoreTyping([this, typing = TypingFormat] { TypingFormat = typing; });
        TypingFormat = textFormat;
        TPushedFlags inFront(*this, { dfLiftEveryStartMarker, dfLiftBookmarksOnInsert });
        InsertMemory(noteBlock, noteAt, 1, noteStory, imNoRestoringTags);
    }

    const TTextRange paragraphs = ContainerParagraphs(*this, *container);
    // The paragraphs first get the default paragraph format; the note text style follows only when
    // it could be made present.
    FormatParagraphs(nullptr, &paragraphs, DefaultParFormat());
    if (style >= 0)
        ApplyStyle(nullptr, &paragraphs, style, 0, nullptr, nullptr);

    TTextPosition caret;
    // The caret lands after the mark and the space: an automatic mark (length 1) gives offset 2,
    // and the custom mark "**" gives offset 3.
    MakePosition(GetFieldRange(container).Start.Paragraph, markLength + 1, caret);
    CollapseAt(*this, caret);
}

void TDoc::ConvertNotes(std::vector<TField*>& containers)
{
    std::vector<TField*> list;
    for (TField* field : containers) {
        // Entries that are null, are not note containers, or are no longer known to the document
        // under their id are dropped.
        if (field && field->Kind == fkNoteText && FieldById(field->Id) == field)
            list.push_back(field);
    }
    if (list.empty())
        return;
    // Containers are handled from the last listed to the first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        TField& container = **it;
        // A footnote becomes an endnote and an endnote becomes a footnote, so each step moves
        // between the two note stories in the direction of its own container.
        const bool toEndnote = container.Endnote == 0;
        const TTextRange paragraphs = ContainerParagraphs(*this, container);
        const int32_t count = paragraphs.End.Paragraph - paragraphs.Start.Paragraph + 1;
        if (count <= 0)
            continue;
        // The style of the target kind is applied before the paragraphs are moved out of their
        // story.
        const int32_t style = NoteTextStyleIndex(*this, toEndnote);
        if (style >= 0)
            ApplyStyle(nullptr, &paragraphs, style, 0, nullptr, nullptr);
        TMoveParsOperation::TMove move;
        move.First = paragraphs.Start.Paragraph;
        move.Count = count;
        move.FromStory = toEndnote ? siFootnotes : siEndnotes;
        move.ToStory = toEndnote ? siEndnotes : siFootnotes;
        // The moved paragraphs go to the start of the destination story; ReorderNoteStories below
        // sorts them into reference order.
        move.Target = StoryFirst(move.ToStory);
        move.StoryChange = true;
        auto step = std::make_unique<TMoveParsOperation>(*this, move);
        step->Redo();
        AddSubOperation(std::move(step));
    }
    // The kind of every listed container is flipped in one step after all the moves.
    auto toggle = std::make_unique<TConvertNotesOperation>(*this, list);
    toggle->Redo();
    AddSubOperation(std::move(toggle));
    ReorderNoteStories();
    // The caret ends at the start of the first listed container.
    CollapseAt(*this, GetFieldRange(list.front()).Start);
}

void TDoc::FormatNotes(const TTextRange& range, const TNoteSettings& footnotes,
                       const std::array<TCharFormat, 2>& markFormats, const TNoteSettings& endnotes)
{
    for (uint8_t endnote = 0; endnote < 2; ++endnote) {
        const TCharFormat& current = endnote ? EndnoteRefFormat : FootnoteRefFormat;
        // Marks are reformatted only for a kind whose mark format actually changes.
        if (CharFormatsEqual(current, markFormats[endnote]))
            continue;
        // The ranges are taken first: formatting may renew the field list.
        UpdateFieldList();
        const int32_t story = endnote ? siEndnotes : siFootnotes;
        std::vector<TTextRange> marks;
        for (const TField* field : FieldList) {
            // Reference fields count when their container is of this kind; number fields count
            // when they stand in this kind's story.
            const bool reference = field->Kind == fkNoteReference && field->NoteContainer &&
                                   field->NoteContainer->Endnote == endnote;
            const bool number = field->Kind == fkNoteNumber &&
                                StoryOfParagraph(field->Range.Start.Paragraph) == story;
            if (reference || number)
                marks.push_back(field->Range);
        }
        for (const TTextRange& mark : marks)
            FormatFont(nullptr, &mark, markFormats[endnote], 0);
    }
    auto step =
        std::make_unique<TFormatNotesOperation>(*this, range, footnotes, markFormats, endnotes);
    step->Redo();
    // The step is recorded only when its exchange changed a section setting or a mark format;
    // otherwise it is discarded.
    if (step->Changed())
        AddSubOperation(std::move(step));
    KeepCaretAndSelection(*this);
}

void TDoc::SetNoteSeparator(uint8_t separator)
{
    // Unlike FormatNotes, this step is recorded even when the bits are unchanged.
    auto step = std::make_unique<TNoteSeparatorOperation>(*this, separator);
    step->Redo();
    AddSubOperation(std::move(step));
    KeepCaretAndSelection(*this);
}
