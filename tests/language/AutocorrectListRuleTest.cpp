#include "AutocorrectTestSupport.h"
#include "editing/PasteData.h"
#include "io/ListGallery.h"
#include "language/AutocorrectEngine.h"
#include "model/AutoList.h"
#include "model/DocObject.h"
#include "model/FontManager.h"
#include "model/ListSupport.h"
#include "platform/Fonts.h"
#include "support/PictureFiles.h"

#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace actest;

// The level text of a list label such as "1." or "(a)": the number stands as code 0.
std::u16string NumberTemplate(std::u16string_view before, std::u16string_view after)
{
    return std::u16string(before) + u'\0' + std::u16string(after);
}

// The test's AutoCorrect lists and the program's own List Gallery, which the lists'
// table would otherwise hide. Kept for the whole run: the table is read until the end of
// every test.
std::span<const TResourceEntry> ListsAndGallery()
{
    static const std::vector<TResourceEntry> table = [] {
        ReplaceResourceTable({});
        const std::span<const uint8_t> gallery = GetListGalleryResource();
        std::vector<TResourceEntry> entries = ListTable();
        entries.push_back({ "RTF", "LSTGAL", gallery.data(), gallery.size() });
        return entries;
    }();
    return table;
}

class AutocorrectListRuleTest : public AutocorrectDocTest
{
protected:
    AutocorrectListRuleTest() : m_savedOptions(GetOptions().Internal)
    {
        ReplaceResourceTable(ListsAndGallery());
        // The built-in gallery, whatever the settings of the machine keep.
        ProgramListGallery().Free();
        ProgramListGallery().Load({}, true);
        GetOptions().Internal.DefaultBulletedList = 0;
        GetOptions().Internal.DefaultNumberedList = 0;
    }
    ~AutocorrectListRuleTest() override
    {
        ProgramListGallery().Free();
        GetOptions().Internal = m_savedOptions;
    }

    const TAutoList* ListOf(int32_t paragraph) const { return ListOfParagraph(doc, paragraph); }

    // Runs the list rule as a pass does, at the offset of the first paragraph.
    void PassAt(int32_t offset)
    {
        TTextPosition at;
        MakePosition(0, offset, at);
        doc.Perform(TAutocorrectRangeRuleRequest { .Position = at, .Rule = arAutomaticLists });
    }

    // Puts the body of a rich text document at the caret.
    void PasteRtf(const std::string& body)
    {
        TPasteData data;
        data.SourceKind = TPasteData::psMemory;
        data.Command = TPasteData::pcPaste;
        data.Memory.AppendString("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}"
                                 "{\\f1\\fcharset2 Symbol;}}" +
                                 body + "}");
        doc.Perform(TPasteRequest { .Data = data });
    }

    // Puts a picture of the size (twips, each side) at the caret.
    void PastePicture(int32_t twips)
    {
        const TBitmap bitmap = MakeTestBitmap(2, 2, [](int32_t, int32_t) { return 0x3366CCu; });
        PasteRtf(RtfPngPicture(bitmap, twips, twips));
    }

private:
    TInternalOptions m_savedOptions;
};

