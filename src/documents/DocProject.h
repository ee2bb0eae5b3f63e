#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDocDispatcher;

// A document project: a small text file that lists a set of documents, one path a line
// in stored form (EncodeStoredPath), the active one marked with a leading "*". At most
// one is current at a time.
class TDocProject
{
public:
    // Reads the whole file into the text and takes the path as the project's own. Failures
    // are reported with Retry and Cancel; false when the user cancelled.
    bool Load(const std::string& path, std::string& text);
    // Writes the file from the open documents unless it holds that list already (its time
    // stamp then stays). True when the file holds the list afterwards or the user chose to
    // ignore a failure; false when the user cancelled.
    bool Save(const std::string& path);

    // The project file's path.
    std::string FileName;
};

// The current project, nullptr when none is open.
TDocProject* GetCurrentDocProject();
// Makes the project current (nullptr: none), freeing the one before.
void SetCurrentDocProject(std::unique_ptr<TDocProject> project);

// Lines the program reads from a project file; the rest are ignored.
inline constexpr size_t MaxProjectLines = 100;
// Bytes the program reads of a project file: a hundred lines of long paths fit easily, and
// anything bigger is no project.
inline constexpr size_t MaxProjectFileSize = 1 << 20;

// The project's name as questions and the main window's caption show it: its file name
// without folder and extension.
std::string DocProjectName(const TDocProject& project);

// The text of a project file for the open documents, in list order: new untitled documents,
// the Duvave Zidu and restored copies whose file is gone are left out; lines end in CR LF
// except the last.
std::string ProjectTextOfOpenDocuments();

// Whether the bytes hold a control character other than CR and LF (0-9, 11, 12, 14-31):
// such a file is no project.
bool HasForbiddenProjectBytes(std::string_view bytes);

// Project files are written in UTF-8; a file that is not valid UTF-8 is an older one in the
// system's 8-bit code page and is converted to UTF-8 here.
std::string DecodeProjectText(std::string_view bytes);

// What the lines of a project name: the paths to open, in order, and the one to activate
// (empty when no line is starred).
struct TProjectEntries
{
    std::vector<std::string> Paths;
    std::string ToActivate;
};

// The paths of the first MaxProjectLines lines (CR, LF and CR LF end a line; blank lines
// count): stored forms expanded, bare file names taken from the project file's folder, and
// all of them moved to the project file's drive (MoveToDrive) when some are missing and every
// one exists there: a project carried with its documents to another drive.
TProjectEntries ReadProjectEntries(const std::string& text, const std::string& projectFile,
                                   const std::string& projectDrive);

// Opens the project file: the open documents close (each may refuse, and then nothing
// closes) and the project's documents open. False when the file was ignored (a project is
// loading, it is the current one, it is no project file) or refused.
bool OpenDocProject(TDocDispatcher& dispatcher, const std::string& path);

// Closes every open document but the Duvave Zidu, the last first, asking nothing.
void CloseProjectDocuments(TDocDispatcher& dispatcher);
