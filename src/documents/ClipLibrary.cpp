/*
 * Adds a document's selection to the clip library and provides the library helpers that the Clip
 * Library page shares. TDoc::AddToClipLibrary creates the library folders, then sends a lone
 * picture to AddPictureClip and any other selection to AddDocumentClip. Each of these proposes a
 * name in the subfolder remembered in the options and reopens its save dialog until AcceptClipName
 * takes the name or the user cancels. It then saves and remembers the file and its subfolder for
 * the next time.
 */
#include "documents/ClipLibrary.h"

#include "documents/DocDispatcher.h"
#include "documents/DocFormats.h"
#include "documents/DocumentDialogServices.h"
#include "documents/SavePictures.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextHelpers.h"
#include "io/SavingPassword.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

constexpr const char* ClipTitle = "Add To Clip Library";
constexpr const char* OutsideClipLibrary =
    "Clips must be saved to the \"%s\" folder, or any of its subfolders.";
constexpr const char* OpenDocumentWarning =
    "You cannot overwrite open documents. A document with same name (\"%s\") is already open "
    "from the same folder. You can either save the present document to a different name, or "
    "retain the same name for this second document by saving it to a different folder.";
constexpr int32_t SoundSelectionSaved = 2060;
// The proposed name is cut to this many UTF-16 units before forbidden characters are replaced.
constexpr size_t MaxClipNameLength = 50;
// Free clip names stop being tried after this many taken ones.
constexpr int32_t MaxNameTries = 1000000;

// Set through SetClipLibOptionsRunner; while it is null, ShowClipLibOptions only marks the library
// changed.
TClipLibOptionsRunner g_clipLibOptionsRunner = nullptr;

