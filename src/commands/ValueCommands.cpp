#include "commands/CommandManager.h"
#include "commands/EnablingRules.h"
#include "commands/FormattingDialogServices.h"
#include "commands/ObjectCommands.h"
#include "commands/ValueCommandActions.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "documents/DocumentDialogServices.h"
#include "documents/LinkOpening.h"
#include "editing/OperationRequests.h"
#include "editing/PasteData.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Links.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UserInput.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/MainFormServices.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int32_t MinZoom = 10;
constexpr int32_t MaxZoom = 500;
constexpr uint8_t LastZoomMode = 4; // two pages
// Paste records of pictures the picture-open dialog chose.
constexpr int32_t PictureFileSource = 7;
// Enough numbered names for any favourites folder a person keeps.
constexpr int32_t MaxFavoriteNameNumber = 1000;

void UpdateMainFormNow()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

// A changed zoom mode shows or hides rulers and scroll bars: the window lays itself out
// again.
void RearrangeWindow(TDoc& doc)
{
    if (!doc.DocForm)
        return;
    const TPixelRect client = doc.DocForm->ClientRect();
    doc.DocForm->ArrangeControls(client);
    doc.DocForm->SetViewRect(client);
}

// --- Favourites ------------------------------------------------------------------------

// The folder of the subfolder inside the favourites folder; nothing when the name would
// lead out of it.
std::optional<fs::path> FavoritesSubfolder(const std::string& subfolder)
{
    const std::string root = GetFavoritesFolder();
    if (root.empty())
        return std::nullopt;
    const fs::path relative = fs::path(subfolder).lexically_normal();
    if (relative.is_absolute() || (!relative.empty() && *relative.begin() == ".."))
        return std::nullopt;
    return (fs::path(root) / relative).lexically_normal();
}

// The shortcut file for the target in the folder: "name.lnk", or, when that one exists
// and leads elsewhere, "name (2).lnk", "name (3).lnk"... so that no favourite is lost.
std::optional<fs::path> FreeShortcutName(const fs::path& folder, const std::string& target)
{
    const std::string name = fs::path(target).filename().string();
    for (int32_t number = 1; number <= MaxFavoriteNameNumber; ++number) {
        const std::string suffix = number == 1 ? "" : " (" + std::to_string(number) + ")";
        fs::path shortcut = folder / (name + suffix + ".lnk");
        std::error_code error;
        if (!fs::exists(shortcut, error) || ResolveShellLink(shortcut.string()) == target)
            return shortcut;
    }
    return std::nullopt;
}

void AddToFavorites(TCommandManager& manager, const TVarCommand_Param& param)
{
    const std::string& target = param.Text;
    if (target.empty() || fs::path(target).filename().empty())
        return;
    const std::optional<fs::path> folder = FavoritesSubfolder(param.FavoritesSubfolder);
    if (!folder)
        return;
    std::error_code error;
    fs::create_directories(*folder, error);
    const std::optional<fs::path> shortcut = FreeShortcutName(*folder, target);
    if (!shortcut)
        return;
    if (!CreateShellLink(shortcut->string(), target, EncodeStoredPath(target), "",
                         fs::path(target).parent_path().string()))
        return;
    manager.Flags |= TCommandManager::cfFavoritesChanged;
    RequestMainFormUpdate();
}

// --- Zoom ------------------------------------------------------------------------------

void Zoom(TCommandManager& manager, TDoc& doc, int32_t percent, uint8_t mode)
{
    if (mode > LastZoomMode)
        return; // a hot key or a stored setting may carry anything
    const uint8_t oldMode = doc.ZoomMode;
    if (mode != 0) {
        doc.SetZoomMode(mode);
    } else {
        doc.ZoomMode = 0;
        doc.SetZoom(std::clamp(percent, MinZoom, MaxZoom));
    }
    TOptions& options = GetOptions();
    if (doc.PrintPreview) {
        options.Preview.ZoomFactor = doc.VertZoom;
        options.Preview.ZoomKind = doc.ZoomMode;
    }
    if (doc.ZoomMode != oldMode)
        RearrangeWindow(doc);

    TDocDispatcher& dispatcher = GetDocDispatcher();
    if (dispatcher.Has(TDocDispatcher::ddSideBySide)) {
        const bool first = dispatcher.SideBySideDocs[0] == &doc;
        const bool second = dispatcher.SideBySideDocs[1] == &doc;
        const bool syncScroll =
            (options.Internal.Flags & TInternalOptions::ifSideBySideSyncScroll) != 0;
        TDoc* other = first ? dispatcher.SideBySideDocs[1] : dispatcher.SideBySideDocs[0];
        if (syncScroll && (first || second) && other) {
            // The other window follows once; with the flag off it does not echo back.
            const TCommandTargetScope target(other);
            dispatcher.SetFlag(TDocDispatcher::ddSideBySide, false);
            const TScopeGuard restore(
                [&dispatcher] { dispatcher.SetFlag(TDocDispatcher::ddSideBySide, true); });
            TVarCommand_Param follow;
            follow.Value = doc.VertZoom;
            follow.ZoomMode = doc.ZoomMode;
            manager.ExecuteVarCommand(vcZoom, follow);
        }
        if (first || (second && syncScroll)) {
            options.Internal.SideBySideZoom = doc.VertZoom;
            options.Internal.SideBySideZoomKind = doc.ZoomMode;
        }
    }
    UpdateMainFormNow();
}

