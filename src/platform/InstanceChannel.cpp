/*
 * Picks the channel in force (a set one, else the local-socket one) and checks payloads one UTF-8
 * sequence at a time.
 */
#include "platform/InstanceChannel.h"

#include "platform/LocalInstanceChannel.h"
#include "platform/Utf8Sequence.h"

namespace {

TInstanceChannel* g_channel = nullptr;

} // namespace

TInstanceChannel& GetInstanceChannel()
{
    return g_channel ? *g_channel : GetLocalInstanceChannel();
}

void SetInstanceChannel(TInstanceChannel* channel)
{
    g_channel = channel;
}

bool IsValidInstancePayload(std::string_view payload)
{
    if (payload.size() > MaxInstancePayload)
        return false;
    for (size_t i = 0; i < payload.size();) {
        // A NUL byte is given length 0, so it fails the same way as a sequence measured as 0.
        const size_t length = payload[i] == '\0' ? 0 : Utf8SequenceLength(payload, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}
