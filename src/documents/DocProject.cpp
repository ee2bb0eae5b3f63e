/*
 * Reads and writes project files, which are text lists of document paths, one per line, with '*'
 * before the active one. The current project is held in a file-level pointer. Save writes the list
 * built from the open documents. OpenDocProject loads a file, rejects anything that is not a
 * project, asks to close the open documents, saves the old project and closes the documents, then
 * opens the listed paths with ddLoadingProject set.
 */
#include "documents/DocProject.h"

#include "documents/DocDispatcher.h"
#include "foundation/CodePages.h"
#include "foundation/FileUtils.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

std::unique_ptr<TDocProject> g_currentProject;

enum class TReadResult
{
    Read,
    CannotOpen,
    CannotRead,
};

// Reads at most MaxProjectFileSize + 1 bytes, so that a file too big to be a project
// shows as such without being read whole.
TReadResult ReadProjectFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return TReadResult::CannotOpen;
    const TScopeGuard close([file] { std::fclose(file); });
    char buffer[65536];
    // Reads 64 KiB chunks until a short read or until more than MaxProjectFileSize bytes are held.
    // The guard closes the file on every return, and only a read error gives CannotRead.
    while (bytes.size() <= MaxProjectFileSize) {
        const size_t count = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, count);
        if (count < sizeof buffer)
            break;
    }
    return std::ferror(file) ? TReadResult::CannotRead : TReadResult::Read;
}

bool PathExists(const std::string& path)
{
    std::error_code error;
    // The error_code overload turns a failing check into false instead of an exception.
    return std::filesystem::exists(path, error);
}

bool BelongsInProject(const TDoc& doc)
{
    // Untitled documents and those flagged dfIsDuvaveZidu are never listed; a restored safe copy
    // is listed only while its file exists.
    if (doc.Flag(dfUntitled) || doc.Flag(dfIsDuvaveZidu))
        return false;
    return !doc.Flag(dfRestoredSafeCopy) || PathExists(doc.FileName);
}

// The lines of the text; CR, LF and CR LF each end one. Only the first count are taken.
std::vector<std::string_view> SplitLines(std::string_view text, size_t count)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size() && lines.size() < count) {
        // "a\r\nb\nc" gives a, b, c; "a\n\nb" and "a\r\rb" give a, empty, b. A final line break
        // adds no empty line, because the loop ends at the end of the text.
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end;
        if (start < text.size() && text[start] == '\r')
            ++start;
        if (start < text.size() && text[start] == '\n' && (start == end || text[end] == '\r'))
            ++start;
    }
    return lines;
}

void UpdateMainFormNow()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

} // namespace

bool TDocProject::Load(const std::string& path, std::string& text)
{
    // Retries for as long as the user picks Retry; FileName is set only after a full read. The
    // size limit is checked by OpenDocProject.
    for (;;) {
        const TReadResult result = ReadProjectFile(path, text);
        if (result == TReadResult::Read)
            break;
        const char* format = result == TReadResult::CannotOpen ? "Cannot open file \"%s\"."
                                                               : "Error reading file \"%s\".";
        if (MessageDialog(FormatMessageText(format, { path }), mtError,
                          ButtonSet({ mbRetry, mbCancel })) != mrRetry)
            return false;
    }
    FileName = path;
    return true;
}

bool TDocProject::Save(const std::string& path)
{
    const std::string text = ProjectTextOfOpenDocuments();
    std::string old;
    // A project the user saved exists afterwards, also when it lists nothing.
    if (ReadProjectFile(path, old) == TReadResult::Read && old == text)
        return true;
    for (;;) {
        try {
            SaveStringToFile(path, text);
            return true;
        } catch (const std::exception&) {
            const int32_t answer =
                MessageDialog(FormatMessageText("Error writing file \"%s\".", { path }), mtError,
                              ButtonSet({ mbCancel, mbRetry, mbIgnore }));
            // Ignore counts as saved, so the caller carries on; any other answer but Retry returns
            // false.
            if (answer == mrIgnore)
                return true;
            if (answer != mrRetry)
                return false;
        }
    }
}

TDocProject* GetCurrentDocProject()
{
    return g_currentProject.get();
}

void SetCurrentDocProject(std::unique_ptr<TDocProject> project)
{
    g_currentProject = std::move(project);
}

std::string DocProjectName(const TDocProject& project)
{
    return RemoveFileExt(ExtractFileName(project.FileName));
}

std::string ProjectTextOfOpenDocuments()
{
    const TDoc* active = GetActiveDoc();
    std::string text;
    for (const auto& doc : GetDocDispatcher().Documents) {
        if (!doc || !BelongsInProject(*doc))
            continue;
        // Entries are separated by CR LF, with none after the last, in the dispatcher's order.
        if (!text.empty())
            text += "\r\n";
        if (doc.get() == active)
            text += '*';
        text += EncodeStoredPath(doc->FileName);
    }
    return text;
}

bool HasForbiddenProjectBytes(std::string_view bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Any control byte except CR and LF, tab included, marks the bytes as no project; bytes
        // from 128 up are allowed.
        if (byte < 32 && byte != '\r' && byte != '\n')
            return true;
    }
    return false;
}

