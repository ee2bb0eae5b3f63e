#include "dialogs/AutocorrectCore.h"

#include "foundation/CodePages.h"
#include "foundation/Resources.h"
#include "foundation/SettingsStorage.h"
#include "language/AutocorrectLangOptions.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t French = 12;
constexpr int32_t English = 9;
constexpr int32_t Latin1 = 1252;

using Steps = std::vector<TAutocorrectBlink::TStep>;
using Texts = std::vector<std::u16string>;

// Built-in French pairs with the markup of no-break spaces and superscripts.
const std::string FrenchPairs =
    std::string(" !\t^s^!\n1er \t1^^er^s^\ncm3\tcm^^3\nqeu\tque\n") + "E=\t\x80\n";

class AutocorrectPairsTest : public testing::Test
{
protected:
    AutocorrectPairsTest() { ReplaceResourceTable({ m_table.data(), m_table.size() }); }
    ~AutocorrectPairsTest() override { ReplaceResourceTable({}); }

    static std::unique_ptr<TAutocorrectLangOptions> Fresh(int32_t language)
    {
        TSettingsStorage nothingStored;
        return std::make_unique<TAutocorrectLangOptions>(language, nothingStored);
    }

    static Texts Keys(const TAutocorrectPairs& pairs)
    {
        Texts keys;
        for (int32_t i = 0; i < pairs.Count(); ++i)
            keys.push_back(pairs.Key(i));
        return keys;
    }

private:
    std::vector<TResourceEntry> m_table {
        { "TXT", "RPLCTXT_12", reinterpret_cast<const uint8_t*>(FrenchPairs.data()),
          FrenchPairs.size() },
    };
};

} // namespace

TEST(AutocorrectBlinkTest, ShowsTheChangeSixTicksAndTheTextBeforeItOne)
{
    using S = TAutocorrectBlink::TStep;
    TAutocorrectBlink blink;
    blink.Start();
    Steps steps;
    for (int tick = 1; tick <= 14; ++tick)
        steps.push_back(blink.Tick());
    EXPECT_EQ(steps, (Steps { S::None, S::None, S::None, S::None, S::None, S::Undo, S::Redo,
                              S::None, S::None, S::None, S::None, S::None, S::Undo, S::Redo }));

    // A question ending while the text before the change shows puts the change back once.
    for (int tick = 1; tick <= 6; ++tick)
        blink.Tick();
    ASSERT_TRUE(blink.Undone());
    EXPECT_EQ(blink.Finish(), S::Redo);
    EXPECT_FALSE(blink.Undone());
    EXPECT_EQ(blink.Finish(), S::None);
    // The next question starts with the change shown, never with a redo of nothing.
    blink.Start();
    EXPECT_EQ(blink.Tick(), S::None);
}

TEST(AutocorrectCoreTest, TheDialogRewritesOnlyTheBitsItShows)
{
    const struct
    {
        uint16_t Word;
        uint16_t Shown;
        uint16_t Expected;
    } cases[] = {
        { 0x1BFF, 0x0000, 0x0800 },           // tables typed as text: no switch, kept
        { 0xE800, 0x1401, 0xFC01 },           // the unshown high bits kept
        { 0x0000, 0xFFFF, 0x17FF },           // shown bits only
        { 0x1BFF, 0x1BFF & ~0x0020, 0x1BDF }, // "Replace text" off
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithDialogBits(c.Word, c.Shown), c.Expected) << std::hex << c.Word;
}

TEST(AutocorrectCoreTest, ReplacementsShowNoBreakSpacesAsDegreesAndRaiseTheirMarkedPart)
{
    const struct
    {
        std::u16string With;
        std::u16string Normal;
        std::u16string Raised;
    } cases[] = {
        { u"the", u"the", u"" },
        { u"1^^er^s^", u"1", u"er\u00B0" },
        { u"cm^^3", u"cm", u"3" },
        { u"^s^.^s^.^s^.", u"\u00B0.\u00B0.\u00B0.", u"" },
        // The no-break space before a superscript is no "^^" of its own.
        { u"^s^^^x", u"\u00B0", u"x" },
        { u"a^^b^^c", u"a", u"b^^c" },
    };
    for (const auto& c : cases) {
        const TReplacementView view = ViewOfReplacement(c.With);
        EXPECT_EQ(view.Normal, c.Normal);
        EXPECT_EQ(view.Raised, c.Raised);
    }
}

