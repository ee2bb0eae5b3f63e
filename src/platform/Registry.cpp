#include "platform/Registry.h"

#include "platform/Files.h"
#include "platform/RegistryFile.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QFile>
#include <QStandardPaths>

namespace {

// How long a flush waits for another process to finish writing the file.
constexpr std::chrono::seconds LockTimeout { 10 };

[[noreturn]] void ThrowFileError(int error, const std::string& fileName)
{
    throw std::system_error(error, std::generic_category(), "\"" + fileName + "\"");
}

// One change of a session, replayed onto the file's latest content when flushing.
struct TChange
{
    enum class TKind
    {
        CreateKey,
        SetValue,
        DeleteValue
    };

    TKind Kind { TKind::CreateKey };
    TRegistryPath Path;
    TRegistryValue Value; // for DeleteValue only its name
};

void Apply(const TChange& change, TRegistryKey& root)
{
    switch (change.Kind) {
    case TChange::TKind::CreateKey:
        CreateRegistryKey(root, change.Path);
        break;
    case TChange::TKind::SetValue:
        CreateRegistryKey(root, change.Path).SetValue(change.Value);
        break;
    case TChange::TKind::DeleteValue:
        if (TRegistryKey* key = FindRegistryKey(root, change.Path))
            key->DeleteValue(change.Value.Name);
        break;
    }
}

// An exclusive flock on a file beside the store, held while one process merges its
// changes; closing the descriptor releases it, also when the process dies.
class TFileLock
{
public:
    explicit TFileLock(const std::string& fileName)
    {
        m_fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0)
            ThrowFileError(errno, fileName);
        const auto deadline = std::chrono::steady_clock::now() + LockTimeout;
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
                ::close(m_fd);
                ThrowFileError(error, fileName);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    ~TFileLock() { ::close(m_fd); }

private:
    int m_fd { -1 };
};

enum class TLoad
{
    Read,
    Missing,
    // Lines no save writes, or beyond the size limit: the store's own file is damaged.
    Damaged,
    // No regular file (a FIFO, a device), or one that cannot be read; errno says why.
    Unusable,
};

// Fills root from the file, or leaves it empty when the file is missing or damaged.
TLoad LoadTree(const std::string& fileName, TRegistryKey& root)
{
    root = TRegistryKey();
    std::string text;
    switch (ReadSettingsFile(fileName, text)) {
    case TSettingsFileRead::Read:
        break;
    case TSettingsFileRead::Missing:
        return TLoad::Missing;
    case TSettingsFileRead::TooLarge:
        return TLoad::Damaged;
    case TSettingsFileRead::NotAFile:
        errno = EINVAL;
        return TLoad::Unusable;
    case TSettingsFileRead::Failed:
        return TLoad::Unusable;
    }
    size_t unreadable = 0;
    TRegistryKey tree = ParseRegistryFile(text, &unreadable);
    // Every save escapes control bytes and writes only lines it can read back.
    if (unreadable > 0 || text.find('\0') != std::string::npos)
        return TLoad::Damaged;
    root = std::move(tree);
    return TLoad::Read;
}

std::string_view UpToNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

} // namespace

struct TRegistry::TSession
{
    std::string FileName;
    // Exceptions in flight when the session began (see the destructor).
    int UncaughtExceptions { std::uncaught_exceptions() };
    TRegistryKey Root;
    std::optional<TRegistryPath> CurrentPath;
    std::vector<TChange> Changes;
    // Where a damaged file of the store was kept; empty when none was found.
    std::string SetAsideName;

    // Reads the file into tree; a damaged file goes aside and counts as missing. False
    // when the file cannot be used (errno says why), or is damaged and cannot be kept.
    bool Load(TRegistryKey& tree)
    {
        switch (LoadTree(FileName, tree)) {
        case TLoad::Read:
        case TLoad::Missing:
            return true;
        case TLoad::Damaged: {
            std::string keptAs = SetFileAside(FileName);
            if (keptAs.empty())
                return false;
            SetAsideName = std::move(keptAs);
            return true;
        }
        case TLoad::Unusable:
            return false;
        }
        return false;
    }

    const TRegistryValue* FindValue(std::string_view name) const
    {
        const TRegistryKey* key = CurrentPath ? FindRegistryKey(Root, *CurrentPath) : nullptr;
        return key ? key->FindValue(name) : nullptr;
    }

