#pragma once

#include <string>

// Plays sound files, and finds the sounds of the desktop's sound theme. Playback never
// blocks and never fails loudly: without a sound server or a decoder nothing is heard.
class TSoundPlayer
{
public:
    virtual ~TSoundPlayer() = default;
    // Starts playing the file (WAV or Ogg), stopping what this player played before.
    virtual void PlayFile(const std::string& fileName) = 0;
};

// The player in use: the one set by SetSoundPlayer, else the system's (Qt Multimedia;
// silent without a GUI application).
TSoundPlayer& GetSoundPlayer();
// Replaces the player (tests); nullptr brings the system's back.
void SetSoundPlayer(TSoundPlayer* player);

// The file of a sound of the freedesktop sound theme, such as "dialog-warning":
// <name>.oga, .ogg or .wav in sounds/freedesktop/stereo/ of the first data folder that has
// one, the user's (XDG_DATA_HOME) before the system's (XDG_DATA_DIRS); empty when the
// theme has none.
std::string FindThemeSoundFile(const std::string& name);
