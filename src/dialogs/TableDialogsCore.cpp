/*
 * Counts separator codes in the selected parts of a text-to-table conversion, proposes a separator
 * from those counts, and derives the column and row counts the Insert Table dialog suggests.
 * ProposeSeparator picks a kind. ChosenSeparator turns the dialog's current kind and Other text
 * into one separator code, which ProposedColumns and ProposedRows then cut at. Every function
 * works on its arguments alone, with no shared state.
 */
#include "dialogs/TableDialogsCore.h"

#include "commands/ObjectCommands.h"
#include "commands/ObjectDialogServices.h"
#include "model/Par.h"
#include "model/TableRow.h"

#include <algorithm>

namespace {

constexpr int32_t Hyphen = '-';

// A candidate counts only when every part holds it equally often, and at least once.
bool EveryPartHoldsEqually(const TSelectedParts& parts, int32_t separator)
{
    if (parts.empty())
        return false;
    // The first part's count is the reference. For example, "a\tb" and "c\td" both give 1, so tabs
    // win, while "a\tb" and "c" give 1 and 0 and fail.
    const int32_t count = CountSeparators(parts.front(), separator);
    return count > 0 && std::ranges::all_of(parts, [&](const std::string& part) {
               return CountSeparators(part, separator) == count;
           });
}

} // namespace

int32_t CountSeparators(std::string_view codes, int32_t separator)
{
    const auto matches = [separator](char c) {
        // The cast to uint8_t makes code-page bytes above 127 compare as positive values rather
        // than negative chars.
        const auto code = static_cast<uint8_t>(c);
        // Only the "-" candidate widens the match; a tab or comma separator is compared by its
        // code alone.
        if (separator == Hyphen &&
            (code == ccNoBreakHyphen || code == ccEmDash || code == ccEnDash))
            return true;
        return code == separator;
    };
    return static_cast<int32_t>(std::ranges::count_if(codes, matches));
}

TSeparatorProposal ProposeSeparator(const TSelectedParts& parts)
{
    if (EveryPartHoldsEqually(parts, SeparateByTabs))
        return { csTabs, {} };
    if (EveryPartHoldsEqually(parts, SeparateByCommas))
        return { csCommas, {} };
    if (EveryPartHoldsEqually(parts, Hyphen))
        return { csOther, u"-" };
    return { csParagraphs, {} };
}

int32_t ChosenSeparator(uint8_t kind, std::u16string_view other)
{
    switch (kind) {
    case csTabs:
        return SeparateByTabs;
    case csCommas:
        return SeparateByCommas;
    case csOther:
        // Only the Other text's first character counts, so "; " cuts at ";".
        return other.empty() ? SeparateByParagraphs : static_cast<int32_t>(other.front());
    default:
        return SeparateByParagraphs;
    }
}

int32_t ProposedColumns(const TSelectedParts& parts, int32_t separator)
{
    if (separator == SeparateByParagraphs || parts.empty())
        return 1;
    // Starting at MaxTableCells caps the result. Parts holding 2 and 4 tabs give min(3, 5) = 3
    // columns.
    int32_t columns = MaxTableCells;
    for (const std::string& part : parts)
        columns = std::min(columns, CountSeparators(part, separator) + 1);
    return columns;
}

int32_t ProposedRows(const TSelectedParts& parts, int32_t separator, int32_t columns,
                     bool columnsTyped)
{
    const auto count = static_cast<int32_t>(parts.size());
    // For example, 7 parts with 3 typed columns give (7 + 2) / 3 = 3 rows. The max keeps at least
    // one row even when there are no parts.
    if (columnsTyped && separator == SeparateByParagraphs && columns > 0)
        return std::max(1, (count + columns - 1) / columns);
    return std::max(1, count);
}
