/*
 * Holds the rules of the Columns dialog apart from its widgets, working on a TColumnsDialogState
 * that holds the section format, the page and the table's top row. ColumnsDialogView turns a state
 * into a TColumnsView of everything the controls show. The Change functions, LoadColumnPreset and
 * ScrollColumnTable each change the state for one control and keep the top row valid through
 * KeepTopRowInRange. ApplyColumnsFormat writes the result to the document, and two pixel routines
 * draw the preview page and the preset miniatures through PaintPageSetupPreview.
 */
#include "dialogs/ColumnsCore.h"

#include "foundation/LongArrays.h"
#include "layout/PageSetupPreview.h"
#include "model/ColumnLayouts.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/SectionSettings.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>

namespace {

constexpr uint8_t PageLayoutView = 0;
// The preset boxes draw a page whose text is narrower than the usual page's, so that
// the columns stand clear of the page edges at their small size.
constexpr int32_t PresetPageSideMargin = 2160;

bool HasEqualWidths(const TSectionFormat& format)
{
    return format.EqualWidths != 0;
}

// With equal widths only the first column's width and spacing can be edited, so the table is
// pinned to the first row. Otherwise the row is clamped to the count.
void KeepTopRowInRange(TColumnsDialogState& state)
{
    state.TopRow = HasEqualWidths(state.Format)
                       ? 0
                       : ClampColumnTopRow(state.TopRow, state.Format.ColumnCount);
}

std::vector<uint32_t> PreviewPixels(const TPageParams& params, int32_t scope,
                                    const TSectionFormat& format, int32_t mode, int32_t width,
                                    int32_t height, int32_t background)
{
    // Also covers a zero-sized preview label, which returns an empty vector rather than
    // allocating.
    if (width <= 0 || height <= 0)
        return {};
    TServiceBitmap bitmap;
    bitmap.Allocate(width, height);
    PaintPageSetupPreview(bitmap, background, params, mode, scope, nullptr, &format);
    // A failed allocation leaves no bits, and callers then get an empty vector.
    if (!bitmap.Bits())
        return {};
    // Copies width * height values from the start of the bitmap's bits into a vector the caller
    // owns.
    return { bitmap.Bits(),
             bitmap.Bits() + static_cast<size_t>(width) * static_cast<size_t>(height) };
}

} // namespace

TCheckState FlagCheckState(int32_t value)
{
    // NotSet is how a field differing across the selected sections arrives.
    if (value == NotSet)
        return TCheckState::Grayed;
    return value != 0 ? TCheckState::Checked : TCheckState::Unchecked;
}

int32_t ClampColumnTopRow(int32_t topRow, int32_t count)
{
    // An invalid or mixed count has no table rows to scroll.
    if (!IsColumnCountValid(count))
        return 0;
    // For example, count 5 allows rows 0 to 2, so 4 becomes 2. With count 2 the upper bound is
    // max(0, -1) = 0.
    return std::clamp(topRow, 0, std::max(0, count - ColumnTableRows));
}

