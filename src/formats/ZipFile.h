#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TZipEntry;

// Writes a ZIP archive member by member: one disk, no encryption, no ZIP64, members
// stored or deflated (raw deflate). An archive opened on a file name is written beside
// its target under a temporary name and only replaces the target when Close succeeds
// with every member added, so a failure never costs a file that was there, nor leaves a
// broken archive. An archive opened on a sink hands its bytes on in order and never
// looks back; whoever owns the sink puts the result in place, or not.
class TDeflatedMember;

class TZipFile
{
public:
    // Takes the archive's next bytes; false when they could not be taken.
    using TSink = std::function<bool(const uint8_t* data, size_t count)>;

    TZipFile() = default;
    TZipFile(const TZipFile&) = delete;
    TZipFile& operator=(const TZipFile&) = delete;
    // Throws away an archive that was opened and not closed.
    ~TZipFile();

    // Starts the archive; false when it cannot be created in the target's folder.
    bool Open(const std::string& archiveName);
    // Starts an archive whose bytes go to the sink.
    bool Open(TSink sink);
    // Adds one file under the member name, made unique against the names used so far
    // (compared without regard to case) as "name (2).ext", "name (3).ext"... A source
    // that cannot be opened is reported to the user. False when the member failed; the
    // archive is then dropped at Close.
    bool AddFile(const std::string& sourcePath, const std::string& memberName);
    // Adds bytes held in memory under the member name (made unique as by AddFile),
    // stored or deflated. Its CRC and sizes are known before its header is written.
    bool AddMember(const std::string& memberName, std::span<const uint8_t> bytes, bool stored);
    // Adds a member deflated beforehand (finished); false as for AddMember, and when
    // deflating it failed.
    bool AddDeflatedMember(const std::string& memberName, const TDeflatedMember& member);
    // Writes the central directory and puts the archive in place. False when writing
    // failed, and after a failed member, when nothing is put in place.
    bool Close();

    // Members added by AddFile are stored instead of deflated.
    bool StoreOnly { false };
    // Adding a member failed.
    bool Failed { false };
    // A progress display runs in the status bar while a member is added.
    static bool ShowProgress;

    // Beyond this a member name is refused: the central record holds 475 name bytes.
    static constexpr size_t MaxNameLength = 475;
    // Sizes and offsets are 32-bit in the archive.
    static constexpr uint64_t MaxSize = 0xFFFFFFFFu;

private:
    std::string UniqueName(const std::string& name) const;
    bool IsNameUsed(const std::string& name) const;
    // Whether another member under this (unique) name fits the archive's limits.
    bool CanAdd(const std::string& name, uint64_t size) const;
    bool Write(const void* data, size_t count);
    bool WriteAt(uint64_t offset, const void* data, size_t count);
    // Writes the member's data after its local header and gives the bytes read, their
    // CRC-32 and the bytes written; false on a read or write failure.
    bool CopyMemberData(int source, uint64_t& sourceSize, uint32_t& crc, uint64_t& packedSize);
    // Adds a file to an archive that cannot seek back: through memory.
    bool AddFileThroughMemory(int source, TZipEntry& entry);
    // Writes the local header with the final CRC and sizes, then the data.
    bool WriteWholeMember(TZipEntry& entry, std::span<const uint8_t> bytes);
    // Counts a member that was written whole.
    void AcceptMember(const TZipEntry& entry);
    bool IsOpen() const { return m_file >= 0 || m_sink != nullptr; }
    void Restart();
    void Discard();

    std::string m_archiveName;
    std::string m_tempName;
    int m_file { -1 };
    TSink m_sink;
    uint64_t m_position { 0 };
    std::vector<std::string> m_usedNames;
    std::vector<uint8_t> m_centralDirectory;
    uint32_t m_memberCount { 0 };
};

// A member's bytes deflated as they arrive, for an archive written later: only the packed
// bytes are kept, so that a large member never stands in memory whole.
class TDeflatedMember
{
public:
    TDeflatedMember();
    TDeflatedMember(const TDeflatedMember&) = delete;
    TDeflatedMember& operator=(const TDeflatedMember&) = delete;
    ~TDeflatedMember();

    // False once deflating has failed; later calls then do nothing.
    bool Append(std::span<const uint8_t> bytes);
    bool Append(std::string_view text)
    {
        return Append(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    // Ends the stream; nothing may be appended after it.
    bool Finish();

    bool Failed() const { return m_failed; }
    bool Finished() const { return m_finished; }
    uint32_t Crc() const { return m_crc; }
    uint64_t Size() const { return m_size; }
    const std::vector<uint8_t>& Packed() const { return m_packed; }

private:
    bool Deflate(int flush);

    struct TStream;
    std::unique_ptr<TStream> m_stream;
    std::vector<uint8_t> m_packed;
    uint32_t m_crc { 0 };
    uint64_t m_size { 0 };
    bool m_failed { false };
    bool m_finished { false };
};

// The order ZipFolder gives its members: paths compared without regard to case, and
// byte-wise where they differ only in case.
bool ZipFolderOrder(const std::string& left, const std::string& right);

// Zips the folder's files, subfolders included, under their paths relative to it with
// "/" between the parts, in the order of their full paths compared without regard to
// case. A mimetype that is not empty becomes the first member, "mimetype", stored. False
// when a member failed or the archive could not be written; there is then no archive.
bool ZipFolder(const std::string& folder, const std::string& archiveName,
               const std::string& mimetype = {});