TEST_F(AutocorrectListRuleTest, TypedBulletsAndNumbersEndedByEnterBecomeLists)
{
    const int32_t wingdings = GetFontManager().FindFont("Wingdings", csSymbol, false);
    const int32_t symbol = GetFontManager().FindFont("Symbol", csSymbol, false);
    const struct
    {
        const char* Typed;
        std::u16string Text;  // the first paragraph's text afterwards
        int32_t Type;         // level 0's numbering type
        std::u16string Label; // level 0's text
        int32_t Start;
        int32_t Font; // level 0's font; NotSet unset, -1 unchecked
    } cases[] = {
        { "1.\tFirst", u"First", 0, NumberTemplate(u"", u"."), 1, -1 },
        { "(a) Item", u"Item", 4, NumberTemplate(u"(", u")"), 1, -1 },
        { "0) Zero", u"Zero", 0, NumberTemplate(u"", u")"), 0, -1 },
        // Twelve characters of label are read, with leading zeros.
        { "00000000001. Long", u"Long", 0, NumberTemplate(u"", u"."), 1, -1 },
        // A star keeps the gallery's bullet; dashes and arrows make their own.
        { "* Item", u"Item", FirstBulletType, u"\uF0B7", 1, symbol },
        { "\x97 Item", u"Item", FirstBulletType, u"\u2014", 1, NotSet },
        { "\x96\tItem", u"Item", FirstBulletType, u"\u2013", 1, NotSet },
        { "- Item", u"Item", FirstBulletType, u"-", 1, NotSet },
        { "> Item", u"Item", FirstBulletType, u"\uF0D8", 1, wingdings },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Write("", English);
        Type(c.Typed);
        PressEnter();
        const TAutoList* list = ListOf(0);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(TextOf(0), c.Text);
        EXPECT_EQ(list->SingleLevel, 1);
        const TListLevel& level = list->Levels[0];
        EXPECT_EQ(level.NumberingType, c.Type);
        EXPECT_EQ(level.LevelText, c.Label);
        EXPECT_EQ(level.StartNumber, c.Start);
        EXPECT_EQ(level.Follow, lfTab);
        if (c.Font != -1) {
            EXPECT_EQ(level.CharFormat[TCharAttr::Font], c.Font);
        }
        // The paragraph Enter opened is the list's next item, the caret at its start.
        EXPECT_EQ(ListOf(1), list);
        EXPECT_EQ(doc.Caret.Paragraph, 1);
        EXPECT_EQ(doc.Caret.Offset, 0);
    }
}

