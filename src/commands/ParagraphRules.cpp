/*
 * Decides whether each paragraph and list command is enabled for the active document, returning
 * false and, where one applies, recording a reason through TEnableTest::Fail. ParagraphRule is the
 * entry point: it checks for a document and row marks, answers the Format Brush commands from a
 * table, and hands the list, bullet, number-size and Styles-page commands each to one helper by
 * command id. The helpers read the document's current list, paragraph format and styles, and the
 * Lists and Styles pages through the panel services.
 */
#include "commands/EnablingRules.h"
#include "commands/PanelServices.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"
#include "model/ListSupport.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>

namespace {

// Paragraph commands whose only condition is that the Format Brush is off.
constexpr int32_t BrushCommands[] = {
    9020, 9100, 9120, 9140, 9160, 9170, 9235, 9240, 9243, 9246, 9250,
    9251, 9255, 9256, 9260, 9280, 9300, 9310, 9315, 9320, 9321, 9322,
};

// The or-expression reaches Fail only when there is no current list, so drNoAutomaticList is
// recorded only then.
bool NeedsCurrentList(const TEnableTest& test)
{
    return CurrentList(*test.Doc) || test.Fail(drNoAutomaticList);
}

// The list selected on the Control Board's Lists page, or nullptr.
TAutoList* ListsPageSelection(const TDoc& doc)
{
    const TPanelServices& panels = GetPanelServices();
    if (!panels.HasListsPage())
        return nullptr;
    // Ids of zero or below count as no selection and are never looked up.
    const int32_t id = panels.SelectedList();
    return id > 0 ? doc.ListById(id) : nullptr;
}

// 9330-9335 but 9332: a list must be selected on the Lists page.
bool ListsPageRule(const TEnableTest& test)
{
    TDoc& doc = *test.Doc;
    TAutoList* list = ListsPageSelection(doc);
    if (!list)
        return test.Fail(drNoListHighlighted);
    // 9333 is refused when the selection already lies in the highlighted list; 9331 when the
    // current paragraph format already names that list.
    if (test.Id == 9333 && doc.SelectionInList(*list, NotSet))
        return test.Fail(drListAllSelected);
    if (test.Id == 9331 && doc.CurrentParFormat[TParAttr::List] == list->Id)
        return test.Fail(drAlreadyInList);
    return true;
}

// 9340-9343: some selected list paragraph can move a level up (promote) or down, and
// a style that numbers its list has a sibling style for the new level.
bool ListLevelShiftRule(const TEnableTest& test, bool promote)
{
    const TDoc& doc = *test.Doc;
    // Fail is called here only to record the default reason; its result is dropped and the rule
    // goes on to look for a paragraph that allows the shift.
    test.Fail(promote ? drNoLevelToPromote : drNoLevelToDemote);
    const int32_t step = promote ? -1 : 1;
    for (const TParagraphSpan& span : SelectedParagraphSpans(doc)) {
        for (int32_t p = span.First; p <= span.Last; ++p) {
            const TPar& par = *doc.Par(p);
            if (!ListOfParagraph(doc, p))
                continue;
            // The stored level is clamped into 0..ListLevelCount-1 first, so a paragraph at level
            // 0 is skipped when promoting and one at the last level when demoting.
            const int32_t level =
                std::clamp(par.Format[TParAttr::ListLevel], 0, ListLevelCount - 1);
            if (promote ? level <= 0 : level >= ListLevelCount - 1)
                continue;
            const TStyle* style =
                doc.Styles ? doc.Styles->Find(par.Format[TParAttr::Style]) : nullptr;
            // A paragraph whose list is not set by its style can always shift, so the command is
            // enabled at once.
            if (!style || !style->HasList())
                return true;
            // The sibling is looked up from the style's own list and level, not the paragraph's: a
            // style at level 2 being promoted needs a list style at level 1 of the same list.
            // Without it drNoStyleForLevel is recorded and the search goes on with the next
            // paragraph.
            if (doc.Styles->IndexOfListStyle(style->ParDiffs[TParAttr::List],
                                             style->ParDiffs[TParAttr::ListLevel] + step) >= 0)
                return true;
            test.Fail(drNoStyleForLevel);
        }
    }
    return false;
}

// 9350 (continue the list above) and 9351 (resume an earlier list).
bool ListNumberingRule(const TEnableTest& test)
{
    TDoc& doc = *test.Doc;
    TAutoList* list = CurrentList(doc);
    if (!list)
        return test.Fail(drNoAutomaticList);
    if (doc.ListUsedByStyle(*list))
        return test.Fail(drStyleControlledList);
    const bool sameList = test.Id == 9350;
    // The reason recorded here is the answer when no level is numbered or no earlier list is
    // found.
    test.Fail(sameList ? drListBeginning : drNoListToResume);
    bool numbered = false;
    // Levels are scanned from the deepest one in use down to 0, and the scan stops at the first
    // numbered level.
    for (int32_t level = list->LevelsInUse() - 1; level >= 0 && !numbered; --level)
        numbered = list->LevelIsNumbered(level);
    if (!numbered)
        return false;
    const auto isSameList = [list](const TAutoList& other) { return &other == list; };
    // 9350 looks before the selection for this very list, compared by address; 9351 for another
    // list that OtherListOfSameKind accepts.
    const TAutoList* found = sameList ? FindListBeforeSelection(doc, isSameList)
                                      : FindListBeforeSelection(doc, OtherListOfSameKind(*list));
    return found != nullptr;
}

// 9530-9532: the current level is a bullet; 9532 a picture bullet.
bool BulletRule(const TEnableTest& test)
{
    const TDoc& doc = *test.Doc;
    const bool picture = test.Id == 9532;
    const TAutoList* list = CurrentList(doc);
    const int32_t level = doc.CurrentParFormat[TParAttr::ListLevel];
    // A NotSet level, as with mixed levels in the selection, or no current list leaves no level
    // record, so neither bullet command is enabled.
    const TListLevel* record = list && level != NotSet ? list->Level(level) : nullptr;
    // Bullet kinds occupy the numbering types from FirstBulletType up to but not including
    // NoNumberingType.
    const bool bullet = record && record->NumberingType >= FirstBulletType &&
                        record->NumberingType < NoNumberingType;
    if (bullet && (!picture || record->PictureBullet))
        return true;
    return test.Fail(picture ? drNoPictureBullet : drNoBulletedList);
}

// 9601-9620: a style highlighted on the Styles page. Without one the answer is false
// with no reason to show.
bool StylesPageRule(const TEnableTest& test)
{
    const TDoc& doc = *test.Doc;
    const TPanelServices& panels = GetPanelServices();
    const int32_t index = panels.HighlightedStyle();
    // A negative index means nothing is highlighted; no reason is recorded then.
    if (index < 0)
        return false;
    // 9620 needs at least one paragraph in the highlighted style; 9610 is refused for a style
    // whose BuiltInType is 0.
    if (test.Id == 9620 && panels.CountHighlightedStyleParagraphs() <= 0)
        return test.Fail(drNoStyleParagraphs);
    if (test.Id == 9610) {
        const TStyle* style = doc.Styles ? doc.Styles->Find(index) : nullptr;
        if (style && style->BuiltInType == 0)
            return test.Fail(drDefaultStyle);
    }
    return true;
}

bool StepNumberSizeRule(const TEnableTest& test)
{
    // 9370 and 9372 shrink, 9371 and 9373 grow; the first pair speaks of bullets.
    const bool grow = test.Id == 9371 || test.Id == 9373;
    bool possible = false;
    // StepListNumberSize is asked with the direction and reports through possible whether the size
    // can still change that way.
    test.Doc->StepListNumberSize(grow, possible, false);
    if (possible)
        return true;
    static constexpr TDisabledReason reasons[] = { drBulletTooSmall, drBulletTooBig,
                                                   drNumberTooSmall, drNumberTooBig };
    // The reason table is indexed by Id - 9370, so 9372 gives index 2, drNumberTooSmall; only ids
    // 9370 to 9373 reach this rule.
    return test.Fail(reasons[test.Id - 9370]);
}

} // namespace

