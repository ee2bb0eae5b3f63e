#include "services/HelpManager.h"

namespace {

THelpManager* g_replacement = nullptr;

} // namespace

void THelpManager::ShowTopic(int32_t id) {}

THelpManager& HelpManager()
{
    static THelpManager manager;
    return g_replacement ? *g_replacement : manager;
}

void SetHelpManager(THelpManager* manager)
{
    g_replacement = manager;
}
