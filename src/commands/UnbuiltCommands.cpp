#include "commands/UnbuiltCommands.h"

#include <algorithm>
#include <array>

namespace {

// By identifier. What each needs before it works is said beside it.
constexpr std::array UnbuiltTable {
    // File: e-books.
    TUnbuiltCommand { 231 },  // Save As eBook
    // Tools: the preferences dialogs and the desktop.
    TUnbuiltCommand { 640 },  // Options
    TUnbuiltCommand { 643 },  // Formats & Templates
    TUnbuiltCommand { 644 },  // Customize Status Bar
    TUnbuiltCommand { 647 },  // Factory Settings
    TUnbuiltCommand { 650 },  // File Associations
    TUnbuiltCommand { 660 },  // install to a removable drive or the computer
    // Language tools: the spellcheck options, the overused words.
    TUnbuiltCommand { 831 },  // spellcheck options
    TUnbuiltCommand { 890 },  // Overused Words
    // Edit: the case drop-down.
    TUnbuiltCommand { 4040 }, // Change case: its toolbar drop-down
    // View: the Zoom and Spotlight dialogs, the Control Board's boxes.
    TUnbuiltCommand { 6200 }, // Zoom
    TUnbuiltCommand { 6590 }, // expand all boxes
    TUnbuiltCommand { 6591 }, // collapse all boxes
    TUnbuiltCommand { 8120 }, // Spotlight, while it asks for its settings first
    TUnbuiltCommand { 8121 }, // Spotlight settings
    TUnbuiltCommand { 8122 }, // close the Spotlight, as 8120
    // Font: the language dialog.
    TUnbuiltCommand { 12445 }, // Default Language
    // Sections and templates.
    TUnbuiltCommand { 15500 }, // apply a document template
    // Help: the update check.
    TUnbuiltCommand { 101210 }, // Check for Updates
};

constexpr bool IsOrdered()
{
    return std::ranges::is_sorted(UnbuiltTable, {}, &TUnbuiltCommand::Id) &&
           std::ranges::adjacent_find(UnbuiltTable, {}, &TUnbuiltCommand::Id) ==
               UnbuiltTable.end();
}
static_assert(IsOrdered(), "the table is looked up by halving: keep it in rising order");

} // namespace

std::span<const TUnbuiltCommand> UnbuiltCommands()
{
    return UnbuiltTable;
}

bool IsUnbuiltCommand(int32_t commandId, bool executorRunsIt)
{
    const auto found =
        std::ranges::lower_bound(UnbuiltTable, commandId, {}, &TUnbuiltCommand::Id);
    if (found == UnbuiltTable.end() || found->Id != commandId)
        return false;
    return found->Placeholder || !executorRunsIt;
}
