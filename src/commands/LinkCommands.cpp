/*
 * Decides which bookmark and hyperlink commands are available and runs them against the document,
 * the bookmark panel and the clipboard. RunLinkCommand splits by id: ids from cmInsertHyperlink up
 * go to the hyperlink handler, lower ones to the bookmark handler. Each handler's default case
 * takes the ids it does not list, as deleting hyperlinks or as a bookmark-panel action. Bookmark
 * names are kept as 8-bit text in the default code page and converted to UTF-8 for prompts and
 * pop-up lists.
 */
#include "commands/CommandManager.h"
#include "commands/FieldCommandGroups.h"
#include "commands/FieldCommands.h"
#include "commands/FieldDialogServices.h"
#include "commands/NameChecks.h"
#include "commands/PanelServices.h"
#include "documents/ClipboardManager.h"
#include "editing/OperationRequests.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/StringPrompt.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The optional message that asks before more than one hyperlink is opened.
constexpr int32_t omOpenMultipleHyperlinks = 51;
constexpr int32_t MaxBookmarkPromptLength = 40;

// --- Bookmarks --------------------------------------------------------------------------

void NewBookmark(TDoc& doc)
{
    // The suggested name comes from the first selected range or, with no selection, from an empty
    // range at the caret.
    const TTextRange proposedFrom =
        doc.HasSelection() ? doc.Selection->Item(0) : TTextRange { doc.Caret, doc.Caret };
    const int32_t codePage = GetDefaultCodePage();
    // The document keeps bookmark names as 8-bit text; the prompt works in UTF-8.
    std::string name = WideToUtf8(AnsiToWide(doc.SuggestBookmarkName(proposedFrom), codePage));
    // The validator converts the typed UTF-8 back to the stored 8-bit form, so the check sees the
    // name as it will be kept.
    const TStringValidator valid = [codePage](const std::string& text) {
        return CheckBookmarkName(WideToAnsi(Utf8ToWide(text), codePage));
    };
    if (!PromptForString(name, "New bookmark", valid, MaxBookmarkPromptLength))
        return;
    std::u16string wide = Utf8ToWide(name);
    // Spaces become underscores only after the prompt, so "my mark" is inserted as "my_mark".
    std::replace(wide.begin(), wide.end(), u' ', u'_');
    doc.Perform(TInsertBookmarkRequest { .Name = wide });
    // The field list is renewed before the new bookmark is looked up and the panel list is
    // rebuilt.
    doc.UpdateFieldList();
    TPanelServices& panels = GetPanelServices();
    panels.SetCurrentBookmark(doc.FindBookmark(wide));
    panels.RebuildBookmarkList();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

void SortBookmarks(bool byName)
{
    uint32_t& flags = GetOptions().Internal.Flags;
    // Sorting by name clears the by-position flag, and sorting by location sets it.
    if (byName)
        flags &= ~TInternalOptions::ifBookmarksByPosition;
    else
        flags |= TInternalOptions::ifBookmarksByPosition;
    GetPanelServices().RebuildBookmarkList();
    RequestUpdateAfterFieldCommand();
}

void ShowBookmarks(TCommandManager& manager, TDoc& doc)
{
    const int32_t chosen = GetFieldDialogServices().ShowStringListPopup(BookmarkListNames(doc));
    // The chosen index follows the order of BookmarkListNames, and a negative result means nothing
    // was chosen.
    if (chosen >= 0)
        manager.GoToBookmarkByIndex(chosen);
}

void RunBookmarkPanelCommand(int32_t commandId)
{
    TPanelServices& panels = GetPanelServices();
    switch (commandId) {
    case cmGoToBookmark:
        panels.GoToSelectedBookmark();
        break;
    case cmRenameBookmark:
        panels.RenameSelectedBookmark();
        break;
    case cmDeleteBookmark:
        panels.DeleteSelectedBookmarks();
        break;
    default:
        // Any other id, such as cmLinkToBookmark, links the selection to the panel's bookmark.
        panels.LinkSelectionToBookmark();
        break;
    }
}

// --- Hyperlinks -------------------------------------------------------------------------

void OpenHyperlinks(TDoc& doc)
{
    // Following a link may move the selection, which renews the list.
    const std::vector<TField*> links = doc.SelectedHyperlinks;
    // A single link opens without asking. Two or more open only after the user confirms.
    if (links.size() > 1 &&
        MessageDialogOptional(OptionalMessage(omOpenMultipleHyperlinks).Text, mtConfirm,
                              omOpenMultipleHyperlinks) != mrYes)
        return;
    for (TField* link : links)
        doc.FollowHyperlink(link);
}

void CloseHyperlinkHistory(TDoc& doc)
{
    doc.NavigationHistory.clear();
    // An index of -1 marks the empty history.
    doc.NavigationIndex = -1;
    RequestUpdateAfterFieldCommand();
}

void CopyHyperlinks(TCommandManager& manager, TDoc& doc)
{
    const std::vector<TField*> links = doc.SelectedHyperlinks;
    TClipboardManager& clipboard = GetClipboardManager();
    // The clipboard points at the local copy only while the list is copied. The guard is declared
    // after links, so it clears the pointer before links is destroyed.
    clipboard.HyperlinkFields = &links;
    const TScopeGuard forget([&clipboard] { clipboard.HyperlinkFields = nullptr; });
    CopyFieldList(manager, doc, links);
}


void RunHyperlinkCommand(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    switch (commandId) {
    case cmInsertHyperlink:
    case cmEditHyperlink:
        GetFieldDialogServices().ShowHyperlinkForm(commandId);
        break;
    case cmOpenHyperlink:
        OpenHyperlinks(doc);
        break;
    case cmNavigateBack:
        doc.NavigateBack();
        break;
    case cmNavigateForward:
        doc.NavigateForward();
        break;
    case cmCloseHyperlinkHistory:
        CloseHyperlinkHistory(doc);
        break;
    case cmSelectHyperlink: {
        // The list is copied before selecting, since changing the selection renews it.
        const std::vector<TField*> links = doc.SelectedHyperlinks;
        SelectFieldList(doc, links);
        break;
    }
    case cmCopyHyperlink:
        CopyHyperlinks(manager, doc);
        break;
    case cmDeactivateHyperlink:
        doc.Perform(TDeactivateHyperlinksRequest {});
        break;
    case cmHyperlinkToUrl:
        doc.Perform(TConvertHyperlinksToTextRequest {});
        break;
    // The remaining id, cmDeleteHyperlink, deletes the selected hyperlinks.
    default: {
        const std::vector<TField*> links = doc.SelectedHyperlinks;
        DeleteFieldList(doc, links);
        break;
    }
    }
}

void RunBookmarkCommand(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    switch (commandId) {
    case cmPreviousBookmark:
        doc.GoToPreviousBookmark();
        break;
    case cmNextBookmark:
        doc.GoToNextBookmark();
        break;
    case cmNewBookmark:
    case cmNewBookmarkAlias:
        NewBookmark(doc);
        break;
    case cmSortBookmarksByName:
    case cmSortBookmarksByLocation:
        SortBookmarks(commandId == cmSortBookmarksByName);
        break;
    case cmShowBookmarks:
        ShowBookmarks(manager, doc);
        break;
    default:
        RunBookmarkPanelCommand(commandId);
        break;
    }
}


} // namespace

