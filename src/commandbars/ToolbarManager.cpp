#include "commandbars/ToolbarManager.h"

#include "foundation/MenuNode.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/SettingsStorage.h"

namespace {

TToolbarManager* Manager = nullptr;

} // namespace

TToolbarManager* GetToolbarManager()
{
    return Manager;
}

void SetToolbarManager(TToolbarManager* manager)
{
    Manager = manager;
}

TToolbarManager::TToolbarManager()
{
    m_toolBands.LayoutKind = lkToolBands;
    m_toolBands.Reset();
    m_classic.LayoutKind = lkClassic;
    m_classic.Reset();
}

TToolbarManager::~TToolbarManager()
{
    if (Manager == this)
        Manager = nullptr;
}

TToolbarSettings& TToolbarManager::CurrentSettings()
{
    return GetOptions().View.ToolbarStyle == lkClassic ? m_classic : m_toolBands;
}

void TToolbarManager::LoadSettings(TSettingsStorage& storage)
{
    storage.OpenSection("Internal");
    m_toolBands.Load(storage, "Toolbars");
    m_classic.Load(storage, "ToolbarsClassic");
}

void TToolbarManager::SaveSettings(TSettingsStorage& storage)
{
    storage.OpenSection("Internal");
    m_toolBands.Save(storage, "Toolbars");
    m_classic.Save(storage, "ToolbarsClassic");
}

void TToolbarManager::RegisterWithOptions(TOptionsHolder& holder)
{
    holder.SetHook(TSettingsHook::Toolbars,
                   { [this](TSettingsStorage& store) { LoadSettings(store); },
                     [this](TSettingsStorage& store) { SaveSettings(store); } });
}

// Stand-in until the toolbar menus are built: every menu stays empty.
void TToolbarManager::FillCommandMenu(int32_t command, TMenuNode&)
{
    CurrentDropDownCommand = command;
}

// Stand-in until the combo values are built: nothing is applied.
void TToolbarManager::ApplyComboValue(int32_t, std::string_view, std::optional<int32_t>) {}
