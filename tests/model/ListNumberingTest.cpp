/*
 * Tests list renumbering on a small document. The fixture builds decimal lists, appends paragraphs
 * to the main text or to other stories, calls RenumberLists, and reads back the label paragraph
 * each list paragraph gets. The cases cover level restarts and continuation, single-level lists,
 * numbering types and legal levels, stories sharing one count, emptied and reused labels, label
 * emphasis, number alignment against a hanging indent, picture bullet scaling, and the level
 * preview text. Several tests then call ReformatParagraph to see how the label affects the
 * paragraph's own lines.
 */
#include "layout/DeviceScaling.h"
#include "layout/Line.h"
#include "layout/LineQueries.h"
#include "layout/ParagraphLayout.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "support/LevelTextTemplate.h"
#include "support/ParagraphBuilder.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The characters a label paragraph shows: Unicode tags as their unit, a tab as "\t",
// a picture as "#", text bytes as they are.
std::string LabelText(const TPar& paragraph)
{
    // A paragraph without a label yields "", the same as an empty label, so tests that need the
    // difference check ListLabel directly.
    const TPar* label = paragraph.ListLabel.get();
    std::string text;
    if (!label)
        return text;
    for (const TStreamItem& item : TStreamItems(*label)) {
        if (item.IsRun()) {
            // Runs are copied byte for byte. Tag kinds other than the three handled below add
            // nothing to the text.
            text.append(reinterpret_cast<const char*>(item.Bytes), item.Length);
            continue;
        }
        const TParTag& tag = item.Tag;
        if (tag.Kind == tkUnicodeChar)
            text.push_back(static_cast<char>(tag.Value));
        else if (tag.Kind == tkSpecialChar && tag.Value == ccTab)
            text.push_back('\t');
        else if (tag.Kind == tkPicture)
            text.push_back('#');
    }
    return text;
}

class ListNumberingTest : public testing::Test
{
protected:
    ListNumberingTest()
    {
        // Units() depends on this resolution. The first paragraph needs a format because Add
        // reuses it instead of making a new one.
        doc.BaseResolution = 96;
        doc.Par(0)->Format = DefaultParFormat();
    }

    // A decimal list whose level n shows "n.n+1..." up to its own number, no follower.
    TAutoList& AddList(bool singleLevel)
    {
        // Each level's text names every level up to its own, e.g. level 2 gets "0.1.2". ListTable
        // takes ownership, and the returned reference still points at the same list object after
        // the move.
        auto list = std::make_unique<TAutoList>();
        list->SingleLevel = singleLevel ? 1 : 0;
        std::string text;
        for (int32_t level = 0; level < ListLevelCount; ++level) {
            text += (level ? "." : "") + std::to_string(level);
            list->Levels[static_cast<size_t>(level)].LevelText = LevelTextTemplate(text);
            list->Levels[static_cast<size_t>(level)].Follow = lfNothing;
        }
        TAutoList& added = *list;
        doc.ListTable.Add(std::move(list));
        return added;
    }

    // Appends a paragraph to a story; the first call fills the document's own first
    // paragraph.
    TPar& Add(int32_t story, const TAutoList* list, int32_t level, std::string_view text = "item")
    {
        TPar* paragraph = nullptr;
        if (!m_firstUsed && story == siMainText) {
            paragraph = doc.Par(0);
            m_firstUsed = true;
        } else {
            paragraph = NewParagraph(&doc);
            paragraph->Format = DefaultParFormat();
            // Paragraphs are stored story after story. The sum of the counts up to and including
            // this story is the index just past its last paragraph, so the new paragraph ends the
            // story. For example, counts {3, 2} put a story-1 paragraph at index 5.
            int32_t at = 0;
            for (int32_t s = 0; s <= story; ++s)
                at += doc.StoryCounts[static_cast<size_t>(s)];
            doc.Paragraphs.insert(doc.Paragraphs.begin() + at, paragraph);
            ++doc.StoryCounts[static_cast<size_t>(story)];
        }
        TParagraphBuilder(*paragraph).Text(text).End();
        // List id 0 marks a paragraph outside any list.
        paragraph->Format[TParAttr::List] = list ? list->Id : 0;
        paragraph->Format[TParAttr::ListLevel] = level;
        return *paragraph;
    }

