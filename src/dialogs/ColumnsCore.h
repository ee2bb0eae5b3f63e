#pragma once

#include "dialogs/FontFormatCore.h"
#include "model/Section.h"

#include <array>
#include <cstdint>
#include <vector>

class TDoc;
struct TScopeListEntry;

// The rules of the Columns dialog, apart from its widgets.

inline constexpr int32_t ColumnTableRows = 3;
// The break kind the dialog hands back: every section keeps its own.
inline constexpr uint8_t KeepSectionBreakKind = 255;

// What the dialog edits: the section format of the selection (mixed fields NotSet), the
// page of the caret's section, whose text width bounds and divides the columns, and the
// column shown in the first row of the width table.
struct TColumnsDialogState
{
    TSectionFormat Format;
    TPageParams Page;
    int32_t TopRow { 0 };

    int32_t TextWidth() const { return Page[TPageParams::ppTextWidth]; }
};

// One row of the width table.
struct TColumnRowView
{
    bool Shown { false };
    int32_t Column { 0 }; // 1-based, as the row's label shows it
    bool WidthEnabled { false };
    int32_t Width { 0 };
    bool SpacingShown { false };
    bool SpacingEnabled { false };
    int32_t Spacing { 0 };
};

// What the controls show for a state.
struct TColumnsView
{
    bool CountEmpty { false };
    int32_t Count { 0 };
    bool LineBetweenShown { false };
    TCheckState LineBetween { TCheckState::Unchecked };
    bool EqualWidthShown { false };
    TCheckState EqualWidth { TCheckState::Unchecked };
    // "Col #:" and "W&idth:"; "&Spacing:" needs two columns.
    bool TableLabelsShown { false };
    bool SpacingLabelShown { false };
    bool ScrollBarShown { false };
    bool ScrollBarEnabled { false };
    int32_t ScrollMax { 0 };
    int32_t TopRow { 0 };
    std::array<TColumnRowView, ColumnTableRows> Rows {};
    // The preset equal to the layout, -1 when none is.
    int32_t Preset { -1 };
};

// NotSet shows grey, 0 unchecked, anything else checked.
TCheckState FlagCheckState(int32_t value);

// The first row the table may start with: at most count - 3, never below 0.
int32_t ClampColumnTopRow(int32_t topRow, int32_t count);
// The controls for the state, with the program-wide presets as SetColumnPresets left
// them.
TColumnsView ColumnsDialogView(const TColumnsDialogState& state);

// The reactions to the controls; each answers whether the record changed.
// A count outside 1..64 is refused; 1 loads the "One" preset; more columns than before
// give the new ones the equal geometry, stored as individual widths.
bool ChangeColumnCount(TColumnsDialogState& state, int32_t count);
// Turning equal widths off keeps the columns where the equal geometry put them.
bool ChangeEqualWidth(TColumnsDialogState& state, TCheckState checked);
void ChangeLineBetween(TColumnsDialogState& state, TCheckState checked);
// A width (twips) typed in a row: with equal widths it sets the width of every column by
// changing the common spacing.
bool ChangeColumnWidth(TColumnsDialogState& state, int32_t row, int32_t width);
// A spacing typed in a row: the common spacing with equal widths.
bool ChangeColumnSpacing(TColumnsDialogState& state, int32_t row, int32_t spacing);
// The layout becomes the preset; the line between stays.
bool LoadColumnPreset(TColumnsDialogState& state, int32_t preset);
// The scroll bar moves the table over columns of individual widths only.
void ScrollColumnTable(TColumnsDialogState& state, int32_t topRow);

// The "Apply to" scope chosen last while the program runs (NoApplyToScope at first).
int32_t& RememberedColumnsScope();
// The scopes the columns can apply to, the remembered one chosen; from the Sections page
// only "This section".
void ListColumnsScopes(TDoc& doc, bool fromSectionsPage, std::vector<TScopeListEntry>& list,
                       int32_t& chosen);
// The dialog's OK: the page layout view, the scope remembered, explicit widths fitted to the
// text width, each section's break kept; one undoable step. True when the document
// changed.
bool ApplyColumnsFormat(TDoc& doc, TSectionFormat format, int32_t scope);

// A page drawn with the format's columns into pixels of width x height (0xAARRGGBB): the
// scope's part in its colour; empty when nothing can be drawn.
std::vector<uint32_t> ColumnsPreviewPixels(const TPageParams& params, int32_t scope,
                                           const TSectionFormat& format, int32_t width,
                                           int32_t height, int32_t background);
// The miniature page of a preset box: the default page with a narrowed text, the preset's
// widths fitted to it.
std::vector<uint32_t> ColumnPresetPixels(int32_t preset, int32_t width, int32_t height,
                                         int32_t background);
