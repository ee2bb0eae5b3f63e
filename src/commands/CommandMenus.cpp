/*
 * Gives the command manager its menu work, plus helpers for captions, separators and table-cell
 * alignment. PrepareMenu runs once on a built menu tree: it cuts any stored key text and appends
 * the current hot key. UpdateMenu runs before each showing: it walks the tree, sets each command
 * item's enabled state and menu rule, then repairs doubled accelerators among the top-level items.
 * The accelerator helpers read a caption the same way: "&&" is a literal ampersand, and the first
 * single "&" marks the letter.
 */
#include "commands/CommandMenus.h"

#include "commands/CommandManager.h"
#include "commands/HotKeys.h"
#include "commands/MenuRules.h"
#include "commands/ToolbarImages.h"
#include "foundation/MenuNode.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Formats.h"
#include "model/TableRow.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The window-list items show "&1" to "&9" and never a key.
bool IsWindowListItem(int32_t tag)
{
    return tag >= cmFirstWindowListItem && tag <= cmLastWindowListItem;
}

bool IsCellAlignmentItem(int32_t tag)
{
    return tag >= cmFirstCellAlignment && tag <= cmLastCellAlignment;
}

void UpdateMenuItems(TCommandManager& manager, TMenuNode& item, TMenuKind kind)
{
    // Children are updated first, so every level of the tree is refreshed, not only the top one.
    for (TMenuNode& child : item.Children)
        UpdateMenuItems(manager, child, kind);
    // Entries of a generated list (tag: minus the entry's index) run their own handler and
    // have no command whose state they would show.
    if (item.Tag <= cmNone)
        return;
    item.Enabled = manager.IsCommandEnabled(item.Tag);
    ApplyMenuRule(manager, item, kind);
}

char UpperAscii(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The upper-cased letter after the first "&" that is not part of an "&&" pair; 0 for none.
char AcceleratorOf(const std::string& caption)
{
    // The bound i + 1 < size ignores a trailing "&" that has no letter. For "Save &&As &Copy", the
    // "&&" is skipped by the ++i below and 'C' is returned.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return UpperAscii(caption[i + 1]);
        ++i;
    }
    return 0;
}

// The caption without its single "&"s; "&&" pairs stay.
std::string WithoutAccelerators(const std::string& caption)
{
    std::string result;
    result.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            result += caption[i];
            continue;
        }
        // A lone "&" is dropped, and so is one at the very end.
        if (i + 1 < caption.size() && caption[i + 1] == '&') {
            result += "&&";
            ++i;
        }
    }
    return result;
}

bool IsPlaceholder(const TMenuNode& item)
{
    return IsGeneratedListPlaceholder(item.Tag);
}

// Merges one more value into a common one: the first value is taken, a different later
// one makes it mixed.
void MergeAlignment(int32_t& common, int32_t value, bool first)
{
    // An unset alignment counts as Mixed, so it never matches a set one.
    if (value == NotSet)
        value = TCellAlignment::Mixed;
    if (first)
        common = value;
    else if (common != value)
        common = TCellAlignment::Mixed;
}

} // namespace

void TCommandManager::PrepareMenu(TMenuNode& menu)
{
    for (TMenuNode& child : menu.Children)
        PrepareMenu(child);
    // An item without a handler of its own runs the common command click: the widgets call
    // CommandClick for an empty OnClick.
    if (menu.Tag == cmNone || menu.IsSeparator())
        return;
    // A key text stored with the caption may be stale: the current key replaces it.
    if (const size_t tab = menu.Caption.find('\t'); tab != std::string::npos)
        menu.Caption.resize(tab);
    // Window-list items keep their "&1" to "&9" captions and get no key text.
    if (!IsWindowListItem(menu.Tag))
        menu.Caption = GetHotKeyManager().AppendKeyText(menu.Tag, menu.Caption);
    if (IsCellAlignmentItem(menu.Tag))
        menu.ImageIndex = ToolbarImageIndexOfCommand(menu.Tag);
}

void TCommandManager::UpdateMenu(TMenuNode& menu, TMenuKind kind)
{
    UpdateMenuItems(*this, menu, kind);
    RepairMenuAccelerators(menu);
}

