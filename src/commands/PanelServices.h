#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TCharFormat;
struct TParFormat;
class TField;

// What the command system asks of the Control Board's pages: what the user selected or
// highlighted on them. The side panels register their implementation at start-up.
// Stand-in until the side panels are built: every page answers as if it were not there
// or nothing were selected on it.
class TPanelServices
{
public:
    virtual ~TPanelServices() = default;

    // Bookmarks page: how many bookmarks are selected.
    virtual int32_t SelectedBookmarkCount() const { return 0; }
    // Index page: how many index entries are selected.
    virtual int32_t SelectedIndexEntryCount() const { return 0; }
    // Selection page: whether a locked fragment is selected.
    virtual bool HasSelectedLockedFragment() const { return false; }
    // Clip Library page: whether it exists or can be shown.
    virtual bool HasClipLibraryPage() const { return false; }
    // Clip Library page: whether it is the shown page and its selected folder holds clips.
    virtual bool ClipFolderHasClips() const { return false; }
    // Clip Library page: shown, with the folder (a path ending in "/") selected in its
    // folder tree and made its current folder.
    virtual void ShowClipFolder(const std::string& /*folder*/) {}
    // Lists page: whether it exists, and the number of the list selected on it (as the
    // paragraph format's list field holds it), -1 for none.
    virtual bool HasListsPage() const { return false; }
    virtual int32_t SelectedList() const { return -1; }
    // Styles page: the highlighted style's index in the document's style list (-1 for
    // none), its display name, and how many paragraphs that selecting its paragraphs
    // would select.
    virtual int32_t HighlightedStyle() const { return -1; }
    virtual std::string HighlightedStyleName() const { return {}; }
    virtual int32_t CountHighlightedStyleParagraphs() const { return 0; }
    // Sections page: the highlighted section, -1 for none.
    virtual int32_t HighlightedSection() const { return -1; }
    // Format Palette page: how many formats it holds, and whether its default set is the
    // one loaded.
    virtual int32_t FormatPaletteCount() const { return 0; }
    virtual bool IsDefaultFormatPaletteLoaded() const { return false; }
    // The document map (Headings page): whether it exists and is shown, how many items
    // it holds, and whether the selected headings can move by the levels.
    virtual bool IsDocMapShown() const { return false; }
    virtual int32_t DocMapItemCount() const { return 0; }
    virtual bool CanShiftDocMapLevels(int32_t /*delta*/) const { return false; }
    // Format Palette page: repaints its list when the page exists.
    virtual void InvalidateFormatPaletteList() {}
    // The Format Palette: whether it can be used; runs one of its commands
    // (IsFormatPaletteCommand); the entry that carries a hot key (0 for none); an entry
    // used by its hot key (applied, or loaded into the Format Brush).
    virtual bool HasFormatPalette() const { return false; }
    virtual void RunFormatPaletteCommand(int32_t /*commandId*/) {}
    virtual int32_t FormatPaletteEntryOfKey(uint32_t /*key*/) { return 0; }
    virtual void UseFormatPaletteEntry(int32_t /*entry*/) {}
    // Clip Library page: the file names (without folder) in its selected clip folder, and
    // the file name of its selected clip (empty for none).
    virtual std::vector<std::string> ClipFolderFileNames() const { return {}; }
    virtual std::string SelectedClipFileName() const { return {}; }
    // Find and Replace window: its find (replace false) or replace character format,
    // paragraph format and style name, nullptr while the window is not there; its controls
    // are arranged again after one of them changed.
    virtual TCharFormat* FindReplaceCharFormat(bool /*replace*/) { return nullptr; }
    virtual TParFormat* FindReplaceParFormat(bool /*replace*/) { return nullptr; }
    virtual std::string* FindReplaceStyleName(bool /*replace*/) { return nullptr; }
    virtual void ArrangeFindReplaceControls() {}

    // --- Bookmarks, Index and Selection pages as the field commands use them
    //     (commands/FieldCommands.cpp, LinkCommands.cpp, IndexCommands.cpp) --------------
    // Stand-ins until the pages are built: absent, and nothing is chosen on them.

    // Bookmarks page: whether it exists; its actions on the highlighted bookmarks; the
    // bookmark it shows as current; its list built again on its next showing.
    virtual bool HasBookmarkPanel() const { return false; }
    virtual void GoToSelectedBookmark() {}
    virtual void RenameSelectedBookmark() {}
    virtual void DeleteSelectedBookmarks() {}
    virtual void LinkSelectionToBookmark() {}
    virtual void SetCurrentBookmark(TField* /*bookmark*/) {}
    virtual void RebuildBookmarkList() {}
    // Index page: the same for index entries.
    virtual bool HasIndexPanel() const { return false; }
    virtual void EditSelectedIndexEntry() {}
    virtual void DeleteSelectedIndexEntries() {}
    virtual void GoToSelectedIndexEntry() {}
    virtual void SetCurrentIndexEntry(TField* /*entry*/) {}
    virtual void RebuildIndexEntryList() {}
    // Selection page: the locked fragments chosen in its list, in document order.
    virtual std::vector<TField*> ChosenLockedFragments() const { return {}; }

    // --- Find and Replace window for the find and browse commands
    //     (commands/InsertCommands.cpp, commands/BrowseObjects.cpp) -------------------------
    // Stand-in until the Find and Replace window is built: absent.
    virtual bool HasFindReplace() const { return false; }
    // Shows the window on the Find (0) or Replace (1) tab.
    virtual void ShowFindReplace(int32_t /*tab*/) {}
    // Repeats the last operation: 0 find next, 1 replace next, 2 the last find or replace
    // again, 3 replace all further occurrences; other kinds do nothing.
    virtual void RepeatLastFindReplace(int32_t /*kind*/) {}
    // Arranges the controls for the Find tab without showing the window and compiles the
    // pattern without messages; false when the pattern is empty or invalid. Otherwise
    // searches once backwards or forwards, the direction setting kept as it was.
    virtual bool BrowseFindOnce(bool /*backwards*/) { return false; }

    // --- clip names (docwindow/ClipNameQuery.cpp) ---
    // Clip Library page: the folder it shows (a path ending in "/"); empty while the page
    // is not shown.
    virtual std::string ShownClipFolder() const { return {}; }
};

// The Format Palette commands that the palette runs, with or without a document: add,
// edit (font, paragraph, name, hot key), delete, restore, load into the brush, apply.
bool IsFormatPaletteCommand(int32_t commandId);

// The panels' services; a do-nothing table until the panels register theirs.
TPanelServices& GetPanelServices();
// nullptr puts the do-nothing table back. Not owned.
void SetPanelServices(TPanelServices* services);
