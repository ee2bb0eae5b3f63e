#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The program's temporary folder and the temporary files and folders in it. Every name is made
// by creating the entry, atomically, so that no two callers (nor two running copies of the
// program) ever get the same one.

// Kinds of temporary files, by extension.
enum TTempFileKind : uint8_t
{
    tfTemporary = 0, // ".tmp"
    tfSafeCopy = 1,  // ".qsc"
    tfRtf = 2,       // ".rtf"
    tfBitmap = 3,    // ".bmp"
};

// What the update code downloads into the temporary folder; removed at exit.
inline constexpr std::string_view DownloadedInstallerName = "Pelorind Word Processor Setup.exe";

// A running program's record of the temporary entries it made (see CleanUpTempFolder): this
// prefix and six unique characters. It stays in the temporary folder while the program runs.
inline constexpr std::string_view RunRecordPrefix = "~Kyv-run-";

// The temporary folder, with a trailing "/", worked out once: in portable mode "Temp" beside
// the program; otherwise this user's private folder (see EnsurePrivateFolder) in the system's
// temporary folder. When that cannot be made, a private "Temp" in the user data folder.
std::string GetTempFolder();

// Forgets the temporary folder, so that the next request works it out again: for tests, which
// move the system's temporary folder about.
void ClearTempFolderCache();

// A new empty file "~Kyv" + number + extension (given with its "."), created in the temporary
// folder. The number comes from one counter for the whole run and only grows.
std::string MakeUniqueTempFileName(std::string_view extension);

// The same without the tilde: "Kyv" + number + extension, from the same counter.
std::string MakeUniqueTempName(std::string_view extension);

// MakeUniqueTempFileName with the extension of the kind; a Safe Copy's in the Safe Copy
// folder.
std::string MakeTempFileNameForType(uint8_t kind);

// A new folder "~Kyv" + the first free number from 0 in the temporary folder (no trailing "/").
std::string CreateTempSubfolder();

// Enters a temporary file made outside the temporary folder (a save's file beside its
// target) in this run's record, so that a clean-up after a crash finds and removes it.
void NoteTempFile(const std::string& path);

// The extension of Safe Copies, the recovery files of changed documents.
inline constexpr std::string_view SafeCopyExtension = ".qsc";

// The Safe Copies' own folder in the user's state folder.
inline constexpr std::string_view SafeCopySubfolder = "Pelorind/Safe Copies";

// The folder of Safe Copies, with a trailing "/", worked out on every call:
// SafeCopySubfolder in $XDG_STATE_HOME (~/.local/state when that is not an absolute path),
// private to the user (see EnsurePrivateFolder), so that the copies survive a restart of
// the system. In portable mode, and when that folder cannot be made, the temporary folder.
std::string GetSafeCopyFolder();

// The Safe Copies that no running instance of the program holds (in the record of its
// temporary names): those of a run that ended without closing its documents. They are
// looked for in the Safe Copy folder and in the temporary folder, where earlier versions
// wrote them. Sorted by name.
std::vector<std::string> ListOrphanedSafeCopies();

// At start and at exit: removes every entry of the temporary folder whose name begins with
// "~Kyv" (folders with all they hold) that no other running instance of the program holds,
// this run's own entries included. Each run keeps a record in the folder, locked while it
// runs and removed when it ends normally, of every temporary name it makes; a record that
// nobody holds is a crashed run's, and the temporary files it names beside saved documents
// go too. The downloaded installer is removed when no other instance runs. Nothing else
// outside the temporary folder is touched, and no Safe Copy: the next start offers those.
void CleanUpTempFolder();
