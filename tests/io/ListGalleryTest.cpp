/*
 * Tests the list gallery: the built-in lists it reads from its resource document, how it loads a
 * stored gallery or falls back to the built-in one, and how inserting, removing, moving, replacing
 * and restoring lists act on its kinds and their default indexes. A fixture saves the internal
 * options before each test and restores them after, because the gallery reads and writes the
 * default indexes and the modified mark there. Most tests call Load first; the other gallery calls
 * work on what it loaded. Further tests check picture bullets from files, the hanging indent
 * widened to fit a picture, and the paragraph marks that stored gallery text keeps.
 */
#include "io/ListGallery.h"

#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/FontManager.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "platform/Fonts.h"
#include "support/LevelTextTemplate.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A bullet of a symbol font, as the program keeps such characters.
std::u16string SymbolBullet(char16_t code)
{
    // Adds the code to 0xF000, so a code of 0xB7 becomes the single character 0xF0B7.
    return std::u16string(1, static_cast<char16_t>(0xF000 + code));
}

// The name of the level's font; empty when the level takes the paragraph's.
std::string FontName(const TListLevel& level)
{
    // An unset font index means the level has no font of its own, so an empty name is returned.
    const int32_t font = level.CharFormat[TCharAttr::Font];
    if (font == NotSet)
        return {};
    const TRegFont* registered = GetFontManager().RegFont(font);
    // An index that the font manager cannot resolve gives "?", so the failed comparison names the
    // problem instead of failing on a null pointer.
    if (!registered)
        return "?";
    // Every font a level names is expected to be a symbol-charset font; the font name is streamed
    // so a failure shows which one.
    EXPECT_EQ(registered->Charset, csSymbol) << registered->Name;
    return registered->Name;
}

int32_t Indent(const TListLevel& level, TParAttr field)
{
    return level.ParFormat[field];
}

// The internal options the gallery reads and changes, put back after each test.
class ListGalleryTest : public testing::Test
{
protected:
    // The options are copied in the initializer, before the body zeroes the three defaults, so the
    // destructor can put back the values that were there before the test.
    ListGalleryTest() : m_saved(GetOptions().Internal)
    {
        Options().DefaultBulletedList = 0;
        Options().DefaultNumberedList = 0;
        Options().DefaultOutlineList = 0;
    }
    ~ListGalleryTest() override { GetOptions().Internal = m_saved; }

    static TInternalOptions& Options() { return GetOptions().Internal; }
    static bool Modified()
    {
        // Reads the single bit that the gallery sets when its lists or defaults change and clears
        // when it loads the built-in lists.
        return (Options().Flags & TInternalOptions::ifListGalleryModified) != 0;
    }
    static void ClearModified()
    {
        // The cast keeps the complement in unsigned 32-bit form, so only the modified bit is
        // cleared and the other flags stay as they were.
        Options().Flags &= ~static_cast<uint32_t>(TInternalOptions::ifListGalleryModified);
    }

    // A copy of a gallery list, owned by the caller.
    static std::unique_ptr<TAutoList> CopyOf(const TAutoList& list)
    {
        auto copy = std::make_unique<TAutoList>();
        // The copy goes through Assign into a new list, so tests can change or compare it after
        // the gallery has edited or freed its own list.
        copy->Assign(list);
        return copy;
    }

    // The lists of all kinds in gallery order.
    static std::vector<const TAutoList*> AllLists(const TListGallery& gallery)
    {
        std::vector<const TAutoList*> lists;
        // Bulleted, numbered and outline lists in that order, each kind from index 0 up to its
        // count.
        for (int32_t kind : { glBulleted, glNumbered, glOutline })
            for (int32_t i = 0; i < gallery.Count(kind); ++i)
                lists.push_back(gallery.List(kind, i));
        return lists;
    }

private:
    TInternalOptions m_saved;
};

