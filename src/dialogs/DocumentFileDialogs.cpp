/*
 * Creates each of the main window's file dialogs on first use through Made, which makes it under
 * the parent and applies a setup lambda for title, default extension, filter string, preview and
 * folder history. Later calls reuse the same object, so fields such as the last filter and file
 * name carry over between runs. The Show methods preset a few fields, run Execute and copy the
 * result and filter index back to the caller. Filter strings use "name|masks" pairs, which
 * FileDialogNameFilters turns into Qt name filters, and FirstMaskExtension picks the extension the
 * save dialogs apply when the filter changes.
 */
#include "dialogs/DocumentFileDialogs.h"

#include "dialogs/FilePreviewPanel.h"
#include "dialogs/PictureOpenFileDialog.h"
#include "dialogs/PictureSaveFileDialog.h"
#include "dialogs/SaveFileDialog.h"
#include "documents/DocDispatcher.h"
#include "documents/DocFormats.h"
#include "documents/SavePictures.h"
#include "documents/Templates.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "platform/ShellFolders.h"

#include <filesystem>
#include <functional>

#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// Ends with a separator, leaving an empty trailing part that FileDialogNameFilters drops as a name
// without masks.
const char* const ZipFilter = "Zip Files (*.zip)|*.zip|";
const char* const WebPageFilter = "Web Page (*.htm; *.html)|*.htm;*.html";
const char* const ProjectFilter = "Pelorind Document Project (*.vzdj)|*.vzdj";
const char* const TemplateOutsideFolderText =
    "Document templates should be stored under this folder (or any of its subfolders):\r\r%s";

// The file-type change of the save dialogs: the typed name takes the extension of the
// chosen filter, and so does a name typed later without one.
void FollowFilterExtension(TExOpenDialog& dialog)
{
    // The extension comes from the first mask of the chosen filter; a filter of "*" gives none and
    // leaves both the suffix and the name alone.
    QFileDialog* files = dialog.FileDialog();
    const QString extension = FirstMaskExtension(files->selectedNameFilter());
    if (extension.isEmpty())
        return;
    files->setDefaultSuffix(extension);
    QLineEdit* edit = dialog.FileNameEdit();
    if (!edit || edit->text().isEmpty())
        return;
    // A name the user has already typed has its extension replaced by the new filter's, so it
    // matches the chosen type.
    edit->setText(QString::fromStdString(
        ChangeFileExt(edit->text().toStdString(), "." + extension.toStdString())));
}

template <typename TDialog>
TDialog& Made(QPointer<TDialog>& dialog, QWidget* parent,
              const std::function<void(TDialog&)>& setUp)
{
    // A QPointer goes null when the parent deletes the dialog, so a later call makes and sets up a
    // fresh one; setUp runs only on creation.
    if (!dialog) {
        dialog = new TDialog(parent);
        setUp(*dialog);
    }
    return *dialog;
}

// The document preview reads the open dialogs' own option, unless the template chooser
// lends it its own.
void PreviewDocumentsWithOpenOption(TExOpenDialog& dialog)
{
    // Also called by the template chooser's guard, to give the option back after it returns.
    dialog.PreviewPanel()->SetModeOption(&GetOptions().Internal.OpenDialogPreview);
}

std::optional<std::string> ChosenName(TExOpenDialog& dialog)
{
    if (!dialog.Execute())
        return std::nullopt;
    // FileName holds the chosen path after Execute; a cancel gives no name.
    return dialog.FileName;
}

std::optional<std::string> RunSaveDialog(TExSaveDialog& dialog, const std::string& proposedName)
{
    // The proposed name replaces whatever the shared dialog kept from its last run.
    dialog.FileName = proposedName;
    return ChosenName(dialog);
}

// The path of a file inside the folder, relative to it.
std::string RelativePath(const std::string& path, const std::string& folder)
{
    const std::string file = NormalizePathByShell(path);
    std::string base = NormalizePathByShell(folder);
    // The trailing slash keeps a sibling folder from matching: for a folder normalized to /t, a
    // file in /tx is not inside it, while /t/sub/x.rtf gives sub/x.rtf and a file outside gives
    // its file name alone.
    if (base.empty() || base.back() != '/')
        base.push_back('/');
    return file.starts_with(base) ? file.substr(base.size()) : ExtractFileName(file);
}

} // namespace

