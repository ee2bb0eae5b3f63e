/*
 * Prepares, checks and applies the work of the hyperlink dialog on a document. OpenHyperlinkForm
 * chooses between editing a link at the selection and making a new one, adjusts the selection, and
 * fills a THyperlinkOpening with the target, display text, screen tip and flags.
 * CheckHyperlinkEntry validates what the user entered, asking confirmations, and builds the field
 * instruction. ApplyHyperlink, DeactivateHyperlink and CancelHyperlinkForm then act on the same
 * document using the opening that was returned, so the selection that OpenHyperlinkForm set must
 * still stand when they run.
 */
#include "dialogs/HyperlinkCore.h"

#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Links.h"
#include "foundation/LongArrays.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// Key of the optional message shown when a "#" target names a bookmark that the document lacks.
constexpr int32_t omMissingBookmark = 32;
// The longest extension taken for one without being a known one.
constexpr size_t ShortExtensionLength = 3;
// A "%" and its two digits.
constexpr size_t HexEscapeLength = 3;

constexpr const char* EmptyTargetText =
    "Please specify the file or Web page name you want to associate your hyperlink with.";
constexpr const char* HashInFileNameText =
    "This hyperlink targets what looks like a filename. The target name contains the character "
    "\"#\" which is reserved by hyperlinks to flag bookmarks. Accordingly, any string of text "
    "following this \"#\" will be treated by Pelorind as a bookmark within a document.\r\rIs it "
    "your intention to create a hyperlink to a bookmark named \"%s\" within a document called "
    "\"%s\"?";
constexpr const char* HexEscapeText =
    "This hyperlink targets what looks like a filename containing characters encoded in a "
    "hexadecimal format (\"%s\"). Hyperlinks to such files might not work correctly.\r\rAre you "
    "sure that you want to create this hyperlink?";

// Conversions between the dialog's UTF-16 text and the document's single-byte text use the default
// code page.
std::string ToAnsi(std::u16string_view text)
{
    return WideToAnsi(text, GetDefaultCodePage());
}

std::u16string ToWide(std::string_view text)
{
    return AnsiToWide(text, GetDefaultCodePage());
}

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Lowers ASCII letters; any character above 0x7F gives an empty result, which never matches a
// known extension.
std::string LowerAscii(std::u16string_view text)
{
    std::string lower;
    for (char16_t c : text) {
        if (c > 0x7F)
            return {};
        lower += static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
    }
    return lower;
}

bool SameRange(const TTextRange& a, const TTextRange& b)
{
    return ComparePositions(a.Start, b.Start) == 0 && ComparePositions(a.End, b.End) == 0;
}

// The caret is placed at the range's end before the selection is set; the end then counts as the
// caret side of the selection.
void SelectRange(TDoc& doc, const TTextRange& range)
{
    doc.SetCursorPos(range.End.Paragraph, range.End.Offset, 0, 0);
    doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                     range.End.Offset, 0);
}

// Collects the hyperlinks in the selection and returns the one that starts first, or null when
// there are none.
TField* FirstLinkAtCaret(TDoc& doc)
{
    // Clearing the flag makes CollectSelectionFields gather the fields afresh rather than reuse an
    // earlier result.
    doc.SetFlag(dfSelectionFieldsValid, false);
    doc.CollectSelectionFields(ftHyperlink);
    std::vector<TField*> links = doc.SelectedHyperlinks;
    if (links.empty())
        return nullptr;
    return *std::min_element(links.begin(), links.end(), [](const TField* a, const TField* b) {
        return ComparePositions(a->Range.Start, b->Range.Start) < 0;
    });
}

// In cmEditHyperlink mode the first link in the selection is edited; in other modes only a link at
// a single-range selection is, and several ranges mean a new link.
TField* LinkToEdit(TDoc& doc, int32_t mode)
{
    doc.UpdateFieldList();
    if (mode == cmEditHyperlink)
        return FirstLinkAtCaret(doc);
    if (doc.Selection->Count() > 1)
        return nullptr;
    return doc.FieldAtSelection(fkField, ftHyperlink);
}

