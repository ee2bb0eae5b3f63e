/*
 * Builds the hover hints of the document window from a hit-test result. DocHintAt checks the caret
 * paragraph and picks one case: a link (LinkHint, LinkHintText, BookmarkHintText), a note
 * reference (NoteHint, NoteHintText), or the gap between pages. ANSI parts of field instructions
 * become UTF-16 through the default code page. Long texts are cut by CutTo, which never leaves
 * half a surrogate pair.
 */
#include "docwindow/LinkHints.h"

#include "docwindow/HitTest.h"
#include "foundation/CodePages.h"
#include "foundation/Options.h"
#include "foundation/TextHelpers.h"
#include "layout/ParagraphQueries.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/LinkNavigation.h"
#include "model/Notes.h"
#include "model/Par.h"

#include <algorithm>

namespace {

// The two carriage returns set the Ctrl+Click line two line breaks below the link's text.
constexpr std::u16string_view FollowLinkHint = u"\r\rUse Ctrl+Click to follow hyperlink";
constexpr std::u16string_view HideWhiteSpaceHint = u"Double-click to hide white space";
constexpr std::u16string_view ShowWhiteSpaceHint = u"Double-click to show white space";
constexpr std::u16string_view CutMark = u"...";

std::u16string Wide(const std::string& ansi)
{
    return AnsiToWide(ansi, GetDefaultCodePage());
}

// The first length units of the text; a cut through a surrogate pair keeps neither half.
std::u16string CutTo(const std::u16string& text, size_t length)
{
    // A text of up to length units comes back whole. Example: a 200-unit text cut to 128 whose
    // unit 127 is a high surrogate comes back 127 units long.
    if (text.size() <= length)
        return text;
    if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
        --length;
    return text.substr(0, length);
}

int32_t LastPosition(const TDoc& doc, int32_t paragraph)
{
    // The last position is the one before the paragraph's mark. Example: a paragraph of length 5
    // gives 4, and an empty one gives 0 rather than -1.
    return std::max(0, doc.Par(paragraph)->Length() - 1);
}

// The text of a paragraph from the offset up to its last position (its mark left out).
std::u16string ParagraphText(TDoc& doc, int32_t paragraph, int32_t from)
{
    TTextSpan span;
    MakePosition(paragraph, from, span.Start);
    // The length is held at 0 when from lies past the last position. Example: from 1 in an empty
    // paragraph, as after the SYMBOL skip in NoteHintText, gives an empty text rather than a
    // negative span.
    span.Length = std::max(0, LastPosition(doc, paragraph) - from);
    return doc.GetSpanTextW(span, 0);
}

// A typed list number ("1." or "b)") read as a sentence of its own.
bool IsListNumberSentence(TDoc& doc, const TTextRange& sentence)
{
    // Only a one-paragraph sentence longer than one unit qualifies. The word checked is the
    // sentence without its last unit, so a 3-unit sentence gives a 2-unit word from the same
    // start.
    const int32_t length = sentence.End.Offset - sentence.Start.Offset;
    if (sentence.Start.Paragraph != sentence.End.Paragraph || length <= 1)
        return false;
    TTextSpan word { sentence.Start, length - 1 };
    return doc.IsListNumberWord(word, doc.GetSpanTextW(word, 0));
}

// The sentence after the one given, in the same paragraph; the blanks between them are
// neither's.
TTextRange FollowingSentence(TDoc& doc, const TTextRange& sentence)
{
    TTextPosition next = sentence.End;
    const int32_t last = LastPosition(doc, next.Paragraph);
    // Blanks and control characters (anything up to a space) are skipped, stopping at the last
    // position, so SentenceAt never looks past this paragraph.
    while (next.Offset < last && doc.WideCharAt(next.Paragraph, next.Offset) <= u' ')
        ++next.Offset;
    return doc.SentenceAt(next);
}

bool IsPageRefLink(const TField* field)
{
    return field && field->Kind == fkField && field->TypeCode == ftPageRef &&
           FieldHasHyperlinkSwitch(*field);
}

// A NOTEREF field that links to its note: of the reference fields with the switch, the one
// that is not a page reference.
bool IsNoteRefLink(const TField* field)
{
    return field && field->Kind == fkField && field->TypeCode != ftPageRef &&
           FieldHasHyperlinkSwitch(*field);
}

TDocHint LinkHint(TDoc& doc, TField& field)
{
    // The hint shows even without text, so that the field is reported while the pointer is on it.
    TDocHint hint;
    hint.Show = true;
    hint.Field = &field;
    hint.ReshowTimeout = LinkHintReshowMs;
    // A click with a selection extends it instead of following the link: no text.
    if (doc.HasSelection())
        return hint;
    hint.Text = LinkHintText(doc, field);
    // The Ctrl+Click line goes only after a non-empty text, and only when the option asks for
    // Ctrl+Click.
    if (!hint.Text.empty() && GetOptions().Edit.Has(TEditOptions::efCtrlClickFollowsLinks))
        hint.Text += FollowLinkHint;
    return hint;
}

TDocHint NoteHint(TDoc& doc, TField& referenceMark)
{
    TDocHint hint;
    hint.Field = &referenceMark;
    hint.Text = NoteHintText(doc, referenceMark);
    hint.Show = !hint.Text.empty();
    // A hidden note hint asks for no reshow.
    hint.ReshowTimeout = hint.Show ? LinkHintReshowMs : 0;
    return hint;
}

} // namespace

