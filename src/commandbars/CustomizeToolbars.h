#pragma once

#include "commandbars/ToolbarSettings.h"
#include "foundation/CommandNumbers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class TToolbarManager;
struct TViewOptions;

// What the "Customize Toolbars" dialog does to the toolbar settings while it is open: the
// dialog works live on the current settings and the options of the toolbar style and the
// Document Bar, and puts every one of them back when it is cancelled. The window only shows
// what Refresh computes and hands each control's change to the method of that control.

// The background colours the dialog offers, in order (0x00BBGGRR).
inline constexpr std::array<uint32_t, 7> CustomizeBackgroundColors {
    0xFFFFFF, 0xFFD0D0, 0xD0FFD0, 0xA0FFFF, 0xD0D0FF, 0xFFFFB0, 0xC0C0C0,
};
inline constexpr int32_t MinCommandRows = 1;
inline constexpr int32_t MaxCommandRows = 5;
inline constexpr int32_t MaxIconBrightness = 4;
// The value combos the palette offers although they have no picture.
inline constexpr std::array<int32_t, 5> PaletteValueCombos { vcZoom, vcStyle, vcOutlineLevel,
                                                             vcFontName, vcFontSize };
// The caption of the one classic toolbar in the list of toolbars.
inline constexpr const char* ClassicToolbarsCaption = "Classic toolbars";
inline constexpr const char* RestoreDefaultsQuestion =
    "Do you want to restore the original toolbar settings of Pelorind?";

// How an entry of the list of toolbars is ticked; the classic toolbar is always on.
enum class TBarCheck : uint8_t
{
    Unchecked,
    Checked,
    Grayed,
};

struct TCustomizeBarItem
{
    uint8_t Toolbar { 0 };
    std::string Caption;
    TBarCheck Check { TBarCheck::Unchecked };

    bool IsOn() const { return Check != TBarCheck::Unchecked; }
    friend bool operator==(const TCustomizeBarItem&, const TCustomizeBarItem&) = default;
};

// Everything the dialog's controls show after a refresh.
struct TCustomizeView
{
    uint8_t ToolbarStyle { lkToolBands };
    std::vector<TCustomizeBarItem> Items;
    int32_t SelectedItem { -1 };
    // The toolbar being edited: the selected item's when it is on, else -1.
    int32_t SelectedToolbar { -1 };
    bool ResizeHintShown { false };
    bool DragHintsShown { false };
    // The category combo and its label (the custom toolbars only).
    bool CategoryShown { false };
    // The palette of available commands and its label.
    bool PaletteShown { false };
    int32_t PaletteCategory { -1 };
    std::vector<int32_t> PaletteCommands;
    bool PaletteRichTooltips { false };
    // The options of the current settings.
    bool CustomizeContextBars { false };
    uint8_t ButtonSize { bsNormal };
    bool CompactSpacing { true };
    bool ShowBanners { true };
    bool AdvancedTooltips { true };
    uint8_t CommandRows { 3 };
    // The rows do not apply to toolbars at the left or right.
    bool RowsShown { true };
    uint8_t IconBrightness { 1 };
    // Of CustomizeBackgroundColors; -1 when the colour is none of them.
    int32_t ColorIndex { -1 };
    bool RestoreDefaultEnabled { false };
};

// The toolbars the category combo lists: all but the custom toolbars and the Document Bar.
std::vector<uint8_t> CustomizeCategoryToolbars();
// The list of toolbars the dialog shows for the settings and options.
std::vector<TCustomizeBarItem> CustomizeBarItems(const TToolbarSettings& settings,
                                                 const TViewOptions& view);
// The commands of the category's row that the toolbar does not hold yet and that can
// show on a toolbar (a picture of their own or a value combo), then a separator and a row
// break; hasPicture tells whether a command has a picture.
std::vector<int32_t> CustomizePaletteCommands(const TToolbarSettings& settings, size_t toolbar,
                                              size_t category,
                                              const std::function<bool(int32_t)>& hasPicture);

