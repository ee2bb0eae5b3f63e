/*
 * These tests read ODT lists into the document's numbered lists. They cover how list styles and
 * their level styles become list levels, with numbering type, level text, start number, label
 * format, indents, alignment, follower and picture bullets. They also cover how text:list elements
 * put their paragraphs into lists through style names, continue-numbering, continue-list ids,
 * nesting and headers. Helpers build packages whose content.xml holds automatic styles and body
 * and whose styles.xml holds common styles. Each paragraph's list is then looked up through its
 * List paragraph attribute, with 0 meaning no list. Every test opens its own hidden document, with
 * user folders isolated by the fixture.
 */
#include "OdtTestPackage.h"
#include "ReadParagraphs.h"
#include "foundation/CodePages.h"
#include "foundation/LongArrays.h"
#include "foundation/MulDiv.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "support/IsolatedUserFolders.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A package whose content.xml holds the automatic styles and the body, and styles.xml
// the common styles.
std::string ListOdt(const std::string& automaticStyles, const std::string& body,
                    const std::string& commonStyles = {}, std::vector<TZipMember> members = {})
{
    // content.xml is put at the front of the members, ahead of any extra members such as pictures,
    // and styles.xml goes after them.
    members.insert(
        members.begin(),
        { "content.xml",
          OdfPart("document-content", "<office:automatic-styles>" + automaticStyles +
                                          "</office:automatic-styles><office:body><office:text>" +
                                          body + "</office:text></office:body>") });
    members.push_back({ "styles.xml", OdfPart("document-styles", "<office:styles>" + commonStyles +
                                                                     "</office:styles>") });
    return MakeOdt({}, members);
}

// One list item of one paragraph.
std::string Item(const std::string& text)
{
    // The item holds exactly one paragraph, so each Item adds one main-text paragraph.
    return "<text:list-item><text:p>" + text + "</text:p></text:list-item>";
}

std::string List(const std::string& attributes, const std::string& items)
{
    // The attributes string is placed as given after the element name, so an empty one leaves a
    // stray space that XML allows.
    return "<text:list " + attributes + ">" + items + "</text:list>";
}

const TAutoList* ListOf(const TDoc& doc, int32_t paragraph)
{
    // The List attribute holds a list id, and ListById turns it into the list, or null when the
    // paragraph is in none.
    return doc.ListById(doc.Par(paragraph)->Format[TParAttr::List]);
}

int32_t ListIdOf(const TDoc& doc, int32_t paragraph)
{
    const TAutoList* list = ListOf(doc, paragraph);
    // A paragraph without a list gives 0, so tests treat 0 as "not numbered" and compare other ids
    // for sharing.
    return list != nullptr ? list->Id : 0;
}

class OdtLists : public ::testing::Test
{
protected:
    // The fixture only isolates user folders; each test reads into a document of its own.
    IsolatedUserFolders m_folders;
};

// --- Level styles ---------------------------------------------------------------------------

