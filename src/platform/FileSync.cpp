#include "platform/FileSync.h"

#include <cerrno>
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
        ::fchmod(fileDescriptor, info.st_mode & 07777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fileDescriptor, 0666 & ~mask);
}

int CreateTempFileBeside(const std::string& target, std::string& tempPath)
{
    std::string pattern = target + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        tempPath.clear();
        return -1;
    }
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
    const bool closed = ::close(fileDescriptor) == 0;
    if (!synced || !closed || std::rename(tempPath.c_str(), target.c_str()) != 0) {
        std::remove(tempPath.c_str());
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
