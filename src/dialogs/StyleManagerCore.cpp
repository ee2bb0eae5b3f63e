/*
 * Works on a TStyleListWork, a copy of a document's style list together with a record of what was
 * done to it. InitialIndex maps each working position to the style's original position, while
 * Deleted and Modified hold original positions, so deleting, importing, adding, editing and
 * rebasing all update InitialIndex in step with the list. The style editor and the Import Styles
 * dialog are plugged in as function pointers, and while one is null its operations return false.
 * FinishStyleListWork hands a changed copy over in a TFormatStyleListInfo; an unchanged one is
 * dropped, which also takes back list definitions an import added to the document. The conflict
 * check and the view builder only read a list.
 */
#include "dialogs/StyleManagerCore.h"

#include "editing/StyleListOperation.h"
#include "foundation/HotKeyText.h"
#include "foundation/MessageDialog.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Style.h"
#include "model/StyleManager.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Null until the user interface sets them, and EditStyleInList, NewStyleInList and
// ImportStylesIntoList refuse while their runner is null.
TStyleEditorRunner StyleEditorRunner = nullptr;
TImportStylesDialogRunner ImportStylesDialogRunner = nullptr;

const std::string& ShownName(const TStyle& style)
{
    // An empty display name falls back to the internal name.
    return style.DisplayName.empty() ? style.Name : style.DisplayName;
}

// The name as a message shows it.
std::string MessageName(const TStyle& style)
{
    return StyleNameToUtf8(ShownName(style));
}

void RemoveValue(std::vector<int32_t>& values, int32_t value)
{
    // Removes every copy of the value, none when it is absent.
    values.erase(std::remove(values.begin(), values.end(), value), values.end());
}

void AddValue(std::vector<int32_t>& values, int32_t value)
{
    // Keeps the vector free of duplicates with a linear search.
    if (std::find(values.begin(), values.end(), value) == values.end())
        values.push_back(value);
}

bool ValidStyle(const TStyleList& styles, int32_t index)
{
    return index >= 0 && index < styles.Count();
}

// The based-on style of a style, -1 when it has none (or names itself or nothing).
int32_t ParentOf(const TStyleList& styles, int32_t index)
{
    const int32_t parent = styles[index].BasedOn;
    // For example, style 3 with BasedOn 3, or BasedOn 7 in a list of five, gives -1.
    return parent != index && ValidStyle(styles, parent) ? parent : -1;
}

// Gives the imported styles list definitions of the destination document: each source
// list the imported styles carry is copied into the document once.
void RehomeImportedLists(TStyleListWork& work, const TImportStylesInfo& info, const TDoc* sourceDoc)
{
    // Maps a source list id to its copy's id, 0 when none could be made, so each source list is
    // looked up and copied only once.
    std::map<int32_t, int32_t> copies;
    std::vector<int32_t> imported = info.Added;
    imported.insert(imported.end(), info.Replaced.begin(), info.Replaced.end());
    for (int32_t index : imported) {
        if (!ValidStyle(*work.Styles, index))
            continue;
        TStyle& style = (*work.Styles)[index];
        // A source that is the destination document itself already has valid ids. With no source
        // document every list id becomes 0 and its level is unset.
        if (!style.HasList() || (sourceDoc && sourceDoc == work.Doc))
            continue;
        const int32_t sourceId = style.ParDiffs[TParAttr::List];
        auto copy = copies.find(sourceId);
        if (copy == copies.end()) {
            const TAutoList* list = sourceDoc ? sourceDoc->ListById(sourceId) : nullptr;
            int32_t id = 0;
            if (list && work.Doc) {
                auto definition = std::make_unique<TAutoList>();
                // The copy is registered in AddedLists so that DropStyleListWork can take it out
                // of the document again.
                definition->AssignToDoc(*list, *work.Doc);
                id = work.Doc->ListTable.Add(std::move(definition));
                work.AddedLists.push_back(id);
            }
            copy = copies.emplace(sourceId, id).first;
        }
        // A list the source does not hold (a damaged file) is no list here either.
        style.ParDiffs[TParAttr::List] = copy->second;
        if (copy->second == 0)
            style.ParDiffs[TParAttr::ListLevel] = NotSet;
    }
}

} // namespace