TEST_F(OdtLists, LevelStylesGiveTypeTextAndStart)
{
    // In level text, u'\0' stands for the number of level 1, u'\1' for level 2 and u'\2' for level
    // 3, as the three-level case shows.
    const std::u16string zero(1, u'\0');
    const std::u16string one(1, u'\1');
    const std::u16string two(1, u'\2');
    // The expected types follow the formats: "1" gives 0, "I" gives 1, "i" gives 2, "A" gives 3
    // and "a" gives 4. The prefix and suffix surround the level's placeholder. A start that is not
    // a number gives 1, and display-levels beyond the levels above is cut to them, so 7 at level 2
    // shows two.
    const struct
    {
        const char* Name;
        std::string LevelStyle;
        size_t Level;
        int32_t Type;
        std::u16string Text;
        int32_t Start;
    } cases[] = {
        { "a number with a parenthesis after it",
          "<text:list-level-style-number text:level=\"1\" style:num-format=\"1\" "
          "style:num-suffix=\")\"/>",
          0, 0, zero + u")", 1 },
        { "a bullet", "<text:list-level-style-bullet text:level=\"1\" text:bullet-char=\"•\"/>", 0,
          FirstBulletType, u"•", 1 },
        { "a bullet without its character", "<text:list-level-style-bullet text:level=\"1\"/>", 0,
          FirstBulletType, u"", 1 },
        { "an empty number format",
          "<text:list-level-style-number text:level=\"1\" style:num-format=\"\"/>", 0,
          NoNumberingType, u"", 1 },
        { "lower letters in parentheses from 3",
          "<text:list-level-style-number text:level=\"1\" style:num-format=\"a\" "
          "style:num-prefix=\"(\" style:num-suffix=\")\" text:start-value=\"3\"/>",
          0, 4, u"(" + zero + u")", 3 },
        { "upper letters, a start that is no number",
          "<text:list-level-style-number text:level=\"1\" style:num-format=\"A\" "
          "text:start-value=\"many\"/>",
          0, 3, zero, 1 },
        { "lower Roman", "<text:list-level-style-number text:level=\"1\" style:num-format=\"i\"/>",
          0, 2, zero, 1 },
        { "upper Roman", "<text:list-level-style-number text:level=\"1\" style:num-format=\"I\"/>",
          0, 1, zero, 1 },
        { "three levels shown at the third",
          "<text:list-level-style-number text:level=\"3\" style:num-format=\"1\" "
          "text:display-levels=\"3\"/>",
          2, 0, zero + u"." + one + u"." + two, 1 },
        { "more levels shown than there are above",
          "<text:list-level-style-number text:level=\"2\" style:num-format=\"1\" "
          "text:display-levels=\"7\"/>",
          1, 0, zero + u"." + one, 1 },
        { "an outline level showing two",
          "<text:outline-level-style text:level=\"2\" style:num-format=\"1\" "
          "text:display-levels=\"2\"/>",
          1, 0, zero + u"." + one, 1 },
        { "a picture bullet without a picture", "<text:list-level-style-image text:level=\"1\"/>",
          0, FirstBulletType, u"", 1 },
    };
    for (const auto& test : cases) {
        // Outline level styles must sit in text:outline-style and the others in text:list-style,
        // so the wrapper is picked from the case's element.
        const bool outline = test.LevelStyle.find("outline-level") != std::string::npos;
        const std::string kind = outline ? "text:outline-style" : "text:list-style";
        TDoc doc(TDocVisibility::Hidden);
        ASSERT_TRUE(OpenOdt(
            doc, ListOdt("<" + kind + " style:name=\"L1\">" + test.LevelStyle + "</" + kind + ">",
                         List("text:style-name=\"L1\"", Item("one")))))
            << test.Name;
        const TAutoList* list = ListOf(doc, 0);
        ASSERT_NE(list, nullptr) << test.Name;
        // Levels are zero-based: text:level 3 is Levels[2].
        const TListLevel& level = list->Levels[test.Level];
        EXPECT_EQ(level.NumberingType, test.Type) << test.Name;
        EXPECT_EQ(level.LevelText, test.Text) << test.Name;
        EXPECT_EQ(level.StartNumber, test.Start) << test.Name;
    }
}

// A label's own look: its text properties, a percentage size of the default size.
TEST_F(OdtLists, ALevelsTextPropertiesGiveTheLabelsLook)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(
        doc, ListOdt("<text:list-style style:name=\"L1\"><text:list-level-style-bullet "
                     "text:level=\"1\" text:bullet-char=\"*\"><style:text-properties "
                     "fo:font-weight=\"bold\" fo:font-size=\"150%\"/>"
                     "</text:list-level-style-bullet></text:list-style>",
                     List("text:style-name=\"L1\"", Item("one")))));
    // The label's size is a percentage of the default character size. For example, a default of 20
    // at 150% gives 30.
    const TAutoList* list = ListOf(doc, 0);
    ASSERT_NE(list, nullptr);
    const TCharFormat& label = list->Levels[0].CharFormat;
    EXPECT_EQ(label[TCharAttr::Bold], 1);
    EXPECT_EQ(label[TCharAttr::Size], DefaultCharFormat()[TCharAttr::Size] * 3 / 2);
}

