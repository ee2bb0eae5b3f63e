/*
 * Keeps, for each toolbar index, a display name and the fixed list of command numbers offered in
 * that toolbar's category, and answers lookups with a range check. Both tables are indexed by the
 * same toolbar index, so an entry added to one needs its partner at the same place in the other. A
 * '\r' inside a name marks where it breaks over two lines; ToolbarListName turns it into a space
 * for one-line lists. An index at or past ToolbarCount gives an empty name or an empty command
 * list rather than reading past either table.
 */
#include "commands/CommandCategories.h"

#include <algorithm>
#include <array>

namespace {

// The size is fixed by ToolbarCount, so more names than toolbars fail to compile, while fewer
// would leave empty views at the end.
constexpr std::array<std::string_view, ToolbarCount> ToolbarNames {
    "File",
    "Edit",
    "Font",
    "Paragraph",
    "Insert",
    "View",
    "Tools",
    "Custom 1",
    "Custom 2",
    "Custom 3",
    "Hyperlink\rHistory",
    "Hyperlink",
    "Table of\rContents",
    "Index",
    "Document\rProject",
    "Header &\rFooter",
    "Bulleted List",
    "Numbered List",
    "View Side\rBy Side",
    "Table",
    "Picture",
    "Horizontal\rLine",
    "Footnote",
    "Endnote",
    "Footnote &\rEndnote",
    "Section\rBreak",
    "Spotlight",
    "Print\rPreview",
    "Help",
    "Document Bar",
};

using TCategoryRow = std::array<int32_t, CategorySlotCount>;

// The custom toolbars and the Document Bar have no category of their own.
constexpr std::array<TCategoryRow, ToolbarCount> CategoryRows { {
    // 0 File
    TCategoryRow { 100, 105,   1000, 1001, 1002, 1006, 1004, 643, 120, 1260, 1270, 125,  15500, 180,
                   200, 205,   231,  230,  202,  203,  235,  220, 225, 233,  122,  123,  240,   260,
                   265, 12310, 290,  280,  300,  305,  320,  325, 140, 160,  1311, 1312, 360 },
    // 1 Edit
    TCategoryRow { 3840, 3860, 3880, 3900, 3340, 3420, 3360, 3380, 3400, 3640, 3641, 3645, 3647,
                   3646, 3648, 4500, 3820, 4510, 4511, 5065, 5066, 5067, 5068, 5069, 5070, 3200,
                   3220, 3280, 3240, 3260, 3300, 3320, 3740, 3760, 3785, 3780, 3800, 3805, 3810,
                   8050, 3500, 3745, 3680, 5250, 4040, 3980, 4000, 4020, 4025, 4030, 3920, 3925,
                   3930, 3931, 3936, 3935, 3720, 3960, 3940, 6400, 3440, 3445, 3480, 3460, 3485 },
    // 2 Font
    TCategoryRow { 212100, 12060, 212200, 12080, 12260, 12280, 12300, 12120, 12140, 12160, 12161,
                   12162,  12163, 12164,  12167, 12165, 12166, 12168, 12169, 12150, 12170, 12171,
                   704,    705,   702,    12180, 12200, 12380, 12400, 12215, 12210, 12285, 12360,
                   12340,  12240, 12220,  12020, 12040, 3510,  3511,  12320, 12000 },
    // 3 Paragraph
    TCategoryRow { 209050, 9060,   9310, 9080, 9081, 9082, 9083, 9320, 9321, 9322, 9120,
                   9100,   9170,   9140, 9160, 9235, 9240, 9243, 9246, 9250, 9251, 9255,
                   9256,   9180,   9200, 9220, 9300, 9270, 9271, 9272, 9273, 9274, 9280,
                   9315,   209150, 9020, 9040, 3510, 3511, 9260, 9000 },
    // 4 Insert
    TCategoryRow { 3580, 3000,  3001, 3002, 3003, 3007, 3025, 3026,  3027,  3008, 3009, 3010, 3011,
                   3012, 3014,  3015, 3016, 3017, 3018, 3019, 3020,  3021,  3022, 3080, 3081, 3082,
                   3083, 3540,  3560, 3520, 3620, 3600, 3590, 15600, 5050,  5051, 5052, 4540, 4531,
                   4538, 15900, 4600, 5300, 5303, 5295, 3630, 5000,  15750, 5100 },
    // 5 View
    TCategoryRow { 206100, 6160,  6172,  6173,  6170,  6171,  6174,  6195,  6196,  703,
                   6200,   8100,  8102,  8101,  8110,  4220,  6000,  8120,  7000,  6071,
                   6070,   6072,  6500,  7200,  6060,  6065,  6020,  6080,  6081,  6100,
                   6140,   701,   90400, 90000, 90020, 90040, 90060, 90080, 90100, 90105,
                   90106,  90107, 90108, 90109, 90110, 90111, 90112, 90113 },
    // 6 Tools
    TCategoryRow { 800, 845,  816,  12440, 12445, 870, 875, 850, 860, 863, 864, 600, 880,
                   890, 1200, 4120, 650,   660,   620, 645, 642, 644, 641, 640, 647 },
    // 7 Custom 1
    TCategoryRow {},
    // 8 Custom 2
    TCategoryRow {},
    // 9 Custom 3
    TCategoryRow {},
    // 10 Hyperlink History
    TCategoryRow { 4546, 4547, 4548 },
    // 11 Hyperlink
    TCategoryRow { 4541, 4545, 4550, 4555, 4560, 4561, 4565 },
    // 12 Table of Contents
    TCategoryRow { 4601, 4620, 4630, 4640, 4645, 4650, 4655 },
    // 13 Index
    TCategoryRow { 5330, 5331, 5332, 5333, 5334, 5335 },
    // 14 Document Project
    TCategoryRow { 1311, 1312, 1313, 1314, 1315, 1316 },
    // 15 Header & Footer
    TCategoryRow { 7400, 7401, 7350, 3570, 3571, 15700, 7340, 7300, 7410 },
    // 16 Bulleted List
    TCategoryRow { 9560, 9562, 9564, 9370, 9371, 9380, 9340, 9341, 9535, 9530, 9531, 9532 },
    // 17 Numbered List
    TCategoryRow { 9561, 9563, 9565, 9372, 9373, 9381, 9342, 9343, 9536, 9350, 9351 },
    // 18 View Side By Side
    TCategoryRow { 90405, 90401, 90402, 90403, 90406, 90407 },
    // 19 Table
    TCategoryRow { 16000, 15950, 16100, 16170, 16180, 16110, 16111, 15940, 16150, 16156, 16155,
                   16190, 16112, 16160 },
    // 20 Picture
    TCategoryRow { 15000, 3700, 15045, 15046, 15049, 15047 },
    // 21 Horizontal Line
    TCategoryRow { 15110, 15115, 15120 },
    // 22 Footnote
    TCategoryRow { 5074, 5075, 5080, 5085, 5058, 5063 },
    // 23 Endnote
    TCategoryRow { 5074, 5076, 5081, 5086, 5057, 5064 },
    // 24 Footnote & Endnote
    TCategoryRow { 5074, 5059, 5080, 5085, 5081, 5086, 5062 },
    // 25 Section Break
    TCategoryRow { 15640, 15641, 15642, 15643 },
    // 26 Spotlight
    TCategoryRow { 8121, 8122 },
    // 27 Print Preview
    TCategoryRow { 703, 291 },
    // 28 Help
    TCategoryRow { 100000, 100070, 101210, 101120, 101121, 101125, 101122, 101123, 101124, 101220,
                   640 },
    // 29 Document Bar
    TCategoryRow {},
} };

} // namespace

