#include "formats/CompoundFile.h"

#include "formats/PropertySet.h"
#include "formats/WinWord.h"
#include "foundation/ByteOrder.h"
#include "support/TestData.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

namespace {

constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t FreeSector = 0xFFFFFFFF;
constexpr uint32_t NoEntry = 0xFFFFFFFF;
constexpr size_t EntrySize = 128;

// Bytes that differ from stream to stream and from sector to sector.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 509 + seed);
    return bytes;
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    return GetLE32(bytes.data() + at);
}

void Set16(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Set32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    Set16(bytes, at, value & 0xFFFF);
    Set16(bytes, at + 2, value >> 16);
}

// The fields of a small version 3 file the writer made, to read its layout and damage it
// on purpose: one allocation-table sector and the directory in one chain.
struct TRawFile
{
    static constexpr size_t SectorSize = 512;

    std::vector<uint8_t> Bytes;

    static size_t SectorAt(uint32_t sector) { return (sector + 1) * SectorSize; }
    uint32_t Header(size_t offset) const { return Get32(Bytes, offset); }
    size_t FatAt(uint32_t sector) const { return SectorAt(Header(76)) + 4 * sector; }
    uint32_t Fat(uint32_t sector) const { return Get32(Bytes, FatAt(sector)); }
    size_t MiniFatAt(uint32_t miniSector) const { return SectorAt(Header(60)) + 4 * miniSector; }

    std::vector<uint8_t> Directory() const
    {
        std::vector<uint8_t> directory;
        for (uint32_t at = Header(48); at != EndOfChain; at = Fat(at))
            directory.insert(directory.end(), Bytes.begin() + SectorAt(at),
                             Bytes.begin() + SectorAt(at) + SectorSize);
        return directory;
    }
    // Entries of the first directory sector.
    size_t EntryAt(uint32_t id, size_t offset) const
    {
        return SectorAt(Header(48)) + EntrySize * id + offset;
    }
    uint32_t Entry(uint32_t id, size_t offset) const { return Get32(Bytes, EntryAt(id, offset)); }
    void SetEntry(uint32_t id, size_t offset, uint32_t value)
    {
        Set32(Bytes, EntryAt(id, offset), value);
    }
};

enum : size_t
{
    eoLeft = 68,
    eoRight = 72,
    eoChild = 76,
    eoStart = 116,
    eoSize = 120,
};

struct TNode
{
    std::u16string Name;
    uint8_t Color;
    uint32_t Left;
    uint32_t Right;
};

TNode NodeOf(const std::vector<uint8_t>& directory, uint32_t id)
{
    const uint8_t* p = directory.data() + id * EntrySize;
    TNode node { {}, p[67], GetLE32(p + eoLeft), GetLE32(p + eoRight) };
    for (size_t i = 0; i + 1 < GetLE16(p + 64) / 2u; ++i)
        node.Name.push_back(static_cast<char16_t>(GetLE16(p + 2 * i)));
    return node;
}

// Walks the tree under id in order, appending its names; the count of black nodes on
// each path down from id, or -1 where the paths differ or a red node has a red child.
int CheckTree(const std::vector<uint8_t>& directory, uint32_t id, bool parentRed,
              std::vector<std::u16string>& inOrder)
{
    if (id == NoEntry)
        return 0;
    const TNode node = NodeOf(directory, id);
    const bool red = node.Color == 0;
    const int left = CheckTree(directory, node.Left, red, inOrder);
    inOrder.push_back(node.Name);
    const int right = CheckTree(directory, node.Right, red, inOrder);
    if (left < 0 || left != right || (red && parentRed))
        return -1;
    return left + (red ? 0 : 1);
}

