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
constexpr int64_t LocalHeaderSize = 30;
constexpr int64_t CentralRecordSize = 46;
constexpr int64_t EndRecordSize = 22;
constexpr int64_t MaxCommentLength = 0xFFFF;

uint16_t Word(const std::vector<uint8_t>& a, int64_t at)
{
    return static_cast<uint16_t>(a[static_cast<size_t>(at)] | a[static_cast<size_t>(at + 1)] << 8);
}

uint32_t Long(const std::vector<uint8_t>& a, int64_t at)
{
    return static_cast<uint32_t>(Word(a, at)) | static_cast<uint32_t>(Word(a, at + 2)) << 16;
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

} // namespace

bool TUnpackedZip::TNoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

TUnpackedZip::TUnpackedZip(TStream& file, const std::string& targetFolder)
    : m_targetFolder(targetFolder)
{
    const int64_t size = file.Remaining();
    if (size <= 0 || size > MaxArchiveSize)
        return;
    m_archive.resize(static_cast<size_t>(size));
    int64_t done = 0;
    while (done < size) {
        const int32_t chunk = static_cast<int32_t>(std::min<int64_t>(size - done, 1 << 20));
        const int32_t read = file.Read(m_archive.data() + done, chunk);
        if (read <= 0)
            break;
        done += read;
    }
    if (done != size) {
        m_archive.clear();
        return;
    }
    ReadDirectory();
}

TUnpackedZip::TUnpackedZip(std::vector<uint8_t> archive, const std::string& targetFolder)
    : m_archive(std::move(archive)), m_targetFolder(targetFolder)
{
    if (static_cast<int64_t>(m_archive.size()) > MaxArchiveSize) {
        m_archive.clear();
        return;
    }
    ReadDirectory();
}

bool TUnpackedZip::FindEndRecord(int64_t& directoryOffset, int64_t& directorySize,
                                 int32_t& entries) const
{
    const int64_t size = static_cast<int64_t>(m_archive.size());
    // The end record ends the archive but for its comment; searching back for its
    // signature also reads archives that carry a comment.
    const int64_t lowest = std::max<int64_t>(0, size - EndRecordSize - MaxCommentLength);
    for (int64_t at = size - EndRecordSize; at >= lowest; --at) {
        if (Long(m_archive, at) != EndRecordSignature)
            continue;
        if (at + EndRecordSize + Word(m_archive, at + 20) != size)
            continue;
        // One disk only: this disk and the directory's disk are both 0.
        if (Word(m_archive, at + 4) != 0 || Word(m_archive, at + 6) != 0)
            return false;
        entries = Word(m_archive, at + 10);
        directorySize = Long(m_archive, at + 12);
        directoryOffset = Long(m_archive, at + 16);
        return Within(directoryOffset, directorySize, at);
    }
    return false;
}

void TUnpackedZip::ReadDirectory()
{
    const int64_t size = static_cast<int64_t>(m_archive.size());
    if (size < LocalHeaderSize + EndRecordSize || Long(m_archive, 0) != LocalHeaderSignature)
        return;
    int64_t directoryOffset = 0;
    int64_t directorySize = 0;
    int32_t entries = 0;
    if (!FindEndRecord(directoryOffset, directorySize, entries))
        return;
    entries = std::min(entries, MaxEntries);
    const int64_t directoryEnd = directoryOffset + directorySize;
    int64_t record = directoryOffset;
    for (int32_t i = 0; i < entries; ++i) {
        if (!Within(record, CentralRecordSize, directoryEnd) ||
            Long(m_archive, record) != CentralRecordSignature)
            break;
        const uint16_t flags = Word(m_archive, record + 8);
        const uint16_t method = Word(m_archive, record + 10);
        if ((flags & 1) != 0 || (method != 0 && method != 8))
            break;
        const int64_t next = record + CentralRecordSize + Word(m_archive, record + 28) +
                             Word(m_archive, record + 30) + Word(m_archive, record + 32);
        if (next > directoryEnd || !ListMember(record))
            break;
        record = next;
    }
}

bool TUnpackedZip::ListMember(int64_t record)
{
    const int64_t size = static_cast<int64_t>(m_archive.size());
    const int64_t local = Long(m_archive, record + 42);
    if (!Within(local, LocalHeaderSize, size) || Long(m_archive, local) != LocalHeaderSignature)
        return false;
    // The name as the local header gives it: the one the member was written under.
    const uint16_t nameLength = Word(m_archive, local + 26);
    const uint16_t extraLength = Word(m_archive, local + 28);
    if (nameLength > MaxNameLength || !Within(local + LocalHeaderSize, nameLength, size))
        return false;
    const std::string name(
        reinterpret_cast<const char*>(m_archive.data() + local + LocalHeaderSize), nameLength);

    TPackedFile member;
    member.DataOffset = local + LocalHeaderSize + nameLength + extraLength;
    member.CompressedSize = Long(m_archive, record + 20);
    member.UncompressedSize = Long(m_archive, record + 24);
    member.Deflated = Word(m_archive, record + 10) == 8;
    if (!Within(member.DataOffset, member.CompressedSize, size))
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
    const uint8_t* data = m_archive.data() + member.DataOffset;
    const uint32_t wanted = std::min(member.UncompressedSize, maxBytes);
    if (!member.Deflated || wanted == 0) {
        bytes.assign(data, data + wanted);
        return true;
    }
    bytes.assign(wanted, 0);
    z_stream stream {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw std::runtime_error("inflate cannot start");
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = member.CompressedSize;
    stream.next_out = bytes.data();
    stream.avail_out = wanted;
    const int result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    // Exactly the wanted size must come out: a stream that ends early or fails is
    // damaged. One that holds more is cut there, which is also how a start is read.
    if ((result != Z_STREAM_END && result != Z_BUF_ERROR && result != Z_OK) || produced != wanted)
        throw std::runtime_error("damaged member data: " + memberPath);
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
