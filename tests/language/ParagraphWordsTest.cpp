// The words and phrases of a paragraph that the word frequencies count.

#include "language/ParagraphWords.h"

#include "model/Doc.h"
#include "model/Par.h"
#include "model/ParWordLists.h"
#include "support/ParagraphBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t English = 1033;
constexpr int32_t French = 1036;

// The language is set once for the whole text, and each character then goes in as its own text. A
// '^' becomes a no-break hyphen, so tests can write one in a plain string. The text always goes
// into paragraph 0.
void WriteParagraph(TDoc& doc, int32_t language, std::string_view text)
{
    TParagraphBuilder builder(*doc.Par(0));
    builder.Attr(TCharAttr::Language, language);
    for (const char c : text) {
        if (c == '^')
            builder.Special(ccNoBreakHyphen);
        else
            builder.Text(std::string(1, c));
    }
    builder.End();
}

// One row of the parallel lists; the defaulted == lets a whole expected row be compared at once.
struct TEntry
{
    std::string Text;
    bool Number { false };
    bool Phrase { false };
    int32_t Sentence { 0 };
    bool operator==(const TEntry&) const = default;
};

// Words, Records and Sentences are read at the same index i. The phrases flag picks either the
// phrase rows or the word rows.
std::vector<TEntry> Entries(const TParWordLists& lists, bool phrases)
{
    std::vector<TEntry> entries;
    for (size_t i = 0; i < lists.Words.size(); ++i)
        if ((lists.Records[i].Phrase != 0) == phrases)
            entries.push_back({ lists.Words[i], lists.Records[i].Number != 0,
                                lists.Records[i].Phrase != 0, lists.Sentences[i] });
    return entries;
}

std::vector<std::string> Texts(const std::vector<TEntry>& entries)
{
    std::vector<std::string> texts;
    for (const TEntry& entry : entries)
        texts.push_back(entry.Text);
    return texts;
}

// Each call builds a new document, so nothing cached from an earlier case is reused.
std::vector<TEntry> Collect(int32_t language, std::string_view text, bool phrases)
{
    TDoc doc;
    WriteParagraph(doc, language, text);
    return Entries(CollectParagraphWords(doc, 0), phrases);
}

} // namespace

TEST(ParagraphWordsTest, WordsOfEachLanguage)
{
    const struct
    {
        const char* Name;
        int32_t Language;
        const char* Text;
        std::vector<std::string> Words;
    } cases[] = {
        { "numbers stay whole",
          English,
          "pi is 3.14, lunch at 12:30 for 1/2 of 1,000.",
          { "pi", "is", "3.14", "lunch", "at", "12:30", "for", "1/2", "of", "1,000" } },
        { "a point ends a number", English, "page 12. next", { "page", "12", "next" } },
        { "French elisions are two words", French, "l'eau d'ici", { "l", "eau", "d", "ici" } },
        { "English apostrophes stay in the word", English, "don't 'quote' ", { "don't", "quote" } },
        { "& and symbols are no words", English, "salt & pepper #1", { "salt", "pepper", "1" } },
        { "no proofing", 1024, "nothing counted here", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Texts(Collect(c.Language, c.Text, false)), c.Words);
    }
    // Indices 0, 2 and 4 are "pi", "3.14" and "21st".
    const std::vector<TEntry> words = Collect(English, "pi is 3.14 or 21st", false);
    EXPECT_FALSE(words[0].Number);
    EXPECT_TRUE(words[2].Number);
    EXPECT_TRUE(words[4].Number) << "an ordinal";
}

TEST(ParagraphWordsTest, PhrasesStayInsideSentencesQuotesAndCompounds)
{
    // The quotes around "big" and the brackets around "here" end phrases, so "big cat" and "cat
    // sat" are not listed.
    EXPECT_EQ(Texts(Collect(English, "a well-known \"big\" cat (here) sat.", true)),
              (std::vector<std::string> { "a well-known", "well-known" }));
    // The no-break hyphen joins a compound as "-" does: the compound is a phrase, and
    // no phrase starts inside it.
    EXPECT_EQ(Texts(Collect(English, "co^op  store", true)),
              (std::vector<std::string> { "co-op", "co-op store" }));

    // Sentence counts from 0 and goes up at each full stop.
    const std::vector<TEntry> two = Collect(English, "one two. three four.", true);
    EXPECT_EQ(two, (std::vector<TEntry> { { "one two", false, true, 0 },
                                          { "three four", false, true, 1 } }));
    // "take 2" ends in a number and is flagged Number; "take 2 pills" does not, so it is not.
    const std::vector<TEntry> numbered = Collect(English, "take 2 pills", true);
    EXPECT_EQ(numbered[0], (TEntry { "take 2", true, true, 0 }));
    EXPECT_EQ(numbered[1], (TEntry { "take 2 pills", false, true, 0 }));
}

TEST(ParagraphWordsTest, ListsAreKeptUntilTheTextChanges)
{
    TDoc doc;
    WriteParagraph(doc, English, "alpha beta alpha");
    // The reference points at the lists the paragraph keeps, the ones changed through
    // doc.Par(0)->WordLists below.
    const TParWordLists& lists = CollectParagraphWords(doc, 0);
    ASSERT_EQ(lists.Words.size(), 6u); // three words, three phrases
    // "alpha" covers offsets 0 to 5, the end being one past its last character.
    EXPECT_EQ(lists.Records[0].Start, 0);
    EXPECT_EQ(lists.Records[0].End, 5);
    // The sorted copy lists "alpha" twice, before "alpha beta".
    std::vector<std::string> sorted;
    // Sorted holds indexes into Words, not texts.
    for (const int32_t i : lists.Sorted)
        sorted.push_back(lists.Words[static_cast<size_t>(i)]);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    EXPECT_EQ(sorted.front(), "alpha");

    // Kept while the flag says so, with the index given now.
    doc.Par(0)->WordLists->Words[0] = "kept";
    doc.Par(0)->WordLists->Records[0].Paragraph = 7;
    EXPECT_EQ(CollectParagraphWords(doc, 0).Words[0], "kept");
    // The call above wrote 0 over the 7 through this same reference.
    EXPECT_EQ(lists.Records[0].Paragraph, 0);
    // Clearing pfWordListsValid makes the next call build the lists again from the text.
    doc.Par(0)->Flags &= static_cast<uint16_t>(~TPar::pfWordListsValid);
    EXPECT_EQ(CollectParagraphWords(doc, 0).Words[0], "alpha");
}
