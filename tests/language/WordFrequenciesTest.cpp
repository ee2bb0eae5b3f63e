// The frequency of every word and phrase of a document, and the list shown from it.

#include "language/WordFrequencies.h"

#include "OverusedLangDataFixture.h"
#include "foundation/Options.h"
#include "language/FrequencyList.h"
#include "language/OverusedLangData.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "support/ParagraphBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TFlags = TOverusedWordsOptions;
// Flag sets for BuildFrequencyList: no bits lists single words only, and owReportPhrases adds
// phrases.
constexpr uint8_t WordsOnly = 0;
constexpr uint8_t WithPhrases = TFlags::owReportPhrases;

// A document of English paragraphs, one per line of the text.
void Open(TDoc& doc, std::string_view text)
{
    // The RTF header sets both the default and the run language to 1033, so every paragraph is
    // English. Each newline becomes a \par paragraph break.
    std::string rtf = "{\\rtf1\\ansi\\deflang1033\\lang1033 ";
    for (const char c : text)
        rtf += c == '\n' ? std::string("\\par ") : std::string(1, c);
    rtf += "}";
    // ASSERT_TRUE only works in a void function, which is why Open fills doc by reference instead
    // of returning it.
    ASSERT_TRUE(
        OpenDocumentFromMemory(doc, { reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size() })
            .has_value());
}

// TRow keeps only the text and count of an entry, so whole lists compare with == in one
// expectation.
struct TRow
{
    std::string Text;
    int32_t Count { 0 };
    bool operator==(const TRow&) const = default;
};

// gtest finds this by argument lookup and prints rows in failure messages as "text" xN.
void PrintTo(const TRow& row, std::ostream* out)
{
    *out << '"' << row.Text << "\" x" << row.Count;
}

std::vector<TRow> Rows(const std::vector<TFrequencyListEntry>& list)
{
    std::vector<TRow> rows;
    for (const TFrequencyListEntry& entry : list)
        rows.push_back({ entry.Text, entry.Count() });
    return rows;
}

// Counts a fresh document once, expecting a full computation, then builds the list with the given
// flags.
std::vector<TRow> Listed(std::string_view text, uint8_t flags)
{
    TDoc doc;
    Open(doc, text);
    TWordFrequencies data;
    EXPECT_EQ(data.Update(doc), TWordFrequencies::TResult::Computed);
    return Rows(BuildFrequencyList(data, flags));
}

std::vector<TRow> Phrases(std::string_view text)
{
    std::vector<TRow> rows = Listed(text, WithPhrases | TFlags::owAlphabeticalOrder);
    // A row is kept as a phrase only if its text has a space, so single words drop out.
    std::erase_if(rows, [](const TRow& row) { return row.Text.find(' ') == std::string::npos; });
    return rows;
}

const TRow* Find(const std::vector<TRow>& rows, std::string_view text)
{
    const auto at =
        std::find_if(rows.begin(), rows.end(), [&](const TRow& r) { return r.Text == text; });
    // Null when no row has exactly this text, so callers check before reading Count.
    return at == rows.end() ? nullptr : &*at;
}

// Rewrites a paragraph as an edit would: new text, its word lists stale, the document
// marked changed, and no new undo step.
void Rewrite(TDoc& doc, int32_t paragraph, std::string_view text)
{
    // The new text carries language 1033 to match Open. Clearing pfWordListsValid within the
    // 16-bit Flags and calling MarkChanged lead the next Update to count the paragraph again, as
    // the edit test checks.
    TParagraphBuilder(*doc.Par(paragraph)).Attr(TCharAttr::Language, 1033).Text(text).End();
    doc.Par(paragraph)->Flags &= static_cast<uint16_t>(~TPar::pfWordListsValid);
    doc.MarkChanged(paragraph);
}

using WordFrequenciesTest = OverusedLangDataFixture;

} // namespace

TEST_F(WordFrequenciesTest, WordsInAnyCaseAreOneEntry)
{
    // "The", "the" and "THE" become one lower-case entry of 3, which leads the list. "12" appears
    // only with owReportNumerals.
    const std::vector<TRow> rows = Listed("The cat. the dog.\nTHE end of 12 dogs.", WordsOnly);
    ASSERT_NE(Find(rows, "the"), nullptr);
    EXPECT_EQ(Find(rows, "the")->Count, 3);
    EXPECT_EQ(rows.front(), (TRow { "the", 3 })) << "the most frequent first";
    EXPECT_EQ(Find(rows, "12"), nullptr) << "numerals only when asked for";
    const std::vector<TRow> withNumbers = Listed("THE end of 12 dogs.", TFlags::owReportNumerals);
    EXPECT_NE(Find(withNumbers, "12"), nullptr);
}