bool ParagraphRule(TEnableTest& test)
{
    if (!test.NeedsDocument())
        return false;
    const int32_t id = test.Id;
    // 9600 and 9625 skip the row-mark check, and having no case below they are enabled whenever a
    // document exists.
    if (id != 9600 && id != 9625 && !test.NotOnRowMarks())
        return false;
    // Commands in the brush table need nothing more and are answered before the switch.
    if (std::find(std::begin(BrushCommands), std::end(BrushCommands), id) !=
        std::end(BrushCommands))
        return test.NotBrush();
    switch (id) {
    case 9040:
        // 9040 needs the brush off and a copied paragraph format; the reason is recorded only when
        // the brush test passes and the clipboard is empty.
        return test.NotBrush() && (ParFormatClipboard().Present || test.Fail(drNoParaFormatCopied));
    case 9330:
    case 9331:
    case 9333:
    case 9334:
    case 9335:
        return ListsPageRule(test);
    case 9332:
        // 9332 needs only the Lists page itself, not a selected list.
        return GetPanelServices().HasListsPage();
    case 9340:
    case 9342:
        return ListLevelShiftRule(test, true);
    case 9341:
    case 9343:
        return ListLevelShiftRule(test, false);
    case 9350:
    case 9351:
        return ListNumberingRule(test);
    case 9370:
    case 9371:
    case 9372:
    case 9373:
        return StepNumberSizeRule(test);
    case 9530:
    case 9531:
    case 9532:
        return BulletRule(test);
    case 9380:
    case 9381:
    case 9560:
    case 9561:
    case 9562:
    case 9563:
        return NeedsCurrentList(test);
    case 9564:
    case 9565:
        // 9564 and 9565 also refuse a selection whose paragraphs have different list levels, which
        // shows as NotSet.
        return NeedsCurrentList(test) &&
               (test.Doc->CurrentParFormat[TParAttr::ListLevel] != NotSet ||
                test.Fail(drMixedListLevels));
    case 9601:
    case 9609:
    case 9610:
    case 9615:
    case 9620:
        return StylesPageRule(test);
    default:
        return true;
    }
}