QString FirstMaskExtension(const QString& filter)
{
    // Matches the first "(*." and the word characters after it: "Tag Image File Format (*.tif
    // *.tiff)" gives "tif", and "All Files (*)" gives an empty string.
    static const QRegularExpression firstMask(QStringLiteral("\\(\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = firstMask.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QStringList FileDialogNameFilters(std::string_view filter)
{
    const QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size()))
                                  .split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in name and masks pairs; a last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The name may show its masks already: "Rich Text Format (*.rtf)".
        QString name = parts.at(i);
        // Only a name ending in ")" whose " (" is not at its start is cut: "Web Page (*.htm;
        // *.html)" becomes "Web Page", and its masks come from the next part as "*.htm *.html".
        if (const qsizetype open = name.lastIndexOf(QLatin1String(" ("));
            open > 0 && name.endsWith(QLatin1Char(')')))
            name.truncate(open);
        QStringList masks = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& mask : masks) {
            // So "All Files (*.*)" becomes "All Files (*)".
            if (mask == QLatin1String("*.*"))
                mask = QStringLiteral("*");
        }
        filters.append(name + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) +
                       QLatin1Char(')'));
    }
    return filters;
}

const char* OpenPictureFilter()
{
    return "Windows Bitmaps (*.bmp)|*.bmp|Enhanced Metafile (*.emf)|*.emf|"
           "Windows Metafile (*.wmf)|*.wmf|"
           "JPEG File Interchange Format (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
           "CompuServe GIF (*.gif)|*.gif|Portable Network Graphics (*.png)|*.png|"
           "Tag Image File Format (*.tif;*.tiff)|*.tif;*.tiff|Kodak Photo CD (*.pcd)|*.pcd|"
           "Zsoft Paint Brush (*.pcx)|*.pcx|Truevision Targa (*.tga)|*.tga|"
           "All Picture Types|*.bmp;*.emf;*.wmf;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff;*.pcd;"
           "*.pcx;*.tga|All Files (*.*)|*.*";
}

TDocumentFileDialogs::TDocumentFileDialogs(QWidget* parent) : m_parent(parent) {}

TDocumentFileDialogs::~TDocumentFileDialogs()
{
    // data() is null for a dialog never made or already deleted with its parent, and deleting null
    // does nothing.
    delete m_openDocDlg.data();
    delete m_openPicDlg.data();
    delete m_saveAsDlg.data();
    delete m_savePictDlg.data();
    delete m_saveAsZipDlg.data();
    delete m_saveAsWebDlg.data();
    delete m_openDocProjectDlg.data();
    delete m_saveDocProjectDlg.data();
}

TExOpenDialog& TDocumentFileDialogs::OpenDocDlg()
{
    return Made<TExOpenDialog>(m_openDocDlg, m_parent, [](TExOpenDialog& dialog) {
        dialog.Title = "Open Document";
        dialog.DefaultExt = "rtf";
        dialog.Filter = OpenDocumentFilter();
        dialog.MultiSelect = true;
        dialog.FolderHistory = &GetDocDispatcher().OpenDocFolders;
        PreviewDocumentsWithOpenOption(dialog);
        // Filters 1 to 7 read their own format; the others detect it, as opening does.
        dialog.PreviewPanel()->PreviewFormat = [&dialog] {
            return OpenFilterIndexToFormat(dialog.CurrentFilterIndex());
        };
    });
}

TOpenPictureDialog& TDocumentFileDialogs::OpenPicDlg()
{
    return Made<TOpenPictureDialog>(m_openPicDlg, m_parent, [](TOpenPictureDialog& dialog) {
        dialog.Title = "Open Picture";
        dialog.Filter = OpenPictureFilter();
        dialog.MultiSelect = true;
        dialog.FolderHistory = &GetDocDispatcher().InsertPictureFolders;
    });
}

TExSaveDialog& TDocumentFileDialogs::SaveAsDlg()
{
    return Made<TExSaveDialog>(m_saveAsDlg, m_parent, [](TExSaveDialog& dialog) {
        dialog.DefaultExt = "rtf";
        dialog.Filter = SaveDocumentFilter();
        dialog.FolderHistory = &GetDocDispatcher().SaveDocAsFolders;
        // Each filter change reapplies the filter's extension to the default suffix and to the
        // typed name.
        dialog.OnTypeChange = [&dialog] { FollowFilterExtension(dialog); };
        PreviewDocumentsWithOpenOption(dialog);
        dialog.PreviewPanel()->PreviewFormat = [&dialog] {
            return SaveFilterIndexToFormat(dialog.CurrentFilterIndex());
        };
    });
}

