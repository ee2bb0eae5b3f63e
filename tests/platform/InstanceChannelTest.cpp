#include "platform/LocalInstanceChannel.h"

#include "support/ScopedEnvironment.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Answer = TInstanceAnswer;
using Request = TInstanceRequest;

// The server side needs an application object for its event loop.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "pelorind_platform_tests";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* application =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)application;
}

// Answers from a function and records each request as "<request> <payload>".
class RecordingHandler final : public TInstanceRequestHandler
{
public:
    explicit RecordingHandler(std::function<TInstanceAnswer(Request, const std::string&)> answer)
        : m_answer(std::move(answer))
    {}
    TInstanceAnswer Answer(Request request, const std::string& payload) override
    {
        {
            const std::lock_guard lock(m_mutex);
            m_log.push_back(std::to_string(static_cast<int>(request)) + ' ' + payload);
        }
        return m_answer(request, payload);
    }
    std::vector<std::string> Log() const
    {
        const std::lock_guard lock(m_mutex);
        return m_log;
    }

private:
    std::function<TInstanceAnswer(Request, const std::string&)> m_answer;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_log;
};

// A running instance: a channel that listens in a thread of its own, as another process would.
class ServerThread
{
public:
    explicit ServerThread(TInstanceRequestHandler& handler)
    {
        EnsureApplication();
        std::promise<std::string> listening;
        m_thread.reset(QThread::create([&handler, &listening] {
            TLocalInstanceChannel channel;
            listening.set_value(channel.Listen(handler) ? channel.SocketPath() : std::string());
            QEventLoop loop;
            loop.exec();
        }));
        m_thread->start();
        m_socketPath = listening.get_future().get();
    }
    ~ServerThread()
    {
        m_thread->quit();
        m_thread->wait();
    }
    const std::string& SocketPath() const { return m_socketPath; }

private:
    std::unique_ptr<QThread> m_thread;
    std::string m_socketPath;
};

