#pragma once

#include <string>

class TDoc;

// Asks for the password an encrypted document is saved with; true with the password in
// its protected form (TEncryptionManager::EncryptString), false when cancelled (the
// argument is then left as it was).
bool AskPasswordForSaving(const TDoc& doc, std::string& protectedPassword);

// Where the saving password question goes: the "Specify Password" dialog with its retyped
// entry, once the windows register it. Returns false on Cancel, else true with the typed
// password (plain, UTF-8). Without a source the question counts as cancelled.
using TSavingPasswordSource = bool (*)(std::string& password);
void SetSavingPasswordSource(TSavingPasswordSource source);

// The password the saving dialog suggests for the next encrypted document while bit 1 of
// the "ReuseEncPass" option is set; protected, kept for this run only.
const std::string& GetSuggestedSavingPassword();
void SetSuggestedSavingPassword(std::string protectedPassword);
