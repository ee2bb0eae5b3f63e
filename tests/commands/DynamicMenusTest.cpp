/*
 * Checks the menus the command manager builds at run time: the favourites from shortcut files, the
 * recent documents, the window list and the status bar's context menus, along with the clicks and
 * picks they lead to. Each generated block goes in after a hidden placeholder item and ends with a
 * hidden end item, and the tests read it back through Captions, Tags and CountTag.
 * IsolatedUserFolders gives each test its own user folders, and the program folder cache is
 * cleared around each test so folder lookups see them. Documents, recent paths, clipboards and
 * other globals are cleared or restored on the way out.
 */
#include "commands/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/StatusBarActions.h"
#include "commands/StatusBarModel.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "foundation/Links.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuResources.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"
#include "model/Formats.h"
#include "model/LangManager.h"
#include "model/MainFormServices.h"
#include "support/IsolatedUserFolders.h"
#include "support/ParagraphBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Captions and Tags look one level down only, at the direct children.
std::vector<std::string> Captions(const TMenuNode& item)
{
    std::vector<std::string> captions;
    for (const TMenuNode& child : item.Children)
        captions.push_back(child.Caption);
    return captions;
}

std::vector<int32_t> Tags(const TMenuNode& item)
{
    std::vector<int32_t> tags;
    for (const TMenuNode& child : item.Children)
        tags.push_back(child.Tag);
    return tags;
}

// Items start visible unless told otherwise; placeholders are made hidden.
TMenuNode MenuItem(std::string caption, int32_t tag, bool visible = true)
{
    TMenuNode node;
    node.Caption = std::move(caption);
    node.Tag = tag;
    node.Visible = visible;
    return node;
}

// A submenu with a visible item before the placeholder and one after it, so that no
// separator of the generated block is leading or trailing.
TMenuNode SubmenuAround(int32_t placeholder)
{
    // The hidden placeholder sits at index 1, so the builders are called with 2 to insert the
    // block just after it.
    TMenuNode submenu;
    submenu.Children.push_back(MenuItem("&Before", 120));
    submenu.Children.push_back(MenuItem("?", placeholder, false));
    submenu.Children.push_back(MenuItem("&After", 122));
    return submenu;
}

// Counts the node itself and every descendant, so a tag left twice anywhere in the tree is caught.
size_t CountTag(const TMenuNode& item, int32_t tag)
{
    size_t count = item.Tag == tag ? 1 : 0;
    for (const TMenuNode& child : item.Children)
        count += CountTag(child, tag);
    return count;
}

class DynamicMenusTest : public testing::Test
{
protected:
    // The folder cache is cleared before and after, so no test sees folders looked up under
    // another test's user folders.
    DynamicMenusTest() { ClearProgramFolderCache(); }
    ~DynamicMenusTest() override
    {
        // Clears the active document first, then the open documents and recent paths the tests
        // filled in.
        SetActiveDoc(nullptr);
        GetDocDispatcher().Documents.clear();
        GetDocDispatcher().RecentDocs.Paths.clear();
        ClearProgramFolderCache();
    }

    // A shortcut in the favourites folder (or a subfolder of it) to the target.
    void AddFavorite(const std::string& relativeName, const std::string& target)
    {
        // relativeName may hold a subfolder, whose folders are made first.
        const fs::path path = fs::path(GetFavoritesFolder()) / relativeName;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(CreateShellLink(path.string(), target, "", "", ""));
    }

    TMenuNode BuiltFavorites()
    {
        TMenuNode menu;
        menu.Children.push_back(MenuItem("&Organize Favorites...", 1270));
        menu.Children.push_back(MenuItem("?", cmFavoritesPlaceholder, false));
        // The changed flag is set so the rebuild runs; the first favourites test checks that it is
        // cleared afterwards.
        manager.Flags |= TCommandManager::cfFavoritesChanged;
        manager.RebuildFavoritesMenus(menu);
        return menu;
    }

    IsolatedUserFolders folders;
    TCommandManager manager;
};

