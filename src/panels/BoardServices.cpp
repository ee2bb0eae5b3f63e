/*
 * Bridges the program's panel and view services to the Control Board, its pages, the Find and
 * Replace window and the format palette. The constructor installs this object as both service
 * tables, remembering the tables it replaced, and the destructor puts them back. Each page query
 * goes host, then board, then page. A missing host, board or page gives a neutral answer: 0, -1,
 * false, an empty string or list, or no action. Only ShowClipFolder creates the board when it is
 * absent. Find and Replace calls work on the window's core and do nothing without a window.
 */
#include "panels/BoardServices.h"

#include "documents/ClipLibFolder.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "foundation/Options.h"
#include "foundation/ServiceTable.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "panels/BookmarkPanel.h"
#include "panels/ClipLibPanel.h"
#include "panels/ControlBoard.h"
#include "panels/DocMap.h"
#include "panels/FindReplaceForm.h"
#include "panels/FormatPalManager.h"
#include "panels/FormatPalette.h"
#include "panels/IndexPanel.h"
#include "panels/ListManager.h"
#include "panels/SectionPanel.h"
#include "panels/SelPanel.h"
#include "panels/StylePanel.h"

namespace {

// The open document the field belongs to, the one commands work on first; nullptr when
// it is in none of them.
TDoc* DocumentOfField(const TField& field)
{
    // The command target document is tried before the active one. Comparing addresses, not only
    // ids, makes sure the field is that document's own; a field with the same id in another
    // document is not matched.
    for (TDoc* doc : { GetCommandTargetDocument(), GetActiveDoc() }) {
        if (doc && doc->FieldById(field.Id) == &field)
            return doc;
    }
    return nullptr;
}

} // namespace

// The tables installed before this object are read in the initializers, before the body replaces
// them, so that the destructor has something to restore.
TBoardServices::TBoardServices(TFindReplaceForm* findReplace, TControlBoardHost* host)
    : m_findReplace(findReplace),
      m_host(host),
      m_panelsBefore(InstalledServiceTable<TPanelServices>()),
      m_viewBefore(InstalledServiceTable<TViewServices>()),
      m_paletteKeys(std::make_unique<TFormatPaletteKeys>()),
      m_sectionsPage(std::make_unique<TSectionsPageBoardServices>(host))
{
    SetPanelServices(this);
    SetViewServices(this);
}

TBoardServices::~TBoardServices()
{
    // Only a table still ours goes back: one installed over ours stays.
    if (InstalledServiceTable<TPanelServices>() == this)
        SetPanelServices(m_panelsBefore);
    if (InstalledServiceTable<TViewServices>() == this)
        SetViewServices(m_viewBefore);
}

TControlBoard* TBoardServices::Board() const
{
    // FindControlBoard may give nullptr, and there is no board at all without a host; every
    // accessor below passes that null on instead of creating a board.
    return m_host ? m_host->FindControlBoard() : nullptr;
}

TDocMap* TBoardServices::DocMap() const
{
    const TControlBoard* board = Board();
    return board ? board->DocMap() : nullptr;
}

TBookmarkPanel* TBoardServices::BookmarkPanel() const
{
    const TControlBoard* board = Board();
    return board ? board->BookmarkPanel() : nullptr;
}

TIndexPanel* TBoardServices::IndexPanel() const
{
    const TControlBoard* board = Board();
    return board ? board->IndexPanel() : nullptr;
}

TSelPanel* TBoardServices::SelPanel() const
{
    const TControlBoard* board = Board();
    return board ? board->SelPanel() : nullptr;
}

TSectionPanel* TBoardServices::SectionPanel() const
{
    const TControlBoard* board = Board();
    return board ? board->SectionPanel() : nullptr;
}

TStylePanel* TBoardServices::StylePanel() const
{
    const TControlBoard* board = Board();
    return board ? board->StylePanel() : nullptr;
}

TListManager* TBoardServices::ListManager() const
{
    const TControlBoard* board = Board();
    return board ? board->ListManager() : nullptr;
}

TClipLibPanel* TBoardServices::ClipPanel() const
{
    const TControlBoard* board = Board();
    return board ? board->ClipLibPanel() : nullptr;
}

// --- Format Palette ---------------------------------------------------------------------------

int32_t TBoardServices::FormatPaletteCount() const
{
    return GetFormatPalette().EntryCount();
}

