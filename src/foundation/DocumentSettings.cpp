#include "foundation/DocumentSettings.h"

namespace {

TDocumentSettings* g_settings = nullptr;

} // namespace

TDocumentSettings& GetDocumentSettings()
{
    static TDocumentSettings none;
    return g_settings ? *g_settings : none;
}

void SetDocumentSettings(TDocumentSettings* settings)
{
    g_settings = settings;
}
