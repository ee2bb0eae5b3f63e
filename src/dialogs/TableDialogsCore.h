#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The rules of the Insert Table dialog when it converts selected text into a table:
// which separator it proposes and the table size that separator gives.

// The selected paragraphs of a conversion: per paragraph, the character codes
// (TParCharCode or a code-page byte) of its selected part.
using TSelectedParts = std::vector<std::string>;

// How often the separator (a stored separator code: a character code, or 2 for
// paragraph marks) occurs in the codes; "-" also counts the no-break hyphen and both
// dashes, which the conversion cuts at as well.
int32_t CountSeparators(std::string_view codes, int32_t separator);

// The separator the dialog proposes: tab, comma and "-" are tried in this order, and the
// first that every part holds equally often, and at least once, wins (a TCellSeparatorKind
// with "-" as the Other character); paragraph marks when none does.
struct TSeparatorProposal
{
    uint8_t Kind { 0 };
    std::u16string Other;
};
TSeparatorProposal ProposeSeparator(const TSelectedParts& parts);

// The separator code a choice of the dialog cuts at while it proposes sizes: the Other
// box's first character, paragraph marks when the box is empty.
int32_t ChosenSeparator(uint8_t kind, std::u16string_view other);

// The columns the separator gives: 1 for paragraph marks; otherwise the fewest cells a
// part would make, at most MaxTableCells.
int32_t ProposedColumns(const TSelectedParts& parts, int32_t separator);
// The rows: one per part; with paragraph marks and a column count the user typed, the
// parts fill that many cells per row.
int32_t ProposedRows(const TSelectedParts& parts, int32_t separator, int32_t columns,
                     bool columnsTyped);