// A field, note mark or the like starts or ends inside the range (the edited link and
// fields around the whole range do not count).
bool RangeHoldsFields(TDoc& doc, const TTextRange& range, const TField* link)
{
    // Bookmarks and locked fragments are skipped, as is the link itself. For a range 5 to 10, a
    // field 3 to 7 counts, while a field 0 to 20, which encloses the range, does not.
    std::vector<TField*> fields;
    doc.GetFieldsInRange(range, fields);
    for (const TField* field : fields) {
        if (field == link || field->Kind == fkBookmark || field->Kind == fkLockedFragment)
            continue;
        // The comparisons are strict, so a field that ends exactly at the range's start or starts
        // exactly at its end does not overlap it.
        const bool overlaps = ComparePositions(field->Range.Start, range.End) < 0 &&
                              ComparePositions(field->Range.End, range.Start) > 0;
        const bool encloses = ComparePositions(field->Range.Start, range.Start) <= 0 &&
                              ComparePositions(field->Range.End, range.End) >= 0;
        if (overlaps && !encloses)
            return true;
    }
    return false;
}

bool HasMixedCharFormat(TDoc& doc, const TTextRange& range)
{
    TCharFormat common;
    doc.GetCommonCharFormat(range, common);
    // NotSet in the common format marks an attribute that differs within the range.
    return std::ranges::any_of(common.Values, [](int32_t value) { return value == NotSet; });
}

// The selection can only become the link as it stands when it holds more than text of
// one look: typing the display text over it would lose what it holds.
bool HoldsMoreThanPlainText(TDoc& doc, const TTextRange& range, const TField* link)
{
    return doc.RangeHasControlCodes(range) || RangeHoldsFields(doc, range, link) ||
           HasMixedCharFormat(doc, range);
}

// Display text comes from a single selection only; if that selection holds more than plain text,
// the display text is locked instead.
void FillDisplayText(TDoc& doc, THyperlinkOpening& opening)
{
    if (opening.SeveralRanges || !doc.HasSelection())
        return;
    const TTextRange range = doc.Selection->Item(0);
    if (HoldsMoreThanPlainText(doc, range, opening.Link)) {
        opening.DisplayLocked = true;
        return;
    }
    opening.DisplayText = doc.GetRangeFullTextW(range, 0);
    // A link that shows its own address is edited from the address alone.
    if (opening.Link && opening.DisplayText == opening.Target)
        opening.DisplayText.clear();
}

// Selects the whole link field and rebuilds its target, adding the bookmark after "#": target
// "a.doc" with bookmark "x" gives "a.doc#x".
void OpenForEditing(TDoc& doc, THyperlinkOpening& opening)
{
    SelectRange(doc, doc.GetFieldRange(opening.Link));
    const THyperlinkParts parts = ParseHyperlinkInstruction(opening.Link->Instruction);
    opening.ScreenTip = parts.Tooltip;
    opening.Target = ToWide(parts.Target);
    if (!parts.Bookmark.empty())
        opening.Target += u"#" + ToWide(parts.Bookmark);
    // Target is filled before this call so FillDisplayText can compare the shown text with it.
    FillDisplayText(doc, opening);
}

// The paragraph mark is never linked: a selection that takes it in leaves it out.
void LeaveOutParagraphMark(TDoc& doc)
{
    if (!doc.HasSingleSelection())
        return;
    const TTextRange range = doc.Selection->Item(0);
    // Only a selection that ends at the paragraph's length reaches the paragraph mark; others are
    // left alone.
    if (range.End.Offset < doc.Par(range.End.Paragraph)->Length())
        return;
    TTextRange shortened = range;
    --shortened.End.Offset;
    // For a paragraph of length 12, a selection from 3 to 12 becomes 3 to 11; a selection from 11
    // to 12 would become empty, so the caret is placed at 12 with no selection.
    if (ComparePositions(shortened.Start, shortened.End) >= 0)
        doc.SetCursorPos(range.End.Paragraph, range.End.Offset, 0, TDoc::scRemoveSelection);
    else
        SelectRange(doc, shortened);
}

