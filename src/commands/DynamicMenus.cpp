/*
 * Keeps three generated blocks of the main menu tree up to date: shortcuts under the favourites
 * folder, the dispatcher's recent documents and its open documents. Each rebuild runs only when
 * its change flag in Flags is set, and recent documents also when the list differs from the copy
 * last shown. A rebuild finds every placeholder item, removes the old block reaching to the hidden
 * end marker after it, and inserts a new block that ends in a fresh marker for the next rebuild to
 * find. Favourite and recent items carry minus their list index as tag, which the click handlers
 * turn back into the list entry.
 */
#include "commands/CommandManager.h"
#include "commands/CommandMenus.h"
#include "commands/PanelServices.h"
#include "documents/DocDispatcher.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/DisplayText.h"
#include "foundation/Folders.h"
#include "foundation/Links.h"
#include "foundation/MenuNode.h"
#include "foundation/ProgramFolders.h"
#include "foundation/StartupTables.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"
#include "model/MainFormServices.h"
#include "platform/TextCollation.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

// Only the first nine documents get numbered items, captioned "&1" to "&9"; any further ones are
// reached through "Other...", which BuildWindowListMenu adds once the count passes this.
constexpr size_t NumberedWindows = 9;
// Played when a document opens from a generated item.
constexpr int32_t OpenedDocumentSound = 2020;

// The "-" caption marks the separators that bracket every generated block and that
// HideRedundantMenuSeparators tidies.
TMenuNode Separator()
{
    TMenuNode node;
    node.Caption = "-";
    return node;
}

// An invisible item closing a generated block; ReplaceGeneratedBlocks finds it by tag to know how
// far the old block reaches.
TMenuNode HiddenMarker(int32_t tag)
{
    TMenuNode node;
    node.Tag = tag;
    node.Visible = false;
    return node;
}

TMenuNode Item(std::string caption, int32_t tag)
{
    TMenuNode node;
    node.Caption = std::move(caption);
    node.Tag = tag;
    return node;
}

// The tag of a generated list item is minus its list index; nothing for tags of other items
// or indexes the list no longer has (a menu kept from before the list changed).
const std::string* ListEntryOfTag(const std::vector<std::string>& list, int32_t tag)
{
    // The tag is widened to 64 bits before negating, so no int32_t value can overflow. Example:
    // tag -3 with five entries gives entry 3; with three entries, 3 >= 3 and nothing is found; a
    // positive tag never matches.
    if (tag > 0 ||
        static_cast<int64_t>(-static_cast<int64_t>(tag)) >= static_cast<int64_t>(list.size()))
        return nullptr;
    return &list[static_cast<size_t>(-static_cast<int64_t>(tag))];
}

// A path shortened for a menu of the main window.
std::string MenuPathCaption(std::string_view path)
{
    // Without a main form every text measures 0 wide.
    const TMainFormServices* mainForm = GetMainForm();
    const TTextMeasurer measure = [mainForm](std::string_view text) {
        return mainForm ? mainForm->MenuTextWidth(text) : 0;
    };
    // EscapeAmpersands is applied after fitting, so an "&" in the path is not read as an
    // accelerator marker.
    return EscapeAmpersands(FitPathToWidth(path, measure, PathDisplayWidth()));
}

std::string WindowCaption(const TDoc& doc)
{
    const TMainFormServices* mainForm = GetMainForm();
    // The file name is used when there is no main form or it gives an empty caption.
    std::string caption = mainForm ? mainForm->DocumentWindowCaption(doc) : std::string();
    return caption.empty() ? doc.FileName : caption;
}

// The shortcut's target, or nothing when it cannot be read (the reader then answers the
// shortcut's own name).
std::string ResolvedTarget(const std::string& shortcut)
{
    const std::string target = ResolveShellLink(shortcut);
    return target == shortcut ? std::string() : target;
}

