/*
 * Builds the text of the Reveal formatting page: either the two-fragment comparison or the
 * formatting report of the caret, selection, header, footer or whole document. Build calls
 * BuildRevealText, which picks the comparison text, the end-of-row note or the report, and then
 * records the report's fragments as link targets. The comparison keeps its state (csNone, csFirst,
 * csSecond, csResult) and the recorded ranges in doc.Panels. RecordComparisonFragment moves the
 * state forward. ClipComparisonFragments runs before each use and falls back to csFirst when a
 * recorded fragment no longer exists. RevealInputsOf collects everything the text depends on, so
 * the page model can tell when it must rebuild.
 */
#include "panels/RevealPage.h"

#include "commands/EditCommandSteps.h"
#include "editing/OperationRequests.h"
#include "foundation/HyperBoxLayout.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FormatDescriptions.h"
#include "model/HeaderFooters.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

namespace {

// Shown instead of the report when the caret or selection scope covers only end-of-row marks.
constexpr std::string_view RowMarksNote =
    "\016The formatting information is unavailable because the selected fragment in the "
    "active document contains only \"end of row\" characters.";
// Shown when the second recorded selection is the same as the first one.
constexpr std::string_view SameSelectionText =
    "Please make a selection different from the first recorded selection.";
// Button labels, written as link or plain text at the foot of the comparison texts.
constexpr std::string_view OkButton = "[    OK    ]";
constexpr std::string_view CancelButton = "[  Cancel  ]";
constexpr std::string_view CloseButton = "[  Close  ]";

// The descriptions of the comparison: measures and names kept together.
constexpr uint32_t ComparisonDescription = 14;

// The paragraph's length, used as the offset just past its last character; the index must be
// valid.
int32_t ParagraphEnd(const TDoc& doc, int32_t paragraph)
{
    return doc.Par(paragraph)->Length();
}

// Any number other than 1 gives fragment 2, so callers check for 1 or 2 first.
std::vector<TTextRange>& RecordedFragment(TDoc& doc, int32_t number)
{
    return number == 1 ? doc.Panels.RevealFragment1 : doc.Panels.RevealFragment2;
}

// --- Comparison -----------------------------------------------------------------------

struct TComparedFormats
{
    TCharFormat Char;
    TParFormat Par;
};

// What never counts in a comparison: character style and language, list, list level
// and table membership.
TComparedFormats ComparedFormatsOf(TDoc& doc, const TCompoundFragment& fragment)
{
    // The excluded fields are forced to NotSet, so they never count as a difference and are passed
    // unset when the formats are applied to the other fragment.
    TComparedFormats formats;
    doc.GetCommonCharFormat(fragment, formats.Char);
    doc.GetCommonParFormat(fragment, formats.Par);
    formats.Char[TCharAttr::CharStyle] = NotSet;
    formats.Char[TCharAttr::Language] = NotSet;
    formats.Par[TParAttr::List] = NotSet;
    formats.Par[TParAttr::ListLevel] = NotSet;
    formats.Par[TParAttr::InTable] = NotSet;
    return formats;
}

// Whether the fragment has differently formatted parts: a field that counts is mixed.
bool HasMixedParts(const TComparedFormats& formats)
{
    // Skips the fields ComparedFormatsOf cleared; they are always NotSet and would otherwise make
    // every fragment look mixed.
    for (int i = 0; i < TCharFormat::Count; ++i)
        if (i != static_cast<int>(TCharAttr::CharStyle) &&
            i != static_cast<int>(TCharAttr::Language) && formats.Char[i] == NotSet)
            return true;
    for (int i = 0; i < TParFormat::Count; ++i)
        if (i != static_cast<int>(TParAttr::List) && i != static_cast<int>(TParAttr::ListLevel) &&
            i != static_cast<int>(TParAttr::InTable) && formats.Par[i] == NotSet)
            return true;
    return false;
}

std::string FragmentNumberText(int32_t number)
{
    // Label of a link that selects fragment #number.
    return "fragment\240\v#" + std::to_string(number) + "\v";
}

std::string StyleNameAt(const TDoc& doc, int32_t style)
{
    // Empty when the document has no style list or no style with that index.
    const TStyle* found = doc.Styles ? doc.Styles->Find(style) : nullptr;
    return found ? HyperBoxPlainText(found->Name) : std::string();
}

// "The fragment #i is formatted with ..." and its Apply link; empty when fragment i has
// nothing the other lacks.
std::string DifferenceText(const TDoc& doc, int32_t number, const TComparedFormats& own,
                           const TComparedFormats& other)
{
    // Keeps only the fields that differ from the other fragment. For example, own bold 12 pt
    // against other bold 10 pt leaves just the size.
    TCharFormat charDiff = own.Char;
    StripEqualCharFormat(charDiff, other.Char);
    TParFormat parDiff = own.Par;
    StripEqualParFormat(parDiff, other.Par);
    // The paragraph style is reported separately, as a style-name link, so it is removed from the
    // description.
    parDiff[TParAttr::Style] = NotSet;
    const std::string charText = HyperBoxPlainText(
        DescribeFormat(charDiff, UnsetParFormat(), ", ", ComparisonDescription, &doc));
    const std::string parText = HyperBoxPlainText(
        DescribeFormat(UnsetCharFormat(), parDiff, ", ", ComparisonDescription, &doc));
    // The style is named only when it is set and differs from the other fragment's style.
    const int32_t style = own.Par[TParAttr::Style];
    const std::string styleName =
        style != NotSet && style != other.Par[TParAttr::Style] ? StyleNameAt(doc, style) : "";
    // Nothing differs in this direction, so the caller adds no section for this fragment.
    if (charText.empty() && parText.empty() && styleName.empty())
        return {};
    std::vector<std::string> parts;
    if (!charText.empty())
        parts.push_back(MakeHyperBoxLink(rlFragmentFont, number, charText));
    if (!parText.empty())
        parts.push_back(MakeHyperBoxLink(rlFragmentParagraph, number, parText));
    if (!styleName.empty())
        parts.push_back(MakeHyperBoxLink(rlChooseStyle, number, "the \"" + styleName + "\" style"));
    // Every part is a link that carries the fragment number. The Apply link names the other
    // fragment, 3 - number, so 1 gives 2 and 2 gives 1.
    std::string text =
        "\r\rThe " +
        MakeHyperBoxLink(rlSelectFragment, number, "fragment \v#" + std::to_string(number) + "\v") +
        " is formatted with ";
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i ? ", " : "") + parts[i];
    text += ".\024\r\r" +
            MakeHyperBoxLink(rl::CompareApply, number,
                 "\vApply the above formatting to the fragment #" + std::to_string(3 - number) +
                     ".\v") +
            "\024";
    return text;
}

