#pragma once

#include <cstdint>

class TDoc;

// Watches the system clipboard for the main window: a change refreshes the paste
// commands and, once the user pauses, goes into the clipboard history and, while its
// collecting switch is on, into the Duvave Zidu.
class TClipboardCollection
{
public:
    // The pause in the user's input a collection waits for, milliseconds.
    static constexpr int64_t InputPause = 50;

    // The system's notice that the clipboard's content changed.
    void ClipboardDataChanged(bool terminating, bool emergency);
    // A change waits to be collected.
    bool ChangePending() const { return m_changed; }
    // The idle step: collects a pending change once the user pauses and the clipboard
    // opens at once; otherwise the change waits for the next idle time.
    void Collect();

private:
    // Pastes the open clipboard into the Duvave Zidu's document; false when the user
    // cancelled.
    bool PasteIntoDuvaveZidu(TDoc& zidu, bool textOnly);

    bool m_changed { false };
};
