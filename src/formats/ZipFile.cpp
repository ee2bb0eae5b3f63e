#include "formats/ZipFile.h"

#include "foundation/ByteOrder.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramPaths.h"
#include "foundation/Progress.h"
#include "foundation/ScopeGuard.h"
#include "platform/FileSync.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

bool TZipFile::ShowProgress = true;

namespace {

constexpr uint32_t LocalHeaderSignature = 0x04034B50;
constexpr uint32_t CentralRecordSignature = 0x02014B50;
constexpr uint32_t EndRecordSignature = 0x06054B50;
constexpr uint16_t VersionNeeded = 20;
constexpr uint16_t FlagMaximumCompression = 0x2;
constexpr uint16_t FlagUtf8Name = 0x800;
constexpr uint16_t MethodStored = 0;
constexpr uint16_t MethodDeflated = 8;
constexpr size_t ChunkSize = 16384;
constexpr uint32_t AttributeReadOnly = 0x01;
constexpr uint32_t AttributeArchive = 0x20;
constexpr uint32_t MaxEntries = 0xFFFF;

// The file's modification time as MS-DOS stores it: local time, two-second steps, years
// from 1980 (earlier times become 1 January 1980).
void DosTimeAndDate(std::time_t modified, uint16_t& time, uint16_t& date)
{
    std::tm local {};
    if (!localtime_r(&modified, &local) || local.tm_year < 80) {
        time = 0;
        date = (1 << 5) | 1;
        return;
    }
    time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    date = static_cast<uint16_t>(std::min(local.tm_year - 80, 127) << 9 | (local.tm_mon + 1) << 5 |
                                 local.tm_mday);
}

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Deflate's state, ended on every path.
class TDeflater
{
public:
    bool Init()
    {
        m_started = deflateInit2(&Stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) == Z_OK;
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

TZipFile::~TZipFile()
{
    Discard();
}

void TZipFile::Discard()
{
    if (m_file < 0)
        return;
    DiscardTempFile(m_file, m_tempName);
    m_file = -1;
}

bool TZipFile::Open(const std::string& archiveName)
{
    Discard();
    m_archiveName = ResolveSymbolicLinks(archiveName);
    m_file = CreateTempFileBeside(m_archiveName, m_tempName);
    m_position = 0;
    m_memberCount = 0;
    m_usedNames.clear();
    m_centralDirectory.clear();
    Failed = false;
    return m_file >= 0;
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
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string base = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    for (uint32_t number = 2;; ++number) {
        std::string candidate = base + " (" + std::to_string(number) + ")" + extension;
        if (!IsNameUsed(candidate))
            return candidate;
    }
}

bool TZipFile::Write(const void* data, size_t count)
{
    if (m_position + count > MaxSize)
        return false;
    if (!WriteWholeFile(m_file, static_cast<const uint8_t*>(data), count))
        return false;
    m_position += count;
    return true;
}

bool TZipFile::WriteAt(uint64_t offset, const void* data, size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (count > 0) {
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
            if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_out != 0)
                return true;
        }
    };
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
            progress->SetProgressPosition(static_cast<int32_t>(std::min<uint64_t>(read, INT32_MAX)));
    }
    sourceSize = read;
    return StoreOnly || deflate(Z_FINISH);
}

