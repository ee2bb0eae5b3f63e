#include "commands/CommandManager.h"
#include "commands/FormatBrush.h"
#include "commands/ValueCommandActions.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "editing/StyleListOperation.h"
#include "editing/SubOperation.h"
#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/FontManager.h"
#include "model/FormatDescriptions.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The optional message that asks whether to add an unknown style.
constexpr int32_t omAddUnknownStyle = 9;

// The new style of the name: the formats of the selection, based on the current
// paragraph's style.
std::unique_ptr<TStyle> StyleFromSelection(TDoc& doc, TStyleList& list, const std::string& name)
{
    const int32_t current = doc.CurrentParFormat[TParAttr::Style];
    const bool mixed = current == NotSet || current < 0 || current >= list.Count();
    auto style = std::make_unique<TStyle>(&list);
    style->Name = name;
    style->DisplayName = name;
    style->BasedOn = mixed ? 0 : current;
    style->CharDiffs = doc.CurrentCharFormat;
    style->ParDiffs = doc.CurrentParFormat;
    style->ParDiffs[TParAttr::InTable] = NotSet;
    // A style that is its own successor (or a mixed one) hands the succession to the new
    // style; otherwise the new one continues as the current style does.
    if (mixed || list[current].NextStyle == current || list[current].NextStyle < 0)
        style->NextStyle = list.Count();
    else
        style->NextStyle = list[current].NextStyle;
    return style;
}

// Whether a paragraph outside the selection, of a style that carries no list, uses the
// list: then the list is that paragraph's own, not the selection's.
bool ListUsedElsewhere(const TDoc& doc, const TStyleList& styles, int32_t listId)
{
    const std::vector<TTextRange> selected = SelectedRangesOrCaret(doc);
    auto isSelected = [&selected](int32_t paragraph) {
        return std::any_of(selected.begin(), selected.end(), [paragraph](const TTextRange& r) {
            return paragraph >= r.Start.Paragraph && paragraph <= LastCoveredParagraph(r);
        });
    };
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        const TParFormat& format = doc.Par(p)->Format;
        if (format[TParAttr::List] != listId || isSelected(p))
            continue;
        const int32_t style = format[TParAttr::Style];
        if (style < 0 || style >= styles.Count() || !styles[style].HasList())
            return true;
    }
    return false;
}

// A new style takes the selection's list; when paragraphs elsewhere number with it, the
// style gets a copy of its own, so that applying the style later does not join them.
void GiveStyleItsOwnList(TDoc& doc, const TStyleList& styles, TStyle& style)
{
    const int32_t listId = style.ParDiffs[TParAttr::List];
    if (listId == NotSet || listId <= 0)
        return;
    const TAutoList* list = doc.ListById(listId);
    if (!list || !ListUsedElsewhere(doc, styles, listId))
        return;
    auto copy = std::make_unique<TAutoList>();
    copy->AssignToDoc(*list, doc);
    style.ParDiffs[TParAttr::List] = doc.ListTable.Add(std::move(copy));
}

// Finds the style of the name for the change record, or makes it when the user agrees.
// False when nothing is to be applied.
bool ResolveStyleName(TDoc& doc, const std::string& name, TFormatStyleListInfo& info)
{
    if (!doc.Styles)
        return false;
    const TStyleList& styles = *doc.Styles;
    int32_t index = styles.IndexOfDisplayName(name);
    if (index < 0)
        index = styles.IndexOfName(name);
    if (index >= 0) {
        info.StyleIndex = index;
        return true;
    }
    if (name.empty()) {
        if (info.StyleIndex != -1)
            ShowInformation("Style name cannot be blank.");
        return false;
    }
    const std::string question = "Style with name \"" + StyleNameToUtf8(name) +
                                 "\" is absent from the document style list.\rAdd as new style "
                                 "to the document style list using the formatting of the "
                                 "selected text?";
    if (MessageDialogOptional(question, mtConfirm, omAddUnknownStyle) != mrYes)
        return false;
    auto list = std::make_unique<TStyleList>(&doc);
    list->Assign(styles);
    std::unique_ptr<TStyle> style = StyleFromSelection(doc, *list, name);
    GiveStyleItsOwnList(doc, styles, *style);
    info.StyleIndex = list->Add(std::move(style));
    GetStyleManager().IdentifyBuiltInStyles(*list);
    info.NewStyles = std::move(list);
    RequestMainFormUpdate();
    return true;
}

// The outline level of a paragraph, for grouping.
int32_t LevelOf(const TDoc& doc, int32_t paragraph)
{
    return doc.Par(paragraph)->Format[TParAttr::OutlineLevel];
}

