/*
 * Checks the plain logic behind the contents and index dialogs and the preview documents they
 * build. The contents tests drive TocControlsView and the template helpers with plain options. A
 * fixture then builds contents styles with shared tab tables, so TakeTocLayoutFromStyles can read
 * alignment and leader back from them. The index tests build instructions from a TIndexDialogState
 * and parse them back, so the two functions must stay inverse for every field the dialog shows.
 * The preview tests read the generated documents back as text through DocumentText, and the last
 * test relies on TTemplatesInDocumentList undoing its registrations when an exception unwinds it.
 */
#include "dialogs/TocIndexCore.h"

#include "documents/DocDispatcher.h"
#include "foundation/CodePages.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace {

// --- Table of contents -----------------------------------------------------------------------

TEST(TocIndexCoreTest, PageNumbersOffDisablesRightAlignAndLeaderButKeepsTheirValues)
{
    TGenerateTOC_Options options;
    options.RightAligned = 1;
    options.Leader = 2;
    options.PageNumbers = 0;
    // The enabled flags are derived without writing to the options. With page numbers off, both
    // right align and leader turn off, yet RightAligned and Leader keep 1 and 2, so turning page
    // numbers back on restores the earlier choices.
    const TTocControlsView off = TocControlsView(options, {});
    EXPECT_FALSE(off.RightAlignEnabled);
    EXPECT_FALSE(off.LeaderEnabled);
    EXPECT_EQ(options.RightAligned, 1);
    EXPECT_EQ(options.Leader, 2);

    options.PageNumbers = 1;
    const TTocControlsView on = TocControlsView(options, {});
    EXPECT_TRUE(on.RightAlignEnabled);
    EXPECT_TRUE(on.LeaderEnabled);
    // The leader also needs right alignment: with page numbers on but RightAligned 0 it is still
    // disabled.
    options.RightAligned = 0;
    EXPECT_FALSE(TocControlsView(options, {}).LeaderEnabled);
    options.HasTitle = 0;
    EXPECT_FALSE(TocControlsView(options, {}).TitleEditEnabled);
}

TEST(TocIndexCoreTest, FormatListShowsTheTemplatesPlaceAfterThisDocument)
{
    const std::vector<std::string> templates { "A.rtf", "Reports/B.rtf" };
    TGenerateTOC_Options options;
    // Entry 0 of the format list is this document, chosen while TemplateName is empty. A template
    // sits one past its place in the list, so templates[1] shows as 2.
    EXPECT_EQ(TocControlsView(options, templates).FormatIndex, 0);
    options.TemplateName = "Reports/B.rtf";
    EXPECT_EQ(TocControlsView(options, templates).FormatIndex, 2);

    // A name that is still listed survives. One missing from the list is cleared, which makes
    // FormatIndex fall back to 0.
    ForgetUnlistedTemplate(options, templates);
    EXPECT_EQ(options.TemplateName, "Reports/B.rtf");
    options.TemplateName = "Gone.rtf";
    ForgetUnlistedTemplate(options, templates);
    EXPECT_EQ(options.TemplateName, "");
}

TEST(TocIndexCoreTest, TemplateListKeepsTemplatesWithContentsStylesRelativeAndSorted)
{
    const std::string folder = "/t/Templates/";
    const std::vector<std::string> files { folder + "zeta.rtf", folder + "Sub/alpha.rtf",
                                           folder + "Plain.rtf", folder + "Beta.rtf" };
    std::vector<std::string> asked;
    // The predicate is asked once per file, in input order, with the name made relative to the
    // folder. Only accepted files are returned, sorted, so Plain.rtf drops out and Beta.rtf moves
    // to the front.
    const std::vector<std::string> list =
        TocTemplateList(files, folder, [&asked](const std::string& name) {
            asked.push_back(name);
            return name != "Plain.rtf";
        });
    EXPECT_EQ(asked, (std::vector<std::string> { "zeta.rtf", "Sub/alpha.rtf", "Plain.rtf",
                                                  "Beta.rtf" }));
    EXPECT_EQ(list, (std::vector<std::string> { "Beta.rtf", "Sub/alpha.rtf", "zeta.rtf" }));
    // The display name drops the subfolder part of a relative name.
    EXPECT_EQ(TemplateDisplayName("Sub/alpha.rtf"), "alpha.rtf");
}

