#include "platform/LocalInstanceChannel.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <tuple>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

namespace {

constexpr std::string_view SocketPrefix = "instance-";
constexpr std::string_view SocketSuffix = ".sock";
constexpr size_t FrameHeaderSize = 5;
// The receiver's sign of life while it opens or prints.
constexpr int32_t AnswerWorking = 2;
constexpr int KeepAliveMs = 500;
// However long the receiver keeps working, a starting instance waits no longer than this for
// one file: a prompt nobody answers must not keep it forever.
constexpr int64_t OpenLimitMs = 5 * 60 * 1000;
// The folder is the user's own; a bound keeps a flood of leftovers from slowing a start.
constexpr size_t MaxSocketsListed = 256;

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void AppendLittleEndian32(std::string& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

uint32_t ReadLittleEndian32(const char* bytes)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[i]);
    return value;
}

bool PeerIsThisUser(int fd)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return size == sizeof credentials && credentials.uid == ::geteuid();
}

// A real folder (not a link) that belongs to this user and that nobody else may enter.
bool IsPrivateFolder(const std::string& folder)
{
    struct stat info
    {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

bool InRuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && runtime[0] == '/';
}

// The runtime folder is the user's alone, and what is in it may be put right; a folder in
// the shared temporary folder that someone else made, or that lets others in, may hold
// what they put there: no channel then.
bool MakeChannelFolder(const std::string& folder)
{
    if (InRuntimeFolder())
        return EnsurePrivateFolder(folder);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsPrivateFolder(folder);
}

// Waits until the descriptor is ready for the events; false when the deadline passed first.
bool WaitFor(int fd, short events, int64_t deadline)
{
    for (;;) {
        const int64_t left = deadline - NowMs();
        if (left <= 0)
            return false;
        pollfd entry { fd, events, 0 };
        const int result = ::poll(&entry, 1, static_cast<int>(std::min<int64_t>(left, 60000)));
        if (result > 0)
            return true; // also on hang-up and errors, which the next call reports
        if (result < 0 && errno != EINTR)
            return false;
    }
}

bool WriteAll(int fd, std::string_view bytes, int64_t deadline)
{
    while (!bytes.empty()) {
        const ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written > 0) {
            bytes.remove_prefix(static_cast<size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            WaitFor(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

bool ReadAll(int fd, char* data, size_t size, int64_t deadline)
{
    while (size > 0) {
        const ssize_t got = ::recv(fd, data, size, 0);
        if (got > 0) {
            data += got;
            size -= static_cast<size_t>(got);
            continue;
        }
        if (got == 0)
            return false; // the peer closed the connection
        if (errno == EINTR)
            continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLIN, deadline))
            continue;
        return false;
    }
    return true;
}

enum class TConnectResult
{
    Connected,
    Stale, // nobody listens: the instance ended without removing its socket
    Busy,  // somebody listens but takes no connection now
    Failed,
};

TConnectResult Connect(const std::string& path, int& fd)
{
    sockaddr_un address {};
    if (path.size() >= sizeof address.sun_path)
        return TConnectResult::Failed;
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return TConnectResult::Failed;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return TConnectResult::Connected;
    const int error = errno;
    ::close(fd);
    fd = -1;
    if (error == ECONNREFUSED)
        return TConnectResult::Stale;
    if (error == EAGAIN || error == EINPROGRESS)
        return TConnectResult::Busy;
    return TConnectResult::Failed;
}

// The instances' sockets of this user in the folder, oldest first.
std::vector<std::string> ListSockets(const std::string& folder)
{
    std::vector<std::tuple<int64_t, int64_t, std::string>> found;
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return {};
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(SocketPrefix) || !name.ends_with(SocketSuffix))
            continue;
        const std::string path = folder + '/' + std::string(name);
        struct stat info
        {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        found.emplace_back(info.st_mtim.tv_sec, info.st_mtim.tv_nsec, path);
        if (found.size() >= MaxSocketsListed)
            break;
    }
    ::closedir(directory);
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [seconds, nanoseconds, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

class TSocketPeer final : public TInstancePeer
{
public:
    // A descriptor below 0 is a peer that is there but cannot be talked to.
    TSocketPeer(int fd, TInstanceTimeouts timeouts) : m_fd(fd), m_timeouts(timeouts) {}
    ~TSocketPeer() override { Disconnect(); }
    TSocketPeer(const TSocketPeer&) = delete;
    TSocketPeer& operator=(const TSocketPeer&) = delete;

    TInstanceAnswer Send(TInstanceRequest request, std::string_view payload) override
    {
        if (m_fd < 0)
            return TInstanceAnswer::Unreachable;
        // The receiver would refuse it; better not to send what it must not read.
        if (!IsValidInstancePayload(payload))
            return TInstanceAnswer::Refused;
        std::string frame;
        frame.push_back(static_cast<char>(request));
        AppendLittleEndian32(frame, static_cast<uint32_t>(payload.size()));
        frame.append(payload);
        if (!WriteAll(m_fd, frame, NowMs() + m_timeouts.AnswerMs))
            return Disconnect();
        const bool mayTakeLong =
            request == TInstanceRequest::OpenFile || request == TInstanceRequest::PrintFile;
        const int64_t silenceMs = mayTakeLong ? m_timeouts.OpenSilenceMs : m_timeouts.AnswerMs;
        const int64_t limit = NowMs() + OpenLimitMs;
        for (;;) {
            char bytes[4];
            if (!ReadAll(m_fd, bytes, sizeof bytes, std::min(NowMs() + silenceMs, limit)))
                return Disconnect();
            const auto answer = static_cast<int32_t>(ReadLittleEndian32(bytes));
            if (answer == AnswerWorking && mayTakeLong)
                continue;
            if (answer == -1)
                return TInstanceAnswer::Refused;
            if (answer == 0)
                return TInstanceAnswer::No;
            if (answer == 1)
                return TInstanceAnswer::Yes;
            return Disconnect(); // not the protocol: trust nothing more from it
        }
    }

private:
    TInstanceAnswer Disconnect()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return TInstanceAnswer::Unreachable;
    }

    int m_fd { -1 };
    TInstanceTimeouts m_timeouts;
};

// One connection from another instance: reads its frames and answers each through the handler.
class TServerConnection final : public std::enable_shared_from_this<TServerConnection>
{
public:
    TServerConnection(QLocalSocket* socket, TInstanceRequestHandler& handler)
        : m_socket(socket), m_handler(handler)
    {
        // What the sender sends ahead waits in the system's buffers, not in the program's.
        socket->setReadBufferSize(qint64 { MaxPendingClientBytes } + 1);
        // While a request is handled, no signal tells of what arrives (it would re-enter
        // the handling): the sign of life looks at what waits.
        QObject::connect(&m_keepAlive, &QTimer::timeout, [this] {
            if (m_socket && m_socket->bytesAvailable() > qint64 { MaxPendingClientBytes })
                Drop();
            else
                Reply(AnswerWorking);
        });
    }

    void ReadRequests()
    {
        // The handler runs a nested event loop (a dialog): the next frames wait for it.
        if (m_busy)
            return;
        const auto keepAlive = shared_from_this();
        while (m_socket && !m_closing) {
            if (!ReadUpTo(FrameHeaderSize))
                return;
            const uint32_t length = ReadLittleEndian32(m_frame.constData() + 1);
            if (length > MaxInstancePayload) {
                Reply(static_cast<int32_t>(TInstanceAnswer::Refused));
                m_closing = true;
                m_socket->disconnectFromServer();
                return;
            }
            // A sender waits for each answer: one that sends more than a frame can hold
            // ahead of them is no instance of the program.
            if (m_frame.size() + m_socket->bytesAvailable() > qint64 { MaxPendingClientBytes }) {
                Drop();
                return;
            }
            if (!ReadUpTo(FrameHeaderSize + length))
                return;
            const auto code = static_cast<uint8_t>(m_frame[0]);
            const std::string payload(m_frame.constData() + FrameHeaderSize, length);
            m_frame.clear();
            const TInstanceAnswer answer = Handle(code, payload);
            if (!m_socket)
                return;
            if (m_closing) {
                m_socket->deleteLater();
                return;
            }
            Reply(static_cast<int32_t>(answer));
        }
    }

    void Closed()
    {
        m_closing = true;
        // While the handler runs, the socket must outlive it; ReadRequests deletes it after.
        if (!m_busy && m_socket)
            m_socket->deleteLater();
    }

private:
    // Ends the connection without an answer; nothing more it sent is handled.
    void Drop()
    {
        m_closing = true;
        m_frame.clear();
        if (m_socket)
            m_socket->abort();
    }

    // False until the frame buffer holds the size; never reads past the frame.
    bool ReadUpTo(size_t size)
    {
        const auto wanted = static_cast<qsizetype>(size);
        if (m_frame.size() < wanted)
            m_frame += m_socket->read(wanted - m_frame.size());
        return m_frame.size() >= wanted;
    }

    TInstanceAnswer Handle(uint8_t code, const std::string& payload)
    {
        if (code >= InstanceRequestCount || !IsValidInstancePayload(payload))
            return TInstanceAnswer::Refused;
        const auto request = static_cast<TInstanceRequest>(code);
        if (request == TInstanceRequest::OpenFile || request == TInstanceRequest::PrintFile)
            m_keepAlive.start(KeepAliveMs);
        m_busy = true;
        TInstanceAnswer answer = TInstanceAnswer::Refused;
        try {
            answer = m_handler.Answer(request, payload);
        } catch (...) {
            // Nothing may leave an event handler; the sender keeps the file as not taken.
            answer = TInstanceAnswer::Refused;
        }
        m_busy = false;
        m_keepAlive.stop();
        return answer == TInstanceAnswer::Unreachable ? TInstanceAnswer::Refused : answer;
    }

    void Reply(int32_t answer)
    {
        if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState)
            return;
        std::string bytes;
        AppendLittleEndian32(bytes, static_cast<uint32_t>(answer));
        m_socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
        m_socket->flush();
    }

    QPointer<QLocalSocket> m_socket;
    TInstanceRequestHandler& m_handler;
    QByteArray m_frame;
    QTimer m_keepAlive;
    bool m_busy { false };
    bool m_closing { false };
};

} // namespace

struct TLocalInstanceChannel::TServer
{
    QLocalServer Server;
    std::string Path;
};

std::string InstanceSocketFolder()
{
    if (InRuntimeFolder())
        return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/Pelorind";
    const char* temp = std::getenv("TMPDIR");
    const std::string base = temp && temp[0] == '/' ? std::string(temp) : std::string("/tmp");
    return base + "/Pelorind-" + std::to_string(::geteuid());
}

TLocalInstanceChannel& GetLocalInstanceChannel()
{
    static TLocalInstanceChannel channel;
    return channel;
}

TLocalInstanceChannel::TLocalInstanceChannel(TInstanceTimeouts timeouts) : m_timeouts(timeouts) {}

TLocalInstanceChannel::~TLocalInstanceChannel() = default;

std::vector<std::unique_ptr<TInstancePeer>> TLocalInstanceChannel::RunningInstances()
{
    std::vector<std::unique_ptr<TInstancePeer>> peers;
    const std::string folder = InstanceSocketFolder();
    if (!IsPrivateFolder(folder))
        return peers;
    const std::string own = SocketPath();
    for (const std::string& path : ListSockets(folder)) {
        if (path == own)
            continue;
        int fd = -1;
        switch (Connect(path, fd)) {
        case TConnectResult::Stale:
            ::unlink(path.c_str());
            break;
        case TConnectResult::Busy:
            peers.push_back(std::make_unique<TSocketPeer>(-1, m_timeouts));
            break;
        case TConnectResult::Connected:
            if (PeerIsThisUser(fd))
                peers.push_back(std::make_unique<TSocketPeer>(fd, m_timeouts));
            else
                ::close(fd);
            break;
        case TConnectResult::Failed:
            break;
        }
    }
    return peers;
}

bool TLocalInstanceChannel::Listen(TInstanceRequestHandler& handler)
{
    StopListening();
    const std::string folder = InstanceSocketFolder();
    if (!MakeChannelFolder(folder))
        return false;
    static std::atomic<uint32_t> serial { 0 };
    const std::string path = folder + '/' + std::string(SocketPrefix) + std::to_string(::getpid()) +
                             '-' + std::to_string(serial++) + std::string(SocketSuffix);
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return false;
    const QString name = QString::fromStdString(path);
    // A socket of this name can only be left from an ended process that had the same id.
    QLocalServer::removeServer(name);
    auto server = std::make_unique<TServer>();
    server->Server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->Server.listen(name))
        return false;
    server->Path = path;
    QLocalServer* listener = &server->Server;
    auto clients = std::make_shared<size_t>(0);
    QObject::connect(listener, &QLocalServer::newConnection, listener, [listener, &handler,
                                                                         clients] {
        while (QLocalSocket* socket = listener->nextPendingConnection()) {
            if (*clients >= MaxInstanceClients ||
                !PeerIsThisUser(static_cast<int>(socket->socketDescriptor()))) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            ++*clients;
            QObject::connect(socket, &QObject::destroyed, [clients] { --*clients; });
            auto connection = std::make_shared<TServerConnection>(socket, handler);
            QObject::connect(socket, &QLocalSocket::readyRead, socket,
                             [connection] { connection->ReadRequests(); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket,
                             [connection] { connection->Closed(); });
            connection->ReadRequests();
        }
    });
    m_server = std::move(server);
    return true;
}

void TLocalInstanceChannel::StopListening()
{
    m_server.reset();
}

std::string TLocalInstanceChannel::SocketPath() const
{
    return m_server ? m_server->Path : std::string();
}