TSavePictureDialog& TDocumentFileDialogs::SavePictDlg()
{
    return Made<TSavePictureDialog>(m_savePictDlg, m_parent, [](TSavePictureDialog& dialog) {
        dialog.Title = "Save Picture As";
        dialog.DefaultExt = "bmp";
        dialog.Filter = SavePictureFilter();
        dialog.FolderHistory = &GetDocDispatcher().InsertPictureFolders;
        dialog.OnTypeChange = [&dialog] { FollowFilterExtension(dialog); };
    });
}

namespace {

void SetUpOtherSaveDialog(TExSaveDialog& dialog, const char* title, const char* extension,
                          const char* filter)
{
    dialog.Title = title;
    dialog.DefaultExt = extension;
    dialog.Filter = filter;
    // These save types show no preview panel.
    dialog.ShowPreview = false;
    dialog.FolderHistory = &GetDocDispatcher().SaveDocAsFolders;
}

} // namespace

TExSaveDialog& TDocumentFileDialogs::SaveAsZipDlg()
{
    return Made<TExSaveDialog>(m_saveAsZipDlg, m_parent, [](TExSaveDialog& dialog) {
        SetUpOtherSaveDialog(dialog, "Save Document(s) As Zip...", "zip", ZipFilter);
    });
}

TExSaveDialog& TDocumentFileDialogs::SaveAsWebDlg()
{
    return Made<TExSaveDialog>(m_saveAsWebDlg, m_parent, [](TExSaveDialog& dialog) {
        SetUpOtherSaveDialog(dialog, "Save Document As Web Page...", "htm", WebPageFilter);
    });
}

TExOpenDialog& TDocumentFileDialogs::OpenDocProjectDlg()
{
    return Made<TExOpenDialog>(m_openDocProjectDlg, m_parent, [](TExOpenDialog& dialog) {
        dialog.Title = "Open Document Project";
        dialog.DefaultExt = "vzdj";
        dialog.Filter = ProjectFilter;
        dialog.MultiSelect = true;
        dialog.ShowPreview = false;
        dialog.FolderHistory = &GetDocDispatcher().OpenDocFolders;
    });
}

TExSaveDialog& TDocumentFileDialogs::SaveDocProjectDlg()
{
    return Made<TExSaveDialog>(m_saveDocProjectDlg, m_parent, [](TExSaveDialog& dialog) {
        SetUpOtherSaveDialog(dialog, "Save Document Project As...", "vzdj", ProjectFilter);
    });
}

std::vector<std::string>
TDocumentFileDialogs::ShowPictureOpenDialog(const std::string& initialFolder)
{
    TOpenPictureDialog& dialog = OpenPicDlg();
    // A given folder clears the last file name so the dialog opens in that folder; without one, a
    // remembered name is kept with no initial folder, and only when there is no name does it start
    // in the user's pictures folder.
    dialog.InitialDir = initialFolder;
    if (!initialFolder.empty())
        dialog.FileName.clear();
    else if (dialog.FileName.empty())
        dialog.InitialDir = GetShellFolderPath(TShellFolder::MyPictures);
    if (!dialog.Execute())
        return {};
    return dialog.Files;
}

std::optional<std::string> TDocumentFileDialogs::ShowSaveDialog(const std::string& title,
                                                                const std::string& proposedName,
                                                                int32_t& filterIndex)
{
    TExSaveDialog& dialog = SaveAsDlg();
    dialog.Title = title;
    // filterIndex is written back only on OK, so a cancel leaves the caller's choice unchanged.
    dialog.FilterIndex = filterIndex;
    std::optional<std::string> name = RunSaveDialog(dialog, proposedName);
    if (name)
        filterIndex = dialog.FilterIndex;
    return name;
}

std::optional<std::string>
TDocumentFileDialogs::ShowSavePictureDialog(const std::string& title,
                                            const std::string& initialFolder,
                                            const std::string& proposedName, int32_t& typeIndex)
{
    TSavePictureDialog& dialog = SavePictDlg();
    dialog.Title = title;
    if (!initialFolder.empty())
        dialog.InitialDir = initialFolder;
    // typeIndex counts from 0 and the dialog's FilterIndex from 1: typeIndex 2 selects the third
    // filter and comes back as 2.
    dialog.FilterIndex = typeIndex + 1;
    dialog.FileName = proposedName;
    std::optional<std::string> name = ChosenName(dialog);
    if (name)
        typeIndex = dialog.FilterIndex - 1;
    return name;
}