TEST_F(ListGalleryTest, BuiltInListsReadAsTheirTableDescribesThem)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenDocumentFromMemory(doc, GetListGalleryResource()));
    struct TCase
    {
        int32_t ListId;
        int32_t Kind;
        int32_t Type; // level 1's numbering type
        std::u16string Text;
        std::string Font;
        int32_t First;
        int32_t Left;
        int32_t Alignment;
    };
    const std::string symbol = "Symbol";
    const std::string wingdings = "Wingdings";
    const TCase cases[] = {
        { 65536, glBulleted, 23, SymbolBullet(0xB7), symbol, -360, 720, 0 },
        { 65537, glBulleted, 23, SymbolBullet(0xB0), symbol, -360, 720, 0 },
        { 65538, glBulleted, 23, SymbolBullet(0xA7), wingdings, -360, 720, 0 },
        { 65539, glBulleted, 23, SymbolBullet(0x71), wingdings, -360, 720, 0 },
        { 65555, glBulleted, 23, SymbolBullet(0x2D), symbol, -360, 720, 0 },
        { 65540, glBulleted, 23, SymbolBullet(0x76), wingdings, -360, 720, 0 },
        { 65541, glBulleted, 23, SymbolBullet(0xD8), wingdings, -360, 720, 0 },
        { 65542, glBulleted, 23, SymbolBullet(0xFC), wingdings, -360, 720, 0 },
        { 65543, glNumbered, 0, LevelTextTemplate("0."), "", -360, 720, 0 },
        { 65544, glNumbered, 0, LevelTextTemplate("0)"), "", -360, 720, 0 },
        // Roman numbers end where their text starts.
        { 65545, glNumbered, 1, LevelTextTemplate("0."), "", -360, 720, 2 },
        { 65546, glNumbered, 3, LevelTextTemplate("0."), "", -360, 720, 0 },
        { 65547, glNumbered, 4, LevelTextTemplate("0)"), "", -360, 720, 0 },
        { 65548, glNumbered, 4, LevelTextTemplate("0."), "", -360, 720, 0 },
        { 65549, glNumbered, 2, LevelTextTemplate("0."), "", -360, 720, 2 },
        { 65550, glOutline, 0, LevelTextTemplate("0)"), "", -360, 360, 0 },
        { 65551, glOutline, 0, LevelTextTemplate("0."), "", -360, 360, 0 },
        { 65552, glOutline, 23, SymbolBullet(0x76), wingdings, -360, 360, 0 },
        { 65553, glOutline, 1, u"Article " + LevelTextTemplate("0."), "", 0, 0, 0 },
        { 65554, glOutline, 1, LevelTextTemplate("0."), "", 0, 0, 0 },
    };
    // The table's ids run from 1 up to LastId, so id n is compared with cases[n - 1] and the count
    // must match the number of cases.
    ASSERT_EQ(doc.ListTable.LastId(), static_cast<int32_t>(std::size(cases)));
    for (int32_t id = 1; id <= doc.ListTable.LastId(); ++id) {
        const TCase& c = cases[id - 1];
        SCOPED_TRACE(c.ListId);
        // Find is dereferenced without a check; the assertion above guarantees every id up to
        // LastId is present.
        const TAutoList& list = *doc.ListTable.Find(id);
        EXPECT_EQ(list.ListId, c.ListId);
        EXPECT_EQ(list.Kind(), c.Kind);
        const TListLevel& level = list.Levels[0];
        EXPECT_EQ(level.NumberingType, c.Type);
        EXPECT_EQ(level.LevelText, c.Text);
        EXPECT_EQ(FontName(level), c.Font);
        // A first-line indent of -360 with a left indent of 720 puts the label at 360 twips; the
        // outline rows with 360 put it at 0.
        EXPECT_EQ(Indent(level, TParAttr::FirstIndent), c.First);
        EXPECT_EQ(Indent(level, TParAttr::LeftIndent), c.Left);
        EXPECT_EQ(level.NumberAlignment, c.Alignment);
        EXPECT_EQ(level.StartNumber, 1);
        EXPECT_EQ(level.Follow, lfTab);
        EXPECT_EQ(level.Legal, 0);
    }
}