// A socket file made by hand: listening without ever taking a connection (a hung instance), or
// left behind by an instance that ended.
class HandMadeSocket
{
public:
    enum class Kind
    {
        Hung,
        Stale
    };
    HandMadeSocket(const std::string& path, Kind kind)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (kind == Kind::Hung) {
            EXPECT_EQ(::listen(m_fd, 4), 0);
        } else {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~HandMadeSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Takes the connections waiting in a hung socket's queue: what each one sent until it
    // was closed, with "<still open>" after the bytes of one that was not closed.
    std::vector<std::string> TakeWaitingConnections()
    {
        std::vector<std::string> connections;
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
        for (int connection; (connection = ::accept(m_fd, nullptr, nullptr)) >= 0;) {
            const timeval wait { 1, 0 };
            ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            std::string bytes;
            char buffer[256];
            ssize_t n = 0;
            while ((n = ::recv(connection, buffer, sizeof buffer, 0)) > 0)
                bytes.append(buffer, static_cast<size_t>(n));
            if (n < 0)
                bytes += "<still open>";
            ::close(connection);
            connections.push_back(bytes);
        }
        return connections;
    }

private:
    int m_fd { -1 };
};

std::string PrivateFolder()
{
    const std::string folder = InstanceSocketFolder();
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    return folder;
}

// Each test has a runtime folder of its own: a test that leaves sockets behind or replaces
// the sockets' folder by a link changes nothing for the next one in the process. The folder
// lies in the process's runtime folder, whose path is short enough for a socket's.
class LocalInstanceChannel : public ::testing::Test
{
protected:
    LocalInstanceChannel()
    {
        static int serial = 0;
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        m_folder = fs::path(runtime ? runtime : "/tmp") / ("t" + std::to_string(++serial));
        fs::remove_all(m_folder);
        fs::create_directory(m_folder);
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::replace);
        m_environment.emplace("XDG_RUNTIME_DIR", m_folder.c_str());
    }
    ~LocalInstanceChannel() override
    {
        m_environment.reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

private:
    fs::path m_folder;
    std::optional<TScopedEnvironment> m_environment;
};

TEST_F(LocalInstanceChannel, AnswersThroughTheHandlerAndTellsRefusedFromFailed)
{
    RecordingHandler handler([](Request request, const std::string& path) {
        if (request == Request::IsTestCopy)
            return Answer::Yes;
        if (request != Request::OpenFile)
            return Answer::No;
        return path.starts_with("/d/ok") ? Answer::Yes
               : path == "/d/failed"     ? Answer::No
                                         : Answer::Refused;
    });
    const ServerThread running(handler);
    ASSERT_FALSE(running.SocketPath().empty());

    TLocalInstanceChannel starting;
    auto peers = starting.RunningInstances();
    ASSERT_EQ(peers.size(), 1u);
    const struct
    {
        Request Sent;
        std::string Payload;
        Answer Expected;
    } cases[] = {
        { Request::IsTestCopy, "", Answer::Yes },
        { Request::CanTakeDocuments, "", Answer::No },
        { Request::OpenFile, "/d/ok Ünïcødé ✓.rtf", Answer::Yes },
        { Request::OpenFile, "/d/failed", Answer::No },
        { Request::OpenFile, "/d/refused", Answer::Refused },
    };
    for (const auto& c : cases)
        EXPECT_EQ(peers[0]->Send(c.Sent, c.Payload), c.Expected) << c.Payload;
    EXPECT_EQ(handler.Log(), (std::vector<std::string> { "6 ", "1 ", "2 /d/ok Ünïcødé ✓.rtf",
                                                         "2 /d/failed", "2 /d/refused" }));
}

TEST_F(LocalInstanceChannel, FindsInstancesOldestFirstButNeverItself)
{
    RecordingHandler older([](Request, const std::string&) { return Answer::Yes; });
    RecordingHandler newer([](Request, const std::string&) { return Answer::No; });
    const ServerThread first(older);
    const ServerThread second(newer);

    TLocalInstanceChannel starting;
    auto peers = starting.RunningInstances();
    ASSERT_EQ(peers.size(), 2u);
    EXPECT_EQ(peers[0]->Send(Request::IsMinimized), Answer::Yes);
    EXPECT_EQ(peers[1]->Send(Request::IsMinimized), Answer::No);

    RecordingHandler own([](Request, const std::string&) { return Answer::Yes; });
    ASSERT_TRUE(starting.Listen(own));
    EXPECT_EQ(starting.RunningInstances().size(), 2u);
    const std::string socket = starting.SocketPath();
    starting.StopListening();
    EXPECT_FALSE(fs::exists(socket));
}

TEST_F(LocalInstanceChannel, KeepsTheFolderAndTheSocketPrivate)
{
    const std::string folder = InstanceSocketFolder();
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all, fs::perm_options::replace);
    EnsureApplication();
    RecordingHandler handler([](Request, const std::string&) { return Answer::Yes; });
    TLocalInstanceChannel channel;
    ASSERT_TRUE(channel.Listen(handler));
    struct stat info
    {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(channel.SocketPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
    channel.StopListening();

    // A link in the folder's place may lead anywhere: nothing listens there.
    const std::string elsewhere = folder + "-elsewhere";
    fs::rename(folder, elsewhere);
    fs::create_directory_symlink(elsewhere, folder);
    EXPECT_FALSE(channel.Listen(handler));
    EXPECT_TRUE(channel.RunningInstances().empty());
}

TEST_F(LocalInstanceChannel, RemovesTheSocketsOfEndedInstances)
{
    const std::string folder = PrivateFolder();
    const std::string stale = folder + "/instance-1-0.sock";
    const HandMadeSocket ended(stale, HandMadeSocket::Kind::Stale);
    const std::string other = folder + "/notes.sock";
    const HandMadeSocket unrelated(other, HandMadeSocket::Kind::Stale);
    ASSERT_TRUE(fs::exists(stale));

    TLocalInstanceChannel starting;
    EXPECT_TRUE(starting.RunningInstances().empty());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(other));
}

// The first request waits for its answer until the time-out, then the connection is
// dropped: the second request neither goes out nor connects again to wait once more.
TEST_F(LocalInstanceChannel, AHungInstanceCostsOneTimeOutAndNoMore)
{
    HandMadeSocket hung(PrivateFolder() + "/instance-2-0.sock", HandMadeSocket::Kind::Hung);
    TLocalInstanceChannel starting({ .AnswerMs = 300, .OpenSilenceMs = 300 });
    auto peers = starting.RunningInstances();
    ASSERT_EQ(peers.size(), 1u);
    EXPECT_EQ(peers[0]->Send(Request::CanTakeDocuments), Answer::Unreachable);
    EXPECT_EQ(peers[0]->Send(Request::OpenFile, "/d/a.rtf"), Answer::Unreachable);
    const std::string firstFrame { static_cast<char>(Request::CanTakeDocuments), 0, 0, 0, 0 };
    EXPECT_EQ(hung.TakeWaitingConnections(), std::vector<std::string> { firstFrame });
}

TEST_F(LocalInstanceChannel, AnOpeningThatShowsSignsOfLifeIsWaitedForAndASilentOneIsNot)
{
    // The receiver asks something in a dialog (a nested event loop) or is stuck.
    RecordingHandler handler([](Request, const std::string& path) {
        if (path == "/d/asks.rtf") {
            QEventLoop dialog;
            QTimer::singleShot(1500, &dialog, &QEventLoop::quit);
            dialog.exec();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        }
        return Answer::Yes;
    });
    const ServerThread running(handler);
    TLocalInstanceChannel starting({ .AnswerMs = 300, .OpenSilenceMs = 1000 });
    auto peers = starting.RunningInstances();
    ASSERT_EQ(peers.size(), 1u);
    EXPECT_EQ(peers[0]->Send(Request::OpenFile, "/d/asks.rtf"), Answer::Yes);
    EXPECT_EQ(peers[0]->Send(Request::OpenFile, "/d/stuck.rtf"), Answer::Unreachable);
}

// A connection to the socket, made by hand, whose reads give up after the seconds.
int ConnectTo(const std::string& socketPath, time_t seconds)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const timeval wait { seconds, 0 };
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return fd;
}