bool TBoardServices::IsDefaultFormatPaletteLoaded() const
{
    // The default palette counts as loaded only while the palette reports no changes.
    return !GetFormatPalette().Changed();
}

void TBoardServices::InvalidateFormatPaletteList()
{
    // This only marks the palette for a later repaint through the main form's refresh flags;
    // without a main form or flags the request is dropped.
    if (TMainFormServices* mainForm = GetMainForm())
        if (TPanelRefreshFlags* flags = mainForm->PanelRefreshFlags())
            flags->PaletteRepaint = true;
}

void TBoardServices::RunFormatPaletteCommand(int32_t commandId)
{
    GetFormatPalPage().RunCommand(commandId);
}

int32_t TBoardServices::FormatPaletteEntryOfKey(uint32_t key)
{
    // The global qualifier calls the free function of the same name, not this member, which would
    // call itself.
    return ::FormatPaletteEntryOfKey(key);
}

void TBoardServices::UseFormatPaletteEntry(int32_t entry)
{
    ::UseFormatPaletteEntry(entry);
}

// --- Bookmarks, Index and Selection pages -------------------------------------------------

int32_t TBoardServices::SelectedBookmarkCount() const
{
    const TBookmarkPanel* panel = BookmarkPanel();
    // Without a Bookmarks page no bookmark counts as selected.
    return panel ? panel->SelectedCount() : 0;
}

bool TBoardServices::HasBookmarkPanel() const
{
    return BookmarkPanel() != nullptr;
}

void TBoardServices::GoToSelectedBookmark()
{
    if (TBookmarkPanel* panel = BookmarkPanel())
        panel->GoToSelected();
}

void TBoardServices::RenameSelectedBookmark()
{
    if (TBookmarkPanel* panel = BookmarkPanel())
        panel->RenameSelected();
}

void TBoardServices::DeleteSelectedBookmarks()
{
    if (TBookmarkPanel* panel = BookmarkPanel())
        panel->DeleteSelected();
}

void TBoardServices::LinkSelectionToBookmark()
{
    if (TBookmarkPanel* panel = BookmarkPanel())
        panel->LinkSelectionToBookmark();
}

void TBoardServices::SetCurrentBookmark(TField* bookmark)
{
    // A null field is ignored, and so is a field that belongs to neither the command target nor
    // the active document.
    if (!bookmark)
        return;
    // The document keeps the field's id, not the pointer.
    if (TDoc* doc = DocumentOfField(*bookmark))
        doc->Panels.CurrentBookmark = bookmark->Id;
}

void TBoardServices::RebuildBookmarkList()
{
    if (TBookmarkPanel* panel = BookmarkPanel())
        panel->ForceRebuild();
}

int32_t TBoardServices::SelectedIndexEntryCount() const
{
    const TIndexPanel* panel = IndexPanel();
    return panel ? panel->SelectedCount() : 0;
}

bool TBoardServices::HasIndexPanel() const
{
    return IndexPanel() != nullptr;
}

void TBoardServices::EditSelectedIndexEntry()
{
    if (TIndexPanel* panel = IndexPanel())
        panel->EditSelected();
}

void TBoardServices::DeleteSelectedIndexEntries()
{
    if (TIndexPanel* panel = IndexPanel())
        panel->DeleteSelected();
}

void TBoardServices::GoToSelectedIndexEntry()
{
    if (TIndexPanel* panel = IndexPanel())
        panel->GoToSelected();
}

void TBoardServices::SetCurrentIndexEntry(TField* entry)
{
    if (!entry)
        return;
    // As for bookmarks, the id is stored only in the document that owns the entry.
    if (TDoc* doc = DocumentOfField(*entry))
        doc->Panels.CurrentIndexEntry = entry->Id;
}

void TBoardServices::RebuildIndexEntryList()
{
    if (TIndexPanel* panel = IndexPanel())
        panel->ForceRebuild();
}

bool TBoardServices::HasSelectedLockedFragment() const
{
    const TSelPanel* panel = SelPanel();
    return panel && panel->HasSelectedLockedFragment();
}

std::vector<TField*> TBoardServices::ChosenLockedFragments() const
{
    const TSelPanel* panel = SelPanel();
    return panel ? panel->ChosenLockedFragments() : std::vector<TField*> {};
}

int32_t TBoardServices::HighlightedSection() const
{
    const TSectionPanel* panel = SectionPanel();
    // -1 stands for no highlighted section, which is also the answer without a Sections page.
    return panel ? panel->HighlightedSection() : -1;
}

