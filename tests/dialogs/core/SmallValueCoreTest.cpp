/*
 * Checks three small dialog helpers. One lists the page-number styles, and one builds the Paste
 * Special rows from a predicate that says whether the clipboard holds a format. The last keeps two
 * keyboard-layout lists apart when one of them is chosen.
 */
#include "dialogs/SmallValueCore.h"

#include "platform/ClipboardFormats.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(PageNumberFormatItems, SevenNumbersInEachStyle)
{
    const std::vector<std::string> expected {
        "1, 2, 3, 4, 5, 6, 7, ...",        "a, b, c, d, e, f, g, ...",
        "A, B, C, D, E, F, G, ...",        "i, ii, iii, iv, v, vi, vii, ...",
        "I, II, III, IV, V, VI, VII, ...",
    };
    EXPECT_EQ(PageNumberFormatItems(), expected);
}

// Reduces paste items to their names, so whole lists compare in one assertion.
std::vector<std::string> Names(const std::vector<TPasteFormatItem>& items)
{
    std::vector<std::string> names;
    for (const TPasteFormatItem& item : items)
        names.push_back(item.Name);
    return names;
}

TEST(PasteSpecialList, OffersTheHeldFormatsInTheListsOrder)
{
    // HTML is held here but never offered. The rows follow the list's fixed order, not the order
    // of the set.
    const std::set<int32_t> held { CF_HDROP, RtfClipFormat, CF_UNICODETEXT, CF_TEXT,
                                   HtmlClipFormat };
    const auto items = PasteSpecialItems([&](int32_t format) { return held.contains(format); });
    EXPECT_EQ(Names(items), (std::vector<std::string> { "Plain Text", "Plain UNICODE Text",
                                                        "Rich Text Format", "Files" }));
    // The remembered format is preselected by row. A format the clipboard lacks falls back to row
    // 0, and an empty list gives −1.
    EXPECT_EQ(PreselectedPasteItem(items, RtfClipFormat), 2);
    // A remembered format the clipboard lacks: the first row.
    EXPECT_EQ(PreselectedPasteItem(items, CF_BITMAP), 0);

    const auto all = PasteSpecialItems([](int32_t) { return true; });
    EXPECT_EQ(Names(all),
              (std::vector<std::string> { "Plain Text", "Plain UNICODE Text", "Rich Text Format",
                                          "Metafile", "Bitmap", "Files" }));
    const auto none = PasteSpecialItems([](int32_t) { return false; });
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(PreselectedPasteItem(none, RtfClipFormat), -1);
}

TEST(KeyboardLayoutLists, ChoosingTheOtherListsLayoutMovesThatList)
{
    struct TCase
    {
        const char* Name;
        int32_t Count;
        int32_t Chosen;
        int32_t Other;
        int32_t Result;
    };
    // Each case gives the number of layouts, the index chosen in one list, the other list's
    // current index, and that list's expected index afterwards. The other list is moved only when
    // it would equal the choice: it takes the first different layout, searching from the start, so
    // choosing 2 moves it to 0.
    const TCase cases[] = {
        { "different layouts stay", 3, 0, 2, 2 },
        { "two layouts swap", 2, 1, 1, 0 },
        { "the first that differs", 3, 0, 0, 1 },
        { "from the list's start", 3, 2, 2, 0 },
        // With one layout there is no other: both stay on it.
        { "one layout", 1, 0, 0, 0 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(OtherLayoutAfterChoice(c.Count, c.Chosen, c.Other), c.Result) << c.Name;
}

} // namespace