std::string FileNameOf(std::string_view path)
{
    // Only '/' counts as a separator; a path without one is returned whole, and "a/b/c.lnk" gives
    // "c.lnk".
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Folders first, then by caption without regard to case; every level of the tree.
void SortFavoritesLevel(std::vector<TMenuNode>& level)
{
    // A stable sort, so items whose captions compare equal keep the order of the Favorites list.
    // Captions are converted to wide text for the locale comparison.
    std::stable_sort(level.begin(), level.end(), [](const TMenuNode& a, const TMenuNode& b) {
        const bool aFolder = a.Tag == cmFavoritesFolder;
        const bool bFolder = b.Tag == cmFavoritesFolder;
        if (aFolder != bFolder)
            return aFolder;
        return CompareTextLocale(Utf8ToWide(a.Caption), Utf8ToWide(b.Caption),
                                 TLetterCase::Ignore) < 0;
    });
    // Each folder item's children are sorted by the same rule, down the whole tree.
    for (TMenuNode& node : level)
        SortFavoritesLevel(node.Children);
}

// Replaces the generated block after every placeholder in the tree (children before their
// parents). Each item's children are walked from the last: the end marker is met before its
// placeholder, so the old block is known when the placeholder is reached. Returns whether any
// block was built.
template <typename TBuild>
bool ReplaceGeneratedBlocks(TMenuNode& item, int32_t placeholder, int32_t endMarker,
                            const TBuild& build)
{
    // Children are searched first, before this level's block is replaced, so items the build
    // inserts here are not themselves searched for placeholders.
    bool built = false;
    for (TMenuNode& child : item.Children)
        built |= ReplaceGeneratedBlocks(child, placeholder, endMarker, build);
    std::optional<size_t> end;
    // Walking backwards lets erase and insert work at i + 1 and beyond without moving the children
    // still to be visited. Example: [A, P, x, y, E, B] with placeholder P and end marker E: E sets
    // end = 4, then P erases x, y and E and builds at index 2.
    for (size_t i = item.Children.size(); i-- > 0;) {
        const int32_t tag = item.Children[i].Tag;
        if (tag == endMarker) {
            end = i;
        } else if (tag == placeholder) {
            // Without an end marker after it, as on the first build, the new block is simply
            // inserted after the placeholder.
            if (end)
                item.Children.erase(item.Children.begin() + static_cast<ptrdiff_t>(i + 1),
                                    item.Children.begin() + static_cast<ptrdiff_t>(*end + 1));
            build(item, i + 1);
            // True even when the build inserts nothing, as with an empty list.
            built = true;
            // Reset so an end marker is only paired with the nearest placeholder before it.
            end.reset();
        }
    }
    return built;
}

void InsertBlock(TMenuNode& item, size_t index, std::vector<TMenuNode>&& block)
{
    // An index past the end appends the block.
    index = std::min(index, item.Children.size());
    item.Children.insert(item.Children.begin() + static_cast<ptrdiff_t>(index),
                         std::make_move_iterator(block.begin()),
                         std::make_move_iterator(block.end()));
}

} // namespace

void TCommandManager::RebuildDynamicMenus(TMenuNode& mainMenu)
{
    RebuildFavoritesMenus(mainMenu);
    RebuildRecentDocumentsMenus(mainMenu);
    RebuildWindowListMenus(mainMenu);
}

void TCommandManager::RebuildFavoritesMenus(TMenuNode& mainMenu)
{
    if ((Flags & cfFavoritesChanged) == 0)
        return;
    // The list is refilled before the menus are rebuilt because its indexes become the tags of the
    // new items.
    Favorites.clear();
    const std::string folder = GetFavoritesFolder();
    // With no folder the list stays empty; the old blocks are still erased and no new one is
    // built, so the favourites disappear from the menus.
    if (!folder.empty())
        ListFilesRecursive(folder, "*.lnk", Favorites, WithEmptyFolders::Yes);
    // Each item that received favourites is tidied: a block at the top or bottom of a menu
    // leaves its separators dangling.
    const auto build = [this](TMenuNode& item, size_t index) {
        BuildFavoritesMenu(item, index);
        HideRedundantMenuSeparators(item);
    };
    // The flag is cleared only after every placeholder has been handled.
    ReplaceGeneratedBlocks(mainMenu, cmFavoritesPlaceholder, cmFavoritesEnd, build);
    Flags &= ~cfFavoritesChanged;
}

void TCommandManager::RebuildRecentDocumentsMenus(TMenuNode& mainMenu)
{
    const std::vector<std::string>& recent = GetDocDispatcher().RecentDocs.Paths;
    // The copy catches changes made to the dispatcher's list without the flag being raised.
    if ((Flags & cfRecentDocumentsChanged) == 0 && recent == m_recentDocumentsShown)
        return;
    m_recentDocumentsShown = recent;
    const auto build = [this](TMenuNode& item, size_t index) {
        BuildRecentDocumentsMenu(item, index);
    };
    ReplaceGeneratedBlocks(mainMenu, cmRecentDocumentsPlaceholder, cmRecentDocumentsEnd, build);
    Flags &= ~cfRecentDocumentsChanged;
}