// A style list with "TOC 1" to "TOC 3", each with the given tab stops (none: no table).
class TocStylesTest : public ::testing::Test
{
protected:
    // Adds the style for one contents level. The built-in types of the levels are consecutive from
    // TocLevelOneStyleType, so level 3 gets TocLevelOneStyleType + 2. With no stops the style
    // carries no TabTable difference at all; otherwise the table goes through the shared tab
    // manager, and the style holds what FindOrAddTable returns.
    void AddLevel(int32_t level, const std::vector<uint32_t>& stops)
    {
        auto style = std::make_unique<TStyle>(&styles);
        style->BuiltInType = TocLevelOneStyleType + level - 1;
        style->Name = "toc " + std::to_string(level);
        if (!stops.empty()) {
            TTabTable table;
            for (uint32_t stop : stops)
                table.Add(stop);
            style->ParDiffs[TParAttr::TabTable] = GetTabManager().FindOrAddTable(table);
        }
        styles.Add(std::move(style));
    }

    TStyleList styles;
};

TEST_F(TocStylesTest, StylesWithoutTabsClearRightAlignAndKeepTheLeader)
{
    AddLevel(1, {});
    AddLevel(2, {});
    TGenerateTOC_Options options;
    options.RightAligned = 1;
    options.Leader = 2;
    // Neither style has a tab table, so nothing aligns on the right and RightAligned is cleared.
    // The Leader of 2 is left as it was, since there is no stop to read it from.
    TakeTocLayoutFromStyles(styles, options);
    EXPECT_EQ(options.RightAligned, 0);
    EXPECT_EQ(options.Leader, 2);
    EXPECT_TRUE(HasTocLevelOneStyle(styles));
}

TEST_F(TocStylesTest, LeaderComesFromTheLastStopsAndIsMixedWhenTheyDiffer)
{
    // Only the last stop of each style counts. Level 1 starts with a left stop without leader, yet
    // its last stop is right aligned with hyphens like level 2's, so the result is right aligned
    // with the hyphen leader.
    AddLevel(1, { PackTabStop(720, taLeft, tlNone), PackTabStop(9000, taRight, tlHyphens) });
    AddLevel(2, { PackTabStop(9000, taRight, tlHyphens) });
    TGenerateTOC_Options options;
    options.RightAligned = 0;
    TakeTocLayoutFromStyles(styles, options);
    EXPECT_EQ(options.RightAligned, 1);
    EXPECT_EQ(options.Leader, tlHyphens);

    // A level without tabs: not every style aligns, the leader still comes from the others.
    AddLevel(3, { PackTabStop(9000, taRight, tlUnderline) });
    // Level 3's last stop has an underline leader that differs from the hyphens of the others. So
    // Leader becomes 255, the mixed value, while RightAligned stays 1.
    TakeTocLayoutFromStyles(styles, options);
    EXPECT_EQ(options.RightAligned, 1);
    EXPECT_EQ(options.Leader, 255);
}

TEST_F(TocStylesTest, ListWithoutContentsStylesHasNoLevelOne)
{
    // Both an empty list and a list holding only level 2 answer false: only the level one style
    // counts.
    EXPECT_FALSE(HasTocLevelOneStyle(styles));
    AddLevel(2, {});
    EXPECT_FALSE(HasTocLevelOneStyle(styles));
}

// --- Index -----------------------------------------------------------------------------------