// The view points into static literal text, so it stays valid for the whole run; an index out of
// range gives an empty view rather than an error.
std::string_view ToolbarName(size_t toolbarIndex)
{
    return toolbarIndex < ToolbarCount ? ToolbarNames[toolbarIndex] : std::string_view();
}

std::string ToolbarListName(size_t toolbarIndex)
{
    // Copied so the '\r' can be replaced without touching the read-only literal.
    std::string name(ToolbarName(toolbarIndex));
    // Example: "Header &\rFooter" becomes "Header & Footer"; names without '\r' come back
    // unchanged, and an index out of range gives an empty string.
    std::replace(name.begin(), name.end(), '\r', ' ');
    return name;
}

// The span points into the static table, so it stays valid after the call.
std::span<const int32_t> ToolbarCategoryCommands(size_t toolbarIndex)
{
    if (toolbarIndex >= ToolbarCount)
        return {};
    // The span covers all CategorySlotCount slots of the row, and the initializer fills the
    // unlisted ones with zeros: Print Preview's row lists two numbers and ends in zeros, while the
    // Custom rows and the Document Bar's row hold only zeros. A row longer than CategorySlotCount
    // fails to compile. One number can sit in several rows, such as 5074 in the three footnote and
    // endnote rows, or 3510 and 3511 in both Font and Paragraph.
    return CategoryRows[toolbarIndex];
}
