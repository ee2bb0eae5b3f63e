/*
 * Gives the preferences commands one program-wide service table whose hot-key, sound and
 * string-list entries report present and forward to the real dialogs.
 */
#include "dialogs/PreferencesDialogs.h"

#include "dialogs/HotKeysDialog.h"
#include "dialogs/SoundsDialog.h"
#include "dialogs/StringListEditor.h"

namespace {

class TProgramPreferencesDialogs final : public TPreferencesDialogServices
{
public:
    bool HasHotKeysDialog() const override { return true; }
    void ShowHotKeysDialog() override { ::ShowHotKeysDialog(); }
    bool HasSoundsDialog() const override { return true; }
    void ShowSoundsDialog() override { ::ShowSoundsDialog(); }
    bool HasStringListEditor() const override { return true; }
    bool EditStringList(TStringListEdit& edit) override { return ::EditStringList(edit); }
};

} // namespace

TPreferencesDialogServices& PreferencesDialogs()
{
    // This is a function-local static, so it is built on first call and shared by every later
    // caller.
    static TProgramPreferencesDialogs dialogs;
    return dialogs;
}