    bool Set(TRegistryValue value)
    {
        if (!CurrentPath)
            return false;
        CreateRegistryKey(Root, *CurrentPath).SetValue(value);
        Changes.push_back({ TChange::TKind::SetValue, *CurrentPath, std::move(value) });
        return true;
    }
};

TRegistry::TRegistry() : TRegistry(CurrentUserRegistryFile()) {}

TRegistry::TRegistry(std::string fileName) : m_session(std::make_unique<TSession>())
{
    m_session->FileName = std::move(fileName);
    // A file that cannot be read reads as empty; Flush will not overwrite it blindly. A
    // damaged one is kept aside, and this session starts from nothing.
    m_session->Load(m_session->Root);
}

TRegistry::~TRegistry()
{
    // Changes of a session abandoned by an exception are not written: the file keeps
    // the last complete save rather than part of a new one.
    if (std::uncaught_exceptions() > m_session->UncaughtExceptions)
        return;
    try {
        Flush();
    } catch (const std::exception&) {
    }
}

const std::string& TRegistry::FileName() const
{
    return m_session->FileName;
}

const std::string& TRegistry::SetAsideFileName() const
{
    return m_session->SetAsideName;
}

bool TRegistry::KeyExists(std::string_view path) const
{
    const std::optional<TRegistryPath> names = SplitRegistryPath(path);
    return names && FindRegistryKey(m_session->Root, *names);
}

bool TRegistry::OpenKey(std::string_view path, KeyCreation creation)
{
    TSession& session = *m_session;
    session.CurrentPath.reset();
    std::optional<TRegistryPath> names = SplitRegistryPath(path);
    if (!names)
        return false;
    if (!FindRegistryKey(session.Root, *names)) {
        if (creation == KeyCreation::No)
            return false;
        CreateRegistryKey(session.Root, *names);
        session.Changes.push_back({ TChange::TKind::CreateKey, *names, {} });
    }
    session.CurrentPath = std::move(names);
    return true;
}

void TRegistry::CloseKey()
{
    m_session->CurrentPath.reset();
}

bool TRegistry::HasCurrentKey() const
{
    return m_session->CurrentPath.has_value();
}

bool TRegistry::ValueExists(std::string_view name) const
{
    return m_session->FindValue(name) != nullptr;
}

std::optional<int32_t> TRegistry::ReadInteger(std::string_view name) const
{
    const TRegistryValue* value = m_session->FindValue(name);
    if (!value)
        return std::nullopt;
    if (value->Type == RegistryValueType::Dword)
        return static_cast<int32_t>(value->Dword);
    const std::string_view text = UpToNul(value->Text);
    int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::optional<std::string> TRegistry::ReadString(std::string_view name) const
{
    const TRegistryValue* value = m_session->FindValue(name);
    if (!value)
        return std::nullopt;
    if (value->Type == RegistryValueType::Dword)
        return std::to_string(static_cast<int32_t>(value->Dword));
    return std::string(UpToNul(value->Text));
}

bool TRegistry::WriteInteger(std::string_view name, int32_t value)
{
    return m_session->Set(
        { std::string(name), RegistryValueType::Dword, static_cast<uint32_t>(value), {} });
}

bool TRegistry::WriteString(std::string_view name, std::string_view value)
{
    return m_session->Set(
        { std::string(name), RegistryValueType::String, 0, std::string(UpToNul(value)) });
}

bool TRegistry::DeleteValue(std::string_view name)
{
    TSession& session = *m_session;
    TRegistryKey* key =
        session.CurrentPath ? FindRegistryKey(session.Root, *session.CurrentPath) : nullptr;
    if (!key || !key->DeleteValue(name))
        return false;
    TChange change { TChange::TKind::DeleteValue, *session.CurrentPath, {} };
    change.Value.Name = name;
    session.Changes.push_back(std::move(change));
    return true;
}

void TRegistry::Flush()
{
    TSession& session = *m_session;
    if (session.Changes.empty())
        return;
    const std::filesystem::path folder = std::filesystem::path(session.FileName).parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            ThrowFileError(error.value(), session.FileName);
    }
    const TFileLock lock(session.FileName + ".lock");
    TRegistryKey merged;
    if (!session.Load(merged))
        ThrowFileError(errno, session.FileName);
    for (const TChange& change : session.Changes)
        Apply(change, merged);
    WriteFileAtomically(session.FileName, FormatRegistryFile(merged));
    session.Root = std::move(merged);
    session.Changes.clear();
}

std::string CurrentUserRegistryFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QFile::encodeName(folder).toStdString() + "/Pelorind/Registry.txt";
}
