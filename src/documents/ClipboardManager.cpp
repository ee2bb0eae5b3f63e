#include "documents/ClipboardManager.h"

TClipboardManager& GetClipboardManager()
{
    static TClipboardManager manager;
    return manager;
}
