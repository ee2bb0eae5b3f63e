// Stepping to words repeated too soon and to overlong sentences.

#include "language/Repetitions.h"

#include "OverusedLangDataFixture.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "support/DocumentSelection.h"
#include "support/RecordedMessages.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr uint8_t Inflected = TOverusedWordsOptions::owReportInflected;
constexpr uint8_t Homophones = TOverusedWordsOptions::owReportHomophones;

// Each test gets its own document and records the messages shown during it.
class RepetitionsTest : public OverusedLangDataFixture
{
protected:
    void Write(const std::vector<std::string>& texts) { BuildMainParagraphs(doc, texts); }

    // These go into the global options, not the document, so each test sets the values it relies
    // on.
    void Settings(int32_t distance, uint8_t flags)
    {
        GetOptions().OverusedWords.MinDistance = distance;
        GetOptions().OverusedWords.Flags = flags;
    }

    std::string Text(const TTextRange& range) { return doc.GetRangeHeadText(range); }

    // The selected texts in document order, joined by "|".
    std::string Selected()
    {
        // Selection items may come in any order, so they are sorted by start before joining. "a
        // house house" gives "0:2 house|0:8 house" as paragraph:offset and text.
        std::vector<std::pair<TTextPosition, std::string>> parts;
        // HasSelection is checked on every pass, so with no selection the result is "".
        for (int32_t i = 0; doc.HasSelection() && i < doc.Selection->Count(); ++i)
            parts.emplace_back(doc.Selection->Item(i).Start, Text(doc.Selection->Item(i)));
        std::ranges::sort(parts, [](const auto& a, const auto& b) {
            return ComparePositions(a.first, b.first) < 0;
        });
        std::string joined;
        for (const auto& [start, text] : parts)
            joined += (joined.empty() ? "" : "|") + std::to_string(start.Paragraph) + ":" +
                      std::to_string(start.Offset) + " " + text;
        return joined;
    }

    TDoc doc;
    TRecordedMessages messages;
};

} // namespace

