/*
 * Ties the stored settings to the document dispatcher through one TDocumentSettings subclass. It
 * loads and saves the dispatcher's six recent-file lists, each under its own section. It reports
 * which documents and which active document to reopen, and the templates folder. It applies the
 * user colour scheme once the settings are read. InstallDispatcherSettings registers a single
 * static instance.
 */
#include "documents/DispatcherSettings.h"

#include "documents/DocDispatcher.h"
#include "documents/DocProject.h"
#include "foundation/DocumentSettings.h"
#include "foundation/FileList.h"
#include "foundation/ProgramFolders.h"
#include "foundation/SettingsStorage.h"
#include "model/Colors.h"
#include "model/Doc.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// The six recent-file lists of the document dispatcher, with their sections.
std::array<std::pair<const char*, TFileList*>, 6> RecentFileLists()
{
    // The lists are members of the static dispatcher, so these pointers stay valid for the
    // program's life.
    TDocDispatcher& dispatcher = GetDocDispatcher();
    return { {
        { "RecentDocs", &dispatcher.RecentDocs },
        { "OpenDoc_Files", &dispatcher.OpenDocFolders },
        { "SaveDocAs_Files", &dispatcher.SaveDocAsFolders },
        { "InsertDoc_Files", &dispatcher.InsertDocFiles },
        { "InsertPicture_Folders", &dispatcher.InsertPictureFolders },
        { "InsertPicture_Files", &dispatcher.InsertPictureFiles },
    } };
}

// Untitled documents are never reopened, nor is the Duvave Zidu; a restored safe copy only when
// its file still exists.
bool ReopenedAtStart(const TDoc& doc)
{
    // The Duvave Zidu comes back from its own file.
    if (doc.Flag(TDocFlag::dfUntitled) || doc.Flag(TDocFlag::dfIsDuvaveZidu))
        return false;
    // When the existence check fails, exists returns false, so the restored copy is left out.
    std::error_code error;
    return !doc.Flag(TDocFlag::dfRestoredSafeCopy) || std::filesystem::exists(doc.FileName, error);
}

class TDispatcherSettings final : public TDocumentSettings
{
public:
    void LoadRecentFiles(TSettingsStorage& store) override
    {
        for (const auto& [section, list] : RecentFileLists()) {
            // Each list reads from the section opened just before it, so the open must come first.
            store.OpenSection(section);
            list->Load(store);
        }
    }

    void SaveRecentFiles(TSettingsStorage& store) const override
    {
        for (const auto& [section, list] : RecentFileLists()) {
            store.OpenSection(section);
            list->Save(store);
        }
    }

    // An open project with documents reopens as a whole.
    std::string DocsToReload() const override
    {
        const TDocProject* project = GetCurrentDocProject();
        // Three documents in an open project store one path, the project's; with no documents, the
        // loop below stores the loose documents instead.
        if (project && !GetDocDispatcher().Documents.empty())
            return JoinStoredPaths({ EncodeStoredPath(project->FileName) });
        std::vector<std::string> paths;
        for (const auto& doc : GetDocDispatcher().Documents) {
            if (ReopenedAtStart(*doc))
                paths.push_back(EncodeStoredPath(doc->FileName));
        }
        return JoinStoredPaths(paths);
    }

    std::string DocToActivate() const override
    {
        const TDoc* active = GetActiveDoc();
        // An untitled document has no file to find again, so no document is named for activation.
        if (!active || active->Flag(TDocFlag::dfUntitled))
            return {};
        return EncodeStoredPath(active->FileName);
    }

    std::string TemplatesFolder() const override { return GetDocDispatcher().TemplatesFolder; }

    void ColorSchemeLoaded() override { GetColorManager().ApplyUserScheme(); }
};

} // namespace

void InstallDispatcherSettings()
{
    // Being static, the instance outlives this call, and repeated calls install the same object.
    static TDispatcherSettings settings;
    SetDocumentSettings(&settings);
}