int32_t TBoardServices::HighlightedStyle() const
{
    const TStylePanel* panel = StylePanel();
    return panel ? panel->HighlightedStyle() : -1;
}

std::string TBoardServices::HighlightedStyleName() const
{
    const TStylePanel* panel = StylePanel();
    return panel ? panel->HighlightedStyleName() : std::string();
}

int32_t TBoardServices::CountHighlightedStyleParagraphs() const
{
    TStylePanel* panel = StylePanel();
    // The count is what the page's SelectStyleParagraphs returns when called with true; without a
    // Styles page it is 0.
    return panel ? panel->SelectStyleParagraphs(true) : 0;
}

// --- Lists page --------------------------------------------------------------------------------

bool TBoardServices::HasListsPage() const
{
    return ListManager() != nullptr;
}

int32_t TBoardServices::SelectedList() const
{
    const TListManager* page = ListManager();
    // -1 means no list is selected, or there is no Lists page.
    return page ? page->SelectedList() : -1;
}

// --- The document map -----------------------------------------------------------------------

bool TBoardServices::IsDocMapShown() const
{
    const TDocMap* map = DocMap();
    return map && map->isVisible();
}

int32_t TBoardServices::DocMapItemCount() const
{
    const TDocMap* map = DocMap();
    return map ? map->ItemCount() : 0;
}

bool TBoardServices::CanShiftDocMapLevels(int32_t delta) const
{
    TDocMap* map = DocMap();
    return map && map->CanShiftLevels(delta);
}

void TBoardServices::RebuildDocMap()
{
    // The headings of every open document are unselected first, even when there is no map to
    // rebuild.
    for (const auto& doc : GetDocDispatcher().Documents) {
        if (doc->Panels.Headings)
            doc->Panels.Headings->UnselectAll();
    }
    TDocMap* map = DocMap();
    if (!map)
        return;
    // The map drops its items in any case but builds them again only when it is visible.
    map->DropItems();
    if (map->isVisible())
        map->RefreshPage();
}

void TBoardServices::RefreshDocMap()
{
    // The refresh starts from the item the map has as current.
    if (TDocMap* map = DocMap())
        map->Refresh(map->CurrentItem());
}

void TBoardServices::ExpandDocMap(bool expand)
{
    if (TDocMap* map = DocMap())
        map->ExpandAll(expand);
}

void TBoardServices::DeleteHeadings(bool withText)
{
    if (TDocMap* map = DocMap())
        map->DeleteHeadings(withText);
}

void TBoardServices::ConvertHeadingsToBodyText()
{
    if (TDocMap* map = DocMap())
        map->ConvertToBodyText();
}

void TBoardServices::SelectHeadings(bool withText)
{
    if (TDocMap* map = DocMap())
        map->SelectHeadings(withText);
}

void TBoardServices::ShiftHeadingLevels(int32_t delta)
{
    if (TDocMap* map = DocMap())
        map->ShiftLevels(delta);
}

void TBoardServices::CopyDocMapOutline()
{
    if (TDocMap* map = DocMap())
        map->CopyOutline();
}

// --- Clip Library page ------------------------------------------------------------------------

bool TBoardServices::ClipPageShown() const
{
    const TClipLibPanel* panel = ClipPanel();
    // The page counts as shown only when the panel is marked Active and is visible as well.
    return panel && panel->Active && panel->isVisible();
}

bool TBoardServices::HasClipLibraryPage() const
{
    // A host is enough, because ShowClipFolder can create the board and its Clip Library page
    // through it.
    return ClipPanel() != nullptr || m_host != nullptr;
}

bool TBoardServices::ClipFolderHasClips() const
{
    // ClipPageShown is checked first, so ClipPanel is not null when it is dereferenced.
    return ClipPageShown() && ClipPanel()->HasClips();
}

void TBoardServices::ShowClipFolder(const std::string& folder)
{
    if (m_host) {
        // Unlike Board(), EnsureControlBoard gives a board even when there was none yet.
        TControlBoard& board = m_host->EnsureControlBoard();
        uint32_t& hidden = GetOptions().View.HiddenControlBoardPages;
        // The page's bit, 1u << bpClipLibrary, is cleared in the stored options. The board is laid
        // out again before ShowPage, so a hidden page gets its place back. A page that was not
        // hidden skips the layout.
        if (hidden & (1u << bpClipLibrary)) {
            hidden &= ~(1u << bpClipLibrary);
            board.Layout();
        }
        board.ShowPage(bpClipLibrary);
    }
    // Without a host, Board() gives nullptr, so no folder is selected.
    if (TClipLibPanel* panel = ClipPanel())
        panel->SelectFolder(FindClipFolder(panel->Library().Root.get(), folder));
}

