/*
 * Tests the cache that stores two lists of texts with 32-bit counts, called words and statistics,
 * in one file. SaveRoduzIdodCache writes it and DecodeRoduzIdodCache parses its bytes, while
 * TRoduzIdodCacheLoad::Start reads it on a thread into the caller's lists, which Wait then lets
 * the caller use. As HandMadeCache lays it out, the file is the signature, then text and count
 * lengths for each list, then a zlib stream of each list's "\r\n"-separated texts ending in a zero
 * byte, each followed by its 4-byte counts. Every file that fails to read leaves both lists empty.
 */
#include "language/RoduzIdodCache.h"

#include "language/LangStringList.h"
#include "platform/Files.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <utility>
#include <zlib.h>

#include <gtest/gtest.h>

namespace {

constexpr int32_t EnglishUS = 1033;

using TEntries = std::vector<std::pair<std::string, int32_t>>;

// Pairs each text with its count, in the list's own order.
TEntries EntriesOf(const TLangStringList& list)
{
    TEntries entries;
    for (const auto& item : list.Entries())
        entries.emplace_back(item.Text, item.Object);
    return entries;
}

// The list is marked sorted before any entry is added.
TLangStringList SortedList(const TEntries& entries)
{
    TLangStringList list(EnglishUS);
    list.SetSorted(true);
    for (const auto& [text, count] : entries)
        list.Add(text, count);
    return list;
}

TLangStringList EmptySortedList()
{
    return SortedList({});
}

void AppendUInt32(std::string& bytes, uint32_t value)
{
    // Little-endian: 9 gives the bytes 09 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A cache made by hand: any header over any inflated data.
std::string HandMadeCache(uint32_t l1, uint32_t c1, uint32_t l2, uint32_t c2,
                          const std::string& data)
{
    // The header is the signature and four 4-byte lengths, and the zlib stream follows it with no
    // padding.
    std::string file;
    AppendUInt32(file, RoduzIdodCacheSignature);
    for (uint32_t value : { l1, c1, l2, c2 })
        AppendUInt32(file, value);
    // compressBound is the worst case; compress2 lowers size to the bytes actually written, and
    // the resize trims to that.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string stream(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(stream.data()), &size,
                        reinterpret_cast<const Bytef*>(data.data()),
                        static_cast<uLong>(data.size()), 6),
              Z_OK);
    stream.resize(size);
    return file + stream;
}

// Each count takes 4 bytes, so Counts({ 1, 2 }) is the 8 bytes a count length of 8 stands for.
std::string Counts(std::initializer_list<uint32_t> counts)
{
    std::string bytes;
    for (uint32_t count : counts)
        AppendUInt32(bytes, count);
    return bytes;
}

class RoduzIdodCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        // The process id and the test name keep the folders of separate runs and tests apart.
        Folder = std::filesystem::path(tmp != nullptr ? tmp : "/tmp") /
                 ("wordcache-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover folder of the same name is cleared first, so no old cache file is read.
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
        CacheFile = (Folder / "english.cache").string();
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::filesystem::path Folder;
    std::string CacheFile;
    // Both lists start with a stale entry, so a test can see that a load emptied or replaced it.
    TLangStringList Words { SortedList({ { "stale", 9 } }) };
    TLangStringList Statistics { SortedList({ { "stale pair", 9 } }) };
};

TEST_F(RoduzIdodCache, FileNameSitsBesideTheDescription)
{
    // A ".dsc" extension is swapped for ".cache", and a name with none gets ".cache" added; the
    // dot in "lang.d" is not taken as one.
    EXPECT_EQ(RoduzIdodCacheFileName("/data/lang/english.dsc"), "/data/lang/english.cache");
    EXPECT_EQ(RoduzIdodCacheFileName("/data/lang.d/english"), "/data/lang.d/english.cache");
}

