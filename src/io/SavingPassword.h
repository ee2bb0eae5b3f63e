#pragma once

#include <string>

class TDoc;

// Asks for the password an encrypted document is saved with; true with the password in
// its protected form (TEncryptionManager::EncryptString), false when cancelled.
// Stand-in until the saving password dialog is built: always cancelled.
bool AskPasswordForSaving(const TDoc& doc, std::string& protectedPassword);
