#include "formats/CompoundFile.h"

#include "formats/ReaderLimits.h"
#include "foundation/ByteOrder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

namespace {

constexpr uint8_t Signature[] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
constexpr size_t HeaderSize = 512;
constexpr uint16_t MinorVersion = 0x3E;
constexpr uint16_t ByteOrderMark = 0xFFFE;
constexpr uint16_t MiniSectorShift = 6;
constexpr uint32_t MiniSectorSize = 1u << MiniSectorShift;
// Streams below this size live in the mini stream.
constexpr uint32_t MiniStreamCutoff = 4096;
constexpr uint32_t DirectoryEntrySize = 128;
// Allocation-table sectors the header lists itself; the DIFAT sectors list the others.
constexpr uint32_t HeaderFatEntries = 109;

// Allocation-table values that are no sector index.
constexpr uint32_t DifatSector = 0xFFFFFFFC;
constexpr uint32_t FatSector = 0xFFFFFFFD;
constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t FreeSector = 0xFFFFFFFF;
// No directory entry (a missing child or sibling).
constexpr uint32_t NoEntry = 0xFFFFFFFF;

// Offsets of the header's fields.
enum : size_t
{
    hoMinorVersion = 24,
    hoMajorVersion = 26,
    hoByteOrder = 28,
    hoSectorShift = 30,
    hoMiniSectorShift = 32,
    hoFatSectorCount = 44,
    hoFirstDirectorySector = 48,
    hoMiniStreamCutoff = 56,
    hoFirstMiniFatSector = 60,
    hoMiniFatSectorCount = 64,
    hoFirstDifatSector = 68,
    hoDifatSectorCount = 72,
    hoFatSectors = 76,
};

// Offsets of a directory entry's fields.
enum : size_t
{
    eoName = 0,
    eoNameLength = 64, // in bytes, the terminator included
    eoType = 66,
    eoColor = 67,
    eoLeft = 68,
    eoRight = 72,
    eoChild = 76,
    eoStart = 116,
    eoSize = 120,
};

enum : uint8_t
{
    etEmpty = 0,
    etStorage = 1,
    etStream = 2,
    etRoot = 5,
};

enum : uint8_t
{
    Red = 0,
    Black = 1,
};

// The upper case of one UTF-16 unit for the name order: the simple mappings of the
// alphabets names are written in (Latin, Greek, Cyrillic); other units stay as they are.
char16_t UpperUnit(char16_t c)
{
    const auto minus = [c](int offset) { return static_cast<char16_t>(c - offset); };
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ||
        (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return minus(0x20);
    if (c >= 0x450 && c <= 0x45F)
        return minus(0x50);
    if (c == 0xFF)
        return 0x178;
    if (c == 0x3C2) // final sigma
        return 0x3A3;
    // Latin Extended-A pairs a capital with its small letter: the capital first, except
    // in the two runs that start one unit later.
    const bool capitalOdd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool paired = (c >= 0x100 && c <= 0x137 && c != 0x131) || (c >= 0x14A && c <= 0x177);
    if ((capitalOdd && c % 2 == 0) || (paired && c % 2 == 1))
        return minus(1);
    return c;
}

uint64_t GetLE64(const uint8_t* p)
{
    return GetLE32(p) | uint64_t { GetLE32(p + 4) } << 32;
}

uint32_t UnitsFor(uint64_t size, uint32_t unit)
{
    return static_cast<uint32_t>(size / unit + (size % unit != 0 ? 1 : 0));
}

// Units of one size in a block of bytes: the file's sectors after its header, or the mini
// stream's sectors. A last unit cut short reads as zeros where its bytes are missing.
struct TUnits
{
    std::span<const uint8_t> Bytes;
    uint32_t Size { 1 };

    uint32_t Count() const { return UnitsFor(Bytes.size(), Size); }

    void Append(uint32_t index, size_t count, std::vector<uint8_t>& out) const
    {
        const size_t offset = size_t { index } * Size;
        const size_t present = offset < Bytes.size() ? std::min(count, Bytes.size() - offset) : 0;
        if (present > 0)
            out.insert(out.end(), Bytes.begin() + offset, Bytes.begin() + offset + present);
        out.resize(out.size() + count - present);
    }

    // The 32-bit word at the offset in the unit; FreeSector where the file ends before.
    uint32_t Word(uint32_t index, size_t offset) const
    {
        const size_t at = size_t { index } * Size + offset;
        return at + 4 <= Bytes.size() ? GetLE32(Bytes.data() + at) : FreeSector;
    }
};

std::vector<uint32_t> Words(const std::vector<uint8_t>& bytes)
{
    std::vector<uint32_t> words(bytes.size() / 4);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = GetLE32(bytes.data() + 4 * i);
    return words;
}

// The units of a chain through an allocation table, at most wanted of them. A unit outside
// the table or the units, and a chain that comes back to a unit it passed, are damage.
std::vector<uint32_t> FollowChain(const std::vector<uint32_t>& table, uint32_t unitCount,
                                  uint32_t start, uint64_t wanted)
{
    std::vector<uint32_t> chain;
    std::vector<bool> passed(unitCount);
    for (uint32_t at = start; at != EndOfChain && chain.size() < wanted; at = table[at]) {
        if (at >= unitCount || at >= table.size())
            throw ECompoundFileError("A sector chain leaves the file.");
        if (passed[at])
            throw ECompoundFileError("A sector chain loops.");
        passed[at] = true;
        chain.push_back(at);
    }
    return chain;
}

// The first size bytes of the chain from start; the whole chain without a size. A stream
// never reads more than its chain holds.
std::vector<uint8_t> ReadChain(const TUnits& units, const std::vector<uint32_t>& table,
                               uint32_t start, std::optional<uint64_t> size)
{
    const uint64_t wanted =
        size ? *size / units.Size + (*size % units.Size != 0 ? 1 : 0) : units.Count();
    if (wanted > units.Count())
        throw ECompoundFileError("A stream is longer than the file.");
    const std::vector<uint32_t> chain = FollowChain(table, units.Count(), start, wanted);
    if (size && chain.size() < wanted)
        throw ECompoundFileError("A stream is longer than its sectors.");
    const uint64_t total = size ? *size : uint64_t { chain.size() } * units.Size;
    std::vector<uint8_t> bytes;
    bytes.reserve(total);
    for (const uint32_t unit : chain)
        units.Append(unit, std::min<uint64_t>(units.Size, total - bytes.size()), bytes);
    return bytes;
}

} // namespace

int CompareCompoundFileNames(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        const char16_t upperA = UpperUnit(a[i]);
        const char16_t upperB = UpperUnit(b[i]);
        if (upperA != upperB)
            return upperA < upperB ? -1 : 1;
    }
    return 0;
}

