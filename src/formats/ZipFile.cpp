/*
 * Writes ZIP archives member by member, either to a temporary file beside the target that Close
 * commits or to a caller's sink. Each Add method builds a TZipEntry at the current write position
 * and writes its local header and data through Write, which keeps m_position as the running
 * archive offset. On success AcceptMember appends the entry's central record to an in-memory
 * directory, which Close writes after the last member together with the end record. A failed
 * member sets Failed, and Close then discards the whole archive. TDeflatedMember deflates data
 * ahead of time for AddDeflatedMember, and ZipFolder lists a folder and adds its files in a fixed
 * order.
 */
#include "formats/ZipFile.h"

#include "foundation/ByteOrder.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramPaths.h"
#include "foundation/Progress.h"
#include "foundation/ScopeGuard.h"
#include "platform/FileSync.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

// Read by every Add path; when false, no progress display is fetched at all.
bool TZipFile::ShowProgress = true;

namespace {

constexpr uint32_t LocalHeaderSignature = 0x04034B50;
constexpr uint32_t CentralRecordSignature = 0x02014B50;
constexpr uint32_t EndRecordSignature = 0x06054B50;
// Version 2.0, the level that deflate needs; it is also written as the made-by version.
constexpr uint16_t VersionNeeded = 20;
// General-purpose bit 11: the member name is UTF-8.
constexpr uint16_t FlagUtf8Name = 0x800;
constexpr uint16_t MethodStored = 0;
constexpr uint16_t MethodDeflated = 8;
// Buffer size for reading source files and for deflate output in each streaming loop.
constexpr size_t ChunkSize = 16384;
// zlib's default level: packages come out nearly as small as at the best level, in about
// half its time, which a save of a long document notices.
constexpr int DeflateLevel = Z_DEFAULT_COMPRESSION;
// zlib's largest memory level: more memory for the deflate state in exchange for speed and
// compression.
constexpr int DeflateMemoryLevel = 9;
// MS-DOS attribute bits for the low byte of the external attributes; every entry starts with the
// archive bit, and AddFile adds read-only.
constexpr uint32_t AttributeReadOnly = 0x01;
constexpr uint32_t AttributeArchive = 0x20;
// The end record counts members in 16 bits, so CanAdd stops at 65,535 members.
constexpr uint32_t MaxEntries = 0xFFFF;

// The file's modification time as MS-DOS stores it: local time, two-second steps, years
// from 1980 (earlier times become 1 January 1980).
void DosTimeAndDate(std::time_t modified, uint16_t& time, uint16_t& date)
{
    std::tm local {};
    // tm_year counts from 1900, so below 80 means before 1980; a failed conversion takes the same
    // fallback.
    if (!localtime_r(&modified, &local) || local.tm_year < 80) {
        time = 0;
        // Day 1 in bits 0 to 4, month 1 in bits 5 to 8, year offset 0.
        date = (1 << 5) | 1;
        return;
    }
    // Seconds are halved into 5 bits: 14:37:59 gives 14<<11 | 37<<5 | 29, which is 0x74BD.
    time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    // The year offset is capped at 127, the largest value its 7 bits hold; tm_mon counts from 0,
    // hence the +1.
    date = static_cast<uint16_t>(std::min(local.tm_year - 80, 127) << 9 | (local.tm_mon + 1) << 5 |
                                 local.tm_mday);
}

// Only a name that is all ASCII is written without the UTF-8 flag.
bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c)
{
    // Lowers ASCII letters only, without the locale, so the result is the same on every system.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Duplicate detection for member names; bytes outside ASCII must match exactly.
bool SameNameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

// Deflate's state, ended on every path.
class TDeflater
{
public:
    bool Init()
    {
        // Negative window bits give raw deflate, with no zlib header or trailer, which is what ZIP
        // method 8 holds.
        m_started = deflateInit2(&Stream, DeflateLevel, Z_DEFLATED, -MAX_WBITS, DeflateMemoryLevel,
                                 Z_DEFAULT_STRATEGY) == Z_OK;
        // m_started records success, so the destructor calls deflateEnd only on a stream that was
        // started.
        return m_started;
    }
    ~TDeflater()
    {
        if (m_started)
            deflateEnd(&Stream);
    }
    z_stream Stream {};

private:
    bool m_started { false };
};

} // namespace

