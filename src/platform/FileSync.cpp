#include "platform/FileSync.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // the rename has happened; a folder we cannot open is no failure of it
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void TakePermissionsOf(const std::string& target, int fileDescriptor)
{
    struct stat info
    {};
    if (::stat(target.c_str(), &info) == 0) {
        // Owner and group where the user may give them (the owner only the super-user, a
        // group the user is in); before the mode, which a change of owner may clear bits of.
        if (::fchown(fileDescriptor, info.st_uid, info.st_gid) != 0)
            (void)::fchown(fileDescriptor, static_cast<uid_t>(-1), info.st_gid);
        ::fchmod(fileDescriptor, info.st_mode & 07777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fileDescriptor, 0666 & ~mask);
}

std::string ResolveSymbolicLinks(const std::string& path)
{
    // The system's own limit on links followed in one lookup.
    constexpr int MaxLinks = 40;
    std::string current = path;
    for (int hop = 0; hop < MaxLinks; ++hop) {
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), buffer, sizeof buffer);
        if (length < 0)
            return current; // not a link (or nothing there): this is the file
        if (static_cast<size_t>(length) >= sizeof buffer)
            return path;
        const std::string link(buffer, static_cast<size_t>(length));
        current = link.starts_with('/') ? link : FolderOf(current) + "/" + link;
    }
    return path;
}

int CreateTempFileBeside(const std::string& target, std::string& tempPath)
{
    tempPath.clear();
    struct stat info
    {};
    // The super-user passes access(); a file without any write permission is read-only
    // for the user all the same.
    if (::stat(target.c_str(), &info) == 0 &&
        ((info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
        errno = EACCES;
        return -1;
    }
    std::string pattern = target + std::string(TempBesideMark) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    tempPath.assign(name.data());
    TakePermissionsOf(target, fd);
    return fd;
}

bool WriteWholeFile(int fileDescriptor, const uint8_t* data, size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fileDescriptor, data, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool SyncFile(int fileDescriptor)
{
    while (::fsync(fileDescriptor) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool CommitTempFile(int fileDescriptor, const std::string& tempPath, const std::string& target)
{
    const bool synced = SyncFile(fileDescriptor);
    int error = errno;
    const bool closed = ::close(fileDescriptor) == 0;
    if (synced && !closed)
        error = errno;
    const bool renamed = synced && closed && std::rename(tempPath.c_str(), target.c_str()) == 0;
    if (synced && closed && !renamed)
        error = errno;
    if (!renamed) {
        std::remove(tempPath.c_str());
        errno = error;
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

void DiscardTempFile(int fileDescriptor, const std::string& tempPath)
{
    if (fileDescriptor >= 0)
        ::close(fileDescriptor);
    if (!tempPath.empty())
        std::remove(tempPath.c_str());
}