TEST_F(OdtLists, LevelStylesOutsideTheNineLevelsAreIgnored)
{
    // Level 0 and level 10 fall outside 1 to 9.
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(
        doc, ListOdt("<text:list-style style:name=\"L1\">"
                     "<text:list-level-style-number text:level=\"0\" style:num-format=\"I\"/>"
                     "<text:list-level-style-number text:level=\"10\" style:num-format=\"I\"/>"
                     "<text:list-level-style-number style:num-format=\"I\"/>"
                     "<text:list-level-style-number text:level=\"x\" style:num-format=\"a\"/>"
                     "</text:list-style>",
                     List("text:style-name=\"L1\"", Item("one")))));
    const TAutoList* list = ListOf(doc, 0);
    ASSERT_NE(list, nullptr);
    // A level that is not a number counts as the first.
    EXPECT_EQ(list->Levels[0].NumberingType, 4);
    // Levels 2 to 9 keep the empty numbering of a new list.
    for (size_t level = 1; level < ListLevelCount; ++level) {
        EXPECT_EQ(list->Levels[level].NumberingType, 0) << level;
        EXPECT_TRUE(list->Levels[level].LevelText.empty()) << level;
    }
}

TEST_F(OdtLists, AListStyleIsFoundInContentThenInTheCommonStyles)
{
    // "Both" is defined twice, in content.xml with "a" and in styles.xml with "I".
    const std::string content = "<text:list-style style:name=\"Both\">"
                                "<text:list-level-style-number text:level=\"1\" "
                                "style:num-format=\"a\"/></text:list-style>";
    const std::string common = "<text:list-style style:name=\"Both\">"
                               "<text:list-level-style-number text:level=\"1\" "
                               "style:num-format=\"I\"/></text:list-style>"
                               "<text:list-style style:name=\"Common\">"
                               "<text:list-level-style-bullet text:level=\"1\" "
                               "text:bullet-char=\"-\"/></text:list-style>";
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(doc, ListOdt(content,
                                     List("text:style-name=\"Both\"", Item("one")) +
                                         List("text:style-name=\"Common\"", Item("two")) +
                                         List("text:style-name=\"Missing\"", Item("three")),
                                     common)));
    ASSERT_NE(ListOf(doc, 0), nullptr);
    // The content definition wins, giving type 4.
    EXPECT_EQ(ListOf(doc, 0)->Levels[0].NumberingType, 4);
    ASSERT_NE(ListOf(doc, 1), nullptr);
    // "Common" exists only in styles.xml and is still found there, and ImportStyleName keeps the
    // name the list came from.
    EXPECT_EQ(ListOf(doc, 1)->Levels[0].LevelText, u"-");
    EXPECT_EQ(ListOf(doc, 1)->ImportStyleName, "Common");
    // A style that is nowhere still makes a list, of the levels a new list has.
    const TAutoList* missing = ListOf(doc, 2);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->ImportStyleName, "Missing");
    EXPECT_EQ(missing->Levels[0].NumberingType, 0);
    EXPECT_EQ(missing->Levels[0].StartNumber, 1);
}

// --- Level properties -------------------------------------------------------------------------