void TCommandManager::RebuildWindowListMenus(TMenuNode& mainMenu)
{
    if ((Flags & cfWindowListChanged) == 0)
        return;
    const auto build = [this](TMenuNode& item, size_t index) { BuildWindowListMenu(item, index); };
    ReplaceGeneratedBlocks(mainMenu, cmWindowListPlaceholder, cmWindowListEnd, build);
    Flags &= ~cfWindowListChanged;
}

void TCommandManager::BuildFavoritesMenu(TMenuNode& item, size_t index)
{
    // The old block has already been erased by this point, so an empty list leaves the placeholder
    // bare.
    if (Favorites.empty())
        return;
    const std::string folder = GetFavoritesFolder();
    TMenuNode holder;
    for (size_t i = 0; i < Favorites.size(); ++i) {
        const std::string& entry = Favorites[i];
        // An entry under the favourites folder keeps its path below it, so its subfolders become
        // submenus; any other entry keeps only its file name.
        std::string_view relative = entry;
        if (!folder.empty() && relative.starts_with(folder))
            relative.remove_prefix(folder.size());
        else
            relative = relative.substr(
                relative.rfind('/') == std::string_view::npos ? 0 : relative.rfind('/') + 1);
        // Down the subfolders of the entry, making the folder items on the way.
        TMenuNode* level = &holder;
        // Example: "Tools/Editors/x.lnk" finds or makes a "Tools" folder item, then "Editors"
        // inside it, and leaves "x.lnk" for the shortcut.
        for (size_t slash = relative.find('/'); slash != std::string_view::npos;
             slash = relative.find('/')) {
            const std::string caption = EscapeAmpersands(relative.substr(0, slash));
            relative.remove_prefix(slash + 1);
            // Folders are matched by tag and escaped caption, so entries that share a folder share
            // one item.
            auto existing = std::find_if(
                level->Children.begin(), level->Children.end(), [&](const TMenuNode& node) {
                    return node.Tag == cmFavoritesFolder && node.Caption == caption;
                });
            if (existing == level->Children.end()) {
                level->Children.push_back(Item(caption, cmFavoritesFolder));
                existing = level->Children.end() - 1;
            }
            level = &*existing;
        }
        if (relative.empty()) {
            // An empty folder: its path ends in "/".
            TMenuNode empty = Item("(Empty)", cmNone);
            empty.Enabled = false;
            level->Children.push_back(std::move(empty));
            continue;
        }
        // The caption is the file name of the shortcut's target; a shortcut that cannot be
        // resolved still gets an item, with an empty caption.
        const std::string target = ResolvedTarget(entry);
        TMenuNode shortcut =
            Item(target.empty() ? std::string() : EscapeAmpersands(FileNameOf(target)),
                 -static_cast<int32_t>(i));
        shortcut.OnClick = [this](const TMenuNode& node) { FavoriteClick(node); };
        level->Children.push_back(std::move(shortcut));
    }
    SortFavoritesLevel(holder.Children);
    std::vector<TMenuNode> block;
    // Three more than the items: two separators and the end marker.
    block.reserve(holder.Children.size() + 3);
    block.push_back(Separator());
    std::move(holder.Children.begin(), holder.Children.end(), std::back_inserter(block));
    block.push_back(Separator());
    block.push_back(HiddenMarker(cmFavoritesEnd));
    InsertBlock(item, index, std::move(block));
}

void TCommandManager::BuildRecentDocumentsMenu(TMenuNode& item, size_t index)
{
    const std::vector<std::string>& recent = GetDocDispatcher().RecentDocs.Paths;
    if (recent.empty())
        return;
    std::vector<TMenuNode> block;
    block.push_back(Separator());
    for (size_t i = 0; i < recent.size(); ++i) {
        // The tag -i lets RecentDocumentClick find path i again; the caption is the path shortened
        // to the menu width.
        TMenuNode document = Item(MenuPathCaption(recent[i]), -static_cast<int32_t>(i));
        document.OnClick = [this](const TMenuNode& node) { RecentDocumentClick(node); };
        block.push_back(std::move(document));
    }
    block.push_back(Separator());
    block.push_back(Item("Remove Obsolete", cmRemoveObsoleteRecent));
    block.push_back(Item("Remove All", cmRemoveAllRecent));
    block.push_back(Separator());
    block.push_back(HiddenMarker(cmRecentDocumentsEnd));
    InsertBlock(item, index, std::move(block));
    // Removes separators left dangling when the block stands at the top or bottom of a menu.
    HideRedundantMenuSeparators(item);
}

