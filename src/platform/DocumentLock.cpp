#include "platform/DocumentLock.h"

#include "platform/Files.h"
#include "platform/UserInfo.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock files this process made and holds.
std::set<std::string>& HeldHere()
{
    static std::set<std::string> held;
    return held;
}

// The documents this process has claimed, with a lock file or only the advisory lock.
std::multiset<std::string>& ClaimedHere()
{
    static std::multiset<std::string> claimed;
    return claimed;
}

std::string HostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::string LockFileText()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    ::gmtime_r(&now, &utc);
    char time[32];
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return "user=" + CurrentUserLoginName() + "\nhost=" + HostName() +
           "\npid=" + std::to_string(::getpid()) + "\ntime=" + time + "\n";
}

struct TLockFileOwner
{
    std::string User;
    std::string Host;
    int64_t Pid { 0 };
};

// The value of "key=" in the text; empty when there is none.
std::string ValueOf(const std::string& text, const std::string& key)
{
    const std::string start = key + "=";
    for (size_t line = 0; line < text.size();) {
        size_t end = text.find('\n', line);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(line, start.size(), start) == 0)
            return text.substr(line + start.size(), end - line - start.size());
        line = end + 1;
    }
    return {};
}

TLockFileOwner ParseLockFile(const std::string& text)
{
    TLockFileOwner owner;
    owner.User = ValueOf(text, "user");
    owner.Host = ValueOf(text, "host");
    const std::string pid = ValueOf(text, "pid");
    std::from_chars(pid.data(), pid.data() + pid.size(), owner.Pid);
    return owner;
}

bool ProcessIsGone(int64_t pid)
{
    if (pid <= 0 || pid > INT32_MAX)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A lock file nobody holds any more: an empty one (its maker died before writing), or one
// of this host whose process is gone, or which names this process without its claim (a
// process of an earlier run had the same number).
bool IsStale(const std::string& lockFile, const std::string& text)
{
    if (text.empty())
        return true;
    const TLockFileOwner owner = ParseLockFile(text);
    if (owner.Host.empty() || owner.Pid <= 0 || owner.Host != HostName())
        return false;
    if (owner.Pid == ::getpid())
        return !HeldHere().contains(lockFile);
    return ProcessIsGone(owner.Pid);
}

std::string HolderOf(const std::string& text)
{
    const TLockFileOwner owner = ParseLockFile(text);
    if (owner.User.empty() && owner.Host.empty())
        return "another program";
    return owner.User + " on " + owner.Host;
}

// Makes the lock file, when no one has it. True when made.
bool CreateLockFile(const std::string& lockFile)
{
    const int fd = ::open(lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0644);
    if (fd < 0)
        return false;
    const std::string text = LockFileText();
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) {
        ::unlink(lockFile.c_str());
        errno = EIO;
        return false;
    }
    return true;
}

} // namespace

std::string LockFileNameFor(const std::string& documentPath)
{
    const size_t slash = documentPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : documentPath.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? documentPath : documentPath.substr(slash + 1);
    return folder + ".~lock." + name + "#";
}

TDocumentLockResult TDocumentLock::Acquire(const std::string& documentPath)
{
    Release();
    m_holder.clear();
    const std::string lockFile = LockFileNameFor(documentPath);
    bool made = false;
    // A stale file is removed and the making tried again; someone faster wins.
    for (int attempt = 0; attempt < 3 && !made; ++attempt) {
        if (CreateLockFile(lockFile)) {
            made = true;
            break;
        }
        if (errno != EEXIST)
            break; // a folder we may not write: the advisory lock alone
        std::string text;
        const TSettingsFileRead read = ReadSettingsFile(lockFile, text);
        if (read == TSettingsFileRead::Missing)
            continue;
        if (read != TSettingsFileRead::Read || !IsStale(lockFile, text)) {
            m_holder = read == TSettingsFileRead::Read ? HolderOf(text) : "another program";
            return TDocumentLockResult::HeldElsewhere;
        }
        ::unlink(lockFile.c_str());
    }
    m_document = documentPath;
    ClaimedHere().insert(m_document);
    if (made) {
        m_lockFile = lockFile;
        HeldHere().insert(lockFile);
    }
    LockDocument();
    if (!made && m_fd < 0) {
        Release();
        return TDocumentLockResult::NotPossible;
    }
    return TDocumentLockResult::Taken;
}

void TDocumentLock::LockDocument()
{
    m_fd = ::open(m_document.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    // Another holder (a reader's shared lock) or a file system without locks: the lock
    // file speaks alone.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void TDocumentLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_lockFile.empty()) {
        // Only while it is still ours: someone may have taken it over meanwhile.
        std::string text;
        if (ReadSettingsFile(m_lockFile, text) == TSettingsFileRead::Read) {
            const TLockFileOwner owner = ParseLockFile(text);
            if (owner.Pid == ::getpid() && owner.Host == HostName())
                ::unlink(m_lockFile.c_str());
        }
        HeldHere().erase(m_lockFile);
    }
    m_lockFile.clear();
    if (!m_document.empty()) {
        const auto claim = ClaimedHere().find(m_document);
        if (claim != ClaimedHere().end())
            ClaimedHere().erase(claim);
    }
    m_document.clear();
}

void TDocumentLock::Renew()
{
    if (m_document.empty())
        return;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    LockDocument();
}

bool IsDocumentLockedHere(const std::string& documentPath)
{
    return ClaimedHere().contains(documentPath);
}