// What the local header and the central record say about one member.
struct TZipEntry
{
    std::string Name;
    uint16_t Flags { 0 };
    uint16_t Method { MethodStored };
    uint16_t Time { 0 };
    uint16_t Date { 0 };
    uint32_t Crc { 0 };
    // Held in 64 bits but written as 32; Write's MaxSize limit keeps every value within range.
    uint64_t PackedSize { 0 };
    uint64_t Size { 0 };
    uint32_t Attributes { AttributeArchive };
    // m_position when the entry is built, before its header is written; the central record points
    // here, and AddFile patches the sizes relative to it.
    uint64_t HeaderOffset { 0 };

    // The CRC and sizes stay 0 here; every Add path fills them in before the final header bytes
    // are written.
    TZipEntry(const std::string& name, bool stored, std::time_t modified, uint64_t headerOffset)
        : Name(name), Method(stored ? MethodStored : MethodDeflated), HeaderOffset(headerOffset)
    {
        if (!IsAscii(name))
            Flags |= FlagUtf8Name; // names on this system are UTF-8, not an OEM code page
        DosTimeAndDate(modified, Time, Date);
    }
    bool Stored() const { return Method == MethodStored; }
};

namespace {

// The CRC and the two sizes, as both headers hold them.
void PutSizes(std::vector<uint8_t>& out, const TZipEntry& entry)
{
    // Twelve bytes: CRC-32, packed size, size. AddFile rewrites exactly these in the local header
    // once the data is written.
    PutLE32(out, entry.Crc);
    PutLE32(out, static_cast<uint32_t>(entry.PackedSize));
    PutLE32(out, static_cast<uint32_t>(entry.Size));
}

// The fields the local header and the central record share, from the version needed to
// the length of the (absent) extra field.
void PutEntryFields(std::vector<uint8_t>& out, const TZipEntry& entry)
{
    PutLE16(out, VersionNeeded);
    PutLE16(out, entry.Flags);
    PutLE16(out, entry.Method);
    PutLE16(out, entry.Time);
    PutLE16(out, entry.Date);
    PutSizes(out, entry);
    // The length fits 16 bits because CanAdd refuses names longer than MaxNameLength.
    PutLE16(out, static_cast<uint32_t>(entry.Name.size()));
    PutLE16(out, 0); // extra field
}

std::vector<uint8_t> LocalHeader(const TZipEntry& entry)
{
    // The 30 fixed bytes and then the name; the signature and five 16-bit fields come first, so
    // the CRC starts at offset 14.
    std::vector<uint8_t> header;
    PutLE32(header, LocalHeaderSignature);
    PutEntryFields(header, entry);
    header.insert(header.end(), entry.Name.begin(), entry.Name.end());
    return header;
}

void AppendCentralRecord(std::vector<uint8_t>& record, const TZipEntry& entry)
{
    PutLE32(record, CentralRecordSignature);
    PutLE16(record, VersionNeeded); // made by: MS-DOS
    PutEntryFields(record, entry);
    PutLE16(record, 0); // comment
    PutLE16(record, 0); // disk
    PutLE16(record, 0); // internal attributes
    PutLE32(record, entry.Attributes);
    // This fits 32 bits because Write never lets m_position pass MaxSize.
    PutLE32(record, static_cast<uint32_t>(entry.HeaderOffset));
    record.insert(record.end(), entry.Name.begin(), entry.Name.end());
}

// The bytes as one raw deflate stream; false when deflate fails.
bool DeflateWhole(std::span<const uint8_t> bytes, std::vector<uint8_t>& packed)
{
    TDeflater deflater;
    if (!deflater.Init())
        return false;
    z_stream& stream = deflater.Stream;
    // deflateBound gives an output size that a single Z_FINISH call always fits, so any result
    // other than Z_STREAM_END counts as failure.
    packed.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    if (::deflate(&stream, Z_FINISH) != Z_STREAM_END)
        return false;
    // Trims the buffer to the bytes actually produced.
    packed.resize(stream.total_out);
    return true;
}

// The rest of the file, its progress shown when there is a display; false on a read
// error or beyond the archive's sizes.
bool ReadRest(int source, std::vector<uint8_t>& bytes, TProgressServices* progress)
{
    std::vector<uint8_t> chunk(ChunkSize);
    for (;;) {
        const ssize_t got = ::read(source, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // Stops once the bytes would pass MaxSize, so memory never holds more than one archive's
        // limit.
        if (bytes.size() + static_cast<size_t>(got) > TZipFile::MaxSize)
            return false;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
        // Progress counts the bytes read, capped at INT32_MAX because the display takes 32-bit
        // positions.
        if (progress)
            progress->SetProgressPosition(
                static_cast<int32_t>(std::min<uint64_t>(bytes.size(), INT32_MAX)));
    }
}

bool NoCaseLess(const std::string& a, const std::string& b)
{
    // A case-insensitive ordering; names that differ only in case compare as equal here, and
    // ZipFolderOrder breaks the tie.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return AsciiLower(x) < AsciiLower(y);
    });
}

} // namespace

