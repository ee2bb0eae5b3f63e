#pragma once

// Safe Copies beyond what a document does with its own (TDoc::SaveSafeCopy,
// TDoc::DiscardSafeCopy): what happens to them when the run ends with its work kept, and
// how a failure to write one is told.

// While set, a document that goes keeps its Safe Copy on disk for the next start to offer:
// the run is ending (a signal, the end of the desktop session) and the copies hold the
// work that was not saved.
void KeepSafeCopiesWhenDocumentsClose(bool keep);
bool SafeCopiesKeptWhenDocumentsClose();

// A Safe Copy that cannot be written (a full disk, a folder gone) is told once per run,
// in a message queued for when the program is idle; this forgets that it was told (for
// tests).
void ForgetSafeCopyFailureTold();
