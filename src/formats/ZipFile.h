#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a ZIP archive member by member: one disk, no encryption, no ZIP64, members
// stored or deflated (raw deflate). The archive is written beside its target under a
// temporary name and only replaces the target when Close succeeds with every member
// added, so a failure never costs a file that was there, nor leaves a broken archive.
class TZipFile
{
public:
    TZipFile() = default;
    TZipFile(const TZipFile&) = delete;
    TZipFile& operator=(const TZipFile&) = delete;
    // Throws away an archive that was opened and not closed.
    ~TZipFile();

    // Starts the archive; false when it cannot be created in the target's folder.
    bool Open(const std::string& archiveName);
    // Adds one file under the member name, made unique against the names used so far
    // (compared without regard to case) as "name (2).ext", "name (3).ext"... A source
    // that cannot be opened is reported to the user. False when the member failed; the
    // archive is then dropped at Close.
    bool AddFile(const std::string& sourcePath, const std::string& memberName);
    // Writes the central directory and puts the archive in place. False when writing
    // failed. After a failed member nothing is put in place, but the result is true.
    bool Close();

    // Members are stored instead of deflated.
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
    bool Write(const void* data, size_t count);
    bool WriteAt(uint64_t offset, const void* data, size_t count);
    // Writes the member's data after its local header and gives the bytes read, their
    // CRC-32 and the bytes written; false on a read or write failure.
    bool CopyMemberData(int source, uint64_t& sourceSize, uint32_t& crc, uint64_t& packedSize);
    void Discard();

    std::string m_archiveName;
    std::string m_tempName;
    int m_file { -1 };
    uint64_t m_position { 0 };
    std::vector<std::string> m_usedNames;
    std::vector<uint8_t> m_centralDirectory;
    uint32_t m_memberCount { 0 };
};