// Folders come first, then the shortcuts sorted by the file name of their target with case
// ignored: apple.rtf comes before Banana.rtf, though shortcut b.lnk sorts after A.lnk.
TEST_F(DynamicMenusTest, FavoritesListFoldersFirstThenTargetNamesIgnoringCase)
{
    AddFavorite("b.lnk", "/docs/apple.rtf");
    AddFavorite("A.lnk", "/docs/Banana.rtf");
    AddFavorite("Z/z.lnk", "/docs/Salt & Pepper.rtf");

    const TMenuNode menu = BuiltFavorites();

    ASSERT_EQ(Captions(menu), (std::vector<std::string> { "&Organize Favorites...", "?", "-", "Z",
                                                          "apple.rtf", "Banana.rtf", "" }));
    // A '&' in a name is doubled so the menu shows it instead of taking it as an accelerator.
    EXPECT_EQ(menu.Children[3].Tag, cmFavoritesFolder);
    EXPECT_EQ(Captions(menu.Children[3]), std::vector<std::string> { "Salt && Pepper.rtf" });
    EXPECT_EQ(menu.Children.back().Tag, cmFavoritesEnd);
    EXPECT_FALSE(menu.Children.back().Visible);
    EXPECT_EQ(manager.Flags & TCommandManager::cfFavoritesChanged, 0u);

    // Each shortcut item names its list entry by minus its index and has its own handler.
    for (const TMenuNode* item : { &menu.Children[4], &menu.Children[5] }) {
        // Tags are 0 or negative, and the negated tag indexes Favorites, so tag 0 names the first
        // entry.
        ASSERT_LE(item->Tag, 0);
        ASSERT_LT(static_cast<size_t>(-item->Tag), manager.Favorites.size());
        EXPECT_EQ(ResolveShellLink(manager.Favorites[static_cast<size_t>(-item->Tag)]),
                  "/docs/" + item->Caption);
        EXPECT_TRUE(item->OnClick);
    }
}

TEST_F(DynamicMenusTest, EmptyFavoritesSubfolderShowsADisabledEmptyItem)
{
    AddFavorite("x.lnk", "/docs/x.rtf");
    // A folder with no shortcuts still gets an item, holding one disabled "(Empty)".
    fs::create_directories(GetFavoritesFolder() + "Nothing here");

    const TMenuNode menu = BuiltFavorites();

    const auto folder =
        std::find_if(menu.Children.begin(), menu.Children.end(),
                     [](const TMenuNode& node) { return node.Caption == "Nothing here"; });
    ASSERT_NE(folder, menu.Children.end());
    EXPECT_EQ(folder->Tag, cmFavoritesFolder);
    ASSERT_EQ(folder->Children.size(), 1u);
    EXPECT_EQ(folder->Children[0].Caption, "(Empty)");
    EXPECT_FALSE(folder->Children[0].Enabled);
}

TEST_F(DynamicMenusTest, NoFavoritesInsertNothing)
{
    const TMenuNode menu = BuiltFavorites();
    EXPECT_EQ(Tags(menu), (std::vector<int32_t> { 1270, cmFavoritesPlaceholder }));
}

TEST_F(DynamicMenusTest, UnreadableShortcutGivesAnEmptyCaption)
{
    fs::create_directories(GetFavoritesFolder());
    {
        // The temporary stream is closed at the end of this statement, before the menu is built.
        std::ofstream(GetFavoritesFolder() + "copied.lnk") << "not a link entry";
    }

    const TMenuNode menu = BuiltFavorites();

    // A shortcut that cannot be read still gets an item, with an empty caption and tag 0.
    ASSERT_EQ(Captions(menu),
              (std::vector<std::string> { "&Organize Favorites...", "?", "-", "", "" }));
    EXPECT_EQ(menu.Children[3].Tag, 0);
    // Choosing it opens nothing (and does not fail).
    manager.FavoriteClick(menu.Children[3]);
}

// With no recent paths nothing is inserted, not even separators.
TEST_F(DynamicMenusTest, EmptyRecentListLeavesTheFixedItemsAlone)
{
    TMenuNode submenu = SubmenuAround(cmRecentDocumentsPlaceholder);
    manager.BuildRecentDocumentsMenu(submenu, 2);
    EXPECT_EQ(Tags(submenu), (std::vector<int32_t> { 120, cmRecentDocumentsPlaceholder, 122 }));
}

TEST_F(DynamicMenusTest, RecentListGivesItsBlockBetweenSeparators)
{
    GetDocDispatcher().RecentDocs.Paths = { "/home/u/a & b.rtf", "/home/u/notes.txt" };
    TMenuNode submenu = SubmenuAround(cmRecentDocumentsPlaceholder);

    manager.BuildRecentDocumentsMenu(submenu, 2);

    // The block is a separator, one item per path with '&' doubled, a separator, the fixed
    // commands 340 and 343, a separator and the hidden end item; path items are tagged 0, -1 and
    // so on by list index.
    EXPECT_EQ(Captions(submenu),
              (std::vector<std::string> { "&Before", "?", "-", "a && b.rtf", "notes.txt", "-",
                                          "Remove Obsolete", "Remove All", "-", "", "&After" }));
    EXPECT_EQ(Tags(submenu), (std::vector<int32_t> { 120, cmRecentDocumentsPlaceholder, 0, 0, -1, 0,
                                                     340, 343, 0, cmRecentDocumentsEnd, 122 }));
    EXPECT_FALSE(submenu.Children[9].Visible);
    EXPECT_TRUE(submenu.Children[3].OnClick);
    // The fixed items run through the common click.
    EXPECT_FALSE(submenu.Children[6].OnClick);
}

