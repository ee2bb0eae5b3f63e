#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The channel between running instances of the program for one user: a second start finds the
// instances already running and asks them things (can you take documents, open this file...).
// The engine sees only these interfaces; the local-socket implementation is
// TLocalInstanceChannel, and tests put a channel of their own in its place.

// The requests, numbered as the instances number them to each other.
enum class TInstanceRequest : uint8_t
{
    ComeToFront = 0,      // payload: the launcher's activation token, if any
    CanTakeDocuments = 1, // can it open documents now?
    OpenFile = 2,         // payload: the path
    PrintFile = 3,        // payload: the path; opened, printed and closed
    IsMinimized = 4,
    Minimize = 5,
    IsTestCopy = 6, // started with neither loading nor saving settings?
};
constexpr uint8_t InstanceRequestCount = 7;

// A request's payload is UTF-8 without NUL bytes and at most this long.
constexpr size_t MaxInstancePayload = 64 * 1024;

// What came back for one request. For the questions Yes and No are the answer; for opening and
// printing Yes is "done" and No is "tried and failed" (the other instance has told the user why).
// Refused: the other instance did not take the request (it is closing, busy, or cannot do that);
// Unreachable: no answer came in time or the connection broke. For a file, both mean the file
// was not taken and is still this instance's to handle.
enum class TInstanceAnswer : int8_t
{
    Unreachable = -2,
    Refused = -1,
    No = 0,
    Yes = 1,
};

// One other running instance, with an open connection to it.
class TInstancePeer
{
public:
    virtual ~TInstancePeer() = default;
    // Waits for the answer, but never without end: a peer that stays silent is Unreachable, and
    // so is every request after that.
    virtual TInstanceAnswer Send(TInstanceRequest request, std::string_view payload = {}) = 0;
};

// Answers the requests that reach this instance.
class TInstanceRequestHandler
{
public:
    virtual ~TInstanceRequestHandler() = default;
    // The payload has been checked: UTF-8, no NUL, within MaxInstancePayload. Yes and No answer
    // the request; Refused declines it.
    virtual TInstanceAnswer Answer(TInstanceRequest request, const std::string& payload) = 0;
};

class TInstanceChannel
{
public:
    virtual ~TInstanceChannel() = default;
    // The other running instances of this user, oldest first (the order they started in),
    // each already connected. Never this instance itself.
    virtual std::vector<std::unique_ptr<TInstancePeer>> RunningInstances() = 0;
};

// The channel in force: the one set last, else the program's local-socket channel.
TInstanceChannel& GetInstanceChannel();
// Replaces the channel; nullptr brings back the program's own. The caller keeps ownership and
// must reset it before the channel goes away.
void SetInstanceChannel(TInstanceChannel* channel);

// True when the text may travel as a payload: UTF-8, no NUL, not longer than the bound.
bool IsValidInstancePayload(std::string_view payload);