std::u16string BookmarkHintText(TDoc& doc, const std::u16string& name)
{
    // "#" and the name are the answer for a missing bookmark, a range outside the paragraphs, and
    // a sentence that trims to nothing.
    const std::u16string missing = u"#" + name;
    TField* bookmark = doc.FindBookmark(name);
    if (!bookmark)
        return missing;
    const TTextRange range = doc.GetFieldRange(bookmark);
    if (range.Start.Paragraph < 0 || range.Start.Paragraph >= doc.ParCount())
        return missing;
    TTextRange sentence = doc.SentenceAt(range.Start);
    // A bookmark that starts on a typed list number such as "1." shows the sentence after it
    // instead.
    if (IsListNumberSentence(doc, sentence))
        sentence = FollowingSentence(doc, sentence);
    std::u16string text = doc.GetRangeHeadTextW(sentence, 0);
    // The list label is added only when the sentence starts its paragraph.
    if (sentence.Start.Offset == 0)
        text = ParagraphListLabel(*doc.Par(sentence.Start.Paragraph)) + text;
    // Blanks are trimmed before the cut, so the 128 units are spent on text.
    text = CutTo(TrimBlanks(text), BookmarkHintLength);
    return text.empty() ? missing : text;
}

std::u16string LinkHintText(TDoc& doc, const TField& field)
{
    std::string target;
    std::string bookmark;
    // A HYPERLINK's own tooltip wins outright. Any other field yields only a bookmark from its
    // PAGEREF instruction.
    if (field.TypeCode == ftHyperlink) {
        THyperlinkParts parts = ParseHyperlinkInstruction(field.Instruction);
        if (!parts.Tooltip.empty())
            return parts.Tooltip;
        target = std::move(parts.Target);
        bookmark = std::move(parts.Bookmark);
    } else {
        bookmark = ParsePageRefInstruction(field.Instruction).Bookmark;
    }
    // With no bookmark the target is the hint. For a PAGEREF that is empty, and LinkHint then adds
    // no Ctrl+Click line. Example: target "a.htm" and bookmark "b" give "a.htm#b".
    if (bookmark.empty())
        return Wide(target);
    if (!target.empty())
        return Wide(target + "#" + bookmark);
    return BookmarkHintText(doc, Wide(bookmark));
}

std::u16string NoteHintText(TDoc& doc, const TField& referenceMark)
{
    TField* container = referenceMark.NoteContainer;
    // The reference mark's container may have been deleted since it was set, so it is looked up
    // before its range is used.
    if (!container || !FieldStillExists(doc, container))
        return {};
    const TTextRange range = doc.GetFieldRange(container);
    const int32_t first = range.Start.Paragraph;
    if (first < 0 || first >= doc.ParCount())
        return {};
    // Example: a note spanning paragraphs 10 to 40 shows paragraphs 10 to 25, which is 16
    // paragraphs.
    const int32_t last = std::min(
        { LastCoveredParagraph(range), doc.ParCount() - 1, first + NoteHintParagraphs - 1 });
    int32_t from = range.Start.Offset;
    // A custom mark in a symbol font is a SYMBOL field whose character means nothing in
    // the hint's font.
    if (doc.FindFieldAt(range.Start, nullptr, ftSymbol, fkField))
        ++from;
    std::u16string text = ParagraphText(doc, first, from);
    // Later paragraphs are read from offset 0 and joined with carriage returns.
    for (int32_t paragraph = first + 1; paragraph <= last; ++paragraph)
        text += u'\r' + ParagraphText(doc, paragraph, 0);
    text = TrimBlanks(text);
    // The marker comes after the cut, so a hint can reach 1027 units.
    if (text.size() > NoteHintLength)
        text = CutTo(text, NoteHintLength) + std::u16string(CutMark);
    return text;
}

TDocHint DocHintAt(TDoc& doc, const TDocHitInfo& info)
{
    const int32_t paragraph = info.CaretPos.Paragraph;
    // NoParagraph means the hit is not on text, so only the page-gap case remains.
    if (paragraph != NoParagraph) {
        // Paragraphs outside the story being edited get no hint.
        if (paragraph < 0 || paragraph >= doc.ParCount() || doc.IsOutsideEditedStory(paragraph))
            return {};
        // Order matters: a hyperlink field wins over a page reference, and a note reference mark
        // wins over a note-reference field.
        if (info.HyperlinkField)
            return LinkHint(doc, *info.HyperlinkField);
        if (IsPageRefLink(info.Field))
            return LinkHint(doc, *info.Field);
        if (info.NoteRefField)
            return NoteHint(doc, *info.NoteRefField);
        if (IsNoteRefLink(info.Field)) {
            // A field whose target mark is not found shows nothing.
            if (TField* mark = FindNoteRefTarget(*info.Field, doc))
                return NoteHint(doc, *mark);
        }
        return {};
    }
    // The gap hint shows only when the hit is in the gap between pages and on no box.
    if (info.HitBox || !info.InPageGap)
        return {};
    TDocHint hint;
    hint.Show = true;
    hint.ReshowTimeout = PageGapHintReshowMs;
    const bool hidden = (GetOptions().View.Flags & TViewOptions::vfHideWhiteSpace) != 0;
    // The text offers the opposite of the current white-space view.
    hint.Text = hidden ? ShowWhiteSpaceHint : HideWhiteSpaceHint;
    return hint;
}
