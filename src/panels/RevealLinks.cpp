/*
 * Carries out the links of the Reveal page's report, and gives each link its cursor, hover preview
 * and hint. RunRevealLink hands a click to RunLink: category links and the direct-only link change
 * options, style links go to the page host, expand and collapse edit a set of keys on the
 * document, and the other links rebuild their fragment from the argument (an index into
 * doc.Panels.RevealLinkFragments that AddRevealLinkFragment fills, or a comparison fragment) and
 * then select, lock, reformat, restyle or change the language of it. Format changes open the font,
 * paragraph or language dialog and go to the document as requests. The link fragments and the
 * format index are read at click time, so every link clips its ranges to the current text and does
 * nothing when none remain.
 */
#include "panels/RevealLinks.h"

#include "commands/FormattingDialogServices.h"
#include "commands/ParagraphDialogServices.h"
#include "editing/FormatIndex.h"
#include "editing/OperationRequests.h"
#include "foundation/HyperBoxLayout.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "language/LanguageDialogServices.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/Field.h"
#include "model/FormatDescriptions.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/UndoNames.h"
#include "panels/RevealPage.h"

#include <algorithm>
#include <array>
#include <climits>
#include <set>
#include <string_view>

namespace {

// Flags of the dialogs and the chooser, and their help topics.
constexpr uint8_t FontDialogFlags = 0;
constexpr uint8_t HeadingParagraphFlag = 2;
constexpr uint8_t ChooseLanguageFlags = 1;
constexpr int32_t FontHelpTopic = 9000;
constexpr int32_t ParagraphHelpTopic = 10000;
constexpr int32_t LanguageHelpTopic = 16000;
// Link cursors: the arrow and the hand.
constexpr int32_t ArrowCursor = 1;
constexpr int32_t HandCursor = 20;

// How many of the object kinds are special characters rather than objects.
constexpr int32_t SpecialCharacterKinds = 13;

// Keeps the previewed selection, without collapsing it, when a preview runs; does nothing
// otherwise.
void AcceptPreview(TDoc& doc)
{
    if (doc.SelectionPreviewState != 0)
        doc.AcceptPreviewedSelection(TDoc::TCollapse::No);
}

// --- Link arguments -------------------------------------------------------------------

// The fragment a link's argument names in the text shown, clipped to the text.
bool LinkFragment(TDoc& doc, const TRevealShown& shown, int32_t argument,
                  TCompoundFragment& fragment)
{
    // In comparison mode the argument names a comparison fragment rather than a stored link
    // fragment.
    if (shown.Comparison)
        return ComparisonFragment(doc, argument, fragment);
    const auto& fragments = doc.Panels.RevealLinkFragments;
    // An argument outside the stored fragments (a report older than the list) yields no fragment.
    if (argument < 0 || static_cast<size_t>(argument) >= fragments.size())
        return false;
    // The stored ranges are clipped to the current text; when nothing remains, for example after
    // the text was deleted, the link does nothing.
    const std::vector<TTextRange> ranges =
        ClipRangesToText(doc, fragments[static_cast<size_t>(argument)]);
    if (ranges.empty())
        return false;
    SetFragmentRanges(fragment, ranges);
    return true;
}

// One range per field, in the order the fields are given.
void AddFieldRanges(TDoc& doc, const std::vector<TField*>& fields, std::vector<TTextRange>& out)
{
    for (TField* field : fields)
        out.push_back(doc.GetFieldRange(field));
}

// The objects of kind 0-15 (the fragments the report listed), the note references (16,
// 17) or the fields of a type code of the analysed scope.
bool ObjectFragment(TDoc& doc, const TRevealShown& shown, int32_t action,
                    TCompoundFragment& fragment)
{
    // The action's offset from rlSelectObjects is the object kind; kinds below RevealObjectKinds
    // use the fragments the report recorded, which comparison mode does not have.
    const int32_t kind = action - rlSelectObjects;
    if (kind >= 0 && kind < RevealObjectKinds) {
        if (shown.Comparison ||
            !LinkFragment(doc, shown, shown.Common.ObjectFragments[static_cast<size_t>(kind)],
                          fragment))
            return false;
        // Normalised the way a selection would be, so hints count the same ranges that a click
        // selects.
        fragment.Normalize();
        return true;
    }
    std::vector<TField*> fields;
    for (TField* field : doc.IndexedFields) {
        // Only note references that have a note container count as notes.
        const bool note = field->Kind == fkNoteReference && field->NoteContainer;
        // Footnote and endnote links keep the note references whose container's Endnote flag
        // matches the link.
        if (action == rl::FootnoteReferences || action == rl::EndnoteReferences) {
            if (note && field->NoteContainer->Endnote == (action == rl::EndnoteReferences))
                fields.push_back(field);
        } else if (field->Kind == fkField && field->TypeCode == action - rlSelectFields) {
            fields.push_back(field);
        }
    }
    std::vector<TTextRange> ranges;
    AddFieldRanges(doc, fields, ranges);
    ranges = ClipRangesToText(doc, ranges);
    if (ranges.empty())
        return false;
    SetFragmentRanges(fragment, ranges);
    fragment.Normalize();
    return true;
}

bool IsObjectAction(int32_t action)
{
    // Two half-open spans of actions: object kinds and field type codes.
    return (action >= rlSelectObjects && action < rl::SelectObjectsEnd) ||
           (action >= rlSelectFields && action < rl::SelectFieldsEnd);
}

// The style an argument names, when it still has the name it had when the text was
// built; -1 otherwise (an undo or another page changed the list since).
int32_t CheckedStyle(const TDoc& doc, const TRevealShown& shown, int32_t style)
{
    // The index must lie inside both the document's styles and the names recorded with the report.
    if (!doc.Styles || style < 0 || style >= doc.Styles->Count() ||
        static_cast<size_t>(style) >= shown.StyleNames.size())
        return -1;
    return (*doc.Styles)[style].Name == shown.StyleNames[static_cast<size_t>(style)] ? style : -1;
}

int32_t FirstParagraphStyle(const TDoc& doc, const TCompoundFragment& fragment)
{
    // The style of the paragraph where the fragment's first range starts; the fragment must hold
    // at least one range.
    const int32_t paragraph = fragment.Item(0).Start.Paragraph;
    return doc.Par(paragraph)->Format[TParAttr::Style];
}

bool RangesOverlap(const TCompoundFragment& a, const TCompoundFragment& b)
{
    // Two ranges overlap when each starts strictly before the other ends, so ranges that only
    // touch do not count; every pair of ranges is tried.
    for (int32_t i = 0; i < a.Count(); ++i)
        for (int32_t j = 0; j < b.Count(); ++j)
            if (ComparePositions(a.Item(i).Start, b.Item(j).End) < 0 &&
                ComparePositions(b.Item(j).Start, a.Item(i).End) < 0)
                return true;
    return false;
}

// --- Selecting ------------------------------------------------------------------------

// Ctrl: the fragment is locked, the selection stays as it was.
void LockFragment(TDoc& doc, const TCompoundFragment& fragment)
{
    // The fragment becomes the selection only for the lock toggle; the saved selection and caret
    // come back afterwards, with dfNoCaretScroll keeping the view still while the caret returns.
    AcceptPreview(doc);
    TPooledFragment saved { NewFragment() };
    saved->Assign(*doc.Selection);
    const TTextPosition caret = doc.Caret;
    doc.Selection->CopyRanges(fragment);
    doc.Perform(TToggleSelectionLockRequest {});
    doc.Selection->Assign(*saved);
    {
        TPushedFlags inPlace(doc, { dfNoCaretScroll });
        doc.SetCursorPos(caret.Paragraph, caret.Offset, caret.Line, 0);
    }
    doc.Selection->Assign(*saved);
    doc.UpdateCurrentFormat();
    doc.Repaint();
}

void SelectLinkFragment(TDoc& doc, const TCompoundFragment& fragment, bool ctrl)
{
    if (ctrl) {
        LockFragment(doc, fragment);
        return;
    }
    // Clicking a link for what is already selected accepts a running preview, or, with none
    // running, scrolls the selection into view.
    if (doc.SameSelection(fragment, *doc.Selection)) {
        if (doc.SelectionPreviewState != 0)
            AcceptPreview(doc);
        else
            doc.ScrollSelectionIntoView();
        return;
    }
    AcceptPreview(doc);
    doc.Selection->CopyRanges(fragment);
    doc.UpdateCurrentFormat();
    // The caret goes to the start of the first range without scrolling; the window scrolls, by the
    // two-line step, only when the selection is off screen.
    const TTextPosition start = doc.Selection->Item(0).Start;
    {
        TPushedFlags inPlace(doc, { dfNoCaretScroll });
        doc.SetCursorPos(start.Paragraph, start.Offset, INT_MAX, 0);
    }
    if (doc.IsSelectionOffScreen())
        doc.ScrollCaretIntoView(TDoc::svTwoLines);
    doc.Repaint();
}

// --- Format changes -------------------------------------------------------------------

// The scope the report analysed, as the index keeps it; false once an edit cleared it.
bool AnalysedScope(TDoc& doc, TCompoundFragment& fragment)
{
    // A scope is never a bare caret (the caret's scope takes a character either side), so
    // an empty one is an index that an edit cleared since.
    const std::vector<TTextRange> ranges =
        ClipRangesToText(doc, FragmentRanges(*doc.IndexedFragment));
    if (ranges.empty())
        return false;
    SetFragmentRanges(fragment, ranges);
    return true;
}

void ChangeFont(TDoc& doc, TCompoundFragment& fragment, TCharFormat format, bool goTo)
{
    // Language is set to NotSet before the dialog sees the format, since language is changed
    // through its own links.
    format[TCharAttr::Language] = NotSet;
    TCharFormat change = format;
    if (!GetFormattingDialogServices().ShowFontFormatDialog(change, FontDialogFlags, FontHelpTopic))
        return;
    // Only attributes the dialog changed remain. Example: same font, size 12 changed to 14 leaves
    // only the size; a cancelled or unchanged dialog sends no request.
    StripEqualCharFormat(change, format);
    if (IsFontFormatUnset(change))
        return;
    doc.Perform(TFormatFontRequest { .Fragment = &fragment, .Format = change });
    if (goTo)
        GoToFragmentStart(doc, fragment);
}

void ChangeParagraphs(TDoc& doc, TCompoundFragment& fragment, const TParFormat& format, bool goTo)
{
    // A caret-only fragment is replaced by a range at the caret's current position.
    if (IsCaretOnly(fragment))
        fragment.SetRange(doc.Caret.Paragraph, doc.Caret.Offset, doc.Caret.Paragraph,
                          doc.Caret.Offset);
    TParFormat change = format;
    // The dialog is told when the fragment holds a heading paragraph.
    const uint8_t flags = doc.FragmentHasHeading(fragment) ? HeadingParagraphFlag : 0;
    if (!GetParagraphDialogServices().ShowParagraphFormatDialog(change, doc.GetPageParams(), flags,
                                                                ParagraphHelpTopic))
        return;
    StripEqualParFormat(change, format);
    // The paragraph style is never changed through this dialog.
    change[TParAttr::Style] = NotSet;
    if (IsParaFormatUnset(change))
        return;
    doc.Perform(TFormatParagraphsRequest { .Fragment = &fragment, .Format = change });
    if (goTo)
        GoToFragmentStart(doc, fragment);
}

// The values the index gives the fragment's text, attribute by attribute: of the
// character entries (language excepted) or the paragraph entries (style excepted) that
// overlap the fragment. fromStyle takes the style's value instead of the entry's.
TCharFormat IndexedCharFormat(TDoc& doc, const TCompoundFragment& fragment, bool fromStyle)
{
    // The style's resolved character format over the defaults, used only when fromStyle asks for
    // it.
    TCharFormat styleFormat = DefaultCharFormat();
    const TStyle* style =
        doc.Styles ? doc.Styles->Find(FirstParagraphStyle(doc, fragment)) : nullptr;
    if (style)
        ResolveStyleFormat(*style, &styleFormat, nullptr, 0);
    // The format starts unset, so attributes that no overlapping entry covers stay unset and a
    // request leaves them alone.
    TCharFormat format = UnsetCharFormat();
    const TRevealedFormatting& entries = doc.FormatIndex[fiCharAttributes];
    for (int32_t i = 0; i < entries.Count(); ++i) {
        const auto at = static_cast<size_t>(i);
        const int32_t attribute = entries.Types[at];
        if (attribute < 0 || attribute >= TCharFormat::Count ||
            attribute == static_cast<int32_t>(TCharAttr::Language) ||
            !RangesOverlap(*entries.Ranges[at], fragment))
            continue;
        // When several entries give the same attribute, the last overlapping entry wins.
        format[attribute] = fromStyle ? styleFormat[attribute] : entries.Values[at];
    }
    return format;
}

TParFormat IndexedParFormat(TDoc& doc, const TCompoundFragment& fragment, bool fromStyle)
{
    TParFormat styleFormat = DefaultParFormat();
    const TStyle* style =
        doc.Styles ? doc.Styles->Find(FirstParagraphStyle(doc, fragment)) : nullptr;
    if (style)
        ResolveStyleFormat(*style, nullptr, &styleFormat, 0);
    // The partner attributes come from the first paragraph's own format, or from the style when
    // fromStyle is set.
    const TParFormat& first = doc.Par(fragment.Item(0).Start.Paragraph)->Format;
    const TParFormat& source = fromStyle ? styleFormat : first;
    TParFormat format = UnsetParFormat();
    const TRevealedFormatting& entries = doc.FormatIndex[fiParAttributes];
    for (int32_t i = 0; i < entries.Count(); ++i) {
        const auto at = static_cast<size_t>(i);
        const int32_t attribute = entries.Types[at];
        if (attribute < 0 || attribute >= TParFormat::Count ||
            attribute == static_cast<int32_t>(TParAttr::Style) ||
            !RangesOverlap(*entries.Ranges[at], fragment))
            continue;
        format[attribute] = fromStyle ? styleFormat[attribute] : entries.Values[at];
        // Indents and line spacing go in pairs.
        if (attribute == static_cast<int32_t>(TParAttr::LeftIndent))
            format[TParAttr::FirstIndent] = source[TParAttr::FirstIndent];
        if (attribute == static_cast<int32_t>(TParAttr::LineSpacing))
            format[TParAttr::LineSpacingMultiple] = source[TParAttr::LineSpacingMultiple];
    }
    return format;
}

// The index fragment of a table that holds the range, for the per-range remove links.
bool EntryHoldingRange(TDoc& doc, size_t table, const TCompoundFragment& range,
                       TCompoundFragment& fragment)
{
    // The first entry whose ranges contain the range's first item; its whole fragment is returned,
    // so removal acts on every range of that entry.
    const TRevealedFormatting& entries = doc.FormatIndex[table];
    for (int32_t i = 0; i < entries.Count(); ++i) {
        const TCompoundFragment& ranges = *entries.Ranges[static_cast<size_t>(i)];
        if (ranges.IndexOfContainingRange(range.Item(0)) >= 0) {
            fragment.CopyRanges(ranges);
            return true;
        }
    }
    return false;
}

void RemoveDirectFont(TDoc& doc, TCompoundFragment& fragment)
{
    // Removing direct formatting sets each attribute the index shows on the fragment back to the
    // style's value; the caret then goes to the fragment's start, even when nothing was changed.
    const TCharFormat format = IndexedCharFormat(doc, fragment, true);
    if (!IsFontFormatUnset(format))
        doc.Perform(TFormatFontRequest { .Fragment = &fragment, .Format = format });
    GoToFragmentStart(doc, fragment);
}

void RemoveDirectParagraph(TDoc& doc, TCompoundFragment& fragment)
{
    const TParFormat format = IndexedParFormat(doc, fragment, true);
    if (!IsParaFormatUnset(format))
        doc.Perform(TFormatParagraphsRequest { .Fragment = &fragment, .Format = format });
    GoToFragmentStart(doc, fragment);
}

void ChangeLanguage(TDoc& doc, TCompoundFragment& fragment, int32_t language)
{
    int32_t chosen = language;
    // A cancelled choice, the same language or NotSet changes nothing.
    if (!GetLanguageDialogServices().ChooseLanguage(chosen, ChooseLanguageFlags, "Language",
                                                    LanguageHelpTopic) ||
        chosen == language || chosen == NotSet)
        return;
    TCharFormat format = UnsetCharFormat();
    format[TCharAttr::Language] = chosen;
    // Names the undo step for this change rather than as a font change.
    doc.UndoNameOverride = unChangeLanguage;
    doc.Perform(TFormatFontRequest { .Fragment = &fragment, .Format = format });
}

int32_t CommonLanguage(TDoc& doc, const TCompoundFragment& fragment)
{
    TCharFormat format;
    doc.GetCommonCharFormat(fragment, format);
    return format[TCharAttr::Language];
}

// The Style command on the fragment; the selection and caret come back afterwards.
void ChooseStyleFor(TDoc& doc, TRevealPageHost& host, const TCompoundFragment& fragment)
{
    // The selection is set, the caret moves to the fragment's start, then the selection is set
    // again, so ChooseStyle sees the fragment selected with the caret at its start.
    AcceptPreview(doc);
    TPushedFlags inPlace(doc, { dfNoCaretScroll });
    TPooledFragment saved { NewFragment() };
    saved->Assign(*doc.Selection);
    const TTextPosition caret = doc.Caret;
    doc.Selection->CopyRanges(fragment);
    const TTextPosition start = fragment.Item(0).Start;
    doc.SetCursorPos(start.Paragraph, start.Offset, INT_MAX, 0);
    doc.Selection->CopyRanges(fragment);
    doc.UpdateCurrentFormat();
    host.ChooseStyle(doc);
    // The caret and saved selection come back while the dfNoCaretScroll guard is still alive, so
    // restoring them does not scroll.
    doc.SetCursorPos(caret.Paragraph, caret.Offset, caret.Line, 0);
    doc.Selection->Assign(*saved);
    doc.UpdateCurrentFormat();
}

void ToggleOptionBit(uint8_t& word, int32_t bit)
{
    // The category links use their action number as the bit index in the options byte.
    word = static_cast<uint8_t>(word ^ (1u << bit));
}

// The links that act on a fragment or range of the text shown.
void RunFragmentLink(TDoc& doc, TRevealPageHost& host, const TRevealShown& shown,
                     const TRevealClick& click)
{
    // A link whose fragment is stale or empty does nothing.
    TPooledFragment fragment { NewFragment() };
    if (!LinkFragment(doc, shown, click.Argument, *fragment))
        return;
    switch (click.Action) {
    case rlSelectFragment:
    case rlSelectRange:
    case rlSelectStyleParagraphs:
        SelectLinkFragment(doc, *fragment, click.Ctrl);
        return;
    case rlChooseStyle:
    case rlChooseStyleOfRange:
        ChooseStyleFor(doc, host, *fragment);
        return;
    case rlFragmentFont:
    case rlStyleWideFont:
    case rlRangeFont: {
        TCharFormat format;
        // The dialog starts from the format common to the fragment, and the caret goes to its
        // start afterwards.
        doc.GetCommonCharFormat(*fragment, format);
        ChangeFont(doc, *fragment, format, true);
        return;
    }
    case rlFragmentParagraph:
    case rlStyleWideParagraph:
    case rlRangeParagraph: {
        TParFormat format;
        doc.GetCommonParFormat(*fragment, format);
        ChangeParagraphs(doc, *fragment, format, true);
        return;
    }
    case rlRemoveFont:
        RemoveDirectFont(doc, *fragment);
        return;
    case rlRemoveParagraph:
        RemoveDirectParagraph(doc, *fragment);
        return;
    case rlRemoveRangeFont:
    case rlRemoveRangeParagraph: {
        // The per-range remove links find the index entry holding the range, then remove the
        // formatting over that entry's whole fragment.
        const bool font = click.Action == rlRemoveRangeFont;
        TPooledFragment entry { NewFragment() };
        if (!EntryHoldingRange(doc, font ? fiCharAttributes : fiParAttributes, *fragment, *entry))
            return;
        font ? RemoveDirectFont(doc, *entry) : RemoveDirectParagraph(doc, *entry);
        return;
    }
    case rlIncludeFont:
    case rlIncludeParagraph: {
        const bool font = click.Action == rlIncludeFont;
        // The formatting is included into the style of the fragment's first paragraph; the
        // entries' own values go to the host and the other half stays unset.
        const int32_t style = FirstParagraphStyle(doc, *fragment);
        if (!doc.Styles || !doc.Styles->Find(style))
            return;
        host.IncludeIntoStyle(doc, style,
                              font ? IndexedCharFormat(doc, *fragment, false) : UnsetCharFormat(),
                              font ? UnsetParFormat() : IndexedParFormat(doc, *fragment, false));
        return;
    }
    case rlFragmentLanguage:
    case rlRangeLanguage:
        // Language links act only when a language chooser dialog is available.
        if (RevealLanguageLinksEnabled())
            ChangeLanguage(doc, *fragment, CommonLanguage(doc, *fragment));
        return;
    default:
        return;
    }
}

void RunStyleLink(TDoc& doc, TRevealPageHost& host, const TRevealShown& shown,
                  const TRevealClick& click)
{
    // Only styles still named as when the report was built are deleted, and never style 0.
    if (click.Action == rlDeleteUnusedStyles) {
        std::vector<int32_t> styles;
        for (int32_t style : shown.UnusedStyles)
            if (style > 0 && CheckedStyle(doc, shown, style) == style)
                styles.push_back(style);
        if (!styles.empty())
            host.DeleteStyles(doc, styles);
        return;
    }
    // Every other style link needs its style to be still valid.
    const int32_t style = CheckedStyle(doc, shown, click.Argument);
    if (style < 0)
        return;
    if (click.Action == rlDeleteStyle) {
        if (style > 0)
            host.DeleteStyles(doc, { style });
        return;
    }
    // Any remaining edit-style link opens the style.
    host.EditStyle(doc, style);
}

void RunLink(TDoc& doc, TRevealPageHost& host, const TRevealShown& shown, const TRevealClick& click)
{
    const int32_t action = click.Action;
    TOptions& options = GetOptions();
    // Category links only flip their bit in the options.
    if (action >= 0 && action <= rl::LastCategory) {
        ToggleOptionBit(options.Internal.RevealCategories, action);
        return;
    }
    // Flipping the direct-only option clears the format index of this document and of every open
    // document.
    if (action == rlDirectOnly) {
        options.Internal.Flags ^= TInternalOptions::ifRevealDirect;
        doc.ClearFormatIndex();
        for (TDoc* open : GetDocumentHost().OpenDocuments())
            open->ClearFormatIndex();
        return;
    }
    if ((action >= rl::EditStyleFirst && action <= rl::EditStyleLast) ||
        action == rlDeleteStyle || action == rlDeleteUnusedStyles) {
        RunStyleLink(doc, host, shown, click);
        return;
    }
    if (action == rlExpand || action == rlCollapse) {
        // The key is always erased first, so collapse removes it and expand adds it back unless
        // the payload is empty.
        std::set<std::string>& keys = doc.Panels.RevealExpandedKeys;
        keys.erase(click.Payload);
        if (action == rlExpand && !click.Payload.empty())
            keys.insert(click.Payload);
        return;
    }
    if (IsObjectAction(action)) {
        TPooledFragment fragment { NewFragment() };
        if (ObjectFragment(doc, shown, action, *fragment))
            SelectLinkFragment(doc, *fragment, click.Ctrl);
        return;
    }
    if (action == rlScopeFont || action == rlScopeParagraph ||
        action == rlScopeLanguage) {
        TPooledFragment scope { NewFragment() };
        // Scope links need the analysed scope, which comparison mode has none of; the dialogs
        // start from the report's common formats.
        if (shown.Comparison || !AnalysedScope(doc, *scope))
            return;
        if (action == rlScopeFont)
            ChangeFont(doc, *scope, shown.Common.Char, false);
        else if (action == rlScopeParagraph)
            ChangeParagraphs(doc, *scope, shown.Common.Par, false);
        else if (RevealLanguageLinksEnabled())
            ChangeLanguage(doc, *scope, shown.Common.Char[TCharAttr::Language]);
        return;
    }
    // Records the comparison fragment for the comparison the page runs.
    if (action == rl::CompareOk) {
        RecordComparisonFragment(doc);
        return;
    }
    // Cancelling leaves comparison mode.
    if (action == rl::CompareCancel) {
        doc.Panels.RevealCompareState = csNone;
        return;
    }
    // Applies the compared formatting of the argument only while the report shows a comparison.
    if (action == rl::CompareApply) {
        if (shown.Comparison)
            ApplyComparedFormatting(doc, click.Argument);
        return;
    }
    // All remaining actions act on the link's fragment.
    RunFragmentLink(doc, host, shown, click);
}

std::string Plural(size_t count, std::string_view one, std::string_view many)
{
    // Only a count of exactly 1 takes the singular; zero takes the plural.
    return std::string(count == 1 ? one : many);
}

size_t LinkRangeCount(TDoc& doc, const TRevealShown& shown, int32_t argument)
{
    TPooledFragment fragment { NewFragment() };
    // The number of ranges the link selects, 0 when it has none.
    return LinkFragment(doc, shown, argument, *fragment) ? static_cast<size_t>(fragment->Count())
                                                         : 0;
}

std::string StyleOfLinkFragment(TDoc& doc, const TRevealShown& shown, int32_t argument)
{
    TPooledFragment fragment { NewFragment() };
    if (!LinkFragment(doc, shown, argument, *fragment))
        return {};
    const TStyle* style =
        doc.Styles ? doc.Styles->Find(FirstParagraphStyle(doc, *fragment)) : nullptr;
    // Empty when the link has no fragment or the style is gone.
    return style ? StyleNameToUtf8(style->Name) : std::string();
}

constexpr std::string_view EditStyleHint = "Click to edit the style's default formatting";

// The style's effective formats for the hint of links 60, 62 and 63: the attributes
// equal to the defaults left out (font and size always kept), each half only where the
// link is about it.
std::string StyleHint(const TDoc& doc, const TStyle& style, int32_t action)
{
    // Font and size are kept even when they equal the defaults; the last edit-style link leaves
    // out the character half, and the one two after the first leaves out the paragraph half.
    TCharFormat charFormat = UnsetCharFormat();
    TParFormat parFormat = UnsetParFormat();
    if (action != rl::EditStyleLast) {
        ResolveStyleFormat(style, &charFormat, nullptr, 0);
        const TCharFormat resolved = charFormat;
        StripEqualCharFormat(charFormat, DefaultCharFormat());
        charFormat[TCharAttr::Font] = resolved[TCharAttr::Font];
        charFormat[TCharAttr::Size] = resolved[TCharAttr::Size];
    }
    if (action != rl::EditStyleFirst + 2) {
        ResolveStyleFormat(style, nullptr, &parFormat, 0);
        StripEqualParFormat(parFormat, DefaultParFormat());
    }
    constexpr uint32_t HintDescription = 2;
    const std::string description =
        DescribeFormat(charFormat, parFormat, ", ", HintDescription, &doc);
    // With nothing beyond the defaults, only the edit hint remains; \r\r separates the hint's
    // paragraphs.
    if (description.empty())
        return std::string(EditStyleHint) + ".";
    return "Default formatting of the \"" + StyleNameToUtf8(style.Name) + "\" style:\r\r" +
           description + ".\r\r" + std::string(EditStyleHint) + ".";
}

} // namespace

