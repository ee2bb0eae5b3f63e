/*
 * Wraps POSIX and Linux calls for the header's services, turning errno into plain results.
 * EnsurePrivateFolder creates a folder, then opens it without following links and judges owner and
 * mode on that open descriptor. CreateHeldFile and LockFileIfFree meet through flock: one process
 * keeps an exclusive lock on an open file, and another probes it without waiting.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr mode_t PrivateFolderMode = 0700;

TCreateResult ResultOfFailure(int error)
{
    return error == EEXIST ? TCreateResult::Exists : TCreateResult::Failed;
}

// Opens the folder itself, never what a symbolic link of that name points to.
int OpenFolderNoFollow(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

std::string GetExecutablePath()
{
    char buffer[PATH_MAX];
    // readlink adds no terminating zero and cuts a long target silently, so a result that fills
    // the buffer may have been cut and counts as unknown.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
        return {};
    return std::string(buffer, static_cast<size_t>(length));
}

std::optional<TFileTimes> GetFileTimes(const std::string& path)
{
    struct statx info
    {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_MTIME | STATX_BTIME, &info) != 0)
        return std::nullopt;
    TFileTimes times;
    times.Modified = info.stx_mtime.tv_sec;
    // stx_mask tells whether the file system filled in a birth time at all.
    times.Created = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : times.Modified;
    return times;
}

TCreateResult CreateNewFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return ResultOfFailure(errno);
    ::close(fd);
    return TCreateResult::Created;
}

TCreateResult CreateNewFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0777) != 0)
        return ResultOfFailure(errno);
    return TCreateResult::Created;
}

bool EnsurePrivateFolder(const std::string& path)
{
    // A trailing "/" would make the system follow a symbolic link of that name.
    const std::string folder = std::filesystem::path(path).lexically_normal().string();
    // lexically_normal keeps a trailing separator, so "/tmp/x/" is cut here to "/tmp/x".
    const std::string name =
        folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
    if (name.empty() || name == "/")
        return false;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(name).parent_path(), ignored);
    // EEXIST is accepted: whatever already holds the name is judged through the descriptor below.
    if (::mkdir(name.c_str(), PrivateFolderMode) != 0 && errno != EEXIST)
        return false;

    const int fd = OpenFolderNoFollow(name);
    if (fd < 0)
        return false;
    struct stat info
    {};
    bool isPrivate = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    // Any group or other bit, as in 0755, is taken away by setting 0700; a failing fchmod makes
    // the result false.
    if (isPrivate && (info.st_mode & 077) != 0)
        isPrivate = ::fchmod(fd, PrivateFolderMode) == 0;
    ::close(fd);
    return isPrivate;
}

std::string PrivateTempFolderName()
{
    return "pelorind-" + std::to_string(::geteuid());
}

bool RewindFile(int fileDescriptor)
{
    return ::lseek(fileDescriptor, 0, SEEK_SET) == 0;
}

std::string SystemErrorText(int error)
{
    return std::generic_category().message(error);
}

int CreateHeldFile(const std::string& prefix, std::string& path)
{
    // Someone cleaning up may find the new file before it is locked, take it for a dead
    // owner's and remove it; the lock is then on a file without a name, and a new one is
    // made.
    constexpr int Attempts = 10;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::string name = prefix + "XXXXXX";
        const int fd = ::mkostemp(name.data(), O_CLOEXEC | O_APPEND);
        if (fd < 0)
            return -1;
        struct stat opened
        {};
        struct stat named
        {};
        // The name may have been removed or replaced before the lock was taken; the file is
        // returned only when the name still leads to the locked inode on the same device, else
        // another is made.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 &&
            ::lstat(name.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev) {
            path = name;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

int LockFileIfFree(const std::string& path, bool& held)
{
    held = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    // held is set only for a contended lock; other flock errors leave it false.
    held = errno == EWOULDBLOCK;
    ::close(fd);
    return -1;
}
