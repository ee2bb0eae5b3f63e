// Saving several documents into one zip archive and handing documents to the e-mail
// program.

#include "documents/DocDispatcher.h"

#include "formats/ZipFile.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TempFiles.h"
#include "model/Doc.h"
#include "platform/ProcessStarter.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace {

// A document whose file on disk does not hold what the user sees is sent as a copy.
bool NeedsTemporaryCopy(const TDoc& doc)
{
    // Unsaved changes, an untitled document, one opened from a copy or restored from a Safe Copy,
    // or one without a file name all mean saving a temporary copy first.
    if (doc.Modified != 0 || doc.Flag(dfUntitled) || doc.Flag(dfOpenedFromCopy) ||
        doc.Flag(dfRestoredSafeCopy) || doc.FileName.empty())
        return true;
    std::error_code error;
    // A missing or unreadable file also needs a copy, since an error counts as not a regular file.
    return !std::filesystem::is_regular_file(doc.FileName, error);
}

void DeleteFileQuietly(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

bool TFilesForSending::PrepareFilesForSending(const std::vector<TDoc*>& docs)
{
    // While every document prepares, Paths stays parallel to docs, one entry each in order, which
    // SaveDocsAsZip's indexing relies on.
    for (TDoc* doc : docs) {
        if (!NeedsTemporaryCopy(*doc)) {
            Paths.push_back(doc->FileName);
            continue;
        }
        const std::string name = ExtractFileName(doc->FileName);
        std::string copy = GetTempFolder() + name;
        std::error_code error;
        // The copy keeps the document's own name in the temp folder when that is free, else it
        // gets a unique name with the same extension.
        if (name.empty() || std::filesystem::exists(copy, error))
            copy = MakeUniqueTempFileName(ExtractFileExt(doc->FileName));
        // Listed first, so that a failed save leaves nothing behind either.
        m_temporary.push_back(copy);
        Paths.push_back(copy);
        // Stops at the first failed save; the copies listed so far are still removed by
        // DeleteTemporaryCopies.
        if (doc->SaveToNamedFile(copy, false) != TDoc::TSaveResult::Saved)
            return false;
    }
    return true;
}

void TFilesForSending::DeleteTemporaryCopies()
{
    // Removed newest first; errors such as an already missing file are ignored.
    for (auto file = m_temporary.rbegin(); file != m_temporary.rend(); ++file)
        DeleteFileQuietly(*file);
    m_temporary.clear();
}

bool TDocDispatcher::SaveDocsAsZip(const std::vector<TDoc*>& docs, const std::string& archiveName)
{
    TZipFile zip;
    if (!zip.Open(archiveName))
        return false;
    TFilesForSending files;
    bool done = files.PrepareFilesForSending(docs);
    // Each document enters the archive under its own file name, whichever path holds its bytes;
    // the loop stops at the first failure.
    for (size_t i = 0; done && i < docs.size(); ++i)
        done = zip.AddFile(files.Paths[i], ExtractFileName(docs[i]->FileName));
    // Temporary copies are removed whether or not the archive succeeded.
    files.DeleteTemporaryCopies();
    if (!done)
        zip.Failed = true; // the writer then leaves no archive
    // Close runs even after a failure, and both it and every step before must succeed.
    return zip.Close() && done;
}

void TDocDispatcher::SendDocsByMail(const std::vector<TDoc*>& docs)
{
    TFilesForSending files;
    // A failed save sends nothing.
    if (!files.PrepareFilesForSending(docs))
        return;
    std::vector<std::string> names;
    for (const TDoc* doc : docs)
        names.push_back(doc->FileName);
    SendFilesByMail(names, files.Paths);
}

void SendFilesByMail(const std::vector<std::string>& names, const std::vector<std::string>& paths)
{
    const std::string folder = CreateTempSubfolder();
    std::set<std::string> taken;
    std::vector<std::string> arguments;
    bool copied = !folder.empty();
    for (size_t i = 0; copied && i < names.size() && i < paths.size(); ++i) {
        const std::string fileName = ExtractFileName(names[i]);
        std::string display = fileName;
        const std::string extension = ExtractFileExt(fileName);
        const std::string base = fileName.substr(0, fileName.size() - extension.size());
        // Repeated names get a counter before the extension: two "Report.txt" become "Report.txt"
        // and "Report (1).txt".
        for (int32_t counter = 1; taken.count(display) != 0; ++counter)
            display = base + " (" + std::to_string(counter) + ")" + extension;
        taken.insert(display);
        const std::string target = folder + "/" + display;
        std::error_code error;
        std::filesystem::copy_file(paths[i], target,
                                   std::filesystem::copy_options::overwrite_existing, error);
        // A failed copy ends the loop, and the error is shown instead of starting the mail
        // program.
        copied = !error;
        arguments.push_back("--attach");
        arguments.push_back(target);
    }
    // The copies stay until the temporary folder is cleaned up at exit: the mail program
    // reads them after this returns.
    if (!copied || !GetProcessStarter().StartDetached("xdg-email", arguments))
        ShowInformation("Error launching mail client.");
}