bool TZipFile::AddFile(const std::string& sourcePath, const std::string& memberName)
{
    if (m_file < 0)
        return false;
    const int source = ::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (source < 0 || ::fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (source >= 0)
            ::close(source);
        MessageDialog(FormatMessageText("Cannot open file \"%s\".", { sourcePath }), mtError,
                      ButtonSet({ mbOK }));
        Failed = true;
        return false;
    }
    const TScopeGuard closeSource([source] { ::close(source); });

    const std::string name = UniqueName(memberName);
    if (name.empty() || name.size() > MaxNameLength || m_memberCount >= MaxEntries ||
        static_cast<uint64_t>(info.st_size) > MaxSize) {
        Failed = true;
        return false;
    }
    uint16_t time = 0;
    uint16_t date = 0;
    DosTimeAndDate(info.st_mtime, time, date);
    uint16_t flags = StoreOnly ? 0 : FlagMaximumCompression;
    if (!IsAscii(name))
        flags |= FlagUtf8Name; // names on this system are UTF-8, not an OEM code page
    const uint16_t method = StoreOnly ? MethodStored : MethodDeflated;
    const uint32_t attributes =
        AttributeArchive | ((info.st_mode & S_IWUSR) == 0 ? AttributeReadOnly : 0);
    const uint64_t headerOffset = m_position;

    std::vector<uint8_t> header;
    PutLE32(header, LocalHeaderSignature);
    PutLE16(header, VersionNeeded);
    PutLE16(header, flags);
    PutLE16(header, method);
    PutLE16(header, time);
    PutLE16(header, date);
    PutLE32(header, 0); // CRC and sizes are patched in after the data
    PutLE32(header, 0);
    PutLE32(header, 0);
    PutLE16(header, static_cast<uint32_t>(name.size()));
    PutLE16(header, 0);
    header.insert(header.end(), name.begin(), name.end());

    TProgressServices* progress = ShowProgress ? GetProgress() : nullptr;
    if (progress)
        progress->BeginProgress(static_cast<int32_t>(std::min<int64_t>(info.st_size, INT32_MAX)),
                                FormatMessageText("Zipping file \"%s\" ...", { name }));
    const TScopeGuard endProgress([progress] {
        if (progress)
            progress->EndProgress();
    });

    uint32_t crc = 0;
    uint64_t packedSize = 0;
    uint64_t size = 0;
    if (!Write(header.data(), header.size()) || !CopyMemberData(source, size, crc, packedSize)) {
        Failed = true;
        return false;
    }
    std::vector<uint8_t> patch;
    PutLE32(patch, crc);
    PutLE32(patch, static_cast<uint32_t>(packedSize));
    PutLE32(patch, static_cast<uint32_t>(size));
    if (!WriteAt(headerOffset + 14, patch.data(), patch.size())) {
        Failed = true;
        return false;
    }

    std::vector<uint8_t>& record = m_centralDirectory;
    PutLE32(record, CentralRecordSignature);
    PutLE16(record, VersionNeeded); // made by: MS-DOS
    PutLE16(record, VersionNeeded);
    PutLE16(record, flags);
    PutLE16(record, method);
    PutLE16(record, time);
    PutLE16(record, date);
    record.insert(record.end(), patch.begin(), patch.end());
    PutLE16(record, static_cast<uint32_t>(name.size()));
    PutLE16(record, 0); // extra field
    PutLE16(record, 0); // comment
    PutLE16(record, 0); // disk
    PutLE16(record, 0); // internal attributes
    PutLE32(record, attributes);
    PutLE32(record, static_cast<uint32_t>(headerOffset));
    record.insert(record.end(), name.begin(), name.end());
    ++m_memberCount;
    m_usedNames.push_back(name);
    return true;
}

bool TZipFile::Close()
{
    if (m_file < 0)
        return false;
    if (Failed) {
        Discard();
        return true;
    }
    const uint64_t directoryOffset = m_position;
    std::vector<uint8_t> end;
    PutLE32(end, EndRecordSignature);
    PutLE16(end, 0);
    PutLE16(end, 0);
    PutLE16(end, m_memberCount);
    PutLE16(end, m_memberCount);
    PutLE32(end, static_cast<uint32_t>(m_centralDirectory.size()));
    PutLE32(end, static_cast<uint32_t>(directoryOffset));
    PutLE16(end, 0);
    if (!Write(m_centralDirectory.data(), m_centralDirectory.size()) ||
        !Write(end.data(), end.size())) {
        Discard();
        return false;
    }
    const int file = m_file;
    m_file = -1;
    return CommitTempFile(file, m_tempName, m_archiveName);
}
