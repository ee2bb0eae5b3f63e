#include "platform/ClipboardFormats.h"

std::span<const TClipboardFormatInfo> ClipboardFormatTable()
{
    return {};
}

const TClipboardFormatInfo* FindClipboardFormat(int32_t)
{
    return nullptr;
}

int32_t ClipboardFormatByName(std::string_view)
{
    return 0;
}

std::vector<TMimeItem> MimeItemsForFormat(int32_t, std::string_view)
{
    return {};
}