TStyleListWork MakeStyleListWork(const TStyleList& styles, int32_t styleToApply)
{
    TStyleListWork work;
    work.Doc = styles.Owner;
    work.Styles = std::make_unique<TStyleList>(styles.Owner);
    // The copy keeps the same owner document; InitialIndex starts as the identity, working
    // position i being original position i.
    work.Styles->Assign(styles);
    work.InitialCount = styles.Count();
    for (int32_t i = 0; i < styles.Count(); ++i)
        work.InitialIndex.push_back(i);
    // An index outside the list becomes -1.
    work.StyleToApply = ValidStyle(styles, styleToApply) ? styleToApply : -1;
    return work;
}

bool StyleListWorkChanged(const TStyleListWork& work)
{
    // A changed count reveals added styles, as new styles never enter Modified or Deleted.
    return !work.Deleted.empty() || !work.Modified.empty() ||
           (work.Styles && work.Styles->Count() != work.InitialCount);
}

void MarkStyleModified(TStyleListWork& work, int32_t index, bool derived)
{
    if (!ValidStyle(*work.Styles, index))
        return;
    std::vector<int32_t> styles { index };
    if (derived)
        work.Styles->CollectDerived(index, styles, TRecursive::Yes);
    for (int32_t style : styles) {
        // InitialIndex is read by working position; new styles carry -1 and are skipped.
        const int32_t initial = work.InitialIndex[static_cast<size_t>(style)];
        if (initial >= 0)
            AddValue(work.Modified, initial);
    }
}

bool DeleteStyleFromList(TStyleListWork& work, int32_t& selected, bool quiet)
{
    TStyleList& styles = *work.Styles;
    if (!ValidStyle(styles, selected))
        return false;
    const int32_t index = selected;
    const std::string name = MessageName(styles[index]);
    // BuiltInType 0 marks the default style, the one style that is never deleted.
    if (styles[index].BuiltInType == 0) {
        if (!quiet)
            ShowInformation(FormatMessageText(
                "Style \"%s\" is the default style and cannot be deleted.", { name }));
        return false;
    }

    std::vector<int32_t> derived;
    styles.CollectDerived(index, derived, TRecursive::Yes);
    // Starting at Yes makes quiet behave as Yes, deleting the style together with all its
    // derivatives.
    int32_t answer = mrYes;
    if (!quiet && !derived.empty()) {
        std::string names;
        for (int32_t style : derived)
            names += (names.empty() ? "" : ", ") + MessageName(styles[style]);
        answer = MessageDialog(
            FormatMessageText("The following styles are based on the \"%s\" style:\r\r\r%s"
                              "\r\r\rClick \"Yes\" to delete \"%s\" with all its derivatives."
                              "\r\rClick \"No\" to delete \"%s\" alone.",
                              { name, names, name, name }),
            mtConfirm, ButtonSet({ mbYes, mbNo, mbCancel }));
    } else if (!quiet) {
        answer = MessageDialog(
            FormatMessageText("Are you sure that you want to delete style \"%s\"?", { name }),
            mtConfirm, ButtonSet({ mbYes, mbNo }));
        if (answer != mrYes)
            return false;
    }
    // Cancel in the three-button question ends here; in the two-button one No already returned.
    if (answer != mrYes && answer != mrNo)
        return false;

    std::vector<int32_t> deleted { index };
    if (answer == mrYes) {
        deleted.insert(deleted.end(), derived.begin(), derived.end());
    } else {
        // Alone: its children move to its based-on style, and all that came from it
        // changes.
        for (int32_t style : derived) {
            const int32_t initial = work.InitialIndex[static_cast<size_t>(style)];
            if (initial >= 0)
                AddValue(work.Modified, initial);
        }
    }
    // Sorted and unique, as the binary searches and the back-to-front deletion below need.
    std::sort(deleted.begin(), deleted.end());
    deleted.erase(std::unique(deleted.begin(), deleted.end()), deleted.end());

    const int32_t parent = ParentOf(styles, index);
    // A position's index after the deletions, or -1 when it is deleted or negative. With deleted
    // {2, 5}: 4 becomes 3, 7 becomes 5, and 5 gives -1.
    const auto shifted = [&deleted](int32_t position) {
        if (position < 0 || std::binary_search(deleted.begin(), deleted.end(), position))
            return -1;
        const auto before = std::lower_bound(deleted.begin(), deleted.end(), position);
        return position - static_cast<int32_t>(before - deleted.begin());
    };
    // The selection goes to the based-on style's new index, or to 0 when there is none.
    selected = std::max(shifted(parent < 0 ? 0 : parent), 0);
    work.StyleToApply = shifted(work.StyleToApply);
    for (int32_t style : deleted) {
        const int32_t initial = work.InitialIndex[static_cast<size_t>(style)];
        if (initial >= 0) {
            AddValue(work.Deleted, initial);
            // A deleted style no longer counts as changed, and one created since leaves no trace.
            RemoveValue(work.Modified, initial);
        }
    }
    // Deleting from the back keeps the smaller indexes valid, and InitialIndex loses the same
    // entries so it stays as long as the list.
    for (auto style = deleted.rbegin(); style != deleted.rend(); ++style) {
        styles.Delete(*style);
        work.InitialIndex.erase(work.InitialIndex.begin() + *style);
    }
    return true;
}

