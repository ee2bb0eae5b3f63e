#include "services/SoundManager.h"

#include "foundation/SystemSounds.h"

void PlayEventSound(int32_t eventId)
{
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