    std::vector<std::string> Renumber()
    {
        // RenumberLists clears this flag, as the first test checks, so each call sets it again.
        doc.SetFlag(dfRenumberLists, true);
        doc.RenumberLists();
        std::vector<std::string> labels;
        for (const TPar* paragraph : doc.Paragraphs)
            labels.push_back(LabelText(*paragraph));
        return labels;
    }

    int32_t Units(int32_t twips) const
    {
        // Converts twips to the layout pixels that line boundaries are measured in.
        return doc.TwipsToLayoutPixels(ToLayoutUnitsH(twips, &doc));
    }

    TDoc doc;

private:
    bool m_firstUsed { false };
};

using Labels = std::vector<std::string>;

TEST_F(ListNumberingTest, SingleLevelListNumbersEveryLevelAlike)
{
    TAutoList& list = AddList(true);
    list.Levels[0].LevelText = LevelTextTemplate("0.");
    list.Levels[0].Follow = lfTab;
    Add(siMainText, &list, 0);
    Add(siMainText, &list, 3);
    Add(siMainText, &list, 5);
    // Levels 3 and 5 are numbered as level 0, using level 0's text and tab, and the paragraph
    // records 0 as its level in effect.
    EXPECT_EQ(Renumber(), (Labels { "1.\t", "2.\t", "3.\t" }));
    EXPECT_EQ(doc.Par(2)->ListLevelInEffect, 0);
    EXPECT_FALSE(doc.Flag(dfRenumberLists));
}

TEST_F(ListNumberingTest, DeeperLevelsRestartUnlessTheyContinue)
{
    const struct
    {
        uint8_t Continue;
        Labels Expected;
    } cases[] = {
        { 0, { "1", "1.1", "1.2", "2", "2.1" } },
        { 1, { "1", "1.1", "1.2", "2", "2.3" } },
    };
    // With Continue off, the level-1 item after the second top item restarts at 2.1. With it on,
    // that item carries on from 1.2 to 2.3.
    TAutoList& list = AddList(false);
    for (const int32_t level : { 0, 1, 1, 0, 1 })
        Add(siMainText, &list, level);
    for (const auto& c : cases) {
        list.Levels[1].Continue = c.Continue;
        EXPECT_EQ(Renumber(), c.Expected) << int { c.Continue };
    }
}

TEST_F(ListNumberingTest, ListStartingDeeperCountsItsFirstItem)
{
    TAutoList& list = AddList(false);
    Add(siMainText, &list, 1);
    Add(siMainText, &list, 0);
    // The leading level-1 item counts as if a first level-0 item stood before it, so the later
    // top-level item is numbered 2.
    EXPECT_EQ(Renumber(), (Labels { "1.1", "2" }));
}

// A level whose text does not show its own number still counts, so that the levels
// below show the right number from the first renumbering on.
TEST_F(ListNumberingTest, HiddenOwnNumberStillCounts)
{
    TAutoList& list = AddList(false);
    list.Levels[0].LevelText = u"Part";
    for (const int32_t level : { 0, 1, 0, 1 })
        Add(siMainText, &list, level);
    // The hidden level-0 count still advances, so the second level-1 item shows 2.1.
    EXPECT_EQ(Renumber(), (Labels { "Part", "1.1", "Part", "2.1" }));
}

