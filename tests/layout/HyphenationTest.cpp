/*
 * Tests automatic hyphenation during line breaking, with a user word list that gives the break
 * points of a few English words. The fixture turns hyphenation on, for capitals too, with no zone
 * and no limit on consecutive hyphens. Each case sets the layout width to the measured width of a
 * text that must just fit. It then lays the paragraph out and compares the line texts and each
 * line's hyphenated flag.
 */
#include "layout/Hyphenation.h"

#include "LayoutFixture.h"
#include "support/UserHyphenationWords.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The language code the word list is registered under.
constexpr int32_t English = 1033;

class HyphenationLayoutTest : public LayoutTest
{
protected:
    HyphenationLayoutTest()
    {
        doc.AutoHyphenate = 1;
        doc.HyphenateCaps = 1;
        doc.HyphenationZone = 0;
        doc.ConsecutiveHyphenLimit = 0;
    }

    // Whether each line ends at a hyphenation point.
    std::vector<bool> HyphenatedLines() const
    {
        std::vector<bool> flags;
        for (const TLine* line : par->Lines)
            flags.push_back((line->Flags & lfHyphenated) != 0);
        return flags;
    }
    // Counts the longest run of hyphenated lines in a row: true, true, false, true gives 2.
    int32_t LongestHyphenatedRun() const
    {
        int32_t longest = 0;
        int32_t run = 0;
        for (const bool hyphenated : HyphenatedLines()) {
            run = hyphenated ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }

    // Both long words have a point in the middle from the list. Only the 48-character one is
    // expected to break there.
    const std::string longWord48 = std::string(48, 'x');
    const std::string longWord49 = std::string(49, 'y');
    TUserHyphenationWords words { English,
                                  { "hy-phen-ation", "run-ning", "ex-tra-or-di-nary",
                                    std::string(24, 'x') + "-" + std::string(24, 'x'),
                                    std::string(24, 'y') + "-" + std::string(25, 'y') } };
};

TEST_F(HyphenationLayoutTest, WordAtTheMarginBreaksAtItsLastFittingPoint)
{
    // The width lets Fits stand on one line, not one byte more.
    const struct
    {
        const char* Name;
        std::string Text;
        std::string Fits;
        Texts Lines;
    } cases[] = {
        { "the later point fits",
          "alpha hyphenation",
          "alpha hyphen-",
          { "alpha hyphen", "ation¶" } },
        // The next line is too narrow for the word as well.
        { "no point fits", "alpha hyphenation", "alpha h", { "alpha ", "hy", "phen", "ation¶" } },
        { "unknown word", "alpha zyxwvutsrq", "alpha zyxwvu", { "alpha ", "zyxwvutsrq¶" } },
        // A line without a break point is hyphenated too instead of cut.
        { "word alone", "hyphenation", "hyphen-", { "hyphen", "ation¶" } },
        // An elided -ing counts as its full form; a possessive is left out.
        { "elided ending", "alpha runnin'", "alpha runni", { "alpha run", "nin'¶" } },
        { "possessive",
          "alpha hyphenation's",
          "alpha hyphenation",
          { "alpha hyphen", "ation's¶" } },
        // The last word of a stretch joined by "/" has no points: the one before it breaks.
        { "earlier word in stretch",
          "alpha hyphenation/zyxwvu",
          "alpha hyphenation/zy",
          { "alpha hyphen", "ation/zyxwvu¶" } },
        { "48 characters",
          "alpha " + longWord48,
          "alpha " + std::string(30, 'x'),
          { "alpha " + std::string(24, 'x'), std::string(24, 'x') + "¶" } },
    };
    for (const auto& c : cases) {
        Build().Text(c.Text).End();
        // The width is exactly the width of Fits, converted to twips.
        Layout(TwipsFor(Measure(c.Fits)));
        EXPECT_EQ(LineTexts(), c.Lines) << c.Name;
        // The first line counts as hyphenated when its only space is not at its end. "alpha
        // hyphen" has its space at 5 of 12, so it is hyphenated. "hyphen" has none and is
        // hyphenated too. "alpha " ends with its space and is not.
        const bool hyphenated = c.Lines.front().find(' ') != c.Lines.front().size() - 1;
        EXPECT_EQ(HyphenatedLines().front(), hyphenated) << c.Name;
        // The paragraph's last line never ends at a hyphenation point.
        EXPECT_FALSE(HyphenatedLines().back()) << c.Name;
        ExpectLinesCoverParagraph();
    }
}

TEST_F(HyphenationLayoutTest, HyphenNeedsRoomOnTheLine)
{
    // "hyphen" fits, "hyphen-" does not: the earlier point is taken.
    Build().Text("alpha hyphenation").End();
    // One unit short of "alpha hyphen-": the later point no longer fits, so the break falls at
    // "hy-".
    Layout(TwipsFor(Measure("alpha hyphen-") - 1));
    EXPECT_EQ(LineTexts(), (Texts { "alpha hy", "phenation¶" }));
    EXPECT_TRUE(HyphenatedLines().front());
}

TEST_F(HyphenationLayoutTest, WordsOfMoreThan48CharactersAreNotHyphenated)
{
    Build().Text("alpha " + longWord49).End();
    // A width of "alpha " plus 30 letters forces a break inside the 49-letter word. The result
    // must match the layout with hyphenation off.
    const int32_t width = TwipsFor(Measure("alpha " + std::string(30, 'y')));
    doc.AutoHyphenate = 0;
    Layout(width);
    const Texts unhyphenated = LineTexts();
    doc.AutoHyphenate = 1;
    Layout(width);
    EXPECT_EQ(LineTexts(), unhyphenated);
    EXPECT_EQ(LongestHyphenatedRun(), 0);
}

TEST_F(HyphenationLayoutTest, SettingsAndFormatsThatKeepAWordWhole)
{
    const Texts hyphenated { "alphabetical hyphen", "ation¶" };
    const Texts whole { "alphabetical ", "hyphenation¶" };
    const struct
    {
        const char* Name;
        std::function<void(TDoc&, TPar&)> Set;
        std::string Word;
        Texts Lines;
    } cases[] = {
        { "automatic off", [](TDoc& d, TPar&) { d.AutoHyphenate = 0; }, "hyphenation", whole },
        { "do not hyphenate", [](TDoc&, TPar& p) { p.Format[TParAttr::NoHyphenate] = 1; },
          "hyphenation", whole },
        // The room left after "alphabetical " is well below an inch.
        { "zone wider than the room", [](TDoc& d, TPar&) { d.HyphenationZone = 1440; },
          "hyphenation", whole },
        { "zone narrower than the room", [](TDoc& d, TPar&) { d.HyphenationZone = 20; },
          "hyphenation", hyphenated },
        { "capitals off",
          [](TDoc& d, TPar&) { d.HyphenateCaps = 0; },
          "HYPHENATION",
          { "alphabetical ", "HYPHENATION¶" } },
        { "capitals on", [](TDoc&, TPar&) {}, "HYPHENATION", { "alphabetical HYPHEN", "ATION¶" } },
        { "capitals off, mixed case",
          [](TDoc& d, TPar&) { d.HyphenateCaps = 0; },
          "Hyphenation",
          { "alphabetical Hyphen", "ation¶" } },
    };
    for (const auto& c : cases) {
        // Every setting is put back for each case, since all cases share one fixture.
        doc.AutoHyphenate = 1;
        doc.HyphenateCaps = 1;
        doc.HyphenationZone = 0;
        par->Format = DefaultParFormat();
        c.Set(doc, *par);
        Build().Text("alphabetical " + c.Word).End();
        // The width fits "alphabetical " plus the word's first six letters and a hyphen, the
        // "hyphen-" point.
        Layout(TwipsFor(Measure("alphabetical " + c.Word.substr(0, 6) + "-")));
        EXPECT_EQ(LineTexts(), c.Lines) << c.Name;
    }
}

TEST_F(HyphenationLayoutTest, NoProofingLanguageIsNotHyphenated)
{
    // Language 1024 applies only to the word that would be hyphenated.
    Build().Text("alpha ").Attr(TCharAttr::Language, 1024).Text("hyphenation").End();
    Layout(TwipsFor(Measure("alpha hyphen-")));
    EXPECT_EQ(LineTexts(), (Texts { "alpha ", "hyphenation¶" }));
}

TEST_F(HyphenationLayoutTest, WebAddressIsNotHyphenated)
{
    Build().Text("alpha http://www.hyphenation.org").End();
    // The width would allow a break after "hyphen" inside the address, but none may be taken.
    Layout(TwipsFor(Measure("alpha http://www.hyphen-")));
    ASSERT_GE(LineCount(), 2);
    EXPECT_EQ(LineTexts().front(), "alpha ");
    EXPECT_EQ(LongestHyphenatedRun(), 0);
}

TEST_F(HyphenationLayoutTest, WordWithAnOptionalHyphenBreaksOnlyThere)
{
    // The computed point after "hyphen" would fit; the optional hyphen after "hy" wins.
    Build().Text("alpha hy").Special(ccOptionalHyphen).Text("phenation").End();
    Layout(TwipsFor(Measure("alpha hyphen-")));
    // The written optional hyphen stays in the line as <16>, and the line is not flagged as
    // hyphenated.
    EXPECT_EQ(LineTexts(), (Texts { "alpha hy<16>", "phenation¶" }));
    EXPECT_FALSE(HyphenatedLines().front());
}

TEST_F(HyphenationLayoutTest, LimitOfConsecutiveHyphenatedLines)
{
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "extraordinary ";
    // Every line but the first starts with "traordinary" and ends with "ex-".
    const int32_t width = TwipsFor(Measure("extraordinary ex-"));
    Build().Text(text).End();

    Layout(width);
    // With no limit, at least three hyphenated lines follow one another.
    ASSERT_GE(LongestHyphenatedRun(), 3);

    for (const int32_t limit : { 1, 2 }) {
        doc.ConsecutiveHyphenLimit = limit;
        Layout(width);
        // A limit of 1 or 2 stops the run at exactly that many lines.
        EXPECT_EQ(LongestHyphenatedRun(), limit) << limit;
        ExpectLinesCoverParagraph();
    }
}

TEST_F(HyphenationLayoutTest, RelayingOutWithoutHyphenationClearsTheLineFlag)
{
    Build().Text("alpha hyphenation beta").End();
    const int32_t width = TwipsFor(Measure("alpha hyphen-"));
    Layout(width);
    ASSERT_TRUE(HyphenatedLines().front());
    doc.AutoHyphenate = 0;
    // The same width laid out again with hyphenation off must not keep the earlier lines' flags.
    Layout(width);
    EXPECT_EQ(LineTexts(), (Texts { "alpha ", "hyphenation ", "beta¶" }));
    EXPECT_EQ(HyphenatedLines(), (std::vector<bool> { false, false, false }));
}

} // namespace
