#include "formats/ZipPackage.h"

#include "foundation/Stream.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <zlib.h>

namespace {

constexpr uint32_t LocalHeaderSignature = 0x04034B50;
constexpr uint32_t CentralRecordSignature = 0x02014B50;
constexpr uint32_t EndRecordSignature = 0x06054B50;
constexpr uint32_t Zip64EndRecordSignature = 0x06064B50;
constexpr uint32_t Zip64LocatorSignature = 0x07064B50;
constexpr uint16_t Zip64ExtraId = 0x0001;
constexpr int64_t LocalHeaderSize = 30;
constexpr int64_t CentralRecordSize = 46;
constexpr int64_t EndRecordSize = 22;
constexpr int64_t Zip64LocatorSize = 20;
constexpr int64_t Zip64EndRecordSize = 56;
constexpr int64_t MaxCommentLength = 0xFFFF;
// A 32-bit size or offset that stands in for one in the ZIP64 extra field.
constexpr uint32_t Zip64Marker = 0xFFFFFFFF;
// Deflate turns at most 258 bytes into a 1-bit length code and a 1-bit distance code:
// no stream inflates to more than 1,032 times its size (plus its few block headers). A
// member that claims more is damaged, whatever it would take to find out by inflating.
constexpr int64_t MaxDeflateRatio = 1032;
constexpr int64_t DeflateSlack = 1024;
// Compressed data is read from a file in pieces of this size.
constexpr int64_t FileChunk = 1 << 16;

uint16_t ZipWord(std::span<const uint8_t> a, int64_t at)
{
    return static_cast<uint16_t>(a[static_cast<size_t>(at)] | a[static_cast<size_t>(at + 1)] << 8);
}

uint32_t ZipLong(std::span<const uint8_t> a, int64_t at)
{
    return static_cast<uint32_t>(ZipWord(a, at)) | static_cast<uint32_t>(ZipWord(a, at + 2)) << 16;
}

uint64_t ZipQuad(std::span<const uint8_t> a, int64_t at)
{
    return static_cast<uint64_t>(ZipLong(a, at)) | static_cast<uint64_t>(ZipLong(a, at + 4)) << 32;
}

// A 64-bit field as a signed size: the archive's numbers beyond 2^63 are damage.
int64_t ZipSize(std::span<const uint8_t> a, int64_t at)
{
    const uint64_t value = ZipQuad(a, at);
    return value > static_cast<uint64_t>(INT64_MAX) ? -1 : static_cast<int64_t>(value);
}

// Whether [at, at + length) lies within a block of size bytes.
bool Within(int64_t at, int64_t length, int64_t size)
{
    return at >= 0 && length >= 0 && at <= size && length <= size - at;
}

// Member names become relative paths under the target folder: a name that is absolute
// or climbs out with ".." would write outside it, and is refused (empty result).
std::string SafeRelativePath(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.front() == '/')
        return {};
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part(name.data() + start, end - start);
        if (part == "..")
            return {};
        if (part.find('\0') != std::string_view::npos)
            return {};
        start = end + 1;
    }
    return name;
}

// The ZIP64 values of a central record: those of its 32-bit fields that hold the marker
// come, in this order, from the record's ZIP64 extra field. Without that field the
// 32-bit values stand (a member of 4 GiB less one byte is no ZIP64 member, and the bounds
// checks refuse a marker that was meant as one); false when the field is too short.
bool ReadZip64Extra(std::span<const uint8_t> extra, int64_t& uncompressed, int64_t& compressed,
                    int64_t& local)
{
    const bool wantUncompressed = uncompressed == Zip64Marker;
    const bool wantCompressed = compressed == Zip64Marker;
    const bool wantLocal = local == Zip64Marker;
    if (!wantUncompressed && !wantCompressed && !wantLocal)
        return true;
    int64_t at = 0;
    const int64_t size = static_cast<int64_t>(extra.size());
    while (Within(at, 4, size)) {
        const uint16_t id = ZipWord(extra, at);
        const int64_t length = ZipWord(extra, at + 2);
        if (!Within(at + 4, length, size))
            return false;
        if (id == Zip64ExtraId) {
            int64_t field = at + 4;
            const int64_t end = field + length;
            for (const auto& [wanted, value] :
                 { std::pair { wantUncompressed, &uncompressed },
                   std::pair { wantCompressed, &compressed }, std::pair { wantLocal, &local } }) {
                if (!wanted)
                    continue;
                if (field + 8 > end)
                    return false;
                *value = ZipSize(extra, field);
                field += 8;
            }
            return true;
        }
        at += 4 + length;
    }
    return true;
}