void SetImportStylesDialogRunner(TImportStylesDialogRunner runner)
{
    ImportStylesDialogRunner = runner;
}

TImportStylesDialogRunner GetImportStylesDialogRunner()
{
    return ImportStylesDialogRunner;
}

bool ImportStylesIntoList(TStyleListWork& work, int32_t& selected)
{
    if (!ImportStylesDialogRunner)
        return false;
    TImportStylesInfo info;
    // Same-named styles are replaced rather than added.
    info.Mode = imReplace;
    TTemplateDoc source;
    // A cancelled dialog or one without a source changes nothing.
    if (!ImportStylesDialogRunner(*work.Styles, info, source) || !info.Source)
        return false;
    return ImportChosenStyles(work, info, source.Doc, selected);
}

bool ImportChosenStyles(TStyleListWork& work, TImportStylesInfo& info, const TDoc* sourceDoc,
                        int32_t& selected)
{
    if (!work.Styles->Import(info, TAskUser::Yes))
        return false;
    // One -1 entry per added style, keeping InitialIndex as long as the list.
    for (size_t i = 0; i < info.Added.size(); ++i)
        work.InitialIndex.push_back(-1);
    // A replaced style counts as changed only when it came from the document; a replaced new style
    // has no original position.
    for (int32_t index : info.Replaced) {
        if (ValidStyle(*work.Styles, index) && work.InitialIndex[static_cast<size_t>(index)] >= 0)
            AddValue(work.Modified, work.InitialIndex[static_cast<size_t>(index)]);
    }
    if (!info.Added.empty())
        selected = info.Added.front();
    else if (!info.Replaced.empty())
        selected = info.Replaced.front();
    RehomeImportedLists(work, info, sourceDoc);
    // True only when something was added or replaced.
    return !info.Added.empty() || !info.Replaced.empty();
}

void SetStyleEditorRunner(TStyleEditorRunner runner)
{
    StyleEditorRunner = runner;
}

TStyleEditorRunner GetStyleEditorRunner()
{
    return StyleEditorRunner;
}

std::string DescribeStyleInList(const TStyleList& styles, int32_t index)
{
    if (!ValidStyle(styles, index))
        return {};
    return DescribeStyle(styles[index], true);
}

bool EditStyleInList(TStyleListWork& work, int32_t index, uint8_t flags)
{
    if (!StyleEditorRunner || !ValidStyle(*work.Styles, index))
        return false;
    // The copy belongs to the working list, so the editor can look at the other styles through it.
    TStyle edited(work.Styles.get(), (*work.Styles)[index]);
    if (!StyleEditorRunner(edited, index, flags))
        return false;
    // What was derived before the change changes too, even when it is re-based away.
    MarkStyleModified(work, index, true);
    (*work.Styles)[index].Assign(edited);
    (*work.Styles)[index].ParDiffs[TParAttr::Style] = index;
    // The second mark covers the styles that are derived after the change.
    MarkStyleModified(work, index, true);
    // Built-in styles are identified again over the whole list after the change.
    GetStyleManager().IdentifyBuiltInStyles(*work.Styles);
    return true;
}