void TCommandManager::BuildWindowListMenu(TMenuNode& item, size_t index)
{
    const auto& documents = GetDocDispatcher().Documents;
    if (documents.empty())
        return;
    // The active document is read once, to set the check mark on its item.
    const TDoc* active = GetActiveDoc();
    std::vector<TMenuNode> block;
    block.push_back(Separator());
    const size_t numbered = std::min(NumberedWindows, documents.size());
    for (size_t n = 0; n < numbered; ++n) {
        TMenuNode window =
            Item("&" + std::to_string(n + 1) + " " + MenuPathCaption(WindowCaption(*documents[n])),
                 cmFirstWindow + static_cast<int32_t>(n));
        window.Checked = documents[n].get() == active;
        block.push_back(std::move(window));
    }
    if (documents.size() > NumberedWindows) {
        TMenuNode other = Item("O&ther...", cmWindowOther);
        // Example: with 12 documents, "Other..." is checked when the active one is the 10th, 11th
        // or 12th.
        other.Checked =
            active && std::any_of(documents.begin() + NumberedWindows, documents.end(),
                                  [active](const auto& doc) { return doc.get() == active; });
        block.push_back(std::move(other));
    }
    block.push_back(Separator());
    block.push_back(HiddenMarker(cmWindowListEnd));
    InsertBlock(item, index, std::move(block));
    HideRedundantMenuSeparators(item);
}

void TCommandManager::FavoriteClick(const TMenuNode& item)
{
    // A tag from a menu built before the list changed finds no entry and the click is ignored.
    const std::string* entry = ListEntryOfTag(Favorites, item.Tag);
    if (!entry)
        return;
    // The shortcut is resolved again at click time, so a target that can no longer be read opens
    // nothing.
    const std::string target = ResolvedTarget(*entry);
    if (target.empty())
        return;
    // The sound plays only when the file actually opened.
    if (GetDocDispatcher().OpenFile(target))
        PlayEventSound(OpenedDocumentSound);
}

void TCommandManager::RecentDocumentClick(const TMenuNode& item)
{
    const std::string* entry = ListEntryOfTag(GetDocDispatcher().RecentDocs.Paths, item.Tag);
    if (!entry)
        return;
    // A copy: opening the document reorders the list the entry lives in.
    const std::string path = *entry;
    if (GetDocDispatcher().OpenDocument(path, 7, 0))
        PlayEventSound(OpenedDocumentSound);
}

void TCommandManager::GoToBookmarkByIndex(int32_t index)
{
    TDoc* doc = GetActiveDoc();
    // No active document, a negative index or one beyond the bookmark list does nothing.
    if (!doc || index < 0 || static_cast<size_t>(index) >= doc->BookmarkNames.size())
        return;
    const std::string name = doc->BookmarkNames[static_cast<size_t>(index)].Name;
    doc->GoToBookmark(name, false, nullptr);
}

void TCommandManager::RefreshToolbars()
{
    // The format palette list is invalidated even when there is no main form to repaint.
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RepaintCommandBars();
    GetPanelServices().InvalidateFormatPaletteList();
}

void TCommandManager::ValidateCopiedFormats()
{
    TParFormatClipboard& par = ParFormatClipboard();
    // With no copied style name there is nothing to validate.
    if (par.StyleName.empty())
        return;
    const bool parHasAttributes = par.Present && !IsParaFormatUnset(par.Format);
    const TFontFormatClipboard& font = FontFormatClipboard();
    const bool fontHasAttributes = font.Present && !IsFontFormatUnset(font.Format);
    // The name is kept only while neither clipboard holds any set attribute.
    if (!parHasAttributes && !fontHasAttributes)
        return;
    // The toolbars are refreshed only when the name was actually dropped.
    par.StyleName.clear();
    RefreshToolbars();
}
