/*
 * Tests the toolbar manager's combo boxes, drop-down menus and colour picks without a document,
 * plus the free helpers they use. The helpers parse zoom and font-size text and build menu
 * columns, keyboard layout pairs, date items, clipboard history and column presets. Others fit and
 * place previews and handle quick table previews. The fixture installs a main form stub that
 * reports a chosen mouse tool and counts refresh requests. It logs both RunValueCommand and
 * RunCommand into one list of TRanCommand, so the order across the two kinds of run is kept, and
 * shown messages are captured by TRecordedMessages.
 */
#include "commandbars/ToolbarManager.h"

#include "commandbars/ComboPreviewLayout.h"
#include "commandbars/ComboValues.h"
#include "commandbars/QuickTables.h"
#include "commandbars/ToolbarMenus.h"
#include "foundation/MenuNode.h"
#include "foundation/Options.h"
#include "model/FormatDescriptions.h"
#include "model/Formats.h"
#include "model/MainFormServices.h"
#include "model/Section.h"
#include "support/RecordedMessages.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TKind = TComboValue::TKind;

// Shorthand for the expected outcome of text that parses to a value to apply.
TComboValue Apply(int32_t value)
{
    return { TKind::Apply, value };
}
// Outcomes that carry the value 0; rejected or empty texts are expected to compare equal to these.
const TComboValue Invalid { TKind::Invalid, 0 };
const TComboValue OutOfRange { TKind::OutOfRange, 0 };
const TComboValue Nothing { TKind::Nothing, 0 };

// The main window as far as the combos ask it: the mouse tool and the refresh.
class TToolMainForm : public TMainFormServices
{
public:
    // Counts refresh requests; the zoom test expects exactly one after a successful apply.
    void RequestUpdate() override { ++Updates; }
    uint8_t MouseTool() const override { return Tool; }

    // Starts as the normal tool. Tests switch it to the brush or the highlighter to change where
    // combo values and colours go.
    uint8_t Tool { mtNormal };
    int32_t Updates { 0 };
};

struct TRanCommand
{
    int32_t Command { 0 };
    int32_t Value { 0 };
    // Filled only from a value parameter; a plain RunCommand run leaves every field but Command at
    // its default.
    uint8_t ZoomMode { 0 };
    std::string Text;
    int32_t ConvertKind { 0 };
    int32_t ConvertOption { 0 };
};

class ToolbarManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetMainForm(&m_mainForm);
        // Both callbacks append to the same log, so value runs and plain runs can be checked in
        // the order they happened.
        m_manager.RunValueCommand = [this](int32_t command, const TVarCommand_Param& param) {
            m_ran.push_back({ command, param.Value, param.ZoomMode, param.Text, param.ConvertKind,
                              param.ConvertOption });
        };
        m_manager.RunCommand = [this](int32_t command) {
            TRanCommand ran;
            ran.Command = command;
            m_ran.push_back(ran);
        };
    }
    // Unhooks the stub, which is a member and goes away with the fixture.
    void TearDown() override { SetMainForm(nullptr); }

    TToolMainForm m_mainForm;
    TToolbarManager m_manager;
    std::vector<TRanCommand> m_ran;
    // Held for the fixture's lifetime so shown messages are recorded; tests read them through the
    // static Texts and Types.
    TRecordedMessages m_messages;
};

std::vector<int32_t> TagsOf(const TMenuNode& menu)
{
    std::vector<int32_t> tags;
    for (const TMenuNode& item : menu.Children)
        tags.push_back(item.IsSeparator() ? -1 : item.Tag);
    return tags;
}

// Collects the indices of the items flagged to begin a new column.
std::vector<size_t> ColumnStarts(const TMenuNode& menu)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < menu.Children.size(); ++i)
        if (menu.Children[i].BreakColumn)
            starts.push_back(i);
    return starts;
}

} // namespace

TEST(ComboValues, ZoomTextsAreTrimmedAndChecked)
{
    const struct
    {
        std::u16string_view Text;
        TComboValue Expected;
    } cases[] {
        { u" 150 %", Apply(150) },   { u"150%%  ", Apply(150) }, { u"10", Apply(10) },
        { u"500", Apply(500) },      { u"5", OutOfRange },       { u"501", OutOfRange },
        { u"-150", OutOfRange },     { u"abc", Invalid },        { u"", Invalid },
        { u"%", Invalid },           { u"1 50", Invalid },       { u"150 x", Invalid },
        { u"99999999999", Invalid },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadZoomText(c.Text), c.Expected) << std::string(c.Text.begin(), c.Text.end());
}