TEST_F(WordFrequenciesTest, OnlyPhrasesThatSaySomethingAreListed)
{
    // Each case gives the exact phrase rows in alphabetical order. In the fourth case "red apple"
    // stands three times, once outside "red apple pie", so it is listed with 3. In the third it
    // only ever occurs inside "red apple pie", just as often, and is dropped.
    const struct
    {
        const char* Name;
        const char* Text;
        std::vector<TRow> Phrases;
    } cases[] = {
        { "function words begin or end a phrase; 'to' and two words can stand",
          "We want to go home. They need to go home. The house and the garden.\n"
          "We saw the house and left.",
          { { "to go home", 2 } } },
        { "a phrase that occurs once is never listed", "red apple pie and more", {} },
        { "a phrase only inside a longer one as often is not listed",
          "Bake red apple pie. Eat red apple pie.",
          { { "red apple pie", 2 } } },
        { "a phrase that also stands elsewhere is listed",
          "Bake red apple pie. Eat red apple pie. Plant red apple trees.",
          { { "red apple", 3 }, { "red apple pie", 2 } } },
        { "each listed phrase is the longest that holds the shorter ones",
          "Bake red apple pie. Eat red apple pie. Buy red apple pies. Buy red apple pies.",
          { { "buy red apple pies", 2 }, { "red apple", 4 }, { "red apple pie", 2 } } },
        { "phrases do not cross sentences",
          "Bake red. Apple pie. Bake red. Apple pie.",
          { { "apple pie", 2 }, { "bake red", 2 } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Phrases(c.Text), c.Phrases) << c.Name;
}

TEST_F(WordFrequenciesTest, GroupedInflectedFormsAddUp)
{
    // Close, closes, Closing, close and Closing: grouped under one label they sum to 5, and
    // "closes" gets no row of its own. Counted apart, case folding gives close 2 and closing 2.
    const std::string text =
        "Close it. The door closes. Closing time. We close early. Closing now.";
    const std::vector<TRow> grouped = Listed(text, TFlags::owGroupInflected);
    ASSERT_NE(Find(grouped, "close / closes / closing"), nullptr)
        << testing::PrintToString(grouped);
    EXPECT_EQ(Find(grouped, "close / closes / closing")->Count, 5);
    EXPECT_EQ(Find(grouped, "closes"), nullptr);
    const std::vector<TRow> apart = Listed(text, WordsOnly);
    EXPECT_EQ(Find(apart, "closing")->Count, 2);
    EXPECT_EQ(Find(apart, "close")->Count, 2);
}

TEST_F(WordFrequenciesTest, OrderChangesWithoutCounting)
{
    TDoc doc;
    // Counts of 3, 1 and 2 give the frequency order beta, gamma, alpha.
    Open(doc, "beta beta beta. alpha. gamma gamma.");
    TWordFrequencies data;
    ASSERT_EQ(data.Update(doc), TWordFrequencies::TResult::Computed);
    EXPECT_EQ(Rows(BuildFrequencyList(data, WordsOnly)),
              (std::vector<TRow> { { "beta", 3 }, { "gamma", 2 }, { "alpha", 1 } }));
    // The unchanged document gives Reused, so the alphabetical list is rebuilt from the stored
    // counts alone.
    ASSERT_EQ(data.Update(doc), TWordFrequencies::TResult::Reused);
    EXPECT_EQ(Rows(BuildFrequencyList(data, TFlags::owAlphabeticalOrder)),
              (std::vector<TRow> { { "alpha", 1 }, { "beta", 3 }, { "gamma", 2 } }));

    // Unwanted words are marked once the data is counted again, and come first on request.
    GetOverusedLangData(1033).UnwantedWords.Add("gamma");
    // Invalidate forces the recount that marks gamma as unwanted. owUnwantedFirst then puts it
    // ahead of the alphabetical rest.
    data.Invalidate();
    ASSERT_EQ(data.Update(doc), TWordFrequencies::TResult::Computed);
    const std::vector<TFrequencyListEntry> list =
        BuildFrequencyList(data, TFlags::owAlphabeticalOrder | TFlags::owUnwantedFirst);
    EXPECT_EQ(Rows(list), (std::vector<TRow> { { "gamma", 2 }, { "alpha", 1 }, { "beta", 3 } }));
    EXPECT_TRUE(list.front().Unwanted);
}

TEST_F(WordFrequenciesTest, AnEditWithoutANewUndoStepIsCountedAgain)
{
    TDoc doc;
    Open(doc, "one two two.\nthree.");
    TWordFrequencies data;
    ASSERT_EQ(data.Update(doc), TWordFrequencies::TResult::Computed);
    // Paragraph 1 becomes "two three.", so "two" counts 2 from paragraph 0 plus 1.
    Rewrite(doc, 1, "two three.");
    ASSERT_EQ(data.Update(doc), TWordFrequencies::TResult::Computed);
    EXPECT_EQ(Find(Rows(BuildFrequencyList(data, WordsOnly)), "two")->Count, 3);
}

TEST_F(WordFrequenciesTest, CancellingLeavesNoDataAndTheNextUpdateStartsAgain)
{
    TDoc doc;
    Open(doc, "one two two.\nthree.");
    TWordFrequencies data;
    int32_t steps = 0;
    // Update calls back while counting. Returning false, as this callback does at its first call,
    // cancels at once.
    const auto cancel = [&](int32_t) { return ++steps < 1; };
    EXPECT_EQ(data.Update(doc, cancel), TWordFrequencies::TResult::Cancelled);
    EXPECT_FALSE(data.Valid());
    // A cancelled update leaves the data invalid with no partial entries, so the next Update
    // computes from scratch.
    EXPECT_TRUE(data.Entries().empty());
    EXPECT_EQ(data.Update(doc), TWordFrequencies::TResult::Computed);
    EXPECT_EQ(Find(Rows(BuildFrequencyList(data, WordsOnly)), "two")->Count, 2);

    // Text changed while the user's events went through is counted as it is now.
    data.Invalidate();
    bool edited = false;
    // std::exchange limits the rewrite to the first callback, and returning true lets counting go
    // on. Paragraph 0 keeps its two "two"s and the rewritten paragraph adds two more, giving 4,
    // while "three" is gone.
    const auto edit = [&](int32_t) {
        if (!std::exchange(edited, true))
            Rewrite(doc, 1, "two two.");
        return true;
    };
    EXPECT_EQ(data.Update(doc, edit), TWordFrequencies::TResult::Computed);
    EXPECT_EQ(Find(Rows(BuildFrequencyList(data, WordsOnly)), "two")->Count, 4);
    EXPECT_EQ(Find(Rows(BuildFrequencyList(data, WordsOnly)), "three"), nullptr);
}

TEST_F(WordFrequenciesTest, OccurrencesAreVisitedInTurnAndWrap)
{
    // Each record begins with a paragraph and an offset, and the records are in document order.
    const std::vector<TParWordRecord> occurrences { { 0, 4, 7, 0, 0 },
                                                    { 2, 0, 3, 0, 0 },
                                                    { 2, 9, 12, 0, 0 } };
    const struct
    {
        int32_t Paragraph, Offset;
        bool Forwards;
        int32_t Expected;
    } cases[] = {
        { 0, 0, true, 0 },  { 0, 4, true, 1 },  { 2, 9, true, 0 },  // after the last: the first
        { 2, 9, false, 1 }, { 0, 4, false, 2 }, { 1, 0, false, 0 }, // before the first: the last
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextOccurrence(occurrences, c.Paragraph, c.Offset, c.Forwards), c.Expected)
            << c.Paragraph << ':' << c.Offset << (c.Forwards ? " next" : " previous");
    // An empty list has nothing to visit and gives -1.
    EXPECT_EQ(NextOccurrence({}, 0, 0, true), -1);
}

TEST_F(WordFrequenciesTest, TheDominantLanguageIsTheMostFrequentParagraphLanguage)
{
    constexpr int32_t English = 1033;
    constexpr int32_t French = 1036;
    const struct
    {
        std::vector<int32_t> Languages;
        int32_t Dominant;
    } cases[] = {
        { { French, English, French }, French },
        // At a tie, the language whose last paragraph stands earliest.
        { { French, English, French, English }, French },
        { { English, French, English, French }, English },
    };
    for (const auto& c : cases) {
        TDoc doc;
        std::string lines;
        // One "x." line per language; each paragraph's language is then set with
        // TParagraphBuilder.
        for (size_t p = 1; p < c.Languages.size(); ++p)
            lines += "x.\n";
        Open(doc, lines + "x.");
        for (size_t p = 0; p < c.Languages.size(); ++p)
            TParagraphBuilder(*doc.Par(static_cast<int32_t>(p)))
                .Attr(TCharAttr::Language, c.Languages[p])
                .Text("x")
                .End();
        // In the tied cases French's last paragraph is index 2 and English's is 3, so French wins;
        // with the order swapped, English wins.
        EXPECT_EQ(DominantLanguage(doc), c.Dominant) << testing::PrintToString(c.Languages);
    }
}
