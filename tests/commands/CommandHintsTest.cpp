/*
 * Checks that the command hint resource covers the program's commands. It covers every
 * hint-needing item of every menu resource, every non-empty command of the hot key table, and
 * every extended description. It also checks that each short hint is non-empty and on one line.
 * Missing entries are gathered into one list and printed together, so one run names every gap.
 */
#include "commands/CommandIds.h"
#include "foundation/IndexedTexts.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuResources.h"
#include "foundation/ResourceTable.h"
#include "foundation/Resources.h"

#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::span<const uint8_t> Resource(const char* name, const char* type)
{
    // When the resource cannot be loaded an empty span is returned, so lookups in it find nothing
    // and report the command as missing instead of failing here.
    const auto data = LoadResourceData(name, type);
    return data ? *data : std::span<const uint8_t>();
}

std::span<const uint8_t> CommandHints()
{
    return Resource("COMMANDHINTS", "COMMANDHINTS");
}

// Tags that never show a hint: no command, favourites folders, generated list items,
// the placeholders of generated lists, and headings and separators of menus only.
bool NeedsHint(const TMenuNode& item)
{
    const int32_t tag = item.Tag;
    if (item.IsSeparator() || tag <= cmFavoritesFolder || IsGeneratedListPlaceholder(tag))
        return false;
    // Tags from cmFirstMenuOnly up to, but not including, VarCommandOffset are treated as
    // menu-only; tags at or above VarCommandOffset need a hint again.
    return tag < cmFirstMenuOnly || tag >= VarCommandOffset;
}

void CollectMissingHints(const TMenuNode& menu, const std::string& path,
                         std::vector<std::string>& missing)
{
    for (const TMenuNode& item : menu.Children) {
        if (NeedsHint(item) && FindIndexedText(CommandHints(), item.Tag).empty())
            missing.push_back(path + " \"" + item.Caption + "\" " + std::to_string(item.Tag));
        // Every child is searched, whether or not it needed a hint itself, with its caption added
        // to the path, so an entry reads like NAME > &Edit "&Copy" 3340.
        CollectMissingHints(item, path + " > " + item.Caption, missing);
    }
}

TEST(CommandHints, EveryCommandOfEveryMenuHasAHint)
{
    std::vector<std::string> missing;
    size_t menus = 0;
    for (size_t i = 0; i < ResourceTableCount; ++i) {
        if (std::string(ResourceTable[i].Type) != "_MENU")
            continue;
        TMenuNode root;
        LoadMenuFromResource(root, ResourceTable[i].Name);
        EXPECT_FALSE(root.Children.empty()) << ResourceTable[i].Name;
        CollectMissingHints(root, ResourceTable[i].Name, missing);
        ++menus;
    }
    // At least 56 menu resources must be found, so a table that lost its menus cannot pass with
    // nothing to check.
    EXPECT_GE(menus, 56u);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST(CommandHints, EveryCommandOfTheHotKeyTableHasAHint)
{
    const std::span<const uint8_t> table = Resource("HOTKEYTABLE", "HOTKEYTABLE");
    // The table must be 1344 bytes, so count is 168. Entry i's command is read as a little-endian
    // 32-bit value at byte 672 + 4 * i, past the first 4 * count bytes.
    ASSERT_EQ(table.size(), 1344u);
    const size_t count = table.size() / 8;
    std::vector<int32_t> missing;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* bytes = table.data() + 4 * (count + i);
        const int32_t command = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
        // cmNone entries carry no command and need no hint.
        if (command != cmNone && FindIndexedText(CommandHints(), command).empty())
            missing.push_back(command);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST(CommandHints, HintsAreOneLineAndEveryDescriptionHasOne)
{
    std::vector<TIndexedText> hints;
    LoadIndexedTexts(CommandHints(), hints);
    for (const TIndexedText& hint : hints) {
        EXPECT_FALSE(hint.Text.empty()) << hint.Id;
        EXPECT_EQ(hint.Text.find_first_of("\r\n\t"), std::string::npos) << hint.Id;
    }
    // The tooltip starts from the short hint, then adds the description.
    std::vector<TIndexedText> descriptions;
    LoadIndexedTexts(Resource("COMMANDEXTHINTS", "COMMANDHINTS"), descriptions);
    // An empty description list fails, so a missing COMMANDEXTHINTS resource is not taken for full
    // coverage.
    EXPECT_FALSE(descriptions.empty());
    for (const TIndexedText& description : descriptions)
        EXPECT_FALSE(FindIndexedText(CommandHints(), description.Id).empty()) << description.Id;
}

} // namespace