TEST_F(OdtLists, LevelPropertiesGiveIndentsAlignmentAndFollower)
{
    // In these cases 1in is 1440 twips. Centre alignment gives 1 and right gives 2.
    const struct
    {
        const char* Name;
        std::string LevelStyle;
        // After the open, indents a level leaves unset are 0.
        int32_t Left;
        // Relative is 1 only in the older mode with a space before, where the level's left indent
        // adds to the paragraph's own.
        int32_t First;
        int32_t Alignment;
        uint8_t Follow;
        uint8_t Relative;
    } cases[] = {
        { "label alignment: indents, centred, a space after",
          "<text:list-level-style-number text:level=\"1\" style:num-format=\"1\">"
          "<style:list-level-properties "
          "text:list-level-position-and-space-mode=\"label-alignment\">"
          "<style:list-level-label-alignment text:label-followed-by=\"space\" "
          "text:label-alignment=\"center\" fo:margin-left=\"1in\" fo:text-indent=\"-0.25in\"/>"
          "</style:list-level-properties></text:list-level-style-number>",
          1440, -360, 1, lfSpace, 0 },
        { "label alignment: right, nothing after, no indents",
          "<text:list-level-style-number text:level=\"1\" style:num-format=\"1\">"
          "<style:list-level-properties "
          "text:list-level-position-and-space-mode=\"label-alignment\">"
          "<style:list-level-label-alignment text:label-followed-by=\"nothing\" "
          "text:label-alignment=\"right\"/></style:list-level-properties>"
          "</text:list-level-style-number>",
          0, 0, 2, lfNothing, 0 },
        { "label alignment: a tab after, the older attributes unread",
          "<text:list-level-style-number text:level=\"1\" style:num-format=\"1\">"
          "<style:list-level-properties "
          "text:list-level-position-and-space-mode=\"label-alignment\" "
          "text:space-before=\"1in\"><style:list-level-label-alignment "
          "text:label-followed-by=\"listtab\"/></style:list-level-properties>"
          "</text:list-level-style-number>",
          0, 0, 0, lfTab, 0 },
        { "older mode: the space before counts from the paragraph's indent",
          "<text:list-level-style-number text:level=\"1\" style:num-format=\"1\">"
          "<style:list-level-properties text:space-before=\"0.5in\" "
          "text:min-label-width=\"0.25in\"/></text:list-level-style-number>",
          720, 0, 0, lfSpace, 1 },
        { "older mode: a label at the end adds its width and distance",
          "<text:list-level-style-number text:level=\"1\" style:num-format=\"1\">"
          "<style:list-level-properties fo:text-align=\"end\" text:space-before=\"0.5in\" "
          "text:min-label-width=\"0.25in\" text:min-label-distance=\"0.1in\"/>"
          "</text:list-level-style-number>",
          720 + 360 + 144, 0, 0, lfSpace, 1 },
        { "older mode without indent: a number is followed by a space",
          "<text:list-level-style-number text:level=\"1\" style:num-format=\"1\"/>", 0, 0, 0,
          lfSpace, 0 },
        { "older mode without indent: a label ending in a space by nothing",
          "<text:list-level-style-number text:level=\"1\" style:num-format=\"1\" "
          "style:num-suffix=\". \"/>",
          0, 0, 0, lfNothing, 0 },
        { "older mode without indent: no label, nothing",
          "<text:list-level-style-number text:level=\"1\" style:num-format=\"\"/>", 0, 0, 0,
          lfNothing, 0 },
    };
    for (const auto& test : cases) {
        TDoc doc(TDocVisibility::Hidden);
        ASSERT_TRUE(OpenOdt(doc, ListOdt("<text:list-style style:name=\"L1\">" + test.LevelStyle +
                                             "</text:list-style>",
                                         List("text:style-name=\"L1\"", Item("one")))))
            << test.Name;
        const TAutoList* list = ListOf(doc, 0);
        ASSERT_NE(list, nullptr) << test.Name;
        const TListLevel& level = list->Levels[0];
        EXPECT_EQ(level.ParFormat[TParAttr::LeftIndent], test.Left) << test.Name;
        EXPECT_EQ(level.ParFormat[TParAttr::FirstIndent], test.First) << test.Name;
        EXPECT_EQ(level.NumberAlignment, test.Alignment) << test.Name;
        EXPECT_EQ(level.Follow, test.Follow) << test.Name;
        EXPECT_EQ(level.RelativeIndent, test.Relative) << test.Name;
    }
}

