#pragma once

#include "commandbars/QuickTables.h"
#include "commandbars/ToolbarSettings.h"
#include "model/VarCommandParam.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // The main window marks that the style list waits for a refill: the style combo's
    // text and highlight may name a style that is gone, so it applies and previews
    // nothing meanwhile.
    bool StyleListChanged { false };

    // Run a value command and a plain command; the command manager's by default. Tests
    // watch them.
    using TValueCommandRunner = std::function<void(int32_t command, const TVarCommand_Param&)>;
    TValueCommandRunner RunValueCommand;
    std::function<void(int32_t command)> RunCommand;

    // Where the menu about to drop has room, pixels: below and above the button, and the
    // screen's width. The menu's opener sets it; picture menus are split into columns by it.
    struct TMenuRoom
    {
        int32_t Below { 0x7FFF };
        int32_t Above { 0 };
        int32_t ScreenWidth { 0x7FFF };
    };
    TMenuRoom MenuRoom;

    // The table files the Quick Tables previews were drawn from. Replaced, with true, when
    // the files or their times of day differ: the previews must be drawn again.
    bool RefreshQuickTables(std::vector<TQuickTableFile> files);
    const std::vector<TQuickTableFile>& QuickTableFiles() const { return m_quickTables; }
    // The preview of each listed table file (empty for one that could not be rendered),
    // drawn on this background (0x00BBGGRR) when the list changes.
    const std::vector<std::vector<uint32_t>>& QuickTablePreviews() const
    {
        return m_quickTablePreviews;
    }
    int32_t QuickTableBackground { 0xFFFFFF };

    // The column preset's picture for the columns menu: the active document's page with the
    // preset's columns, width × height pixels (0x00RRGGBB, rows top-down) on the background
    // (0x00BBGGRR); empty without a document.
    std::vector<uint32_t> ColumnPresetPreview(int32_t preset, int32_t width, int32_t height,
                                              int32_t background) const;
    // The active document's page width per height; that of a portrait page without one.
    double PageAspect() const;

    // A click on an item of the Bullets, Numbering or Outline list gallery: the command
    // runs with the item's list (NoListGalleryTag: none) as its gallery choice, as from the
    // gallery; the choice and the flag are restored afterwards.
    void ApplyListGalleryItem(int32_t command, int32_t tag);
    // The gallery list of the command's kind that the current paragraph's list equals
    // (NoListGalleryTag when the paragraph has no list); nothing when none does.
    std::optional<int32_t> MatchingListGalleryTag(int32_t command) const;

    // A colour picked in the palette window of a colour button (704, 705, 12150, 16180).
    void PickColor(int32_t command, int32_t color);
    // The colour the palette window of the button shows as current: the Format Brush's
    // while it is the mouse tool, else the remembered or the document's one.
    int32_t CurrentPaletteColor(int32_t command) const;
    // The underline style the underline menu checks.
    int32_t CurrentUnderlineStyle() const;

private:
    void FillResourceMenu(std::string_view resource, TMenuNode& menu);
    void FillPasteMenu(TMenuNode& menu);
    void FillDateTimeMenu(int32_t command, TMenuNode& menu);
    void FillKeyboardLayoutMenu(TMenuNode& menu);
    void FillLanguageMenu(TMenuNode& menu);
    void FillUnderlineMenu(TMenuNode& menu);
    void FillColumnsMenu(TMenuNode& menu);
    void FillQuickTablesMenu(TMenuNode& menu);
    void FillFormatPaletteMenu(TMenuNode& menu);
    void FillListGalleryMenu(int32_t command, TMenuNode& menu);
    void ApplyTypedValue(int32_t command, std::string_view text,
                         std::optional<int32_t> selectedValue);
    void Run(int32_t command, const TVarCommand_Param& param);
    void Run(int32_t command);

    TToolbarSettings m_toolBands;
    TToolbarSettings m_classic;
    std::vector<TQuickTableFile> m_quickTables;
    std::vector<std::vector<uint32_t>> m_quickTablePreviews;
};

// The program's toolbar manager, or nullptr while there is none.
TToolbarManager* GetToolbarManager();
void SetToolbarManager(TToolbarManager* manager);