// An address or file path at the caret or selection start becomes the target: selected
// when nothing was, taken when the selection is exactly it.
void TakeAddressAtSelection(TDoc& doc, THyperlinkOpening& opening)
{
    const bool selected = doc.HasSelection();
    const TTextPosition at = selected ? doc.Selection->Item(0).Start : doc.Caret;
    // A web address is tried first; a file path is looked for only when no address is found.
    TTextSpan span = doc.UrlAt(at);
    if (span.Length == 0)
        span = doc.FilePathAt(at);
    if (span.Length == 0)
        return;
    // The span lies within one paragraph, so its end is its start moved by its length.
    TTextRange spanRange { span.Start, span.Start };
    spanRange.End.Offset += span.Length;
    if (!selected) {
        SelectRange(doc, spanRange);
        // The flag lets CancelHyperlinkForm drop this selection if the dialog is cancelled.
        opening.SelectionMadeByForm = true;
    } else if (!SameRange(doc.Selection->Item(0), spanRange)) {
        return;
    }
    opening.Target = doc.GetSpanTextW(span, 0);
}

// Runs an operation under an undo name; joined, its step undoes with the one before.
template <class TRequest>
void PerformNamed(TDoc& doc, const TRequest& request, TUndoName undoName, bool joined)
{
    // The override is reset by a scope guard, so it is cleared even if Perform leaves by an
    // exception.
    doc.UndoNameOverride = undoName;
    {
        const TScopeGuard resetName([&doc] { doc.UndoNameOverride = NoUndoNameOverride; });
        doc.Perform(request);
    }
    // A step is joined only when the operation actually recorded one; otherwise LastStep would be
    // an older, unrelated step.
    if (joined && doc.Flag(dfStepRecorded))
        if (TOperation* step = doc.LastStep())
            step->Join = 1;
}

// Types the text over the link's text; the link stays around the new text.
void ReplaceDisplayText(TDoc& doc, TField& link, const std::u16string& text)
{
    // Selecting the whole field makes the inserted text replace it, while the pushed flags keep
    // the emptied link in place around the new text.
    SelectRange(doc, doc.GetFieldRange(&link));
    // The text goes in as typed: smart spacing would add blanks around it.
    uint16_t& editFlags = GetOptions().Edit.Flags;
    // The saved edit flags are restored when the function returns, whatever happens during the
    // insertion.
    const TScopeGuard restoreEditFlags([&editFlags, saved = editFlags] { editFlags = saved; });
    editFlags = static_cast<uint16_t>(editFlags & ~TEditOptions::efWiseCutAndPaste);
    TPushedFlags keepLink(
        doc, { dfNoKeyboardTypingFormat, dfKeepEmptiedField, dfKeepCoveringHyperlink });
    TMemory memory;
    memory.AppendWideString(text);
    // Joined, this insertion undoes together with the field-code edit that ApplyHyperlink performs
    // just before it.
    PerformNamed(doc, TInsertAtCaretRequest { .Text = memory, .Flags = inUtf16 },
                 unFormatHyperlinks, true);
}

// Fills the format's "%s" placeholders from the UTF-8 arguments, one FillPlaceholder call per
// argument in order, and returns the button the user chose.
int32_t Ask(const char* format, std::initializer_list<std::u16string_view> arguments)
{
    std::vector<std::string> texts;
    for (std::u16string_view argument : arguments)
        texts.push_back(WideToUtf8(argument));
    std::string text = format;
    for (const std::string& argument : texts)
        text = FillPlaceholder(std::move(text), "%s", argument);
    return MessageDialog(text, mtConfirm, ButtonSet({ mbYes, mbNo }));
}

} // namespace

