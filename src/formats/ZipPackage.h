#pragma once

#include "formats/ReaderLimits.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TStream;

// One member of an unpacked archive: where its data lies in the archive.
struct TPackedFile
{
    int64_t DataOffset { 0 };
    int64_t CompressedSize { 0 };
    int64_t UncompressedSize { 0 };
    uint32_t Crc { 0 };
    bool Deflated { false };
    bool Extracted { false };
};

// A ZIP archive, its members listed by their target paths (the target folder followed
// by the member name) and read one at a time. An archive in a file stays there: only
// its directory is read when it is opened, and a member's data when it is asked for.
// One disk, stored or deflated members, no encryption; ZIP64 sizes and offsets are read.
// Everything in the archive is untrusted: sizes, offsets, counts and names are checked
// before use, a member whose name would leave the target folder is not listed, every
// whole member read is checked against its CRC-32, and the bytes that one archive object
// hands out are bounded, so that many large members cannot take the memory either.
class TUnpackedZip
{
public:
    // Archives in memory beyond this size are not read; the members of an office
    // package are counted in hundreds and named in tens of bytes.
    static constexpr int64_t MaxArchiveSize = 0x7FFFFFFF;
    static constexpr int32_t MaxEntries = 65535;
    static constexpr int32_t MaxNameLength = 1024;
    static constexpr uint32_t MaxMemberSize = 1u << 30;
    // A central directory beyond this is not read: 65,535 records with names of a
    // hundred bytes take a tenth of it.
    static constexpr int64_t MaxDirectorySize = int64_t { 64 } << 20;

    // The archive from the stream's position to its end, read from the stream (kept
    // by the object) whenever a member is read; targetFolder ends with a separator. An
    // archive that cannot be read lists no members. inflateBudget bounds the bytes that
    // all reads of members together may produce.
    TUnpackedZip(std::unique_ptr<TStream> file, const std::string& targetFolder,
                 int64_t inflateBudget = MaxInflatedPerOpen);
    // The same for bytes in memory.
    TUnpackedZip(std::vector<uint8_t> archive, const std::string& targetFolder,
                 int64_t inflateBudget = MaxInflatedPerOpen);
    ~TUnpackedZip();
    TUnpackedZip(const TUnpackedZip&) = delete;
    TUnpackedZip& operator=(const TUnpackedZip&) = delete;

    int32_t MemberCount() const { return static_cast<int32_t>(m_members.size()); }
    bool Contains(const std::string& memberPath) const;
    // The target paths, in their sorted order.
    std::vector<std::string> MemberPaths() const;
    // The size the archive gives for the member; -1 for an unlisted member.
    int64_t MemberSize(const std::string& memberPath) const;

    // Writes the member (looked up by its target path) to targetName, or to its target
    // path when targetName is empty (once: a second call finds it extracted). False
    // for an unlisted member or a file that cannot be written; damaged member data
    // throws std::runtime_error.
    bool ExtractFile(const std::string& memberPath, const std::string& targetName = {});
    // The member's bytes; false for an unlisted member. Throws std::runtime_error for
    // damaged data (also data whose CRC-32 is not the one recorded), and when the
    // archive's budget of bytes to hand out would be exceeded.
    bool ReadMember(const std::string& memberPath, std::vector<uint8_t>& bytes) const;
    // At most the first maxBytes of the member, inflating no more than that: what a
    // look at a member's start needs, whatever size the archive claims for it. The same
    // results as ReadMember; damage past the bytes read goes unnoticed.
    bool ReadMemberStart(const std::string& memberPath, uint32_t maxBytes,
                         std::vector<uint8_t>& bytes) const;

private:
    struct TNoCaseLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    struct TDirectory
    {
        int64_t Offset { 0 };
        int64_t Size { 0 };
        int64_t Entries { 0 };
    };

    void ReadDirectory();
    bool FindEndRecord(TDirectory& directory) const;
    bool ReadZip64EndRecord(int64_t locator, TDirectory& directory) const;
    // Lists the member of the central record under the name of its local header; false
    // when the record or header is damaged, which ends the walk.
    bool ListMember(std::span<const uint8_t> record);
    // length bytes at the archive offset at: a view into the archive in memory, or
    // the bytes read from the file into scratch. Empty when they are not all there.
    std::span<const uint8_t> Block(int64_t at, int64_t length, std::vector<uint8_t>& scratch) const;
    // length bytes at the archive offset at, read from the file; false when they are
    // not all there.
    bool ReadFromFile(int64_t at, int64_t length, uint8_t* into) const;
    // Takes count bytes from the budget; throws when it does not hold them.
    void Spend(int64_t count, const std::string& memberPath) const;

    std::vector<uint8_t> m_archive;
    std::unique_ptr<TStream> m_file;
    int64_t m_base { 0 }; // where the archive begins in the file
    int64_t m_size { 0 };
    std::string m_targetFolder;
    std::map<std::string, TPackedFile, TNoCaseLess> m_members;
    mutable int64_t m_budgetLeft { 0 };
};
