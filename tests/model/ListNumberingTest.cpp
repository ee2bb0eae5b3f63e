#include "foundation/Options.h"
#include "io/ListGallery.h"
#include "layout/DeviceScaling.h"
#include "layout/Line.h"
#include "layout/LineQueries.h"
#include "layout/ParagraphLayout.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "support/ParagraphBuilder.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Level texts spell placeholders as digits: "0.1" is placeholder 0, ".", placeholder 1.
std::u16string Template(std::string_view text)
{
    std::u16string result;
    for (const char c : text)
        result.push_back(c >= '0' && c <= '8' ? static_cast<char16_t>(c - '0')
                                              : static_cast<char16_t>(c));
    return result;
}

// The characters a label paragraph shows: Unicode tags as their unit, a tab as "\t",
// a picture as "#", text bytes as they are.
std::string LabelText(const TPar& paragraph)
{
    const TPar* label = paragraph.ListLabel.get();
    std::string text;
    if (!label)
        return text;
    for (const TStreamItem& item : TStreamItems(*label)) {
        if (item.IsRun()) {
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
        doc.BaseResolution = 96;
        doc.Par(0)->Format = DefaultParFormat();
    }

    // A decimal list whose level n shows "n.n+1..." up to its own number, no follower.
    TAutoList& AddList(bool singleLevel)
    {
        auto list = std::make_unique<TAutoList>();
        list->SingleLevel = singleLevel ? 1 : 0;
        std::string text;
        for (int32_t level = 0; level < ListLevelCount; ++level) {
            text += (level ? "." : "") + std::to_string(level);
            list->Levels[static_cast<size_t>(level)].LevelText = Template(text);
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
            int32_t at = 0;
            for (int32_t s = 0; s <= story; ++s)
                at += doc.StoryCounts[static_cast<size_t>(s)];
            doc.Paragraphs.insert(doc.Paragraphs.begin() + at, paragraph);
            ++doc.StoryCounts[static_cast<size_t>(story)];
        }
        TParagraphBuilder(*paragraph).Text(text).End();
        paragraph->Format[TParAttr::List] = list ? list->Id : 0;
        paragraph->Format[TParAttr::ListLevel] = level;
        return *paragraph;
    }

    std::vector<std::string> Renumber()
    {
        doc.SetFlag(dfRenumberLists, true);
        doc.RenumberLists();
        std::vector<std::string> labels;
        for (const TPar* paragraph : doc.Paragraphs)
            labels.push_back(LabelText(*paragraph));
        return labels;
    }

    int32_t Units(int32_t twips) const
    {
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
    list.Levels[0].LevelText = Template("0.");
    list.Levels[0].Follow = lfTab;
    Add(siMainText, &list, 0);
    Add(siMainText, &list, 3);
    Add(siMainText, &list, 5);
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
    EXPECT_EQ(Renumber(), (Labels { "I", "II", "2.1" }));
}

TEST_F(ListNumberingTest, EmptyTextWithoutFollowerShowsNoLabel)
{
    TAutoList& list = AddList(true);
    list.Levels[0].LevelText.clear();
    TPar& paragraph = Add(siMainText, &list, 0);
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
    doc.GetPostActions().Reset();

    second.Format[TParAttr::List] = 0;
    EXPECT_EQ(Renumber(), (Labels { "1", "" }));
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
    list.Levels[0].LevelText = Template("(0)");
    list.Levels[0].Follow = lfTab;
    list.Levels[0].CharFormat[TCharAttr::Bold] = 1;
    TPar& paragraph = Add(siMainText, &list, 0);
    Renumber();
    ReformatParagraph(paragraph, TRelayout::Yes, 9000);
    const TLine* labelLine = paragraph.ListLabel->Lines.front();
    doc.GetPostActions().Reset();

    Renumber();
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
    TAutoList& list = AddList(true);
    list.Levels[0].LevelText = Template("0.");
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
        const int32_t numberEnd = line.Boundary(c.Follow == lfTab ? line.Count - 1 : line.Count);
        const int32_t width = numberEnd - line.Boundary(0);
        EXPECT_GT(width, 0);
        switch (c.Alignment) {
        case 2:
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
    single.Levels[0].LevelText = Template("(0)");
    Add(siMainText, nullptr, 0);

    std::u16string text;
    std::vector<std::pair<std::u16string, int32_t>> parts;
    doc.BuildListLevelText(nine, 1, text, &parts);
    EXPECT_EQ(text, u"3.b");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], (std::pair<std::u16string, int32_t> { u"b", 1 }));
    EXPECT_EQ(parts[1], (std::pair<std::u16string, int32_t> { u"3", 0 }));

    nine.Levels[1].Legal = 1;
    doc.BuildListLevelText(nine, 1, text, nullptr);
    EXPECT_EQ(text, u"3.2");

    doc.BuildListLevelText(single, 2, text, nullptr);
    EXPECT_EQ(text, u"(3)");
}

TEST(ListGallery, ResourceIsAnRtfListTableOfSimpleAndOutlineLists)
{
    const std::span<const uint8_t> bytes = GetListGalleryResource();
    const std::string text(bytes.begin(), bytes.end());
    ASSERT_EQ(text.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(text.find("{\\*\\listtable"), std::string::npos);
    EXPECT_NE(text.find("{\\*\\listoverridetable"), std::string::npos);

    int32_t lists = 0;
    for (size_t at = text.find("{\\list\\"); at != std::string::npos;
         at = text.find("{\\list\\", at + 1)) {
        const size_t end = text.find("\\listid", at);
        ASSERT_NE(end, std::string::npos);
        const bool simple = text.substr(at, end - at).find("\\listsimple1") != std::string::npos;
        int32_t levels = 0;
        for (size_t level = text.find("{\\listlevel", at); level < end;
             level = text.find("{\\listlevel", level + 1))
            ++levels;
        EXPECT_EQ(levels, simple ? 1 : ListLevelCount) << "list " << lists;
        ++lists;
    }
    EXPECT_EQ(lists, 20);
}

// The lists of a stored gallery, as rich text: a one-level bulleted and numbered list and
// a nine-level outline list (when asked for).
std::string StoredGallery(bool withOutline)
{
    std::string levels;
    for (int32_t level = 0; level < ListLevelCount; ++level)
        levels += "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'0" +
                  std::to_string(level) + ".;}{\\levelnumbers\\'01;}\\fi-360\\li" +
                  std::to_string(720 + 360 * level) + "}";
    std::string text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\listtable"
                       "{\\list\\listsimple1{\\listlevel\\levelnfc23{\\leveltext\\'01-;}"
                       "{\\levelnumbers;}\\f0\\fi-360\\li720}\\listid1}"
                       "{\\list\\listsimple1{\\listlevel\\levelnfc4{\\leveltext\\'02\\'00);}"
                       "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid2}";
    if (withOutline)
        text += "{\\list\\listhybrid" + levels + "\\listid3}";
    text += "}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}"
            "{\\listoverride\\listid2\\ls2}";
    if (withOutline)
        text += "{\\listoverride\\listid3\\ls3}";
    return text + "}}";
}

TEST(ListGallery, BuiltInGalleryHoldsEachKindInGalleryOrder)
{
    TInternalOptions& options = GetOptions().Internal;
    const TInternalOptions saved = options;
    options.Flags |= TInternalOptions::ifListGalleryModified;
    TListGallery gallery;
    gallery.Load("");
    ASSERT_TRUE(gallery.IsLoaded());
    EXPECT_EQ(gallery.Count(0), 8);
    EXPECT_EQ(gallery.Count(1), 7);
    EXPECT_EQ(gallery.Count(2), 5);
    EXPECT_EQ(gallery.List(3, 0), nullptr);
    EXPECT_EQ(gallery.List(0, 8), nullptr);
    EXPECT_EQ(options.Flags & TInternalOptions::ifListGalleryModified, 0u);

    const TAutoList& bullet = *gallery.List(0, 0);
    EXPECT_EQ(bullet.SingleLevel, 1);
    EXPECT_EQ(bullet.Levels[0].NumberingType, FirstBulletType);
    EXPECT_EQ(bullet.Levels[0].LevelText, u"\u2022");
    EXPECT_EQ(bullet.Levels[0].ParFormat[TParAttr::FirstIndent], -360);
    EXPECT_EQ(bullet.Levels[0].ParFormat[TParAttr::LeftIndent], 720);
    const TAutoList& number = *gallery.List(1, 0);
    EXPECT_EQ(number.Levels[0].NumberingType, 0);
    EXPECT_EQ(number.Levels[0].LevelText, Template("0."));
    // Roman numbers stand right-aligned before their text.
    EXPECT_EQ(gallery.List(1, 2)->Levels[0].NumberingType, 1);
    EXPECT_EQ(gallery.List(1, 2)->Levels[0].NumberAlignment, 2);
    const TAutoList& outline = *gallery.List(2, 1);
    EXPECT_EQ(outline.SingleLevel, 0);
    EXPECT_EQ(outline.Levels[2].LevelText, Template("0.1.2."));
    EXPECT_EQ(outline.Levels[8].ParFormat[TParAttr::LeftIndent], 4320);
    EXPECT_TRUE(gallery.List(2, 2)->AllLevelsBullets());
    options = saved;
}

TEST(ListGallery, StoredGalleryIsTakenUnlessItCannotServeEveryKind)
{
    constexpr int32_t Unchecked = -1;
    struct TCase
    {
        const char* Name;
        std::string Stored;
        bool UseDefaults;
        std::array<int32_t, 3> Counts;
        // The default indexes afterwards, from 3, 50 and 2.
        std::array<int32_t, 3> Defaults;
    };
    const TCase cases[] = {
        // A default beyond its kind's lists becomes the first list.
        { "stored", StoredGallery(true), false, { 1, 1, 1 }, { 0, 0, 0 } },
        { "defaults asked for", StoredGallery(true), true, { 8, 7, 5 }, { 3, 0, 2 } },
        // A gallery that lacks a kind is replaced, and every default starts again.
        { "no outline list", StoredGallery(false), false, { 8, 7, 5 }, { 0, 0, 0 } },
        { "unreadable", "{\\rtf1 {\\*\\listtable {\\list", false, { 8, 7, 5 },
          { Unchecked, 0, Unchecked } },
        { "not rich text", std::string(300, '\xff'), false, { 8, 7, 5 },
          { Unchecked, 0, Unchecked } },
    };
    TInternalOptions& options = GetOptions().Internal;
    const TInternalOptions saved = options;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        options.DefaultBulletedList = 3;
        options.DefaultNumberedList = 50;
        options.DefaultOutlineList = 2;
        TListGallery gallery;
        gallery.Load(c.Stored, c.UseDefaults);
        const std::array<int32_t, 3> defaults { options.DefaultBulletedList,
                                                options.DefaultNumberedList,
                                                options.DefaultOutlineList };
        for (size_t kind = 0; kind < 3; ++kind) {
            EXPECT_EQ(gallery.Count(static_cast<int32_t>(kind)), c.Counts[kind]) << kind;
            if (c.Defaults[kind] != Unchecked) {
                EXPECT_EQ(defaults[kind], c.Defaults[kind]) << kind;
            }
        }
        // Loaded once: a second load keeps what is there.
        gallery.Load("");
        EXPECT_EQ(gallery.Count(0), c.Counts[0]);
    }
    options = saved;
}

TEST(ListGallery, GivesTheFirstNineLevelListOfTheAskedKind)
{
    for (const bool bullets : { true, false }) {
        const std::unique_ptr<TAutoList> list = GetGalleryListFormat(bullets);
        ASSERT_NE(list, nullptr) << bullets;
        EXPECT_EQ(list->SingleLevel, 0);
        for (int32_t level = 0; level < ListLevelCount; ++level) {
            EXPECT_EQ(list->LevelIsBullet(level), bullets) << level;
            EXPECT_EQ(list->Levels[static_cast<size_t>(level)].PictureBullet, nullptr);
            EXPECT_FALSE(list->Levels[static_cast<size_t>(level)].LevelText.empty()) << level;
        }
    }
}

} // namespace