TEST_F(AutocorrectListRuleTest, ACharacterInASymbolFontBecomesTheBulletInThatFont)
{
    Write("", English);
    PasteRtf("{\\f1 \\'b7}\\tab Item");
    PressEnter();
    const TAutoList* list = ListOf(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(TextOf(0), u"Item");
    const TListLevel& level = list->Levels[0];
    // Symbol fonts place their characters at U+F000 and above.
    EXPECT_EQ(level.LevelText, u"\uF0B7");
    EXPECT_TRUE(IsSymbolFont(level.CharFormat[TCharAttr::Font]));
    EXPECT_EQ(ListOf(1), list);
}

TEST_F(AutocorrectListRuleTest, ANumberThatFollowsAListContinuesIt)
{
    Write("", English);
    Type("1.\tOne");
    PressEnter();
    const TAutoList* first = ListOf(0);
    ASSERT_NE(first, nullptr);
    // A plain paragraph between the items.
    doc.Perform(TRemoveListRequest {});
    Type("Between");
    PressEnter();
    ASSERT_EQ(ListOf(1), nullptr);
    Type("2.\tTwo");
    PressEnter();
    EXPECT_EQ(TextOf(2), u"Two");
    EXPECT_EQ(ListOf(2), first);
    EXPECT_EQ(ListOf(3), first);

    // A number that neither goes on from a list nor starts one stays text.
    doc.Perform(TRemoveListRequest {});
    Type("7.\tSeven");
    PressEnter();
    EXPECT_EQ(TextOf(3), u"7.\tSeven");
    EXPECT_EQ(ListOf(3), nullptr);
}

TEST_F(AutocorrectListRuleTest, ASecondTypedBulletTakesTheSameList)
{
    Write("", English);
    Type("- One");
    PressEnter();
    const TAutoList* first = ListOf(0);
    ASSERT_NE(first, nullptr);
    const int32_t lists = doc.ListTable.LastId();
    // Elsewhere in the document, with plain text between.
    doc.Perform(TRemoveListRequest {});
    Type("Between");
    PressEnter();
    Type("- Two");
    PressEnter();
    EXPECT_EQ(ListOf(2), first);
    EXPECT_EQ(doc.ListTable.LastId(), lists);
}

TEST_F(AutocorrectListRuleTest, ParagraphsThatAreNoTypedListItemStayAsTheyAre)
{
    const struct
    {
        const char* Name;
        const char* Typed;
    } cases[] = {
        { "label of thirteen characters", "000000000001. Long" },
        { "no blank after the label", "1.First" },
        { "bullet without a blank", "*Item" },
        { "bullet before a blank and a sign", "* (item)" },
        { "no label", "Item. Text" },
        { "number beyond a start", "3. Three" },
        { "several items behind line breaks", "- One\x0B- Two" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write("", English);
        Type(c.Typed);
        const std::u16string typed = TextOf(0);
        PressEnter();
        EXPECT_EQ(ListOf(0), nullptr);
        EXPECT_EQ(ListOf(1), nullptr);
        EXPECT_EQ(TextOf(0), typed);
    }
}

TEST_F(AutocorrectListRuleTest, AParagraphAlreadyInAListKeepsItsText)
{
    Write("", English);
    Type("1.\tOne");
    PressEnter();
    const TAutoList* list = ListOf(0);
    ASSERT_NE(list, nullptr);
    // The new item is in the list already: a label typed there is the user's text.
    Type("2.\tTwo");
    PressEnter();
    EXPECT_EQ(TextOf(1), u"2.\tTwo");
    EXPECT_EQ(ListOf(1), list);
}

TEST_F(AutocorrectListRuleTest, APassActsOnlyAtTheEndOfTheParagraph)
{
    Write("1.\tOne more", English);
    PassAt(5);
    EXPECT_EQ(ListOf(0), nullptr);
    EXPECT_EQ(TextOf(0), u"1.\tOne more");

    // At the end the label goes and the position follows the text.
    TAutocorrectCall result;
    doc.AutocorrectRuleResult = &result;
    PassAt(11);
    doc.AutocorrectRuleResult = nullptr;
    ASSERT_NE(ListOf(0), nullptr);
    EXPECT_EQ(TextOf(0), u"One more");
    EXPECT_EQ(result.Position.Offset, 8);
    EXPECT_EQ(result.Subject, u"1.");
    EXPECT_TRUE(result.Changed);
}

TEST_F(AutocorrectListRuleTest, UndoPutsTheTypedBulletBack)
{
    Write("", English);
    Type("* Item");
    PressEnter();
    ASSERT_NE(ListOf(0), nullptr);
    doc.Undo(true);
    EXPECT_EQ(TextOf(0), u"* Item");
    EXPECT_EQ(ListOf(0), nullptr);
    EXPECT_EQ(ListOf(1), nullptr);

    // A picture made the bullet comes back into the text.
    Write("", English);
    PastePicture(200);
    Type(" Item");
    PressEnter();
    ASSERT_NE(ListOf(0), nullptr);
    doc.Undo(true);
    EXPECT_EQ(ListOf(0), nullptr);
    EXPECT_EQ(doc.Par(0)->CodeAt(0), ccPicture);
    EXPECT_EQ(doc.Par(0)->Length(), 7);
}

TEST_F(AutocorrectListRuleTest, ASmallPictureBeforeTextBecomesThePictureBullet)
{
    const struct
    {
        const char* Name;
        int32_t Twips;
        const char* After;
        bool Bullet;
    } cases[] = {
        { "picture, blank and text", 200, " Item", true },
        { "picture and text", 200, "Item", true },
        { "picture wider than an inch", 1500, " Item", false },
        { "picture before a sign", 200, " (item)", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write("", English);
        PastePicture(c.Twips);
        Type(c.After);
        PressEnter();
        const TAutoList* list = ListOf(0);
        ASSERT_EQ(list != nullptr, c.Bullet);
        if (!c.Bullet) {
            EXPECT_EQ(doc.Par(0)->CodeAt(0), ccPicture);
            continue;
        }
        EXPECT_EQ(TextOf(0), u"Item");
        const TDocObject* bullet = list->Levels[0].PictureBullet;
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->Owner, &doc);
        EXPECT_EQ(bullet->Format.Width, c.Twips);
        EXPECT_EQ(list->Levels[0].CharFormat[TCharAttr::Size], NotSet);
        EXPECT_EQ(ListOf(1), list);
    }
}

} // namespace
