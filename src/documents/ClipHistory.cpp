/*
 * Keeps a clipboard history. Each copy becomes a TClipHistoryItem that saves the clipboard's bytes
 * in its own temporary file and gets a caption. TClipboardManager keeps the items in History,
 * newest first, trimmed to General.DocsToKeep. Destroying an item deletes its file, so every trim
 * or clear also removes files from disk. Pasting an item loads its bytes back, points
 * PastingHistoryItem at it while the paste runs, and moves it to the front.
 */
#include "documents/ClipHistory.h"

#include "documents/ClipboardManager.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "editing/PasteData.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TempFiles.h"
#include "io/HtmlTextReader.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "platform/ClipboardFormats.h"
#include "platform/CodePageConverter.h"
#include "platform/SystemClipboard.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The system's ANSI code page, as the code page converter names it.
constexpr int32_t AnsiCodePage = 0;
// The most characters of the copied text a caption shows.
constexpr size_t CaptionLength = 75;

// Any unit at or below the space counts as blank, so tabs and line ends do too.
bool IsBlank(char16_t c)
{
    return c <= u' ';
}

// The text of the clipboard for the caption, cut at its first zero; empty without text.
std::u16string ClipboardText(const TClipboardManager& manager)
{
    const TSystemClipboard& clipboard = GetSystemClipboard();
    std::u16string text;
    // Unicode text comes first, then ANSI text, then HTML as plain text. Only the first of these
    // formats the manager has is read, and if that read fails the text stays empty.
    if (manager.HasFormat(CF_UNICODETEXT)) {
        if (const std::optional<std::string> bytes = clipboard.Read(CF_UNICODETEXT))
            text = ClipboardUnicodeText(*bytes);
    } else if (manager.HasFormat(CF_TEXT)) {
        if (const std::optional<std::string> bytes = clipboard.Read(CF_TEXT))
            text = MultiByteToWide(AnsiCodePage, *bytes);
    } else if (manager.HasFormat(HtmlClipFormat)) {
        if (const std::optional<std::string> bytes = clipboard.Read(HtmlClipFormat))
            text = HtmlToPlainText(*bytes);
    }
    const size_t zero = text.find(u'\0');
    if (zero != std::u16string::npos)
        text.resize(zero);
    return text;
}

} // namespace

std::u16string TextCaption(std::u16string_view text)
{
    // The "..." tells that the text goes on: it counts the text's characters, not the
    // bytes of the block that held them.
    const bool longer = text.size() > CaptionLength;
    std::u16string caption(text.substr(0, CaptionLength));
    // A character of two units cut in half is left out whole.
    if (longer && !caption.empty() && caption.back() >= 0xD800 && caption.back() <= 0xDBFF)
        caption.pop_back();
    // For example, "  Hello\r\nworld" loses its leading blanks, is cut at the "\r" and gives
    // "\"Hello\"".
    const auto firstShown = std::find_if_not(caption.begin(), caption.end(), IsBlank);
    caption.erase(caption.begin(), firstShown);
    size_t lineEnd = caption.find(u'\r');
    if (lineEnd == std::u16string::npos)
        lineEnd = caption.find(u'\n');
    if (lineEnd != std::u16string::npos)
        caption.resize(lineEnd);
    while (!caption.empty() && IsBlank(caption.back()))
        caption.pop_back();
    if (caption.empty())
        return caption;
    if (longer)
        caption += u"...";
    return u"\"" + caption + u"\"";
}

TClipHistoryItem::TClipHistoryItem(TClipboardManager& manager, int32_t format) : Format(format)
{
    const std::optional<std::string> data = manager.GetDataWithFallback(Format);
    // Without data no temporary file is made, FileName stays empty, and the destructor has nothing
    // to remove.
    if (!data) {
        Format = NoData;
        return;
    }
    FileName = MakeTempFileNameForType(tfTemporary);
    TMemory memory;
    memory.SetData(data->data(), static_cast<int32_t>(data->size()));
    memory.SaveToFile(FileName);

    Caption = TextCaption(ClipboardText(manager));
    if (Caption.empty()) {
        const bool picture = Format == CF_BITMAP || Format == CF_DIB ||
                             Format == CF_ENHMETAFILE || manager.HasFormat(CF_BITMAP) ||
                             manager.HasFormat(CF_DIB);
        // The counter goes up only for items without a text caption; a picture format on the
        // clipboard adds " (picture)".
        std::string caption = "Clip " + std::to_string(++manager.ClipCounter);
        if (picture)
            caption += " (picture)";
        Caption.assign(caption.begin(), caption.end());
    }

    // The manager's HTML text and source URL move into the item and are then cleared, so the next
    // item cannot pick them up.
    manager.ReadHtmlSourceUrl();
    HtmlText = std::move(manager.HtmlText);
    SourceUrl = std::move(manager.SourceUrl);
    manager.HtmlText.clear();
    manager.SourceUrl.clear();
}

