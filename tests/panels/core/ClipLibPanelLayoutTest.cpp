/*
 * Tests the clip library panel's layout and decision functions. They arrange the tree, list and
 * preview for a panel size, count thumbnail columns and item heights, and pick folder icons. They
 * also fit names with hints, decide when a drag starts, size preview pictures, and plan when a
 * refresh rebuilds the folder tree. Each function takes plain values, a TClipPanelState or a query
 * struct. The tests compare the results with pixel numbers worked out by hand, at the base UI
 * factor and at twice it, where every pixel amount doubles.
 */
#include "panels/ClipLibPanelLayout.h"

#include "foundation/UiScale.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Factors are in BaseUiFactor units. PlainFactor gives unscaled pixels, and DoubleFactor doubles
// every margin and size, as the tests below show.
constexpr int32_t PlainFactor = BaseUiFactor;
constexpr int32_t DoubleFactor = 2 * BaseUiFactor;

// A state in which the preview may show: the tree has nodes, the folder has clips, and the preview
// is wanted. Every other flag keeps its default.
TClipPanelState FolderWithClips()
{
    TClipPanelState state;
    state.TreeHasNodes = true;
    state.FolderHasClips = true;
    state.PreviewWanted = true;
    return state;
}

// Every UTF-8 character is 7 pixels wide.
int32_t SevenPerCharacter(const std::string& text)
{
    int32_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    return 7 * characters;
}

bool IsWholeUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the lead byte: below 0x80 one byte, 0xF0 and up four,
        // 0xE0 and up three, otherwise two.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // A sequence that runs past the end of the string means a character was cut.
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace

TEST(ClipLibPanelLayout, PlacesTreeListAndPreviewOfATallPanel)
{
    const TClipPanelLayout layout = ArrangeClipPanel(200, 600, FolderWithClips(), PlainFactor);
    // The tree takes 26 % of the height under its label.
    EXPECT_EQ(layout.Tree.Left, 2);
    // A 17-pixel label row stands above the tree, and 600 * 26 / 100 = 156 gives the tree's
    // height.
    EXPECT_EQ(layout.Tree.Top, 17);
    EXPECT_EQ(layout.Tree.Width(), 196);
    EXPECT_EQ(layout.Tree.Height(), 156);
    // Room 600 - 17 - 3 - 17 - 2 - 156 = 405, less the preview's 117 and 5.
    EXPECT_TRUE(layout.PreviewShown);
    // The list starts 3 pixels below the tree's bottom at 17 + 156 = 173, plus another 17-pixel
    // label row.
    EXPECT_EQ(layout.List.Top, 173 + 3 + 17);
    EXPECT_EQ(layout.List.Height(), 405 - 117 - 5);
    EXPECT_EQ(layout.List.Width(), 196);
    // ClipsRowY is that label's row, 17 pixels above the list.
    EXPECT_EQ(layout.ClipsRowY, layout.List.Top - 17);
    EXPECT_EQ(layout.Preview.Top, layout.List.Bottom + 3);
    EXPECT_EQ(layout.Preview.Height(), 117);
    EXPECT_LE(layout.Preview.Bottom, 600);
    // Without thumbnails the list keeps a single column.
    EXPECT_EQ(layout.ListColumns, 1);
}

TEST(ClipLibPanelLayout, PreviewAreaNeedsRoomAndAFolderWithClips)
{
    struct Case
    {
        const char* name;
        int32_t height;
        bool treeHasNodes;
        bool hasClips;
        bool symbols;
        bool thumbnails;
        bool shown;
    };
    // 309 leaves exactly 190 under a tree of 80; 308 leaves 189.
    const Case cases[] = {
        { "room of exactly 190", 309, true, true, false, false, true },
        { "room of 189", 308, true, true, false, false, false },
        { "folder without clips", 600, true, false, false, false, false },
        { "symbols as thumbnails", 600, true, true, true, true, false },
        { "symbols as a list", 600, true, true, true, false, true },
        { "pictures as thumbnails", 600, true, true, false, true, true },
        { "empty tree", 600, false, false, false, false, true },
    };
    // 39 is the fixed vertical space at factor 1 (17 + 3 + 17 + 2, as in the tall-panel trace). In
    // these cases the preview shows once the room reaches 190. It is refused for a folder without
    // clips and for symbols shown as thumbnails, and shown for an empty tree.
    for (const Case& c : cases) {
        TClipPanelState state;
        state.TreeHasNodes = c.treeHasNodes;
        state.FolderHasClips = c.hasClips;
        state.SymbolsFolder = c.symbols;
        state.ThumbnailMode = c.thumbnails;
        const TClipPanelLayout layout = ArrangeClipPanel(200, c.height, state, PlainFactor);
        EXPECT_EQ(layout.PreviewShown, c.shown) << c.name;
        const int32_t room = c.height - 39 - c.height * 26 / 100;
        // Only a shown preview area takes room from the list (21 without the image).
        EXPECT_EQ(layout.List.Height(), c.shown ? room - 21 - 5 : room) << c.name;
    }
}

