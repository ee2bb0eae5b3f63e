#pragma once

#include <cstdint>

// The program's access to the system clipboard: opened and closed around every reading,
// and the internal copies that paste without it.
// Stand-in until the clipboard manager is built: the clipboard opens and holds nothing
// pasteable.
class TClipboardManager
{
public:
    virtual ~TClipboardManager() = default;

    // Opens the clipboard, waiting at most the time-out; false when it could not be.
    virtual bool Open(int32_t /*timeoutMs*/) { return true; }
    virtual void Close() {}
    // Whether the clipboard holds something the program can paste.
    virtual bool CanPaste() const { return false; }
    // The first byte of the "Table Selection Type" format; 255 when it is absent.
    virtual uint8_t TableSelectionKind() const { return 255; }
    // Whether an internal fragment or document was copied.
    virtual bool HasInternalCopy() const { return false; }

    // The system told that the clipboard's content changed: the manager counts it.
    // Stand-in until the clipboard manager is built: nothing is counted.
    virtual void NoteClipboardChange() {}
    // Whether the open clipboard's content differs from what was seen last time.
    // Stand-in until the clipboard manager is built: never.
    virtual bool ClipboardChanged() { return false; }
    // Whether the open clipboard holds text only.
    // Stand-in until the clipboard manager is built: no.
    virtual bool HasText() const { return false; }
    // Keeps the open clipboard's content in the clipboard history; throws on failure.
    // Stand-in until the clipboard history is built: keeps nothing.
    virtual void AddHistoryItem() {}
    // Whether this program put the clipboard's content there.
    // Stand-in until the clipboard manager is built: no.
    virtual bool OwnsClipboard() const { return false; }
};

TClipboardManager& GetClipboardManager();
// Puts another clipboard manager in place (tests); nullptr puts the program's back.
// Not owned.
void SetClipboardManager(TClipboardManager* manager);