TEST(TocIndexCoreTest, IndexInstructionFromTheDialogState)
{
    // Each case pairs a dialog state with the exact instruction text, so the switch order is fixed
    // as the cases show: \c before \r, \h before \e and \y, and \z always last.
    const struct
    {
        TIndexDialogState State;
        std::u16string Instruction;
    } cases[] {
        // "Auto" columns write no \c switch.
        { { .Columns = 0, .Language = 1033 }, u"INDEX \\z \"1033\"" },
        { { .Columns = 3, .Language = 1033 }, u"INDEX \\c \"3\" \\z \"1033\"" },
        // In a table the columns never reach the instruction.
        { { .ColumnsAllowed = false, .Columns = 3, .Language = 1031 }, u"INDEX \\z \"1031\"" },
        { { .RightAlign = true, .Leader = 1, .Language = 1033 },
          u"INDEX \\e \"\t\" \\y2 \\z \"1033\"" },
        { { .RightAlign = true, .Leader = 0, .Headings = true },
          u"INDEX \\h \"A\" \\e \"\t\" \\y1 \\z \"0\"" },
        // Run-in: " \r" and never the leader switches.
        { { .RunIn = true, .RightAlign = true, .Leader = 3, .Columns = 2, .Language = 1036 },
          u"INDEX \\c \"2\" \\r \\z \"1036\"" },
    };
    // \z is written even for the default language 0, as \z "0". The \y value follows the leader
    // code: Leader 0 writes \y1 and Leader 1 writes \y2.
    for (const auto& c : cases)
        EXPECT_EQ(BuildIndexInstruction(c.State), c.Instruction);
}

TEST(TocIndexCoreTest, IndexInstructionReadsBackIntoTheSameState)
{
    TIndexDialogState state { .RightAlign = true, .Leader = 3, .Columns = 2, .Language = 1036,
                              .Headings = true };
    // Building and then parsing with columns allowed must return every field that was set. RunIn
    // stays false because it was never set.
    const TIndexDialogState read = ParseIndexDialogState(BuildIndexInstruction(state), true);
    EXPECT_FALSE(read.RunIn);
    EXPECT_TRUE(read.RightAlign);
    EXPECT_EQ(read.Leader, 3);
    EXPECT_EQ(read.Columns, 2);
    EXPECT_EQ(read.Language, 1036);
    EXPECT_TRUE(read.Headings);
    // Where columns are not allowed the edit shows "Auto".
    EXPECT_EQ(ParseIndexDialogState(u"INDEX \\c \"2\"", false).Columns, 0);

    // A run-in index disables both right align and leader. An indented one without right align
    // still offers right align, but not the leader, which needs right alignment.
    const TIndexDialogState runIn = ParseIndexDialogState(u"INDEX \\r \\z \"1033\"", true);
    EXPECT_TRUE(runIn.RunIn);
    EXPECT_FALSE(runIn.RightAlignEnabled());
    EXPECT_FALSE(runIn.LeaderEnabled());
    TIndexDialogState indented;
    indented.RightAlign = false;
    EXPECT_TRUE(indented.RightAlignEnabled());
    EXPECT_FALSE(indented.LeaderEnabled());
}

TEST(TocIndexCoreTest, LeaderItemsCarryTheirCodes)
{
    // IndexLeaderCodes maps list items to leader codes and IndexLeaderItem maps back, so each of
    // the four items must round trip. A code missing from the table, such as 77, falls back to
    // item 0.
    for (int32_t item = 0; item < 4; ++item)
        EXPECT_EQ(IndexLeaderItem(IndexLeaderCodes[static_cast<size_t>(item)]), item);
    EXPECT_EQ(IndexLeaderItem(3), 1); // underline is the second item
    EXPECT_EQ(IndexLeaderItem(77), 0);
}

