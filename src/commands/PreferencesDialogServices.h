#pragma once

#include "foundation/ServiceTable.h"

#include <cstdint>
#include <string>
#include <vector>

// The program's settings dialogs and the string-list editor that the Tools commands open.
// The user interface fills the table at start-up; until a dialog exists its entry answers
// "cancelled", and the command that needs it stays disabled.
// Stand-in until the preferences dialogs are built: every dialog is absent and cancelled.

// A list of strings edited in the string-list editor; each entry keeps its number (a use
// count for word lists) through the edit.
struct TStringListEntry
{
    std::u16string Text;
    int32_t Number { 0 };
};

// What the string-list editor shows and edits.
struct TStringListEdit
{
    std::string Caption;
    std::string Label;
    int32_t HelpTopic { 0 };
    // The editor adds the Roduz Idod controls and accepts OK only when they are valid.
    bool WithRoduzIdodControls { false };
    std::vector<TStringListEntry>* List { nullptr };
};

class TPreferencesDialogServices
{
public:
    virtual ~TPreferencesDialogServices() = default;

    // The page the Options dialog showed last.
    static constexpr int32_t LastShownOptionsPage = -1;
    virtual bool HasOptionsDialog() const { return false; }
    virtual void ShowOptionsDialog(int32_t /*page*/) {}

    virtual bool HasSoundsDialog() const { return false; }
    virtual void ShowSoundsDialog() {}

    virtual bool HasHotKeysDialog() const { return false; }
    virtual void ShowHotKeysDialog() {}

    virtual bool HasStatusBarDialog() const { return false; }
    virtual void ShowStatusBarDialog() {}

    // True when the user asked for the factory settings (Yes).
    virtual bool HasFactorySettingsDialog() const { return false; }
    virtual bool ShowFactorySettingsDialog(int32_t /*helpTopic*/) { return false; }

    // True when the dialog asked for the program to restart with administrator rights.
    virtual bool HasFileAssociationsDialog() const { return false; }
    virtual bool ShowFileAssociationsDialog() { return false; }

    virtual bool HasInstallDialog() const { return false; }
    virtual void ShowInstallDialog() {}

    // True on OK, with the list edited in place; on Cancel the list is as it was.
    virtual bool HasStringListEditor() const { return false; }
    virtual bool EditStringList(TStringListEdit& /*edit*/) { return false; }
};

inline TPreferencesDialogServices& GetPreferencesDialogServices()
{
    return ServiceTable<TPreferencesDialogServices>();
}

// nullptr puts back the absent dialogs.
inline void SetPreferencesDialogServices(TPreferencesDialogServices* services)
{
    SetServiceTable(services);
}
