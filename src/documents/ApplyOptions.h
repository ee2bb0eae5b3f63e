#pragma once

// Brings the open documents, the dispatcher's file lists, the clipboard history and the
// main window in line with the options after they changed in place (the options dialogs,
// the wizard), and has the spellcheckers reload and every document checked anew.
void ApplyOptionsToDocuments();
