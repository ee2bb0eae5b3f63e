/*
 * Works out what the Writing Target dialog starts with and writes an accepted choice into the
 * document and the options, without any widgets. The initial choice comes from the document's own
 * target when one is set, otherwise from the options. Applying a choice resets the progress and
 * the start count only for a new target or a changed kind, and then starts a new count pass.
 */
#include "dialogs/WritingTargetChoice.h"

#include "editing/DocStatistics.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/TextCounts.h"

#include <algorithm>

namespace {

// Any kind outside the range, from the settings or from the list, is moved to the nearer end of
// it.
uint8_t ValidKind(int32_t kind)
{
    return static_cast<uint8_t>(
        std::clamp<int32_t>(kind, TWritingTarget::wtCharsWithoutSpaces, TWritingTarget::wtWords));
}

} // namespace

TWritingTargetChoice InitialWritingTargetChoice(const TDoc* doc, const TInternalOptions& options)
{
    if (doc && doc->WritingTarget.IsSet())
        return { true, doc->WritingTarget.Amount, ValidKind(doc->WritingTarget.Kind) };
    // Only the values from the options are clamped, e.g. 5 becomes 10 and 2000000 becomes 1000000.
    return { false, std::clamp(options.WritingTarget, MinWritingTarget, MaxWritingTarget),
             ValidKind(options.WritingTargetType) };
}

int32_t WholeDocumentCount(TDoc& doc, uint8_t kind)
{
    // The same counts the idle counting takes for the progress, so that a target starts
    // at exactly 0.
    return TWritingTarget::CountOfKind(CountWholeText(doc), kind);
}

void ApplyWritingTargetChoice(TDoc& doc, const TWritingTargetChoice& choice,
                              TInternalOptions& options)
{
    TWritingTarget& target = doc.WritingTarget;
    if (!choice.Set) {
        // Only the amount is cleared; the kind, the start count and the progress are left as they
        // were.
        target.Amount = 0;
        return;
    }
    const uint8_t kind = ValidKind(choice.Kind);
    // Changing only the amount keeps StartCount, so the progress already made still counts.
    if (!target.IsSet() || target.Kind != kind) {
        target.Progress = 0;
        target.StartCount = WholeDocumentCount(doc, kind);
    }
    target.Amount = choice.Amount;
    target.Kind = kind;
    options.WritingTarget = choice.Amount;
    options.WritingTargetType = kind;
    doc.CountCursor = TDoc::NewCountPass;
}
