#include "documents/ClipLibActions.h"

#include "documents/ClipLibFolder.h"
#include "documents/ClipLibrary.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "editing/PasteData.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "foundation/FileUtils.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "platform/ShellFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int32_t DeleteClipQuestion = 22;
constexpr const char* NameTakenMessage =
    "A clip with same name (\"%s\") is already present in the current clip folder. Please "
    "choose a different name.";
constexpr const char* InvalidCharacterMessage = "The clip name contains invalid character: \"%s\"";
constexpr const char* NameTooLongMessage = "The clip name is too long.";

// Sets a mark of the dispatcher for as long as it lives, and puts the old state back.
class TDispatcherMark
{
public:
    TDispatcherMark(uint32_t flag, bool on) : m_flag(flag), m_old(GetDocDispatcher().Has(flag))
    {
        GetDocDispatcher().SetFlag(flag, on);
    }
    TDispatcherMark(const TDispatcherMark&) = delete;
    TDispatcherMark& operator=(const TDispatcherMark&) = delete;
    ~TDispatcherMark() { GetDocDispatcher().SetFlag(m_flag, m_old); }

private:
    uint32_t m_flag;
    bool m_old;
};

// The folder of the library tree that holds the clip; the tree is read first when it has
// not been.
TClipLibFolder* FolderOfClip(const std::string& clipPath)
{
    TClipLibrary& library = GetClipLibrary();
    if (!library.Root)
        library.Rescan();
    return FindClipFolder(library.Root.get(), ExtractFilePath(clipPath));
}

// The clip that takes a deleted clip's place on the page: the next one of its folder,
// else the one before it; empty when it was the only one.
std::string NeighbourOfClip(const std::string& clipPath)
{
    // The neighbours are those on disk now, not those of an older scan.
    GetClipLibrary().Rescan();
    const TClipLibFolder* folder = FolderOfClip(clipPath);
    if (!folder)
        return {};
    const std::string name = ExtractFileName(clipPath);
    const auto& files = folder->Files;
    const auto at = std::find_if(files.begin(), files.end(),
                                 [&name](const auto& file) { return file.Name == name; });
    if (at == files.end())
        return {};
    if (at + 1 != files.end())
        return folder->FilePath(*(at + 1));
    return at != files.begin() ? folder->FilePath(*(at - 1)) : std::string();
}

// The first character a clip name may not have: one that file names may not hold here
// or on the systems clips are shared with, or a control character; 0 when none.
char InvalidNameCharacter(const std::string& name)
{
    const auto bad = std::find_if(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<uint8_t>(c);
        return byte < 0x20 || (byte < 0x80 && IsFileNameInvalidChar(byte));
    });
    return bad == name.end() ? '\0' : *bad;
}

// Whether the name can be given to a clip; tells the user why not.
bool AcceptNewClipName(const std::string& name)
{
    if (name.empty()) {
        ShowInformation("Please specify a non-blank clip name.");
        return false;
    }
    // A name that starts with "." would hide the clip from the library.
    const char bad = name.front() == '.' ? '.' : InvalidNameCharacter(name);
    if (bad != '\0') {
        ShowWarning(FormatMessageText(InvalidCharacterMessage, { std::string(1, bad) }));
        return false;
    }
    return true;
}

// Renames without ever replacing a file of the new name: where the file system cannot
// rename that way, a hard link is made and the old name removed. errno tells a failure.
bool RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        errno = error;
        return false;
    }
    return true;
}

} // namespace

void InsertClip(TDoc& doc, const std::string& clipPath, TClipCtrl ctrl)
{
    const TDispatcherMark inserting(TDocDispatcher::ddInsertingClip, true);
    const bool picture = IsPictureClip(clipPath);
    const TDispatcherMark withCtrl(TDocDispatcher::ddInsertingWithCtrl,
                                   !picture && ctrl == TClipCtrl::Yes);
    uint16_t& editFlags = GetOptions().Edit.Flags;
    const uint16_t savedEditFlags = editFlags;
    const TScopeGuard restoreEditFlags([&] { editFlags = savedEditFlags; });
    // A symbol goes in as it is, in its own font, without blanks added around it.
    const bool symbol = !picture && IsSymbolsClipFolder(FolderOfClip(clipPath));
    const TDispatcherMark keepFonts(TDocDispatcher::ddKeepingClipFonts, symbol);
    if (symbol)
        editFlags &= static_cast<uint16_t>(~TEditOptions::efWiseCutAndPaste);
    TPasteData data;
    data.SetFilePaste(clipPath, DetectFormat);
    doc.Perform(TPasteRequest { .Data = data });
}

bool DeleteClip(const std::string& clipPath)
{
    const std::string question = FormatMessageText(OptionalMessage(DeleteClipQuestion).Text,
                                                   { RemoveFileExt(ExtractFileName(clipPath)) });
    if (MessageDialogOptional(question, mtConfirm, DeleteClipQuestion) != mrYes)
        return false;
    const std::string neighbour = NeighbourOfClip(clipPath);
    if (!MoveToRecycleBin(clipPath)) {
        ShowError(FormatMessageText(
            "Unable to delete clip \"%s\". It is locked by Pelorind or by another application.",
            { clipPath }));
        return false;
    }
    GetOptions().ClipLibrary.RecentClip = neighbour;
    MarkClipLibraryChanged();
    return true;
}

bool RenameClip(const std::string& clipPath, const std::string& newName)
{
    if (!AcceptNewClipName(newName))
        return false;
    const std::string newPath = ExtractFilePath(clipPath) + newName + ExtractFileExt(clipPath);
    if (newPath == clipPath)
        return true;
    if (!RenameWithoutReplacing(clipPath, newPath)) {
        const int error = errno;
        if (error == EEXIST)
            ShowWarning(FormatMessageText(NameTakenMessage, { newName }));
        else if (error == ENAMETOOLONG)
            ShowWarning(NameTooLongMessage);
        else
            ShowError(FormatMessageText("Unable to rename clip \"%s\". It is locked by Pelorind "
                                        "or by another application.",
                                        { RemoveFileExt(ExtractFileName(clipPath)) }));
        return false;
    }
    GetOptions().ClipLibrary.RecentClip = newPath;
    MarkClipLibraryChanged();
    return true;
}

void CopyClipToClipboard(const std::string& clipPath)
{
    TCommandState& commands = GetCommandState();
    if (!commands.RunsCommands())
        return;
    TDoc doc(TDocVisibility::Hidden);
    const TCommandTargetScope target(&doc);
    TMainFormServices* mainForm = GetMainForm();
    if (mainForm)
        mainForm->PushStatusText();
    const TScopeGuard restore([&] {
        commands.Flags &= ~TCommandState::cfPlainCopy;
        if (mainForm)
            mainForm->PopStatusText();
    });
    bool plain = true;
    if (IsPictureClip(clipPath)) {
        doc.InitNew();
        InsertClip(doc, clipPath, TClipCtrl::No);
        doc.SetSelection(0, 0, 0, 1, 0);
    } else {
        TDocOpeningOptions options;
        options.FileName = clipPath;
        options.Format = DetectFormat;
        bool opened = false;
        {
            // A clip that cannot be opened ends the copy without a word.
            const bool quiet = SetMessagesSuppressed(true);
            const TScopeGuard speak([quiet] { SetMessagesSuppressed(quiet); });
            opened = doc.OpenDocument(options);
        }
        if (!opened)
            return;
        doc.SelectStory();
        plain = doc.FormatCode >= fmtPlainText;
    }
    if (plain)
        commands.Flags |= TCommandState::cfPlainCopy;
    commands.ExecuteCommand(cmEditCopy);
}