bool HasCompoundFileSignature(const uint8_t* data, size_t size)
{
    return size >= sizeof(Signature) && std::memcmp(data, Signature, sizeof(Signature)) == 0;
}

// --- Reader -------------------------------------------------------------------------------

struct TCompoundFile::TImpl
{
    struct TEntry
    {
        std::u16string Name;
        uint8_t Type { etEmpty };
        uint32_t Start { EndOfChain };
        uint64_t Size { 0 };
    };

    std::vector<uint8_t> File;
    bool Version4 { false };
    TUnits Sectors;
    std::vector<uint32_t> Fat;
    std::vector<uint8_t> Directory;
    std::vector<uint8_t> MiniStream;
    TUnits MiniSectors { {}, MiniSectorSize };
    std::vector<uint32_t> MiniFat;
    // The directory indexes of the root storage's entries, ascending.
    std::vector<uint32_t> RootEntries;

    uint32_t HeaderWord(size_t offset) const { return GetLE32(File.data() + offset); }
    uint32_t EntryCount() const
    {
        return static_cast<uint32_t>(Directory.size() / DirectoryEntrySize);
    }
    uint32_t EntryWord(uint32_t id, size_t offset) const
    {
        return GetLE32(Directory.data() + size_t { id } * DirectoryEntrySize + offset);
    }

    void ReadHeader();
    void ReadFat();
    void ReadDirectory();
    void ReadMiniStream();
    void FindRootEntries();
    TEntry Entry(uint32_t id) const;
    std::optional<TEntry> FindStream(std::u16string_view name) const;
    std::vector<uint8_t> Read(const TEntry& entry, uint64_t count) const;
};