TEST_F(ListGalleryTest, OutlineListsNumberEachLevelTheirOwnWay)
{
    TDoc doc(TDocVisibility::Hidden);
    ASSERT_TRUE(OpenDocumentFromMemory(doc, GetListGalleryResource()));
    struct TLevel
    {
        int32_t Type;
        std::u16string Text;
        int32_t First;
        int32_t Left;
    };
    // Each bulleted outline level steps in by 360 twips: level 0 gives 360 and level 8 gives 3240.
    const auto stepped = [](int32_t level) { return 360 + 360 * level; };
    const auto bullet = [&](int32_t level, char16_t code) {
        // Type 23 is the numbering type the bullet rows of the first test also carry.
        return TLevel { 23, SymbolBullet(code), -360, stepped(level) };
    };
    struct TCase
    {
        // Index counts from 0, but the list table's ids start at 1, hence the + 1 in the loop.
        int32_t Index; // in the table
        std::array<TLevel, ListLevelCount> Levels;
    };
    const TCase cases[] = {
        { 15,
          { { { 0, LevelTextTemplate("0)"), -360, stepped(0) },
              { 4, LevelTextTemplate("1)"), -360, stepped(1) },
              { 2, LevelTextTemplate("2)"), -360, stepped(2) },
              { 0, LevelTextTemplate("(3)"), -360, stepped(3) },
              { 4, LevelTextTemplate("(4)"), -360, stepped(4) },
              { 2, LevelTextTemplate("(5)"), -360, stepped(5) },
              { 0, LevelTextTemplate("6."), -360, stepped(6) },
              { 4, LevelTextTemplate("7."), -360, stepped(7) },
              { 2, LevelTextTemplate("8."), -360, stepped(8) } } } },
        { 16,
          { { { 0, LevelTextTemplate("0."), -360, 360 },
              { 0, LevelTextTemplate("0.1."), -432, 792 },
              { 0, LevelTextTemplate("0.1.2."), -504, 1224 },
              { 0, LevelTextTemplate("0.1.2.3."), -648, 1728 },
              { 0, LevelTextTemplate("0.1.2.3.4."), -792, 2232 },
              { 0, LevelTextTemplate("0.1.2.3.4.5."), -936, 2736 },
              { 0, LevelTextTemplate("0.1.2.3.4.5.6."), -1080, 3240 },
              { 0, LevelTextTemplate("0.1.2.3.4.5.6.7."), -1224, 3744 },
              { 0, LevelTextTemplate("0.1.2.3.4.5.6.7.8."), -1440, 4320 } } } },
        { 17,
          { { bullet(0, 0x76), bullet(1, 0xD8), bullet(2, 0xA7), bullet(3, 0xB7), bullet(4, 0xA8),
              bullet(5, 0xD8), bullet(6, 0xA7), bullet(7, 0xB7), bullet(8, 0xA8) } } },
        { 18,
          { { { 1, u"Article " + LevelTextTemplate("0."), 0, 0 },
              { 22, u"Section " + LevelTextTemplate("0.1"), 0, 0 },
              { 4, LevelTextTemplate("(2)"), -432, 720 },
              { 2, LevelTextTemplate("(3)"), -144, 864 },
              { 0, LevelTextTemplate("4)"), -432, 1008 },
              { 4, LevelTextTemplate("5)"), -432, 1152 },
              { 2, LevelTextTemplate("6)"), -288, 1296 },
              { 4, LevelTextTemplate("7."), -432, 1440 },
              { 2, LevelTextTemplate("8."), -144, 1584 } } } },
        { 19,
          { { { 1, LevelTextTemplate("0."), 0, 0 },
              { 3, LevelTextTemplate("1."), 0, 720 },
              { 0, LevelTextTemplate("2."), 0, 1440 },
              { 4, LevelTextTemplate("3)"), 0, 2160 },
              { 0, LevelTextTemplate("(4)"), 0, 2880 },
              { 4, LevelTextTemplate("(5)"), 0, 3600 },
              { 2, LevelTextTemplate("(6)"), 0, 4320 },
              { 4, LevelTextTemplate("(7)"), 0, 5040 },
              { 2, LevelTextTemplate("(8)"), 0, 5760 } } } },
    };
    // The expected font for each level of the bulleted outline list, by level index.
    const std::array<std::string, ListLevelCount> bulletFonts = {
        "Wingdings", "Wingdings", "Wingdings", "Symbol", "Symbol",
        "Wingdings", "Wingdings", "Symbol",    "Symbol",
    };
    for (const TCase& c : cases) {
        const TAutoList& list = *doc.ListTable.Find(c.Index + 1);
        SCOPED_TRACE(list.ListId);
        // SingleLevel must be 0 for all nine levels to count, so the loop is skipped when it
        // fails.
        ASSERT_EQ(list.SingleLevel, 0);
        for (int32_t i = 0; i < ListLevelCount; ++i) {
            SCOPED_TRACE(i);
            const TLevel& expected = c.Levels[static_cast<size_t>(i)];
            const TListLevel& level = list.Levels[static_cast<size_t>(i)];
            EXPECT_EQ(level.NumberingType, expected.Type);
            EXPECT_EQ(level.LevelText, expected.Text);
            EXPECT_EQ(Indent(level, TParAttr::FirstIndent), expected.First);
            EXPECT_EQ(Indent(level, TParAttr::LeftIndent), expected.Left);
            // Only the bullet levels (type 23) carry a font; every numbered level must have none.
            EXPECT_EQ(FontName(level),
                      expected.Type == 23 ? bulletFonts[static_cast<size_t>(i)] : "");
            // Only the section level shows the article's number in decimal.
            EXPECT_EQ(level.Legal, list.ListId == 65553 && i == 1 ? 1 : 0);
        }
    }
}

