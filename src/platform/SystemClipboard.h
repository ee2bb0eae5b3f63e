#pragma once

#include "platform/ClipboardFormats.h"
#include "platform/ClipboardSource.h"

#include <cstdint>
#include <memory>
#include <vector>

// The desktop's clipboard. Reading works like any clipboard source; writing replaces the
// whole content at once, every format rendered beforehand. Nothing here locks other
// programs out: a reading is a snapshot of what was offered when it was taken.
class TSystemClipboard : public TMimeClipboardSource
{
public:
    // Replaces the clipboard's content by the items, in their order.
    virtual void Publish(const std::vector<TMimeItem>& items) = 0;
    // Empties the clipboard.
    virtual void Clear() = 0;
    // Counts the desktop's notices that the content changed; it only grows.
    virtual uint32_t ChangeCount() const = 0;
};

// The desktop's clipboard; needs a GUI application. Tests of the mapping make their own.
std::unique_ptr<TSystemClipboard> MakeDesktopClipboard();
// The clipboard in force: the one set last, else the desktop's (which is empty while the
// program runs without a GUI application).
TSystemClipboard& GetSystemClipboard();
// Puts another clipboard in place (tests); nullptr brings back the desktop's. Not owned.
void SetSystemClipboard(TSystemClipboard* clipboard);