TEST(ClipLibPanelLayout, ScalesWithTheInterfaceFont)
{
    // At twice the factor, the margins 2 and 17 become 4 and 34, and the preview height 117
    // becomes 234.
    const TClipPanelLayout layout = ArrangeClipPanel(400, 1000, FolderWithClips(), DoubleFactor);
    EXPECT_EQ(layout.Tree.Left, 4);
    EXPECT_EQ(layout.Tree.Top, 34);
    EXPECT_EQ(layout.Tree.Width(), 392);
    EXPECT_EQ(layout.List.Top, layout.Tree.Bottom + 6 + 34);
    EXPECT_EQ(layout.Preview.Height(), 234);
    // A tiny panel gets an empty list, never a negative one.
    const TClipPanelLayout tiny = ArrangeClipPanel(3, 20, FolderWithClips(), DoubleFactor);
    EXPECT_FALSE(tiny.PreviewShown);
    EXPECT_EQ(tiny.List.Height(), 0);
    EXPECT_EQ(tiny.List.Width(), 0);
}

TEST(ClipLibPanelLayout, ThumbnailColumnsFillTheListWidth)
{
    struct Case
    {
        int32_t width;
        bool symbols;
        int32_t factor;
        int32_t columns;
    };
    const Case cases[] = {
        { 196, false, PlainFactor, 4 }, // 3.92 rounds up
        { 196, true, PlainFactor, 6 },  // 5.6
        { 174, false, PlainFactor, 3 }, // 3.48 rounds down
        { 196, false, DoubleFactor, 2 }, { 10, true, PlainFactor, 1 }, { 0, false, PlainFactor, 1 },
    };
    // The list width is divided by a cell of 50 pixels for pictures or 35 for symbols at factor 1,
    // and rounded to the nearest whole number. The result never drops below 1, so a width of 10 or
    // 0 still gives one column. At double factor, 196 / 100 = 1.96 gives 2.
    for (const Case& c : cases)
        EXPECT_EQ(ClipThumbnailColumns(c.width, c.symbols, c.factor), c.columns)
            << c.width << (c.symbols ? " symbols" : " pictures");

    TClipPanelState state = FolderWithClips();
    state.ImagesFolder = true;
    state.ThumbnailMode = true;
    // A 200-pixel panel has a list 196 wide, hence the 4 columns of the first case.
    EXPECT_EQ(ArrangeClipPanel(200, 600, state, PlainFactor).ListColumns, 4);
}

TEST(ClipLibPanelLayout, ItemHeightsFollowTheThumbnailSize)
{
    struct Case
    {
        bool thumbnails;
        bool symbols;
        int32_t thumbnailSize;
        int32_t factor;
        int32_t height;
    };
    const Case cases[] = {
        { false, false, 40, PlainFactor, 17 }, { false, true, 40, PlainFactor, 17 },
        { true, false, 40, PlainFactor, 42 },  { true, true, 40, PlainFactor, 34 },
        { true, false, 50, PlainFactor, 52 },  { true, true, 50, PlainFactor, 44 },
        { true, false, 40, DoubleFactor, 84 }, { false, false, 40, DoubleFactor, 34 },
    };
    // A list item is one 17-pixel row. A picture thumbnail is its size plus 2 and a symbol
    // thumbnail its size less 6, all times the factor. So 40 gives 42 and 34, and 42 doubled gives
    // 84.
    for (const Case& c : cases)
        EXPECT_EQ(ClipItemHeight(c.thumbnails, c.symbols, c.thumbnailSize, c.factor), c.height)
            << c.thumbnails << c.symbols << " " << c.thumbnailSize << " " << c.factor;
}

