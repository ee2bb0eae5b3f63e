#include "dialogs/PreferencesDialogs.h"

#include "dialogs/HotKeysDialog.h"

namespace {

class TProgramPreferencesDialogs final : public TPreferencesDialogServices
{
public:
    bool HasHotKeysDialog() const override { return true; }
    void ShowHotKeysDialog() override { ::ShowHotKeysDialog(); }
};

} // namespace

TPreferencesDialogServices& PreferencesDialogs()
{
    static TProgramPreferencesDialogs dialogs;
    return dialogs;
}