// Sends what the receiver takes of the bytes.
void SendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
}

// Reads the 32-bit answers until the receiver closes the connection (closed) or stays silent.
std::vector<int32_t> ReadAnswers(int fd, bool* closed = nullptr)
{
    std::vector<int32_t> answers;
    int32_t answer = 0;
    ssize_t got = 0;
    while ((got = ::recv(fd, &answer, sizeof answer, MSG_WAITALL)) == sizeof answer)
        answers.push_back(answer);
    if (closed)
        *closed = got == 0 || (got < 0 && errno == ECONNRESET);
    return answers;
}

// Writes the bytes to a fresh connection and reads the answers that come back.
std::vector<int32_t> AnswersToRawBytes(const std::string& socketPath, const std::string& bytes)
{
    const int fd = ConnectTo(socketPath, 1);
    SendAll(fd, bytes);
    std::vector<int32_t> answers = ReadAnswers(fd);
    ::close(fd);
    return answers;
}

std::string Frame(uint8_t code, uint32_t length, const std::string& payload)
{
    std::string frame(1, static_cast<char>(code));
    for (int shift = 0; shift < 32; shift += 8)
        frame.push_back(static_cast<char>((length >> shift) & 0xFF));
    return frame + payload;
}

TEST_F(LocalInstanceChannel, RejectsFramesOutsideTheBounds)
{
    RecordingHandler handler([](Request, const std::string&) { return Answer::Yes; });
    const ServerThread running(handler);
    const std::string path = running.SocketPath();
    const std::string ok = "/d/a.rtf";

    // A frame longer than the bound is answered "refused" and the connection closed, unread.
    const uint32_t tooLong = MaxInstancePayload + 1;
    EXPECT_EQ(AnswersToRawBytes(path, Frame(2, tooLong, std::string(tooLong, 'a')) +
                                          Frame(2, uint32_t(ok.size()), ok)),
              std::vector<int32_t> { -1 });
    // A bad payload or an unknown request is refused, and the next frame still answered.
    const std::string withNul("/d/a\0b", 6);
    const std::string notUtf8 = "/d/\xC0\xAF";
    EXPECT_EQ(AnswersToRawBytes(path, Frame(2, uint32_t(withNul.size()), withNul) +
                                          Frame(2, uint32_t(notUtf8.size()), notUtf8) +
                                          Frame(9, 0, "") + Frame(2, uint32_t(ok.size()), ok)),
              (std::vector<int32_t> { -1, -1, -1, 1 }));
    EXPECT_EQ(handler.Log(), std::vector<std::string> { "2 /d/a.rtf" });

    // The sender does not even send them.
    TLocalInstanceChannel starting;
    auto peers = starting.RunningInstances();
    ASSERT_EQ(peers.size(), 1u);
    EXPECT_EQ(peers[0]->Send(Request::OpenFile, std::string(tooLong, 'a')), Answer::Refused);
    EXPECT_EQ(peers[0]->Send(Request::OpenFile, withNul), Answer::Refused);
    EXPECT_EQ(peers[0]->Send(Request::OpenFile, ok), Answer::Yes);
    EXPECT_EQ(handler.Log().size(), 2u);
}