// Ends an inflate stream on every path.
struct TInflateStream
{
    z_stream Stream {};
    TInflateStream()
    {
        if (inflateInit2(&Stream, -MAX_WBITS) != Z_OK)
            throw std::runtime_error("inflate cannot start");
    }
    ~TInflateStream() { inflateEnd(&Stream); }
    TInflateStream(const TInflateStream&) = delete;
    TInflateStream& operator=(const TInflateStream&) = delete;
};

} // namespace

bool TUnpackedZip::TNoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

TUnpackedZip::TUnpackedZip(std::unique_ptr<TStream> file, const std::string& targetFolder,
                           int64_t inflateBudget)
    : m_file(std::move(file)), m_targetFolder(targetFolder), m_budgetLeft(inflateBudget)
{
    if (!m_file)
        return;
    m_base = m_file->Position();
    m_size = m_file->Remaining();
    if (m_size <= 0) {
        m_size = 0;
        return;
    }
    ReadDirectory();
}

TUnpackedZip::TUnpackedZip(std::vector<uint8_t> archive, const std::string& targetFolder,
                           int64_t inflateBudget)
    : m_archive(std::move(archive)), m_targetFolder(targetFolder), m_budgetLeft(inflateBudget)
{
    if (static_cast<int64_t>(m_archive.size()) > MaxArchiveSize) {
        m_archive.clear();
        return;
    }
    m_size = static_cast<int64_t>(m_archive.size());
    ReadDirectory();
}

TUnpackedZip::~TUnpackedZip() = default;

std::span<const uint8_t> TUnpackedZip::Block(int64_t at, int64_t length,
                                             std::vector<uint8_t>& scratch) const
{
    if (!Within(at, length, m_size) || length == 0)
        return {};
    if (!m_file)
        return std::span<const uint8_t>(m_archive).subspan(static_cast<size_t>(at),
                                                           static_cast<size_t>(length));
    scratch.resize(static_cast<size_t>(length));
    if (!ReadFromFile(at, length, scratch.data()))
        return {};
    return scratch;
}

bool TUnpackedZip::ReadFromFile(int64_t at, int64_t length, uint8_t* into) const
{
    if (!m_file || !Within(at, length, m_size))
        return false;
    m_file->Seek(m_base + at);
    int64_t done = 0;
    while (done < length) {
        const int32_t chunk = static_cast<int32_t>(std::min<int64_t>(length - done, 1 << 20));
        const int32_t read = m_file->Read(into + done, chunk);
        if (read <= 0)
            return false;
        done += read;
    }
    return true;
}

bool TUnpackedZip::ReadZip64EndRecord(int64_t locator, TDirectory& directory) const
{
    std::vector<uint8_t> scratch;
    const std::span<const uint8_t> found = Block(locator, Zip64LocatorSize, scratch);
    if (found.empty() || ZipLong(found, 0) != Zip64LocatorSignature || ZipLong(found, 4) != 0 ||
        ZipLong(found, 16) > 1)
        return false;
    const int64_t at = ZipSize(found, 8);
    // The record lies before its locator, and the directory before the record.
    if (!Within(at, Zip64EndRecordSize, locator))
        return false;
    std::vector<uint8_t> recordScratch;
    const std::span<const uint8_t> record = Block(at, Zip64EndRecordSize, recordScratch);
    if (record.empty() || ZipLong(record, 0) != Zip64EndRecordSignature ||
        ZipLong(record, 16) != 0 || ZipLong(record, 20) != 0)
        return false;
    directory.Entries = ZipSize(record, 32);
    directory.Size = ZipSize(record, 40);
    directory.Offset = ZipSize(record, 48);
    return directory.Entries >= 0 && Within(directory.Offset, directory.Size, at);
}