std::vector<std::string> TBoardServices::ClipFolderFileNames() const
{
    std::vector<std::string> names;
    const TClipLibPanel* panel = ClipPanel();
    // The list is empty when there is no page or no folder is selected.
    if (const TClipLibFolder* folder = panel ? panel->SelectedFolder() : nullptr)
        for (const TClipLibFolder::TClipFile& file : folder->Files)
            names.push_back(file.Name);
    return names;
}

std::string TBoardServices::SelectedClipFileName() const
{
    const TClipLibPanel* panel = ClipPanel();
    return panel ? panel->SelectedClipFileName() : std::string();
}

std::string TBoardServices::ShownClipFolder() const
{
    const TClipLibFolder* folder = ClipPageShown() ? ClipPanel()->SelectedFolder() : nullptr;
    // An empty path means the page is not shown or has no folder selected.
    return folder ? folder->Path : std::string();
}

// --- Find and Replace window ------------------------------------------------------------------

bool TBoardServices::HasFindReplace() const
{
    return m_findReplace != nullptr;
}

void TBoardServices::ShowFindReplace(int32_t tab)
{
    if (m_findReplace)
        m_findReplace->ShowFindReplace(tab);
}

void TBoardServices::RepeatLastFindReplace(int32_t kind)
{
    TDoc* doc = GetActiveDoc();
    // Only kinds 0 to 3 are repeated; any other kind returns at once, and so does a call without a
    // window or an active document.
    if (!m_findReplace || !doc || kind < 0 || kind > 3)
        return;
    TFindReplaceCore& core = m_findReplace->Core();
    // A core that is already busy is not started again.
    if (core.Busy)
        return;
    core.RepeatLast(*doc, kind);
    // The settings are stored after the repeat.
    m_findReplace->StoreSettings();
}

bool TBoardServices::BrowseFindOnce(bool backwards)
{
    TDoc* doc = GetActiveDoc();
    if (!m_findReplace || !doc)
        return false;
    TFindReplaceCore& core = m_findReplace->Core();
    // A busy core gives false without searching.
    return !core.Busy && core.BrowseFindOnce(*doc, backwards);
}

TCharFormat* TBoardServices::FindReplaceCharFormat(bool replace)
{
    if (!m_findReplace)
        return nullptr;
    TFindReplaceCore& core = m_findReplace->Core();
    // The pointer points into the core's own find or replace format, so callers edit the core's
    // format directly and are not given a copy.
    return &(replace ? core.ReplaceFormat : core.FindFormat).Char;
}

TParFormat* TBoardServices::FindReplaceParFormat(bool replace)
{
    if (!m_findReplace)
        return nullptr;
    TFindReplaceCore& core = m_findReplace->Core();
    return &(replace ? core.ReplaceFormat : core.FindFormat).Par;
}

std::string* TBoardServices::FindReplaceStyleName(bool replace)
{
    if (!m_findReplace)
        return nullptr;
    TFindReplaceCore& core = m_findReplace->Core();
    return &(replace ? core.ReplaceFormat : core.FindFormat).StyleName;
}

void TBoardServices::ArrangeFindReplaceControls()
{
    // The controls are arranged with the flag false.
    if (m_findReplace)
        m_findReplace->ArrangeControls(false);
}

// --- The board itself ---------------------------------------------------------------------------

bool TBoardServices::HasControlBoard() const
{
    return Board() != nullptr;
}

bool TBoardServices::IsControlBoardVisible() const
{
    const TControlBoard* board = Board();
    // A board that exists but is hidden counts as not visible.
    return board && board->isVisible();
}

void TBoardServices::LayoutControlBoard()
{
    if (TControlBoard* board = Board())
        board->Layout();
}

void TBoardServices::ShowControlBoardPage(int32_t page)
{
    if (TControlBoard* board = Board())
        board->ShowPage(page);
}

void TBoardServices::RepaintControlBoardPage()
{
    if (TControlBoard* board = Board())
        board->RepaintPage();
}