TEST_F(DynamicMenusTest, RebuildReplacesTheBlockOfEveryPlaceholder)
{
    TMenuNode mainMenu;
    // Loads the program's main menu, which holds exactly one recent-documents placeholder.
    LoadMenuFromResource(mainMenu, "MAIN");
    ASSERT_EQ(CountTag(mainMenu, cmRecentDocumentsPlaceholder), 1u);
    TMenuNode* recent = FindMenuItemByTag(mainMenu, cmRecentDocumentsPlaceholder);
    ASSERT_NE(recent, nullptr);

    GetDocDispatcher().RecentDocs.Paths = { "/a/one.rtf", "/a/two.rtf", "/a/three.rtf" };
    manager.Flags |= TCommandManager::cfRecentDocumentsChanged;
    manager.RebuildRecentDocumentsMenus(mainMenu);
    EXPECT_EQ(manager.Flags & TCommandManager::cfRecentDocumentsChanged, 0u);
    // Three paths give tags 0, -1 and -2, so a single -2 shows the block is in.
    EXPECT_EQ(CountTag(mainMenu, -2), 1u);

    // Without the bit, an unchanged list leaves the menu as it is; a list that changed
    // where nobody set the bit (a document opened or saved under a new name) is shown.
    manager.RebuildRecentDocumentsMenus(mainMenu);
    EXPECT_EQ(CountTag(mainMenu, -2), 1u);
    // One path now, tagged 0, so no -2 remains once the changed list is noticed.
    GetDocDispatcher().RecentDocs.Paths = { "/a/four.rtf" };
    manager.RebuildRecentDocumentsMenus(mainMenu);
    EXPECT_EQ(CountTag(mainMenu, -2), 0u);

    manager.Flags |= TCommandManager::cfRecentDocumentsChanged;
    manager.RebuildRecentDocumentsMenus(mainMenu);
    // After this rebuild with one path, neither -1 nor -2 is left and the fixed items and end item
    // are there once each: the old block was replaced, not added to.
    EXPECT_EQ(CountTag(mainMenu, -1), 0u);
    EXPECT_EQ(CountTag(mainMenu, -2), 0u);
    EXPECT_EQ(CountTag(mainMenu, cmRecentDocumentsEnd), 1u);
    EXPECT_EQ(CountTag(mainMenu, 340), 1u);
    EXPECT_EQ(CountTag(mainMenu, 343), 1u);
    // The fixed items after the block stay once.
    EXPECT_EQ(CountTag(mainMenu, 123), 2u); // "Backup Options..." also under Save Special

    // An emptied list takes the whole block away.
    GetDocDispatcher().RecentDocs.Paths.clear();
    // With no paths the rebuild removes the end item and the fixed commands too.
    manager.Flags |= TCommandManager::cfRecentDocumentsChanged;
    manager.RebuildRecentDocumentsMenus(mainMenu);
    EXPECT_EQ(CountTag(mainMenu, cmRecentDocumentsEnd), 0u);
    EXPECT_EQ(CountTag(mainMenu, 340), 0u);
}