TEST_F(ListNumberingTest, NumberingTypesAndLegalLevels)
{
    const struct
    {
        int32_t Type;
        int32_t Start;
        uint8_t Legal;
        std::string Expected;
    } cases[] = {
        { 22, 7, 0, "07" }, { 22, 12, 0, "12" }, { 3, 27, 0, "AA" },
        { 4, 2, 0, "b" },   { 2, 4, 0, "iv" },   { 10, 5, 0, "" },
        { 255, 5, 0, "" },  { 1, 3, 1, "3" },    { 22, 3, 1, "03" },
    };
    // Read from the expected text: types 10 and 255 give no number. With Legal set, type 1 shows 3
    // in decimal while type 22 keeps its two-digit form "03".
    TAutoList& list = AddList(true);
    Add(siMainText, &list, 0);
    for (const auto& c : cases) {
        list.Levels[0].NumberingType = c.Type;
        list.Levels[0].StartNumber = c.Start;
        list.Levels[0].Legal = c.Legal;
        EXPECT_EQ(Renumber(), (Labels { c.Expected })) << c.Type << " " << c.Start;
    }
}

TEST_F(ListNumberingTest, LegalLevelShowsOuterNumbersInDecimal)
{
    TAutoList& list = AddList(false);
    list.Levels[0].NumberingType = 1; // upper-case Roman
    Add(siMainText, &list, 0);
    Add(siMainText, &list, 0);
    Add(siMainText, &list, 1);
    EXPECT_EQ(Renumber(), (Labels { "I", "II", "II.1" }));
    list.Levels[1].Legal = 1;
    // Legal on level 1 turns the outer Roman II into 2 inside level 1's label only; level 0's own
    // labels stay Roman.
    EXPECT_EQ(Renumber(), (Labels { "I", "II", "2.1" }));
}

TEST_F(ListNumberingTest, EmptyTextWithoutFollowerShowsNoLabel)
{
    TAutoList& list = AddList(true);
    list.Levels[0].LevelText.clear();
    TPar& paragraph = Add(siMainText, &list, 0);
    // The label exists but holds no characters and an empty stream, and the laid-out first line
    // does not show it.
    EXPECT_EQ(Renumber(), (Labels { "" }));
    ASSERT_NE(paragraph.ListLabel, nullptr);
    EXPECT_EQ(paragraph.ListLabel->Length(), 0);
    EXPECT_EQ(paragraph.ListLabel->Stream.Size(), 0);

    ReformatParagraph(paragraph, TRelayout::Yes, 9000);
    ASSERT_FALSE(paragraph.Lines.empty());
    EXPECT_FALSE(LineShowsListLabel(*paragraph.Lines.front()));

    list.Levels[0].Follow = lfTab; // an empty text keeps its follower
    EXPECT_EQ(Renumber(), (Labels { "\t" }));
}

TEST_F(ListNumberingTest, FootnotesContinueTheMainTextCount)
{
    TAutoList& list = AddList(true);
    Add(siMainText, &list, 0);
    Add(siMainText, nullptr, 0);
    Add(siMainText, &list, 0);
    Add(siFootnotes, &list, 0);
    Add(siHeadersFooters, &list, 0);
    EXPECT_EQ(Renumber(), (Labels { "1", "", "2", "3", "4" }));
}

TEST_F(ListNumberingTest, LabelOfAParagraphLeavingItsListIsEmptied)
{
    TAutoList& list = AddList(true);
    Add(siMainText, &list, 0);
    TPar& second = Add(siMainText, &list, 0);
    ASSERT_EQ(Renumber(), (Labels { "1", "2" }));
    ReformatParagraph(second, TRelayout::Yes, 9000);
    // The paragraph is laid out and pending post actions are cleared first, so the checks below
    // see only what renumbering itself does.
    doc.GetPostActions().Reset();

    second.Format[TParAttr::List] = 0;
    EXPECT_EQ(Renumber(), (Labels { "1", "" }));
    // The label object is kept but emptied, the paragraph's lines are discarded, and relayout is
    // requested from paragraph 1, the one that left the list.
    ASSERT_NE(second.ListLabel, nullptr);
    EXPECT_EQ(second.ListLabel->Length(), 0);
    EXPECT_TRUE(second.Lines.empty()) << "laid out again without its label";
    EXPECT_EQ(doc.GetPostActions().RelayoutFrom, 1);

    // A list id that names nothing (a damaged file) counts as no list.
    second.Format[TParAttr::List] = 99;
    EXPECT_EQ(Renumber(), (Labels { "1", "" }));
}

