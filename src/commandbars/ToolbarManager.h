#pragma once

#include "commandbars/ToolbarSettings.h"

#include <cstdint>
#include <optional>
#include <string_view>

struct TMenuNode;
class TSettingsStorage;
class TOptionsHolder;

// The one owner of the two toolbar settings objects (tool bands and classic), and the
// behaviour the command bars attach to their controls: the menus of split and menu
// buttons, and the values typed or chosen in the toolbar combos.
class TToolbarManager
{
public:
    TToolbarManager();
    TToolbarManager(const TToolbarManager&) = delete;
    TToolbarManager& operator=(const TToolbarManager&) = delete;
    ~TToolbarManager();

    TToolbarSettings& ToolBandSettings() { return m_toolBands; }
    TToolbarSettings& ClassicSettings() { return m_classic; }
    // The classic settings while the option ToolbarStyle is 1, else the tool-band ones.
    // Every reader of toolbar settings goes through it.
    TToolbarSettings& CurrentSettings();

    // Reads and writes "Toolbars" and "ToolbarsClassic" in the section "Internal"; the
    // options holder runs them at its toolbar place of the load and the save.
    void LoadSettings(TSettingsStorage& storage);
    void SaveSettings(TSettingsStorage& storage);
    // Gives the options holder the load and the save.
    void RegisterWithOptions(TOptionsHolder& holder);

    // Fills the menu of a split or menu button of the command before it opens.
    void FillCommandMenu(int32_t command, TMenuNode& menu);
    // Applies a value typed (selectedValue empty) or picked in a toolbar combo.
    void ApplyComboValue(int32_t command, std::string_view text,
                         std::optional<int32_t> selectedValue);

    // The command whose menu is being filled; valid only while a menu is filled.
    int32_t CurrentDropDownCommand { 0 };

private:
    TToolbarSettings m_toolBands;
    TToolbarSettings m_classic;
};

// The program's toolbar manager, or nullptr while there is none.
TToolbarManager* GetToolbarManager();
void SetToolbarManager(TToolbarManager* manager);