void TCompoundFile::TImpl::ReadHeader()
{
    const uint16_t major = GetLE16(File.data() + hoMajorVersion);
    const uint16_t shift = GetLE16(File.data() + hoSectorShift);
    if (!(major == 3 && shift == 9) && !(major == 4 && shift == 12))
        throw ECompoundFileError("Unknown compound-file version or sector size.");
    if (GetLE16(File.data() + hoByteOrder) != ByteOrderMark ||
        GetLE16(File.data() + hoMiniSectorShift) != MiniSectorShift ||
        HeaderWord(hoMiniStreamCutoff) != MiniStreamCutoff)
        throw ECompoundFileError("Damaged compound-file header.");
    Version4 = major == 4;
    // The header takes the whole first sector: 4,096 bytes in version 4.
    const size_t sectorSize = size_t { 1 } << shift;
    Sectors.Size = static_cast<uint32_t>(sectorSize);
    if (File.size() > sectorSize)
        Sectors.Bytes = std::span<const uint8_t>(File).subspan(sectorSize);
}

void TCompoundFile::TImpl::ReadFat()
{
    const uint32_t sectorCount = Sectors.Count();
    const uint32_t fatSectorCount = HeaderWord(hoFatSectorCount);
    if (fatSectorCount > sectorCount)
        throw ECompoundFileError("The allocation table is larger than the file.");
    const uint32_t wordsPerSector = Sectors.Size / 4;
    std::vector<uint32_t> fatSectors;
    for (uint32_t i = 0; i < std::min(fatSectorCount, HeaderFatEntries); ++i)
        fatSectors.push_back(HeaderWord(hoFatSectors + 4 * i));
    // The DIFAT sectors list the rest, each ending with the index of the next.
    std::vector<bool> passed(sectorCount);
    for (uint32_t at = HeaderWord(hoFirstDifatSector); fatSectors.size() < fatSectorCount;
         at = Sectors.Word(at, (wordsPerSector - 1) * 4)) {
        if (at >= sectorCount || passed[at])
            throw ECompoundFileError("The DIFAT chain is damaged.");
        passed[at] = true;
        for (uint32_t i = 0; i + 1 < wordsPerSector && fatSectors.size() < fatSectorCount; ++i)
            fatSectors.push_back(Sectors.Word(at, 4 * i));
    }
    // Entries for sectors beyond the file's end are of no use: no such sector is read.
    Fat.reserve(std::min<uint64_t>(uint64_t { fatSectorCount } * wordsPerSector, sectorCount));
    for (const uint32_t sector : fatSectors) {
        if (sector >= sectorCount)
            throw ECompoundFileError("An allocation-table sector lies outside the file.");
        for (uint32_t i = 0; i < wordsPerSector && Fat.size() < sectorCount; ++i)
            Fat.push_back(Sectors.Word(sector, 4 * i));
    }
}

void TCompoundFile::TImpl::ReadDirectory()
{
    Directory = ReadChain(Sectors, Fat, HeaderWord(hoFirstDirectorySector), std::nullopt);
    if (EntryCount() == 0 || Directory[eoType] != etRoot)
        throw ECompoundFileError("The compound file has no root storage.");
}

void TCompoundFile::TImpl::ReadMiniStream()
{
    const TEntry root = Entry(0);
    if (root.Size > 0)
        MiniStream = ReadChain(Sectors, Fat, root.Start, root.Size);
    MiniSectors.Bytes = MiniStream;
    MiniFat = Words(ReadChain(Sectors, Fat, HeaderWord(hoFirstMiniFatSector), std::nullopt));
}

// The root's entries form a search tree under its child. Walked with a list of its own
// (no recursion a deep tree could exhaust) and every entry reached once: an entry reached
// again is a tree that loops.
void TCompoundFile::TImpl::FindRootEntries()
{
    const uint32_t count = EntryCount();
    std::vector<bool> reached(count);
    reached[0] = true;
    std::vector<uint32_t> pending { EntryWord(0, eoChild) };
    while (!pending.empty()) {
        const uint32_t id = pending.back();
        pending.pop_back();
        if (id == NoEntry)
            continue;
        if (id >= count || reached[id])
            throw ECompoundFileError("The compound file's directory is damaged.");
        reached[id] = true;
        RootEntries.push_back(id);
        pending.push_back(EntryWord(id, eoLeft));
        pending.push_back(EntryWord(id, eoRight));
    }
    std::sort(RootEntries.begin(), RootEntries.end());
}