int32_t AddRevealLinkFragment(TDoc& doc, const TCompoundFragment& fragment)
{
    // The argument of a link is the index of its fragment in this list.
    auto& fragments = doc.Panels.RevealLinkFragments;
    fragments.push_back(FragmentRanges(fragment));
    return static_cast<int32_t>(fragments.size()) - 1;
}


// --- Links ----------------------------------------------------------------------------

bool RevealLanguageLinksEnabled()
{
    // Language links depend on the dialog services offering a language chooser.
    return GetLanguageDialogServices().HasChooseLanguageDialog();
}

void RunRevealLink(TDoc& doc, TRevealPageHost& host, const TRevealShown& shown,
                   const TRevealClick& click)
{
    {
        // The efFmtWithoutSel bit stays cleared only while the link runs and is restored when the
        // guard leaves scope; the main form is asked to update afterwards.
        TClearedBits<uint16_t> noWordFormatting(GetOptions().Edit.Flags,
                                                TEditOptions::efFmtWithoutSel);
        RunLink(doc, host, shown, click);
    }
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

int32_t RevealLinkCursor(int32_t action)
{
    // Category links get the arrow, every other link the hand.
    return action >= 0 && action <= rl::LastCategory ? ArrowCursor : HandCursor;
}

bool RevealLinkPreview(TDoc& doc, const TRevealShown& shown, int32_t action, int32_t argument,
                       TCompoundFragment& fragment, bool& symbols)
{
    // symbols is reset first, and is set only for object kinds below SpecialCharacterKinds.
    symbols = false;
    if (action == rlSelectFragment || action == rlSelectStyleParagraphs ||
        action == rlSelectRange)
        return LinkFragment(doc, shown, argument, fragment);
    // Comparison mode previews no objects.
    if (!IsObjectAction(action) || shown.Comparison)
        return false;
    symbols = action - rlSelectObjects >= 0 && action - rlSelectObjects < SpecialCharacterKinds;
    return ObjectFragment(doc, shown, action, fragment);
}

bool RevealLinkHasWideHint(int32_t action)
{
    return action == rlEditStyleAtCaret || action == rlEditStyleFont ||
           action == rlEditStyleParagraph;
}

std::string RevealLinkHint(TDoc& doc, const TRevealShown& shown, int32_t action, int32_t argument)
{
    if ((action >= rl::EditStyleFirst && action <= rl::EditStyleLast) ||
        action == rlDeleteStyle) {
        // A style hint needs the style still as the report named it; otherwise there is no hint.
        const int32_t index = CheckedStyle(doc, shown, argument);
        if (index < 0)
            return {};
        const TStyle& style = (*doc.Styles)[index];
        if (action == rlDeleteStyle)
            return "Click to delete the style";
        // The second edit-style link describes the whole style rather than its effective formats.
        if (action == rl::EditStyleFirst + 1)
            return DescribeStyle(style, true) + "\r\r" + std::string(EditStyleHint) + ".";
        return StyleHint(doc, style, action);
    }
    if (IsObjectAction(action)) {
        TPooledFragment fragment { NewFragment() };
        // The number of objects the link would select picks the singular or plural hint.
        const int32_t count = ObjectFragment(doc, shown, action, *fragment) ? fragment->Count() : 0;
        return Plural(static_cast<size_t>(count), "Click to select object in the document",
                      "Click to select objects in the document");
    }
    switch (action) {
    case rlChooseStyle:
    case rlChooseStyleOfRange:
        return "Click to choose a different style";
    case rlSelectFragment:
        // Singular when the link selects exactly one range.
        return Plural(LinkRangeCount(doc, shown, argument),
                      "Click to select fragment in the document",
                      "Click to select fragments in the document");
    case rlScopeFont:
        return "Click to change the font format";
    case rlFragmentFont:
        return Plural(LinkRangeCount(doc, shown, argument),
                      "Click to change the font format of the fragment",
                      "Click to change the font format of the fragments");
    case rlStyleWideFont:
        return "Click to change the font format of the \"" +
               StyleOfLinkFragment(doc, shown, argument) + "\" paragraphs";
    case rlRemoveFont:
    case rlRemoveParagraph:
    case rlRemoveRangeFont:
    case rlRemoveRangeParagraph:
        return "Click to remove direct formatting";
    case rlIncludeFont:
    case rlIncludeParagraph:
        return "Click to include this direct formatting into the default formatting of the \"" +
               StyleOfLinkFragment(doc, shown, argument) + "\" style";
    case rlScopeParagraph:
        return "Click to change the paragraph format";
    case rlFragmentParagraph:
        // Singular only for exactly one range.
        return LinkRangeCount(doc, shown, argument) == 1
                   ? "Click to change the paragraph format of the fragment"
                   : "Click to change the paragraph format of the fragments";
    case rlStyleWideParagraph:
        return "Click to change the paragraph format of the \"" +
               StyleOfLinkFragment(doc, shown, argument) + "\" paragraphs";
    case rlExpand:
        return "Click to expand fragments";
    case rlCollapse:
        return "Click to collapse fragments";
    case rlSelectRange:
        return "Click to select fragment in the document";
    case rlRangeFont:
        return "Click to change the font format of the fragment";
    case rlRangeParagraph:
        return "Click to change the paragraph format of the fragment";
    case rlSelectStyleParagraphs:
        return "Click to select the \"" + StyleOfLinkFragment(doc, shown, argument) +
               "\" paragraphs";
    case rlScopeLanguage:
        return "Click to change language";
    case rlFragmentLanguage:
        // Singular only for exactly one range; no range at all takes the plural.
        return LinkRangeCount(doc, shown, argument) == 1
                   ? "Click to change language of the fragment"
                   : "Click to change language of the fragments";
    case rlRangeLanguage:
        return "Click to change language of the fragment";
    default:
        return {};
    }
}
