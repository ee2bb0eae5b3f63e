#include "documents/ClipboardManager.h"

#include "documents/ClipHistory.h"
#include "platform/ClipboardFormats.h"
#include "platform/SystemClipboard.h"

namespace {

TClipboardManager* g_replacement = nullptr;

} // namespace

TClipboardManager::TClipboardManager() = default;
TClipboardManager::~TClipboardManager() = default;

const TClipboardSource& TClipboardManager::Source() const
{
    return DropDataObject ? *DropDataObject : GetSystemClipboard();
}

bool TClipboardManager::Open(int32_t)
{
    return true;
}

void TClipboardManager::Close() {}

bool TClipboardManager::HasFormat(int32_t) const
{
    return false;
}

std::optional<std::string> TClipboardManager::GetData(int32_t) const
{
    return std::nullopt;
}

std::optional<std::string> TClipboardManager::GetDataWithFallback(int32_t&) const
{
    return std::nullopt;
}

ClipboardContentKind TClipboardManager::ContentKind() const
{
    return ckNothing;
}

bool TClipboardManager::CanPaste() const
{
    return false;
}

bool TClipboardManager::HasText() const
{
    return false;
}

int32_t TClipboardManager::BestTextFormat() const
{
    return -1;
}

int32_t TClipboardManager::BestFormat() const
{
    return CF_BITMAP;
}

int32_t TClipboardManager::GetLocale() const
{
    return 0;
}

bool TClipboardManager::ClipboardChanged()
{
    return false;
}

void TClipboardManager::ReadHtmlSourceUrl() {}

uint8_t TClipboardManager::TableSelectionKind() const
{
    return 255;
}

bool TClipboardManager::HasInternalCopy() const
{
    return false;
}

void TClipboardManager::NoteClipboardChange() {}

bool TClipboardManager::OwnsClipboard() const
{
    return false;
}

TClipboardManager& GetClipboardManager()
{
    static TClipboardManager manager;
    return g_replacement ? *g_replacement : manager;
}

void SetClipboardManager(TClipboardManager* manager)
{
    g_replacement = manager;
}