TZipFile::~TZipFile()
{
    // An archive that was never closed loses its temporary file here.
    Discard();
}

void TZipFile::Discard()
{
    // The sink is dropped; bytes already handed to it are not taken back.
    m_sink = nullptr;
    if (m_file < 0)
        return;
    DiscardTempFile(m_file, m_tempName);
    // Reset so that a second Discard, from Close and then the destructor, does nothing.
    m_file = -1;
}

void TZipFile::Restart()
{
    // Clears the per-archive state, Failed included, so the same object can write another archive
    // after Open.
    m_position = 0;
    m_memberCount = 0;
    m_usedNames.clear();
    m_centralDirectory.clear();
    Failed = false;
}

bool TZipFile::Open(const std::string& archiveName)
{
    Discard();
    Restart();
    m_archiveName = ResolveSymbolicLinks(archiveName);
    // The temporary file lies in the same folder as the resolved name, which Close commits to.
    m_file = CreateTempFileBeside(m_archiveName, m_tempName);
    return m_file >= 0;
}

bool TZipFile::Open(TSink sink)
{
    Discard();
    Restart();
    m_sink = std::move(sink);
    // False when the function given is empty.
    return IsOpen();
}

bool TZipFile::IsNameUsed(const std::string& name) const
{
    return std::any_of(m_usedNames.begin(), m_usedNames.end(),
                       [&name](const std::string& used) { return SameNameNoCase(used, name); });
}

std::string TZipFile::UniqueName(const std::string& name) const
{
    if (!IsNameUsed(name))
        return name;
    // An extension counts only when the last dot comes after the last slash: "a/b.txt" becomes
    // "a/b (2).txt", while "dir.x/file" becomes "dir.x/file (2)".
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string base = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    // Counts up from 2 until a candidate is free; each check is case-insensitive, so a used "B
    // (2).TXT" also blocks "b (2).txt".
    for (uint32_t number = 2;; ++number) {
        std::string candidate = base + " (" + std::to_string(number) + ")" + extension;
        if (!IsNameUsed(candidate))
            return candidate;
    }
}

bool TZipFile::CanAdd(const std::string& name, uint64_t size) const
{
    // The size is the one known before writing; Write and CopyMemberData enforce the limit again
    // on the bytes actually written.
    return !name.empty() && name.size() <= MaxNameLength && m_memberCount < MaxEntries &&
           size <= MaxSize;
}