// An unchanged label is kept with its lines: renumbering after every operation must
// not re-lay out and re-paginate the document each time.
TEST_F(ListNumberingTest, UnchangedLabelsAreKept)
{
    TAutoList& list = AddList(true);
    list.Levels[0].LevelText = LevelTextTemplate("(0)");
    list.Levels[0].Follow = lfTab;
    list.Levels[0].CharFormat[TCharAttr::Bold] = 1;
    TPar& paragraph = Add(siMainText, &list, 0);
    Renumber();
    ReformatParagraph(paragraph, TRelayout::Yes, 9000);
    // The label line's address is recorded to show that this same line survives the second
    // renumbering.
    const TLine* labelLine = paragraph.ListLabel->Lines.front();
    doc.GetPostActions().Reset();

    Renumber();
    // NoParagraph means renumbering asked for no relayout.
    EXPECT_EQ(doc.GetPostActions().RelayoutFrom, NoParagraph);
    ASSERT_FALSE(paragraph.Lines.empty());
    EXPECT_EQ(paragraph.ListLabel->Lines.front(), labelLine);
}

TEST_F(ListNumberingTest, BulletLabelLeavesTheTextEmphasisOff)
{
    TAutoList& list = AddList(true);
    TPar& paragraph = Add(siMainText, &list, 0);
    TParagraphBuilder(paragraph)
        .Attr(TCharAttr::Bold, 1)
        .Attr(TCharAttr::Underline, 1)
        .Text("bold")
        .End();
    // Looks through the label stream for any tag of the attribute's kind with a nonzero value.
    const auto labelHas = [&](TCharAttr attr) {
        bool found = false;
        const TPar& label = *paragraph.ListLabel;
        for (const TStreamItem& item : TStreamItems(label)) {
            if (!item.IsTag())
                continue;
            const TParTag& tag = item.Tag;
            found |= tag.Kind == static_cast<uint8_t>(attr) && tag.Value != 0;
        }
        return found;
    };

    Renumber();
    // The label takes the paragraph text's bold but not its underline. After switching to type 23
    // with a "*" text, bold is dropped as well.
    EXPECT_TRUE(labelHas(TCharAttr::Bold));
    EXPECT_FALSE(labelHas(TCharAttr::Underline));

    list.Levels[0].NumberingType = 23;
    list.Levels[0].LevelText = u"*";
    EXPECT_EQ(Renumber(), (Labels { "*" }));
    EXPECT_FALSE(labelHas(TCharAttr::Bold));
}

