#pragma once

#include "platform/InstanceChannel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// How long a starting instance waits for the one it talks to.
struct TInstanceTimeouts
{
    // For every answer, and for connecting and writing.
    int32_t AnswerMs { 2000 };
    // For opening and printing, which can take long (a password to ask, a large document): the
    // receiver sends a sign of life every half second while it works, and the wait ends when
    // none came for this long.
    int32_t OpenSilenceMs { 15000 };
};

// How many other instances may be connected at once; a further connection is closed at once.
constexpr size_t MaxInstanceClients = 32;
// How much one connection may send that has not been handled yet: one frame of the longest
// payload. A sender that goes beyond it is disconnected without an answer, and nothing more
// it sent is handled.
constexpr size_t MaxPendingClientBytes = 5 + MaxInstancePayload;

// Instances as local sockets in a folder private to the user: $XDG_RUNTIME_DIR/Pelorind, else
// "Pelorind-<uid>" in $TMPDIR (or /tmp). Each listening instance has a socket
// "instance-<pid>-<n>.sock" in it.
// A request travels as one frame (8-bit request, 32-bit little-endian payload length, payload),
// an answer as a 32-bit little-endian number (-1 refused, 0 no, 1 yes, 2 still working). Both
// sides check that the other runs as the same user.
class TLocalInstanceChannel final : public TInstanceChannel
{
public:
    explicit TLocalInstanceChannel(TInstanceTimeouts timeouts = {});
    ~TLocalInstanceChannel() override;
    TLocalInstanceChannel(const TLocalInstanceChannel&) = delete;
    TLocalInstanceChannel& operator=(const TLocalInstanceChannel&) = delete;

    // Removes the sockets whose instance has ended on the way; skips the socket this channel
    // listens on. Talking to a peer needs no event loop. None when the folder is not this
    // user's own or lets anyone else in.
    std::vector<std::unique_ptr<TInstancePeer>> RunningInstances() override;

    // Answers other instances through the handler, from the event loop of the calling thread
    // (which must have a Qt application object). Creates the folder (0700) when missing. False
    // when it is not a folder of this user, or the socket cannot be made; also when the folder
    // is not in the runtime folder and lets anyone else in (in the runtime folder, the rights
    // of others are taken away). The program then runs without a channel.
    bool Listen(TInstanceRequestHandler& handler);
    // Closes the socket and removes its file. Also done by the destructor.
    void StopListening();
    // The socket listened on; empty when not listening.
    std::string SocketPath() const;

private:
    struct TServer;

    TInstanceTimeouts m_timeouts;
    std::unique_ptr<TServer> m_server;
};

// The folder the instances' sockets are in, from the environment as it is now.
std::string InstanceSocketFolder();

// The program's own channel: GetInstanceChannel() uses it unless a test set another.
TLocalInstanceChannel& GetLocalInstanceChannel();
