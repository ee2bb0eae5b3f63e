/*
 * Tests the reader for menu records stored as program resources, and the look-up of items by tag.
 * A record is a length byte, that many caption bytes and a four-byte little-endian tag, as Item
 * builds it. Byte 254 opens the children of the item before it and 255 closes them. Dump prints a
 * tree as caption:tag with braces so whole trees compare as one string. Write turns a tree back
 * into records so each menu in the resource table can be checked to round-trip byte for byte, and
 * items tagged cmPasteOptions or cmCellAlignmentMenu take their children from shared submenus
 * rather than their own records.
 */
#include "foundation/MenuResources.h"

#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/ResourceTable.h"
#include "foundation/Resources.h"
#include "foundation/ScopeGuard.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TBytes = std::vector<uint8_t>;

TBytes Item(std::string_view caption, int32_t tag)
{
    TBytes bytes;
    // One length byte, the caption, then four tag bytes.
    bytes.reserve(1 + caption.size() + 4);
    // The caption length must fit in this one byte.
    bytes.push_back(static_cast<uint8_t>(caption.size()));
    for (const char c : caption)
        bytes.push_back(static_cast<uint8_t>(c));
    // Lowest byte first, so tag 3370 becomes 2A 0D 00 00, and -1 becomes four FF bytes through the
    // unsigned cast.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(tag) >> shift));
    return bytes;
}