TEST_F(RepetitionsTest, FindsTheRepeatedWordOrPhrase)
{
    const struct
    {
        const char* Name;
        std::vector<std::string> Paragraphs;
        int32_t Distance;
        uint8_t Flags;
        const char* Expected; // the two occurrences, "" when nothing is reported
    } cases[] = {
        { "neighbours at distance 1", { "a house house" }, 1, 0, "0:2 house|0:8 house" },
        { "one word between is too far for 1", { "house and house" }, 1, 0, "" },
        { "one word between is near enough for 2",
          { "house and house" },
          2,
          0,
          "0:0 house|0:10 house" },
        { "case is ignored and punctuation is no word",
          { "Stop. stop" },
          1,
          0,
          "0:0 Stop|0:6 stop" },
        { "across a paragraph end", { "one house", "house two" }, 1, 0, "0:4 house|1:0 house" },
        { "default ignore pairs", { "the cat saw a dog and an owl by the tree" }, 15, 0, "" },
        { "forms only when asked", { "we close before closing" }, 15, 0, "" },
        { "forms when asked",
          { "we close before closing" },
          15,
          Inflected,
          "0:3 close|0:16 closing" },
        { "homophones only when asked", { "accept or except" }, 15, Inflected, "" },
        { "homophones when asked",
          { "accept or except" },
          15,
          Homophones,
          "0:0 accept|0:10 except" },
        { "a phrase", { "in May and in May" }, 15, 0, "0:0 in May|0:11 in May" },
        { "a number at the phrase's end is given back",
          { "in 1999 and in 1999" },
          15,
          0,
          "0:0 in|0:12 in" },
        { "no phrase across a comma", { "red, wine and red, wine" }, 15, 0, "0:0 red|0:14 red" },
        { "no phrase across a full stop",
          { "Cats. Dogs bark. Cats. Dogs run." },
          15,
          0,
          "0:0 Cats|0:17 Cats" },
        { "a number alone is never reported", { "1999 or 1999" }, 15, 0, "" },
        { "a quoted word without its apostrophes",
          { "'house' house" },
          1,
          0,
          "0:1 house|0:8 house" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Homophones come only from the built-in groups, which some builds lack.
        if ((c.Flags & Homophones) != 0 && !WordGroupsBuiltIn())
            continue;
        Write(c.Paragraphs);
        Settings(c.Distance, c.Flags);
        // A step reports success exactly when a pair is expected, that is, when Expected is not
        // "".
        const bool found = StepToRepetition(doc, TSearchDirection::Next, TNotFoundMessage::Shown);
        EXPECT_EQ(found, *c.Expected != 0);
        EXPECT_EQ(Selected(), c.Expected);
    }
}

TEST_F(RepetitionsTest, StepsForwardsAndBackFromTheShownRepetition)
{
    // Distance 1 finds three neighbour pairs; Previous walks back from whichever one is shown.
    Write({ "dog dog and cat cat", "bird bird" });
    Settings(1, 0);
    const std::pair<TSearchDirection, const char*> steps[] = {
        { TSearchDirection::Next, "0:0 dog|0:4 dog" },
        { TSearchDirection::Next, "0:12 cat|0:16 cat" },
        { TSearchDirection::Next, "1:0 bird|1:5 bird" },
        { TSearchDirection::Previous, "0:12 cat|0:16 cat" },
        { TSearchDirection::Previous, "0:0 dog|0:4 dog" },
    };
    for (const auto& [direction, expected] : steps) {
        EXPECT_TRUE(StepToRepetition(doc, direction, TNotFoundMessage::Shown));
        EXPECT_EQ(Selected(), expected);
        ASSERT_TRUE(ShownRepetition(doc));
    }
    // Nothing comes before "dog dog", so the step fails. The one recorded message comes from this
    // failure alone.
    EXPECT_FALSE(StepToRepetition(doc, TSearchDirection::Previous, TNotFoundMessage::Shown));
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { NoRepetitionsMessage });

    // Another selection ends the shown repetition.
    PlaceCaret(doc, 0, 2);
    EXPECT_FALSE(ShownRepetition(doc));
}

TEST_F(RepetitionsTest, AnIgnoredPairIsNotReportedAgainInEitherOrder)
{
    // Distance 15 with forms allowed makes "close" and "closing" a pair.
    Settings(15, Inflected);
    Write({ "we close before closing" });
    EXPECT_FALSE(IgnoreShownRepetition(doc)) << "nothing shown yet";
    ASSERT_TRUE(StepToRepetition(doc, TSearchDirection::Next, TNotFoundMessage::Shown));
    // Ignoring clears the selection and stores the pair in the English data, where IsIgnoredPair
    // finds it with the words swapped.
    EXPECT_TRUE(IgnoreShownRepetition(doc));
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_TRUE(IsIgnoredPair("closing", "close", GetOverusedLangData(1033)));

    // Both word orders are checked, so the stored pair must match either way round.
    for (const std::string text : { "we close before closing", "we closing before close" }) {
        Write({ text });
        EXPECT_FALSE(StepToRepetition(doc, TSearchDirection::Next, TNotFoundMessage::Shown))
            << text;
    }
}

TEST_F(RepetitionsTest, AGrownPhraseThatIsIgnoredIsNotReported)
{
    Settings(15, 0);
    // The ignored pair is the phrase with itself. Because the step reports nothing at all, neither
    // the phrase nor "good" or "day" alone is shown.
    GetOverusedLangData(1033).IgnorePairs.Add("good day,good day");
    Write({ "good day and good day" });
    EXPECT_FALSE(StepToRepetition(doc, TSearchDirection::Next, TNotFoundMessage::Shown));
}

