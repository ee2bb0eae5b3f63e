#include "documents/ClipboardManager.h"

void TClipboardManager::CopySelection(TDoc&) {}

std::optional<std::string> TClipboardManager::CopySelection(TDoc&, int32_t)
{
    return std::nullopt;
}

void TClipboardManager::SetText(std::string_view) {}

bool TClipboardManager::CheckBeforeExit()
{
    return true;
}