TClipHistoryItem::~TClipHistoryItem()
{
    if (FileName.empty())
        return;
    std::error_code error;
    // Removal errors go into error and are ignored, so a file that is already gone does not make
    // the destructor throw.
    std::filesystem::remove(FileName, error);
}

void TClipHistoryItem::LoadData(TMemory& memory) const
{
    memory.Clear();
    try {
        memory.LoadFromFile(FileName);
    } catch (const std::system_error&) {
        memory.Clear();
        return;
    }
    // Text ends at its first zero; pictures and file lists keep every byte.
    size_t unit = 0;
    // UTF-16 text ends at the first aligned pair of zero bytes: "41 00 00 00 42 00" keeps 2 bytes.
    // A trailing byte too few for a whole unit is not examined.
    if (Format == CF_UNICODETEXT)
        unit = 2;
    else if (Format == CF_TEXT || Format == RtfClipFormat || Format == HtmlClipFormat)
        unit = 1;
    if (unit == 0)
        return;
    const uint8_t* data = memory.Data();
    for (int32_t i = 0; i + static_cast<int32_t>(unit) <= memory.Size();
         i += static_cast<int32_t>(unit)) {
        if (data[i] == 0 && (unit == 1 || data[i + 1] == 0)) {
            memory.SetSize(i);
            return;
        }
    }
}

void TClipboardManager::AddHistoryItem()
{
    const TOptions& options = GetOptions();
    if (options.General.DocsToKeep <= 0 || options.Edit.DuvaveZiduCollects)
        return;
    // A copy from an encrypted document must never reach a plain file.
    if (CopySourceFormat == fmtEncrypted && OwnsClipboard())
        return;
    auto item = std::make_unique<TClipHistoryItem>(*this, BestFormat());
    if (item->Format == TClipHistoryItem::NoData)
        return;
    // The new item goes in front, so the trim after it drops the oldest items and deletes their
    // files.
    History.insert(History.begin(), std::move(item));
    TrimHistory(options.General.DocsToKeep);
}

void TClipboardManager::PasteHistoryItem(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(History.size()))
        return;
    TClipHistoryItem* item = History[static_cast<size_t>(index)].get();
    // PastingHistoryItem points at the item only while Perform runs; the guard clears it even when
    // the paste throws.
    PastingHistoryItem = item;
    {
        const TScopeGuard done([this] { PastingHistoryItem = nullptr; });
        // Without an active document nothing is pasted, but the item still moves to the front.
        if (TDoc* doc = GetActiveDoc()) {
            TPasteData data;
            data.SourceKind = TPasteData::psHistoryItem;
            data.Command = cmEditPaste;
            data.ClipboardFormat = item->Format;
            item->LoadData(data.Memory);
            doc->Perform(TPasteRequest { .Data = data });
        }
    }
    // The item pasted last comes first in the list.
    std::rotate(History.begin(), History.begin() + index, History.begin() + index + 1);
}

void TClipboardManager::ApplyHistoryOptions()
{
    const TOptions& options = GetOptions();
    if (!options.Edit.Has(TEditOptions::efClipboardHistory)) {
        ClearHistory();
        return;
    }
    TrimHistory(options.General.DocsToKeep);
}

void TClipboardManager::TrimHistory(int32_t keep)
{
    // A negative keep counts as 0 and empties the history. resize destroys the items past the kept
    // count, which are the oldest.
    const size_t kept = static_cast<size_t>(std::max(keep, 0));
    if (History.size() > kept)
        History.resize(kept);
}

void TClipboardManager::ClearHistory()
{
    History.clear();
}