// A lone "/" is kept, so a root never becomes an empty path; "a/b/" gives "a/b".
std::string WithoutTrailingSlash(const std::string& folder)
{
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

// The remembered subfolder of the clip library as a folder with a trailing "/"; the
// library itself when the subfolder is gone or leads out of the library (settings are
// untrusted), and then it is forgotten.
std::string RememberedClipFolder(std::string& subfolder, const std::string& fallback = {})
{
    const std::string library = GetClipLibraryFolder();
    // An empty name is refused, so the library itself never passes as a subfolder; the error code
    // keeps is_directory from throwing.
    const auto usable = [&library](const std::string& name) {
        std::error_code error;
        return !name.empty() && IsPathInFolder(library + name, library) &&
               std::filesystem::is_directory(library + name, error);
    };
    if (usable(subfolder))
        return library + subfolder + "/";
    // Cleared before the fallback is tried, so a fallback such as "Images" is used this time but
    // is never stored as the remembered subfolder.
    subfolder.clear();
    return usable(fallback) ? library + fallback + "/" : library;
}

// The subfolder of the clip library a clip file lies in; empty for the library itself.
std::string ClipSubfolderOf(const std::string& fileName)
{
    // Both paths are normalized the same way and the library loses its trailing slash before
    // lexically_relative compares them; "<library>/Images/Clip 1.png" gives "Images", and a file
    // directly in the library gives ".".
    const std::filesystem::path relative =
        std::filesystem::path(NormalizePathByShell(fileName))
            .parent_path()
            .lexically_relative(WithoutTrailingSlash(NormalizePathByShell(GetClipLibraryFolder())));
    const std::string subfolder = relative.generic_string();
    return subfolder == "." ? std::string() : subfolder;
}

// Whether the chosen name may take a clip: inside the library and no open document's
// file, the document's own included (the file would be replaced by a part of it while the
// document stays unmodified). Tells the user why not.
bool AcceptClipName(const std::string& fileName)
{
    // The library check comes first, so a name outside it is reported as such even when that file
    // is open.
    if (!IsInClipLibraryFolder(fileName)) {
        ShowInformation(FormatMessageText(OutsideClipLibrary,
                                          { WithoutTrailingSlash(GetClipLibraryFolder()) }));
        return false;
    }
    if (GetDocDispatcher().IsDocOpen(fileName)) {
        ShowWarning(FormatMessageText(OpenDocumentWarning, { fileName }));
        return false;
    }
    return true;
}

void UpdateMainForm()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

bool IsForbiddenInFileName(char16_t c)
{
    return c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos;
}

// The selected picture when the selection is exactly one picture that is not a horizontal
// rule; nullptr otherwise.
TDocObject* SingleSelectedPicture(const TDoc& doc)
{
    // A text selection or a selection of several ranges returns nullptr and is saved as a document
    // clip, as are OLE objects and horizontal rules.
    if (!doc.HasSelection() || doc.Selection->Count() != 1 ||
        !doc.IsObjectRange(doc.Selection->Item(0)))
        return nullptr;
    TDocObject* object = doc.GetObjectAt(doc.Selection->Item(0).Start);
    if (!object || object->IsOleObject() || object->IsHorizontalRule())
        return nullptr;
    return object;
}

// Starts from the format last used for saving selections. When ConfirmFormatLoss reports that the
// user would rather keep the formatting, the dialog opens again with the default document format's
// filter and extension.
void AddDocumentClip(TDoc& doc)
{
    TOptions& options = GetOptions();
    std::string& subfolder = options.ClipLibrary.RecentTextClipFolder;
    int32_t filterIndex = FormatToSaveFilterIndex(options.Internal.SaveSelectionFormat);
    const std::string extension =
        DocumentFormatExtension(static_cast<uint8_t>(SaveFilterIndexToFormat(filterIndex)));
    const std::string folder = RememberedClipFolder(subfolder);
    const std::string proposed = ProposeClipName(doc);
    // With no proposed name, "Clip 1", "Clip 2"... are tried in the folder; a proposed name is
    // offered even when a file of that name exists.
    std::string name = proposed.empty() ? FirstFreeClipName(folder + "Clip %d." + extension)
                                        : folder + proposed + "." + extension;
    int32_t format = 0;
    for (;;) {
        const std::optional<std::string> chosen =
            GetDocumentDialogServices().ShowSaveDialog(ClipTitle, name, filterIndex);
        if (!chosen)
            return;
        name = *chosen;
        // A rejected name reopens the dialog with that same name, after AcceptClipName has told
        // the user why.
        if (!AcceptClipName(name))
            continue;
        format = SaveFilterIndexToFormat(filterIndex);
        if (!doc.ConfirmFormatLoss(&doc.Selection->Item(0), format))
            break;
        // The user would rather keep the formatting: the default format is offered.
        const int32_t defaultFormat =
            SavableFormatOrRtf(options.General.DefDocTemplates.DefaultFormat);
        filterIndex = FormatToSaveFilterIndex(defaultFormat);
        // Stored right away, so the chosen subfolder is kept even if the user then cancels.
        subfolder = ClipSubfolderOf(name);
        doc.SetFlag(dfFormatLossConfirmed, false);
        name = ChangeFileExt(
            name, std::string(".") + DocumentFormatExtension(static_cast<uint8_t>(defaultFormat)));
    }
    std::string password;
    // Only the encrypted format asks for a password; cancelling that prompt saves nothing.
    if (format == fmtEncrypted && !AskPasswordForSaving(doc, password))
        return;
    // After a failed save nothing is remembered and the library is not marked changed.
    if (!doc.SaveSelectionToFile(name, format, password))
        return;
    PlayEventSound(SoundSelectionSaved);
    options.ClipLibrary.RecentClip = name;
    subfolder = ClipSubfolderOf(name);
    MarkClipLibraryChanged();
    UpdateMainForm();
}

void AddPictureClip(TDoc& doc, TDocObject& picture)
{
    TClipLibraryOptions& clips = GetOptions().ClipLibrary;
    int32_t& filter = GetOptionsHolder().Windows.SavePictureDialogFilter;
    // The stored filter counts from 1; clamping maps any stored value to a valid type, e.g. 0
    // gives type 0.
    int32_t type = std::clamp(filter - 1, 0, PictureFileTypeCount - 1);
    // Falls back to the "Images" subfolder, which AddToClipLibrary creates.
    const std::string folder = RememberedClipFolder(clips.RecentGraphicClipFolder, "Images");
    std::string name =
        FirstFreeClipName(folder + "Clip %d." + std::string(PictureFileExtension(type)));
    for (;;) {
        const std::optional<std::string> chosen = GetDocumentDialogServices().ShowSavePictureDialog(
            ClipTitle, ExtractFilePath(name), ExtractFileName(name), type);
        if (!chosen)
            return;
        name = *chosen;
        // Clamped after each dialog, so the stored filter and SavePictureToFile get an in-range
        // type.
        type = std::clamp(type, 0, PictureFileTypeCount - 1);
        if (AcceptClipName(name))
            break;
    }
    // Stored before saving, so the chosen filter is remembered even when the save fails.
    filter = type + 1;
    if (!SavePictureToFile(doc, picture, name, type))
        return;
    clips.RecentClip = name;
    clips.RecentGraphicClipFolder = ClipSubfolderOf(name);
    UpdateMainForm();
}

} // namespace