TEST(ComboValues, FontSizesAreHalfPointsFromOneDecimal)
{
    const struct
    {
        std::u16string_view Text;
        TBrushTool Brush;
        TSizeState Size;
        TComboValue Expected;
    } cases[] {
        { u"12", TBrushTool::Off, TSizeState::Single, Apply(24) },
        { u"12.5", TBrushTool::Off, TSizeState::Single, Apply(25) },
        { u"12,5", TBrushTool::Off, TSizeState::Single, Apply(25) },
        { u" 12 ", TBrushTool::Off, TSizeState::Single, Apply(24) },
        // Tenths round to the nearest half point; the second decimal is cut.
        { u"12.3", TBrushTool::Off, TSizeState::Single, Apply(25) },
        { u"12.2", TBrushTool::Off, TSizeState::Single, Apply(24) },
        { u"12.29", TBrushTool::Off, TSizeState::Single, Apply(24) },
        { u"1", TBrushTool::Off, TSizeState::Single, Apply(2) },
        { u"1000", TBrushTool::Off, TSizeState::Single, Apply(2000) },
        { u"0.5", TBrushTool::Off, TSizeState::Single, OutOfRange },
        { u"1000.5", TBrushTool::Off, TSizeState::Single, OutOfRange },
        { u"-12", TBrushTool::Off, TSizeState::Single, OutOfRange },
        { u"abc", TBrushTool::Off, TSizeState::Single, Invalid },
        { u"12pt", TBrushTool::Off, TSizeState::Single, Invalid },
        { u"", TBrushTool::Off, TSizeState::Single, Invalid },
        { u"", TBrushTool::On, TSizeState::Single, Apply(FontSizeNotSet) },
        { u"", TBrushTool::On, TSizeState::Mixed, Apply(FontSizeNotSet) },
        { u"", TBrushTool::Off, TSizeState::Mixed, Nothing },
        { u"  ", TBrushTool::Off, TSizeState::Mixed, Nothing },
        { u"14", TBrushTool::On, TSizeState::Mixed, Apply(28) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadFontSizeText(c.Text, u'.', c.Brush, c.Size), c.Expected)
            << std::string(c.Text.begin(), c.Text.end());
}

TEST(ComboValues, RangeMessagesNameTheLimits)
{
    EXPECT_EQ(ZoomRangeMessage(), "The number must be between 10% and 500%.");
    EXPECT_EQ(FontSizeRangeMessage(), "The number must be between 1 and 1000.");
}

TEST_F(ToolbarManagerTest, ZoomComboRunsThePercentageOrWarns)
{
    // Typed text comes with no list item value, so it is parsed; zoom mode 0 marks a plain
    // percentage.
    m_manager.ApplyComboValue(206100, " 150 %", std::nullopt);
    ASSERT_EQ(m_ran.size(), 1u);
    EXPECT_EQ(m_ran[0].Command, 206100);
    EXPECT_EQ(m_ran[0].Value, 150);
    EXPECT_EQ(m_ran[0].ZoomMode, 0);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
    EXPECT_EQ(m_mainForm.Updates, 1);

    // A list item's value packs the zoom kind into its third byte.
    m_manager.ApplyComboValue(206100, "Whole page", PackZoomValue(100, 3));
    // With a list item value the text is not parsed: the caption is no number, yet value 100 and
    // mode 3 are run.
    ASSERT_EQ(m_ran.size(), 2u);
    EXPECT_EQ(m_ran[1].Value, 100);
    EXPECT_EQ(m_ran[1].ZoomMode, 3);

    // Each rejected text runs nothing and shows one warning, in call order: out of range first,
    // then invalid.
    m_manager.ApplyComboValue(206100, "5", std::nullopt);
    m_manager.ApplyComboValue(206100, "abc", std::nullopt);
    EXPECT_EQ(m_ran.size(), 2u);
    EXPECT_EQ(TRecordedMessages::Texts(),
              (std::vector<std::string> { "The number must be between 10% and 500%.",
                                          "The specified number is invalid." }));
    EXPECT_EQ(TRecordedMessages::Types(), (std::vector<TMsgDlgType> { mtWarning, mtWarning }));
}

TEST_F(ToolbarManagerTest, FontSizeComboFollowsTheBrush)
{
    m_manager.ApplyComboValue(212200, "12.5", std::nullopt);
    // 1000.5 only warns. Once the brush is the mouse tool, the empty text is not rejected but runs
    // 212200 with FontSizeNotSet.
    m_manager.ApplyComboValue(212200, "1000.5", std::nullopt);
    m_mainForm.Tool = mtFormatBrush;
    m_manager.ApplyComboValue(212200, "", std::nullopt);
    ASSERT_EQ(m_ran.size(), 2u);
    EXPECT_EQ(m_ran[0].Value, 25);
    EXPECT_EQ(m_ran[1].Command, 212200);
    EXPECT_EQ(m_ran[1].Value, FontSizeNotSet);
    EXPECT_EQ(TRecordedMessages::Texts(),
              std::vector<std::string> { "The number must be between 1 and 1000." });
}

TEST_F(ToolbarManagerTest, TextCombosRunTheirTextAndLevelsNeedAnItem)
{
    m_manager.ApplyComboValue(212100, "Arial", std::nullopt);
    m_manager.ApplyComboValue(209050, "Heading 1", std::nullopt);
    // After StyleListChanged is set, the next style name is not run. The level combo runs only
    // when a list item value comes with the text, and it runs with that value, so the log holds
    // three entries.
    m_manager.StyleListChanged = true;
    m_manager.ApplyComboValue(209050, "Heading 2", std::nullopt);
    m_manager.ApplyComboValue(209150, "Level 3", std::nullopt);
    m_manager.ApplyComboValue(209150, "Level 3", 2);
    ASSERT_EQ(m_ran.size(), 3u);
    EXPECT_EQ(m_ran[0].Command, 212100);
    EXPECT_EQ(m_ran[0].Text, "Arial");
    EXPECT_EQ(m_ran[1].Command, 209050);
    EXPECT_EQ(m_ran[1].Text, "Heading 1");
    EXPECT_EQ(m_ran[2].Command, 209150);
    EXPECT_EQ(m_ran[2].Value, 2);
}

TEST_F(ToolbarManagerTest, EmptyMenusGetADisabledMark)
{
    const struct
    {
        int32_t Command;
        const char* Caption;
    } cases[] {
        { 3620, "(No history)" }, // the inserted-documents history is empty
        { 9320, "(Empty)" },      // no list gallery
        { 123456, "(Empty)" },    // a command without a menu
    };
    // Children are put in first so the test shows the menu is cleared before it is filled. The
    // dropped-down command is remembered even when only the disabled mark remains.
    for (const auto& c : cases) {
        TMenuNode menu;
        TMenuNode leftOver;
        leftOver.Caption = "left over";
        menu.Children.push_back(leftOver);
        m_manager.FillCommandMenu(c.Command, menu);
        EXPECT_EQ(m_manager.CurrentDropDownCommand, c.Command);
        ASSERT_EQ(menu.Children.size(), 1u) << c.Command;
        EXPECT_EQ(menu.Children[0].Caption, c.Caption);
        EXPECT_FALSE(menu.Children[0].Enabled);
    }
    // The special menus fill themselves and stay as they are.
    for (const int32_t command : { 704, 705, 12150, 16180 }) {
        TMenuNode menu;
        m_manager.FillCommandMenu(command, menu);
        EXPECT_TRUE(menu.Children.empty()) << command;
    }
}

TEST_F(ToolbarManagerTest, UnderlineMenuChecksTheCurrentStyleAndRunsIt)
{
    TMenuNode menu;
    m_manager.FillCommandMenu(12160, menu);
    // Eighteen items, one per entry of UnderlineMenuStyles and in that order.
    ASSERT_EQ(menu.Children.size(), 18u);
    EXPECT_EQ(TagsOf(menu),
              std::vector<int32_t>(UnderlineMenuStyles.begin(), UnderlineMenuStyles.end()));
    // Without a document the current style is none, the first item.
    EXPECT_TRUE(menu.Children[0].Checked);
    EXPECT_EQ(std::count_if(menu.Children.begin(), menu.Children.end(),
                            [](const TMenuNode& item) { return item.Checked; }),
              1);
    // The fifth item carries style 6, which is run as the value of command 212400.
    menu.Children[4].OnClick(menu.Children[4]);
    ASSERT_EQ(m_ran.size(), 1u);
    EXPECT_EQ(m_ran[0].Command, 212400);
    EXPECT_EQ(m_ran[0].Value, 6);
}

TEST_F(ToolbarManagerTest, PickedColoursGoToTheBrushOrTheDocument)
{
    constexpr int32_t Red = 0x0000FF;
    // The brush's format and the highlight option are globals, so both are saved here and restored
    // at the end of the test.
    const TFontFormatClipboard keptBrush = FontFormatClipboard();
    const int32_t keptHighlight = GetOptions().Internal.HighlightColor;
    TCharFormat& brush = FontFormatClipboard().Format;

    // Command 16180 runs 215100 with the picked colour.
    m_manager.PickColor(16180, Red);
    // Without the brush the highlight is remembered and its command runs.
    m_manager.PickColor(704, Red);
    EXPECT_EQ(GetOptions().Internal.HighlightColor, Red);
    // With the highlighter as the mouse tool it only runs over a selection.
    m_mainForm.Tool = mtHighlight;
    // No selection exists here, so this pick runs nothing. The three runs come from the 16180
    // pick, the first 704 pick and the 12150 pick.
    m_manager.PickColor(704, 0x00FF00);
    m_manager.PickColor(12150, Red);
    ASSERT_EQ(m_ran.size(), 3u);
    EXPECT_EQ(m_ran[0].Command, 215100);
    EXPECT_EQ(m_ran[0].Value, Red);
    EXPECT_EQ(m_ran[1].Command, 704);
    EXPECT_EQ(m_ran[2].Command, 212500);
    EXPECT_EQ(m_ran[2].Value, Red);

    // With the brush the brush's colours change and nothing runs.
    m_ran.clear();
    m_mainForm.Tool = mtFormatBrush;
    brush[TCharAttr::Underline] = 0;
    // The brush has no underline, so an underline colour also sets underline to 1. Once the
    // brush's underline is 3, picking the automatic colour keeps style 3.
    m_manager.PickColor(12150, Red);
    EXPECT_EQ(brush[TCharAttr::UnderlineColor], Red);
    EXPECT_EQ(brush[TCharAttr::Underline], 1);
    brush[TCharAttr::Underline] = 3;
    m_manager.PickColor(12150, ColorAuto);
    EXPECT_EQ(brush[TCharAttr::UnderlineColor], ColorAuto);
    EXPECT_EQ(brush[TCharAttr::Underline], 3);
    m_manager.PickColor(705, Red);
    EXPECT_EQ(brush[TCharAttr::Color], Red);
    // The palette's current colour for 705 reflects the colour just put into the brush.
    EXPECT_EQ(m_manager.CurrentPaletteColor(705), Red);
    EXPECT_TRUE(m_ran.empty());

    FontFormatClipboard() = keptBrush;
    GetOptions().Internal.HighlightColor = keptHighlight;
}

TEST_F(ToolbarManagerTest, CurrentSettingsFollowTheToolbarStyle)
{
    TViewOptions& view = GetOptions().View;
    const uint8_t kept = view.ToolbarStyle;
    // ToolbarStyle 1 gives the classic settings and 0 the tool band settings. The results are
    // compared by address, so each is one fixed object held by the manager.
    view.ToolbarStyle = 1;
    EXPECT_EQ(&m_manager.CurrentSettings(), &m_manager.ClassicSettings());
    EXPECT_EQ(m_manager.CurrentSettings().LayoutKind, lkClassic);
    view.ToolbarStyle = 0;
    EXPECT_EQ(&m_manager.CurrentSettings(), &m_manager.ToolBandSettings());
    EXPECT_EQ(m_manager.CurrentSettings().LayoutKind, lkToolBands);
    view.ToolbarStyle = kept;
}

TEST(ToolbarMenus, KeyboardLayoutPairs)
{
    int32_t clicked = -1;
    const TMenuClick onClick = [&clicked](const TMenuNode& item) { clicked = item.Tag; };

    TMenuNode none;
    const std::vector<std::string> one { "English" };
    // A single layout has nothing to pair with and adds no items.
    AddKeyboardLayoutPairs(none, one, 0, onClick);
    EXPECT_TRUE(none.Children.empty());

    TMenuNode two;
    const std::vector<std::string> pair { "English", "Russian" };
    AddKeyboardLayoutPairs(two, pair, 0, onClick);
    // A tag is the source index times 256 plus the target index: 1 goes from 0 to 1, and 256 from
    // 1 to 0, as LayoutPairSource and LayoutPairTarget read back.
    EXPECT_EQ(TagsOf(two), (std::vector<int32_t> { 1, 256 }));
    EXPECT_EQ(two.Children[0].Caption, "English >>> Russian");
    EXPECT_EQ(two.Children[1].Caption, "Russian >>> English");
    // From the active layout to the one before it: the last for the first.
    EXPECT_TRUE(two.Children[0].Checked);
    EXPECT_FALSE(two.Children[1].Checked);
    two.Children[1].OnClick(two.Children[1]);
    EXPECT_EQ(clicked, 256);
    EXPECT_EQ(LayoutPairSource(256), 1);
    EXPECT_EQ(LayoutPairTarget(256), 0);

    TMenuNode three;
    const std::vector<std::string> trio { "A", "B", "C" };
    AddKeyboardLayoutPairs(three, trio, 2, onClick);
    // Each source gets one item per other layout, and the source groups are split by separators.
    // The checked item is index 7, tag 513, from the active layout 2 to layout 1.
    EXPECT_EQ(TagsOf(three), (std::vector<int32_t> { 1, 2, -1, 256, 258, -1, 512, 513 }));
    EXPECT_TRUE(three.Children[7].Checked); // C >>> B
    EXPECT_TRUE(ColumnStarts(three).empty());
}

TEST(ToolbarMenus, KeyboardLayoutGroupsStartColumnsPastTwentyFiveRows)
{
    // Seven layouts: groups of six items, each later one after a separator. Only a
    // group's first item may start a column: the fourth group's is row 22 and stays,
    // the fifth group's would be row 29 and starts the second column.
    const std::vector<std::string> names { "A", "B", "C", "D", "E", "F", "G" };
    TMenuNode menu;
    AddKeyboardLayoutPairs(menu, names, 0, {});
    // 48 children: seven groups of six items and the six separators between them.
    ASSERT_EQ(menu.Children.size(), 7u * 6u + 6u);
    EXPECT_EQ(ColumnStarts(menu), std::vector<size_t> { 28 });
    EXPECT_EQ(menu.Children[28].Tag, 4 * 256);
}

TEST(ToolbarMenus, MenuColumnArithmetic)
{
    const struct
    {
        int32_t Below, Above, ItemHeight, Rows;
    } rows[] {
        { 1000, 0, 50, 12 },                      // at most twelve rows
        { 306, 0, 50, 6 },                        // six pixels stay free
        { 305, 0, 50, 5 },   { 100, 406, 50, 8 }, // the larger room counts
        { 10, 20, 200, 1 },                       // at least one row
        { -50, -50, 50, 1 },
    };
    for (const auto& r : rows)
        EXPECT_EQ(MenuRowsPerColumn(r.Below, r.Above, r.ItemHeight), r.Rows)
            << r.Below << " " << r.Above << " " << r.ItemHeight;

    const struct
    {
        size_t Items;
        int32_t RowsPerColumn;
        std::vector<size_t> Starts;
    } columns[] {
        { 12, 12, {} },         { 13, 12, { 7 } }, // two columns of seven and six
        { 25, 12, { 9, 18 } },                     // three columns of nine, nine and seven
        { 30, 12, { 10, 20 } }, { 5, 1, { 1, 2, 3, 4 } }, { 0, 12, {} },
    };
    for (const auto& c : columns) {
        TMenuNode menu;
        menu.Children.resize(c.Items);
        BreakMenuColumns(menu.Children, c.RowsPerColumn);
        EXPECT_EQ(ColumnStarts(menu), c.Starts) << c.Items << " / " << c.RowsPerColumn;
    }
}

TEST(ToolbarMenus, DateFormatsSplitIntoTwoColumns)
{
    const std::vector<TDateTimeMenuEntry> entries {
        { "14.12.2026", 2 }, { "14 December 2026", 3 }, { "2026-12-14", 4 },
        { "Monday", 5 },     { "December 14", 6 },
    };
    TMenuNode dates;
    // Tags are 4260 plus each entry's number, and only the entry whose number equals the passed 4
    // is checked.
    AddDateTimeItems(dates, entries, 4, TDateTimeColumns::Two);
    EXPECT_EQ(TagsOf(dates), (std::vector<int32_t> { 4262, 4263, 4264, 4265, 4266 }));
    EXPECT_EQ(ColumnStarts(dates), std::vector<size_t> { 2 });
    EXPECT_TRUE(dates.Children[2].Checked);
    EXPECT_FALSE(dates.Children[0].Checked);

    TMenuNode times;
    // A current value of 9 matches no entry, so nothing is checked.
    AddDateTimeItems(times, entries, 9, TDateTimeColumns::One);
    EXPECT_TRUE(ColumnStarts(times).empty());
    EXPECT_TRUE(std::none_of(times.Children.begin(), times.Children.end(),
                             [](const TMenuNode& item) { return item.Checked; }));
}

TEST(ToolbarMenus, ClipboardHistoryFollowsThePasteOptions)
{
    TMenuNode menu;
    // No captions add nothing at all, not even separators or the clear item.
    AddClipboardHistory(menu, {}, {});
    EXPECT_TRUE(menu.Children.empty());

    int32_t pasted = -1;
    const std::vector<std::string> captions { "first", "second" };
    AddClipboardHistory(menu, captions, [&pasted](const TMenuNode& item) { pasted = item.Tag; });
    // A separator, one item per caption tagged by its index, another separator, then the clear
    // item tagged 355.
    EXPECT_EQ(TagsOf(menu), (std::vector<int32_t> { -1, 0, 1, -1, 355 }));
    EXPECT_EQ(menu.Children[2].Caption, "second");
    menu.Children[2].OnClick(menu.Children[2]);
    EXPECT_EQ(pasted, 1);
    // The clear command runs through the common click.
    EXPECT_FALSE(menu.Children[4].OnClick);
}

TEST(ToolbarMenus, ColumnPresetsDivideTheTextWidth)
{
    TPageParams page;
    page[TPageParams::ppTextWidth] = 9360;
    const auto presets = ColumnMenuPresets(page);
    EXPECT_EQ(presets[3].Caption, "Left");
    EXPECT_EQ(presets[3].Widths, (std::vector<int32_t> { 2880, 5760 }));
    EXPECT_EQ(presets[7].Caption, "Right");
    EXPECT_EQ(presets[7].Widths, (std::vector<int32_t> { 5760, 2880 }));

    TSectionFormat format;
    ApplyColumnPreset(presets[5], format);
    EXPECT_EQ(format.ColumnCount, 4);
    EXPECT_NE(format.EqualWidths, 0);
    EXPECT_EQ(format.Spacing, 720);
    ApplyColumnPreset(presets[3], format);
    EXPECT_EQ(format.ColumnCount, 2);
    EXPECT_EQ(format.EqualWidths, 0);
    EXPECT_EQ(format.Columns[0].Width, 2880);
    EXPECT_EQ(format.Columns[1].Width, 5760);

    TMenuNode menu;
    AddColumnPresetItems(menu, {});
    ASSERT_EQ(menu.Children.size(), 8u);
    EXPECT_EQ(ColumnStarts(menu), std::vector<size_t> { 4 });
    EXPECT_EQ(menu.Children[4].Caption, "2 columns");
}

TEST(ComboPreviewLayout, TextIsShortenedWithDotsUntilItFits)
{
    // Ten pixels per byte.
    const auto width = [](std::string_view text) { return static_cast<int32_t>(text.size()) * 10; };
    EXPECT_EQ(FitPreviewText("Arial", 50, width), "Arial");
    // The dots count toward the width: "Arial..." is 80 at ten per byte. When not even one
    // character fits beside them, only the dots are returned, though at 30 they still exceed 20.
    EXPECT_EQ(FitPreviewText("Arial Narrow", 80, width), "Arial...");
    EXPECT_EQ(FitPreviewText("Arial", 20, width), "...");
    // A character of several bytes goes as a whole.
    EXPECT_EQ(FitPreviewText("ab\xC3\xA9\xC3\xA9", 50, width), "ab...");
    // A long selection is measured a bounded number of times, not once per character.
    int32_t measured = 0;
    const auto counting = [&](std::string_view text) {
        ++measured;
        return width(text);
    };
    // Five x's plus the dots make exactly 80. The call bound shows the cut point is searched for,
    // not found by dropping one character per measurement.
    EXPECT_EQ(FitPreviewText(std::string(1000000, 'x'), 80, counting), "xxxxx...");
    EXPECT_LT(measured, 2000);
    EXPECT_EQ(WithHotKey("Arial", "Ctrl+1"), "Arial (Ctrl+1)");
    EXPECT_EQ(WithHotKey("Arial", ""), "Arial");
}

TEST(ComboPreviewLayout, SizesAndPlacement)
{
    // In these cases FontPreviewSize raises 24 to 32 and keeps 34, while SizePreviewSize lowers
    // 200 to 144 and keeps 20.
    EXPECT_EQ(FontPreviewSize(24), 32);
    EXPECT_EQ(FontPreviewSize(34), 34);
    EXPECT_EQ(SizePreviewSize(200), 144);
    EXPECT_EQ(SizePreviewSize(20), 20);

    const struct
    {
        int32_t Left, Width, ComboLeft, ComboWidth, Expected;
    } cases[] {
        { 300, 200, 100, 100, 300 },    // fits right of the list
        { 1800, 200, 1700, 100, 1500 }, // past the right edge, combo on the right half
        { 800, 200, 850, 100, 650 },    // starts left of the combo: ends at its left edge
        { 1800, 300, 400, 100, 1800 },  // past the edge but the combo is on the left half
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewLeft(c.Left, c.Width, c.ComboLeft, c.ComboWidth, 0, 1920), c.Expected)
            << c.Left;
}

TEST_F(ToolbarManagerTest, QuickTablePreviewsFollowTheTimeOfDayOnly)
{
    // 14 Dec 2026 10:30:00 and the same time a day later.
    const TDateTime morning = 46370.4375;
    const TDateTime nextDay = morning + 1;
    EXPECT_EQ(TimeOfDayMs(morning), (10 * 60 + 30) * 60 * 1000);
    EXPECT_EQ(TimeOfDayMs(nextDay), TimeOfDayMs(morning));

    const std::vector<TQuickTableFile> first { { "/clips/Tables/a.rtf", TimeOfDayMs(morning) },
                                               { "/clips/Tables/b.docx", 5 } };
    // The first refresh records the files and reports a change; the identical list reports none. A
    // time shifted by a whole day compares equal, while an hour later or one file fewer reports a
    // change.
    EXPECT_TRUE(m_manager.RefreshQuickTables(first));
    EXPECT_FALSE(m_manager.RefreshQuickTables(first));
    std::vector<TQuickTableFile> changed = first;
    changed[0].TimeOfDay = TimeOfDayMs(nextDay);
    EXPECT_FALSE(m_manager.RefreshQuickTables(changed));
    changed[0].TimeOfDay = TimeOfDayMs(morning + 1.0 / 24);
    EXPECT_TRUE(m_manager.RefreshQuickTables(changed));
    changed.pop_back();
    EXPECT_TRUE(m_manager.RefreshQuickTables(changed));
    EXPECT_EQ(m_manager.QuickTableFiles(), changed);
}

TEST(QuickTables, CaptionsFadeAndRoom)
{
    // The caption is the name after the last slash without its final extension; a name that is
    // only an extension is kept whole.
    EXPECT_EQ(QuickTableCaption("/clips/Tables/Price list.docx"), "Price list");
    EXPECT_EQ(QuickTableCaption("/clips/Tables/sub/a.b.rtf"), "a.b");
    EXPECT_EQ(QuickTableCaption(".rtf"), ".rtf");

    // Rows 60 to 99 fade from the picture to the background.
    EXPECT_EQ(FadePreviewChannel(0, 255, 59), 0);
    // The result is background + (picture - background) * (99 - row) / 40. At row 60 that is 255 -
    // 255*39/40, and at row 99 only the background remains.
    EXPECT_EQ(FadePreviewChannel(0, 255, 60), 255 - 255 * 39 / 40);
    EXPECT_EQ(FadePreviewChannel(0, 255, 99), 255);
    EXPECT_EQ(FadePreviewChannel(200, 100, 80), 100 * 19 / 40 + 100);

    // Up to twelve items, two columns of six, show in full. Past that the last place goes to
    // "More...", so 13 shows 11.
    EXPECT_EQ(QuickTableItemsShown(10, 2, 6), 10u);
    EXPECT_EQ(QuickTableItemsShown(12, 2, 6), 12u);
    EXPECT_EQ(QuickTableItemsShown(13, 2, 6), 11u); // room for "More..." in the last place
}