void ZoomStep(TDoc& doc, const TVarCommand_Param& param)
{
    const int64_t step = param.ZoomIn ? param.Value : -static_cast<int64_t>(param.Value);
    const int32_t zoom =
        static_cast<int32_t>(std::clamp<int64_t>(doc.VertZoom + step, MinZoom, MaxZoom));
    if (zoom == doc.VertZoom)
        return;
    const uint8_t oldMode = doc.ZoomMode;
    doc.ZoomMode = 0;
    doc.ZoomTo(zoom, param.ZoomAnchor ? &*param.ZoomAnchor : nullptr);
    if (oldMode != 0)
        RearrangeWindow(doc);
    UpdateMainFormNow();
}

// --- Dialogs ---------------------------------------------------------------------------

void ShowTabs(TDoc& doc, int32_t positionPreset)
{
    const int32_t tabTable = doc.CurrentParFormat[TParAttr::TabTable];
    TTabsDialogRecord record { .DefaultTabInterval = doc.DefaultTabStop,
                               .TabTableIndex = tabTable == NotSet ? -1 : tabTable };
    if (!GetFormattingDialogServices().ShowTabsDialog(positionPreset, record))
        return;
    const TTabsRequest tabs { .DefaultTabInterval = record.DefaultTabInterval,
                              .TabTableIndex = record.TabTableIndex };
    doc.Perform(TFormatTabsRequest { tabs });
}

void InsertPictures(TDoc& doc, const std::string& startFolder)
{
    std::vector<std::string> files;
    {
        // The dialog may change the current directory; the program's stays.
        std::error_code error;
        const fs::path saved = fs::current_path(error);
        const TScopeGuard restore([&saved] {
            std::error_code ignored;
            if (!saved.empty())
                fs::current_path(saved, ignored);
        });
        files = GetDocumentDialogServices().ShowPictureOpenDialog(startFolder);
    }
    for (const std::string& file : files) {
        TPasteData data;
        data.SourceKind = TPasteData::psFile;
        data.Command = cmEditPaste;
        data.Option = PictureFileSource;
        data.FileName = file;
        doc.Perform(TPasteRequest { data });
    }
}

// Converts the selection's text: Value is the conversion's mode (2 retypes it between the
// two keyboard layouts ConvertKind and ConvertOption index), the selection comes back.
void ConvertSelection(TDoc& doc, const TVarCommand_Param& param)
{
    int32_t parameters[3] = { param.Value, param.ConvertKind, param.ConvertOption };
    doc.Perform(TConvertSelectionTextRequest { .Source = doc.Selection.get(),
                                               .Target = nullptr,
                                               .Kind = 0,
                                               .Flags = 2,
                                               .Extra = parameters });
}

// Whether the command can run at all yet: its dialog or operation may still be missing.
bool IsValueCommandBuilt(int32_t commandId)
{
    switch (commandId) {
    case vcGoTo:
        return GetFormattingDialogServices().HasGoToDialog();
    case vcTabs:
        return GetFormattingDialogServices().HasTabsDialog();
    case vcInsertPictures:
        return GetDocumentDialogServices().HasPictureOpenDialog();
    default:
        return true;
    }
}

// The groups from navigation on are editing: they count as editing time and end an
// overtyping of a multiple selection. Zooming is not editing.
bool IsEditingValueCommand(int32_t commandId)
{
    return commandId >= 203000 && !InCommandRange(commandId, 206000, 208999);
}

} // namespace

void RequestMainFormUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

void TCommandManager::ExecuteVarCommand(int32_t commandId, const TVarCommand_Param& param)
{
    // The input stamp is noted on every path, also for a disabled command.
    const TScopeGuard noteInput([] { NoteUserInput(); });
    if (!PrepareToRun(commandId))
        return;
    // The enabling rule guarantees the document for every command from 203000 on.
    TDoc* doc = GetCommandTargetDocument();
    if (IsEditingValueCommand(commandId) && doc) {
        doc->AccountEditingTime();
        doc->EndMultiSelectionOvertype();
    }
    switch (commandId) {
    case vcAddToFavorites:
        AddToFavorites(*this, param);
        return;
    case vcOpenAddress:
        if (!param.Text.empty())
            OpenURL(Utf8ToWide(param.Text));
        return;
    default:
        break;
    }
    if (!doc)
        return;
    switch (commandId) {
    case vcGoTo:
        GetFormattingDialogServices().ShowGoToDialog(static_cast<uint8_t>(param.Value));
        break;
    case vcConvert:
        ConvertSelection(*doc, param);
        break;
    case vcInsertPictures:
        InsertPictures(*doc, param.Text);
        break;
    case vcZoom:
        Zoom(*this, *doc, param.Value, param.ZoomMode);
        break;
    case vcZoomStep:
        ZoomStep(*doc, param);
        break;
    case vcApplyStyle:
        ApplyStyleByName(*this, *doc, param.Text);
        break;
    case vcTabs:
        ShowTabs(*doc, param.Value);
        break;
    case vcOutlineLevel:
        ApplyOutlineLevel(*doc, param.Value);
        break;
    case vcCellShading:
        ShadeTouchedCells(*doc, param.Value);
        break;
    case vcFontName:
    case vcFontSize:
    case vcFontScale:
    case vcUnderline:
    case vcUnderlineColor:
        ApplyFontAttribute(*this, *doc, commandId, param);
        break;
    default:
        break;
    }
}

bool ValueCommandRule(TEnableTest& test)
{
    const int32_t id = test.Id;
    if (!IsValueCommandBuilt(id))
        return test.Fail(drNoReason);
    if (InCommandRange(id, 203000, 208999) || InCommandRange(id, 215000, 217999))
        return test.NeedsDocument();
    if (InCommandRange(id, 209000, 214999)) {
        if (!test.NeedsDocument() || !test.NotOnRowMarks())
            return false;
        return id != vcOutlineLevel || test.NotBrush();
    }
    return true;
}