bool TUnpackedZip::FindEndRecord(TDirectory& directory) const
{
    // The end record ends the archive but for its comment; searching back for its
    // signature also reads archives that carry a comment.
    const int64_t tailStart = std::max<int64_t>(0, m_size - EndRecordSize - MaxCommentLength);
    std::vector<uint8_t> scratch;
    const std::span<const uint8_t> tail = Block(tailStart, m_size - tailStart, scratch);
    if (tail.empty())
        return false;
    for (int64_t at = m_size - EndRecordSize; at >= tailStart; --at) {
        const int64_t inTail = at - tailStart;
        if (ZipLong(tail, inTail) != EndRecordSignature)
            continue;
        if (at + EndRecordSize + ZipWord(tail, inTail + 20) != m_size)
            continue;
        // One disk only: this disk and the directory's disk are both 0 (or stand in
        // for the ZIP64 record's).
        const uint16_t disk = ZipWord(tail, inTail + 4);
        const uint16_t directoryDisk = ZipWord(tail, inTail + 6);
        if ((disk != 0 && disk != 0xFFFF) || (directoryDisk != 0 && directoryDisk != 0xFFFF))
            return false;
        directory.Entries = ZipWord(tail, inTail + 10);
        directory.Size = ZipLong(tail, inTail + 12);
        directory.Offset = ZipLong(tail, inTail + 16);
        const bool saturated = directory.Entries == 0xFFFF || directory.Size == Zip64Marker ||
                               directory.Offset == Zip64Marker || disk == 0xFFFF ||
                               directoryDisk == 0xFFFF;
        // A ZIP64 locator just before the end record leads to the true numbers; writers
        // that stream their members add it even when the 32-bit fields would do.
        TDirectory zip64;
        if (at >= Zip64LocatorSize && ReadZip64EndRecord(at - Zip64LocatorSize, zip64)) {
            directory = zip64;
            return true;
        }
        return !saturated && Within(directory.Offset, directory.Size, at);
    }
    return false;
}

void TUnpackedZip::ReadDirectory()
{
    std::vector<uint8_t> scratch;
    if (m_size < LocalHeaderSize + EndRecordSize)
        return;
    const std::span<const uint8_t> first = Block(0, 4, scratch);
    if (first.empty() || ZipLong(first, 0) != LocalHeaderSignature)
        return;
    TDirectory found;
    if (!FindEndRecord(found) || found.Size > MaxDirectorySize)
        return;
    std::vector<uint8_t> directoryScratch;
    const std::span<const uint8_t> directory = Block(found.Offset, found.Size, directoryScratch);
    const int64_t directoryEnd = static_cast<int64_t>(directory.size());
    const int64_t entries = std::min<int64_t>(found.Entries, MaxEntries);
    int64_t record = 0;
    for (int64_t i = 0; i < entries; ++i) {
        if (!Within(record, CentralRecordSize, directoryEnd) ||
            ZipLong(directory, record) != CentralRecordSignature)
            break;
        const uint16_t flags = ZipWord(directory, record + 8);
        const uint16_t method = ZipWord(directory, record + 10);
        if ((flags & 1) != 0 || (method != 0 && method != 8))
            break;
        const int64_t next = record + CentralRecordSize + ZipWord(directory, record + 28) +
                             ZipWord(directory, record + 30) + ZipWord(directory, record + 32);
        if (next > directoryEnd ||
            !ListMember(
                directory.subspan(static_cast<size_t>(record), static_cast<size_t>(next - record))))
            break;
        record = next;
    }
}

bool TUnpackedZip::ListMember(std::span<const uint8_t> record)
{
    TPackedFile member;
    member.Crc = ZipLong(record, 16);
    member.CompressedSize = ZipLong(record, 20);
    member.UncompressedSize = ZipLong(record, 24);
    member.Deflated = ZipWord(record, 10) == 8;
    int64_t local = ZipLong(record, 42);
    const int64_t extraAt = CentralRecordSize + ZipWord(record, 28);
    if (!ReadZip64Extra(record.subspan(static_cast<size_t>(extraAt), ZipWord(record, 30)),
                        member.UncompressedSize, member.CompressedSize, local) ||
        member.UncompressedSize < 0 || member.CompressedSize < 0)
        return false;

    std::vector<uint8_t> scratch;
    const std::span<const uint8_t> header = Block(local, LocalHeaderSize, scratch);
    if (header.empty() || ZipLong(header, 0) != LocalHeaderSignature)
        return false;
    // The name as the local header gives it: the one the member was written under. Its
    // sizes are not used: writers that stream put them after the data, or in a ZIP64
    // extra field there, and the central record has them all.
    const uint16_t nameLength = ZipWord(header, 26);
    const uint16_t extraLength = ZipWord(header, 28);
    if (nameLength > MaxNameLength)
        return false;
    std::vector<uint8_t> nameScratch;
    const std::span<const uint8_t> nameBytes =
        Block(local + LocalHeaderSize, nameLength, nameScratch);
    if (nameBytes.size() != nameLength)
        return false;
    const std::string name(nameBytes.begin(), nameBytes.end());

    member.DataOffset = local + LocalHeaderSize + nameLength + extraLength;
    if (!Within(member.DataOffset, member.CompressedSize, m_size))
        return false;
    // Folder entries and empty members are not listed; neither is a name that would
    // leave the target folder, nor a member too large to inflate into memory.
    const std::string relative = SafeRelativePath(name);
    if (relative.empty() || relative.back() == '/' || member.UncompressedSize == 0 ||
        member.UncompressedSize > MaxMemberSize)
        return true;
    if (!member.Deflated && member.CompressedSize != member.UncompressedSize)
        return true;
    m_members[m_targetFolder + relative] = member;
    return true;
}