// For csFirst, asks for the first fragment. For any other state, asks for the second fragment and
// links the recorded first one.
std::string WaitingText(TDoc& doc, int32_t state)
{
    std::string text;
    if (state == csFirst) {
        text = "\rPlease select the \vfirst fragment\v in the document whose formatting you "
               "would like to compare, then click the \vOK\v button below.";
    } else {
        text = "\rThe " + MakeHyperBoxLink(rlSelectFragment, 1, "first selection fragment") +
               " has been recorded.\r\rPlease select the \vsecond fragment\v in the document "
               "whose formatting you would like to compare to the previously selected "
               "fragment, then click the \vOK\v button below.";
    }
    text += "\r\rOr click the \vCancel\v button below to cancel comparing formatting.\r\r\r"
            "\025\r\v";
    // OK is a link only while a selection exists that is not made of row marks alone; otherwise it
    // is plain, unclickable text.
    if (doc.HasSelection() && !doc.IsOnRowMarksOnly())
        text += MakeHyperBoxLink(rl::CompareOk, OkButton);
    else
        text += "\016" + std::string(OkButton) + "\016";
    text += "       " + MakeHyperBoxLink(rl::CompareCancel, CancelButton) + "\025\v\r\r";
    return text;
}

// Any recorded fragment that no longer exists sends the text back to the waiting prompt. Clipping
// inside ComparisonFragment has already reset the state to csFirst.
std::string ResultText(TDoc& doc)
{
    TPooledFragment first { NewFragment() };
    TPooledFragment second { NewFragment() };
    if (!ComparisonFragment(doc, 1, *first) || !ComparisonFragment(doc, 2, *second))
        return WaitingText(doc, doc.Panels.RevealCompareState);
    const std::array<TComparedFormats, 2> formats { ComparedFormatsOf(doc, *first),
                                                    ComparedFormatsOf(doc, *second) };
    std::string text;
    // Identical only when both the character and the paragraph formats match. Otherwise each
    // fragment's own differences are listed, and both sections can appear.
    if (CharFormatsEqual(formats[0].Char, formats[1].Char) &&
        SameParaFormat(formats[0].Par, formats[1].Par)) {
        text = "\rThe selected " + MakeHyperBoxLink(rlSelectFragment, 1, FragmentNumberText(1)) + " and " +
               MakeHyperBoxLink(rlSelectFragment, 2, FragmentNumberText(2)) + " are identically formatted.";
    } else {
        text = "\r\vFormatting differences:\v";
        text += DifferenceText(doc, 1, formats[0], formats[1]);
        text += DifferenceText(doc, 2, formats[1], formats[0]);
    }
    // The mixed-parts notes are added whether or not the fragments matched.
    const bool mixed1 = HasMixedParts(formats[0]);
    const bool mixed2 = HasMixedParts(formats[1]);
    if (mixed1 && mixed2) {
        text += "\r\rNote that both selected fragments include differently formatted "
                "subfragments.";
    } else if (mixed1 || mixed2) {
        // Exactly one fragment is mixed here, and the note links to that one.
        const int32_t number = mixed1 ? 1 : 2;
        text += "\r\rNote that the selected " +
                MakeHyperBoxLink(rlSelectFragment, number, FragmentNumberText(number)) +
                " includes differently formatted subfragments.";
    }
    // Close uses the same action as Cancel.
    text += "\025\r\r\r\r\v" + MakeHyperBoxLink(rl::CompareCancel, CloseButton) + "\v\025\r\r";
    return text;
}

} // namespace