TEST_F(RepetitionsTest, ABrowseStepFindingNothingSaysNothing)
{
    // With Suppressed, failing steps record no message, as the empty list checks.
    Write({ "nothing repeats here" });
    EXPECT_FALSE(StepToRepetition(doc, TSearchDirection::Next, TNotFoundMessage::Suppressed));
    EXPECT_FALSE(
        StepToOverlongSentence(doc, TSearchDirection::Previous, TNotFoundMessage::Suppressed));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(RepetitionsTest, ASentenceOfAtLeastTheSizeIsOverlong)
{
    const struct
    {
        const char* Name;
        int32_t Size;
        TSearchDirection Direction;
        TTextPosition Caret;
        const char* Expected;
    } cases[] = {
        { "exactly the size", 4, TSearchDirection::Next, {}, "0:15 One two three four." },
        { "one word short", 5, TSearchDirection::Next, {}, "" },
        { "from a caret at a sentence's start",
          3,
          TSearchDirection::Next,
          { 0, 15 },
          "0:15 One two three four." },
        { "past the sentence the caret is in, to a later paragraph",
          3,
          TSearchDirection::Next,
          { 0, 17 },
          "1:0 Five six seven." },
        { "backwards", 3, TSearchDirection::Previous, { 1, 5 }, "0:15 One two three four." },
        { "backwards to the first",
          3,
          TSearchDirection::Previous,
          { 0, 15 },
          "0:0 One two three." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first paragraph holds sentences of 3, 4 and 1 words, at offsets 0, 15 and 35. "Five
        // six seven." has 3.
        Write({ "One two three. One two three four. Five.", "Five six seven." });
        PlaceCaret(doc, c.Caret.Paragraph, c.Caret.Offset);
        GetOptions().OverusedWords.SentenceSize = c.Size;
        // With size 4 only the second sentence qualifies; with size 5 none does, which gives the
        // one recorded message.
        EXPECT_EQ(StepToOverlongSentence(doc, c.Direction, TNotFoundMessage::Shown),
                  *c.Expected != 0);
        if (*c.Expected) {
            EXPECT_EQ(Selected(), c.Expected);
        }
    }
    // "one word short" is the only failing case, so exactly one message is recorded.
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { NoOverlongSentencesMessage });
}

TEST_F(RepetitionsTest, SentenceStepsGoOnFromTheSelectedSentence)
{
    // Each sentence has exactly 3 words, so with size 3 every one is overlong, and each step
    // starts from the sentence last selected.
    Write({ "One two three. Four five six. Seven eight nine." });
    GetOptions().OverusedWords.SentenceSize = 3;
    for (const char* expected :
         { "0:0 One two three.", "0:15 Four five six.", "0:30 Seven eight nine." }) {
        EXPECT_TRUE(StepToOverlongSentence(doc, TSearchDirection::Next, TNotFoundMessage::Shown));
        EXPECT_EQ(Selected(), expected);
    }
    EXPECT_TRUE(StepToOverlongSentence(doc, TSearchDirection::Previous, TNotFoundMessage::Shown));
    EXPECT_EQ(Selected(), "0:15 Four five six.");
}

TEST_F(RepetitionsTest, TextNotToBeProofedIsNoWord)
{
    constexpr int32_t NoProofing = 1024;
    Write({ "" });
    // The three "house" words start at offsets 0, 6 and 12, and only the middle one has language
    // 1024.
    TParagraphBuilder(*doc.Par(0))
        .Text("house ")
        .Attr(TCharAttr::Language, NoProofing)
        .Text("house ")
        .Attr(TCharAttr::Language, 1033)
        .Text("house")
        .End();
    doc.ResetPagination();
    PlaceCaret(doc, 0, 0);
    Settings(1, 0);
    // The middle word is passed over, so the neighbours at distance 1 are the outer two.
    EXPECT_TRUE(StepToRepetition(doc, TSearchDirection::Next, TNotFoundMessage::Shown));
    EXPECT_EQ(Selected(), "0:0 house|0:12 house");
}
