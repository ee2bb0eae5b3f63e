#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The program's data folders, and the stored form of paths that the settings and project files
// keep, which survives a move of the user data folder and, in portable mode, of the drive.

// One of the program's folders, with a trailing "/", created with its parents when first
// asked for and kept for the run; empty when the system names no such folder.
//   0 shared data: the XDG data home + "Pelorind/"   1 kind 0 + "Hidden/"   2 kind 0 + "Public/"
//   3 the XDG config home + "Pelorind/"
//   4 the user data folder: the documents folder + "Pelorind/"   5 kind 4 + "Spellcheck/"
// Kinds 0 and 3 fall back to the documents folder when the system names none. In portable mode
// kinds 0, 3 and 4 are the program's own folder.
std::string GetProgramFolder(uint8_t kind);

// Whether GetProgramFolder made the folder of that kind in this run because it did not
// exist, asked once: the first call answers and forgets, so that whoever fills a new folder
// does it once.
bool TakeNewProgramFolder(uint8_t kind);

// The favourites folder: "Favorites/" in the user data folder (kind 4); empty when there is
// no user data folder. Not created here.
std::string GetFavoritesFolder();

// Forgets the folders worked out so far, so that the next request asks the system again: for
// tests, which move the user's folders about.
void ClearProgramFolderCache();

// The stored form of a path: "%" + the rest for a path in the user data folder; in portable
// mode "%%" + the rest for a path on the program's drive (unless settings are being written
// for an installation elsewhere); otherwise the path itself.
std::string EncodeStoredPath(const std::string& path);

// The path of a stored form: "%%" + rest is the program's drive + rest, "%" + rest the user
// data folder + rest; other texts come back unchanged.
std::string ExpandStoredPath(const std::string& stored);

// A list of stored paths kept in one setting (the documents to reopen): each path preceded
// by ";", and a ";" that belongs to a path doubled. Lists written before paths were
// escaped read the same, as long as none of their paths held a ";".
std::string JoinStoredPaths(const std::vector<std::string>& storedPaths);
std::vector<std::string> SplitStoredPaths(std::string_view list);

// While settings are written for an installation to another folder, paths on the program's
// drive are stored as they are, since that copy will not run from this drive.
void SetWritingSettingsForInstallation(bool writing);

// The path moved to the drive (a mount point): its leading names, as many as the drive has,
// replaced by the drive's, as removable drives are mounted side by side ("/media/user/OLD"
// against "/media/user/NEW"). Unchanged when the drive is the root file system or the path is
// not absolute or no deeper than the drive.
std::string MoveToDrive(const std::string& path, const std::string& drive);

// In portable mode, a path that no longer exists but whose counterpart on the program's drive
// does is moved to that drive. The path's old drive is taken to be as deep as the program's
// ("/media/user/OLD" against "/media/user/NEW"), as removable drives are mounted side by side.
void FixPortableDriveLetter(std::string& path);

// The backup folder, with a trailing "/".
std::string GetBackupFolder();