std::u16string Name(int i)
{
    std::u16string name = u"Stream";
    for (const char c : std::to_string(i))
        name.push_back(static_cast<char16_t>(c));
    return name;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

TEST(CompoundFile, WrittenStreamsReadBackFromTheMiniStreamAndFromSectors)
{
    const std::vector<std::pair<std::u16string, std::vector<uint8_t>>> streams = {
        { u"WordDocument", Pattern(5000, 1) },
        { u"1Table", Pattern(4096, 2) }, // the cutoff: in sectors of its own
        { u"Data", Pattern(4095, 3) },   // just below: in the mini stream
        { u"Empty", {} },
        { u"One", { 42 } },
        { u"\x05SummaryInformation", Pattern(200, 4) },
    };
    TCompoundFileWriter writer;
    for (const auto& [name, bytes] : streams)
        writer.AddStream(name, bytes);
    TRawFile raw { writer.Finish() };
    EXPECT_EQ(raw.Bytes.size() % TRawFile::SectorSize, 0u);

    const TCompoundFile file(raw.Bytes);
    std::vector<std::u16string> names;
    for (const auto& [name, bytes] : streams) {
        names.push_back(name);
        const auto read = file.ReadStream(name);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, bytes);
        const auto start = file.ReadStreamStart(name, 1536);
        ASSERT_TRUE(start.has_value());
        EXPECT_EQ(*start, std::vector<uint8_t>(
                              bytes.begin(), bytes.begin() + std::min<size_t>(1536, bytes.size())));
    }
    EXPECT_EQ(file.RootEntryNames(), names);
    EXPECT_TRUE(file.HasStream(u"worddocument"));
    EXPECT_TRUE(file.HasStream(u"\x05summaryINFORMATION"));
    EXPECT_FALSE(file.HasStream(u"0Table"));
    EXPECT_FALSE(file.ReadStream(u"0Table").has_value());
    EXPECT_FALSE(file.ReadStreamStart(u"Root Entry", 10).has_value());

    // The mini stream holds Data, One and the summary in whole mini sectors, not 1Table.
    EXPECT_EQ(raw.Entry(0, eoSize), 4096u + 64 + 256);
    EXPECT_EQ(raw.Entry(4, eoStart), EndOfChain); // nothing stored for nothing
}

// Past 109 allocation-table sectors (some 7 MB of streams), the header lists no more: the
// DIFAT sectors list the rest, one of them for every 127.
TEST(CompoundFile, LargeFilesListTheirTableInDifatSectors)
{
    struct TCase
    {
        size_t Size;
        uint32_t DifatSectors;
    };
    for (const TCase& test :
         { TCase { 6 << 20, 0 }, TCase { 15 << 19, 1 }, TCase { 16 << 20, 2 } }) {
        SCOPED_TRACE(test.Size);
        TCompoundFileWriter writer;
        const std::vector<uint8_t> large = Pattern(test.Size, 5);
        writer.AddStream(u"Large", large);
        writer.AddStream(u"Small", Pattern(100, 6));
        TRawFile raw { writer.Finish() };
        EXPECT_EQ(raw.Header(72), test.DifatSectors);
        // Every sector of the file has its entry in the table.
        EXPECT_GE(uint64_t { raw.Header(44) } * 128, raw.Bytes.size() / 512 - 1);

        const TCompoundFile file(raw.Bytes);
        EXPECT_EQ(file.ReadStream(u"Large"), large);
        EXPECT_EQ(file.ReadStream(u"Small"), Pattern(100, 6));
        if (test.DifatSectors != 2)
            continue;
        // A DIFAT that ends before the table does, and one that loops.
        const size_t next = TRawFile::SectorAt(raw.Header(68)) + 127 * 4;
        for (const uint32_t damage : { EndOfChain, raw.Header(68) }) {
            TRawFile damaged = raw;
            Set32(damaged.Bytes, next, damage);
            EXPECT_THROW(TCompoundFile { damaged.Bytes }, ECompoundFileError);
        }
    }
}

// The directory is a red-black tree in the format's name order: every path down passes as
// many black nodes, no red node has a red child, and an in-order walk gives the names
// sorted.
TEST(CompoundFile, WrittenDirectoryIsARedBlackTreeInNameOrder)
{
    for (int count = 0; count <= 40; ++count) {
        SCOPED_TRACE(count);
        TCompoundFileWriter writer;
        std::vector<std::u16string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back(Name(i * 37 % 41));
            writer.AddStream(names.back(), Pattern(static_cast<size_t>(i), 0));
        }
        const TRawFile raw { writer.Finish() };
        const std::vector<uint8_t> directory = raw.Directory();
        const TNode root = NodeOf(directory, 0);
        EXPECT_EQ(root.Name, u"Root Entry");
        EXPECT_EQ(root.Color, 1);
        std::vector<std::u16string> inOrder;
        const uint32_t treeRoot = GetLE32(directory.data() + eoChild);
        if (count > 0) {
            EXPECT_EQ(NodeOf(directory, treeRoot).Color, 1);
        }
        EXPECT_GE(CheckTree(directory, treeRoot, false, inOrder), 0);
        std::sort(names.begin(), names.end(),
                  [](const auto& a, const auto& b) { return CompareCompoundFileNames(a, b) < 0; });
        EXPECT_EQ(inOrder, names);
        const TCompoundFile file(raw.Bytes);
        for (const std::u16string& name : names)
            EXPECT_TRUE(file.HasStream(name));
    }
}