TCompoundFile::TImpl::TEntry TCompoundFile::TImpl::Entry(uint32_t id) const
{
    const uint8_t* p = Directory.data() + size_t { id } * DirectoryEntrySize;
    TEntry entry;
    // The length counts the terminator; a name ends at its first NUL in any case.
    const size_t length =
        std::min<size_t>(GetLE16(p + eoNameLength) / 2, MaxCompoundFileNameLength);
    for (size_t i = 0; i < length && GetLE16(p + eoName + 2 * i) != 0; ++i)
        entry.Name.push_back(static_cast<char16_t>(GetLE16(p + eoName + 2 * i)));
    entry.Type = p[eoType];
    entry.Start = GetLE32(p + eoStart);
    // Version 3 keeps sizes in 32 bits; the high half may hold anything.
    entry.Size = Version4 ? GetLE64(p + eoSize) : GetLE32(p + eoSize);
    return entry;
}

std::optional<TCompoundFile::TImpl::TEntry>
TCompoundFile::TImpl::FindStream(std::u16string_view name) const
{
    for (const uint32_t id : RootEntries) {
        TEntry entry = Entry(id);
        if (entry.Type == etStream && CompareCompoundFileNames(entry.Name, name) == 0)
            return entry;
    }
    return std::nullopt;
}

std::vector<uint8_t> TCompoundFile::TImpl::Read(const TEntry& entry, uint64_t count) const
{
    count = std::min(count, entry.Size);
    if (entry.Size < MiniStreamCutoff)
        return ReadChain(MiniSectors, MiniFat, entry.Start, count);
    return ReadChain(Sectors, Fat, entry.Start, count);
}

TCompoundFile::TCompoundFile(std::vector<uint8_t> bytes) : m_impl(std::make_unique<TImpl>())
{
    if (bytes.size() > static_cast<uint64_t>(MaxCompoundFileSize))
        throw ECompoundFileError("The compound file is too large.");
    if (bytes.size() < HeaderSize || !HasCompoundFileSignature(bytes.data(), bytes.size()))
        throw ECompoundFileError("No compound file.");
    m_impl->File = std::move(bytes);
    m_impl->ReadHeader();
    m_impl->ReadFat();
    m_impl->ReadDirectory();
    m_impl->ReadMiniStream();
    m_impl->FindRootEntries();
}

TCompoundFile::~TCompoundFile() = default;

bool TCompoundFile::HasStream(std::u16string_view name) const
{
    return m_impl->FindStream(name).has_value();
}

std::optional<std::vector<uint8_t>> TCompoundFile::ReadStream(std::u16string_view name) const
{
    const auto entry = m_impl->FindStream(name);
    if (!entry)
        return std::nullopt;
    return m_impl->Read(*entry, entry->Size);
}

std::optional<std::vector<uint8_t>> TCompoundFile::ReadStreamStart(std::u16string_view name,
                                                                   size_t count) const
{
    const auto entry = m_impl->FindStream(name);
    if (!entry)
        return std::nullopt;
    return m_impl->Read(*entry, count);
}

std::vector<std::u16string> TCompoundFile::RootEntryNames() const
{
    std::vector<std::u16string> names;
    for (const uint32_t id : m_impl->RootEntries) {
        TImpl::TEntry entry = m_impl->Entry(id);
        if (entry.Type == etStream || entry.Type == etStorage)
            names.push_back(std::move(entry.Name));
    }
    return names;
}

// --- Writer -------------------------------------------------------------------------------