// --- Ranges kept across edits ---------------------------------------------------------

// The ranges cut to the text: ends past a paragraph's end or past the last paragraph
// come back inside; ranges left empty are dropped.
std::vector<TTextRange> ClipRangesToText(const TDoc& doc, const std::vector<TTextRange>& ranges)
{
    // Each position is clamped into the text. With the last paragraph at index 4, (7,3) becomes
    // (4, the length of paragraph 4). With paragraph 2 ten long, (2,999) becomes (2,10). A
    // negative paragraph becomes 0.
    std::vector<TTextRange> clipped;
    const int32_t last = doc.ParCount() - 1;
    auto clip = [&](TTextPosition& position) {
        if (position.Paragraph > last) {
            position.Paragraph = last;
            position.Offset = ParagraphEnd(doc, last);
        }
        position.Paragraph = std::max(position.Paragraph, 0);
        position.Offset = std::clamp(position.Offset, 0, ParagraphEnd(doc, position.Paragraph));
    };
    for (TTextRange range : ranges) {
        // An empty document drops every range. A range that starts past the last paragraph is
        // dropped rather than collapsed onto the end.
        if (last < 0 || range.Start.Paragraph > last)
            continue;
        clip(range.Start);
        clip(range.End);
        // Only ranges that still run forward are kept; collapsed or reversed ones are dropped.
        if (ComparePositions(range.Start, range.End) < 0)
            clipped.push_back(range);
    }
    return clipped;
}

// A caret-only fragment gives no ranges, so a bare caret is never recorded as a fragment.
std::vector<TTextRange> FragmentRanges(const TCompoundFragment& fragment)
{
    if (IsCaretOnly(fragment))
        return {};
    std::vector<TTextRange> ranges;
    for (int32_t i = 0; i < fragment.Count(); ++i)
        ranges.push_back(fragment.Item(i));
    return ranges;
}

void SetFragmentRanges(TCompoundFragment& fragment, const std::vector<TTextRange>& ranges)
{
    // Replaces whatever the fragment held with exactly the given ranges.
    fragment.Clear();
    fragment.SetCount(static_cast<int32_t>(ranges.size()));
    for (size_t i = 0; i < ranges.size(); ++i)
        fragment.Item(static_cast<int32_t>(i)) = ranges[i];
}

// Recorded fragment 1 or 2, clipped; false when it has no range left.
bool ComparisonFragment(TDoc& doc, int32_t number, TCompoundFragment& fragment)
{
    if (number != 1 && number != 2)
        return false;
    // Clipping first may also reset the comparison state. The fragment is filled only when true is
    // returned.
    ClipComparisonFragments(doc);
    const std::vector<TTextRange>& ranges = RecordedFragment(doc, number);
    if (ranges.empty())
        return false;
    SetFragmentRanges(fragment, ranges);
    return true;
}

// The caret to the start of the fragment, centred in the view.
void GoToFragmentStart(TDoc& doc, const TCompoundFragment& fragment)
{
    // Needs at least one item in the fragment.
    const TTextPosition start = fragment.Item(0).Start;
    doc.SetCursorPos(start.Paragraph, start.Offset, INT_MAX, 0);
    doc.ScrollCaretIntoView(TDoc::svCentre);
}

// --- Scope ----------------------------------------------------------------------------

