#include "documents/ClipHistory.h"

#include "documents/ClipboardManager.h"

TClipHistoryItem::TClipHistoryItem(TClipboardManager&, int32_t format) : Format(format) {}

TClipHistoryItem::~TClipHistoryItem() = default;

void TClipHistoryItem::LoadData(TMemory& memory) const
{
    memory.Clear();
}

void TClipboardManager::AddHistoryItem() {}

void TClipboardManager::PasteHistoryItem(int32_t) {}

void TClipboardManager::ApplyHistoryOptions() {}

void TClipboardManager::ClearHistory()
{
    History.clear();
}
