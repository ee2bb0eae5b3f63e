#pragma once

#include <cstdint>

// Plays the sound of a sound event of the user's sound scheme through the sound
// manager.
// Stand-in until the sound manager is built: only the message events sound (desktop sounds).
void PlayEventSound(int32_t eventId);
