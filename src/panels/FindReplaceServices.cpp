#include "panels/FindReplaceServices.h"

#include "commands/PanelServices.h"
#include "commands/ParagraphDialogServices.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "panels/FindReplaceForm.h"

// The entries that are not the window's are passed on one by one: an entry added to a
// table later must be added here too, or it answers neutrally while the window is there.
class TFindReplaceServices::TPanelPart : public TPanelServices
{
public:
    TPanelPart(TFindReplaceForm& form, TPanelServices& previous)
        : m_form(form), m_previous(previous)
    {
    }

    bool HasFindReplace() const override { return true; }
    void ShowFindReplace(int32_t tab) override { m_form.ShowFindReplace(tab); }
    void RepeatLastFindReplace(int32_t kind) override
    {
        TFindReplaceCore& core = m_form.Core();
        TDoc* doc = GetActiveDoc();
        if (!doc || core.Busy || kind < 0 || kind > 3)
            return;
        core.RepeatLast(*doc, kind);
        m_form.StoreSettings();
    }
    bool BrowseFindOnce(bool backwards) override
    {
        TFindReplaceCore& core = m_form.Core();
        TDoc* doc = GetActiveDoc();
        return doc && !core.Busy && core.BrowseFindOnce(*doc, backwards);
    }
    TCharFormat* FindReplaceCharFormat(bool replace) override
    {
        TFindReplaceCore& core = m_form.Core();
        return &(replace ? core.ReplaceFormat : core.FindFormat).Char;
    }
    void ArrangeFindReplaceControls() override { m_form.ArrangeControls(false); }

    int32_t SelectedBookmarkCount() const override
    {
        return m_previous.SelectedBookmarkCount();
    }
    int32_t SelectedIndexEntryCount() const override
    {
        return m_previous.SelectedIndexEntryCount();
    }
    bool HasSelectedLockedFragment() const override
    {
        return m_previous.HasSelectedLockedFragment();
    }
    bool HasClipLibraryPage() const override
    {
        return m_previous.HasClipLibraryPage();
    }
    bool ClipFolderHasClips() const override
    {
        return m_previous.ClipFolderHasClips();
    }
    void ShowClipFolder(const std::string& folder) override
    {
        m_previous.ShowClipFolder(folder);
    }
    bool HasListsPage() const override
    {
        return m_previous.HasListsPage();
    }
    int32_t SelectedList() const override
    {
        return m_previous.SelectedList();
    }
    int32_t HighlightedStyle() const override
    {
        return m_previous.HighlightedStyle();
    }
    std::string HighlightedStyleName() const override
    {
        return m_previous.HighlightedStyleName();
    }
    int32_t CountHighlightedStyleParagraphs() const override
    {
        return m_previous.CountHighlightedStyleParagraphs();
    }
    int32_t HighlightedSection() const override
    {
        return m_previous.HighlightedSection();
    }
    int32_t FormatPaletteCount() const override
    {
        return m_previous.FormatPaletteCount();
    }
    bool IsDefaultFormatPaletteLoaded() const override
    {
        return m_previous.IsDefaultFormatPaletteLoaded();
    }
    bool IsDocMapShown() const override
    {
        return m_previous.IsDocMapShown();
    }
    int32_t DocMapItemCount() const override
    {
        return m_previous.DocMapItemCount();
    }
    bool CanShiftDocMapLevels(int32_t delta) const override
    {
        return m_previous.CanShiftDocMapLevels(delta);
    }
    void InvalidateFormatPaletteList() override
    {
        m_previous.InvalidateFormatPaletteList();
    }
    std::vector<std::string> ClipFolderFileNames() const override
    {
        return m_previous.ClipFolderFileNames();
    }
    std::string SelectedClipFileName() const override
    {
        return m_previous.SelectedClipFileName();
    }
    bool HasBookmarkPanel() const override
    {
        return m_previous.HasBookmarkPanel();
    }
    void GoToSelectedBookmark() override
    {
        m_previous.GoToSelectedBookmark();
    }
    void RenameSelectedBookmark() override
    {
        m_previous.RenameSelectedBookmark();
    }
    void DeleteSelectedBookmarks() override
    {
        m_previous.DeleteSelectedBookmarks();
    }
    void LinkSelectionToBookmark() override
    {
        m_previous.LinkSelectionToBookmark();
    }
    void SetCurrentBookmark(TField* bookmark) override
    {
        m_previous.SetCurrentBookmark(bookmark);
    }
    void RebuildBookmarkList() override
    {
        m_previous.RebuildBookmarkList();
    }
    bool HasIndexPanel() const override
    {
        return m_previous.HasIndexPanel();
    }
    void EditSelectedIndexEntry() override
    {
        m_previous.EditSelectedIndexEntry();
    }
    void DeleteSelectedIndexEntries() override
    {
        m_previous.DeleteSelectedIndexEntries();
    }
    void GoToSelectedIndexEntry() override
    {
        m_previous.GoToSelectedIndexEntry();
    }
    void SetCurrentIndexEntry(TField* entry) override
    {
        m_previous.SetCurrentIndexEntry(entry);
    }
    void RebuildIndexEntryList() override
    {
        m_previous.RebuildIndexEntryList();
    }
    std::vector<TField*> ChosenLockedFragments() const override
    {
        return m_previous.ChosenLockedFragments();
    }
    std::string ShownClipFolder() const override
    {
        return m_previous.ShownClipFolder();
    }

private:
    TFindReplaceForm& m_form;
    TPanelServices& m_previous;
};

