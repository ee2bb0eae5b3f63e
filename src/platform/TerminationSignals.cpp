#include "platform/TerminationSignals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace {

constexpr std::array<int, 3> CaughtSignals { SIGTERM, SIGHUP, SIGINT };

// The write end of the pair while an object catches the signals; -1 otherwise.
std::atomic<int> g_signalWriteFd { -1 };

extern "C" void WriteSignalNumber(int signal)
{
    // Only async-signal-safe calls here; errno belongs to the code that was interrupted.
    const int savedErrno = errno;
    const int fd = g_signalWriteFd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        // A full pair already holds a byte that wakes the loop: losing this one is harmless.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

struct TTerminationSignals::TState
{
    TReceiver Receiver;
    std::array<int, 2> Pair { -1, -1 };
    std::array<struct sigaction, CaughtSignals.size()> Previous {};
    std::unique_ptr<QSocketNotifier> Notifier;
    bool Catching { false };

    void ReadSignals()
    {
        unsigned char bytes[64];
        for (;;) {
            const ssize_t count = ::read(Pair[0], bytes, sizeof bytes);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return;
            for (ssize_t i = 0; i < count; ++i)
                if (Receiver)
                    Receiver(bytes[i]);
        }
    }
};

TTerminationSignals::TTerminationSignals(TReceiver receiver) : m_state(std::make_unique<TState>())
{
    m_state->Receiver = std::move(receiver);
    if (g_signalWriteFd.load() >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0,
                     m_state->Pair.data()) != 0)
        return;
    TState* state = m_state.get();
    state->Notifier = std::make_unique<QSocketNotifier>(state->Pair[0], QSocketNotifier::Read);
    QObject::connect(state->Notifier.get(), &QSocketNotifier::activated,
                     [state] { state->ReadSignals(); });
    g_signalWriteFd.store(state->Pair[1]);
    struct sigaction action
    {};
    action.sa_handler = WriteSignalNumber;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes go on: the work waits for the event loop anyway.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < CaughtSignals.size(); ++i) {
        ::sigaction(CaughtSignals[i], nullptr, &state->Previous[i]);
        // A signal ignored from the start stays ignored: "nohup" keeps the program running
        // when its terminal closes, and a shell's background job is not ended by Ctrl+C.
        if (state->Previous[i].sa_handler != SIG_IGN)
            ::sigaction(CaughtSignals[i], &action, nullptr);
    }
    state->Catching = true;
}

TTerminationSignals::~TTerminationSignals()
{
    if (m_state->Catching) {
        for (size_t i = 0; i < CaughtSignals.size(); ++i)
            ::sigaction(CaughtSignals[i], &m_state->Previous[i], nullptr);
        g_signalWriteFd.store(-1);
    }
    m_state->Notifier.reset();
    for (const int fd : m_state->Pair)
        if (fd >= 0)
            ::close(fd);
}

bool TTerminationSignals::IsCatching() const
{
    return m_state->Catching;
}