TEST(ClipLibPanelLayout, ThumbnailsOnlyInPictureAndSymbolFoldersWithClips)
{
    struct Case
    {
        bool images;
        bool symbols;
        bool hasClips;
        bool option;
        bool box;
        bool mode;
    };
    const Case cases[] = {
        { true, false, true, true, true, true },    { false, true, true, true, true, true },
        { true, false, true, false, true, false },  { true, false, false, true, false, false },
        { false, false, true, true, false, false },
    };
    // In these cases the thumbnails box shows only for a picture or symbol folder that has clips.
    // Thumbnail mode needs that as well as the option being on.
    for (const Case& c : cases) {
        TClipPanelState state;
        state.ImagesFolder = c.images;
        state.SymbolsFolder = c.symbols;
        state.FolderHasClips = c.hasClips;
        EXPECT_EQ(ClipThumbnailsBoxShown(state), c.box);
        EXPECT_EQ(ClipThumbnailMode(c.option, state), c.mode);
    }
}

TEST(ClipLibPanelLayout, FolderPictures)
{
    // The index is twice the first flag, plus four times the second, plus the third, giving 0 to 5
    // for the combinations tested.
    EXPECT_EQ(ClipFolderImageIndex(false, false, false), 0);
    EXPECT_EQ(ClipFolderImageIndex(false, false, true), 1);
    EXPECT_EQ(ClipFolderImageIndex(true, false, false), 2);
    EXPECT_EQ(ClipFolderImageIndex(true, false, true), 3);
    EXPECT_EQ(ClipFolderImageIndex(false, true, false), 4);
    EXPECT_EQ(ClipFolderImageIndex(false, true, true), 5);
}

TEST(ClipLibPanelLayout, RecentClipAndDisplayName)
{
    // The folder already ends in a separator and the name is simply appended. An empty name gives
    // an empty path rather than the folder.
    EXPECT_EQ(ClipPathOf("/lib/Letters/", "Greeting.rtf"), "/lib/Letters/Greeting.rtf");
    EXPECT_EQ(ClipPathOf("/lib/Letters/", ""), "");
    // Only the last extension goes: the dot in v1.2 stays, and a name without a dot is kept whole.
    EXPECT_EQ(ClipDisplayName("Greeting.rtf"), "Greeting");
    EXPECT_EQ(ClipDisplayName("v1.2 notes.rtf"), "v1.2 notes");
    EXPECT_EQ(ClipDisplayName("README"), "README");
}

TEST(ClipLibPanelLayout, LongNamesAreCutAtWholeCharacters)
{
    // "Greeting" is 56 pixels wide.
    EXPECT_EQ(FitClipName("Greeting", 56, SevenPerCharacter).Text, "Greeting");
    EXPECT_FALSE(FitClipName("Greeting", 56, SevenPerCharacter).Cut);
    // Five characters plus the 21-pixel dots would need 56, so four characters (28 pixels) with
    // the dots, 49 in all, are kept.
    const TFittedClipName cut = FitClipName("Greeting", 55, SevenPerCharacter);
    EXPECT_TRUE(cut.Cut);
    EXPECT_EQ(cut.Text, "Gree...");
    // Too narrow for even one character: the dots alone.
    EXPECT_EQ(FitClipName("Greeting", 10, SevenPerCharacter).Text, "...");
    // Two- and three-byte characters are never split.
    const std::string accented = "\xC3\x9C"
                                 "ber \xE2\x98\xBA sm\xC3\xAFle";
    // Every room from 0 to 89 is tried. Each result must be whole UTF-8 and, unless only the dots
    // are left, no wider than the room.
    for (int32_t room = 0; room < 90; ++room) {
        const TFittedClipName fitted = FitClipName(accented, room, SevenPerCharacter);
        EXPECT_TRUE(IsWholeUtf8(fitted.Text)) << room;
        if (fitted.Cut && fitted.Text != "...") {
            EXPECT_LE(SevenPerCharacter(fitted.Text), room);
        }
    }
    // The name starts after the icon and its margins.
    EXPECT_EQ(ClipNameRoom(100, PlainFactor), 100 - 22);
    EXPECT_EQ(ClipNameRoom(100, DoubleFactor), 100 - 44);
}