TEST(TocIndexCoreTest, ColumnsEditReadsAndShowsAuto)
{
    int32_t value = 5;
    // The edit accepts auto in any case and with blanks around it, storing 0, but refuses a longer
    // word that merely starts with auto. FormatAutoColumns takes over only for 0, returning true
    // with the text Auto; other counts return false.
    EXPECT_TRUE(ParseAutoColumns(u" aUTo ", value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(ParseAutoColumns(u"Automatic", value));
    std::u16string text;
    EXPECT_TRUE(FormatAutoColumns(0, text));
    EXPECT_EQ(text, u"Auto");
    EXPECT_FALSE(FormatAutoColumns(2, text));
}

} // namespace

namespace {

// Reads the main story back as one string, with each paragraph followed by '|'. Every paragraph
// but the last is read one character short, so its final character is left out. std::max keeps the
// range at zero where the length would give -1.
std::string DocumentText(TDoc& doc)
{
    std::string text;
    for (int32_t p = 0; p <= doc.StoryLast(siMainText); ++p) {
        const bool last = p == doc.StoryLast(siMainText);
        const int32_t length = std::max(0, doc.Par(p)->Length() - (last ? 0 : 1));
        const TTextRange range { TTextPosition { p, 0 }, TTextPosition { p, length } };
        text += WideToUtf8(doc.GetRangeHeadTextW(range, 0)) + "|";
    }
    return text;
}

TEST(TocIndexPreviewTest, ContentsPreviewShowsTitleAndTheChosenLevels)
{
    TGenerateTOC_Options options;
    options.Levels = 2;
    options.Title = u"Contents";
    std::unique_ptr<TDoc> doc = MakeTocPreviewDocument(options, {}, 300, 400);
    ASSERT_NE(doc, nullptr);
    const std::string text = DocumentText(*doc);
    // rfind from position 0 can only match at the start, so this checks a prefix: the title, then
    // the two chosen levels as entries with a tab and page number 1. Heading 3 never appears as an
    // entry, yet every heading paragraph, down to Heading 9, still follows the contents.
    EXPECT_EQ(text.rfind("Contents|Heading 1\t1|Heading 2\t1|", 0), 0u) << text;
    EXPECT_EQ(text.find("Heading 3\t"), std::string::npos) << text;
    EXPECT_NE(text.find("|Heading 9|"), std::string::npos) << text;
    EXPECT_GE(doc->PageCount(), 1);
    EXPECT_NE(doc->Styles->IndexOfType(TocTitleStyleType), -1);
    // Each heading paragraph stands in its heading style; the text before them is Normal.
    const int32_t last = doc->StoryLast(siMainText);
    // The nine heading paragraphs are the last nine of the story: level 1 is at last - 8 and level
    // 9 at last. So last - 9 is the paragraph just before them.
    for (int32_t level = 1; level <= 9; ++level)
        EXPECT_EQ((*doc->Styles)[doc->Par(last - 9 + level)->Format[TParAttr::Style]].BuiltInType, level);
    EXPECT_EQ((*doc->Styles)[doc->Par(last - 9)->Format[TParAttr::Style]].BuiltInType, 0);
}

TEST(TocIndexPreviewTest, IndexPreviewKeepsOnlyTheIndexOfTheSampleEntries)
{
    TIndexDialogState state;
    state.Language = 1033;
    // With no source document the sample entries are used. Their surrounding body text, such as
    // the word orchard and any full stop, must be gone, leaving only the index entries.
    std::unique_ptr<TDoc> doc = MakeIndexPreviewDocument(nullptr, BuildIndexInstruction(state), 2, 300);
    ASSERT_NE(doc, nullptr);
    const std::string text = DocumentText(*doc);
    EXPECT_EQ(text.find("orchard"), std::string::npos) << text;
    EXPECT_NE(text.find("Apples"), std::string::npos) << text;
    EXPECT_NE(text.find("Citrus fruits"), std::string::npos) << text;
    EXPECT_NE(text.find("Walnuts"), std::string::npos) << text;
    EXPECT_EQ(text.find('.'), std::string::npos) << text;
    // The index stands in a section of two columns of its own.
    EXPECT_TRUE(std::any_of(doc->Sections.begin(), doc->Sections.end(),
                            [](const auto& section) { return section->Format.ColumnCount == 2; }));
    // The first section keeps the preview page height, whichever section holds the index.
    EXPECT_EQ(doc->Sections.front()->PageParams[TPageParams::ppHeight], IndexPreviewPageHeight);
}

TEST(TocIndexPreviewTest, TemplatesLeaveTheDocumentListOnEveryPath)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const size_t before = dispatcher.Documents.size();
    TDoc first(TDocVisibility::Hidden);
    TDoc second(TDocVisibility::Hidden);
    try {
        // The null entry is skipped and the document listed twice is added once, so four entries
        // add two documents. The guard's destructor removes them when the throw unwinds the scope,
        // and the checks after the catch confirm it.
        const TTemplatesInDocumentList added({ &first, nullptr, &second, &first });
        EXPECT_EQ(dispatcher.Documents.size(), before + 2);
        EXPECT_GE(dispatcher.IndexOf(&second), 0);
        throw std::runtime_error("preview failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(dispatcher.Documents.size(), before);
    EXPECT_EQ(dispatcher.IndexOf(&first), -1);
}

} // namespace