std::string NewStyleName(const TStyleList& styles)
{
    // Always ends, as the list is finite: with "Style 1" and "Style 2" taken the result is "Style
    // 3".
    for (int32_t number = 1;; ++number) {
        const std::string name = "Style " + std::to_string(number);
        if (styles.IndexOfName(name) < 0 && styles.IndexOfDisplayName(name) < 0)
            return name;
    }
}

int32_t NewStyleInList(TStyleListWork& work)
{
    // An empty list is refused, as the new style is based on style 0.
    if (!StyleEditorRunner || work.Styles->Count() == 0)
        return -1;
    auto style = std::make_unique<TStyle>();
    style->Name = NewStyleName(*work.Styles);
    style->DisplayName = style->Name;
    style->BasedOn = 0;
    const int32_t index = work.Styles->Add(std::move(style));
    (*work.Styles)[index].NextStyle = index;
    // New, so no original position; the -1 keeps InitialIndex as long as the list.
    work.InitialIndex.push_back(-1);
    GetStyleManager().IdentifyBuiltInStyles(*work.Styles);
    if (EditStyleInList(work, index, esNewStyle))
        return index;
    // The new style is the last one, so the list and InitialIndex each lose their last entry.
    work.Styles->Delete(index);
    work.InitialIndex.pop_back();
    return -1;
}

bool CanRebaseStyle(const TStyleList& styles, int32_t dragged, int32_t target)
{
    // Style 0 is never rebased, and choosing the present based-on style would change nothing.
    if (!ValidStyle(styles, dragged) || !ValidStyle(styles, target) || dragged == 0 ||
        target == dragged || target == styles[dragged].BasedOn)
        return false;
    std::vector<int32_t> derived;
    styles.CollectDerived(dragged, derived, TRecursive::Yes);
    // A target among the dragged style's descendants would make a based-on loop.
    return std::find(derived.begin(), derived.end(), target) == derived.end();
}

bool RebaseStyle(TStyleListWork& work, int32_t dragged, int32_t target)
{
    if (!CanRebaseStyle(*work.Styles, dragged, target))
        return false;
    (*work.Styles)[dragged].BasedOn = target;
    // The dragged style and every style derived from it count as changed.
    MarkStyleModified(work, dragged, true);
    return true;
}

TStyleListConflict FindStyleListConflict(const TStyleList& styles)
{
    // Each name is converted once, not once per pair.
    std::vector<std::u16string> names;
    for (int32_t i = 0; i < styles.Count(); ++i)
        names.push_back(StyleNameToWide(ShownName(styles[i])));
    // Pairs are checked in order of i and then j, the name before the hot key, and the first hit
    // is returned; hot key 0 means none.
    for (int32_t i = 0; i < styles.Count(); ++i) {
        for (int32_t j = i + 1; j < styles.Count(); ++j) {
            if (SameTextLocale(names[static_cast<size_t>(i)], names[static_cast<size_t>(j)]))
                return { TStyleListConflict::DuplicateName, i, j };
            if (styles[i].HotKey != 0 && styles[i].HotKey == styles[j].HotKey)
                return { TStyleListConflict::SameHotKey, i, j };
        }
    }
    return {};
}

std::string StyleListConflictText(const TStyleList& styles, const TStyleListConflict& conflict)
{
    switch (conflict.Kind) {
    case TStyleListConflict::DuplicateName:
        // Names the pair's second style, which has the same name as the first anyway.
        return FormatMessageText(
            "The style list being edited contains several styles with the same \"%s\" name. "
            "Duplicate names are not allowed. Please rename style(s).",
            { MessageName(styles[conflict.Second]) });
    case TStyleListConflict::SameHotKey:
        return FormatMessageText(
            "Styles \"%s\" and \"%s\" have same hot key (%s).",
            { MessageName(styles[conflict.First]), MessageName(styles[conflict.Second]),
              DefaultHotKeyText(static_cast<uint32_t>(styles[conflict.First].HotKey)) });
    case TStyleListConflict::None:
        break;
    }
    return {};
}

