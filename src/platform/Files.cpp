#include "platform/Files.h"

#include "platform/FileSync.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowFileError(int error, const std::string& fileName)
{
    throw std::system_error(error, std::generic_category(), "\"" + fileName + "\"");
}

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
    if (info.st_size > INT32_MAX)
        ThrowFileError(EFBIG, fileName);

    std::string content;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(errno, fileName);
        }
        if (got == 0)
            break;
        if (content.size() + static_cast<size_t>(got) > INT32_MAX)
            ThrowFileError(EFBIG, fileName);
        content.append(chunk, static_cast<size_t>(got));
    }
    return content;
}

void WriteFileAtomically(const std::string& fileName, std::string_view bytes)
{
    const std::string target = ResolveSymbolicLinks(fileName);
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