TEST_F(ListGalleryTest, BuiltInGalleryHoldsEachKindInGalleryOrder)
{
    // Set before loading so the test can show that loading the built-in gallery clears it.
    Options().Flags |= TInternalOptions::ifListGalleryModified;
    TListGallery gallery;
    gallery.Load("");
    ASSERT_TRUE(gallery.IsLoaded());
    EXPECT_EQ(gallery.Count(glBulleted), 8);
    EXPECT_EQ(gallery.Count(glNumbered), 7);
    EXPECT_EQ(gallery.Count(glOutline), 5);
    // Kind 3 lies past the three kinds, and index 8 past the eight bulleted lists; both give a
    // null pointer instead of failing.
    EXPECT_EQ(gallery.List(3, 0), nullptr);
    EXPECT_EQ(gallery.List(glBulleted, 8), nullptr);
    EXPECT_FALSE(Modified());
    // The fifth bullet stands fifth although its id is the last.
    EXPECT_EQ(gallery.List(glBulleted, 4)->ListId, 65555);
    EXPECT_EQ(gallery.List(glOutline, 2)->ListId, BulletedOutlineTemplateId);
    // The fixture zeroed the default numbered index, so the current numbered list is the first
    // one.
    EXPECT_EQ(gallery.Current(glNumbered), gallery.List(glNumbered, 0));
}

// The lists of a stored gallery, as rich text: a one-level bulleted and numbered list and
// a nine-level outline list (when asked for).
std::string StoredGallery(bool withOutline)
{
    std::string levels;
    // Each of the nine outline levels gets the same numbered text, with its left indent growing by
    // 360: 720 for level 0 up to 3600 for level 8.
    for (int32_t level = 0; level < ListLevelCount; ++level)
        levels += "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'0" +
                  std::to_string(level) + ".;}{\\levelnumbers\\'01;}\\fi-360\\li" +
                  std::to_string(720 + 360 * level) + "}";
    // One font, then a simple bulleted list (id 1) and a simple numbered list (id 2), each with
    // one level.
    std::string text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\listtable"
                       "{\\list\\listsimple1{\\listlevel\\levelnfc23{\\leveltext\\'01-;}"
                       "{\\levelnumbers;}\\f0\\fi-360\\li720}\\listid1}"
                       "{\\list\\listsimple1{\\listlevel\\levelnfc4{\\leveltext\\'02\\'00);}"
                       "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid2}";
    // The hybrid list has nine levels, which is what the gallery needs for an outline list.
    if (withOutline)
        text += "{\\list\\listhybrid" + levels + "\\listid3}";
    // Each list gets an override entry, in the same order as the list table.
    text += "}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}"
            "{\\listoverride\\listid2\\ls2}";
    if (withOutline)
        text += "{\\listoverride\\listid3\\ls3}";
    return text + "}}";
}

