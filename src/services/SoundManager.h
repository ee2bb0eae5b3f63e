#pragma once

#include <cstdint>

// Plays the sound of a sound event of the user's sound scheme through the sound
// manager; nothing while there is no sound manager.
void PlayEventSound(int32_t eventId);