// Splits at the first "#" only: "a#b#c" gives target "a" and bookmark "b#c"; without "#", the
// bookmark is empty.
THyperlinkTarget SplitAtFirstHash(std::u16string_view target)
{
    const size_t hash = target.find(u'#');
    if (hash == std::u16string_view::npos)
        return { std::u16string(target), {} };
    return { std::u16string(target.substr(0, hash)), std::u16string(target.substr(hash + 1)) };
}

// Looks only at the last path component: "dir.v2/file" has no extension, and "name." has none
// either.
bool HasFileExtension(std::u16string_view name)
{
    const size_t slash = name.find_last_of(u"/\\");
    const std::u16string_view fileName =
        slash == std::u16string_view::npos ? name : name.substr(slash + 1);
    const size_t dot = fileName.rfind(u'.');
    if (dot == std::u16string_view::npos || dot + 1 == fileName.size())
        return false;
    const std::u16string_view extension = fileName.substr(dot + 1);
    if (extension.size() <= ShortExtensionLength)
        return true;
    // Longer extensions must be in the known list, which binary_search requires to be sorted;
    // "DOCX" is lowered to "docx" before the search.
    const std::vector<std::string>& known = GetOptions().Autocorrect.FileExts;
    const std::string lower = LowerAscii(extension);
    return !lower.empty() && std::binary_search(known.begin(), known.end(), lower);
}

std::u16string FindHexEscape(std::u16string_view target)
{
    // The "%" of an escape that ends the target is not looked at; a target shorter than
    // four characters has nothing to look at.
    if (target.size() <= HexEscapeLength)
        return {};
    // Scans backwards, so the last escape found counts: in "a%20b%41" (8 characters) i starts at 4
    // and the result is "%20", while "%41", which ends the target, is never examined.
    for (size_t i = target.size() - HexEscapeLength - 1;; --i) {
        if (target[i] == u'%' && IsHexDigit(target[i + 1]) && IsHexDigit(target[i + 2]))
            return std::u16string(target.substr(i, HexEscapeLength));
        if (i == 0)
            return {};
    }
}

std::string RelativeLinkPath(const std::string& file, const std::string& documentFileName)
{
    namespace fs = std::filesystem;
    // Without a document name, or when either path is not absolute, the file is returned
    // unchanged.
    if (documentFileName.empty())
        return file;
    const fs::path folder = fs::path(documentFileName).parent_path().lexically_normal();
    const fs::path target = fs::path(file).lexically_normal();
    if (folder.empty() || !folder.is_absolute() || !target.is_absolute())
        return file;
    const fs::path relative = target.lexically_relative(folder);
    // For a document "/home/u/docs/a.txt" and file "/home/u/pics/p.png" the result is
    // "../pics/p.png"; paths with no relative form return the file as given.
    return relative.empty() ? file : relative.generic_string();
}

// Editing an existing link returns early; with several selected ranges nothing is filled but the
// SeveralRanges flag.
THyperlinkOpening OpenHyperlinkForm(TDoc& doc, int32_t mode)
{
    THyperlinkOpening opening;
    opening.Link = LinkToEdit(doc, mode);
    if (opening.Link) {
        OpenForEditing(doc, opening);
        return opening;
    }
    opening.SeveralRanges = doc.Selection->Count() > 1;
    if (opening.SeveralRanges)
        return opening;
    // The paragraph mark is taken out before the address is looked for, so an exact-match test
    // against the selection sees the shortened range.
    LeaveOutParagraphMark(doc);
    TakeAddressAtSelection(doc, opening);
    FillDisplayText(doc, opening);
    return opening;
}