TEST_F(AutocorrectPairsTest, AddReplaceAndDeleteKeepTheListSortedAndIndexed)
{
    const auto english = Fresh(English);
    TAutocorrectPairs pairs(*english);
    ASSERT_EQ(pairs.Count(), 0);
    EXPECT_FALSE(pairs.CanAdd(u""));
    EXPECT_TRUE(pairs.CanAdd(u"teh"));
    EXPECT_EQ(pairs.Add(u"teh", u"the"), 0);
    EXPECT_EQ(pairs.Add(u"adn", u"and"), 0);
    EXPECT_EQ(pairs.Add(u"wiht", u"with"), 2);
    EXPECT_EQ(Keys(pairs), (Texts { u"adn", u"teh", u"wiht" }));
    EXPECT_EQ(english->MaxKeyLength, 4) << "the index follows every change";

    // A key is one whatever its case: "Teh" is no new pair but the one to replace.
    EXPECT_FALSE(pairs.CanAdd(u"Teh"));
    EXPECT_EQ(pairs.Find(u"Teh"), 1);
    EXPECT_FALSE(pairs.CanReplace(u"teh", u"the")) << "the same pair is there already";
    EXPECT_TRUE(pairs.CanReplace(u"teh", u"then"));
    EXPECT_FALSE(pairs.CanReplace(u"hte", u"the")) << "no pair to replace";
    EXPECT_EQ(pairs.Replace(u"teh", u"then"), 1);
    EXPECT_EQ(pairs.Replacement(1), u"then");
    EXPECT_EQ(pairs.Count(), 3);

    // Deleting selects the pair that took the place, or the last one.
    EXPECT_EQ(pairs.Delete(0), 0);
    EXPECT_EQ(pairs.Delete(1), 0);
    EXPECT_EQ(pairs.Delete(0), -1);
    EXPECT_EQ(pairs.Delete(0), -1) << "nothing left to delete";
}

TEST_F(AutocorrectPairsTest, TheListFollowsTheTypedKeyOrReplacement)
{
    const auto english = Fresh(English);
    TAutocorrectPairs pairs(*english);
    for (const auto& [key, with] :
         { std::pair(u"Teh", u"The"), std::pair(u"adn", u"and"), std::pair(u"teh", u"the"),
           std::pair(u"thier", u"their"), std::pair(u"thre", u"there") })
        pairs.Add(key, with);
    ASSERT_EQ(Keys(pairs), (Texts { u"adn", u"Teh", u"teh", u"thier", u"thre" }));

    const struct
    {
        std::u16string Typed;
        int32_t ByKey;
        int32_t ByReplacement;
    } cases[] = {
        { u"", -1, -1 },
        { u"te", 2, -1 },     // the key with case, though "Teh" comes first ignoring it
        { u"T", 1, 1 },       // "The" is the one replacement with "T"
        { u"t", 2, 2 },       // "the" agrees over one letter first
        { u"th", 3, 2 },      // "thier" is the first key; "the" the first replacement
        { u"the", -1, 2 },    // "the" and "their" agree over three: the first
        { u"thei", -1, 3 },   // "their" agrees over four
        { u"there!", -1, 4 }, // "there" agrees over all its five
        { u"x", -1, -1 },
        { u"TH", 3, -1 }, // no key starts with "TH": ignoring case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Typed.begin(), c.Typed.end()));
        EXPECT_EQ(pairs.MatchByKey(c.Typed), c.ByKey);
        EXPECT_EQ(pairs.MatchByReplacement(c.Typed), c.ByReplacement);
    }
}

TEST_F(AutocorrectPairsTest, AFileOfThreePairsReplacesTheWholeList)
{
    const auto french = Fresh(French);
    TAutocorrectPairs pairs(*french);
    ASSERT_EQ(pairs.Count(), 5);
    const std::string file = "\xEF\xBB\xBF"
                             "qeu\tque\r\n"
                             "no tab here\r\n"
                             "\twithout a key\n"
                             "1er \t1^^er^s^\r"
                             "\xC3\xA9t\xC3\xA9\t\xC3\xA9t\xC3\xA9\xE2\x80\xA6\r\n"; // été, été…
    EXPECT_EQ(pairs.Load(file), 3);
    EXPECT_EQ(Keys(pairs), (Texts { u"1er ", u"\u00E9t\u00E9", u"qeu" }));
    EXPECT_EQ(pairs.Replacement(1), u"\u00E9t\u00E9\u2026");
    EXPECT_EQ(french->RplcTxt[1], "\xE9t\xE9\t^_#UE9007400E9002620") << "the key in the code page";

    // Written back as read: key, TAB, replacement with its markup; CR LF between lines.
    EXPECT_EQ(pairs.FileText(), "1er \t1^^er^s^\r\n"
                                "\xC3\xA9t\xC3\xA9\t\xC3\xA9t\xC3\xA9\xE2\x80\xA6\r\n"
                                "qeu\tque");

    // Restoring the defaults drops the user's own pairs.
    pairs.RestoreDefault();
    EXPECT_EQ(Keys(pairs), (Texts { u" !", u"1er ", u"cm3", u"E=", u"qeu" }));
    EXPECT_EQ(pairs.Replacement(pairs.Find(u"E=")), u"\u20AC");
}