TColumnsView ColumnsDialogView(const TColumnsDialogState& state)
{
    const TSectionFormat& format = state.Format;
    const int32_t count = format.ColumnCount;
    const bool known = IsColumnCountValid(count);
    const bool equal = HasEqualWidths(format);
    TColumnsView view;
    view.CountEmpty = !known;
    view.Count = known ? count : 0;
    // These checkboxes are hidden only for exactly one column. A mixed or invalid count still
    // shows them.
    view.LineBetweenShown = count != 1;
    view.LineBetween = FlagCheckState(format.LineBetween);
    view.EqualWidthShown = count != 1;
    view.EqualWidth = FlagCheckState(format.EqualWidths);
    view.TopRow = equal ? 0 : ClampColumnTopRow(state.TopRow, count);
    const auto& presets = ColumnPresets();
    // Presets are compared only when the count is known, so a mixed count leaves Preset at -1.
    for (int32_t i = 0; i < ColumnPresetCount && known; ++i)
        if (SameColumnLayout(presets[static_cast<size_t>(i)], format)) {
            view.Preset = i;
            break;
        }
    // Without a valid count the table, labels and scroll bar all stay hidden in their default
    // state.
    if (!known)
        return view;
    view.TableLabelsShown = true;
    view.SpacingLabelShown = count >= 2;
    view.ScrollBarShown = count > ColumnTableRows;
    view.ScrollBarEnabled = !equal;
    view.ScrollMax = std::max(0, count - ColumnTableRows);
    for (int32_t r = 0; r < ColumnTableRows; ++r) {
        // Row r shows column TopRow + r. For example, with count 5 and TopRow 2 the rows show
        // columns 3, 4 and 5.
        const int32_t column = view.TopRow + r;
        TColumnRowView& row = view.Rows[static_cast<size_t>(r)];
        // Rows past the last column stay hidden, as with 2 columns in 3 rows.
        if (column >= count)
            continue;
        row.Shown = true;
        row.Column = column + 1;
        row.WidthEnabled = count > 1 && (!equal || column == 0);
        // A single column fills the whole text width and its width box stays disabled.
        if (count == 1) {
            row.Width = state.TextWidth();
            continue;
        }
        const TColumnInfo geometry = GetColumnGeometry(format, state.Page, column);
        row.Width = geometry.Width;
        // The last column has no spacing after it.
        row.SpacingShown = column < count - 1;
        row.SpacingEnabled = !equal || column == 0;
        row.Spacing = geometry.Spacing;
    }
    return view;
}

bool ChangeColumnCount(TColumnsDialogState& state, int32_t count)
{
    if (!IsColumnCountValid(count))
        return false;
    // A single column loads the "One" preset rather than just changing the count.
    if (count == 1)
        return LoadColumnPreset(state, cpOne);
    const int32_t before = state.Format.ColumnCount;
    state.Format.ColumnCount = count;
    // The new columns have no widths of their own yet: all get the equal geometry.
    if (!IsColumnCountValid(before) || count > before)
        ExpandEqualColumns(state.Format, state.Page);
    // Returns true even when the count was already the same.
    KeepTopRowInRange(state);
    return true;
}

bool ChangeEqualWidth(TColumnsDialogState& state, TCheckState checked)
{
    const int32_t value = CharCheckValue(checked, 1);
    // Reports no change when the box already matches, so a click on an unchanged state does
    // nothing.
    if (value == state.Format.EqualWidths)
        return false;
    // The expansion runs while the flag still reads equal, before the flag is cleared below.
    if (value == 0 && HasEqualWidths(state.Format))
        ExpandEqualColumns(state.Format, state.Page);
    state.Format.EqualWidths = value;
    KeepTopRowInRange(state);
    return true;
}

void ChangeLineBetween(TColumnsDialogState& state, TCheckState checked)
{
    state.Format.LineBetween = CharCheckValue(checked, 1);
}

bool ChangeColumnWidth(TColumnsDialogState& state, int32_t row, int32_t width)
{
    TSectionFormat& format = state.Format;
    const int32_t count = format.ColumnCount;
    if (!IsColumnCountValid(count) || count < 2 || row < 0 || row >= ColumnTableRows)
        return false;
    if (HasEqualWidths(format)) {
        // The typed width is not stored: it only sets the common spacing. For example, text 9000
        // with 3 columns of 2800 leaves 600, so the spacing becomes 300. The 64-bit product avoids
        // overflow.
        const int64_t rest = static_cast<int64_t>(state.TextWidth()) - int64_t { count } * width;
        // A width too large for the text gives a spacing of 0, and the call still answers true.
        format.Spacing = static_cast<int32_t>(std::max<int64_t>(0, rest) / (count - 1));
        return true;
    }
    const int32_t column = state.TopRow + row;
    if (column < 0 || column >= count)
        return false;
    format.Columns[static_cast<size_t>(column)].Width = width;
    return true;
}

