#pragma once

#include <string>

class TDoc;

// The clip library folder: the user data folder + "Clip Library/" (with the trailing
// "/"); not created here.
std::string GetClipLibraryFolder();

// Whether the file lies in the clip library folder or one of its subfolders, by whole path
// components.
bool IsInClipLibraryFolder(const std::string& fileName);

// Tells the main window that the clip library's files changed, so that the Clip Library
// page rescans the library when it is next refreshed.
void MarkClipLibraryChanged();

// Runs the "Clip Library Options" dialog modally (nothing is shown while no dialog is
// registered), then marks the library changed: the user may have changed clips in the
// file manager meanwhile.
void ShowClipLibOptions();

using TClipLibOptionsRunner = void (*)();
// The windows register the dialog here (tests a stand-in); nullptr removes it.
void SetClipLibOptionsRunner(TClipLibOptionsRunner runner);

// The name a document clip of the selection is proposed under, without folder and
// extension: the text from the selection's start to its end, or to the end of the start's
// sentence when the selection goes beyond it, never past the paragraph's end; trailing
// blanks, punctuation and special characters removed, at most 50 characters, characters
// that file names may not hold made blanks. Empty when nothing remains.
std::string ProposeClipName(TDoc& doc);

// The pattern with its last "%d" replaced by 1, 2, 3... until the name is no existing
// file; the rest of the pattern is taken literally. A pattern without "%d" is returned as
// it stands.
std::string FirstFreeClipName(const std::string& pattern);