// Level 2 names a picture the package lacks, so one list checks both a found and a missing
// picture.
TEST_F(OdtLists, APictureBulletTakesTheSizeOfItsPicture)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(
        OpenOdt(doc, ListOdt("<text:list-style style:name=\"L1\"><text:list-level-style-image "
                             "text:level=\"1\" xlink:href=\"Pictures/bullet.png\"/>"
                             "<text:list-level-style-image text:level=\"2\" "
                             "xlink:href=\"Pictures/missing.png\"/></text:list-style>",
                             List("text:style-name=\"L1\"", Item("one")), {},
                             { { "Pictures/bullet.png", PngMember(48, 48) } })));
    const TAutoList* list = ListOf(doc, 0);
    ASSERT_NE(list, nullptr);
    const TListLevel& level = list->Levels[0];
    EXPECT_EQ(level.NumberingType, FirstBulletType);
    // A picture bullet keeps the bullet type and the private-use character U+F0B7 as its text.
    EXPECT_EQ(level.LevelText, u"\uF0B7");
    ASSERT_NE(level.PictureBullet, nullptr);
    // The picture's height is turned from twips into layout pixels so it can be compared with font
    // heights.
    const int32_t pictureHeight = doc.TwipsToLayoutPixels(level.PictureBullet->Format.Height);
    EXPECT_GT(pictureHeight, 0);
    // The first even size whose bullet is as high as the picture.
    const int32_t size = level.CharFormat[TCharAttr::Size];
    ASSERT_NE(size, NotSet);
    EXPECT_EQ(size % 2, 0);
    // Font heights are negative, as font requests take them.
    EXPECT_GE(std::abs(doc.FontHeightPixels(PercentOf(size, 85))), pictureHeight);
    // Two less falls short, which shows that no smaller even size would do.
    EXPECT_LT(std::abs(doc.FontHeightPixels(PercentOf(size - 2, 85))), pictureHeight);

    // A picture the package lacks leaves a bullet character without a picture.
    const TListLevel& missing = list->Levels[1];
    EXPECT_EQ(missing.NumberingType, FirstBulletType);
    EXPECT_EQ(missing.LevelText, u"\uF0B7");
    EXPECT_EQ(missing.PictureBullet, nullptr);
    // Without a picture, the label's size stays NotSet and takes no size from anything.
    EXPECT_EQ(missing.CharFormat[TCharAttr::Size], NotSet);
}

// --- Which list the items number in ---------------------------------------------------------

const std::string TwoListStyles =
    "<text:list-style style:name=\"L1\"><text:list-level-style-number text:level=\"1\" "
    "style:num-format=\"1\"/></text:list-style>"
    "<text:list-style style:name=\"L2\"><text:list-level-style-number text:level=\"1\" "
    "style:num-format=\"a\"/></text:list-style>";