bool ChangeColumnSpacing(TColumnsDialogState& state, int32_t row, int32_t spacing)
{
    TSectionFormat& format = state.Format;
    const int32_t count = format.ColumnCount;
    if (!IsColumnCountValid(count) || count < 2 || row < 0 || row >= ColumnTableRows)
        return false;
    if (HasEqualWidths(format)) {
        format.Spacing = spacing;
        return true;
    }
    const int32_t column = state.TopRow + row;
    // The last column has no spacing box, so its row is refused.
    if (column < 0 || column >= count - 1)
        return false;
    format.Columns[static_cast<size_t>(column)].Spacing = spacing;
    return true;
}

bool LoadColumnPreset(TColumnsDialogState& state, int32_t preset)
{
    if (preset < 0 || preset >= ColumnPresetCount)
        return false;
    // The preset assignment replaces the whole format, so the line-between flag is saved first and
    // put back after.
    const int32_t line = state.Format.LineBetween;
    state.Format = ColumnPresets()[static_cast<size_t>(preset)];
    state.Format.LineBetween = line;
    KeepTopRowInRange(state);
    return true;
}

void ScrollColumnTable(TColumnsDialogState& state, int32_t topRow)
{
    state.TopRow = topRow;
    KeepTopRowInRange(state);
}

int32_t& RememberedColumnsScope()
{
    // A function-local static shared by every Columns dialog while the program runs.
    // ApplyColumnsFormat writes it.
    static int32_t scope = NoApplyToScope;
    return scope;
}

void ListColumnsScopes(TDoc& doc, bool fromSectionsPage, std::vector<TScopeListEntry>& list,
                       int32_t& chosen)
{
    if (fromSectionsPage) {
        // Any earlier entries are dropped, so the list holds exactly one scope.
        list.clear();
        AddScopeListEntry(list, atThisSection);
        chosen = atThisSection;
        return;
    }
    doc.ListApplyToScopes(skSectionFormat, list, chosen);
}

bool ApplyColumnsFormat(TDoc& doc, TSectionFormat format, int32_t scope)
{
    doc.SwitchViewMode(PageLayoutView);
    // The scope is remembered before applying, whether or not the document then changes.
    RememberedColumnsScope() = scope;
    // The break kind is set to the "keep" marker so that applying columns never changes any
    // section's break.
    format.BreakKind = KeepSectionBreakKind;
    // Explicit widths are fitted to the document's page parameters right before writing.
    FitColumnWidths(format, doc.GetPageParams());
    TSectionSettings settings;
    settings.Format = format;
    return doc.ApplySectionSettings(scope, nullptr, settings, skSectionFormat);
}

std::vector<uint32_t> ColumnsPreviewPixels(const TPageParams& params, int32_t scope,
                                           const TSectionFormat& format, int32_t width,
                                           int32_t height, int32_t background)
{
    // ppmFrame is passed as the painting mode for the dialog's preview.
    return PreviewPixels(params, scope, format, ppmFrame, width, height, background);
}

std::vector<uint32_t> ColumnPresetPixels(int32_t preset, int32_t width, int32_t height,
                                         int32_t background)
{
    if (preset < 0 || preset >= ColumnPresetCount)
        return {};
    TPageParams page;
    SetDefaultPageParams(page);
    page[TPageParams::ppLeftMargin] = PresetPageSideMargin;
    page[TPageParams::ppRightMargin] = PresetPageSideMargin;
    // The text width is reduced by both margins. For example, 2 * 2160 = 4320 twips come off the
    // page width.
    page[TPageParams::ppTextWidth] = page[TPageParams::ppWidth] - 2 * PresetPageSideMargin;
    TSectionFormat format = ColumnPresets()[static_cast<size_t>(preset)];
    FitColumnWidths(format, page);
    // Presets are drawn with mode 0 and scope atWholeDocument, so no section is singled out.
    return PreviewPixels(page, atWholeDocument, format, 0, width, height, background);
}