// Sends one "can you take documents" and reads its answer; nothing when the connection was
// closed or stayed silent.
std::optional<int32_t> AskOnce(int fd)
{
    const std::string frame = Frame(1, 0, "");
    if (::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != ssize_t(frame.size()))
        return std::nullopt;
    int32_t answer = 0;
    if (::recv(fd, &answer, sizeof answer, MSG_WAITALL) != sizeof answer)
        return std::nullopt;
    return answer;
}

// However many connect, the running instance keeps at most so many open: further ones are
// closed before anything they send is read, and a place that comes free is taken again.
TEST_F(LocalInstanceChannel, TakesNoMoreThanTheMostClientsAtOnce)
{
    RecordingHandler handler([](Request, const std::string&) { return Answer::Yes; });
    const ServerThread running(handler);
    std::vector<int> clients;
    for (size_t i = 0; i < MaxInstanceClients; ++i) {
        clients.push_back(ConnectTo(running.SocketPath(), 5));
        ASSERT_EQ(AskOnce(clients.back()), 1) << i;
    }
    const int extra = ConnectTo(running.SocketPath(), 5);
    EXPECT_EQ(AskOnce(extra), std::nullopt);
    ::close(extra);
    EXPECT_EQ(handler.Log().size(), MaxInstanceClients);
    for (const int client : clients)
        EXPECT_EQ(AskOnce(client), 1);

    // The instance notices the closed connection in its own time.
    ::close(clients.back());
    clients.pop_back();
    bool taken = false;
    for (int attempt = 0; attempt < 200 && !taken; ++attempt) {
        const int again = ConnectTo(running.SocketPath(), 5);
        taken = AskOnce(again) == 1;
        ::close(again);
        if (!taken)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(taken);
    for (const int client : clients)
        ::close(client);
}

// While the instance is busy with one request (a dialog shows), a client that sends on beyond
// what one frame can hold is cut off, and nothing of what it sent is handled.
TEST_F(LocalInstanceChannel, DropsAClientThatSendsMoreThanAFrameAhead)
{
    std::atomic<bool> started { false };
    std::atomic<bool> released { false };
    RecordingHandler handler([&](Request, const std::string& path) {
        if (path != "/d/slow.rtf")
            return Answer::Yes;
        started = true;
        QEventLoop dialog;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (released)
                dialog.quit();
        });
        poll.start(10);
        QTimer::singleShot(20000, &dialog, &QEventLoop::quit);
        dialog.exec();
        return Answer::Yes;
    });
    const ServerThread running(handler);
    const int fd = ConnectTo(running.SocketPath(), 5);
    const std::string first = "/d/slow.rtf";
    std::string bytes = Frame(2, uint32_t(first.size()), first);
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    for (int wait = 0; wait < 2000 && !started; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(started);
    bytes.clear();
    const std::string next = "/d/next.rtf";
    while (bytes.size() <= MaxPendingClientBytes)
        bytes += Frame(2, uint32_t(next.size()), next);
    SendAll(fd, bytes);
    // Only signs of life come back before the connection ends (not the read's time-out).
    bool closed = false;
    const std::vector<int32_t> answers = ReadAnswers(fd, &closed);
    released = true;
    ::close(fd);
    EXPECT_TRUE(closed);
    for (const int32_t each : answers)
        EXPECT_EQ(each, 2);

    // The instance goes on answering others.
    TLocalInstanceChannel starting;
    auto peers = starting.RunningInstances();
    ASSERT_EQ(peers.size(), 1u);
    EXPECT_EQ(peers[0]->Send(Request::IsMinimized), Answer::Yes);
    EXPECT_EQ(handler.Log(), (std::vector<std::string> { "2 /d/slow.rtf", "4 " }));
}