bool IsLinkCommand(int32_t commandId)
{
    switch (commandId) {
    case cmGoToBookmark:
    case cmRenameBookmark:
    case cmDeleteBookmark:
    case cmLinkToBookmark:
        // Panel commands depend on the bookmark panel, the list pop-up and hyperlink form on their
        // dialogs, and the rest are always available when their id matches.
        return GetPanelServices().HasBookmarkPanel();
    case cmShowBookmarks:
        return GetFieldDialogServices().HasStringListPopup();
    case cmInsertHyperlink:
    case cmEditHyperlink:
        return GetFieldDialogServices().HasHyperlinkForm();
    default:
        return (commandId >= cmPreviousBookmark && commandId <= cmNextBookmark) ||
               (commandId >= cmNewBookmark && commandId <= cmNewBookmarkAlias) ||
               (commandId >= cmOpenHyperlink && commandId <= cmCloseHyperlinkHistory) ||
               commandId == cmSelectHyperlink || commandId == cmCopyHyperlink ||
               commandId == cmDeactivateHyperlink || commandId == cmHyperlinkToUrl ||
               commandId == cmDeleteHyperlink;
    }
}

void RunLinkCommand(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    // A bookmark id that is not listed in the bookmark switch falls through to the bookmark panel.
    if (commandId >= cmInsertHyperlink)
        RunHyperlinkCommand(manager, doc, commandId);
    else
        RunBookmarkCommand(manager, doc, commandId);
}

std::vector<std::string> BookmarkListNames(TDoc& doc)
{
    // The field list is renewed first so the names are current. Their order matches what
    // GoToBookmarkByIndex receives from ShowBookmarks.
    doc.UpdateFieldList();
    const int32_t codePage = GetDefaultCodePage();
    std::vector<std::string> names;
    for (const TBookmarkName& bookmark : doc.BookmarkNames)
        names.push_back(WideToUtf8(AnsiToWide(bookmark.Name, codePage)));
    return names;
}