TEST(ClipLibPanelLayout, Hints)
{
    struct Case
    {
        const char* name;
        TClipHintQuery query;
        std::string hint;
    };
    const Case cases[] = {
        { "thumbnail of a document clip", { true, "Smile.rtf", false, "", false }, "Smile" },
        { "thumbnail of a picture",
          { true, "Banner.png", true, "Banner.png\rSize: 400x100 pixels", false },
          "Banner.png\rSize: 400x100 pixels" },
        { "list item that fits", { false, "Greeting.rtf", false, "", false }, "" },
        { "list item drawn cut", { false, "A long name.rtf", false, "", true }, "A long name" },
        { "list item of a picture drawn cut",
          { false, "Banner.png", true, "Banner.png\rSize: 400x100 pixels", true },
          "Banner" },
    };
    // In these cases a thumbnail always has a hint: a picture's info text, or a document clip's
    // name without its extension. A list item has a hint only when drawn cut, and then it is the
    // display name, even for a picture.
    for (const Case& c : cases)
        EXPECT_EQ(ClipHintText(c.query), c.hint) << c.name;
}

TEST(ClipLibPanelLayout, DragStartsOnlyNearThePressPoint)
{
    struct Case
    {
        const char* name;
        int32_t x;
        int32_t y;
        bool leftOnly;
        bool noModifiers;
        bool option;
        bool clip;
        bool pending;
        bool starts;
    };
    const Case cases[] = {
        { "first move", 12, 21, true, true, true, true, true, true },
        { "at the slack's corner", 15, 15, true, true, true, true, true, true },
        { "at the other corner", 5, 25, true, true, true, true, true, true },
        { "one past horizontally", 16, 20, true, true, true, true, true, false },
        { "one past vertically", 10, 26, true, true, true, true, true, false },
        { "another button held too", 11, 20, false, true, true, true, true, false },
        { "Ctrl held", 11, 20, true, false, true, true, true, false },
        { "option off", 11, 20, true, true, false, true, true, false },
        { "no clip selected", 11, 20, true, true, true, false, true, false },
        { "after a drag, the button still down", 11, 20, true, true, true, true, false, false },
    };
    // The press is at (10, 20). A move must stay within 5 pixels of it each way to start a drag,
    // so 15 and 25 do and 16 and 26 do not. Every flag must also hold: left button alone, no
    // modifiers, the option on, a clip selected and a press still pending.
    for (const Case& c : cases) {
        TClipDragQuery query;
        query.DownX = 10;
        query.DownY = 20;
        query.X = c.x;
        query.Y = c.y;
        query.LeftButtonOnly = c.leftOnly;
        query.NoModifiers = c.noModifiers;
        query.DragDropOption = c.option;
        query.ClipSelected = c.clip;
        query.PressPending = c.pending;
        EXPECT_EQ(IsClipDragStart(query), c.starts) << c.name;
    }
}

TEST(ClipLibPanelLayout, PreviewPictureSizes)
{
    struct Case
    {
        const char* name;
        TPixelSize picture;
        TPixelSize image;
        int32_t dpi;
        TPixelSize shown;
    };
    const Case cases[] = {
        { "fits", { 50, 30 }, { 100, 80 }, 96, { 50, 30 } },
        { "fits with a pixel to spare", { 98, 78 }, { 100, 80 }, 96, { 98, 78 } },
        { "one too wide", { 99, 78 }, { 100, 80 }, 96, { 98, 77 } },
        { "large", { 4000, 3000 }, { 202, 152 }, 96, { 200, 150 } },
        { "thin", { 1, 1000 }, { 102, 152 }, 96, { 2, 150 } },
        { "small at 120 dpi grows to the screen", { 50, 30 }, { 100, 80 }, 120, { 63, 38 } },
        { "large at 192 dpi", { 400, 100 }, { 202, 152 }, 192, { 200, 50 } },
        { "no room", { 50, 30 }, { 1, 1 }, 96, { 50, 30 } },
    };
    // The picture is first scaled by dpi / 96, then shrunk with its aspect kept to fit the image
    // less 2 pixels each way. So 99 x 78 into 98 x 78 gives 98 x 77, and 50 x 30 at 120 dpi gives
    // 62.5 x 37.5, rounded to 63 x 38. When the image leaves no room, the picture size is returned
    // as it is.
    for (const Case& c : cases)
        EXPECT_EQ(ClipPreviewPictureSize(c.picture, c.image, c.dpi), c.shown) << c.name;
}

