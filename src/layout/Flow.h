#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <vector>

class TBox;
class TCompoundFragment;
class TDoc;
class TLine;
class TPage;
struct TPageCheckpoint;

// Result bits of FlowIntoBox and PlaceParagraphLines.
enum TFlowResult : uint8_t
{
    frNothingPlaced = 0x01, // the box was full before the first line
    frComplete = 0x02,      // the range has been placed completely
    frPartial = 0x04,       // the rest of the range goes to the next box
    frPageBreak = 0x08,     // hard page break, page break before, page-filling object
    frColumnBreak = 0x10,
    frSectionBreak = 0x20,
};
inline constexpr uint8_t FlowBreakBits = frPageBreak | frColumnBreak | frSectionBreak;

enum TPlacementMarkKind : uint8_t
{
    pmTextBox = 0,
    pmTable = 1,
    pmTableRow = 2,
    pmKeepChain = 3,
};

// A point the flow may have to return to: the page as it was, and the result flags
// of that moment.
struct TPlacementMark
{
    TPageCheckpoint* Checkpoint { nullptr };
    uint8_t Kind { pmTextBox };
    uint8_t Flags { 0 };
};

// The state of one FlowIntoBox call; table layout continues it for the tables it
// meets.
struct TFlowState
{
    TBox* Box { nullptr };
    TPage* Page { nullptr };
    TTextRange Range; // still to place; its start advances
    uint8_t Flags { 0 };
    std::vector<TPlacementMark> Marks;
    // The keep-with-next chain: its last paragraph (-1 when none is active), whether it
    // began at the top of the page, and its mark's index in Marks.
    int32_t KeepChainLast { -1 };
    bool KeepChainAtTop { false };
    TTextPosition KeepChainStart; // where the range started when the chain began
};

// Whether the range is what is left of a main text whose last paragraph holds neither
// text nor a mark (read from an empty file), before that paragraph's one line is placed:
// the range is empty, but the line must still stand on the page, for the caret.
bool EmptyFinalParagraphPending(const TDoc& doc, const TTextRange& range);

// Places the range, paragraph by paragraph, into box: a story area, a cell box or a
// header/footer area. On return the range's start is the first position not placed.
uint8_t FlowIntoBox(TBox* box, TTextRange& range);
// Places lines of range (normally the rest of one paragraph) into one text box.
uint8_t PlaceParagraphLines(TBox* textBox, TTextRange& range);
bool KeepsWithNext(TBox* box, int32_t paragraph);
// Adds the ranges of the notes whose references end on the line.
enum class TNoteKind
{
    Footnotes,
    Endnotes,
};
void CollectLineNoteRanges(const TLine* line, TNoteKind kind, TCompoundFragment& fragment);
// Flows the fragment's ranges into a note area one after another, deleting each once it
// is placed while others follow; frNothingPlaced, frPartial or frComplete.
uint8_t FlowNoteFragment(TBox* area, TCompoundFragment& fragment);
bool LineForcesPageBreak(const TLine* line, const TBox* box);
bool BoxIsAtPageBottom(const TBox* textBox);

// Marks of the flow state; every pushed mark is restored and dropped, or dropped.
void PushFlowMark(TFlowState& state, TPlacementMarkKind kind);
// Puts the page back as the last mark of the kind found it; the mark stays.
void RestoreToFlowMark(TFlowState& state, TPlacementMarkKind kind);
// Drops the last mark of the kind and every mark pushed after it.
void DropFlowMark(TFlowState& state, TPlacementMarkKind kind);
bool HasFlowMark(const TFlowState& state, TPlacementMarkKind kind);
// Places the rest of the range's first paragraph as text, for FlowIntoBox and table
// layout; returns whether the flow goes on with the next paragraph.
bool FlowTextParagraph(TFlowState& state);
// Starts a keep-with-next chain at the range's paragraph when it keeps with the next.
void StartKeepChain(TFlowState& state);
// The chain is kept as placed (dropped) or moved to the next page (restored, dropped).
void DropKeepChain(TFlowState& state);
void RestoreKeepChain(TFlowState& state);