namespace {

// Whether the edited header or footer is a header.
bool EditingHeader(const TDoc& doc)
{
    // Finds the section that owns the edited header or footer; if no section has it, the result is
    // a header.
    for (const auto& section : doc.Sections) {
        const int slot = FindOwnHeaderFooterSlot(*section, doc.EditedHeaderFooter);
        if (slot >= 0)
            return IsHeaderSlot(slot);
    }
    return true;
}

} // namespace

TRevealSubject RevealSelectionKind(const TDoc& doc, bool wholeDocument)
{
    // In whole-document mode the scope is the header or footer being edited, if any, and otherwise
    // the document.
    if (wholeDocument) {
        if (!doc.EditedHeaderFooter)
            return rsDocument;
        return EditingHeader(doc) ? rsHeader : rsFooter;
    }
    return doc.HasSelection() ? rsSelection : rsCaret;
}

std::string RevealScopeItemText(const TDoc& doc, int32_t item)
{
    // Item 0 is the caret or selection entry; any other item is the whole-scope entry.
    if (item == 0)
        return doc.HasSelection() ? "of current selection" : "at current cursor position";
    switch (RevealSelectionKind(doc, true)) {
    case rsHeader:
        return "of active header";
    case rsFooter:
        return "of active footer";
    default:
        return "of whole document";
    }
}

// --- Texts ----------------------------------------------------------------------------

void BuildRevealText(TDoc& doc, const TRevealRequest& request, TRevealCommonFormat& common,
                     std::string& text)
{
    // The comparison replaces the report while it runs, and common is left as it was.
    if (doc.Panels.RevealCompareState != csNone) {
        text = BuildComparisonText(doc);
        return;
    }
    // The end-of-row note applies only to the caret and selection scopes.
    if (!request.WholeDocument && (request.Subject == rsCaret || request.Subject == rsSelection) &&
        doc.IsOnRowMarksOnly()) {
        text = RowMarksNote;
        return;
    }
    BuildRevealReport(doc, request, common, text);
    // The report's link arguments index its fragments; the page keeps them as ranges in
    // the document, which its links clip to the text at use.
    doc.Panels.RevealLinkFragments.clear();
    for (const auto& fragment : common.Fragments)
        AddRevealLinkFragment(doc, *fragment);
}

std::string BuildComparisonText(TDoc& doc)
{
    // Clipping first means a fragment that has disappeared brings back the first prompt.
    ClipComparisonFragments(doc);
    const int32_t state = doc.Panels.RevealCompareState;
    if (state == csResult)
        return ResultText(doc);
    return WaitingText(doc, state);
}

// --- Comparison -----------------------------------------------------------------------

void ClipComparisonFragments(TDoc& doc)
{
    TPanelViewState& view = doc.Panels;
    view.RevealFragment1 = ClipRangesToText(doc, view.RevealFragment1);
    view.RevealFragment2 = ClipRangesToText(doc, view.RevealFragment2);
    // csSecond and later need fragment 1, and csResult also needs fragment 2. Losing either one
    // restarts at csFirst.
    const bool lostFirst = view.RevealCompareState >= csSecond && view.RevealFragment1.empty();
    const bool lostSecond = view.RevealCompareState == csResult && view.RevealFragment2.empty();
    if (lostFirst || lostSecond)
        view.RevealCompareState = csFirst;
}

// Works only in csFirst or csSecond with a selection. A second selection equal to the first is
// refused with a message, and the state stays as it was. On success the selection is stored, the
// caret moves to its start and the state advances by one.
bool RecordComparisonFragment(TDoc& doc)
{
    ClipComparisonFragments(doc);
    TPanelViewState& view = doc.Panels;
    const int32_t state = view.RevealCompareState;
    if ((state != csFirst && state != csSecond) || !doc.HasSelection())
        return false;
    // The ranges are taken before SetCursorPos removes the selection.
    std::vector<TTextRange> selection = FragmentRanges(*doc.Selection);
    if (state == csSecond) {
        TPooledFragment first { NewFragment() };
        SetFragmentRanges(*first, view.RevealFragment1);
        if (doc.SameSelection(*first, *doc.Selection)) {
            ShowInformation(std::string(SameSelectionText));
            return false;
        }
    }
    RecordedFragment(doc, state) = std::move(selection);
    const TTextPosition start = doc.Selection->Item(0).Start;
    doc.SetCursorPos(start.Paragraph, start.Offset, INT_MAX, TDoc::scRemoveSelection);
    view.RevealCompareState = state + 1;
    return true;
}