TEST_F(OdtLists, ContinuedNumberingTakesTheListOfThePreviousItems)
{
    // In SharesWith, -1 marks a paragraph in no list.
    const struct
    {
        const char* Name;
        std::string Body;
        // For each paragraph, the paragraph whose list it shares (itself: a list of its own).
        std::vector<int32_t> SharesWith;
    } cases[] = {
        { "a second list of the style continues the first",
          List("text:style-name=\"L1\"", Item("1")) +
              List("text:style-name=\"L1\" text:continue-numbering=\"true\"", Item("2")),
          { 0, 0 } },
        { "without the attribute two lists",
          List("text:style-name=\"L1\"", Item("1")) + List("text:style-name=\"L1\"", Item("2")),
          { 0, 1 } },
        { "a list of another style between is passed over",
          List("text:style-name=\"L1\"", Item("1")) + List("text:style-name=\"L2\"", Item("2")) +
              List("text:style-name=\"L1\" text:continue-numbering=\"true\"", Item("3")),
          { 0, 1, 0 } },
        { "without a style the last numbered paragraph's list",
          List("text:style-name=\"L1\"", Item("1")) + List("text:style-name=\"L2\"", Item("2")) +
              "<text:p>between</text:p>" + List("text:continue-numbering=\"true\"", Item("4")),
          { 0, 1, -1, 1 } },
        { "no earlier paragraph of the style: the document's last list",
          List("text:style-name=\"L1\"", Item("1")) +
              List("text:style-name=\"L2\" text:continue-numbering=\"true\"", Item("2")),
          { 0, 0 } },
    };
    for (const auto& test : cases) {
        TDoc doc(TDocVisibility::Hidden);
        ASSERT_TRUE(OpenOdt(doc, ListOdt(TwoListStyles, test.Body))) << test.Name;
        // Only the listed paragraphs are checked, but the story must have at least that many.
        ASSERT_GE(doc.StoryCounts[siMainText], static_cast<int32_t>(test.SharesWith.size()))
            << test.Name;
        for (size_t i = 0; i < test.SharesWith.size(); ++i) {
            const int32_t shared = test.SharesWith[i];
            // A -1 entry checks that the paragraph has no list, then moves on.
            if (shared < 0) {
                EXPECT_EQ(ListIdOf(doc, static_cast<int32_t>(i)), 0) << test.Name << ", " << i;
                continue;
            }
            EXPECT_NE(ListIdOf(doc, static_cast<int32_t>(i)), 0) << test.Name << ", " << i;
            EXPECT_EQ(ListIdOf(doc, static_cast<int32_t>(i)), ListIdOf(doc, shared))
                << test.Name << ", " << i;
            // A later paragraph in a list of its own must also differ from paragraph 0's list. For
            // example, {0, 1} needs paragraph 1's id to differ from paragraph 0's.
            if (shared == static_cast<int32_t>(i) && i > 0) {
                EXPECT_NE(ListIdOf(doc, static_cast<int32_t>(i)), ListIdOf(doc, 0))
                    << test.Name << ", " << i;
            }
        }
    }
}

TEST_F(OdtLists, AListContinuesTheListOfAnId)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(
        doc, ListOdt(TwoListStyles,
                     List("xml:id=\"first\" text:style-name=\"L1\"", Item("1")) +
                         List("xml:id=\"second\" text:style-name=\"L2\"", Item("2")) +
                         List("text:continue-list=\"first\" xml:id=\"third\"", Item("3")) +
                         List("text:continue-list=\"nowhere\" text:style-name=\"L1\"", Item("4")) +
                         List("text:continue-list=\"third\"", Item("5")) +
                         // The first list goes by the id of the list that continued it.
                         List("text:continue-list=\"first\"", Item("6")))));
    ASSERT_EQ(doc.StoryCounts[siMainText], 6);
    // Traced here: "third" continues "first"; "nowhere" names no list, so item 4 gets none;
    // "third" leads back to the first list; and "first", now taken over by "third", finds no list
    // for item 6.
    const int32_t first = ListIdOf(doc, 0);
    EXPECT_NE(first, 0);
    EXPECT_NE(ListIdOf(doc, 1), first);
    EXPECT_EQ(ListIdOf(doc, 2), first);
    EXPECT_EQ(ListIdOf(doc, 3), 0);
    EXPECT_EQ(ListIdOf(doc, 4), first);
    EXPECT_EQ(ListIdOf(doc, 5), 0);
}

// --- The paragraphs of items ------------------------------------------------------------------

const std::string IndentedStyle =
    "<text:list-style style:name=\"L1\">"
    "<text:list-level-style-number text:level=\"1\" style:num-format=\"1\">"
    "<style:list-level-properties text:list-level-position-and-space-mode=\"label-alignment\">"
    "<style:list-level-label-alignment fo:margin-left=\"0.5in\" fo:text-indent=\"-0.25in\"/>"
    "</style:list-level-properties></text:list-level-style-number>"
    "<text:list-level-style-number text:level=\"2\" style:num-format=\"a\">"
    "<style:list-level-properties text:list-level-position-and-space-mode=\"label-alignment\">"
    "<style:list-level-label-alignment fo:margin-left=\"1in\" fo:text-indent=\"-0.25in\"/>"
    "</style:list-level-properties></text:list-level-style-number>"
    "<text:list-level-style-number text:level=\"9\" style:num-format=\"i\">"
    "<style:list-level-properties text:list-level-position-and-space-mode=\"label-alignment\">"
    "<style:list-level-label-alignment fo:margin-left=\"4.5in\" fo:text-indent=\"-0.5in\"/>"
    "</style:list-level-properties></text:list-level-style-number>"
    "</text:list-style>";