TEST_F(ListGalleryTest, StoredGalleryIsTakenUnlessItCannotServeEveryKind)
{
    // Marks a default index the case does not compare, because its outcome does not follow from
    // the stored text alone.
    constexpr int32_t Unchecked = -1;
    struct TCase
    {
        const char* Name;
        std::string Stored;
        bool UseDefaults;
        std::array<int32_t, 3> Counts;
        // The default indexes afterwards, from 3, 50 and 2.
        std::array<int32_t, 3> Defaults;
        bool ModifiedAfter; // the mark set before loading
    };
    // Defaults start at 3, 50 and 2 each round; the stored gallery has one list per kind, so all
    // three are past the end and become 0, while the built-in gallery keeps 3 and 2 and resets 50
    // beyond its 7 numbered lists.
    const TCase cases[] = {
        // A default beyond its kind's lists becomes the first list.
        { "stored", StoredGallery(true), false, { 1, 1, 1 }, { 0, 0, 0 }, true },
        { "defaults asked for", StoredGallery(true), true, { 8, 7, 5 }, { 3, 0, 2 }, false },
        // A gallery that lacks a kind is replaced, and every default starts again.
        { "no outline list", StoredGallery(false), false, { 8, 7, 5 }, { 0, 0, 0 }, false },
        { "unreadable",
          "{\\rtf1 {\\*\\listtable {\\list",
          false,
          { 8, 7, 5 },
          { Unchecked, 0, Unchecked },
          false },
        { "not rich text",
          std::string(300, '\xff'),
          false,
          { 8, 7, 5 },
          { Unchecked, 0, Unchecked },
          false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Reset each round, since a load may rewrite them and the cases must not affect one
        // another.
        Options().DefaultBulletedList = 3;
        Options().DefaultNumberedList = 50;
        Options().DefaultOutlineList = 2;
        // A stored gallery that is taken leaves this mark set; falling back to the built-in lists
        // clears it.
        Options().Flags |= TInternalOptions::ifListGalleryModified;
        TListGallery gallery;
        gallery.Load(c.Stored, c.UseDefaults);
        // Read after Load, since loading may move any default that points past its kind's lists.
        const std::array<int32_t, 3> defaults { Options().DefaultBulletedList,
                                                Options().DefaultNumberedList,
                                                Options().DefaultOutlineList };
        for (size_t kind = 0; kind < 3; ++kind) {
            EXPECT_EQ(gallery.Count(static_cast<int32_t>(kind)), c.Counts[kind]) << kind;
            if (c.Defaults[kind] != Unchecked) {
                EXPECT_EQ(defaults[kind], c.Defaults[kind]) << kind;
            }
        }
        EXPECT_EQ(Modified(), c.ModifiedAfter);
        // Loaded once: a second load keeps what is there.
        gallery.Load("");
        EXPECT_EQ(gallery.Count(glBulleted), c.Counts[0]);
    }
}

TEST_F(ListGalleryTest, GivesTheOutlineTemplatesByTheirListIds)
{
    for (const bool bullets : { true, false }) {
        SCOPED_TRACE(bullets);
        // Asks for the bulleted outline template when true and the numbered one when false; the
        // caller owns the result.
        const std::unique_ptr<TAutoList> list = GetGalleryListFormat(bullets);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->SingleLevel, 0);
        for (int32_t level = 0; level < ListLevelCount; ++level) {
            EXPECT_EQ(list->LevelIsBullet(level), bullets) << level;
            // The templates use text bullets, never picture bullets.
            EXPECT_EQ(list->Levels[static_cast<size_t>(level)].PictureBullet, nullptr);
        }
        // Not the first outline list of the kind: the one whose levels show their parents.
        EXPECT_EQ(list->Levels[2].LevelText,
                  bullets ? SymbolBullet(0xA7) : LevelTextTemplate("0.1.2."));
    }
}

TEST_F(ListGalleryTest, FindsAnEqualListInItsKind)
{
    TListGallery gallery;
    gallery.Load("");
    // Find searches only the kind of the list given and returns its index there, or -1 when no
    // list is equal.
    const TAutoList& second = *gallery.List(glNumbered, 1);
    const std::unique_ptr<TAutoList> same = CopyOf(second);
    EXPECT_EQ(gallery.Find(*same), 1);
    // Changing one level's start number is enough to make the list unequal.
    same->Levels[0].StartNumber = 2;
    EXPECT_EQ(gallery.Find(*same), -1);
    // The same levels as one level only are no simple list of the gallery.
    const std::unique_ptr<TAutoList> outline = CopyOf(*gallery.List(glOutline, 4));
    EXPECT_EQ(gallery.Find(*outline), 4);
    // The same nine levels marked single-level make it a simple list, which no outline entry
    // matches.
    outline->SingleLevel = 1;
    EXPECT_EQ(gallery.Find(*outline), -1);
    // Find only reads, so the modified mark cleared by the built-in load stays clear.
    EXPECT_FALSE(Modified());
}