class TFindReplaceServices::TParagraphPart : public TParagraphDialogServices
{
public:
    TParagraphPart(TFindReplaceForm& form, TParagraphDialogServices& previous)
        : m_form(form), m_previous(previous)
    {
    }

    TParFormat* FindReplaceParFormat(bool replace) override
    {
        TFindReplaceCore& core = m_form.Core();
        return &(replace ? core.ReplaceFormat : core.FindFormat).Par;
    }
    std::string* FindReplaceStyleName(bool replace) override
    {
        TFindReplaceCore& core = m_form.Core();
        return &(replace ? core.ReplaceFormat : core.FindFormat).StyleName;
    }

    bool HasParagraphFormatDialog() const override
    {
        return m_previous.HasParagraphFormatDialog();
    }
    bool ShowParagraphFormatDialog(TParFormat& format, const TPageParams& pageParams, uint8_t flags, int32_t helpTopic) override
    {
        return m_previous.ShowParagraphFormatDialog(format, pageParams, flags, helpTopic);
    }
    bool HasStyleNameDialog() const override
    {
        return m_previous.HasStyleNameDialog();
    }
    bool AskStyleName(std::string& name) override
    {
        return m_previous.AskStyleName(name);
    }
    bool HasStyleManager() const override
    {
        return m_previous.HasStyleManager();
    }
    bool EditStyleList(TFormatStyleListInfo& info, const TStyleList& styles, int32_t preselected) override
    {
        return m_previous.EditStyleList(info, styles, preselected);
    }
    bool HasBulletSymbolDialog() const override
    {
        return m_previous.HasBulletSymbolDialog();
    }
    bool ChooseBulletSymbol(TListLevel& level) override
    {
        return m_previous.ChooseBulletSymbol(level);
    }
    bool HasBulletPictureDialog() const override
    {
        return m_previous.HasBulletPictureDialog();
    }
    bool ChooseBulletPicture(TListLevel& level, TDoc& doc) override
    {
        return m_previous.ChooseBulletPicture(level, doc);
    }
    bool HasListGallery() const override
    {
        return m_previous.HasListGallery();
    }
    void LoadListGallery() override
    {
        m_previous.LoadListGallery();
    }
    int32_t GalleryListCount(int32_t kind) const override
    {
        return m_previous.GalleryListCount(kind);
    }
    const TAutoList* GalleryList(int32_t kind, int32_t index) const override
    {
        return m_previous.GalleryList(kind, index);
    }
    void SelectListInDocument() override
    {
        m_previous.SelectListInDocument();
    }
    void ForgetListSelection(TDoc& doc) override
    {
        m_previous.ForgetListSelection(doc);
    }
    bool HasStylesPage() const override
    {
        return m_previous.HasStylesPage();
    }
    void ExecuteStylePanelCommand(int32_t commandId) override
    {
        m_previous.ExecuteStylePanelCommand(commandId);
    }
    void DeleteSelectedStyle() override
    {
        m_previous.DeleteSelectedStyle();
    }
    void SelectStyleParagraphs() override
    {
        m_previous.SelectStyleParagraphs();
    }
    void NoteUpdatedStyle(TDoc& doc, int32_t style) override
    {
        m_previous.NoteUpdatedStyle(doc, style);
    }

private:
    TFindReplaceForm& m_form;
    TParagraphDialogServices& m_previous;
};

TFindReplaceServices::TFindReplaceServices(TFindReplaceForm& form)
    : m_installedPanel(InstalledServiceTable<TPanelServices>()),
      m_installedParagraph(InstalledServiceTable<TParagraphDialogServices>()),
      m_panel(std::make_unique<TPanelPart>(form, GetPanelServices())),
      m_paragraph(std::make_unique<TParagraphPart>(form, GetParagraphDialogServices()))
{
    SetPanelServices(m_panel.get());
    SetParagraphDialogServices(m_paragraph.get());
}

TFindReplaceServices::~TFindReplaceServices()
{
    // Only the tables still ours go back: one installed over ours stays.
    if (InstalledServiceTable<TPanelServices>() == m_panel.get())
        SetPanelServices(m_installedPanel);
    if (InstalledServiceTable<TParagraphDialogServices>() == m_paragraph.get())
        SetParagraphDialogServices(m_installedParagraph);
}