TEST_F(AutocorrectPairsTest, ALanguageWithoutPairsOfItsOwnRestoresTheCommonOnes)
{
    const auto english = Fresh(English);
    TAutocorrectPairs pairs(*english);
    pairs.Add(u"teh", u"the");
    pairs.RestoreDefault();
    // The test table holds no common pairs either: the list is empty, not kept.
    EXPECT_EQ(pairs.Count(), 0);
}

TEST(AutocorrectCoreTest, ExceptionEntriesFollowTheirListsRules)
{
    const struct
    {
        std::u16string Text;
        bool Accepted;
    } cases[] = {
        { u"Dr.", true },    { u"e.g.", true },     { u"well-known.", true }, { u"Ah!", true },
        { u"Why?", true },   { u".", false },       { u"Dr", false },         { u"a b.", false },
        { u"x(y).", false }, { u"\u00E9d.", true }, { u"\u0142d.", false }, // a letter Latin-1
                                                                            // lacks
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCapitalizationExceptionEntry(c.Text, Latin1), c.Accepted)
            << std::string(c.Text.begin(), c.Text.end());

    EXPECT_TRUE(IsFileExtensionEntry(u"txt"));
    EXPECT_FALSE(IsFileExtensionEntry(u".txt"));
    EXPECT_FALSE(IsFileExtensionEntry(u""));
    // The file-name test bisects lower-case bytes.
    EXPECT_EQ(FileExtensionsFromList({ u"TXT", u"doc", u"txt", u"Md" }),
              (std::vector<std::string> { "doc", "md", "txt" }));
}

TEST(AutocorrectCoreTest, SpacingEditsShowTheSignsASetLeavesOut)
{
    // A set of the separators but "!" and the long dash; ")" is no separator position of
    // the set's own but a sign: it shows.
    std::array<bool, 256> set {};
    for (const int c : { int { '!' }, 14, int { ',' }, int { '.' }, int { '?' } })
        set[static_cast<size_t>(c)] = true;
    const std::u16string text = SpacingEditText(set, Latin1);
    EXPECT_EQ(text.find(u'!'), std::u16string::npos);
    EXPECT_EQ(text.find(u'\u2014'), std::u16string::npos) << "the long dash is in the set";
    EXPECT_NE(text.find(u'\u2013'), std::u16string::npos) << "the short dash shows as a dash";
    EXPECT_NE(text.find(u')'), std::u16string::npos);
    EXPECT_EQ(text.find(u"  "), std::u16string::npos) << "single spaces between";

    // Read back, the set is the same; removing a sign from the text puts it into the set.
    std::array<bool, 256> back = set;
    back.fill(false);
    ApplySpacingEditText(text, Latin1, back);
    EXPECT_EQ(back, set);
    std::u16string withoutParen = text;
    withoutParen.erase(withoutParen.find(u')'), 1);
    ApplySpacingEditText(withoutParen, Latin1, back);
    EXPECT_TRUE(back[')']);
    // The positions up to the space are not the edit's: a blank stays as it was.
    back[' '] = true;
    ApplySpacingEditText(u"", Latin1, back);
    EXPECT_TRUE(back[' ']);
    EXPECT_TRUE(back['!']);
    EXPECT_FALSE(back['a']) << "a letter is no separator";
}

TEST(AutocorrectCoreTest, APickedSignJoinsTheSpacingEditOnce)
{
    const struct
    {
        std::u16string Before;
        char16_t Picked;
        std::u16string After;
        int32_t At;
    } cases[] = {
        { u"", u'!', u"!", 0 },     { u"! ?", u'\u00AB', u"! ? \u00AB", 4 },
        { u"! ", u'%', u"! %", 2 }, { u"! ?", u'?', u"! ?", 2 }, // there already: only selected
        { u"!", u'\t', u"!", -1 },                               // no visible sign
    };
    for (const auto& c : cases) {
        std::u16string text = c.Before;
        EXPECT_EQ(AppendSpacingChar(text, c.Picked), c.At);
        EXPECT_EQ(text, c.After);
    }
}

TEST(AutocorrectCoreTest, LanguageFlagsTakeTheTicksAndKeepTheOtherBits)
{
    EXPECT_EQ(WithLanguageFlags(0b1010, { true, false, true }), 0b1101U);
    EXPECT_EQ(WithLanguageFlags(0x7FFFFFFF, { false }), 0x7FFFFFFEU);
    EXPECT_EQ(WithLanguageFlags(5, {}), 5U);
}