TEST_F(ListGalleryTest, InsertedListsJoinTheEndOfTheirKind)
{
    TListGallery gallery;
    gallery.Load("");
    int32_t changes = 0;
    // The handler counts calls, so the test can check each change is reported exactly once.
    gallery.SetChangeHandler([&](const TListGallery&) { ++changes; });
    std::unique_ptr<TAutoList> numbered = CopyOf(*gallery.List(glNumbered, 0));
    numbered->Levels[0].StartNumber = 5;
    // The raw pointer is kept before the move, so the test can check the gallery stores this very
    // object.
    const TAutoList* added = numbered.get();
    // A new list goes to the end of its kind: the seven built-in numbered lists take indexes 0 to
    // 6, so it gets 7.
    EXPECT_EQ(gallery.Insert(std::move(numbered)), 7);
    EXPECT_EQ(gallery.List(glNumbered, 7), added);
    EXPECT_EQ(gallery.Count(glNumbered), 8);
    EXPECT_EQ(gallery.Find(*added), 7);
    EXPECT_TRUE(Modified());
    EXPECT_EQ(changes, 1);

    // The gallery document keeps the kinds apart: the new list comes before the outlines.
    TListGallery reloaded;
    // SaveText writes the whole gallery; reading it back checks the new list is still numbered and
    // still at index 7, not placed among the outline lists.
    reloaded.Load(gallery.SaveText());
    ASSERT_EQ(reloaded.Count(glNumbered), 8);
    // Compares content from level 0 up, since the reloaded gallery holds its own copies.
    EXPECT_TRUE(AutoListsEqual(*reloaded.List(glNumbered, 7), *added, 0));
}

TEST_F(ListGalleryTest, DefaultsStayWithTheirListsWhenListsMoveOrGo)
{
    TListGallery gallery;
    gallery.Load("");
    const auto list = [&](int32_t index) { return gallery.List(glBulleted, index); };
    // A copy: the gallery frees the list itself when it goes.
    const std::unique_ptr<TAutoList> third = CopyOf(*list(2));
    const TAutoList* fourth = list(3);
    gallery.SetDefault(glBulleted, 3);
    EXPECT_EQ(gallery.Current(glBulleted), fourth);
    // Choosing a default counts as a change to the gallery.
    EXPECT_TRUE(Modified());

    // The default cannot go; the list before it can, and the default stays the same list.
    EXPECT_FALSE(gallery.Remove(glBulleted, 3));
    // Index 8 is past the eight bulleted lists, so nothing is removed.
    EXPECT_FALSE(gallery.Remove(glBulleted, 8));
    EXPECT_EQ(gallery.Count(glBulleted), 8);
    // Removing the list before the default shifts the default index down by one, from 3 to 2, so
    // it still names the same list.
    EXPECT_TRUE(gallery.Remove(glBulleted, 2));
    EXPECT_EQ(gallery.Count(glBulleted), 7);
    EXPECT_EQ(Options().DefaultBulletedList, 2);
    EXPECT_EQ(gallery.Current(glBulleted), fourth);
    // The removed list's content no longer occurs among the bulleted lists, so the copy finds
    // nothing.
    EXPECT_EQ(gallery.Find(*third), -1) << "gone with its place";

    // Moving the default, or a neighbour over it, keeps it on its list.
    struct TStep
    {
        int32_t Index;
        int32_t Delta;
        bool Moved;
        int32_t DefaultAfter;
    };
    // After the removal the default is at index 2 of seven lists; each step checks the index that
    // follows the same list.
    const TStep steps[] = {
        { 2, -1, true, 1 },  // the default itself moves left
        { 0, 1, true, 0 },   // its left neighbour swaps with it
        { 0, -1, false, 0 }, // nothing before the first
        { 6, 1, false, 0 },  // nothing after the last
        { 3, 2, false, 0 },  // one place at a time
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(testing::Message() << step.Index << " by " << step.Delta);
        // Move returns whether anything moved; a refused move must leave the default where it was.
        EXPECT_EQ(gallery.Move(glBulleted, step.Index, step.Delta), step.Moved);
        EXPECT_EQ(Options().DefaultBulletedList, step.DefaultAfter);
        EXPECT_EQ(gallery.Current(glBulleted), fourth);
    }
    // Other kinds keep their defaults.
    EXPECT_EQ(Options().DefaultNumberedList, 0);
}