int32_t FindMenuItemByAccelerator(const TMenuNode& menu, char letter)
{
    const char wanted = UpperAscii(letter);
    // The match ignores case, and skips hidden, disabled and separator items; the result is the
    // child's index, or -1.
    for (size_t i = 0; i < menu.Children.size(); ++i) {
        const TMenuNode& item = menu.Children[i];
        if (item.Visible && item.Enabled && !item.IsSeparator() &&
            AcceleratorOf(item.Caption) == wanted)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void RepairMenuAccelerators(TMenuNode& menu)
{
    std::vector<TMenuNode>& items = menu.Children;
    // Runs from the last item down to index 1, so item 0 always keeps its letter. The taken
    // letters include every other item, visible or not, and items already repaired. Example:
    // "&File", "&Format": item 1 finds F taken, drops its "&", skips 'F' and marks 'o', giving
    // "F&ormat".
    for (size_t i = items.size(); i-- > 1;) {
        std::string taken;
        for (size_t j = 0; j < items.size(); ++j) {
            if (j == i)
                continue;
            if (const char letter = AcceleratorOf(items[j].Caption))
                taken += letter;
        }
        const char own = AcceleratorOf(items[i].Caption);
        if (own == 0 || taken.find(own) == std::string::npos)
            continue;
        std::string caption = WithoutAccelerators(items[i].Caption);
        // The scan stops at the tab so the key text is never marked; if no letter is free, the
        // caption is left without an accelerator.
        for (size_t at = 0; at < caption.size() && caption[at] != '\t'; ++at) {
            const char c = caption[at];
            if (!std::isalnum(static_cast<unsigned char>(c)) ||
                taken.find(UpperAscii(c)) != std::string::npos)
                continue;
            caption.insert(at, 1, '&');
            break;
        }
        items[i].Caption = std::move(caption);
    }
}

void HideRedundantMenuSeparators(TMenuNode& item)
{
    std::vector<TMenuNode>& items = item.Children;
    // Runs backwards so that erasing an item does not shift the indexes still to visit.
    // Generated-list placeholders are treated as invisible on both sides.
    for (size_t i = items.size(); i-- > 0;) {
        if (!items[i].IsSeparator())
            continue;
        const auto at = items.begin() + static_cast<std::ptrdiff_t>(i);
        const bool leading = std::all_of(items.begin(), at, IsPlaceholder);
        const bool trailing = std::all_of(at + 1, items.end(), IsPlaceholder);
        size_t before = i;
        while (before > 0 && IsPlaceholder(items[before - 1]))
            --before;
        // Doubled means the nearest non-placeholder item before this separator is itself a
        // separator.
        const bool doubled = before > 0 && items[before - 1].IsSeparator();
        if (leading || trailing || doubled)
            items.erase(at);
    }
}

TCellAlignment GetSelectionCellAlignment(TDoc& doc)
{
    TCellAlignment common;
    // With the caret outside a table, the default-constructed value is returned.
    if (doc.GetCellIndex(doc.Caret.Paragraph) < 0)
        return common;
    // Without a selection, only the caret's cell counts: its vertical alignment and the current
    // paragraph format's alignment.
    if (!doc.HasSelection()) {
        const int32_t cell = doc.GetCellIndex(doc.Caret.Paragraph);
        const TTableRow* row = doc.GetTableRow(doc.Caret.Paragraph);
        if (row && cell < row->CellsInUse())
            common.Vertical = row->Cells[static_cast<size_t>(cell)].VertAlign;
        MergeAlignment(common.Paragraph, doc.CurrentParFormat[TParAttr::Alignment], true);
        return common;
    }
    bool first = true;
    for (int32_t i = 0; i < doc.Selection->Count(); ++i) {
        const TTextRange range = doc.Selection->Item(i);
        // The range is clamped to the document's paragraphs before each one is looked at.
        const int32_t last = std::min(LastCoveredParagraph(range), doc.ParCount() - 1);
        for (int32_t paragraph = std::max(range.Start.Paragraph, 0); paragraph <= last;
             ++paragraph) {
            const int32_t cell = doc.GetCellIndex(paragraph);
            const TTableRow* row = cell < 0 ? nullptr : doc.GetTableRow(paragraph);
            // Row ends lie past the last cell and carry no cell of their own.
            if (!row || cell >= row->CellsInUse())
                continue;
            MergeAlignment(common.Vertical, row->Cells[static_cast<size_t>(cell)].VertAlign, first);
            MergeAlignment(common.Paragraph, doc.Par(paragraph)->Format[TParAttr::Alignment],
                           first);
            // first is cleared only after a cell was counted, so paragraphs outside cells never
            // produce Mixed.
            first = false;
        }
    }
    return common;
}

std::string DisabledCommandHint(TCommandManager& manager, int32_t commandId)
{
    // The enable test runs here, so the outermost reason that GetDisabledSentence reads belongs to
    // this command. The result is empty when the command is enabled or no reason was given.
    if (manager.IsCommandEnabled(commandId))
        return {};
    return manager.GetDisabledSentence();
}