TEST_F(DynamicMenusTest, WindowListNumbersNineDocumentsAndGathersTheRestUnderOther)
{
    // Twelve documents: the first nine get numbered items tagged 90105 to 90113, and an
    // "O&ther..." item tagged 90100 stands for the rest.
    auto& documents = GetDocDispatcher().Documents;
    for (int i = 1; i <= 12; ++i) {
        documents.push_back(std::make_unique<TDoc>());
        documents.back()->FileName = "/work/doc" + std::to_string(i) + ".rtf";
    }
    const struct
    {
        size_t Active;
        size_t CheckedItem; // index in the block after the leading separator
    } cases[] = {
        { 0, 0 },  { 8, 8 }, { 9, 9 }, // the tenth document
        { 10, 9 },                     // the eleventh
        { 11, 9 },
    };
    // The checked item is the active document's own for the first nine; for the tenth to twelfth
    // it is Other, at block index 9.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Active);
        SetActiveDoc(documents[c.Active].get());
        TMenuNode submenu = SubmenuAround(cmWindowListPlaceholder);
        manager.BuildWindowListMenu(submenu, 2);

        // Three fixed items, a leading separator, ten items, and two more after them, with the end
        // item at index 14.
        ASSERT_EQ(submenu.Children.size(), 3u + 1 + 10 + 2);
        EXPECT_EQ(submenu.Children[3].Caption, "&1 doc1.rtf");
        EXPECT_EQ(submenu.Children[3].Tag, 90105);
        EXPECT_EQ(submenu.Children[11].Caption, "&9 doc9.rtf");
        EXPECT_EQ(submenu.Children[11].Tag, 90113);
        EXPECT_EQ(submenu.Children[12].Caption, "O&ther...");
        EXPECT_EQ(submenu.Children[12].Tag, 90100);
        EXPECT_EQ(submenu.Children[14].Tag, cmWindowListEnd);
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(submenu.Children[3 + i].Checked, i == c.CheckedItem) << i;
    }
}

TEST_F(DynamicMenusTest, NoOpenDocumentGivesNoWindowList)
{
    TMenuNode submenu = SubmenuAround(cmWindowListPlaceholder);
    manager.BuildWindowListMenu(submenu, 2);
    EXPECT_EQ(submenu.Children.size(), 3u);
}

TEST_F(DynamicMenusTest, StaleTagsOfGeneratedItemsOpenNothing)
{
    GetDocDispatcher().RecentDocs.Paths = { "/a/one.rtf" };
    // Only tag 0 names the single recent path; the others are positive or past the list, and
    // INT32_MIN has no positive negation in int32_t. Each click must return without opening
    // anything.
    for (const int32_t tag : { 1, -1, -5, INT32_MIN }) {
        TMenuNode item = MenuItem("x", tag);
        manager.RecentDocumentClick(item);
        manager.FavoriteClick(item);
    }
}

// Both clipboards start with every value 0x80000000 and the style name "Heading 1"; the style name
// is expected to stay only when neither clipboard holds a value other than that fill.
TEST_F(DynamicMenusTest, CopiedFormatsLoseTheStyleNameOnlyBesideOwnAttributes)
{
    TParFormatClipboard& par = ParFormatClipboard();
    TFontFormatClipboard& font = FontFormatClipboard();
    const TParFormat unsetPar = [] {
        TParFormat format;
        format.Values.fill(static_cast<int32_t>(0x80000000));
        return format;
    }();
    const TCharFormat unsetFont = [] {
        TCharFormat format;
        format.Values.fill(static_cast<int32_t>(0x80000000));
        return format;
    }();
    const struct
    {
        bool ParAttribute;
        bool FontAttribute;
        bool KeepsStyle;
    } cases[] = {
        { false, false, true },
        { true, false, false },
        { false, true, false },
        { true, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ParAttribute << c.FontAttribute);
        par.Present = true;
        par.Format = unsetPar;
        if (c.ParAttribute)
            par.Format.Values[0] = 720;
        par.StyleName = "Heading 1";
        font.Present = true;
        font.Format = unsetFont;
        if (c.FontAttribute)
            font.Format.Values[1] = 24;
        manager.ValidateCopiedFormats();
        EXPECT_EQ(par.StyleName.empty(), !c.KeepsStyle);
    }
    // The clipboards are global, so they are emptied before the next test.
    par = {};
    font = {};
}

TEST_F(DynamicMenusTest, BookmarkListPickGoesToTheBookmarkOfThatNumber)
{
    // Bookmark First covers "one" (offsets 0 to 3) and Second covers "three" (8 to 13); the caret
    // is then put at 4 with no selection.
    TDoc doc;
    doc.Par(0)->Format = DefaultParFormat();
    TParagraphBuilder(*doc.Par(0)).Text("one two three").End();
    doc.SetSelection(0, 0, 0, 3, 0);
    doc.Perform(TInsertBookmarkRequest { .Name = u"First" });
    doc.SetSelection(0, 8, 0, 13, 0);
    doc.Perform(TInsertBookmarkRequest { .Name = u"Second" });
    doc.SetSelection(0, 4, 0, 4, 0);
    SetActiveDoc(&doc);
    doc.UpdateFieldList();
    ASSERT_EQ(doc.BookmarkNames.size(), 2u);

    // Index 1 is Second, so the caret moves to its start at 8 and the selection is dropped.
    manager.GoToBookmarkByIndex(1);
    EXPECT_EQ(doc.Caret.Offset, 8);
    EXPECT_FALSE(doc.HasSelection());

    // A number the list no longer has leaves the caret where it is.
    for (const int32_t index : { 2, -1 }) {
        manager.GoToBookmarkByIndex(index);
        EXPECT_EQ(doc.Caret.Offset, 8);
    }
}

