#include "SectionCommandsTestSupport.h"
#include "model/FormatDescriptions.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// "one§|two§|three": three sections, the first two ending with a next-page break.
class ObjectCommandsTest : public SectionCommandsTest
{
protected:
    ObjectCommandsTest() { BuildThree(); }
    ~ObjectCommandsTest() override
    {
        FontFormatClipboard() = TFontFormatClipboard {};
        ParFormatClipboard().Present = false;
    }
    void BuildThree()
    {
        BuildSections({ { "one", sbNextPage }, { "two", sbNextPage }, { "three", LastSection } });
    }
};

TEST_F(ObjectCommandsTest, BreakKindsChangeTheBreakAtTheCaret)
{
    for (int32_t command = 15650; command <= 15653; ++command) {
        PlaceCaret(1, 1);
        ASSERT_TRUE(manager.IsCommandEnabled(command)) << command;
        manager.ExecuteCommand(command);
        EXPECT_EQ(SectionOf(1).Format.BreakKind, command - 15650) << command;
        EXPECT_EQ(SectionOf(0).Format.BreakKind, sbNextPage) << command;
    }
    doc.Undo(true);
    EXPECT_EQ(SectionOf(1).Format.BreakKind, sbEvenPage);

    // With the Sections page in front, its highlighted section is remembered.
    page.PageCurrent = true;
    page.Highlighted = 2;
    manager.ExecuteCommand(15650);
    EXPECT_EQ(page.Remembered, 2);
}

TEST_F(ObjectCommandsTest, MergingSectionsKeepsTheFormatTheCommandNames)
{
    struct TCase
    {
        int32_t Command;
        int32_t Highlighted;
        const char* Layout;
        const char* Widths;
    };
    const TCase cases[] = {
        // At the caret's break (the second section's): the next section joins it and
        // takes its format, or the caret's section takes the next one's.
        { 15641, -1, "one§|two|three", "01" },
        { 15642, -1, "one§|two|three", "02" },
        // The highlighted (second) section with the previous one keeps the previous
        // one's format; with the next one it takes the next one's.
        { 15662, 1, "one|two§|three", "02" },
        { 15663, 1, "one§|two|three", "02" },
    };
    for (const TCase& c : cases) {
        BuildThree();
        page.Highlighted = c.Highlighted;
        PlaceCaret(1, 0);
        ASSERT_TRUE(manager.IsCommandEnabled(c.Command)) << c.Command;
        manager.ExecuteCommand(c.Command);
        EXPECT_EQ(Layout(), c.Layout) << c.Command;
        EXPECT_EQ(Widths(), c.Widths) << c.Command;
        doc.Undo(true);
        EXPECT_EQ(Layout(), "one§|two§|three") << c.Command;
        EXPECT_EQ(Widths(), "012") << c.Command;
    }
}

TEST_F(ObjectCommandsTest, DeletingASectionTakesItsTextAndBreakInOneStep)
{
    page.Highlighted = 1;
    ASSERT_TRUE(manager.IsCommandEnabled(15664));
    manager.ExecuteCommand(15664);
    EXPECT_EQ(Layout(), "one§|three");
    EXPECT_EQ(Widths(), "02");
    EXPECT_EQ(page.Focused, 1);
    doc.Undo(true);
    EXPECT_EQ(Layout(), "one§|two§|three");
    EXPECT_EQ(Widths(), "012");
}

TEST_F(ObjectCommandsTest, DeletingTheLastSectionLeavesThePreviousOneLastWithItsSettings)
{
    page.Highlighted = 2;
    manager.ExecuteCommand(15664);
    EXPECT_EQ(Layout(), "one§|two");
    EXPECT_EQ(Widths(), "01");
    doc.Undo(true);
    EXPECT_EQ(Layout(), "one§|two§|three");
    EXPECT_EQ(Widths(), "012");
}

TEST_F(ObjectCommandsTest, SectionPropertiesShowTheCaretsSectionOnTheSectionsPage)
{
    PlaceCaret(1, 2);
    ASSERT_TRUE(manager.IsCommandEnabled(15643));
    manager.ExecuteCommand(15643);
    EXPECT_EQ(page.Remembered, 1);
    EXPECT_EQ(page.PageShown, 1);
}

TEST_F(ObjectCommandsTest, TheSectionsPageMovesTheCaretToAndSelectsTheHighlightedSection)
{
    page.Highlighted = 2;
    PlaceCaret(0, 1);
    manager.ExecuteCommand(15660);
    EXPECT_EQ(doc.Caret.Paragraph, 2);
    EXPECT_EQ(doc.Caret.Offset, 0);

    // Already inside: 15660 leaves the caret, 15675 goes to the start.
    PlaceCaret(2, 3);
    manager.ExecuteCommand(15660);
    EXPECT_EQ(doc.Caret.Offset, 3);
    manager.ExecuteCommand(15675);
    EXPECT_EQ(doc.Caret.Offset, 0);

    // The whole section stays selected, caret and anchor at its start.
    page.Highlighted = 1;
    manager.ExecuteCommand(15661);
    ASSERT_TRUE(doc.HasSelection());
    EXPECT_TRUE(RangesEqual(doc.Selection->Item(0), Range(1, 0, 1, doc.Par(1)->Length())));
    EXPECT_EQ(doc.Caret.Paragraph, 1);
    EXPECT_EQ(doc.Caret.Offset, 0);
    EXPECT_EQ(doc.Anchor.Paragraph, 1);
    EXPECT_EQ(doc.Anchor.Offset, 0);
    EXPECT_EQ(page.Focused, 4);
}

TEST_F(ObjectCommandsTest, TheFormatBrushFormatsTheSelectionAndEndsIt)
{
    Paragraphs({ "alpha beta" });
    FontFormatClipboard().Present = true;
    FontFormatClipboard().Format = UnsetCharFormat();
    FontFormatClipboard().Format[TCharAttr::Bold] = 1;
    Select(0, 0, 0, 5);
    ASSERT_TRUE(manager.IsCommandEnabled(15550));
    manager.ExecuteCommand(15550);
    TCharFormat format;
    doc.GetCharFormatInPar(0, 2, format);
    EXPECT_EQ(format[TCharAttr::Bold], 1);
    doc.GetCharFormatInPar(0, 7, format);
    EXPECT_EQ(format[TCharAttr::Bold], 0);
    EXPECT_FALSE(doc.HasSelection());

    // A palette entry applied through the brush keeps its selection.
    doc.Undo(true);
    Select(0, 0, 0, 5);
    manager.Flags |= TCommandManager::cfApplyingPaletteEntry;
    manager.ExecuteCommand(15550);
    manager.Flags &= ~static_cast<uint32_t>(TCommandManager::cfApplyingPaletteEntry);
    EXPECT_TRUE(doc.HasSelection());
}

TEST_F(ObjectCommandsTest, CommandsOfAbsentDialogsAndPagesStayDisabled)
{
    SetSectionsPageServices(nullptr);
    page.Highlighted = 1;
    PlaceCaret(1, 0);
    for (const int32_t command : { 15000, 15500, 15600, 15643, 15660, 15664 })
        EXPECT_FALSE(manager.IsCommandEnabled(command)) << command;
    SetSectionsPageServices(&page);
    EXPECT_TRUE(manager.IsCommandEnabled(15664));
}

} // namespace
