#include "services/SoundManager.h"

void PlayEventSound(int32_t /*eventId*/)
{
    // The program has no sound manager yet, and without one nothing is played.
}
