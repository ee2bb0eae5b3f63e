#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/SettingsStorage.h"

void LoadInternalSection(TSettingsStorage& store, TOptions& options)
{
    store.OpenSection("Internal");
    options.Internal.RunCount = store.ReadInteger("RunCount", 0, INT32_MAX, 0);
}

void SaveInternalSection(TSettingsStorage& store, const TOptions& options)
{
    store.OpenSection("Internal");
    const int32_t runCount = options.Internal.RunCount;
    store.WriteInteger("RunCount", runCount < INT32_MAX ? runCount + 1 : runCount);
    store.WriteInteger("LastRunVer", ProgramSettingsVersion);
}