TEST(CompoundFile, NamesCompareByLengthThenByUpperCase)
{
    struct TCase
    {
        std::u16string A;
        std::u16string B;
        int Order;
    };
    const TCase cases[] = {
        { u"B", u"aa", -1 }, // the shorter first, whatever its letters
        { u"a", u"B", -1 },  // then by upper case: A before B
        { u"Z", u"a", 1 },   // not by units as stored
        { u"_", u"a", 1 },   // '_' comes after 'A', though before 'a'
        { u"WordDocument", u"WORDDOCUMENT", 0 },
        { u"\x05SummaryInformation", u"\x05summaryinformation", 0 },
        { u"caf\u00E9", u"CAF\u00C9", 0 },
        { u"\u00FF", u"\u0178", 0 },             // y with diaeresis and its capital
        { u"\u017C", u"\u017B", 0 },             // Latin Extended-A, capital on the odd unit
        { u"\u0101", u"\u0100", 0 },             // and on the even one
        { u"\u0436", u"\u0416", 0 },             // Cyrillic
        { u"\u03B1\u03C2", u"\u0391\u03A3", 0 }, // Greek, final sigma too
        { u"\u00F7", u"\u00D7", 1 },             // division and multiplication signs are no pair
        { u"", u"", 0 },
    };
    for (const TCase& test : cases) {
        const auto sign = [](int n) { return (n > 0) - (n < 0); };
        SCOPED_TRACE(&test - cases);
        EXPECT_EQ(sign(CompareCompoundFileNames(test.A, test.B)), test.Order);
        EXPECT_EQ(sign(CompareCompoundFileNames(test.B, test.A)), -test.Order);
    }
}

TEST(CompoundFile, WriterRefusesNamesTheFormatCannotHold)
{
    TCompoundFileWriter writer;
    writer.AddStream(std::u16string(31, u'x'), {});
    EXPECT_THROW(writer.AddStream(std::u16string(32, u'y'), {}), ECompoundFileError);
    EXPECT_THROW(writer.AddStream(u"", {}), ECompoundFileError);
    writer.AddStream(u"Data", {});
    EXPECT_THROW(writer.AddStream(u"DATA", {}), ECompoundFileError);
    const TCompoundFile file(writer.Finish());
    EXPECT_EQ(file.RootEntryNames(),
              (std::vector<std::u16string> { std::u16string(31, u'x'), u"Data" }));
}

