/*
 * Tests the toolbar manager behaviour that needs an active document. This covers the column preset
 * menu items that rewrite the selection's section columns, the column preset preview bitmap, and
 * the underline menu's checks and colour picks. It also covers style names converted into the
 * default code page. The fixture makes a two-paragraph document active and logs every
 * RunValueCommand as a command and value pair plus the parameter's text. Tests either compare what
 * was run or read the document back.
 */
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMenus.h"
#include "documents/DocDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "foundation/CodePages.h"
#include "foundation/MenuNode.h"
#include "model/ColumnLayouts.h"
#include "model/Formats.h"
#include "model/MainFormServices.h"
#include "model/Section.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The toolbar manager's menus and picks over a document that is the active one.
class ToolbarManagerDocumentTest : public EditingTest
{
protected:
    ToolbarManagerDocumentTest()
    {
        Paragraphs({ "first paragraph", "second paragraph" });
        SetActiveDoc(&doc);
        m_manager.RunValueCommand = [this](int32_t command, const TVarCommand_Param& param) {
            m_ran.emplace_back(command, param.Value);
            m_texts.push_back(param.Text);
        };
    }
    ~ToolbarManagerDocumentTest() override { SetActiveDoc(nullptr); }

    TMenuNode* ItemWithCaption(TMenuNode& menu, const std::string& caption)
    {
        const auto found =
            std::find_if(menu.Children.begin(), menu.Children.end(),
                         [&caption](const TMenuNode& item) { return item.Caption == caption; });
        // Returns null when no child has the caption, so callers assert before clicking.
        return found == menu.Children.end() ? nullptr : &*found;
    }

    TToolbarManager m_manager;
    std::vector<std::pair<int32_t, int32_t>> m_ran;
    std::vector<std::string> m_texts;
};

} // namespace

TEST_F(ToolbarManagerDocumentTest, ColumnPresetsChangeTheSectionsColumns)
{
    TMenuNode menu;
    // Command 15600's menu holds the column presets that are clicked by caption below.
    m_manager.FillCommandMenu(15600, menu);

    TMenuNode* three = ItemWithCaption(menu, "3 columns");
    ASSERT_NE(three, nullptr);
    three->OnClick(*three);
    TSectionFormat format = doc.GetSelectionSectionFormat();
    // Equal columns over a section of one column are frozen into three equal widths.
    EXPECT_EQ(format.ColumnCount, 3);
    EXPECT_EQ(format.EqualWidths, 0);
    EXPECT_GT(format.Columns[0].Width, 0);
    EXPECT_EQ(format.Columns[1].Width, format.Columns[0].Width);
    EXPECT_EQ(format.Columns[2].Width, format.Columns[0].Width);
    EXPECT_EQ(format.Columns[0].Spacing, ColumnPresetSpacing);

    TMenuNode* left = ItemWithCaption(menu, "Left");
    ASSERT_NE(left, nullptr);
    left->OnClick(*left);
    format = doc.GetSelectionSectionFormat();
    const int32_t textWidth = doc.GetPageParams()[TPageParams::ppTextWidth];
    EXPECT_EQ(format.ColumnCount, 2);
    EXPECT_EQ(format.EqualWidths, 0);
    // The Left preset splits the text width minus one spacing into thirds: one third for the first
    // column and two for the second. For example, 8640 left after spacing gives 2880 and 5760.
    EXPECT_EQ(format.Columns[0].Width, (textWidth - ColumnPresetSpacing) / 3);
    EXPECT_EQ(format.Columns[1].Width, 2 * (textWidth - ColumnPresetSpacing) / 3);
}

TEST_F(ToolbarManagerDocumentTest, ColumnPresetPreviewIsAPageOnTheBackground)
{
    constexpr int32_t Width = 60;
    constexpr int32_t Height = 72;
    constexpr int32_t White = 0xFFFFFF;
    // Asks for preset 1's preview as a 60 by 72 buffer, one uint32 per pixel, over a white
    // background.
    const std::vector<uint32_t> pixels = m_manager.ColumnPresetPreview(1, Width, Height, White);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(Width * Height));
    // Only the low 24 bits are compared, so whatever the top byte holds, some pixel must differ
    // from the background; something was drawn over it.
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(),
                            [](uint32_t pixel) { return (pixel & 0xFFFFFF) != White; }));
    // A zero width gives an empty buffer rather than a drawing.
    EXPECT_TRUE(m_manager.ColumnPresetPreview(1, 0, Height, White).empty());
    EXPECT_GT(m_manager.PageAspect(), 0.0);
}

TEST_F(ToolbarManagerDocumentTest, UnderlineFollowsTheDocument)
{
    doc.CurrentCharFormat[TCharAttr::Underline] = 3;
    TMenuNode menu;
    m_manager.FillCommandMenu(12160, menu);
    for (const TMenuNode& item : menu.Children)
        EXPECT_EQ(item.Checked, item.Tag == 3) << item.Tag;

    // An underline colour over a caret without underline also underlines.
    doc.CurrentCharFormat[TCharAttr::Underline] = 0;
    m_manager.PickColor(12150, 0x0000FF);
    // The colour runs first, as 212500 with the picked colour. Because the caret had no underline,
    // 212400 follows with value 1 to switch it on.
    EXPECT_EQ(m_ran,
              (std::vector<std::pair<int32_t, int32_t>> { { 212500, 0x0000FF }, { 212400, 1 } }));
}

TEST_F(ToolbarManagerDocumentTest, AStyleNameFromTheBoxReachesTheCommandInTheListsCodePage)
{
    const int32_t saved = GetDefaultCodePage();
    // The default code page is a global setting, so it is put back right after the call, before
    // any assertion can end the test early.
    SetDefaultCodePage(1252);
    // The box's text is UTF-8 ("Café"); the style list keeps "Caf" and 0xE9.
    m_manager.ApplyComboValue(vcStyle, "Caf\xC3\xA9", std::nullopt);
    SetDefaultCodePage(saved);
    ASSERT_EQ(m_texts.size(), 1U);
    EXPECT_EQ(m_texts[0], "Caf\xE9");
}