// Without a runtime folder the sockets go into a folder in the temporary folder, where
// anyone may make a folder of that name first: one that is not this user's own and closed
// to others is not used, and the program runs on as a single instance.
TEST_F(LocalInstanceChannel, RefusesAFallbackFolderThatOthersCouldUse)
{
    const fs::path base = fs::path(InstanceSocketFolder()).parent_path();
    const TScopedEnvironment temp("TMPDIR", base.c_str());
    const TScopedEnvironment noRuntime("XDG_RUNTIME_DIR", nullptr);
    const std::string folder = InstanceSocketFolder();
    EXPECT_EQ(fs::path(folder).parent_path(), base);
    EnsureApplication();
    RecordingHandler handler([](Request, const std::string&) { return Answer::Yes; });

    const struct
    {
        const char* Name;
        std::function<void()> Make;
        bool Used;
    } cases[] = {
        { "missing", [] {}, true },
        { "private", [&] { fs::create_directory(folder);
                           fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace); },
          true },
        { "open to all", [&] { fs::create_directory(folder);
                               fs::permissions(folder, fs::perms::all, fs::perm_options::replace); },
          false },
        { "open to the group", [&] { fs::create_directory(folder);
                                     fs::permissions(folder, fs::perms::owner_all |
                                                     fs::perms::group_read | fs::perms::group_exec,
                                                     fs::perm_options::replace); },
          false },
        { "a link", [&] { fs::create_directory(folder + "-real");
                          fs::permissions(folder + "-real", fs::perms::owner_all,
                                          fs::perm_options::replace);
                          fs::create_directory_symlink(folder + "-real", folder); },
          false },
        { "another user's", [&] { fs::create_directory(folder);
                                  fs::permissions(folder, fs::perms::owner_all,
                                                  fs::perm_options::replace);
                                  if (::chown(folder.c_str(), ::geteuid() + 1000, ::getegid()) != 0)
                                      fs::remove(folder); },
          false },
    };
    for (const auto& c : cases) {
        fs::remove_all(folder);
        fs::remove_all(folder + "-real");
        c.Make();
        if (!fs::exists(fs::symlink_status(folder)) && !c.Used)
            continue; // another user's folder can only be made by root
        struct stat before
        {};
        ::lstat(folder.c_str(), &before);
        TLocalInstanceChannel channel;
        EXPECT_EQ(channel.Listen(handler), c.Used) << c.Name;
        EXPECT_EQ(channel.RunningInstances().empty(), true) << c.Name;
        struct stat after
        {};
        ASSERT_EQ(::lstat(folder.c_str(), &after), 0) << c.Name;
        if (c.Used) {
            EXPECT_EQ(after.st_mode & 0777, 0700u) << c.Name;
            TLocalInstanceChannel starting;
            EXPECT_EQ(starting.RunningInstances().size(), 1u) << c.Name;
        } else {
            // Left as it was found, with no socket in it.
            EXPECT_EQ(after.st_mode, before.st_mode) << c.Name;
            EXPECT_TRUE(channel.SocketPath().empty()) << c.Name;
            TLocalInstanceChannel starting;
            EXPECT_TRUE(starting.RunningInstances().empty()) << c.Name;
        }
    }
    fs::remove_all(folder);
    fs::remove_all(folder + "-real");
}

TEST(InstancePayload, IsUtf8WithoutNulWithinTheBound)
{
    const struct
    {
        std::string Payload;
        bool Valid;
    } cases[] = {
        { "", true },
        { "/home/ä/€/𝄞.rtf", true },
        { std::string(MaxInstancePayload, 'a'), true },
        { std::string(MaxInstancePayload + 1, 'a'), false },
        { std::string("a\0b", 3), false },
        { "\xC0\xAF", false },         // overlong "/"
        { "\xED\xA0\x80", false },     // a surrogate
        { "\xF4\x90\x80\x80", false }, // above U+10FFFF
        { "\xE2\x82", false },         // cut short
        { "\x80", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidInstancePayload(c.Payload), c.Valid) << c.Payload.size();
}

} // namespace
