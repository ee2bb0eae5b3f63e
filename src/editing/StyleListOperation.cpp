/*
 * Performs and undoes a change of the document's style sheet. On its first Redo it swaps the new
 * list in and opens a nested step. It then maps each previous style index to a new one and
 * re-styles runs of paragraphs through ApplyStyle. StyleDifferences limits re-applied formatting
 * to what the style change alters. Later calls swap the lists back and forth and replay the nested
 * step. Undo replays it before the swap, so the step always meets the list it was recorded
 * against.
 */
#include "editing/StyleListOperation.h"

#include "editing/Operation.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Style.h"

#include <algorithm>
#include <utility>

namespace {

// Target of one previous style: its index in the new list, and whether its paragraphs get the
// style applied again instead of only being renumbered.
struct TStyleMapping
{
    int32_t NewIndex { 0 };
    bool Reapply { false };
};

// ReapplyStyles is marked after KeptStyles, so an index listed in both is treated as re-applied.
enum : int8_t
{
    smDefault = -1,
    smKept = 0,
    smReapply = 1,
};

// Where each style of the previous list goes in the new one. Kept styles are found by
// name; a style that is gone takes the nearest ancestor that survives, else Normal.
// The others keep their place, less the styles dropped before them, and are applied
// again.
std::vector<TStyleMapping> MapStyles(const TStyleList& previous, const TStyleList& next,
                                     const TFormatStyleListInfo& info)
{
    std::vector<int8_t> marks(static_cast<size_t>(previous.Count()), smDefault);
    for (int32_t i : info.KeptStyles) {
        if (i >= 0 && i < previous.Count())
            marks[static_cast<size_t>(i)] = smKept;
    }
    for (int32_t i : info.ReapplyStyles) {
        if (i >= 0 && i < previous.Count())
            marks[static_cast<size_t>(i)] = smReapply;
    }
    std::vector<TStyleMapping> mapping(marks.size());
    int32_t dropped = 0;
    for (int32_t i = 0; i < previous.Count(); ++i) {
        TStyleMapping& map = mapping[static_cast<size_t>(i)];
        // An unmarked style still moves by name when its name survives. Otherwise it takes its old
        // index less the kept styles dropped before it, clamped into the new list. Example: index
        // 5 with two dropped before it goes to 3; in a new list of three styles that clamps to 2.
        if (marks[static_cast<size_t>(i)] != smKept) {
            const int32_t byName = next.IndexOfName(previous[i].Name);
            map.NewIndex = byName >= 0 ? byName : std::clamp(i - dropped, 0, next.Count() - 1);
            map.Reapply = true;
            continue;
        }
        map.NewIndex = next.IndexOfName(previous[i].Name);
        if (map.NewIndex >= 0)
            continue;
        // Only kept styles missing by name count as dropped. The first ancestor in the based-on
        // chain found by name wins, with index 0 as the fallback.
        ++dropped;
        std::vector<int32_t> chain;
        previous.GetBasedOnChain(i, chain);
        map.NewIndex = 0;
        for (int32_t ancestor : chain) {
            const int32_t found = next.IndexOfName(previous[ancestor].Name);
            if (found >= 0) {
                map.NewIndex = found;
                break;
            }
        }
    }
    return mapping;
}

// What applying the new style again changes against the previous one.
void StyleDifferences(const TStyle& previous, const TStyle& next, bool keepIndents,
                      TCharFormat& charDiff, TParFormat& parDiff)
{
    TCharFormat previousChar;
    TParFormat previousPar;
    ResolveStyleFormat(previous, &previousChar, &previousPar, 0);
    ResolveStyleFormat(next, &charDiff, &parDiff, 0);
    // The indents are read before stripping, because stripping clears values equal to the previous
    // style's, and the list case below needs them whole.
    const int32_t first = parDiff[TParAttr::FirstIndent];
    const int32_t left = parDiff[TParAttr::LeftIndent];
    StripEqualCharFormat(charDiff, previousChar);
    StripEqualParFormat(parDiff, previousPar);
    // A list style's indents came from its list: the new ones are taken as they are.
    if (previous.HasList()) {
        parDiff[TParAttr::FirstIndent] = first;
        parDiff[TParAttr::LeftIndent] = left;
    }
    // This runs last, so keeping the paragraphs' indents wins over the list case.
    if (keepIndents) {
        parDiff[TParAttr::FirstIndent] = NotSet;
        parDiff[TParAttr::LeftIndent] = NotSet;
    }
}

} // namespace

