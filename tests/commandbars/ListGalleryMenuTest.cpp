/*
 * Tests the toolbar manager's drop-down menus for the three list gallery commands against a loaded
 * List Gallery and an active two-paragraph document. The fixture sends RunCommand into a log. For
 * each run the log records the command, the default list option for that command at that moment,
 * and whether cfApplyingListGallery was set, so tests see the state the command ran under. The
 * constructor installs the gallery as the paragraph dialog services and makes the document active,
 * and the destructor undoes both.
 */
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMenus.h"
#include "commands/ListGalleryServices.h"
#include "documents/DocDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandState.h"
#include "foundation/MenuNode.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "model/AutoList.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each command minus 9320 is the gallery kind index passed to GalleryListCount and GalleryList.
constexpr std::array<int32_t, 3> GalleryCommands { 9320, 9321, 9322 };

// What the command saw while it ran.
struct TGalleryRun
{
    int32_t Command { 0 };
    int32_t Choice { 0 };
    bool FromGallery { false };
};

// Reads the default list option that belongs to the command. Any command other than 9320 and 9321
// falls through to the outline default.
int32_t Choice(int32_t command)
{
    const TInternalOptions& options = GetOptions().Internal;
    return command == 9320   ? options.DefaultBulletedList
           : command == 9321 ? options.DefaultNumberedList
                             : options.DefaultOutlineList;
}

// The Bullets, Numbering and Outline list galleries over the built-in List Gallery and a
// document that is the active one.
class ListGalleryMenuTest : public EditingTest
{
protected:
    ListGalleryMenuTest()
    {
        Paragraphs({ "first paragraph", "second paragraph" });
        SetActiveDoc(&doc);
        SetParagraphDialogServices(&m_gallery);
        m_gallery.LoadListGallery();
        m_manager.RunCommand = [this](int32_t command) {
            m_ran.push_back(
                { command, Choice(command),
                  (GetCommandState().Flags & TCommandState::cfApplyingListGallery) != 0 });
        };
    }
    ~ListGalleryMenuTest() override
    {
        SetParagraphDialogServices(nullptr);
        SetActiveDoc(nullptr);
    }

    TMenuNode Fill(int32_t command)
    {
        TMenuNode menu;
        m_manager.FillCommandMenu(command, menu);
        return menu;
    }

    TListGalleryServices m_gallery { [] { return std::string(); } };
    TToolbarManager m_manager;
    std::vector<TGalleryRun> m_ran;
};

} // namespace

TEST_F(ListGalleryMenuTest, ItemsAreNoListThenTheKindsListsInColumns)
{
    for (const int32_t command : GalleryCommands) {
        const int32_t count = m_gallery.GalleryListCount(command - 9320);
        ASSERT_GT(count, 0) << command;
        // Room for two rows below the button and less above: two rows per column.
        const int32_t height = ScaleToUiFont(ListGalleryItemSize(command).Height);
        // The room below fits exactly two item heights plus six pixels, and the room above fits
        // one. By the column arithmetic this gives two rows per column.
        m_manager.MenuRoom = { 2 * height + 6, height, 2000 };
        const TMenuNode menu = Fill(command);
        ASSERT_EQ(menu.Children.size(), static_cast<size_t>(count + 1)) << command;
        for (size_t i = 0; i < menu.Children.size(); ++i) {
            // Tag -1 is the first item, the no-list entry, and each gallery list follows with its
            // own index. Every even index after zero starts a new column.
            EXPECT_EQ(menu.Children[i].Tag, static_cast<int32_t>(i) - 1) << command;
            EXPECT_EQ(menu.Children[i].BreakColumn, i > 0 && i % 2 == 0) << command << i;
        }
    }
}

TEST_F(ListGalleryMenuTest, ClickRunsTheCommandWithTheItemAsItsChoiceAndRestoresBoth)
{
    for (const int32_t command : GalleryCommands) {
        for (const int32_t tag : { -1, 1 }) {
            m_ran.clear();
            const int32_t before = Choice(command);
            TMenuNode menu = Fill(command);
            TMenuNode& item = menu.Children[static_cast<size_t>(tag + 1)];
            // Tags -1 and 1 cover both the no-list item and a real gallery list.
            item.OnClick(item);
            ASSERT_EQ(m_ran.size(), 1u);
            EXPECT_EQ(m_ran[0].Command, command);
            EXPECT_EQ(m_ran[0].Choice, tag);
            EXPECT_TRUE(m_ran[0].FromGallery);
            // The default option and the flag change only while the command runs; both read as
            // before once the click returns.
            EXPECT_EQ(Choice(command), before);
            EXPECT_FALSE(GetCommandState().Flags & TCommandState::cfApplyingListGallery);
        }
    }
    // A flag raised by someone else before stays raised.
    GetCommandState().Flags |= TCommandState::cfApplyingListGallery;
    TMenuNode menu = Fill(9321);
    menu.Children[0].OnClick(menu.Children[0]);
    EXPECT_TRUE(GetCommandState().Flags & TCommandState::cfApplyingListGallery);
    // Drops the flag the test raised, since the command state is shared and the flag would
    // otherwise stay set for later tests.
    GetCommandState().Flags &= ~static_cast<uint32_t>(TCommandState::cfApplyingListGallery);
}

TEST_F(ListGalleryMenuTest, TheCurrentParagraphsListIsFoundInItsKindOnly)
{
    // Without a list the paragraph matches "(No list)".
    EXPECT_EQ(m_manager.MatchingListGalleryTag(9321), NoListGalleryTag);

    auto copy = std::make_unique<TAutoList>();
    // Copies list 2 of kind 1, the kind behind 9321, into the document's list table, applies it to
    // the paragraph and refreshes the current format. This is why 9321 then matches tag 2 and 9322
    // finds nothing.
    copy->Assign(*m_gallery.GalleryList(1, 2));
    TAutoList& applied = *copy;
    doc.ListTable.Add(std::move(copy));
    doc.Perform(TApplyListRequest { .List = applied });
    doc.UpdateCurrentFormat();
    EXPECT_EQ(m_manager.MatchingListGalleryTag(9321), 2);
    EXPECT_EQ(m_manager.MatchingListGalleryTag(9322), std::nullopt);

    // Another start number makes it a list of its own.
    applied.Levels[0].StartNumber = 5;
    EXPECT_EQ(m_manager.MatchingListGalleryTag(9321), std::nullopt);
}