// A damaged file is refused when it is opened, or its stream when it is read; nothing is
// read from outside the file, no chain is followed round and round.
TEST(CompoundFile, DamagedFilesAreRefused)
{
    TCompoundFileWriter writer;
    const std::vector<uint8_t> big = Pattern(5000, 7);  // 10 sectors
    const std::vector<uint8_t> small = Pattern(200, 8); // 4 mini sectors
    writer.AddStream(u"Big", big);
    writer.AddStream(u"Small", small);
    writer.AddStream(u"Tiny", Pattern(10, 9));
    const TRawFile base { writer.Finish() };
    // Entries: 1 Big, 2 Small, 3 Tiny; the tree's root is Tiny, between Big and Small.
    ASSERT_EQ(base.Entry(0, eoChild), 3u);
    ASSERT_EQ(base.Entry(3, eoLeft), 1u);
    ASSERT_EQ(base.Entry(3, eoRight), 2u);
    const uint32_t bigStart = base.Entry(1, eoStart);
    const uint32_t smallStart = base.Entry(2, eoStart);

    enum TOutcome
    {
        NotOpened,
        BigFails,
        SmallFails,
        Reads,
    };
    struct TCase
    {
        const char* Name;
        std::function<void(TRawFile&)> Damage;
        TOutcome Outcome;
    };
    const TCase cases[] = {
        { "undamaged", [](TRawFile&) {}, Reads },
        { "truncated header", [](TRawFile& f) { f.Bytes.resize(300); }, NotOpened },
        { "no signature", [](TRawFile& f) { f.Bytes[0] = 0; }, NotOpened },
        { "version 2", [](TRawFile& f) { Set16(f.Bytes, 26, 2); }, NotOpened },
        { "version 4 with 512-byte sectors", [](TRawFile& f) { Set16(f.Bytes, 26, 4); },
          NotOpened },
        { "sector shift 10", [](TRawFile& f) { Set16(f.Bytes, 30, 10); }, NotOpened },
        { "mini sector shift 7", [](TRawFile& f) { Set16(f.Bytes, 32, 7); }, NotOpened },
        { "mini stream cutoff 512", [](TRawFile& f) { Set32(f.Bytes, 56, 512); }, NotOpened },
        { "byte order", [](TRawFile& f) { Set16(f.Bytes, 28, 0xFEFF); }, NotOpened },
        { "more table sectors than the file has", [](TRawFile& f) { Set32(f.Bytes, 44, 1000); },
          NotOpened },
        { "table sector beyond the file", [](TRawFile& f) { Set32(f.Bytes, 76, 100000); },
          NotOpened },
        { "directory beyond the file", [](TRawFile& f) { Set32(f.Bytes, 48, 100000); }, NotOpened },
        { "directory chain loops",
          [](TRawFile& f) { Set32(f.Bytes, f.FatAt(f.Header(48)), f.Header(48)); }, NotOpened },
        { "first entry no root", [](TRawFile& f) { f.Bytes[f.EntryAt(0, 66)] = 1; }, NotOpened },
        { "root's child beyond the directory", [](TRawFile& f) { f.SetEntry(0, eoChild, 50); },
          NotOpened },
        { "entry is its own sibling", [](TRawFile& f) { f.SetEntry(1, eoLeft, 1); }, NotOpened },
        { "sibling leads back to the tree's root", [](TRawFile& f) { f.SetEntry(2, eoRight, 3); },
          NotOpened },
        { "sibling is the root storage", [](TRawFile& f) { f.SetEntry(1, eoRight, 0); },
          NotOpened },
        { "mini stream longer than its chain",
          [](TRawFile& f) { f.SetEntry(0, eoSize, f.Entry(0, eoSize) + 512); }, NotOpened },
        { "mini table beyond the file", [](TRawFile& f) { Set32(f.Bytes, 60, 100000); },
          NotOpened },
        { "chain loops", [&](TRawFile& f) { Set32(f.Bytes, f.FatAt(bigStart + 5), bigStart + 2); },
          BigFails },
        { "chain leaves the file",
          [&](TRawFile& f) { Set32(f.Bytes, f.FatAt(bigStart + 4), 100000); }, BigFails },
        { "chain ends in a free sector",
          [&](TRawFile& f) { Set32(f.Bytes, f.FatAt(bigStart + 4), FreeSector); }, BigFails },
        { "stream starts beyond the file", [](TRawFile& f) { f.SetEntry(1, eoStart, 100000); },
          BigFails },
        { "stream longer than its chain",
          [](TRawFile& f) { f.SetEntry(1, eoSize, 5000 + 2 * 512); }, BigFails },
        { "stream longer than the file", [](TRawFile& f) { f.SetEntry(1, eoSize, 0x7FFFFFFF); },
          BigFails },
        { "mini sector beyond the mini stream", [](TRawFile& f) { f.SetEntry(2, eoStart, 1000); },
          SmallFails },
        { "mini chain loops",
          [&](TRawFile& f) { Set32(f.Bytes, f.MiniFatAt(smallStart + 2), smallStart + 1); },
          SmallFails },
        { "mini chain leaves the mini stream",
          [&](TRawFile& f) { Set32(f.Bytes, f.MiniFatAt(smallStart), 1000); }, SmallFails },
        // Version 3 keeps sizes in 32 bits and may leave anything in the high half.
        { "high half of a size", [](TRawFile& f) { f.SetEntry(1, eoSize + 4, 0xFFFFFFFF); },
          Reads },
        // A last sector cut short, as some writers leave it: the bytes that are there.
        { "last sector cut short", [](TRawFile& f) { f.Bytes.resize(f.Bytes.size() - 100); },
          Reads },
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TRawFile damaged = base;
        test.Damage(damaged);
        std::unique_ptr<TCompoundFile> file;
        if (test.Outcome == NotOpened) {
            EXPECT_THROW(file = std::make_unique<TCompoundFile>(damaged.Bytes), ECompoundFileError);
            continue;
        }
        ASSERT_NO_THROW(file = std::make_unique<TCompoundFile>(damaged.Bytes));
        if (test.Outcome == BigFails) {
            EXPECT_THROW(file->ReadStream(u"Big"), ECompoundFileError);
        } else {
            EXPECT_EQ(file->ReadStream(u"Big"), big);
        }
        if (test.Outcome == SmallFails) {
            EXPECT_THROW(file->ReadStream(u"Small"), ECompoundFileError);
        } else {
            EXPECT_EQ(file->ReadStream(u"Small"), small);
        }
        EXPECT_EQ(file->ReadStream(u"Tiny"), Pattern(10, 9));
    }

    // The start of a stream whose later sectors are damaged still reads.
    TRawFile longer = base;
    longer.SetEntry(1, eoSize, 5000 + 2 * 512);
    const TCompoundFile file(longer.Bytes);
    EXPECT_EQ(file.ReadStreamStart(u"Big", 100),
              std::vector<uint8_t>(big.begin(), big.begin() + 100));
}

