/*
 * Creates, removes and rewrites hyperlink fields. InsertHyperlink goes through the selected ranges
 * from last to first, types display text where needed, wraps each range in a new hyperlink field
 * as an undoable step, and gives it the hyperlink look. RemoveHyperlink deletes the field and
 * gives the text the underline and colour of what surrounds it. DeactivateHyperlinks and
 * ConvertHyperlinksToText handle the selected links back to front. CheckBrokenHyperlinks offers to
 * select links whose bookmark is gone.
 */
#include "editing/Hyperlinks.h"

#include "editing/FieldSubOperations.h"
#include "foundation/CodePages.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/LinkNavigation.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace {

// Bit of the edit flag word: smart cut and paste adjusts the blanks around inserted text.
constexpr uint16_t efSmartCutPaste = 1 << 5;

// The hyperlinks touching the selection (or at the caret), in text order.
std::vector<TField*> SelectedHyperlinksInOrder(TDoc& doc)
{
    // Clearing the flag makes CollectSelectionFields collect again instead of reusing an earlier
    // result.
    doc.SetFlag(dfSelectionFieldsValid, false);
    doc.CollectSelectionFields(ftHyperlink);
    std::vector<TField*> links = doc.SelectedHyperlinks;
    // A stable sort keeps links with the same start in the order they were collected.
    std::stable_sort(links.begin(), links.end(), [](const TField* a, const TField* b) {
        return ComparePositions(a->Range.Start, b->Range.Start) < 0;
    });
    return links;
}

// Puts typed text in place of the range (or at it when it is empty) and returns the
// range the new text takes.
TTextRange InsertDisplayText(TDoc& doc, const TTextRange& range, const std::u16string& text)
{
    TPushedFlags keepEmptied(doc, { dfKeepEmptiedField });
    // The typed text goes in as it is: smart cut and paste is off meanwhile.
    TScopeGuard restoreEditFlags(
        [saved = GetOptions().Edit.Flags] { GetOptions().Edit.Flags = saved; });
    // Only the smart cut-and-paste bit is cleared; the guard puts the saved flag word back when
    // the function returns.
    GetOptions().Edit.Flags = static_cast<uint16_t>(GetOptions().Edit.Flags & ~efSmartCutPaste);
    TMemory memory;
    memory.AppendWideString(text);
    // An empty range takes an insertion, a non-empty one a replacement.
    if (ComparePositions(range.Start, range.End) == 0)
        doc.InsertTextMemory(memory, range.Start, inUtf16);
    else
        doc.ReplaceRange(range.Start, range.End, memory, inUtf16);
    // The new text's end is read from the caret, where the insertion leaves it.
    return { range.Start, doc.Caret };
}

// The format that plain text next to the link has, or the paragraph style's.
void SurroundingCharFormat(TDoc& doc, const TTextRange& range, TCharFormat& format)
{
    const TPar& endPar = *doc.Par(range.End.Paragraph);
    // A link starting inside a paragraph takes the format at its start. A link starting at offset
    // 0 looks after its end, unless it reaches the last character before the paragraph mark. For
    // example, in a paragraph of length 4 with the link ending at offset 3, the test 3 < 3 fails,
    // and the style's format is used.
    if (range.Start.Offset > 0) {
        doc.GetCharFormatAt(range.Start, format);
    } else if (range.End.Offset < endPar.Length() - 1) {
        doc.GetCharFormatInPar(range.End.Paragraph, range.End.Offset + 1, format);
    } else {
        format = DefaultCharFormat();
        const TPar& startPar = *doc.Par(range.Start.Paragraph);
        if (const TStyle* style =
                doc.Styles ? doc.Styles->Find(startPar.Format[TParAttr::Style]) : nullptr)
            ResolveStyleFormat(*style, &format, nullptr, 0);
    }
}

} // namespace

std::u16string HyperlinkAddress(const TField& link)
{
    const THyperlinkParts parts = ParseHyperlinkInstruction(link.Instruction);
    std::string address = parts.Target;
    if (!parts.Bookmark.empty())
        address += "#" + parts.Bookmark;
    return AnsiToWide(address, GetDefaultCodePage());
}

TCharFormat HyperlinkCharFormat()
{
    TCharFormat format = UnsetCharFormat();
    format[TCharAttr::Underline] = GetOptions().Edit.HLinkULine;
    format[TCharAttr::Color] = GetOptions().Edit.HLinkColor;
    return format;
}

void TDoc::InsertHyperlink(const std::u16string& instruction, const std::u16string& displayText)
{
    const std::vector<TTextRange> ranges = SelectedRangesOrCaret(*this);
    ClearSelection(ssNoInterfaceRefresh);

    // From the last range back, so that new text leaves the earlier ranges where they are.
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        TTextRange range = *it;
        // Text is typed when the range is empty, so the link has something to show, or whenever
        // display text is given.
        if (ComparePositions(range.Start, range.End) == 0 || !displayText.empty())
            range = InsertDisplayText(*this, range, displayText);
        TField* link = NewField(*this, fkField, ftHyperlink, instruction);
        // Both markers go inside the fields that end or start at their positions.
        const TMarkerPlace start { range.Start.Paragraph, range.Start.Offset, INT32_MAX };
        const TMarkerPlace end { range.End.Paragraph, range.End.Offset, INT32_MAX };
        auto step = std::make_unique<TInsDelFieldOperation>(
            *this, *link, TInsDelFieldOperation::fmBoth, start, end, false);
        step->Redo();
        AddSubOperation(std::move(step));
        // An empty link gets no format change.
        if (ComparePositions(range.Start, range.End) < 0)
            FormatFont(nullptr, &range, HyperlinkCharFormat(), 0);
    }
    CollapseAt(*this, Caret);
}