namespace {

constexpr uint16_t WriterVersion = 3;
constexpr uint16_t WriterSectorShift = 9;
constexpr uint32_t WriterSectorSize = 1u << WriterSectorShift;
constexpr uint32_t WordsPerSector = WriterSectorSize / 4;
constexpr std::u16string_view RootEntryName = u"Root Entry";

struct TTreeLinks
{
    uint32_t Left { NoEntry };
    uint32_t Right { NoEntry };
    uint8_t Color { Black };
};

void PadTo(std::vector<uint8_t>& out, size_t multiple)
{
    out.resize((out.size() + multiple - 1) / multiple * multiple);
}

// Appends a chain of count units, one after another, to an allocation table; its start.
uint32_t AppendChain(std::vector<uint32_t>& table, uint32_t count)
{
    if (count == 0)
        return EndOfChain;
    const auto start = static_cast<uint32_t>(table.size());
    for (uint32_t i = 1; i < count; ++i)
        table.push_back(start + i);
    table.push_back(EndOfChain);
    return start;
}

// Links the entries sorted[first, last) as a balanced search tree; its root. Such a tree
// fills every level but perhaps its deepest: the nodes there are red and all others black,
// so that every path passes as many black nodes, as a red-black tree must.
uint32_t LinkTree(const std::vector<uint32_t>& sorted, size_t first, size_t last, int depth,
                  int redDepth, std::vector<TTreeLinks>& links)
{
    if (first == last)
        return NoEntry;
    const size_t middle = first + (last - first) / 2;
    TTreeLinks& node = links[sorted[middle]];
    node.Left = LinkTree(sorted, first, middle, depth + 1, redDepth, links);
    node.Right = LinkTree(sorted, middle + 1, last, depth + 1, redDepth, links);
    node.Color = depth == redDepth ? Red : Black;
    return sorted[middle];
}

void AppendEntry(std::vector<uint8_t>& out, std::u16string_view name, uint8_t type,
                 const TTreeLinks& links, uint32_t child, uint32_t start, uint32_t size)
{
    const size_t at = out.size();
    for (const char16_t unit : name)
        PutLE16(out, unit);
    out.resize(at + eoNameLength);
    PutLE16(out, name.empty() ? 0 : static_cast<uint32_t>(name.size() + 1) * 2);
    out.push_back(type);
    out.push_back(links.Color);
    PutLE32(out, links.Left);
    PutLE32(out, links.Right);
    PutLE32(out, child);
    out.resize(at + eoStart); // class id, state bits and times stay zero
    PutLE32(out, start);
    PutLE32(out, size);
    PutLE32(out, 0);
}

} // namespace

void TCompoundFileWriter::AddStream(std::u16string name, std::vector<uint8_t> bytes)
{
    if (name.empty() || name.size() > MaxCompoundFileNameLength)
        throw ECompoundFileError("A stream name has 1 to 31 characters.");
    if (bytes.size() > UINT32_MAX)
        throw ECompoundFileError("A stream of a version 3 compound file is below 4 GiB.");
    for (const TStream& stream : m_streams) {
        if (CompareCompoundFileNames(stream.Name, name) == 0)
            throw ECompoundFileError("Two streams of one name.");
    }
    m_streams.push_back({ std::move(name), std::move(bytes) });
}