TEST_F(RoduzIdodCache, FilesThatAreNoCacheStartNoThreadAndEmptyTheLists)
{
    std::string signature;
    // "header only" is this signature with four zero lengths after it and no stream at all.
    AppendUInt32(signature, RoduzIdodCacheSignature);
    const struct
    {
        const char* Name;
        std::optional<std::string> Bytes;
    } cases[] = {
        { "missing", std::nullopt },
        { "empty", std::string() },
        { "header only", signature + std::string(16, '\0') },
        { "other signature", std::string("\x05\x4B\xE5\xBF") + std::string(40, '\0') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(CacheFile);
        if (c.Bytes)
            WriteFileAtomically(CacheFile, *c.Bytes);
        // The lists are refilled each case, so the empty checks below see this case's effect.
        Words = SortedList({ { "stale", 9 } });
        Statistics = SortedList({ { "stale pair", 9 } });
        TRoduzIdodCacheLoad load;
        // A failed start launches no thread and still empties both lists.
        EXPECT_FALSE(load.Start(CacheFile, Words, Statistics));
        EXPECT_FALSE(load.Started());
        EXPECT_TRUE(Words.IsEmpty());
        EXPECT_TRUE(Statistics.IsEmpty());
    }
}

TEST_F(RoduzIdodCache, SavingWithAnEmptyListKeepsTheOldFile)
{
    const std::string old = "the cache of yesterday";
    // Whichever list is empty, nothing is saved and the file written before stays as it was.
    for (const bool emptyStatistics : { true, false }) {
        SCOPED_TRACE(emptyStatistics ? "no statistics" : "no words");
        WriteFileAtomically(CacheFile, old);
        const TLangStringList words =
            emptyStatistics ? SortedList({ { "word", 1 } }) : EmptySortedList();
        const TLangStringList statistics =
            emptyStatistics ? EmptySortedList() : SortedList({ { "a pair", 1 } });
        EXPECT_FALSE(SaveRoduzIdodCache(CacheFile, words, statistics));
        EXPECT_EQ(ReadWholeFile(CacheFile), old);
    }
}

TEST_F(RoduzIdodCache, RoundTripKeepsOrderAndCounts)
{
    // "Apple" and "apple" compare equal ignoring case: their order is the list's, and the
    // reader must not swap them. The largest count survives its 32 bits.
    TLangStringList words =
        SortedList({ { "zebra", 3 }, { "Apple", 7 }, { "apple", 2 }, { "\xC4rger", 1 } });
    const TLangStringList statistics =
        SortedList({ { "of the", -1 }, { "in", 40 }, { "the end", 0 } });
    const TEntries wordEntries = EntriesOf(words);
    ASSERT_TRUE(SaveRoduzIdodCache(CacheFile, words, statistics));

    TRoduzIdodCacheLoad load;
    ASSERT_TRUE(load.Start(CacheFile, Words, Statistics));
    // After Wait the thread has finished, so Started is false and the lists can be read.
    load.Wait();
    EXPECT_FALSE(load.Started());
    EXPECT_EQ(EntriesOf(Words), wordEntries);
    EXPECT_EQ(EntriesOf(Statistics), EntriesOf(statistics));
    EXPECT_TRUE(Words.Sorted());
    int32_t index = -1;
    // "ZEBRA" finds "zebra" with count 3, so Find ignores case.
    EXPECT_TRUE(Words.Find("ZEBRA", index));
    EXPECT_EQ(Words.Object(index), 3);

    // Written again, the loaded lists give the same file.
    EXPECT_EQ(EncodeRoduzIdodCache(Words, Statistics), ReadWholeFile(CacheFile));
}

TEST_F(RoduzIdodCache, EntriesTheTextCannotCarryAreLeftOutNotShiftingCounts)
{
    TLangStringList words(EnglishUS);
    // Inserting at the end leaves the list unsorted. The empty text and the one holding "\r\n"
    // cannot be stored as "\r\n"-separated entries.
    for (const auto& [text, count] :
         TEntries { { "first", 1 }, { "", 2 }, { "two\r\nlines", 3 }, { "last", 4 } })
        words.Insert(words.Count(), text, count);
    const TLangStringList statistics = SortedList({ { "pair", 5 } });
    ASSERT_TRUE(SaveRoduzIdodCache(CacheFile, words, statistics));
    TLangStringList readWords(EnglishUS);
    TLangStringList readStatistics(EnglishUS);
    ASSERT_TRUE(DecodeRoduzIdodCache(ReadWholeFile(CacheFile), readWords, readStatistics));
    // The two dropped texts take their counts 2 and 3 with them, so "last" still has 4.
    EXPECT_EQ(EntriesOf(readWords), (TEntries { { "first", 1 }, { "last", 4 } }));
}

TEST_F(RoduzIdodCache, ACountDuringLoadingLandsInTheLoadedList)
{
    // Large enough that the loader is most likely still running when the count comes; the
    // count is right either way, because counting waits for the loader.
    TLangStringList words(EnglishUS);
    // The texts run from "word100000" to "word139999" and all have six digits, so inserting them
    // in this order leaves them sorted for SetSorted.
    for (int i = 0; i < 40000; ++i)
        words.Insert(i, "word" + std::to_string(100000 + i), i);
    words.SetSorted(true);
    ASSERT_TRUE(SaveRoduzIdodCache(CacheFile, words, SortedList({ { "a pair", 1 } })));

    TRoduzIdodCacheLoad load;
    ASSERT_TRUE(load.Start(CacheFile, Words, Statistics));
    // What a word count does: wait, then count into the list.
    load.Wait();
    int32_t index = -1;
    ASSERT_TRUE(Words.Find("word100005", index));
    // "word100005" was saved with count 5, so one more gives the 6 checked below.
    Words.SetObject(index, Words.Object(index) + 1);

    EXPECT_EQ(Words.Count(), 40000);
    EXPECT_EQ(Words.Object(index), 6);
    EXPECT_EQ(Statistics.Count(), 1);
}

TEST_F(RoduzIdodCache, DamagedCachesLeaveBothListsEmpty)
{
    // The length is given because the text holds a zero byte: 9 bytes for "one", "\r\n", "two" and
    // the zero.
    const std::string text1("one\r\ntwo\0", 9);
    const std::string text2("pair\0", 5);
    const std::string good =
        HandMadeCache(9, 8, 5, 4, text1 + Counts({ 1, 2 }) + text2 + Counts({ 3 }));
    {
        TLangStringList words(EnglishUS), statistics(EnglishUS);
        ASSERT_TRUE(DecodeRoduzIdodCache(good, words, statistics));
        ASSERT_EQ(EntriesOf(words), (TEntries { { "one", 1 }, { "two", 2 } }));
    }
    std::string badChecksum = good;
    // A zlib stream ends with its checksum, so flipping the low bit of the last byte makes the
    // check fail.
    badChecksum.back() = static_cast<char>(badChecksum.back() ^ 1);
    const struct
    {
        const char* Name;
        std::string File;
    } cases[] = {
        { "a count too many",
          HandMadeCache(9, 12, 5, 4, text1 + Counts({ 1, 2, 3 }) + text2 + Counts({ 3 })) },
        { "a count too few",
          HandMadeCache(9, 4, 5, 4, text1 + Counts({ 1 }) + text2 + Counts({ 3 })) },
        { "counts not whole",
          HandMadeCache(9, 7, 5, 4, text1 + Counts({ 1, 2 }).substr(1) + text2 + Counts({ 3 })) },
        { "second list miscounted", HandMadeCache(9, 8, 5, 0, text1 + Counts({ 1, 2 }) + text2) },
        { "text without its zero byte",
          HandMadeCache(9, 8, 5, 4, "one\r\ntwox" + Counts({ 1, 2 }) + text2 + Counts({ 3 })) },
        { "no text at all", HandMadeCache(0, 0, 5, 4, text2 + Counts({ 3 })) },
        { "header longer than the data",
          HandMadeCache(9, 8, 5, 8, text1 + Counts({ 1, 2 }) + text2 + Counts({ 3 })) },
        { "data longer than the header",
          HandMadeCache(9, 8, 5, 4, text1 + Counts({ 1, 2 }) + text2 + Counts({ 3, 4 })) },
        { "lengths past the cap",
          HandMadeCache(9, 8, 0xFFFFFFF0u, 0xFFFFFFF0u, text1 + Counts({ 1, 2 })) },
        { "stream cut short", good.substr(0, good.size() - 6) },
        { "checksum wrong", badChecksum },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The stale entries show that a failed decode clears lists already holding entries.
        TLangStringList words = SortedList({ { "stale", 1 } });
        TLangStringList statistics = SortedList({ { "stale pair", 1 } });
        EXPECT_FALSE(DecodeRoduzIdodCache(c.File, words, statistics));
        EXPECT_TRUE(words.IsEmpty());
        EXPECT_TRUE(statistics.IsEmpty());
    }

    // Through the loader: the thread starts, ends, and the waiter is released.
    WriteFileAtomically(CacheFile, cases[0].File);
    TRoduzIdodCacheLoad load;
    ASSERT_TRUE(load.Start(CacheFile, Words, Statistics));
    load.Wait();
    EXPECT_TRUE(Words.IsEmpty());
    EXPECT_TRUE(Statistics.IsEmpty());
}

TEST_F(RoduzIdodCache, AnOutOfOrderFileStillGivesListsThatBisectionFinds)
{
    // Each count stays with its word when the entries are put in order.
    const std::string text1("zebra\r\napple\0", 13);
    const std::string text2("pair\0", 5);
    TLangStringList words = EmptySortedList();
    TLangStringList statistics = EmptySortedList();
    ASSERT_TRUE(DecodeRoduzIdodCache(
        HandMadeCache(13, 8, 5, 4, text1 + Counts({ 26, 1 }) + text2 + Counts({ 3 })), words,
        statistics));
    EXPECT_EQ(EntriesOf(words), (TEntries { { "apple", 1 }, { "zebra", 26 } }));
    int32_t index = -1;
    // A case-blind "Apple" is found, so the decoded list was put in order.
    EXPECT_TRUE(words.Find("Apple", index));
}

TEST_F(RoduzIdodCache, DestroyingTheLoadWaitsForTheThread)
{
    ASSERT_TRUE(SaveRoduzIdodCache(CacheFile, SortedList({ { "word", 1 } }),
                                   SortedList({ { "a pair", 2 } })));
    {
        // Destroying load at the end of this block waits for its thread, so the lists are complete
        // when checked after it.
        TRoduzIdodCacheLoad load;
        ASSERT_TRUE(load.Start(CacheFile, Words, Statistics));
        // A second start waits for the first load and reads again.
        ASSERT_TRUE(load.Start(CacheFile, Words, Statistics));
    }
    EXPECT_EQ(EntriesOf(Words), (TEntries { { "word", 1 } }));
    EXPECT_EQ(EntriesOf(Statistics), (TEntries { { "a pair", 2 } }));
}

} // namespace