int32_t StyleOf(const TDoc& doc, int32_t paragraph)
{
    return doc.Par(paragraph)->Format[TParAttr::Style];
}

// Consecutive paragraphs of one style and one level form a run; each run not at the level
// gets it.
void SetOutlineLevelOfRuns(TDoc& doc, const TTextRange& range, int32_t level)
{
    const int32_t last = std::min(LastCoveredParagraph(range), doc.ParCount() - 1);
    int32_t p = std::max(range.Start.Paragraph, 0);
    while (p <= last) {
        int32_t end = p;
        while (end < last && StyleOf(doc, end + 1) == StyleOf(doc, p) &&
               LevelOf(doc, end + 1) == LevelOf(doc, p))
            ++end;
        if (LevelOf(doc, p) != level)
            doc.SetOutlineLevel(p, end, level);
        p = end + 1;
    }
}

} // namespace

void ApplyStyleByName(TCommandManager& manager, TDoc& doc, const std::string& name)
{
    TFormatStyleListInfo info;
    const int32_t current = doc.CurrentParFormat[TParAttr::Style];
    info.StyleIndex = current == NotSet ? -1 : current;
    const bool brush = IsFormatBrushOn();
    if (!(brush && name.empty()) && !ResolveStyleName(doc, name, info))
        return;
    if (brush) {
        // The brush carries the style alone: no attributes of its own.
        StoreCopiedParaFormat(UnsetParFormat(), name);
        StoreCopiedFontFormat(UnsetCharFormat());
        manager.RefreshToolbars();
        info.StyleIndex = -1;
        info.NewStyles.reset();
    }
    doc.Perform(TFormatStyleListRequest { info });
    if (doc.Styles)
        GetStyleManager().IdentifyBuiltInStyles(*doc.Styles);
}

void ApplyOutlineLevel(TDoc& doc, int32_t level)
{
    if (level < 0 || level > 9 || doc.ParCount() == 0)
        return;
    auto step = std::make_unique<TOperation>(doc, unFormatParagraph);
    try {
        BeginSensitiveOperation(&doc);
        const TScopeGuard endSensitive([] { EndSensitiveOperation(); });
        TPushedFlags running(doc, { dfOperationRunning, dfPaintDeferred });
        doc.BeginOperation(step.get());
        const TScopeGuard close([&doc] { doc.EndOperation(); });
        for (const TTextRange& range : SelectedRangesOrCaret(doc))
            SetOutlineLevelOfRuns(doc, range, level);
    } catch (...) {
        // What was changed so far is taken back, the last change first.
        while (!step->SubOperations.empty()) {
            step->SubOperations.back()->Undo();
            step->SubOperations.pop_back();
        }
        throw;
    }
    if (step->IsEmpty())
        return;
    KeepCaretAndSelection(doc);
    doc.FinishOperation();
    doc.PushOperation(std::move(step));
}

void ApplyFontAttribute(TCommandManager& manager, TDoc& doc, int32_t commandId,
                        const TVarCommand_Param& param)
{
    const bool brush = IsFormatBrushOn() && IsFormatBrushCommand(commandId);
    // A brush that carries no font format yet starts from nothing, not from zeros.
    const TFontFormatClipboard& carried = FontFormatClipboard();
    TCharFormat change = brush && carried.Present ? carried.Format : UnsetCharFormat();
    // -1 takes the attribute off the record.
    const int32_t valueOrUnset = param.Value == -1 ? NotSet : param.Value;
    switch (commandId - VarCommandOffset) {
    case 12100: {
        int32_t font = NotSet;
        if (!brush)
            font = doc.CurrentCharFormat[TCharAttr::Font];
        else if (!param.Text.empty())
            font = 0; // the first registered font, which the name then replaces
        // A rejected name leaves the font alone; the rest of the record still applies.
        if (!GetFontManager().ValidateFontName(font, param.Text))
            font = NotSet;
        change[TCharAttr::Font] = font;
        break;
    }
    case 12200:
        change[TCharAttr::Size] = param.Value;
        break;
    case 12300:
        change[TCharAttr::Color] = valueOrUnset;
        break;
    case 12400:
        change[TCharAttr::Underline] = valueOrUnset;
        break;
    case 12500:
        change[TCharAttr::UnderlineColor] = valueOrUnset;
        break;
    default:
        return;
    }
    if (brush) {
        StoreCopiedFontFormat(change);
        RequestMainFormUpdate();
        manager.ValidateCopiedFormats();
        return;
    }
    StripEqualCharFormat(change, doc.CurrentCharFormat);
    change[TCharAttr::Language] = NotSet;
    doc.Perform(TFormatFontRequest { .Fragment = doc.Selection.get(), .Format = change });
}
