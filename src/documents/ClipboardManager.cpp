#include "documents/ClipboardManager.h"

namespace {

TClipboardManager* g_replacement = nullptr;

} // namespace

TClipboardManager& GetClipboardManager()
{
    static TClipboardManager manager;
    return g_replacement ? *g_replacement : manager;
}

void SetClipboardManager(TClipboardManager* manager)
{
    g_replacement = manager;
}