TEST_F(ListGalleryTest, ReplacedListTakesTheOtherLevelsInItsPlace)
{
    TListGallery gallery;
    gallery.Load("");
    // A copy is edited, not the gallery's own list, so Replace must copy the changes in.
    std::unique_ptr<TAutoList> edited = CopyOf(*gallery.List(glNumbered, 2));
    edited->Levels[0].LevelText = LevelTextTemplate("(0)");
    const TAutoList* place = gallery.List(glNumbered, 2);
    gallery.Replace(glNumbered, 2, *edited);
    // Replace copies into the existing list object and keeps its address.
    EXPECT_EQ(gallery.List(glNumbered, 2), place);
    EXPECT_EQ(place->Levels[0].LevelText, LevelTextTemplate("(0)"));
    EXPECT_TRUE(Modified());

    // A list of another kind does not take a numbered list's place.
    ClearModified();
    // An outline list handed to a numbered place is refused: the place stays single-level and the
    // mark stays clear.
    gallery.Replace(glNumbered, 2, *gallery.List(glOutline, 0));
    EXPECT_EQ(place->SingleLevel, 1);
    EXPECT_FALSE(Modified());
}

TEST_F(ListGalleryTest, RestoringDefaultsForgetsTheUsersGallery)
{
    TListGallery gallery;
    // A stored gallery with one list of each kind, so restoring the defaults is visible as the
    // bulleted count going back to 8.
    gallery.Load(StoredGallery(true));
    ASSERT_EQ(gallery.Count(glBulleted), 1);
    Options().DefaultNumberedList = 6;
    Options().Flags |= TInternalOptions::ifListGalleryModified;
    gallery.RestoreDefaults();
    EXPECT_EQ(gallery.Count(glBulleted), 8);
    EXPECT_EQ(Options().DefaultNumberedList, 0);
    // Restoring the built-in gallery also resets the default indexes and clears the modified mark.
    EXPECT_FALSE(Modified());
}

// Checks that a backslash directly before a line break becomes a \par control word followed by a
// space, whatever the break: CR LF, LF or CR.
TEST(ListGallerySetting, KeepsParagraphMarksAsControlWords)
{
    const struct
    {
        std::string_view Rtf;
        std::string_view Stored;
    } cases[] = {
        { "a\\\r\nb", "a\\par b" },
        { "a\\\nb", "a\\par b" },
        { "a\\\rb", "a\\par b" },
        // Ordinary line breaks carry nothing; an escaped backslash is text.
        { "\\b\r\n0", "\\b\r\n0" },
        { "a\\\\\nb", "a\\\\\nb" },
        { "end\\", "end\\" },
    };
    // The input is streamed so a failure shows which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(ListGallerySetting(c.Rtf), c.Stored) << c.Rtf;
}

