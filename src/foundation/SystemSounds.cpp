/*
 * Looks the beep type up in the table and plays the file the sound theme finds for that name. The
 * theme's bell plays only for a type that is not in the table.
 */
#include "foundation/SystemSounds.h"

#include "platform/SoundPlayer.h"

#include <string>

namespace {

constexpr uint32_t QuestionType = 32;
constexpr uint32_t ExclamationType = 48;

struct TSystemSound
{
    uint32_t Type;
    const char* Name;
};

// In the order they are tested: a missing question sound moves on to the exclamation.
constexpr TSystemSound SystemSounds[] = {
    { QuestionType, "dialog-question" },
    { 64, "dialog-information" },
    { 16, "dialog-error" },
    { ExclamationType, "dialog-warning" },
};

} // namespace

void PlaySystemSound(uint32_t type)
{
    bool known = false;
    for (const TSystemSound& sound : SystemSounds) {
        if (sound.Type != type)
            continue;
        known = true;
        const std::string file = FindThemeSoundFile(sound.Name);
        if (!file.empty()) {
            GetSoundPlayer().PlayFile(file);
            return;
        }
        // A known type without a file plays nothing. Only the question type goes on, and the
        // switch to the exclamation type works because that entry comes later in the table.
        if (type != QuestionType)
            return;
        type = ExclamationType;
    }
    if (known)
        return;
    const std::string bell = FindThemeSoundFile("bell");
    if (!bell.empty())
        GetSoundPlayer().PlayFile(bell);
}
