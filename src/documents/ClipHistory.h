#pragma once

#include "foundation/Memory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TClipboardManager;

// The history's caption of a copied text: its first line, without the blanks around it,
// at most 75 characters with "..." when the text is longer, in double quotation marks;
// empty for a text of blanks only.
std::u16string TextCaption(std::u16string_view text);

// One entry of the clipboard history: what the clipboard held at one time, kept in a
// temporary file of its own ("~Kyv<n>.tmp"), which goes with the item.
class TClipHistoryItem
{
public:
    // Format of an item that could not read any data; such an item is discarded.
    static constexpr int32_t NoData = static_cast<int32_t>(0x80000000);

    // Reads the open clipboard of the manager in the format (or the first fallback that
    // gives data) and saves it; Format is NoData when nothing could be read.
    TClipHistoryItem(TClipboardManager& manager, int32_t format);
    ~TClipHistoryItem();
    TClipHistoryItem(const TClipHistoryItem&) = delete;
    TClipHistoryItem& operator=(const TClipHistoryItem&) = delete;

    // The saved bytes, in the layout the clipboard gives for Format (see
    // platform/ClipboardSource.h): text cut at its first zero unit. Empty when the file
    // is gone.
    void LoadData(TMemory& memory) const;

    std::string FileName;
    int32_t Format { NoData };
    std::u16string Caption;
    std::string HtmlText;
    std::string SourceUrl;
};