TFormatStyleListOperation::TFormatStyleListOperation(TDoc& doc,
                                                     std::unique_ptr<TFormatStyleListInfo> info)
    : TSubOperation(doc), m_info(std::move(info))
{}

TFormatStyleListOperation::~TFormatStyleListOperation() = default;

void TFormatStyleListOperation::ExchangeStyleLists()
{
    if (!m_info->NewStyles)
        return;
    // After the swap, m_info holds the list just replaced, so the same call serves both undo and
    // redo.
    std::swap(Doc.Styles, m_info->NewStyles);
    Doc.Styles->Owner = &Doc;
    m_info->NewStyles->Owner = nullptr;
    // Every paragraph's style resolves anew.
    Doc.MarkChanged(NoParagraph);
    Doc.InvalidateAllLayouts();
}

void TFormatStyleListOperation::Undo()
{
    if (m_nested)
        m_nested->Undo();
    ExchangeStyleLists();
}

void TFormatStyleListOperation::Redo()
{
    ExchangeStyleLists();
    if (m_applied) {
        if (m_nested)
            m_nested->Redo();
        return;
    }
    m_nested = std::make_unique<TOperation>(Doc, unFormatDocumentStyles);
    {
        Doc.BeginOperation(m_nested.get());
        TScopeGuard endOperation([this] { Doc.EndOperation(); });
        if (!m_info->KeptStyles.empty() || !m_info->ReapplyStyles.empty())
            RemapParagraphStyles();
        if (m_info->UpdateCurrentStyle && m_info->StyleIndex >= 0) {
            Doc.CurrentParFormat[TParAttr::Style] = m_info->StyleIndex;
            Doc.UpdateStyleFromSelection(-1);
        }
    }
    m_applied = true;
}

// Runs of paragraphs that go to one new style are re-styled together; the steps go
// into the nested step.
void TFormatStyleListOperation::RemapParagraphStyles()
{
    const TStyleList& previous = *m_info->NewStyles;
    const TStyleList& next = *Doc.Styles;
    // After Redo's exchange, NewStyles holds the previous list and Doc.Styles holds the new one.
    // Returning on an empty new list keeps every clamp's upper bound, next.Count() - 1, at 0 or
    // more.
    if (next.Count() == 0)
        return;
    const std::vector<TStyleMapping> mapping = MapStyles(previous, next, *m_info);
    const bool keepIndents = Doc.Flag(dfConvertingToManualList);

    const auto mappingOf = [&](int32_t paragraph, int32_t& oldIndex) {
        oldIndex = Doc.Par(paragraph)->Format[TParAttr::Style];
        // A paragraph style index outside the previous list is clamped into the new list and only
        // renumbered.
        if (oldIndex < 0 || oldIndex >= static_cast<int32_t>(mapping.size()))
            return TStyleMapping { std::clamp(oldIndex, 0, next.Count() - 1), false };
        return mapping[static_cast<size_t>(oldIndex)];
    };

    for (int32_t first = 0; first < Doc.ParCount();) {
        int32_t oldIndex = 0;
        const TStyleMapping map = mappingOf(first, oldIndex);
        int32_t last = first;
        // A run grows while the next paragraph has the same old index, target and reapply flag.
        // Example: paragraphs 4 to 6 with old style 2 mapped to 1 give one range and one
        // ApplyStyle call.
        while (last + 1 < Doc.ParCount()) {
            int32_t nextOld = 0;
            const TStyleMapping nextMap = mappingOf(last + 1, nextOld);
            if (nextMap.NewIndex != map.NewIndex || nextMap.Reapply != map.Reapply ||
                nextOld != oldIndex)
                break;
            ++last;
        }
        const bool reapply = map.Reapply && !m_info->KeepFormatting;
        // Runs that keep their index and need no reapplication are skipped. With KeepFormatting,
        // reapply is false, so ApplyStyle gets formatting off and sets only the style index.
        if (map.NewIndex != oldIndex || reapply) {
            TTextRange range;
            MakeRange(first, 0, last, Doc.Par(last)->Length(), range);
            const TStyle* before = previous.Find(oldIndex);
            if (map.Reapply && before) {
                TCharFormat charDiff;
                TParFormat parDiff;
                StyleDifferences(*before, next[map.NewIndex], keepIndents, charDiff, parDiff);
                Doc.ApplyStyle(nullptr, &range, map.NewIndex, reapply ? 1 : 0, &charDiff, &parDiff);
            } else {
                Doc.ApplyStyle(nullptr, &range, map.NewIndex, 0, nullptr, nullptr);
            }
        }
        first = last + 1;
    }
}