bool TZipFile::Write(const void* data, size_t count)
{
    // Every byte goes through here, so m_position never passes MaxSize and every offset and size
    // stays within 32 bits.
    if (m_position + count > MaxSize)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!(m_sink ? m_sink(bytes, count) : WriteWholeFile(m_file, bytes, count)))
        return false;
    // Advances only after a successful write, so m_position is always where the next member's
    // header goes.
    m_position += count;
    return true;
}
bool TZipFile::WriteAt(uint64_t offset, const void* data, size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (count > 0) {
        // pwrite leaves the file offset unchanged, so later Writes continue at the end. Short
        // writes are retried, and zero bytes written counts as failure.
        const ssize_t written = ::pwrite(m_file, bytes, count, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        offset += static_cast<uint64_t>(written);
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool TZipFile::CopyMemberData(int source, uint64_t& sourceSize, uint32_t& crc, uint64_t& packedSize)
{
    TProgressServices* progress = ShowProgress ? GetProgress() : nullptr;
    TDeflater deflater;
    // With StoreOnly the deflater is never started, and its destructor does nothing.
    if (!StoreOnly && !deflater.Init())
        return false;
    std::vector<uint8_t> input(ChunkSize);
    std::vector<uint8_t> output(ChunkSize);
    // Hands deflate's input on, writing every full output buffer, until it wants more
    // (or, finishing, until the stream ends).
    auto deflate = [&](int flush) {
        z_stream& stream = deflater.Stream;
        for (;;) {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            const int result = ::deflate(&stream, flush);
            if (result == Z_STREAM_ERROR)
                return false;
            const size_t produced = output.size() - stream.avail_out;
            if (!Write(output.data(), produced))
                return false;
            packedSize += produced;
            // Without finishing, an output buffer that is not full means deflate has used all its
            // input; when finishing, the loop runs until Z_STREAM_END.
            if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_out != 0)
                return true;
        }
    };
    // Counted apart from the st_size that CanAdd checked, so a file that grows while it is read
    // still stops at MaxSize.
    uint64_t read = 0;
    for (;;) {
        const ssize_t got = ::read(source, input.data(), input.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        const auto count = static_cast<size_t>(got);
        read += count;
        if (read > MaxSize)
            return false;
        // Continues from the caller's value, entry.Crc, which starts at 0.
        crc = static_cast<uint32_t>(::crc32(crc, input.data(), static_cast<uInt>(count)));
        if (StoreOnly) {
            if (!Write(input.data(), count))
                return false;
            packedSize += count;
        } else {
            deflater.Stream.next_in = input.data();
            deflater.Stream.avail_in = static_cast<uInt>(count);
            if (!deflate(Z_NO_FLUSH))
                return false;
        }
        if (progress)
            progress->SetProgressPosition(
                static_cast<int32_t>(std::min<uint64_t>(read, INT32_MAX)));
    }
    sourceSize = read;
    // Stored data needs no ending, while deflated data is flushed out with Z_FINISH.
    return StoreOnly || deflate(Z_FINISH);
}

bool TZipFile::WriteWholeMember(TZipEntry& entry, std::span<const uint8_t> bytes)
{
    entry.Size = bytes.size();
    // The CRC covers the uncompressed bytes, as the format requires.
    entry.Crc = static_cast<uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    std::vector<uint8_t> packed;
    if (!entry.Stored()) {
        if (!DeflateWhole(bytes, packed))
            return false;
        // bytes now views packed, which lives until the function returns.
        bytes = packed;
    }
    entry.PackedSize = bytes.size();
    const std::vector<uint8_t> header = LocalHeader(entry);
    return Write(header.data(), header.size()) && Write(bytes.data(), bytes.size());
}

void TZipFile::AcceptMember(const TZipEntry& entry)
{
    // Called only once the member is fully written, so the central directory never lists a partial
    // member.
    AppendCentralRecord(m_centralDirectory, entry);
    ++m_memberCount;
    m_usedNames.push_back(entry.Name);
}

bool TZipFile::AddFileThroughMemory(int source, TZipEntry& entry)
{
    std::vector<uint8_t> bytes;
    return ReadRest(source, bytes, ShowProgress ? GetProgress() : nullptr) &&
           WriteWholeMember(entry, bytes);
}

bool TZipFile::AddFile(const std::string& sourcePath, const std::string& memberName)
{
    if (!IsOpen())
        return false;
    const int source = ::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info
    {};
    // Anything but a regular file, such as a folder or a device, gets the same message as a file
    // that cannot be opened.
    if (source < 0 || ::fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (source >= 0)
            ::close(source);
        MessageDialog(FormatMessageText("Cannot open file \"%s\".", { sourcePath }), mtError,
                      ButtonSet({ mbOK }));
        Failed = true;
        return false;
    }
    // Closes the source on every return from here on.
    const TScopeGuard closeSource([source] { ::close(source); });

    const std::string name = UniqueName(memberName);
    if (!CanAdd(name, static_cast<uint64_t>(info.st_size))) {
        Failed = true;
        return false;
    }
    // HeaderOffset is m_position, taken just before the header is written.
    TZipEntry entry(name, StoreOnly, info.st_mtime, m_position);
    // A file without the owner's write bit becomes read-only in the archive.
    if ((info.st_mode & S_IWUSR) == 0)
        entry.Attributes |= AttributeReadOnly;

    TProgressServices* progress = ShowProgress ? GetProgress() : nullptr;
    // The range is the file size capped at INT32_MAX, matching the capped positions the readers
    // report.
    if (progress)
        progress->BeginProgress(static_cast<int32_t>(std::min<int64_t>(info.st_size, INT32_MAX)),
                                FormatMessageText("Zipping file \"%s\" ...", { name }));
    const TScopeGuard endProgress([progress] {
        if (progress)
            progress->EndProgress();
    });

    bool written = false;
    if (m_sink) {
        // A sink cannot take the sizes back into the header: they are known first.
        written = AddFileThroughMemory(source, entry);
    } else {
        // A file is streamed through, and the sizes are patched in after its data.
        const std::vector<uint8_t> header = LocalHeader(entry);
        std::vector<uint8_t> patch;
        written = Write(header.data(), header.size()) &&
                  CopyMemberData(source, entry.Size, entry.Crc, entry.PackedSize);
        PutSizes(patch, entry);
        // The 12-byte patch lands at offset 14, where the CRC begins; pwrite leaves m_position at
        // the end of the data.
        written = written && WriteAt(entry.HeaderOffset + 14, patch.data(), patch.size());
    }
    if (!written) {
        Failed = true;
        return false;
    }
    AcceptMember(entry);
    return true;
}

bool TZipFile::AddMember(const std::string& memberName, std::span<const uint8_t> bytes, bool stored)
{
    if (!IsOpen())
        return false;
    const std::string name = UniqueName(memberName);
    // Members from memory carry the current time as their modification time.
    TZipEntry entry(name, stored, std::time(nullptr), m_position);
    if (!CanAdd(name, bytes.size()) || !WriteWholeMember(entry, bytes)) {
        Failed = true;
        return false;
    }
    AcceptMember(entry);
    return true;
}

bool TZipFile::AddDeflatedMember(const std::string& memberName, const TDeflatedMember& member)
{
    if (!IsOpen())
        return false;
    const std::string name = UniqueName(memberName);
    TZipEntry entry(name, false, std::time(nullptr), m_position);
    entry.Size = member.Size();
    entry.Crc = member.Crc();
    entry.PackedSize = member.Packed().size();
    // Built before the checks but written only once they pass; Finished is required so that the
    // CRC and sizes are final.
    const std::vector<uint8_t> header = LocalHeader(entry);
    if (member.Failed() || !member.Finished() || !CanAdd(name, member.Size()) ||
        !Write(header.data(), header.size()) ||
        !Write(member.Packed().data(), member.Packed().size())) {
        Failed = true;
        return false;
    }
    AcceptMember(entry);
    return true;
}

struct TDeflatedMember::TStream
{
    TDeflater Deflater;
};

TDeflatedMember::TDeflatedMember() : m_stream(std::make_unique<TStream>())
{
    // A failed start leaves m_failed set, and Append and Finish then refuse.
    m_failed = !m_stream->Deflater.Init();
}

TDeflatedMember::~TDeflatedMember() = default;

bool TDeflatedMember::Deflate(int flush)
{
    z_stream& stream = m_stream->Deflater.Stream;
    std::array<uint8_t, ChunkSize> chunk {};
    int result = Z_OK;
    // Repeats while a pass fills the whole chunk, since deflate may then hold more output; when
    // finishing, it repeats until Z_STREAM_END. Each pass keeps only the bytes it produced.
    do {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        result = ::deflate(&stream, flush);
        if (result == Z_STREAM_ERROR)
            return false;
        m_packed.insert(m_packed.end(), chunk.data(),
                        chunk.data() + chunk.size() - stream.avail_out);
    } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    return true;
}

bool TDeflatedMember::Append(std::span<const uint8_t> bytes)
{
    if (m_failed || m_finished)
        return false;
    // zlib counts input in 32 bits: a larger piece goes in parts.
    constexpr size_t MaxPiece = 1u << 30;
    while (!bytes.empty()) {
        const std::span<const uint8_t> piece = bytes.first(std::min(bytes.size(), MaxPiece));
        z_stream& stream = m_stream->Deflater.Stream;
        stream.next_in = const_cast<Bytef*>(piece.data());
        stream.avail_in = static_cast<uInt>(piece.size());
        // The CRC and size cover the uncompressed input, so they describe the member as it will
        // read back.
        m_crc =
            static_cast<uint32_t>(::crc32(m_crc, piece.data(), static_cast<uInt>(piece.size())));
        m_size += piece.size();
        if (!Deflate(Z_NO_FLUSH)) {
            m_failed = true;
            return false;
        }
        bytes = bytes.subspan(piece.size());
    }
    return true;
}

bool TDeflatedMember::Finish()
{
    // A repeated Finish returns the earlier outcome and changes nothing.
    if (m_failed || m_finished)
        return !m_failed;
    m_finished = true;
    // Finish adds no input, even though next_in still points into the last appended span.
    m_stream->Deflater.Stream.avail_in = 0;
    m_failed = !Deflate(Z_FINISH);
    return !m_failed;
}

bool TZipFile::Close()
{
    if (!IsOpen())
        return false;
    // One failed member discards the whole archive, even if every later member succeeded.
    if (Failed) {
        Discard();
        return false;
    }
    // The directory starts where the last member ends.
    const uint64_t directoryOffset = m_position;
    std::vector<uint8_t> end;
    // 22 bytes: signature, this disk and the directory's disk (both 0), member count on this disk
    // and in all, directory size and offset, and a comment length of 0.
    PutLE32(end, EndRecordSignature);
    PutLE16(end, 0);
    PutLE16(end, 0);
    PutLE16(end, m_memberCount);
    PutLE16(end, m_memberCount);
    PutLE32(end, static_cast<uint32_t>(m_centralDirectory.size()));
    PutLE32(end, static_cast<uint32_t>(directoryOffset));
    PutLE16(end, 0);
    // The directory bytes count against MaxSize as well; a failure here also discards the archive.
    if (!Write(m_centralDirectory.data(), m_centralDirectory.size()) ||
        !Write(end.data(), end.size())) {
        Discard();
        return false;
    }
    // With a sink there is nothing to commit; dropping it makes IsOpen false.
    if (m_sink) {
        m_sink = nullptr;
        return true;
    }
    const int file = m_file;
    // Cleared before the commit, so Discard and the destructor never touch the descriptor that was
    // handed over, whatever the commit does.
    m_file = -1;
    return CommitTempFile(file, m_tempName, m_archiveName);
}

namespace {

// The folder's files, subfolders included, in the order of their full paths compared
// without regard to case; false when the folder cannot be listed.
bool ListFolderFiles(const std::filesystem::path& root, std::vector<std::filesystem::path>& files)
{
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator item(root, error), end;
         !error && item != end; item.increment(error)) {
        // The type error is ignored, so an entry whose type cannot be read is skipped, while an
        // error advancing the iterator ends the listing with false.
        std::error_code typeError;
        if (item->is_regular_file(typeError))
            files.push_back(item->path());
    }
    if (error)
        return false;
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return ZipFolderOrder(a.string(), b.string()); });
    return true;
}

} // namespace

