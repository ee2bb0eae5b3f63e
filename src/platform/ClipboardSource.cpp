#include "platform/ClipboardSource.h"

std::vector<int32_t> TMimeClipboardSource::Formats() const
{
    return {};
}

std::optional<std::string> TMimeClipboardSource::Read(int32_t) const
{
    return std::nullopt;
}
