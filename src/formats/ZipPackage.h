#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TStream;

// One member of an unpacked archive: where its data lies in the archive block.
struct TPackedFile
{
    int64_t DataOffset { 0 };
    uint32_t CompressedSize { 0 };
    uint32_t UncompressedSize { 0 };
    bool Deflated { false };
    bool Extracted { false };
};

// A ZIP archive read into memory, its members listed by their target paths (the
// target folder followed by the member name) and extracted one at a time. Only one
// disk, stored or deflated members, no encryption. Everything in the archive is
// untrusted: sizes, offsets, counts and names are checked before use, and a member
// whose name would leave the target folder is not listed.
class TUnpackedZip
{
public:
    // Archives beyond these are not read: the members of an office package are
    // counted in hundreds and named in tens of bytes.
    static constexpr int64_t MaxArchiveSize = 0x7FFFFFFF;
    static constexpr int32_t MaxEntries = 65535;
    static constexpr int32_t MaxNameLength = 1024;
    static constexpr uint32_t MaxMemberSize = 1u << 30;

    // Reads the archive from the stream's position to its end; targetFolder ends with
    // a separator. An archive that cannot be read lists no members.
    TUnpackedZip(TStream& file, const std::string& targetFolder);
    // The same for bytes in memory.
    TUnpackedZip(std::vector<uint8_t> archive, const std::string& targetFolder);

    int32_t MemberCount() const { return static_cast<int32_t>(m_members.size()); }
    bool Contains(const std::string& memberPath) const;
    // The target paths, in their sorted order.
    std::vector<std::string> MemberPaths() const;

    // Writes the member (looked up by its target path) to targetName, or to its target
    // path when targetName is empty (once: a second call finds it extracted). False
    // for an unlisted member or a file that cannot be written; damaged member data
    // throws std::runtime_error.
    bool ExtractFile(const std::string& memberPath, const std::string& targetName = {});
    // The member's bytes; throws std::runtime_error for damaged data, returns false for
    // an unlisted member.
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

    void ReadDirectory();
    bool FindEndRecord(int64_t& directoryOffset, int64_t& directorySize, int32_t& entries) const;
    // Lists the member of a central record under the name of its local header; false
    // when the record or header is damaged, which ends the walk.
    bool ListMember(int64_t record);

    std::vector<uint8_t> m_archive;
    std::string m_targetFolder;
    std::map<std::string, TPackedFile, TNoCaseLess> m_members;
};
