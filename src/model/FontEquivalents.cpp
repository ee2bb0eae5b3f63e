/*
 * Holds a fixed table that maps a font face to one that can stand in for it, and answers lookups
 * by name through a row order sorted once on first use. FindFontEquivalentRow binary-searches that
 * order with the same case-insensitive comparison that sorted it. The row it returns is a position
 * in the table itself, which FontEquivalentName and FontEquivalentOf read after a bounds check.
 * Equivalents are often names in the table too, so callers follow them as chains, and these chains
 * can loop ("Courier" and "Courier New" name each other).
 */
#include "model/FontEquivalents.h"

#include "foundation/FontNames.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// One row: a face, and the face to try in its place.
struct TFontEquivalent
{
    std::string_view Name;
    std::string_view Equivalent;
};

// Row numbers are positions in this array. Searches never use the array's written order; they use
// the order RowsByName builds, so a row may be placed anywhere in the list.
constexpr std::array<TFontEquivalent, FontEquivalentCount> Equivalents { {
    { "Arial", "Helvetica" },
    { "Arial Narrow", "Helvetica-Narrow" },
    { "Avant Garde", "Century Gothic" },
    { "AvantGarde", "Avant Garde" },
    { "Book Antiqua", "Palatino" },
    { "Bookman", "Bookman Old Style" },
    { "Bookman Old Style", "Bookman" },
    { "Century Gothic", "AvantGarde" },
    { "Century Schoolbook", "NewCenturySchlbk" },
    { "CG Times", "CG Times (W1)" },
    { "CG Times (W1)", "Times New Roman" },
    { "CGTimes_Scale", "CG Times" },
    { "Chicago", "Arial" },
    { "Courier 10cpi", "Roman 10cpi" },
    { "Courier 12cpi", "Roman 12cpi" },
    { "Courier 5cpi", "Roman 5cpi" },
    { "Courier 6cpi", "Roman 6cpi" },
    { "Courier New", "Courier" },
    { "Courier PS", "Roman PS" },
    { "Courier", "Courier New" },
    { "CourierPC", "MS LineDraw" },
    { "Elite", "Roman 12cpi" },
    { "EliteD", "Roman 6cpi" },
    { "Garamond MT", "Garamond" },
    { "Geneva", "Arial" },
    { "Gothic", "Century Gothic" },
    { "Helv", "Helvetica" },
    { "Helvetica", "Arial" },
    { "Helvetica Narrow", "Arial Narrow" },
    { "Helvetica-Narrow", "Helvetica Narrow" },
    { "HGGothicE-PRO", "HGPGothicE" },
    { "Kafisma", "Arial" },
    { "Letter Gothic", "Courier New" },
    { "Linedraw", "Courier New" },
    { "London", "Old English Text MT" },
    { "Los Angeles", "Onyx" },
    { "Meiryo", "MS Gothic" },
    { "Monaco", "Courier New" },
    { "Monotype Corsiva", "ZapfChancery" },
    { "Monotype Sorts", "ZapfDingbats" },
    { "MS LineDraw", "Courier New" },
    { "MT Symbol", "Symbol" },
    { "New Century Schlbk", "Century Schoolbook" },
    { "New York", "Times New Roman" },
    { "NewCenturySchlbk", "New Century Schlbk" },
    { "NLQ", "Roman 10cpi" },
    { "NLQDblHigh", "NLQII 10cpi" },
    { "Palatino", "Book Antiqua" },
    { "Pica", "Roman 10cpi" },
    { "PicaD", "Roman 5cpi" },
    { "PS", "Roman PS" },
    { "PSD", "Roman PX" },
    { "PSNLQ", "Courier PS" },
    { "Roman 10cpi", "Courier 10cpi" },
    { "Roman 12cpi", "Courier 12cpi" },
    { "Roman 5cpi", "Courier 5cpi" },
    { "Roman 6cpi", "Courier 6cpi" },
    { "Roman PS", "Courier PS" },
    { "StarSymbol", "OpenSymbol" },
    { "Times", "Times Roman" },
    { "Times New Roman", "Times" },
    { "Times Roman", "Times New Roman" },
    { "TimesNewRoman", "Times New Roman" },
    { "Tms Rmn", "Times Roman" },
    { "Univers", "Univers (W1)" },
    { "Univers (W1)", "Arial" },
    { "Univers_Scale", "Univers" },
    { "Zapf Chancery", "Monotype Corsiva" },
    { "Zapf Dingbats", "Monotype Sorts" },
    { "ZapfChancery", "Zapf Chancery" },
    { "ZapfDingbats", "Zapf Dingbats" },
} };

// The rows ordered by name for a binary search. The table's names are plain ASCII,
// so ordering them ignoring ASCII case agrees with the comparison of the lookups.
const std::array<int32_t, FontEquivalentCount>& RowsByName()
{
    // Built once, by the first lookup; a function-local static is initialised by its first caller
    // only, even across threads.
    static const std::array<int32_t, FontEquivalentCount> rows = [] {
        std::array<int32_t, FontEquivalentCount> sorted {};
        // Starts as the identity 0, 1, ..., FontEquivalentCount - 1, then is reordered so that
        // walking it visits the names in ascending order.
        std::iota(sorted.begin(), sorted.end(), 0);
        std::sort(sorted.begin(), sorted.end(), [](int32_t a, int32_t b) {
            return CompareFontNames(Equivalents[static_cast<size_t>(a)].Name,
                                    Equivalents[static_cast<size_t>(b)].Name) < 0;
        });
        return sorted;
    }();
    return rows;
}

// Guards the row accessors against the -1 of a failed lookup and against any other index outside 0
// to FontEquivalentCount - 1.
bool InTable(int32_t row)
{
    return row >= 0 && row < FontEquivalentCount;
}

} // namespace

int32_t FindFontEquivalentRow(std::string_view name)
{
    const auto& rows = RowsByName();
    // lower_bound gives the first row whose name does not sort before the query. It counts as a
    // hit only when the names compare equal, so a query that sorts between two names, or after the
    // last one, returns -1. Example: "helv" lands on the "Helv" row and matches it ignoring case.
    const auto found =
        std::lower_bound(rows.begin(), rows.end(), name, [](int32_t row, std::string_view n) {
            return CompareFontNames(Equivalents[static_cast<size_t>(row)].Name, n) < 0;
        });
    if (found == rows.end() ||
        CompareFontNames(Equivalents[static_cast<size_t>(*found)].Name, name) != 0)
        return -1;
    return *found;
}

std::string_view FontEquivalentName(int32_t row)
{
    // Gives an empty view rather than failing, so a caller can pass an unchecked row straight
    // through.
    return InTable(row) ? Equivalents[static_cast<size_t>(row)].Name : std::string_view();
}

std::string_view FontEquivalentOf(int32_t row)
{
    // Same bounds rule as FontEquivalentName. The view points into the static table, so it stays
    // valid for the whole run.
    return InTable(row) ? Equivalents[static_cast<size_t>(row)].Equivalent : std::string_view();
}