std::string DecodeProjectText(std::string_view bytes)
{
    // UTF-8 survives the way to UTF-16 and back unchanged; 8-bit text does not.
    if (WideToUtf8(Utf8ToWide(bytes)) == bytes)
        return std::string(bytes);
    return WideToUtf8(AnsiToWide(bytes, GetDefaultCodePage()));
}

TProjectEntries ReadProjectEntries(const std::string& text, const std::string& projectFile,
                                   const std::string& projectDrive)
{
    struct TLine
    {
        std::string Path;
        bool Starred { false };
    };
    std::vector<TLine> lines;
    const std::string projectFolder = ExtractFilePath(projectFile);
    for (std::string_view line : SplitLines(text, MaxProjectLines)) {
        // The '*' is removed before the stored path is expanded. A blank result is dropped, and a
        // bare file name is placed in the project's folder. The last starred line sets ToActivate.
        const bool starred = line.starts_with('*');
        if (starred)
            line.remove_prefix(1);
        std::string path = ExpandStoredPath(std::string(line));
        if (path.empty())
            continue;
        if (ExtractFilePath(path).empty())
            path = projectFolder + path;
        lines.push_back({ std::move(path), starred });
    }

    size_t missing = 0;
    size_t foundOnDrive = 0;
    for (const TLine& line : lines) {
        if (!PathExists(line.Path))
            ++missing;
        if (PathExists(MoveToDrive(line.Path, projectDrive)))
            ++foundOnDrive;
    }
    // Take three entries with one missing. If all three exist on the project's drive, all move
    // there; if only two do, none move.
    const bool move = missing > 0 && foundOnDrive == lines.size();

    TProjectEntries entries;
    for (const TLine& line : lines) {
        std::string path = move ? MoveToDrive(line.Path, projectDrive) : line.Path;
        if (line.Starred)
            entries.ToActivate = path;
        entries.Paths.push_back(std::move(path));
    }
    return entries;
}

void CloseProjectDocuments(TDocDispatcher& dispatcher)
{
    // Closing may let other code run: the list is read again at every step.
    for (size_t index = dispatcher.Documents.size(); index-- > 0;) {
        // Walking backwards keeps lower indexes in place when a document is removed, and an index
        // that has fallen beyond the list is passed over. dfIsDuvaveZidu documents stay open.
        if (index >= dispatcher.Documents.size())
            continue;
        TDoc& doc = *dispatcher.Documents[index];
        if (!doc.Flag(dfIsDuvaveZidu))
            dispatcher.CloseDoc(doc, true);
    }
}

bool OpenDocProject(TDocDispatcher& dispatcher, const std::string& fileName)
{
    // Projects inside a project are not followed.
    if (dispatcher.Has(TDocDispatcher::ddLoadingProject))
        return false;
    TDocProject* current = GetCurrentDocProject();
    // At start-up a project only opens into an empty program.
    if (dispatcher.Has(TDocDispatcher::ddStartingUp) && (current || !dispatcher.Documents.empty()))
        return false;
    const std::string path = NormalizePathByShell(fileName);
    if (current && SamePath(current->FileName, path))
        return false;

    auto project = std::make_unique<TDocProject>();
    std::string bytes;
    if (!project->Load(path, bytes))
        return false;
    // Not a project file: ignored without a word, and nothing is closed.
    if (bytes.size() > MaxProjectFileSize || HasForbiddenProjectBytes(bytes))
        return false;
    // Nothing has changed if the user refuses here. The old project is saved under its own name
    // only after this, and a failed save stops before any document closes.
    if (!dispatcher.CloseQueryAll())
        return false;
    if (current) {
        if (!current->Save(current->FileName))
            return false;
        SetCurrentDocProject(nullptr);
        UpdateMainFormNow();
    }
    CloseProjectDocuments(dispatcher);

    TDocProject& opened = *project;
    // The reference stays valid, since ownership moves to the current-project pointer, which is
    // set before the listed files open.
    SetCurrentDocProject(std::move(project));
    const TProjectEntries entries = ReadProjectEntries(DecodeProjectText(bytes), opened.FileName,
                                                       ExtractFileDrive(opened.FileName));
    {
        dispatcher.SetFlag(TDocDispatcher::ddLoadingProject, true);
        // The guard clears ddLoadingProject even if an open throws, so later project opens are not
        // refused.
        const TScopeGuard loaded(
            [&dispatcher] { dispatcher.SetFlag(TDocDispatcher::ddLoadingProject, false); });
        for (const std::string& document : entries.Paths)
            dispatcher.OpenFile(document);
    }

    bool taken = true;
    if (dispatcher.Has(TDocDispatcher::ddStartingUp)) {
        // At start-up, a project whose files all failed to open is dropped and not recorded.
        // Otherwise activation is left to the dispatcher through DocToActivate rather than done
        // now.
        if (dispatcher.Documents.empty()) {
            SetCurrentDocProject(nullptr);
            taken = false;
        } else if (!entries.ToActivate.empty()) {
            dispatcher.DocToActivate = entries.ToActivate;
        }
    } else if (!entries.ToActivate.empty()) {
        if (TDoc* doc = dispatcher.FindDoc(entries.ToActivate, true))
            doc->ActivateWindow();
    }
    if (taken)
        dispatcher.DocProjectFiles.Add(path);
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    return taken;
}