TBytes Join(std::initializer_list<TBytes> parts)
{
    TBytes bytes;
    for (const TBytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

const TBytes Open { 254 };
const TBytes Close { 255 };

// "caption:tag{children},..." for comparing whole trees at a glance.
std::string Dump(const TMenuNode& level)
{
    std::string text;
    for (const TMenuNode& item : level.Children) {
        if (!text.empty())
            text += ",";
        text += item.Caption + ":" + std::to_string(item.Tag);
        if (!item.Children.empty())
            text += "{" + Dump(item) + "}";
    }
    return text;
}

std::string Read(const TBytes& bytes)
{
    TMenuNode root;
    ReadMenuRecords(bytes, root);
    return Dump(root);
}

// The records a tree came from. The items that get a shared submenu are stored in the
// program's menus as "?" with no children of their own.
void Write(const TMenuNode& level, TBytes& bytes)
{
    for (const TMenuNode& item : level.Children) {
        const bool shared = item.Tag == cmPasteOptions || item.Tag == cmCellAlignmentMenu;
        // Read captions are UTF-8, so they go back to code page 1252 to match the stored bytes.
        // Shared items are written as "?" and their expanded children are skipped.
        const std::string caption = shared ? "?" : WideToAnsi(Utf8ToWide(item.Caption), 1252);
        TBytes record = Item(caption, item.Tag);
        bytes.insert(bytes.end(), record.begin(), record.end());
        if (item.Children.empty() || shared)
            continue;
        bytes.push_back(254);
        Write(item, bytes);
        bytes.push_back(255);
    }
}

TMenuNode Node(std::string caption, int32_t tag)
{
    TMenuNode node;
    node.Caption = std::move(caption);
    node.Tag = tag;
    return node;
}

// Counts the root as one level, so a lone root has depth 1.
int Depth(const TMenuNode& node)
{
    int deepest = 0;
    for (const TMenuNode& child : node.Children)
        deepest = std::max(deepest, Depth(child));
    return deepest + 1;
}

TEST(MenuResources, ReadsRecordsAndStopsSafelyOnEveryEdge)
{
    // A length byte of 254 or 255 would read as an opening or closing byte, so 253 is the longest
    // caption a record can hold.
    const std::string longCaption(253, 'x');
    const struct
    {
        const char* What;
        TBytes Bytes;
        std::string Expected;
    } cases[] = {
        { "empty data", {}, "" },
        { "an empty caption is a five-byte record", Join({ Item("", 5), Item("a", 6) }),
          ":5,a:6" },
        { "submenus and their closing bytes",
          Join({ Item("A", 1), Open, Item("b", 2), Open, Item("c", 3), Close, Item("d", 4),
                 Close, Item("E", 5) }),
          "A:1{b:2{c:3},d:4},E:5" },
        { "data ending inside a submenu", Join({ Item("A", 1), Open, Item("b", 2) }),
          "A:1{b:2}" },
        { "a caption cut short", Join({ Item("a", 1), TBytes { 3, 'x', 'y' } }), "a:1" },
        { "a command cut short", Join({ Item("a", 1), TBytes { 1, 'b', 2, 0 } }), "a:1" },
        { "a closing byte at the top ends the reading",
          Join({ Item("a", 1), Close, Item("b", 2) }), "a:1" },
        { "children of no item are dropped",
          Join({ Open, Item("x", 9), Close, Item("a", 1) }), "a:1" },
        { "separators and signed commands", Join({ Item("-", 0), Item("n", -1) }), "-:0,n:-1" },
        { "captions are code page 1252", Item("\xA9 \x99", 7), "\xC2\xA9 \xE2\x84\xA2:7" },
        { "the longest caption", Item(longCaption, 8), longCaption + ":8" },
    };
    // Each case reads into a fresh root. Malformed data keeps every whole record read before the
    // break, with nothing thrown.
    for (const auto& test : cases)
        EXPECT_EQ(Read(test.Bytes), test.Expected) << test.What;
}

TEST(MenuResources, RunawayNestingEndsTheReading)
{
    TBytes bytes;
    // Ten thousand items, each opening a submenu under the previous one. The reader is expected to
    // cap the nesting somewhere between 10 and 100 levels.
    for (int level = 0; level < 10000; ++level) {
        const TBytes item = Item("a", level);
        bytes.insert(bytes.end(), item.begin(), item.end());
        bytes.push_back(254);
    }
    TMenuNode root;
    ReadMenuRecords(bytes, root);
    EXPECT_GT(Depth(root), 10);
    EXPECT_LT(Depth(root), 100);
}

TEST(MenuResources, SharedSubmenusReplaceTheItemsOwnChildren)
{
    const std::string pasteOptions
        = "Paste As &Environment:3380,Paste As New &Rows:3381,Paste As New Colu&mns:3382,"
          "Paste &Cells:3383,Paste As Cell Co&ntents:3384,Paste &Special...:3400";
    // The "?" caption is replaced by the shared submenu's caption, and the item's own child "own"
    // is dropped in favour of the shared list.
    EXPECT_EQ(Read(Join({ Item("?", 3370), Open, Item("own", 1), Close, Item("z", 2) })),
              "Pa&ste Options:3370{" + pasteOptions + "},z:2");

    TMenuNode cells;
    ReadMenuRecords(Item("?", cmCellAlignmentMenu), cells);
    ASSERT_EQ(cells.Children.size(), 1u);
    EXPECT_EQ(cells.Children[0].Caption, "Cell Alignment");
    std::vector<int32_t> tags;
    for (const TMenuNode& item : cells.Children[0].Children)
        tags.push_back(item.Tag);
    EXPECT_EQ(tags,
              (std::vector<int32_t> { 16120, 16123, 16126, 16121, 16124, 16127, 16122, 16125, 16128 }));
}

TEST(MenuResources, SharedSubmenuNamingItsOwnCommandIsReadOnce)
{
    // A shared submenu that holds its own command must not be expanded inside itself.
    const TBytes selfReferring = Join({ Item("a", 1), Item("?", cmPasteOptions) });
    // Puts a single _MENU resource named PASTEOPTIONS in place of the program's table, so the
    // paste-options submenu reads from selfReferring. The guard calls ReplaceResourceTable({})
    // when the test leaves, even after a failed expectation.
    const TResourceEntry table[] = {
        { "_MENU", "PASTEOPTIONS", selfReferring.data(), selfReferring.size() },
    };
    ReplaceResourceTable(table);
    const TScopeGuard restore([] { ReplaceResourceTable({}); });
    // The inner "?" item keeps its record caption and has no children, so expansion stops after
    // one level.
    EXPECT_EQ(Read(Item("x", cmPasteOptions)), "Pa&ste Options:3370{a:1,?:3370}");
}

TEST(MenuResources, LoadedSubmenuGoesInFrontOfExistingChildren)
{
    TMenuNode item;
    item.Children.push_back(Node("kept", 9));
    LoadSubmenuFromResource(item, "CASE");
    // The submenu's items are inserted before the existing child "kept".
    EXPECT_EQ(Dump(item), "&Uppercase:3980,&Lowercase:4000,&Invert Case:4020,-:0,&Sentence:4025,"
                          "&Heading:4030,kept:9");

    TMenuNode none;
    LoadMenuFromResource(none, "NOSUCHMENU");
    // An unknown resource name leaves the node empty without an error.
    EXPECT_TRUE(none.Children.empty());
}

TEST(MenuResources, EveryMenuOfTheProgramReadsToItsLastByte)
{
    int menus = 0;
    for (size_t i = 0; i < ResourceTableCount; ++i) {
        const TResourceEntry& entry = ResourceTable[i];
        if (std::string_view(entry.Type) != "_MENU")
            continue;
        ++menus;
        // Copies the record bytes so the tree can be written back and compared byte for byte.
        const TBytes bytes(entry.Data, entry.Data + entry.Size);
        TMenuNode root;
        ReadMenuRecords(bytes, root);
        TBytes written;
        Write(root, written);
        EXPECT_FALSE(root.Children.empty()) << entry.Name;
        EXPECT_EQ(written, bytes) << entry.Name;
    }
    EXPECT_EQ(menus, 56);

    TMenuNode main;
    LoadMenuFromResource(main, "MAIN");
    std::string captions;
    for (const TMenuNode& item : main.Children)
        captions += item.Caption + "|";
    EXPECT_EQ(captions, "&File|&Edit|F&ormat|&Insert|&View|&Tools|&Help|");
    // Found in the main menu with the six shared paste items rather than its own stored children.
    const TMenuNode* paste = FindMenuItemByTag(main, cmPasteOptions);
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->Caption, "Pa&ste Options");
    EXPECT_EQ(paste->Children.size(), 6u);
}

TEST(MenuResources, FindSearchesFromTheLastChildAndChildrenFirst)
{
    // root { A:7, B:7 { C:7 }, -:0, D:8 { E:0 } }
    TMenuNode root;
    root.Children.push_back(Node("A", 7));
    root.Children.push_back(Node("B", 7));
    root.Children.back().Children.push_back(Node("C", 7));
    root.Children.push_back(Node("-", 0));
    root.Children.push_back(Node("D", 8));
    root.Children.back().Children.push_back(Node("E", 0));

    const struct
    {
        int32_t Tag;
        const char* Expected;
    } cases[] = { { 7, "C" }, { 8, "D" }, { 0, "E" }, { 99, "(none)" } };
    // Later children are searched first, and a child's subtree before the child itself. So tag 7
    // finds C inside B rather than A or B, and tag 0 finds E before the separator.
    for (const auto& test : cases) {
        const TMenuNode* found = FindMenuItemByTag(root, test.Tag);
        EXPECT_EQ(found ? found->Caption : "(none)", test.Expected) << test.Tag;
    }

    TMenuNode lone;
    lone.Tag = 5;
    // A node with no children is checked itself, so the root can be the match.
    EXPECT_EQ(FindMenuItemByTag(lone, 5), &lone);
}

} // namespace
