/*
 * Checks the word table codec: a header with signature, word count, stream length, data size and
 * language, followed by a zlib-deflated, front-coded word stream. Words are sorted with the
 * language collator, encoded, and decoded back to words, byte offsets, first-letter ranges and
 * correction entries. Helpers build tables by hand around written streams, and inflate the
 * encoder's output for byte-exact comparison. Broken headers, streams and sizes must decode as
 * failures that leave the table empty.
 */
#include "language/WordTableCodec.h"

#include "language/LanguageCollation.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

constexpr int32_t EnglishUS = 1033;

// Case table of the English collator. Every test passes the same table to both encoding and
// decoding.
const TCaseSwitchTable& EnglishCase()
{
    return LanguageCollator(EnglishUS).CaseSwitchTable();
}

// Inflates into a buffer of the expected length. uncompress writes the actual length back into
// size, which then trims the result.
std::string Inflate(std::string_view compressed, size_t length)
{
    std::string out(length, '\0');
    uLongf size = length;
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                         reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()),
              Z_OK);
    out.resize(size);
    return out;
}

std::string Deflate(std::string_view stream)
{
    // compressBound gives a buffer large enough for any input of this length; the size compress
    // reports then trims it.
    uLongf size = compressBound(stream.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(stream.data()), stream.size());
    out.resize(size);
    return out;
}