// A right click on the status bar shows the menu of the panel under the pointer: the
// bookmarks on the position panels, the language menu, the spell-check options (not in Print
// Preview), the writing-time resets, and the bar's own menu everywhere else.
TEST_F(DynamicMenusTest, EachStatusBarPanelHasItsContextMenu)
{
    // GoToChosenBookmark is static and reaches the manager through this global, which is cleared
    // at the end.
    SetCommandManager(&manager);
    TDoc doc;
    doc.Par(0)->Format = DefaultParFormat();
    TParagraphBuilder(*doc.Par(0)).Text("one two three").End();
    doc.SetSelection(0, 8, 0, 13, 0);
    // Fish&Chips is inserted first but lies after Start, so position order differs from insertion
    // order.
    doc.Perform(TInsertBookmarkRequest { .Name = u"Fish&Chips" });
    doc.SetSelection(0, 0, 0, 3, 0);
    doc.Perform(TInsertBookmarkRequest { .Name = u"Start" });
    doc.SetSelection(0, 4, 0, 4, 0);
    SetActiveDoc(&doc);
    TLangManager& languages = GetLangManager();
    // The language history is global: it is saved, cut down to one entry for the language case,
    // and rebuilt at the end.
    const std::vector<int32_t> history = languages.History();
    languages.ClearHistory();
    languages.AddToHistory(0x0409);

    // Tags of the bar's own menu, expected wherever a panel has no menu of its own.
    const std::vector<int32_t> bar { 6140, 644 };
    const struct
    {
        const char* Name;
        int32_t Panel;
        bool Bookmarks;
        bool PrintPreview;
        std::vector<int32_t> Tags;
    } cases[] = {
        { "the bar", spNone, true, false, bar },
        { "insert mode", spInsertMode, true, false, bar },
        { "line, no bookmarks", spLine, false, false, bar },
        { "language", spLanguage, true, false, { -0x0409, 12601, 12600, 12602, 12445 } },
        { "spelling", spSpelling, true, false, { 825, 828, 0, 831 } },
        { "spelling in Print Preview", spSpelling, true, true, bar },
        { "writing time", spWritingTime, true, false, { 1400, 1401 } },
        { "writing speed", spWritingSpeed, true, false, { 1400, 1401 } },
        { "zoom", spZoom, true, false, bar },
    };
    TStatusBarActions actions;
    for (const auto& c : cases) {
        TStatusInfo info;
        info.HasBookmarks = c.Bookmarks;
        info.PrintPreview = c.PrintPreview;
        TMenuNode menu;
        actions.FillPanelMenu(c.Panel, info, menu);
        EXPECT_EQ(Tags(menu), c.Tags) << c.Name;
    }

    // The position panels offer the bookmarks in the list's order (here by their place),
    // for the pop-up chooser, not a menu; a pick goes there.
    uint32_t& flags = GetOptions().Internal.Flags;
    const uint32_t savedFlags = flags;
    // With ifBookmarksByPosition set the choices follow the text, so Start at 0 comes before
    // Fish&Chips at 8.
    flags |= TInternalOptions::ifBookmarksByPosition;
    TStatusInfo info;
    info.HasBookmarks = true;
    for (const int32_t panel : { spPosition, spLine })
        EXPECT_EQ(actions.BookmarkChoices(panel, info),
                  (std::vector<std::string> { "Start", "Fish&Chips" }))
            << panel;
    EXPECT_TRUE(actions.BookmarkChoices(spLanguage, info).empty());
    info.HasBookmarks = false;
    EXPECT_TRUE(actions.BookmarkChoices(spPosition, info).empty());
    // A pick is an index into those choices: 1 moves the caret to Fish&Chips at 8, and 0 moves it
    // to Start at 0.
    TStatusBarActions::GoToChosenBookmark(1);
    EXPECT_EQ(doc.Caret.Offset, 8);
    TStatusBarActions::GoToChosenBookmark(0);
    EXPECT_EQ(doc.Caret.Offset, 0);
    flags = savedFlags;

    languages.ClearHistory();
    // Re-added from the last saved entry to the first.
    for (auto language = history.rbegin(); language != history.rend(); ++language)
        languages.AddToHistory(*language);
    SetCommandManager(nullptr);
}

} // namespace
