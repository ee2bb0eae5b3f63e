#include "services/SoundManager.h"

#include "foundation/SystemSounds.h"

namespace {

int32_t g_muteDepth = 0;

} // namespace

void MuteSounds()
{
    ++g_muteDepth;
}

void UnmuteSounds()
{
    if (g_muteDepth > 0)
        --g_muteDepth;
}

bool SoundsMuted()
{
    return g_muteDepth > 0;
}

void PlayEventSound(int32_t eventId)
{
    if (SoundsMuted())
        return;
    // Without a sound scheme the message events (1000 warning, 1001 error, 1002
    // information, 1003 confirmation) still sound as the desktop's message sounds, as
    // they do when the user's scheme has none for them; other events stay silent.
    switch (eventId) {
    case 1000:
        PlaySystemSound(48);
        break;
    case 1001:
        PlaySystemSound(16);
        break;
    case 1002:
        PlaySystemSound(64);
        break;
    case 1003:
        PlaySystemSound(32);
        break;
    default:
        break;
    }
}
