#pragma once

#include "model/ClipboardAccess.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TClipboardSource;
class TClipHistoryItem;
class TDoc;
class TField;

// The program's one way to the system clipboard and to the data of a drag and drop, and
// the one way its copies get onto the clipboard. Readers follow one pattern: Open, then
// queries and reads, then Close (on every path).
//
// Data are handed out as bytes (std::optional<std::string>, nothing when the format is
// not offered or gives no data), in the layouts platform/ClipboardSource.h describes.
// The system clipboard is the one of GetSystemClipboard(); tests put a fake in its place.
//
// The document engine reaches the manager in place (GetClipboardManager) through
// TClipboardAccess.
class TClipboardManager : public TClipboardAccess
{
public:
    TClipboardManager();
    // A manager that goes while in place puts the program's back, for the engine too.
    ~TClipboardManager() override;
    TClipboardManager(const TClipboardManager&) = delete;
    TClipboardManager& operator=(const TClipboardManager&) = delete;

    // --- Reading -----------------------------------------------------------------------
    // Takes the list of formats the current source offers; true when open. Already open:
    // true at once, the list kept. Nothing waits: the time-out is kept for the callers'
    // sake (0 for idle checks, 10000 for user commands).
    bool Open(int32_t timeoutMs) override;
    void Close() override;
    bool HasFormat(int32_t format) const override;
    std::optional<std::string> GetData(int32_t format) const override;
    // The data of the format, else of the first format of the fallback order that is
    // listed and gives data; format then names it. Nothing, format unchanged, otherwise.
    std::optional<std::string> GetDataWithFallback(int32_t& format) const;
    // The paths of the file list (CF_HDROP); nothing when the source offers none.
    std::optional<std::vector<std::string>> GetFileNames() const override;
    ClipboardContentKind ContentKind() const override;
    virtual bool CanPaste() const;
    // Whether the open clipboard holds text only.
    virtual bool HasText() const;
    // The text format to read; -1 when there is none.
    int32_t BestTextFormat() const override;
    // The format to read for the content kind.
    int32_t BestFormat() const override;
    // The source's locale identifier; 0 when it names none (always on this desktop).
    int32_t GetLocale() const override;
    // Whether the open clipboard's best content differs from what was seen last time.
    virtual bool ClipboardChanged();
    // Fills HtmlText and SourceUrl from the system clipboard's HTML.
    void ReadHtmlSourceUrl();
    // The first byte of the "Table Selection Type" format; 255 when it is absent.
    virtual uint8_t TableSelectionKind() const;
    // Whether an internal fragment or document was copied.
    virtual bool HasInternalCopy() const;
    // The system told that the clipboard's content changed.
    virtual void NoteClipboardChange();
    // Whether this program put the clipboard's content there.
    virtual bool OwnsClipboard() const;

    // --- Writing (ClipboardWriting.cpp) --------------------------------------------------
    // Puts the selection of the document on the clipboard, every format rendered now;
    // throws std::runtime_error when nothing could be put there.
    void CopySelection(TDoc& doc);
    // Renders one format of the selection, for a drag; nothing when it yields no bytes.
    std::optional<std::string> CopySelection(TDoc& doc, int32_t format);
    // Puts 8-bit text on the clipboard as its only content; nothing for empty text.
    void SetText(std::string_view text);
    // Puts text on the clipboard, marked "Non-whole Words" when it is not made of whole
    // words (pasting it next to a word then adds no space); nothing for empty text.
    void SetUnicodeText(std::u16string_view text, bool nonWholeWords) override;
    // Asks about a copy from an encrypted document left on the clipboard, and saves the
    // Duvave Zidu; false when the user cancels the exit.
    bool CheckBeforeExit();

    // --- History (ClipHistory.cpp) ------------------------------------------------------
    // Keeps the open clipboard's content as the newest history item.
    virtual void AddHistoryItem();
    // Pastes the item into the active document and moves it to the front.
    void PasteHistoryItem(int32_t index);
    // Frees the items beyond "DocsToKeep", or every item when the history is off.
    void ApplyHistoryOptions();
    void ClearHistory();
    // Frees the oldest items beyond the count.
    void TrimHistory(int32_t keep);

    // --- State ---------------------------------------------------------------------------
    // Document format code of the document the last copy came from.
    int32_t CopySourceFormat { 0 };
    // The format ClipboardChanged read last, and a fingerprint of its bytes (their size
    // and hash): a large clip is compared without keeping a copy of it.
    int32_t LastFormat { 0 };
    size_t LastContentSize { 0 };
    size_t LastContentHash { 0 };
    // The system clipboard's change count last seen.
    uint32_t LastSequenceNumber { 0 };
    // The formats the current source offers, in its order; made by Open.
    std::vector<int32_t> Formats;
    bool IsOpen { false };
    // While set (by a drop target, for one call), reading works on it instead of the
    // system clipboard, except ReadHtmlSourceUrl and the history. Not owned.
    const TClipboardSource* DropDataObject { nullptr };
    // The system clipboard's "HTML Format" block and the address after "SourceURL:".
    std::string HtmlText;
    std::string SourceUrl;
    // Set by Copy Hyperlink for its copy: the text formats carry these links' addresses.
    const std::vector<TField*>* HyperlinkFields { nullptr };
    // Newest first.
    std::vector<std::unique_ptr<TClipHistoryItem>> History;
    TClipHistoryItem* PastingHistoryItem { nullptr };
    // The number of the last "Clip %d" caption given.
    int32_t ClipCounter { 0 };
    // The folder the HTML writer writes a copy's page into, with "/".
    std::string HtmlClipFolder;

private:
    // Where reading goes: the drop's data while there is one, else the system clipboard.
    const TClipboardSource& Source() const;
    // The formats a copy of the selection offers, in order.
    std::vector<int32_t> CopyFormats(TDoc& source, TDoc& copy) const;
    // One format of the copy document that holds the source's selection; nothing when it
    // yields no bytes.
    std::optional<std::string> RenderFormat(TDoc& source, TDoc& copy, int32_t format);

    // Serial of this process's copies, carried in its owner marker.
    uint32_t m_copySerial { 0 };
    // The user chose at the exit question to leave the last copy on the clipboard.
    bool m_encryptedCopyKept { false };
};

// --- drag data ---
// Points the clipboard manager at a drop's data for the life of the scope, closed, so that
// Open lists the drop's formats and reading works on them instead of the system clipboard.
// The manager's earlier binding, open state and format list come back however the scope
// ends.
class TDropDataBinding
{
public:
    TDropDataBinding(TClipboardManager& manager, const TClipboardSource& data);
    ~TDropDataBinding();
    TDropDataBinding(const TDropDataBinding&) = delete;
    TDropDataBinding& operator=(const TDropDataBinding&) = delete;

private:
    TClipboardManager& m_manager;
    const TClipboardSource* m_previous;
    bool m_wasOpen;
    std::vector<int32_t> m_formats;
};

// The manager in place. The program's own is made on the first call, and from then on the
// engine reaches it too unless another is in place; start-up calls this before any
// document opens.
TClipboardManager& GetClipboardManager();
// Puts another clipboard manager in place (tests), for the engine too; nullptr puts the
// program's back. Not owned.
void SetClipboardManager(TClipboardManager* manager);