std::vector<uint8_t> TCompoundFileWriter::Finish() const
{
    const size_t streamCount = m_streams.size();
    const auto isSmall = [](const TStream& stream) {
        return stream.Bytes.size() < MiniStreamCutoff;
    };
    // Small streams one after another in the mini stream.
    std::vector<uint8_t> miniStream;
    std::vector<uint32_t> miniFat;
    std::vector<uint32_t> starts(streamCount, EndOfChain);
    for (size_t i = 0; i < streamCount; ++i) {
        const std::vector<uint8_t>& bytes = m_streams[i].Bytes;
        if (!isSmall(m_streams[i]))
            continue;
        starts[i] = AppendChain(miniFat, UnitsFor(bytes.size(), MiniSectorSize));
        miniStream.insert(miniStream.end(), bytes.begin(), bytes.end());
        PadTo(miniStream, MiniSectorSize);
    }

    // The allocation table maps every sector, its own and the DIFAT's too: grow both until
    // they cover themselves.
    const uint32_t entrySectors =
        UnitsFor((streamCount + 1) * DirectoryEntrySize, WriterSectorSize);
    const uint32_t miniFatSectors = UnitsFor(miniFat.size() * 4, WriterSectorSize);
    uint64_t contentSectors =
        entrySectors + miniFatSectors + UnitsFor(miniStream.size(), WriterSectorSize);
    for (const TStream& stream : m_streams) {
        if (!isSmall(stream))
            contentSectors += UnitsFor(stream.Bytes.size(), WriterSectorSize);
    }
    uint32_t fatSectors = 0;
    uint32_t difatSectors = 0;
    for (;;) {
        const uint32_t fat = UnitsFor(contentSectors + fatSectors + difatSectors, WordsPerSector);
        const uint32_t difat =
            fat > HeaderFatEntries ? UnitsFor(fat - HeaderFatEntries, WordsPerSector - 1) : 0;
        if (fat == fatSectors && difat == difatSectors)
            break;
        fatSectors = fat;
        difatSectors = difat;
    }

    // Sectors in file order: the table, the DIFAT, the directory, the mini table, the mini
    // stream, the large streams.
    std::vector<uint32_t> fat(fatSectors, FatSector);
    fat.insert(fat.end(), difatSectors, DifatSector);
    const uint32_t directoryStart = AppendChain(fat, entrySectors);
    const uint32_t miniFatStart = AppendChain(fat, miniFatSectors);
    const uint32_t miniStreamStart =
        AppendChain(fat, UnitsFor(miniStream.size(), WriterSectorSize));
    for (size_t i = 0; i < streamCount; ++i) {
        if (!isSmall(m_streams[i]))
            starts[i] = AppendChain(fat, UnitsFor(m_streams[i].Bytes.size(), WriterSectorSize));
    }
    const size_t sectorCount = fat.size();
    fat.resize(size_t { fatSectors } * WordsPerSector, FreeSector);

    std::vector<uint8_t> out(std::begin(Signature), std::end(Signature));
    out.reserve(HeaderSize + sectorCount * WriterSectorSize);
    out.resize(hoMinorVersion);
    for (const uint16_t value :
         { MinorVersion, WriterVersion, ByteOrderMark, WriterSectorShift, MiniSectorShift })
        PutLE16(out, value);
    out.resize(hoFatSectorCount);
    for (const uint32_t value :
         { fatSectors, directoryStart, 0u, MiniStreamCutoff, miniFatStart, miniFatSectors,
           difatSectors > 0 ? fatSectors : EndOfChain, difatSectors })
        PutLE32(out, value);
    for (uint32_t i = 0; i < HeaderFatEntries; ++i)
        PutLE32(out, i < fatSectors ? i : FreeSector);

    for (const uint32_t word : fat)
        PutLE32(out, word);
    for (uint32_t d = 0; d < difatSectors; ++d) {
        for (uint32_t i = 0; i + 1 < WordsPerSector; ++i) {
            const uint32_t listed = HeaderFatEntries + d * (WordsPerSector - 1) + i;
            PutLE32(out, listed < fatSectors ? listed : FreeSector);
        }
        PutLE32(out, d + 1 < difatSectors ? fatSectors + d + 1 : EndOfChain);
    }

    // The directory: the root, then the streams in the order they were added, linked as a
    // search tree in the format's name order.
    std::vector<uint32_t> sorted(streamCount);
    for (uint32_t i = 0; i < streamCount; ++i)
        sorted[i] = i;
    std::sort(sorted.begin(), sorted.end(), [this](uint32_t a, uint32_t b) {
        return CompareCompoundFileNames(m_streams[a].Name, m_streams[b].Name) < 0;
    });
    std::vector<TTreeLinks> links(streamCount);
    const int redDepth = static_cast<int>(std::bit_width(streamCount + 1)) - 1;
    const uint32_t treeRoot = LinkTree(sorted, 0, streamCount, 0, redDepth, links);
    for (TTreeLinks& link : links) {
        // Entry 0 is the root: the streams follow it.
        link.Left = link.Left == NoEntry ? NoEntry : link.Left + 1;
        link.Right = link.Right == NoEntry ? NoEntry : link.Right + 1;
    }
    AppendEntry(out, RootEntryName, etRoot, {}, treeRoot == NoEntry ? NoEntry : treeRoot + 1,
                miniStreamStart, static_cast<uint32_t>(miniStream.size()));
    for (size_t i = 0; i < streamCount; ++i)
        AppendEntry(out, m_streams[i].Name, etStream, links[i], NoEntry, starts[i],
                    static_cast<uint32_t>(m_streams[i].Bytes.size()));
    while (out.size() % WriterSectorSize != 0)
        AppendEntry(out, {}, etEmpty, { NoEntry, NoEntry, Red }, NoEntry, 0, 0);

    for (const uint32_t word : miniFat)
        PutLE32(out, word);
    PadTo(out, WriterSectorSize);
    out.insert(out.end(), miniStream.begin(), miniStream.end());
    PadTo(out, WriterSectorSize);
    for (const TStream& stream : m_streams) {
        if (isSmall(stream))
            continue;
        out.insert(out.end(), stream.Bytes.begin(), stream.Bytes.end());
        PadTo(out, WriterSectorSize);
    }
    return out;
}