std::vector<int32_t> StylesByDisplayName(const TStyleList& styles)
{
    std::vector<int32_t> order;
    std::vector<std::u16string> names;
    for (int32_t i = 0; i < styles.Count(); ++i) {
        order.push_back(i);
        names.push_back(StyleNameToWide(ShownName(styles[i])));
    }
    // Stable, so styles of names equal up to case keep their list order.
    std::stable_sort(order.begin(), order.end(), [&names](int32_t a, int32_t b) {
        return CompareTextLocale(names[static_cast<size_t>(a)], names[static_cast<size_t>(b)],
                                 TLetterCase::Ignore) < 0;
    });
    return order;
}

std::vector<TStyleViewRow> BuildStyleView(const TStyleList& styles, bool tree)
{
    const std::vector<int32_t> order = StylesByDisplayName(styles);
    std::vector<TStyleViewRow> rows;
    if (!tree) {
        for (int32_t style : order)
            rows.push_back({ style, 0 });
        return rows;
    }
    // Children in name order, under their based-on style.
    std::vector<std::vector<int32_t>> children(static_cast<size_t>(styles.Count()));
    // Walking the name order puts each parent's children in name order.
    for (int32_t style : order) {
        const int32_t parent = ParentOf(styles, style);
        if (parent >= 0)
            children[static_cast<size_t>(parent)].push_back(style);
    }
    // Marks styles already placed, so a style shows only once, even in a loop.
    std::vector<bool> shown(static_cast<size_t>(styles.Count()), false);
    const auto addSubtree = [&](int32_t root) {
        // Depth-first with an explicit stack: children are pushed in reverse, so the first by name
        // comes out first, one level deeper than its parent.
        std::vector<TStyleViewRow> stack { { root, 0 } };
        while (!stack.empty()) {
            const TStyleViewRow row = stack.back();
            stack.pop_back();
            if (shown[static_cast<size_t>(row.Style)])
                continue;
            shown[static_cast<size_t>(row.Style)] = true;
            rows.push_back(row);
            const std::vector<int32_t>& below = children[static_cast<size_t>(row.Style)];
            for (auto child = below.rbegin(); child != below.rend(); ++child)
                stack.push_back({ *child, row.Depth + 1 });
        }
    };
    for (int32_t style : order) {
        if (ParentOf(styles, style) < 0)
            addSubtree(style);
    }
    // Styles of a based-on loop have no root: each loop starts at its first name.
    for (int32_t style : order) {
        // For example, with A based on B and B based on A, A (first by name) gets depth 0 and B
        // depth 1.
        if (!shown[static_cast<size_t>(style)])
            addSubtree(style);
    }
    return rows;
}

std::string StyleViewText(const TStyle& style, bool toApply)
{
    return toApply ? FormatMessageText(">>> %s <<<", { ShownName(style) }) : ShownName(style);
}

void FinishStyleListWork(TStyleListWork& work, TFormatStyleListInfo& info)
{
    // The style to apply is handed over whether or not the list changed.
    info.StyleIndex = work.StyleToApply;
    if (StyleListWorkChanged(work)) {
        // Styles that were not changed continue under their names; a deleted one is not
        // found by its name and hands its paragraphs to its nearest surviving ancestor.
        for (int32_t i = 0; i < work.InitialCount; ++i) {
            if (std::find(work.Modified.begin(), work.Modified.end(), i) == work.Modified.end())
                info.KeptStyles.push_back(i);
        }
        // Modified holds original positions, sorted here for the style-sheet change.
        info.ReapplyStyles = work.Modified;
        std::sort(info.ReapplyStyles.begin(), info.ReapplyStyles.end());
        // The info takes the working list over and the work no longer owns it.
        info.NewStyles = std::move(work.Styles);
    } else {
        DropStyleListWork(work);
    }
    work = TStyleListWork {};
}

void DropStyleListWork(TStyleListWork& work)
{
    // A loose list has no document, so there are no list definitions to remove.
    if (work.Doc) {
        for (int32_t id : work.AddedLists)
            work.Doc->ListTable.Remove(id);
    }
    work.AddedLists.clear();
    work.Styles.reset();
}

std::string CheckStyleNameChoice(const TStyleList& styles, const std::string& name)
{
    // Empty or an existing display name is accepted with an empty message.
    if (name.empty() || styles.IndexOfDisplayName(name) >= 0)
        return {};
    return FormatMessageText("The \"%s\" style is not present in the active document.\r\r"
                             "Please choose a style from the list, or clear the \"Style\" box.",
                             { StyleNameToUtf8(name) });
}