std::string GetClipLibraryFolder()
{
    return GetProgramFolder(4) + "Clip Library/";
}

bool IsInClipLibraryFolder(const std::string& fileName)
{
    return IsPathInFolder(fileName, GetClipLibraryFolder());
}

void MarkClipLibraryChanged()
{
    TMainFormServices* mainForm = GetMainForm();
    if (!mainForm)
        return;
    // The flag is set only when the main form has panel flags; the update is requested either way.
    if (TPanelRefreshFlags* flags = mainForm->PanelRefreshFlags())
        flags->ClipLibraryChanged = true;
    mainForm->RequestUpdate();
}

void ShowClipLibOptions()
{
    if (g_clipLibOptionsRunner)
        g_clipLibOptionsRunner();
    MarkClipLibraryChanged();
}

void SetClipLibOptionsRunner(TClipLibOptionsRunner runner)
{
    g_clipLibOptionsRunner = runner;
}

std::string ProposeClipName(TDoc& doc)
{
    // Nothing is proposed for an empty selection, so the callers fall back to numbered names.
    if (!doc.HasSelection() || doc.Selection->Count() == 0)
        return {};
    TTextRange range = doc.Selection->Item(0);
    // The range runs from the first range's start to the furthest end of all ranges; ranges 5–10
    // and 20–30 give 5–30.
    for (int32_t i = 1; i < doc.Selection->Count(); ++i) {
        if (ComparePositions(doc.Selection->Item(i).End, range.End) > 0)
            range.End = doc.Selection->Item(i).End;
    }
    const TTextRange sentence = doc.SentenceAt(range.Start);
    if (ComparePositions(sentence.End, range.End) < 0)
        range.End = sentence.End;
    // The head text stops at the end of the start's paragraph.
    std::u16string text = doc.GetRangeHeadTextW(range, TDoc::stBlanks);
    // Trimmed before the cut, so that trailing delimiters do not use up the 50 units.
    TrimTrailingDelimiters(text);
    if (text.size() > MaxClipNameLength)
        text.resize(MaxClipNameLength);
    std::replace_if(text.begin(), text.end(), IsForbiddenInFileName, u' ');
    // Trimmed again, because the cut or the blanks put in for forbidden characters can leave new
    // trailing delimiters.
    TrimTrailingDelimiters(text);
    return WideToUtf8(text);
}

std::string FirstFreeClipName(const std::string& pattern)
{
    // Only the last "%d" is replaced: "A%dB%d.rtf" gives "A%dB1.rtf".
    const size_t at = pattern.rfind("%d");
    if (at == std::string::npos)
        return pattern;
    std::string name;
    std::error_code error;
    // When every number up to MaxNameTries is taken, the last name tried is returned although it
    // exists; an error from exists counts as a free name.
    for (int32_t n = 1; n <= MaxNameTries; ++n) {
        name = pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
        if (!std::filesystem::exists(name, error))
            break;
    }
    return name;
}

void TDoc::AddToClipLibrary()
{
    const std::string library = GetClipLibraryFolder();
    std::error_code error;
    // The library and its "Images" and "Tables" subfolders are created even when there is no
    // selection; errors are only collected in the error code.
    for (const char* subfolder : { "", "Images", "Tables" })
        std::filesystem::create_directories(library + subfolder, error);
    if (!HasSelection())
        return;
    // Normalized before SingleSelectedPicture and ProposeClipName read the ranges.
    NormalizeSelection(*Selection);
    if (TDocObject* picture = SingleSelectedPicture(*this))
        AddPictureClip(*this, *picture);
    else
        AddDocumentClip(*this);
}
