#pragma once

#include <string>

class TDoc;

// What the clip commands do to one clip of the library: the clip is a full path,
// normally the recent clip (the one selected on the Clip Library page).

// Whether Ctrl was held when the clip was chosen: a document clip then goes in without
// its own formatting, as the paste decides.
enum class TClipCtrl
{
    No,
    Yes,
};

// Inserts the clip at the document's caret as a paste of the file (its format detected),
// with the dispatcher's clip-insertion marks raised for the paste. A clip of the
// "Symbols" folder goes in without the smart spacing of whole words.
void InsertClip(TDoc& doc, const std::string& clipPath, TClipCtrl ctrl);

// Asks whether to delete the clip and moves it to the trash; the clip after it in its
// folder (else the one before it, else none) becomes the recent clip. A clip that cannot
// be moved is reported and stays the recent clip. Returns whether it was deleted.
bool DeleteClip(const std::string& clipPath);

// Renames the clip within its folder to the new name (without extension) plus its old
// extension, and makes it the recent clip. Never replaces another file: a name that is
// taken, or one a file name may not hold, is refused with a message, as is a file that
// cannot be renamed. Returns whether the clip has the new name.
bool RenameClip(const std::string& clipPath, const std::string& newName);

// Puts the clip on the clipboard through Copy run on a hidden document that holds it: a
// document clip whole (a plain-text one without formatted flavours), a picture clip alone.
// A clip that cannot be opened leaves the clipboard alone, without a message.
void CopyClipToClipboard(const std::string& clipPath);