// The nested list has no style of its own and takes L1's level 2. IndentedStyle gives
// 0.5in/-0.25in at level 1 and 1in/-0.25in at level 2.
TEST_F(OdtLists, ItemsNestedListsAndHeadersTakeLevelsAndIndents)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(
        doc, ListOdt(IndentedStyle,
                     "<text:list text:style-name=\"L1\">"
                     "<text:list-header><text:p>header</text:p></text:list-header>"
                     "<text:list-item><text:p>item</text:p><text:p>more of the item</text:p>"
                     "<text:list><text:list-item><text:p>nested</text:p></text:list-item>"
                     "</text:list></text:list-item></text:list>"
                     "<text:p>after</text:p>")));
    const struct
    {
        const char* Text;
        bool Numbered;
        int32_t Level;
        int32_t Left;
        int32_t First;
    } expected[] = {
        { "header", false, 0, 720, 0 },
        { "item", true, 0, 720, -360 },
        { "more of the item", false, 0, 720, 0 },
        { "nested", true, 1, 1440, -360 },
        { "after", false, 0, 0, 0 },
    };
    ASSERT_EQ(doc.StoryCounts[siMainText], 5);
    const int32_t list = ListIdOf(doc, 1);
    ASSERT_NE(list, 0);
    for (int32_t i = 0; i < 5; ++i) {
        const auto& want = expected[i];
        const TParFormat& format = doc.Par(i)->Format;
        EXPECT_EQ(WideToUtf8(WideOf(*doc.Par(i))), want.Text);
        EXPECT_EQ(ListIdOf(doc, i), want.Numbered ? list : 0) << want.Text;
        if (want.Numbered) {
            EXPECT_EQ(format[TParAttr::ListLevel], want.Level) << want.Text;
        }
        EXPECT_EQ(format[TParAttr::LeftIndent], want.Left) << want.Text;
        EXPECT_EQ(format[TParAttr::FirstIndent], want.First) << want.Text;
    }
}

TEST_F(OdtLists, IndentsOfTheOlderModeAddToTheParagraphs)
{
    TDoc doc(TDocVisibility::Hidden);
    // The older mode's space-before of 0.25in gives 360 twips of left indent.
    ASSERT_TRUE(OpenOdt(
        doc, ListOdt("<text:list-style style:name=\"L1\">"
                     "<text:list-level-style-number text:level=\"1\" style:num-format=\"1\">"
                     "<style:list-level-properties text:space-before=\"0.25in\"/>"
                     "</text:list-level-style-number></text:list-style>",
                     "<text:list text:style-name=\"L1\"><text:list-item><text:p>item</text:p>"
                     "<text:p>more</text:p></text:list-item></text:list>")));
    ASSERT_EQ(doc.StoryCounts[siMainText], 2);
    for (int32_t i = 0; i < 2; ++i) {
        // Both paragraphs get the indent, not just the numbered one.
        EXPECT_EQ(doc.Par(i)->Format[TParAttr::LeftIndent], 360) << i;
        EXPECT_EQ(doc.Par(i)->Format[TParAttr::FirstIndent], 0) << i;
    }
    EXPECT_NE(ListIdOf(doc, 0), 0);
    // Only an item's first paragraph is numbered.
    EXPECT_EQ(ListIdOf(doc, 1), 0);
}

