#include "platform/RandomBytes.h"

#include <cerrno>
#include <stdexcept>
#include <sys/random.h>

void RandomBytes(std::span<uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // Large requests may come back short, and a signal may interrupt the wait
        // for the pool's initialisation at early boot.
        const ssize_t got = getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("no random bytes from the system");
        }
        done += static_cast<size_t>(got);
    }
}