// Bullet pictures from files a test makes.
class ListGalleryPicturesTest : public ListGalleryTest
{
protected:
    // Writes a PNG of the given size, all one colour, into the test's temporary folder and returns
    // its path.
    std::string Picture(const std::string& name, int32_t width, int32_t height)
    {
        const std::string path = m_folder.File(name);
        WriteTestPng(path,
                     MakeTestBitmap(width, height, [](int32_t, int32_t) { return 0x3366CCu; }));
        return path;
    }
    // Writes the bytes as they are, so a file can carry a picture name without holding a picture.
    std::string File(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_folder.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    // Owns the temporary folder; the files go away with the fixture.
    TempDir m_folder;
};

TEST_F(ListGalleryPicturesTest, EachReadablePictureBecomesABulletAfterTheBulletedLists)
{
    // Only a.png and d.png hold pictures; b.png and c.txt must be skipped without error.
    const std::vector<std::string> files = {
        Picture("a.png", 4, 4), File("b.png", "no picture"), File("c.txt", "text"),
        Picture("d.png", 40000, 1), // wider than any indent may reach
    };
    Options().Flags |= TInternalOptions::ifListGalleryModified;
    TListGallery gallery;
    // The source is called when the gallery loads, so it has to be set before Load.
    gallery.SetBulletPictureSource([&] { return files; });
    gallery.Load("");
    // The eight built-in bulleted lists come first, then one list for each readable picture.
    ASSERT_EQ(gallery.Count(glBulleted), 10);
    EXPECT_EQ(gallery.Count(glNumbered), 7);
    EXPECT_FALSE(Modified());
    const TAutoList& model = *gallery.List(glBulleted, 0);
    for (const int32_t index : { 8, 9 }) {
        SCOPED_TRACE(index);
        const TAutoList& list = *gallery.List(glBulleted, index);
        const TListLevel& level = list.Levels[0];
        ASSERT_NE(level.PictureBullet, nullptr);
        // The bullet picture is an object of the gallery's own document, so it can be found there
        // by its id.
        EXPECT_EQ(gallery.Document()->ObjectById(level.PictureBullet->Id), level.PictureBullet);
        // Picture lists take the first bulleted list's level text.
        EXPECT_EQ(level.LevelText, model.Levels[0].LevelText);
        EXPECT_EQ(list.SingleLevel, 1);
        // The hang widens, the label staying where it was.
        EXPECT_EQ(Indent(level, TParAttr::FirstIndent) + Indent(level, TParAttr::LeftIndent), 360);
    }
    const TListLevel& small = gallery.List(glBulleted, 8)->Levels[0];
    EXPECT_EQ(Indent(small, TParAttr::FirstIndent), -360);
    const TListLevel& wide = gallery.List(glBulleted, 9)->Levels[0];
    // The 40000-pixel picture would reach past the longest indent, so the left indent stops at
    // 31680, and lands less than one 90-twip step below it.
    EXPECT_LE(Indent(wide, TParAttr::LeftIndent), 31680);
    EXPECT_GT(Indent(wide, TParAttr::LeftIndent), 31680 - 90);

    // Saved and read again, the picture lists are the same, pictures included.
    const std::string text = gallery.SaveText();
    // Saved text keeps no backslash before a line break; ListGallerySetting writes those as \par.
    EXPECT_EQ(text.find("\\\n"), std::string::npos);
    EXPECT_EQ(text.find("\\\r"), std::string::npos);
    TListGallery reloaded;
    reloaded.Load(text);
    const std::vector<const TAutoList*> before = AllLists(gallery);
    const std::vector<const TAutoList*> after = AllLists(reloaded);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(AutoListsEqual(*before[i], *after[i], 0)) << i;
    // One marked paragraph, however often the gallery goes round.
    for (const TListGallery* loaded : { &gallery, &reloaded }) {
        // The gallery document holds a single paragraph with just its mark, both after the first
        // load and after loading the saved text.
        ASSERT_EQ(loaded->Document()->ParCount(), 1);
        const TPar& only = *loaded->Document()->Par(0);
        ASSERT_EQ(only.Length(), 1);
        EXPECT_EQ(only.CodeAt(0), ccParagraphMark);
    }
}

// Checks that the hang is widened until it covers 105% of the picture width, in 90-twip steps,
// moving the left indent by the same amount so the label stays put.
TEST(ListGalleryPictureIndent, WidensTheHangInWholeStepsUpToTheLongestIndent)
{
    const struct
    {
        const char* Name;
        int32_t First;
        int32_t Left;
        int32_t Width;
        int32_t FirstAfter;
        int32_t LeftAfter;
    } cases[] = {
        { "narrow", -360, 720, 300, -360, 720 },
        { "one step: 450 holds 105 % of 400", -360, 720, 400, -450, 810 },
        { "exactly 105 %", -420, 720, 400, -420, 720 },
        { "several steps", -360, 720, 1000, -1080, 1440 },
        { "huge: up to the longest indent", -360, 720, 1000000, -31320, 31680 },
        { "already at the longest indent", -360, 31680, 1000, -360, 31680 },
        { "unset first-line indent", NotSet, 720, 1000, NotSet, 720 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TListLevel level;
        level.ParFormat[TParAttr::FirstIndent] = c.First;
        level.ParFormat[TParAttr::LeftIndent] = c.Left;
        FitHangingIndentToPicture(level, c.Width);
        EXPECT_EQ(level.ParFormat[TParAttr::FirstIndent], c.FirstAfter);
        EXPECT_EQ(level.ParFormat[TParAttr::LeftIndent], c.LeftAfter);
    }
}

} // namespace