bool ZipFolderOrder(const std::string& left, const std::string& right)
{
    // "A.txt" and "a.txt" are equal without case, so byte order decides and puts "A.txt" first;
    // this keeps the sort strict and repeatable.
    if (NoCaseLess(left, right) || NoCaseLess(right, left))
        return NoCaseLess(left, right);
    return left < right; // a fixed order also for names that differ only in case
}

bool ZipFolder(const std::string& folder, const std::string& archiveName,
               const std::string& mimetype)
{
    std::filesystem::path root(folder);
    // A path with a trailing separator has no filename; its parent is the same folder without that
    // separator, which lexically_relative then works from.
    if (!root.has_filename())
        root = root.parent_path();
    // Listed before the archive is opened, whose temporary file may lie in the folder.
    std::vector<std::filesystem::path> files;
    if (!ListFolderFiles(root, files))
        return false;
    TZipFile zip;
    if (!zip.Open(archiveName))
        return false;
    // Readers recognise the package by this member at the archive's start, uncompressed.
    bool added =
        mimetype.empty() ||
        zip.AddMember("mimetype",
                      std::span(reinterpret_cast<const uint8_t*>(mimetype.data()), mimetype.size()),
                      true);
    for (size_t i = 0; added && i < files.size(); ++i)
        added = zip.AddFile(files[i].string(), files[i].lexically_relative(root).generic_string());
    // Close runs even after a failure, so the temporary file is discarded and false is returned.
    return zip.Close() && added;
}
