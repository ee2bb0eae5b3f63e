/*
 * Reads and writes files through raw descriptors, reporting failures either as std::system_error
 * or as result codes. FileDescriptor closes its descriptor on every exit, thrown ones included,
 * and ReadToEnd is the capped read loop shared by ReadWholeFile and ReadSettingsFile.
 * WriteFileAtomically runs the FileSync sequence: resolve links, create a temporary file beside
 * the target, write, then commit or discard it.
 */
#include "platform/Files.h"

#include "platform/FileSync.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowFileError(int error, const std::string& fileName)
{
    throw std::system_error(error, std::generic_category(), "\"" + fileName + "\"");
}

// Owns one descriptor; copies are deleted so that it is closed once, and the negative value of a
// failed open is never closed.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd { -1 };
};

// Appends everything up to the end of the file; false when a read fails (errno says why)
// or the content would pass limit (errno EFBIG).
bool ReadToEnd(int fd, size_t limit, std::string& content)
{
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        // The cap is checked before appending, so content never passes limit: with limit 100, 90
        // bytes held and 20 more read, the call fails with EFBIG.
        if (content.size() + static_cast<size_t>(got) > limit) {
            errno = EFBIG;
            return false;
        }
        content.append(chunk, static_cast<size_t>(got));
    }
}

} // namespace

std::string ReadWholeFile(const std::string& fileName)
{
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        ThrowFileError(errno, fileName);
    struct stat info
    {};
    if (::fstat(file.Get(), &info) != 0)
        ThrowFileError(errno, fileName);
    if (S_ISDIR(info.st_mode))
        ThrowFileError(EISDIR, fileName);
    // A size over the cap fails before any read; ReadToEnd applies the cap again because the file
    // may grow while it is read.
    if (info.st_size > INT32_MAX)
        ThrowFileError(EFBIG, fileName);

    std::string content;
    if (!ReadToEnd(file.Get(), INT32_MAX, content))
        ThrowFileError(errno, fileName);
    return content;
}

std::vector<uint8_t> ReadFileRange(const std::string& fileName, int64_t offset, int64_t length)
{
    std::vector<uint8_t> bytes;
    const FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return bytes;
    // The buffer takes the full request and is trimmed to what was read: 100 bytes asked at offset
    // 950 of a 1000-byte file give 50.
    bytes.resize(static_cast<size_t>(length));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(file.Get(), bytes.data() + done, bytes.size() - done,
                                    static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

bool WriteFileRange(const std::string& fileName, int64_t offset, std::span<const uint8_t> bytes)
{
    // Without O_CREAT or O_TRUNC a missing file fails and the bytes outside the range stay as they
    // were.
    const int file = ::open(fileName.c_str(), O_WRONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(file, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += static_cast<size_t>(put);
    }
    // A failed close can be the first word of a write that never reached the disk.
    return ::close(file) == 0 && done == bytes.size();
}

void WriteFileAtomically(const std::string& fileName, std::string_view bytes)
{
    // Resolving first puts the temporary file in the real file's folder and makes the rename
    // replace that file, not the link.
    const std::string target = ResolveSymbolicLinks(fileName);
    struct stat info
    {};
    // A target that stat cannot examine passes on, a missing one to be created; errors name
    // fileName as given, not the resolved target.
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        ThrowFileError(S_ISDIR(info.st_mode) ? EISDIR : EINVAL, fileName);
    std::string temporary;
    const int fd = CreateTempFileBeside(target, temporary);
    if (fd < 0)
        ThrowFileError(errno, fileName);
    if (!WriteWholeFile(fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        const int error = errno;
        DiscardTempFile(fd, temporary);
        ThrowFileError(error, fileName);
    }
    if (!CommitTempFile(fd, temporary, target))
        ThrowFileError(errno, fileName);
}

TSettingsFileRead ReadSettingsFile(const std::string& fileName, std::string& content)
{
    // Without O_NONBLOCK opening a FIFO waits for a writer; O_NOCTTY keeps a terminal
    // from becoming ours.
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return errno == ENOENT ? TSettingsFileRead::Missing : TSettingsFileRead::Failed;
    struct stat info
    {};
    if (::fstat(file.Get(), &info) != 0)
        return TSettingsFileRead::Failed;
    // Checked on the open descriptor, so a link to a regular file is read while a folder, FIFO or
    // device is refused.
    if (!S_ISREG(info.st_mode))
        return TSettingsFileRead::NotAFile;
    if (static_cast<uint64_t>(info.st_size) > MaxSettingsFileBytes)
        return TSettingsFileRead::TooLarge;

    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    // The file may grow while it is read.
    if (!ReadToEnd(file.Get(), MaxSettingsFileBytes, text))
        return errno == EFBIG ? TSettingsFileRead::TooLarge : TSettingsFileRead::Failed;
    // content is assigned only here, so on any other result the caller's text is unchanged.
    content = std::move(text);
    return TSettingsFileRead::Read;
}

std::string SetFileAside(const std::string& fileName)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    const std::string base = fileName + ".corrupt-" + date;
    // A hundred damaged files in one day is no reason to go on searching.
    for (int number = 1; number <= 100; ++number) {
        const std::string name = number == 1 ? base : base + "-" + std::to_string(number);
        struct stat info
        {};
        // A taken name, or one lstat fails on for a reason other than ENOENT, is passed over; the
        // third try is base + "-3".
        if (::lstat(name.c_str(), &info) == 0 || errno != ENOENT)
            continue;
        // Never replaces a file that appears meanwhile: a link is made, then the old name
        // removed. File systems without hard links get the plain rename.
        if (::link(fileName.c_str(), name.c_str()) == 0) {
            ::unlink(fileName.c_str());
            return name;
        }
        // Another writer took the name meanwhile; any other link error gets one rename, whose
        // failure ends the search.
        if (errno == EEXIST)
            continue;
        if (std::rename(fileName.c_str(), name.c_str()) == 0)
            return name;
        return {};
    }
    return {};
}

TFileStamp ReadFileStamp(const std::string& fileName)
{
    TFileStamp stamp;
    std::error_code error;
    // is_regular_file follows links; a missing or non-regular file keeps the default stamp, Exists
    // false and Size -1.
    if (fileName.empty() || !std::filesystem::is_regular_file(fileName, error))
        return stamp;
    const auto size = std::filesystem::file_size(fileName, error);
    if (error)
        return stamp;
    const auto time = std::filesystem::last_write_time(fileName, error);
    if (error)
        return stamp;
    stamp.Exists = true;
    stamp.Size = static_cast<int64_t>(size);
    // A tick count of the file clock, not seconds, so it compares only with stamps read here.
    stamp.Modified = static_cast<int64_t>(time.time_since_epoch().count());
    return stamp;
}

bool IsReadableNonEmptyFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream stream(path, std::ios::binary);
    // peek reads one byte, so an empty file gives eof; a stream that failed to open tests false.
    return stream && stream.peek() != std::ifstream::traits_type::eof();
}
