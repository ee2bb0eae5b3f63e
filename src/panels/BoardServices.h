#pragma once

#include "commands/PanelServices.h"
#include "commands/ViewServices.h"

#include <memory>

class TBookmarkPanel;
class TClipLibPanel;
class TControlBoard;
class TDocMap;
class TFindReplaceForm;
class TFormatPaletteKeys;
class TIndexPanel;
class TListManager;
class TSectionPanel;
class TSectionsPageBoardServices;
class TSelPanel;
class TStylePanel;

// Where the board's services find the Control Board: the main window, which makes the
// board when it is first needed.
class TControlBoardHost
{
public:
    virtual ~TControlBoardHost() = default;

    // The board, nullptr until it was first needed.
    virtual TControlBoard* FindControlBoard() const = 0;
    // The board, made now when it is not there yet.
    virtual TControlBoard& EnsureControlBoard() = 0;
};

// What the command system asks of the Control Board and the Find and Replace window:
// what is selected on the board's pages, the pages' actions, the board's layout and page
// switching, and the window's find and replace formats. Each entry asks the page that owns
// it; a page not made yet answers as the neutral tables do. Made at start-up, when the
// Find and Replace window is made; the board comes later. Installs itself as both tables
// and puts back, when it goes, the tables it found (unless others replaced it meanwhile).
class TBoardServices : public TPanelServices, public TViewServices
{
public:
    // Either may be missing (tests): its entries then answer neutrally.
    TBoardServices(TFindReplaceForm* findReplace, TControlBoardHost* host);
    ~TBoardServices() override;
    TBoardServices(const TBoardServices&) = delete;
    TBoardServices& operator=(const TBoardServices&) = delete;

    // --- Bookmarks, Index and Selection pages ----------------------------------------
    int32_t SelectedBookmarkCount() const override;
    bool HasBookmarkPanel() const override;
    void GoToSelectedBookmark() override;
    void RenameSelectedBookmark() override;
    void DeleteSelectedBookmarks() override;
    void LinkSelectionToBookmark() override;
    // The document of the bookmark remembers it (by its id) as its current bookmark.
    void SetCurrentBookmark(TField* bookmark) override;
    void RebuildBookmarkList() override;

    int32_t SelectedIndexEntryCount() const override;
    bool HasIndexPanel() const override;
    void EditSelectedIndexEntry() override;
    void DeleteSelectedIndexEntries() override;
    void GoToSelectedIndexEntry() override;
    void SetCurrentIndexEntry(TField* entry) override;
    void RebuildIndexEntryList() override;

    bool HasSelectedLockedFragment() const override;
    std::vector<TField*> ChosenLockedFragments() const override;

    int32_t HighlightedSection() const override;
    int32_t HighlightedStyle() const override;
    std::string HighlightedStyleName() const override;
    int32_t CountHighlightedStyleParagraphs() const override;

    // --- Lists page ---------------------------------------------------------------------
    bool HasListsPage() const override;
    int32_t SelectedList() const override;

    // --- The document map ------------------------------------------------------------
    bool IsDocMapShown() const override;
    int32_t DocMapItemCount() const override;
    bool CanShiftDocMapLevels(int32_t delta) const override;

    // --- Clip Library page ------------------------------------------------------------
    // The page can be shown: the board is there or can be made.
    bool HasClipLibraryPage() const override;
    bool ClipFolderHasClips() const override;
    // Shows the page (on a board made when needed) with the folder selected.
    void ShowClipFolder(const std::string& folder) override;
    std::vector<std::string> ClipFolderFileNames() const override;
    std::string SelectedClipFileName() const override;
    std::string ShownClipFolder() const override;

    // --- Format Palette ------------------------------------------------------------------
    int32_t FormatPaletteCount() const override;
    bool IsDefaultFormatPaletteLoaded() const override;
    void InvalidateFormatPaletteList() override;
    bool HasFormatPalette() const override { return true; }
    void RunFormatPaletteCommand(int32_t commandId) override;
    int32_t FormatPaletteEntryOfKey(uint32_t key) override;
    void UseFormatPaletteEntry(int32_t entry) override;

    // --- Find and Replace window --------------------------------------------------------
    bool HasFindReplace() const override;
    void ShowFindReplace(int32_t tab) override;
    void RepeatLastFindReplace(int32_t kind) override;
    bool BrowseFindOnce(bool backwards) override;
    TCharFormat* FindReplaceCharFormat(bool replace) override;
    TParFormat* FindReplaceParFormat(bool replace) override;
    std::string* FindReplaceStyleName(bool replace) override;
    void ArrangeFindReplaceControls() override;

    // --- The board itself (view services) -----------------------------------------------
    bool HasControlBoard() const override;
    bool IsControlBoardVisible() const override;
    void LayoutControlBoard() override;
    void ShowControlBoardPage(int32_t page) override;
    void RepaintControlBoardPage() override;
    // Every open document's headings are unselected and the map lets go of its list, so
    // that it builds the list again for the levels it shows now.
    void RebuildDocMap() override;
    void RefreshDocMap() override;
    void ExpandDocMap(bool expand) override;
    void DeleteHeadings(bool withText) override;
    void ConvertHeadingsToBodyText() override;
    void SelectHeadings(bool withText) override;
    void ShiftHeadingLevels(int32_t delta) override;
    void CopyDocMapOutline() override;

protected:
    TControlBoard* Board() const;
    // The page objects, nullptr while not made. Tests may answer with pages of their own.
    virtual TDocMap* DocMap() const;
    virtual TBookmarkPanel* BookmarkPanel() const;
    virtual TIndexPanel* IndexPanel() const;
    virtual TSelPanel* SelPanel() const;
    virtual TSectionPanel* SectionPanel() const;
    virtual TStylePanel* StylePanel() const;
    virtual TListManager* ListManager() const;
    virtual TClipLibPanel* ClipPanel() const;

private:
    // The Clip Library page is in use and on view.
    bool ClipPageShown() const;

    TFindReplaceForm* m_findReplace { nullptr };
    TControlBoardHost* m_host { nullptr };
    TPanelServices* m_panelsBefore { nullptr };
    TViewServices* m_viewBefore { nullptr };
    // The palette's keys for the hot-key dialogs, there as long as the services are.
    std::unique_ptr<TFormatPaletteKeys> m_paletteKeys;
    // The Sections page as the section commands see it.
    std::unique_ptr<TSectionsPageBoardServices> m_sectionsPage;
};