bool TUnpackedZip::Contains(const std::string& memberPath) const
{
    return m_members.count(memberPath) != 0;
}

std::vector<std::string> TUnpackedZip::MemberPaths() const
{
    std::vector<std::string> paths;
    paths.reserve(m_members.size());
    for (const auto& [path, member] : m_members)
        paths.push_back(path);
    return paths;
}

int64_t TUnpackedZip::MemberSize(const std::string& memberPath) const
{
    const auto found = m_members.find(memberPath);
    return found == m_members.end() ? -1 : found->second.UncompressedSize;
}

void TUnpackedZip::Spend(int64_t count, const std::string& memberPath) const
{
    if (count > m_budgetLeft) {
        m_budgetLeft = 0;
        throw std::runtime_error("the archive holds more than may be unpacked: " + memberPath);
    }
    m_budgetLeft -= count;
}

bool TUnpackedZip::ReadMember(const std::string& memberPath, std::vector<uint8_t>& bytes) const
{
    return ReadMemberStart(memberPath, MaxMemberSize, bytes);
}

bool TUnpackedZip::ReadMemberStart(const std::string& memberPath, uint32_t maxBytes,
                                   std::vector<uint8_t>& bytes) const
{
    const auto found = m_members.find(memberPath);
    if (found == m_members.end())
        return false;
    const TPackedFile& member = found->second;
    const int64_t wanted = std::min<int64_t>(member.UncompressedSize, maxBytes);
    const bool whole = wanted == member.UncompressedSize;
    bytes.clear();
    if (wanted == 0)
        return true;
    const std::runtime_error damaged("damaged member data: " + memberPath);
    if (member.Deflated && wanted > member.CompressedSize * MaxDeflateRatio + DeflateSlack)
        throw damaged;
    Spend(wanted, memberPath);

    std::vector<uint8_t> scratch;
    if (!member.Deflated && m_file) {
        // Straight into the result: a stored member may be large.
        bytes.resize(static_cast<size_t>(wanted));
        if (!ReadFromFile(member.DataOffset, wanted, bytes.data()))
            throw damaged;
    } else if (!member.Deflated) {
        const std::span<const uint8_t> data = Block(member.DataOffset, wanted, scratch);
        if (static_cast<int64_t>(data.size()) != wanted)
            throw damaged;
        bytes.assign(data.begin(), data.end());
    } else {
        bytes.assign(static_cast<size_t>(wanted), 0);
        TInflateStream inflater;
        z_stream& stream = inflater.Stream;
        stream.next_out = bytes.data();
        stream.avail_out = static_cast<uInt>(wanted);
        int64_t consumed = 0;
        // Exactly the wanted size must come out: a stream that ends early or fails is
        // damaged. One that holds more is cut there, which is also how a start is read.
        while (stream.avail_out != 0) {
            if (stream.avail_in == 0) {
                if (consumed == member.CompressedSize)
                    break;
                const int64_t chunk = m_file ? std::min(FileChunk, member.CompressedSize - consumed)
                                             : member.CompressedSize - consumed;
                const std::span<const uint8_t> data =
                    Block(member.DataOffset + consumed, chunk, scratch);
                if (static_cast<int64_t>(data.size()) != chunk)
                    throw damaged;
                stream.next_in = const_cast<Bytef*>(data.data());
                stream.avail_in = static_cast<uInt>(chunk);
                consumed += chunk;
            }
            if (inflate(&stream, Z_NO_FLUSH) != Z_OK)
                break;
        }
        if (stream.avail_out != 0)
            throw damaged;
    }
    // The recorded CRC-32 tells a member that still inflates but was damaged.
    if (whole && crc32(0, bytes.data(), static_cast<uInt>(bytes.size())) != member.Crc)
        throw damaged;
    return true;
}

bool TUnpackedZip::ExtractFile(const std::string& memberPath, const std::string& targetName)
{
    const auto found = m_members.find(memberPath);
    if (found == m_members.end())
        return false;
    if (targetName.empty() && found->second.Extracted)
        return true;
    std::vector<uint8_t> bytes;
    ReadMember(memberPath, bytes);

    const std::filesystem::path output(targetName.empty() ? memberPath : targetName);
    std::error_code ignored;
    if (output.has_parent_path())
        std::filesystem::create_directories(output.parent_path(), ignored);
    std::FILE* file = std::fopen(output.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        return false;
    if (targetName.empty())
        found->second.Extracted = true;
    return true;
}