class TCustomizeToolbars
{
public:
    // What the dialog needs from the running program; every hook may stay empty.
    struct THooks
    {
        // Makes the program follow the current settings (the bars are built again).
        std::function<void()> Apply;
        // Bits 0 to 29: the toolbars the band shows now.
        std::function<uint32_t()> ShownToolbars;
        // The shortest the toolbar may be; GetToolbarMinWidth when empty.
        std::function<int32_t(size_t toolbar)> MinWidth;
        // Scrolls the band to the toolbar when it is not on screen.
        std::function<void(size_t toolbar)> BringIntoView;
        // Whether the command has a toolbar picture of its own.
        std::function<bool(int32_t command)> HasPicture;
    };

    // Remembers both settings objects and the options the dialog may change.
    TCustomizeToolbars(TToolbarManager& manager, TViewOptions& view, THooks hooks);

    // Fills the view from the current settings, keeping the list's selection by position.
    const TCustomizeView& Refresh();
    const TCustomizeView& View() const { return m_view; }
    TToolbarSettings& Settings() const;

    // --- Changes of the controls: each applies the settings; true asks for a refresh ---
    bool SetToolbarStyle(uint8_t style);
    // The list was clicked or an item ticked: checked holds every item's tick.
    bool ChangeBarChecks(const std::vector<bool>& checked, int32_t selectedItem);
    bool SetCustomizeContextBars(bool on);
    bool SetButtonSize(int32_t itemIndex);
    // An index into CustomizeCategoryToolbars.
    bool SetCategory(int32_t itemIndex);
    bool SetCompactSpacing(bool on);
    bool SetShowBanners(bool on);
    bool SetAdvancedTooltips(bool on);
    // Ignores a value outside 1 to 5; false when it did.
    bool SetCommandRows(int32_t rows);
    bool SetIconBrightness(int32_t brightness);
    // An index into CustomizeBackgroundColors; ignored outside it.
    bool SetBackgroundColor(int32_t itemIndex);
    // Asks first; false (nothing changed) when the answer is No.
    bool RestoreDefaults();

    // --- Sizes dragged on the toolbars themselves ---
    // The rows of a toolbar in a vertical band; 0 for the default.
    void SetBarRows(size_t toolbar, int32_t rows);
    void ResetBarRows(size_t toolbar);
    // The length (band at the top) or width (band at a side) the toolbar's border was
    // dragged to, or a double click on that border (the default size). Each answers
    // whether the settings changed.
    bool ToolbarResized(size_t toolbar, int32_t size);
    bool ToolbarBorderDoubleClicked(size_t toolbar);
    // The width a value combo's border was dragged to, or 0 for a double click. The bars
    // are built again later (RunPendingApply), not under the mouse that resizes them.
    bool ControlResized(size_t toolbar, int32_t command, int32_t width);
    // The bars were changed by dragging buttons: apply at the next quiet moment.
    void MarkReapplyPending() { m_reapplyPending = true; }
    // Runs a pending apply; true when one ran (the view then needs a refresh).
    bool RunPendingApply();

    // Closes the dialog: without OK, both settings objects and the options go back to
    // what they were at opening. Applies the result either way.
    void Close(bool accepted);

private:
    enum class TRefresh
    {
        No,
        Yes,
    };
    void Apply();
    void MarkCustomized() { Settings().Customized = true; }
    // Marks the settings customized and applies them; answers whether the view must be
    // refreshed.
    bool Customized(TRefresh refresh);
    bool IsHorizontalBand() const;
    int32_t MinWidth(size_t toolbar) const;
    void SetDocumentBarOn(bool on);

    TToolbarManager& m_manager;
    TViewOptions& m_options;
    THooks m_hooks;
    // As they were when the dialog opened.
    TToolbarSettings m_savedToolBands;
    TToolbarSettings m_savedClassic;
    uint8_t m_savedStyle { lkToolBands };
    uint8_t m_savedDocBar { 0 };
    uint8_t m_savedDocBarAlign { 0 };
    int32_t m_categoryItem { 0 };
    bool m_reapplyPending { false };
    bool m_closed { false };
    TCustomizeView m_view;
};
