#pragma once

#include "commands/FormattingComparison.h"
#include "model/Formats.h"
#include "model/TextPosition.h"
#include "panels/RevealLinks.h"
#include "panels/RevealReport.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class TCompoundFragment;
class TDoc;

// The rules of the Reveal formatting page of the Control Board, apart from its widgets:
// the page's text, the formatting comparison and the refresh (the links: RevealLinks.h).

// The scope box's two items: the caret or the selection, and the whole document (or the
// header or footer being edited).
std::string RevealScopeItemText(const TDoc& doc, int32_t item);
// The subject the page reports on (TRevealSubject).
TRevealSubject RevealSelectionKind(const TDoc& doc, bool wholeDocument);

// The page's whole text: the comparison while one runs, the note when the caret stands
// on row marks only, otherwise the direct-formatting check box and the report.
void BuildRevealText(TDoc& doc, const TRevealRequest& request, TRevealCommonFormat& common,
                     std::string& text);
std::string BuildComparisonText(TDoc& doc);

// OK: records the selection as the awaited fragment. False, with the information shown,
// when the second fragment is the first one again.
bool RecordComparisonFragment(TDoc& doc);
// Gives fragment i's formats (1 or 2) to the other fragment, as one undo step.
void ApplyComparedFormatting(TDoc& doc, int32_t from);
// Ranges kept across edits: cut to the text, ends past a paragraph's end or past the last
// paragraph brought back inside and ranges left empty dropped.
std::vector<TTextRange> ClipRangesToText(const TDoc& doc, const std::vector<TTextRange>& ranges);
// A fragment's ranges (none for a caret), and a fragment made of ranges.
std::vector<TTextRange> FragmentRanges(const TCompoundFragment& fragment);
void SetFragmentRanges(TCompoundFragment& fragment, const std::vector<TTextRange>& ranges);
// Recorded fragment 1 or 2, clipped; false when it has no range left.
bool ComparisonFragment(TDoc& doc, int32_t number, TCompoundFragment& fragment);
// The caret to the start of the fragment, centred in the view.
void GoToFragmentStart(TDoc& doc, const TCompoundFragment& fragment);

// Clips the recorded fragments to the text and drops the ranges that became empty; a
// comparison whose fragment is left without range waits for the first fragment again.
void ClipComparisonFragments(TDoc& doc);

// What the page's text is built from: a refresh that finds the same builds nothing.
// Page and line of positions do not count. The caret and the selection count only where
// the text depends on them (not for the whole-document report).
struct TRevealInputs
{
    int32_t DocSerial { -1 };
    int32_t ChangeCounter { 0 };
    int32_t Subject { 0 };
    bool WholeDocument { false };
    uint32_t PanelColour { 0 };
    uint32_t RevealFlags { 0 };
    uint8_t Categories { 0 };
    int32_t CompareState { 0 };
    int32_t EditedHeaderFooter { 0 };
    std::vector<int32_t> Positions; // selection, caret and recorded fragments
    std::set<std::string> ExpandedKeys;

    bool operator==(const TRevealInputs&) const = default;
};
TRevealInputs RevealInputsOf(const TDoc& doc, const TRevealRequest& request);

// The text the page shows and what it was built from.
class TRevealPageModel
{
public:
    // Whether the text is to be built again for these inputs.
    bool NeedsBuild(const TRevealInputs& inputs) const { return inputs != m_inputs; }
    // Whether the inputs differ from those of the text only by the document's text.
    bool OnlyTextChanged(const TRevealInputs& inputs) const;
    // Builds the text; true when it differs from the text before.
    bool Build(TDoc& doc, const TRevealRequest& request);
    // The next refresh builds the text again.
    void Forget() { m_inputs = {}; }

    const std::string& Text() const { return m_text; }
    const TRevealShown& Shown() const { return m_shown; }

private:
    TRevealInputs m_inputs;
    std::string m_text;
    TRevealShown m_shown;
};