std::vector<std::string> TDocumentFileDialogs::ShowOpenDialog(int32_t& filterIndex, bool& readOnly)
{
    TExOpenDialog& dialog = OpenDocDlg();
    // An index below 1 keeps the filter the dialog had from its last run.
    if (filterIndex >= 1)
        dialog.FilterIndex = filterIndex;
    dialog.FileName.clear();
    // The read-only box is checked at the start of each run, and readOnly is false after a cancel.
    dialog.OpenReadOnly = true;
    const bool confirmed = dialog.Execute();
    readOnly = confirmed && dialog.OpenReadOnly;
    if (!confirmed)
        return {};
    filterIndex = dialog.FilterIndex;
    return dialog.Files;
}

bool TDocumentFileDialogs::OpenDialogMultiSelect() const
{
    // Before the dialog is made this answers true, matching the MultiSelect value its setup sets.
    return !m_openDocDlg || m_openDocDlg->MultiSelect;
}

void TDocumentFileDialogs::SetOpenDialogMultiSelect(bool on)
{
    OpenDocDlg().MultiSelect = on;
}

std::vector<std::string> TDocumentFileDialogs::ShowOpenDialogTitled(const std::string& title)
{
    TExOpenDialog& dialog = OpenDocDlg();
    const std::string savedTitle = dialog.Title;
    // The guard restores the shared dialog's title on every return, so later open dialogs keep
    // their own title.
    const TScopeGuard restore([&dialog, &savedTitle] { dialog.Title = savedTitle; });
    dialog.Title = title;
    dialog.FileName.clear();
    dialog.OpenReadOnly = false;
    if (!dialog.Execute())
        return {};
    return dialog.Files;
}

bool TDocumentFileDialogs::ChooseTemplateFile(std::string& name, const std::string& title)
{
    TExOpenDialog& dialog = OpenDocDlg();
    TInternalOptions& internal = GetOptions().Internal;
    dialog.PreviewPanel()->SetModeOption(&internal.TemplateDialogPreview);
    // Declared first, so it still runs on the early return below and otherwise runs last.
    const TScopeGuard restoreOption([&dialog] { PreviewDocumentsWithOpenOption(dialog); });
    const std::string folder = GetTemplatesFolder();
    if (folder.empty() || !EnsureTemplatesFolder()) {
        ShowError(FormatMessageText("Cannot create folder \"%s\".", { folder }));
        return false;
    }
    // The current directory is pushed only after the folder check, and the guard that pops it is
    // made right after, so an early return never pops without a push.
    PushCurrentDirectory();
    const std::string savedTitle = dialog.Title;
    const std::string savedFileName = dialog.FileName;
    const TScopeGuard restore([&dialog, &savedTitle, &savedFileName] {
        dialog.FileName = savedFileName;
        dialog.Title = savedTitle;
        PopCurrentDirectory();
    });
    dialog.Title = title;
    dialog.OpenReadOnly = false;
    for (;;) {
        std::string preset;
        // The name is relative to the templates folder; when that file no longer exists, the name
        // is cleared and the dialog starts in the folder itself.
        if (!name.empty()) {
            preset = folder + name;
            std::error_code error;
            if (!std::filesystem::is_regular_file(preset, error)) {
                preset.clear();
                name.clear();
            }
        }
        dialog.FileName = preset;
        dialog.InitialDir = preset.empty() ? folder : ExtractFilePath(preset);
        if (!dialog.Execute())
            return false;
        // A file outside the templates folder is refused with a message and the dialog opens
        // again; only a cancel or a file inside the folder ends the loop.
        if (IsPathInFolder(dialog.FileName, folder)) {
            name = RelativePath(dialog.FileName, folder);
            return true;
        }
        ShowInformation(FormatMessageText(TemplateOutsideFolderText, { folder }));
    }
}

std::optional<std::string> TDocumentFileDialogs::ShowOpenProjectDialog()
{
    TExOpenDialog& dialog = OpenDocProjectDlg();
    // Cleared so each run starts without the last chosen project.
    dialog.FileName.clear();
    return ChosenName(dialog);
}

std::optional<std::string>
TDocumentFileDialogs::ShowSaveProjectDialog(const std::string& proposedName)
{
    return RunSaveDialog(SaveDocProjectDlg(), proposedName);
}

std::optional<std::string> TDocumentFileDialogs::ShowSaveZipDialog(const std::string& proposedName)
{
    return RunSaveDialog(SaveAsZipDlg(), proposedName);
}

std::optional<std::string>
TDocumentFileDialogs::ShowSaveWebPageDialog(const std::string& proposedName)
{
    return RunSaveDialog(SaveAsWebDlg(), proposedName);
}
