#include "dialogs/WritingTargetChoice.h"

#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/TextCounts.h"

#include <algorithm>

namespace {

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
    return { false, std::clamp(options.WritingTarget, MinWritingTarget, MaxWritingTarget),
             ValidKind(options.WritingTargetType) };
}

int32_t WholeDocumentCount(TDoc& doc, uint8_t kind)
{
    // The same per-paragraph counts the idle counting adds up for the progress, so that
    // a target starts at exactly 0.
    TTextCounts whole;
    const int32_t last = std::min(doc.StoryLast(siEndnotes), doc.ParCount() - 1);
    for (int32_t p = 0; p <= last; ++p)
        whole += doc.CountParagraphText(p, 0, doc.Par(p)->Length());
    return TWritingTarget::CountOfKind(whole, kind);
}

void ApplyWritingTargetChoice(TDoc& doc, const TWritingTargetChoice& choice,
                              TInternalOptions& options)
{
    TWritingTarget& target = doc.WritingTarget;
    if (!choice.Set) {
        target.Amount = 0;
        return;
    }
    const uint8_t kind = ValidKind(choice.Kind);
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