// Version 4 files have 4,096-byte sectors and 64-bit stream sizes. Laid out by hand: the
// header's sector, then the allocation table, the directory, the mini table, the mini
// stream and the two sectors of the large stream.
TEST(CompoundFile, ReadsVersion4Files)
{
    constexpr size_t S = 4096;
    const std::vector<uint8_t> large = Pattern(5000, 10);
    const std::vector<uint8_t> small = Pattern(100, 11);
    std::vector<uint8_t> f(S * 7, 0);
    const uint8_t signature[] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
    std::copy(std::begin(signature), std::end(signature), f.begin());
    Set16(f, 24, 0x3E);
    Set16(f, 26, 4);
    Set16(f, 28, 0xFFFE);
    Set16(f, 30, 12);
    Set16(f, 32, 6);
    Set32(f, 40, 1); // directory sectors
    Set32(f, 44, 1); // table sectors
    Set32(f, 48, 1); // directory
    Set32(f, 56, 4096);
    Set32(f, 60, 2); // mini table
    Set32(f, 64, 1);
    Set32(f, 68, EndOfChain);
    for (size_t i = 0; i < 109; ++i)
        Set32(f, 76 + 4 * i, i == 0 ? 0 : FreeSector);
    const uint32_t fat[] = { 0xFFFFFFFD, EndOfChain, EndOfChain, EndOfChain, 5, EndOfChain };
    for (size_t i = 0; i < S / 4; ++i)
        Set32(f, S + 4 * i, i < std::size(fat) ? fat[i] : FreeSector);
    struct TEntry
    {
        std::u16string Name;
        uint8_t Type;
        uint32_t Right, Child, Start;
        uint64_t Size;
    };
    const TEntry entries[] = {
        { u"Root Entry", 5, NoEntry, 1, 3, 128 },
        { u"Large", 2, 2, NoEntry, 4, large.size() },
        { u"Small", 2, NoEntry, NoEntry, 0, small.size() },
    };
    for (size_t id = 0; id < S / EntrySize; ++id) {
        const size_t at = 2 * S + id * EntrySize;
        for (const size_t link : { eoLeft, eoRight, eoChild })
            Set32(f, at + link, NoEntry);
        if (id >= std::size(entries))
            continue;
        const TEntry& e = entries[id];
        for (size_t i = 0; i < e.Name.size(); ++i)
            Set16(f, at + 2 * i, e.Name[i]);
        Set16(f, at + 64, static_cast<uint32_t>(e.Name.size() + 1) * 2);
        f[at + 66] = e.Type;
        f[at + 67] = 1;
        Set32(f, at + eoRight, e.Right);
        Set32(f, at + eoChild, e.Child);
        Set32(f, at + eoStart, e.Start);
        Set32(f, at + eoSize, static_cast<uint32_t>(e.Size));
    }
    for (size_t i = 0; i < S / 4; ++i)
        Set32(f, 3 * S + 4 * i, i == 0 ? 1 : i == 1 ? EndOfChain : FreeSector);
    std::copy(small.begin(), small.end(), f.begin() + 4 * S);
    std::copy(large.begin(), large.end(), f.begin() + 5 * S);

    const TCompoundFile file(f);
    EXPECT_EQ(file.RootEntryNames(), (std::vector<std::u16string> { u"Large", u"Small" }));
    EXPECT_EQ(file.ReadStream(u"Large"), large);
    EXPECT_EQ(file.ReadStream(u"Small"), small);

    // Sizes are 64 bits here: a high half makes the stream longer than the file.
    Set32(f, 2 * S + EntrySize + eoSize + 4, 1);
    const TCompoundFile huge(f);
    EXPECT_THROW(huge.ReadStream(u"Large"), ECompoundFileError);
}