TEST_F(ListNumberingTest, AlignedNumbersEndWhereTheLabelStands)
{
    // Hanging indent: the label stands at 360 twips, the text starts at 720.
    const struct
    {
        int32_t Alignment;
        uint8_t Follow;
        int32_t TextStart; // twips
    } cases[] = {
        { 0, lfTab, 720 },
        { 2, lfTab, 720 },
        { 1, lfTab, 720 },
        { 2, lfSpace, 360 },
    };
    // Alignment 0 starts the number at 360 twips, 2 ends it there, and 1 centres it on 360. After
    // a tab the text starts at 720, while the right-aligned number with a space follower expects
    // 360.
    TAutoList& list = AddList(true);
    list.Levels[0].LevelText = LevelTextTemplate("0.");
    list.Levels[0].StartNumber = 10;
    TPar& paragraph = Add(siMainText, &list, 0, "text");
    paragraph.Format[TParAttr::LeftIndent] = 720;
    paragraph.Format[TParAttr::FirstIndent] = -360;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Alignment * 10 + c.Follow);
        list.Levels[0].NumberAlignment = c.Alignment;
        list.Levels[0].Follow = c.Follow;
        Renumber();
        const TPar& label = *paragraph.ListLabel;
        ASSERT_EQ(label.Lines.size(), 1u);
        const TLine& line = *label.Lines.front();
        // With a tab follower the tab is the line's last item, so the number ends at the boundary
        // before it; otherwise the line's end is used.
        const int32_t numberEnd = line.Boundary(c.Follow == lfTab ? line.Count - 1 : line.Count);
        const int32_t width = numberEnd - line.Boundary(0);
        EXPECT_GT(width, 0);
        switch (c.Alignment) {
        case 2:
            // The shift equals the full number width when right-aligned and half of it when
            // centred, which is what puts the number's end or centre at 360 twips.
            EXPECT_EQ(label.LabelShift, width);
            EXPECT_EQ(numberEnd, Units(360));
            break;
        case 1:
            EXPECT_EQ(label.LabelShift, width / 2);
            EXPECT_NEAR(line.Boundary(0) + numberEnd, 2 * Units(360), 1);
            break;
        default:
            EXPECT_EQ(label.LabelShift, 0);
            EXPECT_EQ(line.Boundary(0), Units(360));
        }

        ReformatParagraph(paragraph, TRelayout::Yes, 9000);
        ASSERT_FALSE(paragraph.Lines.empty());
        // The centred number's tab is measured from twips, so it may round by a pixel.
        EXPECT_NEAR(paragraph.Lines.front()->Boundary(0), Units(c.TextStart),
                    c.Alignment == 1 ? 8 : 0);
    }
}

TEST_F(ListNumberingTest, PictureBulletScalesToTheLabelFont)
{
    // The label font is 12 pt (16 layout pixels at 96 dpi).
    const struct
    {
        int32_t HeightTwips;
        int32_t Scale;
    } cases[] = { { 240, 85 }, { 480, 43 }, { 0, 100 } };
    // Doubling the picture's height roughly halves the scale, from 85 to 43, and a zero height
    // leaves the scale at 100.
    TAutoList& list = AddList(true);
    list.Levels[0].NumberingType = 23;
    list.Levels[0].Follow = lfTab;
    auto object = std::make_unique<TDocObject>(&doc);
    TDocObject& picture = *object;
    picture.Format.Width = 240;
    doc.ObjectTable.Add(std::move(object));
    list.Levels[0].PictureBullet = &picture;
    TPar& paragraph = Add(siMainText, &list, 0);
    for (const auto& c : cases) {
        picture.Format.Height = c.HeightTwips;
        EXPECT_EQ(Renumber(), (Labels { "#\t" })) << c.HeightTwips;
        EXPECT_EQ(paragraph.ListLabel->LabelPictureScale, c.Scale) << c.HeightTwips;
    }
}

TEST_F(ListNumberingTest, PreviewTextOfALevel)
{
    TAutoList& nine = AddList(false);
    nine.Levels[0].StartNumber = 3;
    nine.Levels[1].StartNumber = 2;
    nine.Levels[1].NumberingType = 4;
    TAutoList& single = AddList(true);
    single.Levels[0].LevelText = LevelTextTemplate("(0)");
    Add(siMainText, nullptr, 0);

    std::u16string text;
    std::vector<std::pair<std::u16string, int32_t>> parts;
    // Level 0 starts at 3 and level 1 at 2 in type 4, giving "3.b". The parts pair each number
    // with its level, innermost first.
    doc.BuildListLevelText(nine, 1, text, &parts);
    EXPECT_EQ(text, u"3.b");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], (std::pair<std::u16string, int32_t> { u"b", 1 }));
    EXPECT_EQ(parts[1], (std::pair<std::u16string, int32_t> { u"3", 0 }));

    nine.Levels[1].Legal = 1;
    doc.BuildListLevelText(nine, 1, text, nullptr);
    // With Legal on level 1, its own number also turns decimal, giving "3.2".
    EXPECT_EQ(text, u"3.2");

    // The single-level list builds level 2 from level 0's "(0)" text.
    doc.BuildListLevelText(single, 2, text, nullptr);
    EXPECT_EQ(text, u"(3)");
}

} // namespace
