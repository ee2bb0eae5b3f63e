#pragma once

#include "platform/SoundPlayer.h"
#include "services/SoundManager.h"

#include "SchemeWriter.h"
#include "support/FakeAudioOutput.h"
#include "support/TempDir.h"
#include "support/WaveImages.h"

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// The program's sound manager on a fake sound device and player, with a scheme file that
// has samples for COPY (2320), PASTE (2340) and the default key (12000). Nothing is
// loaded until a test asks.
class TSoundsTestManager
{
public:
    class TFakePlayer : public TSoundPlayer
    {
    public:
        void PlayFile(const std::string& fileName) override { Played.push_back(fileName); }
        std::vector<std::string> Played;
    };

    TSoundsTestManager()
    {
        SetAudioOutputFactory(device.Factory());
        SetSoundPlayer(&player);
        SetSoundManager(&manager);
        std::string sounds;
        for (const char* event : { "COPY", "PASTE", "TYPE_DEFAULTKEY" })
            sounds += scheme::Sound(event, Sound(event));
        SchemePath = Write("typewriter.ozn", scheme::File(sounds));
        manager.Settings.SchemePath = SchemePath;
    }
    ~TSoundsTestManager()
    {
        SetSoundManager(nullptr);
        SetSoundPlayer(nullptr);
        SetAudioOutputFactory(nullptr);
    }
    TSoundsTestManager(const TSoundsTestManager&) = delete;
    TSoundsTestManager& operator=(const TSoundsTestManager&) = delete;

    // A second of 8 kHz sound whose bytes no other name's have.
    static std::string Sound(std::string_view name)
    {
        uint32_t seed = 7;
        for (char c : name)
            seed = seed * 31 + static_cast<uint8_t>(c);
        return wave::Pcm(1, 8000, 8, wave::Pattern(8000, seed));
    }
    // Whether the newest output began with the sound's data.
    bool LastHeard(std::string_view name)
    {
        if (device.Sounds().empty())
            return false;
        device.Advance(20);
        const std::string data = Sound(name).substr(44, 100);
        const auto& heard = device.Last().Heard;
        return heard.size() >= 100 && std::string(heard.begin(), heard.begin() + 100) == data;
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string file = folder.File(name);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::string WriteSound(const std::string& name) { return Write(name, Sound(name)); }

    TFakeAudioDevice device;
    TFakePlayer player;
    TSoundManager manager;
    TempDir folder;
    std::string SchemePath;
};