// Works only while the result is shown and both fragments still exist. It copies the source's
// compared formats onto the other fragment.
void ApplyComparedFormatting(TDoc& doc, int32_t from)
{
    if (doc.Panels.RevealCompareState != csResult || (from != 1 && from != 2))
        return;
    TPooledFragment source { NewFragment() };
    TPooledFragment target { NewFragment() };
    if (!ComparisonFragment(doc, from, *source) || !ComparisonFragment(doc, 3 - from, *target))
        return;
    const TComparedFormats formats = ComparedFormatsOf(doc, *source);
    // The stamp taken before the two requests lets NameStepsAsOne undo them as one named step.
    const int32_t stamp = doc.GetUndoStamp();
    doc.Perform(TFormatFontRequest { .Fragment = target.get(), .Format = formats.Char });
    doc.Perform(TFormatParagraphsRequest { .Fragment = target.get(), .Format = formats.Par });
    NameStepsAsOne(doc, stamp, unPasteAllFormatting);
    GoToFragmentStart(doc, *target);
}

// --- Refresh --------------------------------------------------------------------------

namespace {

// Writes the range count, then four numbers per range. The count keeps different lists from
// flattening to the same sequence: one range (2,0)-(2,5) gives 1,2,0,2,5.
void AddPositions(std::vector<int32_t>& positions, const std::vector<TTextRange>& ranges)
{
    positions.push_back(static_cast<int32_t>(ranges.size()));
    for (const TTextRange& range : ranges)
        positions.insert(positions.end(), { range.Start.Paragraph, range.Start.Offset,
                                            range.End.Paragraph, range.End.Offset });
}

} // namespace

TRevealInputs RevealInputsOf(const TDoc& doc, const TRevealRequest& request)
{
    const TPanelViewState& view = doc.Panels;
    TRevealInputs inputs;
    inputs.DocSerial = doc.SerialNumber;
    inputs.ChangeCounter = doc.ChangeCounter;
    inputs.Subject = request.Subject;
    inputs.WholeDocument = request.WholeDocument;
    inputs.PanelColour = request.PanelColour;
    // Only the two Reveal flags among the internal options affect the text.
    inputs.RevealFlags = GetOptions().Internal.Flags &
                         (TInternalOptions::ifRevealDirect | TInternalOptions::ifRevealForDoc);
    inputs.Categories = GetOptions().Internal.RevealCategories;
    inputs.CompareState = view.RevealCompareState;
    inputs.EditedHeaderFooter = doc.EditedHeaderFooter ? doc.EditedHeaderFooter->Id : 0;
    // The selection and caret count only for the caret or selection scope, or while comparing,
    // where they decide whether OK is a link. Otherwise moving the caret in whole-document mode
    // does not trigger a rebuild.
    if (!request.WholeDocument || view.RevealCompareState != csNone) {
        AddPositions(inputs.Positions, FragmentRanges(*doc.Selection));
        inputs.Positions.insert(inputs.Positions.end(), { doc.Caret.Paragraph, doc.Caret.Offset });
    }
    AddPositions(inputs.Positions, view.RevealFragment1);
    AddPositions(inputs.Positions, view.RevealFragment2);
    inputs.ExpandedKeys = view.RevealExpandedKeys;
    return inputs;
}

// True when every input matches the stored ones except the change counter, which must differ,
// meaning the document was edited while nothing else the text depends on moved.
bool TRevealPageModel::OnlyTextChanged(const TRevealInputs& inputs) const
{
    TRevealInputs same = inputs;
    same.ChangeCounter = m_inputs.ChangeCounter;
    return same == m_inputs && inputs.ChangeCounter != m_inputs.ChangeCounter;
}

// The inputs and shown data are refreshed on every call; true is returned only when the text
// itself changed.
bool TRevealPageModel::Build(TDoc& doc, const TRevealRequest& request)
{
    std::string text;
    BuildRevealText(doc, request, m_shown.Common, text);
    // Clipping may have changed the comparison: the inputs are read after the build.
    m_inputs = RevealInputsOf(doc, request);
    m_shown.Comparison = doc.Panels.RevealCompareState != csNone;
    // Style names as they were when the text was built, so style indexes in links can still be
    // named later.
    m_shown.StyleNames.clear();
    if (doc.Styles)
        for (int32_t i = 0; i < doc.Styles->Count(); ++i)
            m_shown.StyleNames.push_back((*doc.Styles)[i].Name);
    m_shown.UnusedStyles.clear();
    // Unused styles come only from the report; during a comparison the list stays empty.
    if (!m_shown.Comparison)
        for (const TStyleName& style : m_shown.Common.UnusedStyles)
            m_shown.UnusedStyles.push_back(style.Index);
    if (text == m_text)
        return false;
    m_text = std::move(text);
    return true;
}