void TDoc::RemoveHyperlink(TField* link)
{
    // The field may already be gone, for example when an earlier removal in the same run took it.
    if (!FieldStillExists(*this, link))
        return;
    const TTextRange range = GetFieldRange(link);
    DeleteField(link);
    // Only underline and colour are set, from the surroundings; every other attribute stays unset
    // and untouched.
    if (ComparePositions(range.Start, range.End) < 0) {
        TCharFormat surrounding;
        SurroundingCharFormat(*this, range, surrounding);
        TCharFormat plain = UnsetCharFormat();
        plain[TCharAttr::Underline] = surrounding[TCharAttr::Underline];
        plain[TCharAttr::Color] = surrounding[TCharAttr::Color];
        FormatFont(nullptr, &range, plain, 0);
    }
    CollapseAt(*this, Caret);
}

void TDoc::DeactivateHyperlinks()
{
    // Selection and caret are captured before any link goes, and handed to the post actions so
    // they come back afterwards.
    TPooledFragment selection(NewFragment());
    selection->CopyRanges(*Selection);
    const TTextPosition caret = Caret;
    const std::vector<TField*> links = SelectedHyperlinksInOrder(*this);
    for (auto it = links.rbegin(); it != links.rend(); ++it)
        RemoveHyperlink(*it);
    TPostActions& post = GetPostActions();
    post.Caret = caret;
    post.Selection->CopyRanges(*selection);
}

void TDoc::ConvertHyperlinksToText()
{
    const std::vector<TField*> links = SelectedHyperlinksInOrder(*this);
    for (auto it = links.rbegin(); it != links.rend(); ++it) {
        TField* link = *it;
        const TTextRange range = GetFieldRange(link);
        // That link is skipped with a warning, and the others are still converted.
        if (RangeHasNoteEndMark(range)) {
            MessageDialog("This operation is not possible when the selection includes the last "
                          "paragraph mark of a footnote/endnote.",
                          mtWarning, ButtonSet({ mbOK }));
            continue;
        }
        const std::u16string address = HyperlinkAddress(*link);
        // A link that already shows its address is left as it is.
        if (GetRangeFullTextW(range, 0) == address)
            continue;
        // The link keeps its markers around the address that replaces its text.
        TPushedFlags keepLink(
            *this, { dfNoKeyboardTypingFormat, dfKeepEmptiedField, dfKeepCoveringHyperlink });
        TMemory memory;
        memory.AppendWideString(address);
        ReplaceRange(range.Start, range.End, memory, inUtf16);
    }
}

void TDoc::CheckBrokenHyperlinks()
{
    if (!HasFields())
        return;
    UpdateFieldList();
    std::vector<TTextRange> broken;
    for (const TField* field : FieldList) {
        // Only hyperlinks outside the header/footer story count. One is broken when it has no
        // target, names a bookmark, and that bookmark does not exist.
        if (field->Kind != fkField || field->TypeCode != ftHyperlink ||
            StoryOfParagraph(field->Range.Start.Paragraph) == siHeadersFooters)
            continue;
        const THyperlinkParts parts = ParseHyperlinkInstruction(field->Instruction);
        if (parts.Target.empty() && !parts.Bookmark.empty() &&
            !BookmarkExists(parts.Bookmark, nullptr))
            broken.push_back(field->Range);
    }
    if (broken.empty())
        return;
    constexpr int32_t BrokenLinksQuestion = 38;
    const int32_t answer = MessageDialogOptional(
        "One or several hyperlinks in this document are referring to bookmarks that no longer "
        "exist. Would you like Pelorind to select these hyperlinks?\r\rWhen they are selected, "
        "you can deactivate, or delete them all at one go.\r\rIf you want to deal with these "
        "hyperlinks one by one, do no forget to format the multiple selection in any suitable "
        "way first so that you do not lose track of the hyperlinks.",
        mtConfirm, BrokenLinksQuestion);
    if (answer != mrYes)
        return;
    // Header/footer editing ends first, because none of the selected links lie in that story.
    EndHeaderFooterEditing(*this);
    Selection->Clear();
    for (const TTextRange& range : broken)
        Selection->Insert(Selection->Count(), range);
    NormalizeSelection(*Selection);
    UpdateCurrentFormat();
    {
        TPushedFlags quiet(*this, { dfScrollWithoutPaint });
        const TTextPosition& first = Selection->Item(0).Start;
        SetCursorPos(first.Paragraph, first.Offset, 0, 0);
    }
    ScrollCaretIntoView(svPlain);
    Repaint();
}
