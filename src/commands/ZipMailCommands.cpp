/*
 * Runs the commands that save documents as a zip archive or send them by mail, plain or zipped.
 * ExecuteZipMailCommand takes its documents from ZipMailDocuments and does nothing when the list
 * is empty. Otherwise it saves through a dialog, mails the files, or zips them in the temp folder
 * and mails the archive. ZipArchiveName names the archive after the single document, or by the
 * document count.
 */
#include "commands/ZipMailCommands.h"

#include "documents/DocDispatcher.h"
#include "documents/DocumentDialogServices.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TempFiles.h"
#include "model/Doc.h"
#include "services/SoundManager.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr int32_t SendingSound = 2120;

bool TakesAllDocuments(int32_t commandId)
{
    return commandId == cmSaveAllAsZip || commandId == cmSendAllByMail ||
           commandId == cmSendAllZippedByMail;
}

void SaveAsZip(const std::vector<TDoc*>& docs)
{
    const std::optional<std::string> archive =
        GetDocumentDialogServices().ShowSaveZipDialog(ZipArchiveName(docs, "%d_Documents.zip"));
    if (archive)
        GetDocDispatcher().SaveDocsAsZip(docs, *archive);
}

void SendZipped(const std::vector<TDoc*>& docs)
{
    const std::string displayName = ZipArchiveName(docs, "%d_docs.zip");
    // The archive is first tried under its display name in the temp folder; if that file exists, a
    // unique temp name with the same extension is used, while the mail still shows the display
    // name.
    std::string archive = GetTempFolder() + displayName;
    std::error_code error;
    if (std::filesystem::exists(archive, error))
        archive = MakeUniqueTempFileName(ExtractFileExt(displayName));
    if (GetDocDispatcher().SaveDocsAsZip(docs, archive))
        SendFilesByMail({ displayName }, { archive });
    // The archive is removed whether saving or sending succeeded or not; with the error_code
    // overload a failed removal does not throw.
    std::filesystem::remove(archive, error);
}

} // namespace

bool IsZipMailCommand(int32_t commandId)
{
    switch (commandId) {
    case cmSaveAsZip:
    case cmSaveAllAsZip:
    case cmSendByMail:
    case cmSendZippedByMail:
    case cmSendAllByMail:
    case cmSendAllZippedByMail:
        return true;
    default:
        return false;
    }
}

std::vector<TDoc*> ZipMailDocuments(int32_t commandId, TDoc& doc)
{
    if (!TakesAllDocuments(commandId))
        return { &doc };
    std::vector<TDoc*> docs;
    for (const auto& open : GetDocDispatcher().Documents) {
        if (!open->Flag(dfIsDuvaveZidu))
            docs.push_back(open.get());
    }
    return docs;
}

std::string ZipArchiveName(const std::vector<TDoc*>& docs, const std::string& pattern)
{
    if (docs.size() == 1)
        return ChangeFileExt(ExtractFileName(docs.front()->FileName), ".zip");
    // Three documents with "%d_docs.zip" give "3_docs.zip".
    return FillPlaceholder(pattern, "%d", std::to_string(docs.size()));
}

void ExecuteZipMailCommand(int32_t commandId, TDoc& doc)
{
    const std::vector<TDoc*> docs = ZipMailDocuments(commandId, doc);
    // With an "All" command and only the Duvave Zidu open, the list is empty and nothing happens.
    if (docs.empty())
        return;
    switch (commandId) {
    case cmSaveAsZip:
    case cmSaveAllAsZip:
        SaveAsZip(docs);
        break;
    case cmSendByMail:
    case cmSendAllByMail:
        PlayEventSound(SendingSound);
        GetDocDispatcher().SendDocsByMail(docs);
        break;
    case cmSendZippedByMail:
    case cmSendAllZippedByMail:
        PlayEventSound(SendingSound);
        SendZipped(docs);
        break;
    default:
        break;
    }
}