// A file another word processor wrote (a DOC fixture, made with LibreOffice).
TEST(CompoundFile, ReadsADocumentAnotherProgramWrote)
{
    const TCompoundFile file(ReadFile(TestDataFolder() + "/io/doc/python-docx-formatting.doc"));
    const std::vector<std::u16string> names = file.RootEntryNames();
    for (const std::u16string& name :
         { std::u16string(WordMainStreamName), std::u16string(WordTable1StreamName),
           SummaryInformationStreamName }) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
        EXPECT_TRUE(file.HasStream(name));
    }
    const auto fib = file.ReadStreamStart(WordMainStreamName, WordFibCopySize);
    ASSERT_TRUE(fib.has_value());
    EXPECT_EQ(fib->size(), size_t { WordFibCopySize });
    EXPECT_EQ(GetLE16(fib->data()), WordIdentWord97);

    const auto summary = file.ReadStream(SummaryInformationStreamName);
    ASSERT_TRUE(summary.has_value());
    const auto properties = ReadPropertySet(*summary, SummaryInformationFormatId);
    ASSERT_TRUE(properties.has_value());
    EXPECT_EQ(properties->at(spCodePage).Integer, 65001);
    EXPECT_EQ(properties->at(spAuthor).Bytes, "python-docx");
    EXPECT_EQ(properties->at(spComments).Bytes, "generated by python-docx");
    EXPECT_EQ(properties->at(spAuthor).Type, PropertyTypeString);
}

// The seeds of the compound-file fuzzer (tests/data/io/cfb/) are what the writer writes for
// these streams: small files, one all in the mini stream, one with streams in sectors. They
// read back, and the writer still writes them byte for byte; after a change of the writer
// that is meant, PELORIND_WRITE_CFB_SEEDS=1 in the environment writes them again.
TEST(CompoundFile, FuzzSeedsAreTheWritersFiles)
{
    std::map<uint32_t, TPropertyValue> summary;
    summary[spCodePage] = { PropertyTypeI2, 1252, {}, {} };
    summary[spTitle] = { PropertyTypeString, 0, "Seed", {} };
    summary[spAuthor] = { PropertyTypeString, 0, "Fuzz", {} };
    const std::vector<uint8_t> summaryStream =
        WritePropertySet(SummaryInformationFormatId, summary);
    using TStreams = std::vector<std::pair<std::u16string, std::vector<uint8_t>>>;
    const std::pair<const char*, TStreams> seeds[] = {
        { "mini.cfb",
          { { WordMainStreamName, Pattern(600, 12) },
            { WordTable1StreamName, Pattern(100, 13) },
            { SummaryInformationStreamName, summaryStream } } },
        { "sectors.cfb",
          { { WordMainStreamName, Pattern(4096, 14) },
            { WordTable1StreamName, Pattern(10, 15) },
            { WordDataStreamName, Pattern(5000, 16) } } },
    };
    for (const auto& [name, streams] : seeds) {
        SCOPED_TRACE(name);
        TCompoundFileWriter writer;
        for (const auto& [stream, bytes] : streams)
            writer.AddStream(stream, bytes);
        const std::vector<uint8_t> written = writer.Finish();
        const std::string seed = TestDataFolder() + "/io/cfb/" + name;
        if (std::getenv("PELORIND_WRITE_CFB_SEEDS") != nullptr)
            std::ofstream(seed, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(written.data()),
                       static_cast<std::streamsize>(written.size()));
        const std::vector<uint8_t> stored = ReadFile(seed);
        EXPECT_EQ(stored, written) << seed << " is not what the writer writes";
        ASSERT_FALSE(stored.empty());
        const TCompoundFile file(stored);
        for (const auto& [stream, bytes] : streams)
            EXPECT_EQ(file.ReadStream(stream), bytes);
    }
}