void PutUint32(std::string& bytes, size_t offset, uint32_t value)
{
    // Little-endian: the least significant byte goes first, at offset.
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A table file around a hand-written front-coded stream; the stream length defaults to
// the stream's own.
std::string RawTable(std::string_view stream, uint32_t wordCount, uint32_t dataSize,
                     std::optional<uint32_t> streamLength = std::nullopt)
{
    // Fields at offsets 0, 4, 8, 12 and 16 are the signature, word count, stream length, data size
    // and language, with the deflated stream after the header. Passing a wrong count, size or
    // length builds the broken tables tested below.
    std::string file(WordTableHeaderSize, '\0');
    PutUint32(file, 0, WordTableSignature);
    PutUint32(file, 4, wordCount);
    PutUint32(file, 8, streamLength.value_or(static_cast<uint32_t>(stream.size())));
    PutUint32(file, 12, dataSize);
    PutUint32(file, 16, EnglishUS);
    return file + Deflate(stream);
}

std::vector<std::string> WordsOf(const TWordTable& table)
{
    std::vector<std::string> words;
    for (int32_t i = 0; i < table.WordCount(); ++i)
        words.emplace_back(table.Word(i));
    return words;
}

std::string StreamOf(const std::string& file)
{
    // The header gives the stream's inflated length, and the bytes after the header are inflated
    // to it.
    const auto header = ReadWordTableHeader(file);
    return Inflate(std::string_view(file).substr(WordTableHeaderSize), header->StreamLength);
}

TEST(WordTable, CaseVariantIsWrittenAsPrefixAndCaseMark)
{
    std::vector<std::string> words { "apples", "Apple", "apple" };
    // The sort puts "apple" before "Apple", so the capitalised word follows its lower-case form
    // and is written as that prefix plus a case mark.
    SortForWordTable(words, LanguageCollator(EnglishUS));
    ASSERT_EQ(words, (std::vector<std::string> { "apple", "Apple", "apples" }));
    const std::string file = EncodeWordTable(words, EnglishUS, false, EnglishCase());
    EXPECT_EQ(StreamOf(file), std::string("apple\x7F\x05\x00\x7F\x05s\x00\x7F", 13));

    // Written by hand with "apples" in full, the same words.
    const std::string raw = RawTable(std::string("apple\x7F\x05\x00\x7F" "apples\x7F", 16), 3, 19);
    TWordTable table;
    ASSERT_EQ(DecodeWordTable(raw, EnglishCase(), table), TWordTableRead::Decoded);
    EXPECT_EQ(WordsOf(table), (std::vector<std::string> { "apple", "Apple", "apples" }));
    ASSERT_EQ(DecodeWordTable(file, EnglishCase(), table), TWordTableRead::Decoded);
    EXPECT_EQ(WordsOf(table), words);
    // DataSize counts each word plus one byte: apple 6, Apple 6, apples 7, total 19. WordStarts
    // holds each start and then the end, one more entry than there are words.
    EXPECT_EQ(table.Header.DataSize, 19u);
    EXPECT_EQ(table.WordStarts, (std::vector<uint32_t> { 0, 6, 12, 19 }));
}

TEST(WordTable, WordsBeginningBelowTheLettersCarryAnExplicitPrefix)
{
    // "'tis" and "1st" begin with bytes that would read as a prefix length.
    const std::vector<std::string> words { "able", "'tis", "1st", "10th", "zoo" };
    // A zero prefix precedes "'tis" and "1st". "10th" shares "1" with "1st", so only "0th" follows
    // a prefix of 1.
    const std::string file = EncodeWordTable(words, EnglishUS, false, EnglishCase());
    EXPECT_EQ(StreamOf(file), std::string("able\x7F\x00'tis\x7F\x00"
                                          "1st\x7F\x01"
                                          "0th\x7Fzoo\x7F",
                                          25));
    TWordTable table;
    ASSERT_EQ(DecodeWordTable(file, EnglishCase(), table), TWordTableRead::Decoded);
    EXPECT_EQ(WordsOf(table), words);

    // Without the 0 the apostrophe (39) is a prefix longer than "able".
    const std::string missing = RawTable("able\x7F'tis\x7F", 2, 10);
    EXPECT_EQ(DecodeWordTable(missing, EnglishCase(), table),
              TWordTableRead::CannotInflate);
}

TEST(WordTable, BothCasesOfAFirstLetterShareOneRange)
{
    std::vector<std::string> words { "zebra", "Abba", "aardvark", "Aachen", "abacus", "Bob",
                                     "\xE9t\xE9" };
    SortForWordTable(words, LanguageCollator(EnglishUS));
    TWordTable table;
    ASSERT_EQ(DecodeWordTable(EncodeWordTable(words, EnglishUS, false, EnglishCase()),
                              EnglishCase(), table),
              TWordTableRead::Decoded);
    // FirstIndex and LastIndex are indexed by byte. After sorting, the four a/A words take indices
    // 0 to 3, both cases of a letter point at one range, and a letter with no words holds
    // NoWordIndex in either case.
    EXPECT_EQ(table.FirstIndex['a'], 0);
    EXPECT_EQ(table.LastIndex['a'], 3);
    EXPECT_EQ(table.FirstIndex['A'], table.FirstIndex['a']);
    EXPECT_EQ(table.LastIndex['A'], table.LastIndex['a']);
    EXPECT_EQ(table.FirstIndex['b'], table.FirstIndex['B']);
    EXPECT_EQ(table.Word(table.FirstIndex['b']), "Bob");
    EXPECT_EQ(table.FirstIndex[0xC9], table.FirstIndex[0xE9]);  // É and é
    EXPECT_EQ(table.Word(table.LastIndex['Z']), "zebra");
    EXPECT_EQ(table.FirstIndex['c'], NoWordIndex);
    EXPECT_EQ(table.LastIndex['C'], NoWordIndex);
}

TEST(WordTable, LongSharedPrefixesAndCorrectionsRoundTrip)
{
    const std::string stem(70, 'x');
    const std::vector<std::string> words { stem + "a", stem + "b", stem + "bc", "y" };
    TWordTable table;
    const std::string file = EncodeWordTable(words, EnglishUS, false, EnglishCase());
    // Offset 72 lies past the first word's 71 bytes and its end byte. The 70 bytes the second word
    // shares are written as prefix 63 and then the remaining 7 x's, since 63 + 7 = 70.
    EXPECT_EQ(StreamOf(file).substr(72, 9), std::string("\x3F") + std::string(7, 'x') + "b");
    ASSERT_EQ(DecodeWordTable(file, EnglishCase(), table), TWordTableRead::Decoded);
    EXPECT_EQ(WordsOf(table), words);

    // Correction lines are tab-separated; the word is the part before the first tab. Its entry
    // keeps the alternatives separated by NUL bytes, and the empty alternative after "thier"
    // survives as a trailing NUL.
    const std::vector<std::string> corrections { "recieve\treceive", "teh\tthe\ttea", "thier\t" };
    ASSERT_EQ(DecodeWordTable(EncodeWordTable(corrections, EnglishUS, true, EnglishCase()),
                              EnglishCase(), table),
              TWordTableRead::Decoded);
    EXPECT_TRUE(table.Header.HasCorrections);
    EXPECT_EQ(WordsOf(table), (std::vector<std::string> { "recieve", "teh", "thier" }));
    EXPECT_EQ(table.Entry(1), std::string("teh\0the\0tea", 11));
    EXPECT_EQ(table.Entry(2), std::string("thier\0", 6));

    // An empty word list still encodes and decodes, to a table of no words.
    ASSERT_EQ(DecodeWordTable(EncodeWordTable({}, EnglishUS, false, EnglishCase()), EnglishCase(),
                              table),
              TWordTableRead::Decoded);
    EXPECT_EQ(table.WordCount(), 0);
}

TEST(WordTable, EncoderRefusesWordsTheLayoutCannotHold)
{
    // An empty word, one containing the byte that ends words in the stream, and one containing a
    // NUL are each refused with invalid_argument.
    for (const std::string& bad : { std::string(), std::string("a\x7F" "b"), std::string("a\0b", 3) }) {
        const std::vector<std::string> words { "able", bad };
        EXPECT_THROW(EncodeWordTable(words, EnglishUS, false, EnglishCase()), std::invalid_argument);
    }
}

TEST(WordTable, BrokenTablesCannotBeInflated)
{
    // "ab" and then "c" after a prefix of 2 give 3 + 4 = 7 decoded bytes. Most broken cases below
    // change one thing about this table.
    const std::string goodFile = RawTable("ab\x7F\x02" "c\x7F", 2, 7);
    TWordTable table;
    ASSERT_EQ(DecodeWordTable(goodFile, EnglishCase(), table), TWordTableRead::Decoded);
    ASSERT_EQ(WordsOf(table), (std::vector<std::string> { "ab", "abc" }));

    std::string flipped = goodFile;
    flipped.back() = static_cast<char>(flipped.back() ^ 1);  // the stream's checksum
    const struct
    {
        const char* Fault;
        std::string File;
    } cases[] = {
        { "truncated stream", goodFile.substr(0, goodFile.size() - 3) },
        { "nothing after the header", goodFile.substr(0, WordTableHeaderSize) },
        { "damaged checksum", flipped },
        { "prefix longer than the word before", RawTable("ab\x7F\x03" "c\x7F", 2, 8) },
        { "word without its end", RawTable("ab\x7F\x02" "c", 2, 7) },
        { "prefix without own bytes", RawTable("ab\x7F\x02", 2, 7) },
        { "empty word", RawTable(std::string("\0\x7F", 2), 1, 1) },
        { "fewer words than the header", RawTable("ab\x7F\x02" "c\x7F", 3, 7) },
        { "more words than the header", RawTable("ab\x7F\x02" "c\x7F", 1, 7) },
        { "decoded bytes beyond DataSize", RawTable("ab\x7F\x02" "c\x7F", 2, 6) },
        { "decoded bytes short of DataSize", RawTable("ab\x7F\x02" "c\x7F", 2, 8) },
        { "stream longer than its length",
          RawTable("ab\x7F\x02" "c\x7F", 2, 7, 5) },
        { "stream shorter than its length",
          RawTable("ab\x7F\x02" "c\x7F", 2, 7, 7) },
        { "DataSize beyond the cap",
          RawTable("ab\x7F\x02" "c\x7F", 2, WordTableSizeCap + 1) },
        { "stream length beyond the cap",
          RawTable("ab\x7F\x02" "c\x7F", 2, 7, WordTableSizeCap + 1) },
        { "word count beyond what the sizes hold",
          RawTable("ab\x7F\x02" "c\x7F", 0x7FFFFFFF, 7) },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeWordTable(c.File, EnglishCase(), table), TWordTableRead::CannotInflate)
            << c.Fault;
        // Each failure also empties the table, even though it held "ab" and "abc" before.
        EXPECT_EQ(table.WordCount(), 0) << c.Fault;
    }

    std::string otherSignature = goodFile;
    otherSignature[0] = 'x';
    // A wrong signature or a header one byte short is reported as NotATable, not CannotInflate.
    EXPECT_EQ(DecodeWordTable(otherSignature, EnglishCase(), table), TWordTableRead::NotATable);
    EXPECT_EQ(DecodeWordTable(goodFile.substr(0, WordTableHeaderSize - 1), EnglishCase(), table),
              TWordTableRead::NotATable);
}

} // namespace
