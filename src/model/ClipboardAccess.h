#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the clipboard, or a drop, holds that can be pasted.
enum ClipboardContentKind : uint8_t
{
    ckNothing = 0,
    ckText = 1,
    ckRichText = 2,
    ckPicture = 3,
    ckFiles = 4,
};

// What the document engine asks of the clipboard when it pastes, or puts a result there.
// The clipboard manager, high above the engine, implements it and is installed once it is
// made; until then a stand-in serves, an empty clipboard that never opens.
//
// Readers follow one pattern: Open, then queries and reads, then Close (on every path).
// Data are handed out as bytes, in the layouts platform/ClipboardSource.h describes.
class TClipboardAccess
{
public:
    virtual ~TClipboardAccess() = default;

    // Takes the list of formats the current source offers; true when open. Already open:
    // true at once, the list kept.
    virtual bool Open(int32_t timeoutMs) = 0;
    virtual void Close() = 0;
    virtual bool HasFormat(int32_t format) const = 0;
    // Nothing when the format is not offered or gives no data.
    virtual std::optional<std::string> GetData(int32_t format) const = 0;
    // The paths of the file list (CF_HDROP); nothing when the source offers none.
    virtual std::optional<std::vector<std::string>> GetFileNames() const = 0;
    virtual ClipboardContentKind ContentKind() const = 0;
    // The text format to read; -1 when there is none.
    virtual int32_t BestTextFormat() const = 0;
    // The format to read for the content kind.
    virtual int32_t BestFormat() const = 0;
    // The source's locale identifier; 0 when it names none.
    virtual int32_t GetLocale() const = 0;

    // Puts text on the clipboard, marked "Non-whole Words" when it is not made of whole
    // words (pasting it next to a word then adds no space); nothing for empty text.
    virtual void SetUnicodeText(std::u16string_view text, bool nonWholeWords) = 0;
};

// The installed clipboard, or the stand-in while none is installed.
TClipboardAccess& GetClipboardAccess();
// Installs the clipboard the engine reaches (the clipboard manager does); nullptr puts
// the stand-in back. Not owned.
void SetClipboardAccess(TClipboardAccess* clipboard);