TEST_F(OdtLists, ListsNestedBeyondNineLevelsNumberAtTheLastLevel)
{
    // The body is wrapped from the inside out, so the last wrap made, depth 0, is the outermost
    // list and the only one with a style.
    std::string body = "<text:p>deepest</text:p>";
    constexpr int32_t Depth = 12;
    // "depth-- > 0" runs twelve times, with depth from 11 down to 0.
    for (int32_t depth = Depth; depth-- > 0;) {
        const std::string style = depth == 0 ? " text:style-name=\"L1\"" : "";
        body = "<text:list" + style + "><text:list-item>" + body + "</text:list-item></text:list>";
    }
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenOdt(doc, ListOdt(IndentedStyle, body)));
    ASSERT_EQ(doc.StoryCounts[siMainText], 1);
    const TParFormat& format = doc.Par(0)->Format;
    EXPECT_NE(ListIdOf(doc, 0), 0);
    // Twelve levels of nesting stop at level index 8, the ninth. Its style gives 4.5in and -0.5in,
    // which are 6480 and -720 twips.
    EXPECT_EQ(format[TParAttr::ListLevel], 8);
    EXPECT_EQ(format[TParAttr::LeftIndent], 6480);
    EXPECT_EQ(format[TParAttr::FirstIndent], -720);
}

TEST_F(OdtLists, ItemsOfAListWithoutAStyleNumberInANewList)
{
    TDoc doc(TDocVisibility::Hidden);
    // Both lists lack a style, so items of one list share a list, and a second list starts
    // another.
    ASSERT_TRUE(OpenOdt(doc, ListOdt({}, "<text:list>" + Item("1") + Item("2") + "</text:list>" +
                                             "<text:list>" + Item("3") + "</text:list>")));
    ASSERT_EQ(doc.StoryCounts[siMainText], 3);
    EXPECT_NE(ListIdOf(doc, 0), 0);
    EXPECT_EQ(ListIdOf(doc, 1), ListIdOf(doc, 0));
    EXPECT_NE(ListIdOf(doc, 2), ListIdOf(doc, 0));
    EXPECT_NE(ListIdOf(doc, 2), 0);
}

// --- A file of another program ----------------------------------------------------------------

TEST_F(OdtLists, AFixtureShowsItsLabels)
{
    TDoc doc(TDocVisibility::Hidden);
    // FixtureBytes supplies the package by its fixture name.
    ASSERT_TRUE(OpenOdt(doc, FixtureBytes("libreoffice-lists")));
    // The labels are made while the paragraphs are laid out.
    doc.PaginateAll();
    const struct
    {
        const char* Text;
        const char* Label;
        int32_t Level;
    } expected[] = {
        { "Lists", "1.", 0 }, // headings are numbered through the outline style
        { "A header above the items.", "", 0 },
        { "First item.", "1)", 0 },
        { "Second item.", "2)", 0 },
        { "More of the second item.", "", 0 },
        { "Nested item.", "2.a.", 1 },
        { "Another nested item.", "2.b.", 1 },
        { "A paragraph between lists.", "", 0 },
        { "Third item, numbered on.", "3)", 0 },
        { "Bullets", "1.1", 1 },
        { "A bullet.", "\u2022", 0 },
        { "Another bullet.", "\u2022", 0 },
        { "A new list starts at one.", "1)", 0 },
    };
    ASSERT_EQ(doc.StoryCounts[siMainText], static_cast<int32_t>(std::size(expected)));
    for (int32_t i = 0; i < doc.StoryCounts[siMainText]; ++i) {
        const auto& want = expected[i];
        TPar& par = *doc.Par(i);
        EXPECT_EQ(WideToUtf8(WideOf(par)), want.Text);
        // The follower is omitted, so the label is compared without the space or tab after it.
        EXPECT_EQ(WideToUtf8(ParagraphListLabel(par, TLabelFollower::Omitted)), want.Label)
            << want.Text;
        // The level is checked only on labelled paragraphs, because unlabelled ones hold no
        // meaningful level.
        if (*want.Label != '\0') {
            EXPECT_EQ(par.Format[TParAttr::ListLevel], want.Level) << want.Text;
        }
    }
    // The second list of the style numbers on in the first; the last one starts anew.
    EXPECT_EQ(ListIdOf(doc, 8), ListIdOf(doc, 2));
    EXPECT_NE(ListIdOf(doc, 12), ListIdOf(doc, 2));
}

} // namespace