TEST(ClipLibPanelLayout, DocumentPreviewKeepsToTheScrollBoxWidth)
{
    EXPECT_EQ(ClipPreviewDocImageSize({ 100, 50 }, { 200, 100 }, 15), (TPixelSize { 100, 50 }));
    // A picture wider than the box is cut to the box width less 4, here 196, and its height is
    // kept.
    EXPECT_EQ(ClipPreviewDocImageSize({ 300, 50 }, { 200, 100 }, 15), (TPixelSize { 196, 50 }));
    // Taller than the box: the vertical scroll bar takes its width too.
    EXPECT_EQ(ClipPreviewDocImageSize({ 300, 200 }, { 200, 100 }, 15), (TPixelSize { 181, 200 }));
    // A box too small even for the margins still leaves a width of 1.
    EXPECT_EQ(ClipPreviewDocImageSize({ 300, 200 }, { 2, 2 }, 15), (TPixelSize { 1, 200 }));
}

TEST(ClipLibPanelLayout, RefreshRebuildsTheTreeOnlyWhenItMust)
{
    constexpr uint8_t Unchanged = 0;
    constexpr uint8_t Files = 1;
    constexpr uint8_t Folders = 2;
    const std::string root = "/clips/";
    const std::string letters = "/clips/Letters/";
    const std::string memos = "/clips/Memos/";
    struct Case
    {
        const char* What;
        uint8_t Rescan;
        bool TreeEmpty;
        std::string Selected;
        bool SelectedExpanded;
        bool RecentFound;
        bool Rebuild;
        std::string Select;
        bool Expand;
        bool Refill;
    };
    const Case cases[] = {
        { "nothing changed", Unchanged, false, letters, false, true, false, "", false, false },
        { "a first fill", Unchanged, true, "", false, true, true, letters, true, true },
        { "files of the shown folder", Files, false, letters, false, true, false, "", false,
          true },
        { "files while another folder shows", Files, false, memos, false, true, true, letters,
          true, true },
        { "folders, the shown one closed", Folders, false, letters, false, true, true, letters,
          false, true },
        { "folders, the shown one open", Folders, false, letters, true, true, true, letters, true,
          true },
        { "the recent folder gone", Folders, false, memos, false, false, true, root, true, true },
    };
    // In these cases an unchanged library touches nothing, and new files only refill the list
    // while the recent clip's folder is shown. Otherwise the tree is rebuilt with that folder
    // selected and expanded. Changed folders rebuild the tree and reselect the folder, expanding
    // it only if it was open. When the recent folder is not found, the root is selected instead.
    for (const Case& c : cases) {
        TClipRefreshInput input;
        input.Rescan = c.Rescan;
        input.TreeEmpty = c.TreeEmpty;
        input.SelectedFolder = c.Selected;
        input.SelectedExpanded = c.SelectedExpanded;
        // The recent clip's folder is Letters in every case, and RecentFolderFound says whether it
        // was found.
        input.RecentClipFolder = letters;
        input.RecentFolderFound = c.RecentFound;
        input.RootFolder = root;
        const TClipRefreshPlan plan = PlanClipLibraryRefresh(input);
        EXPECT_EQ(plan.RebuildTree, c.Rebuild) << c.What;
        EXPECT_EQ(plan.FolderToSelect, c.Select) << c.What;
        EXPECT_EQ(plan.ExpandFolder, c.Expand) << c.What;
        EXPECT_EQ(plan.RefillList, c.Refill) << c.What;
    }
}

TEST(ClipLibPanelLayout, TheLastUsedClipIsHighlightedElseTheFirst)
{
    const std::vector<std::string> names { "Cover.rtf", "Lease.rtf", "Thanks.rtf" };
    // The last used clip's row is highlighted, otherwise row 0; an empty list gives -1.
    EXPECT_EQ(ClipRowToHighlight(names, "Lease.rtf"), 1);
    EXPECT_EQ(ClipRowToHighlight(names, "lease.rtf"), 0) << "names compare exactly";
    EXPECT_EQ(ClipRowToHighlight(names, ""), 0);
    EXPECT_EQ(ClipRowToHighlight({}, "Lease.rtf"), -1);
}
