#include "services/KeySounds.h"

#include "services/SoundManager.h"

namespace {

TKeySounds g_defaultSounds;
TKeySounds* g_sounds = nullptr;

} // namespace

void TKeySounds::Play(int32_t eventId, TInterrupt /*interrupt*/)
{
    PlayEventSound(eventId);
}

TKeySounds& GetKeySounds()
{
    return g_sounds ? *g_sounds : g_defaultSounds;
}

void SetKeySounds(TKeySounds* sounds)
{
    g_sounds = sounds;
}