THyperlinkOkResult CheckHyperlinkEntry(TDoc& doc, const THyperlinkEntry& entry)
{
    // The result counts as accepted only at the end; every early return leaves Check unset, except
    // that answering No to the missing-bookmark question sets ChooseBookmark.
    THyperlinkOkResult result;
    std::u16string target = entry.Target;
    if (target.empty()) {
        MessageDialog(EmptyTargetText, mtWarning, ButtonSet({ mbOK }));
        return result;
    }
    if (target.front() == u'#' && !doc.BookmarkExists(ToAnsi(target.substr(1)), nullptr)) {
        const std::string text = FormatMessageText(OptionalMessage(omMissingBookmark).Text,
                                                   { WideToUtf8(target.substr(1)) });
        const int32_t answer = MessageDialogOptional(text, mtConfirm, omMissingBookmark);
        if (answer == mrNo)
            result.Check = THyperlinkCheck::ChooseBookmark;
        // Any answer other than Yes, including No, ends the check here; only Yes continues with
        // the missing bookmark.
        if (answer != mrYes)
            return result;
    }
    result.DisplayText = entry.DisplayText;
    // An empty display text defaults to the target, without its leading "#" for a bookmark in this
    // document.
    if (entry.DisplayLocked)
        result.DisplayText.clear();
    else if (result.DisplayText.empty())
        result.DisplayText = target.front() == u'#' ? target.substr(1) : target;

    THyperlinkTarget parts = SplitAtFirstHash(target);
    const bool webAddress = LooksLikeURL(parts.Target);
    const size_t hash = target.find(u'#');
    // The "#" question is asked only when the "#" is not the first character, the target is not a
    // web address, and the part before "#" has a file extension.
    if (hash != std::u16string::npos && hash > 0 && !webAddress && HasFileExtension(parts.Target) &&
        Ask(HashInFileNameText, { parts.Bookmark, parts.Target }) != mrYes)
        return result;
    if (!webAddress) {
        const std::u16string escape = FindHexEscape(parts.Target);
        if (!escape.empty() && Ask(HexEscapeText, { escape }) != mrYes)
            return result;
    }
    // Target and bookmark go into the instruction in the document's code page, the screen tip as
    // entered.
    result.Instruction =
        BuildHyperlinkInstruction(ToAnsi(parts.Target), ToAnsi(parts.Bookmark), entry.ScreenTip);
    result.Check = THyperlinkCheck::Accepted;
    return result;
}

// A new link is inserted with its display text, left empty when the selection's content is kept;
// an existing link has its field code edited, then its text replaced if one was given.
void ApplyHyperlink(TDoc& doc, const THyperlinkOpening& opening, const THyperlinkOkResult& accepted)
{
    if (!opening.Link) {
        const std::u16string display = opening.DisplayLocked || opening.SeveralRanges
                                           ? std::u16string()
                                           : accepted.DisplayText;
        doc.Perform(TInsertHyperlinkRequest { .Instruction = accepted.Instruction,
                                              .DisplayText = display });
        return;
    }
    // Not joined: the field-code edit is a step of its own, to which ReplaceDisplayText then joins
    // its insertion.
    PerformNamed(
        doc, TEditFieldCodeRequest { .Field = *opening.Link, .Instruction = accepted.Instruction },
        unFormatHyperlinks, false);
    if (!opening.DisplayLocked && !accepted.DisplayText.empty())
        ReplaceDisplayText(doc, *opening.Link, accepted.DisplayText);
}

void DeactivateHyperlink(TDoc& doc, const THyperlinkOpening& opening)
{
    if (!opening.Link)
        return;
    // The operation takes the link at the caret; the caret at the selected link's end
    // would stand outside it.
    const TTextPosition start = doc.GetFieldRange(opening.Link).Start;
    doc.SetCursorPos(start.Paragraph, start.Offset, start.Line, TDoc::scRemoveSelection);
    doc.Perform(TRemoveHyperlinkRequest {});
}

// Only a selection that OpenHyperlinkForm made itself is dropped, leaving the caret at its end; a
// selection that the user made stays as it was.
void CancelHyperlinkForm(TDoc& doc, const THyperlinkOpening& opening)
{
    if (!opening.SelectionMadeByForm || !doc.HasSelection())
        return;
    const TTextPosition end = doc.Selection->Item(0).End;
    doc.SetCursorPos(end.Paragraph, end.Offset, end.Line, TDoc::scRemoveSelection);
}
