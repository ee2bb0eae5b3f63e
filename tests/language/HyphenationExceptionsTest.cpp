/*
 * Checks that an exception table built from a word list finds each word's mask in any letter case
 * and finds nothing for other words. It also checks that the table keeps its words in
 * CompareHyphenationWords order, with case-only duplicates left in their input order so that the
 * first one wins a lookup. Last, it reads a front-coded section through LayOutHyphenationSection
 * and Read, which must sort its lines and refuse a section whose masks or shared prefixes do not
 * add up.
 */
#include "language/HyphenationExceptions.h"

#include "support/LittleEndian.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Words enough for several anchors, with neighbours sharing long beginnings.
std::vector<THyphenationException> ManyWords()
{
    // Five stems times the thirteen endings 'a' to 'm' make 65 words with the masks 1 to 65, so
    // every word has its own mask and no stem is itself a word.
    std::vector<THyphenationException> words;
    uint32_t mask = 1;
    for (const char* stem : { "an", "band", "bandage", "kinder", "zoo" }) {
        for (char end = 'a'; end <= 'm'; ++end)
            words.push_back({ std::string(stem) + end, mask++ });
    }
    return words;
}

TEST(HyphenationExceptions, EveryWordIsFoundInAnyCaseAndOthersAreNot)
{
    std::vector<THyphenationException> words = ManyWords();
    // The fixed seed keeps the shuffled order the same on every run, and FromWords has to do the
    // sorting itself.
    std::shuffle(words.begin(), words.end(), std::mt19937(7));
    const THyphenationExceptions exceptions = THyphenationExceptions::FromWords(words);
    // All 65 words differ even ignoring case, so none may be dropped or merged.
    ASSERT_EQ(exceptions.size(), words.size());
    for (const THyphenationException& word : words) {
        EXPECT_EQ(exceptions.Find(word.Word), word.Mask) << word.Word;
        std::string upper = word.Word;
        // The upper-case copy must give the same mask, so the lookup compares without regard to
        // case.
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        EXPECT_EQ(exceptions.Find(upper), word.Mask) << upper;
    }
    // Before the first word, between two, inside the range of one anchor, after the last.
    for (const char* absent : { "", "a", "anaa", "bandz", "bandagez", "kinder", "zzz" })
        EXPECT_FALSE(exceptions.Find(absent)) << absent;

    // Every pair compares strictly less because no two of these words are equal even ignoring
    // case.
    const std::vector<THyphenationException> sorted = exceptions.Words();
    ASSERT_EQ(sorted.size(), words.size());
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LT(CompareHyphenationWords(sorted[i - 1].Word, sorted[i].Word), 0);
}

TEST(HyphenationExceptions, WordsEqualButForCaseKeepTheirOrderAndTheFirstIsFound)
{
    std::vector<THyphenationException> words = ManyWords();
    const auto kinderg =
        std::find_if(words.begin(), words.end(), [](const auto& w) { return w.Word == "kinderg"; });
    ASSERT_NE(kinderg, words.end());
    const uint32_t first = kinderg->Mask;
    // "Kinderg" equals "kinderg" but for case and comes after it in the input, with a mask no
    // generated word has.
    words.push_back({ "Kinderg", 0x100 });
    const THyphenationExceptions exceptions = THyphenationExceptions::FromWords(words);
    EXPECT_EQ(exceptions.Find("KINDERG"), first);
    const std::vector<THyphenationException> sorted = exceptions.Words();
    const auto at = std::find_if(sorted.begin(), sorted.end(),
                                 [](const auto& w) { return w.Word == "kinderg"; });
    // The check keeps the dereference below from running past the end when "kinderg" came last.
    ASSERT_NE(at + 1, sorted.end());
    EXPECT_EQ((at + 1)->Word, "Kinderg");
}

TEST(HyphenationExceptions, AFileOutOfOrderIsPutInOrderAndADamagedOneIsRefused)
{
    // Front-coded: "zebra", then "apple" (nothing shared), then "ap" + "ricot".
    const std::string lines = "zebra\r\n0apple\r\n2ricot\r\n";
    // There is one mask byte per line in file order: apricot, the third line, owns 0x04.
    const std::string masks = "\x01\x02\x04";
    // The section holds a 32-bit 0, then the length of the lines, then the lines, then the bytes
    // "free", then the masks.
    const std::string section =
        Uint32Bytes(0) + Uint32Bytes(static_cast<uint32_t>(lines.size())) + lines + "free" + masks;
    const std::optional<THyphenationSectionLayout> layout = LayOutHyphenationSection(section);
    ASSERT_TRUE(layout);
    const std::optional<THyphenationExceptions> read =
        THyphenationExceptions::Read(std::make_shared<const std::string>(section), *layout);
    ASSERT_TRUE(read);
    const std::vector<THyphenationException> words = read->Words();
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].Word, "apple");
    EXPECT_EQ(words[1].Word, "apricot");
    EXPECT_EQ(words[2].Word, "zebra");
    // Apricot sorts second but keeps the mask of its third line, so each mask moves with its word
    // when Read sorts.
    EXPECT_EQ(read->Find("apricot"), 4u);

    // A mask missing, and a line taking over more than the word before holds.
    EXPECT_FALSE(THyphenationExceptions::Read(
        std::make_shared<const std::string>(section.substr(0, section.size() - 1)), *layout));
    std::string overlong = section;
    // The line now claims 9 shared characters, but "apple" has only 5.
    overlong.replace(overlong.find("2ricot"), 1, "9");
    EXPECT_FALSE(
        THyphenationExceptions::Read(std::make_shared<const std::string>(overlong), *layout));
}

} // namespace
