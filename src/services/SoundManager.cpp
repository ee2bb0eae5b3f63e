/*
 * Plays sound events from the user's scheme, their own override files, or the desktop's message
 * sounds. PlayEventSound is the entry point: it marks events that must not restart and hands them
 * to the manager. The manager loads the scheme lazily on first need. Samples stream through
 * TAudioStream instances, several at once, while a sound server answers. Otherwise they go to the
 * sound player as files, with scheme samples written once to temporary files. A nesting mute
 * counter and the settings' disabled list silence events before any loading happens.
 */
#include "services/SoundManager.h"

#include "foundation/CommandLine.h"
#include "foundation/MessageDialog.h"
#include "foundation/SystemSounds.h"
#include "foundation/TempFiles.h"
#include "platform/SoundPlayer.h"
#include "platform/TickCount.h"
#include "services/AudioStream.h"
#include "services/SoundScheme.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Mutes nest: each MuteSounds needs one UnmuteSounds before sounds return.
int32_t g_muteDepth = 0;
TSoundManager* g_manager = nullptr;

// A function-local static is built on first use from any caller. It stays empty until
// SetKeyRepeatQuery.
std::function<bool()>& KeyRepeatQuery()
{
    static std::function<bool()> query;
    return query;
}

// The events that start even while six sounds play: warnings and corrections that must
// be heard.
bool ExemptFromLimit(int32_t eventId)
{
    switch (eventId) {
    case se::EndOfLineWarning:
    case se::AutoSave:
    case se::MisspelledWord:
    case se::RoduzIdod:
    case se::AutoCorrect:
        return true;
    default:
        return false;
    }
}

// The desktop's message sound of the message events.
void PlayMessageSound(int32_t eventId)
{
    switch (eventId) {
    case se::WarningMessage:
        PlaySystemSound(48);
        break;
    case se::ErrorMessage:
        PlaySystemSound(16);
        break;
    case se::InformationMessage:
        PlaySystemSound(64);
        break;
    case se::ConfirmationMessage:
        PlaySystemSound(32);
        break;
    default:
        break;
    }
}

constexpr int64_t SlowPlayMs = 100;

} // namespace

TSoundManager::TSoundManager() = default;

TSoundManager::~TSoundManager()
{
    // Streams are stopped before the scheme goes, because scheme samples play from its memory.
    StopSounds();
    UnloadScheme();
}

void TSoundManager::StopSounds()
{
    // Destroying the streams stops each one, since TAudioStream's destructor calls Stop.
    m_playing.clear();
}

void TSoundManager::Mute()
{
    MuteSounds();
}

void TSoundManager::Unmute()
{
    UnmuteSounds();
}

int32_t TSoundManager::PlayingCount() const
{
    // Ended streams stay in m_playing until StreamSample sweeps them, so only those still playing
    // are counted.
    return static_cast<int32_t>(std::count_if(m_playing.begin(), m_playing.end(),
                                              [](const TPlayingSound& s) { return s.Stream->Playing(); }));
}

void TSoundManager::PlayEvent(int32_t eventId)
{
    // These checks come first so that a muted, disabled or shutting-down event never triggers
    // loading the scheme.
    if (SoundsMuted() || Settings.IsDisabled(eventId) || HasCommandLineOption(clShutDown))
        return;
    if (!m_schemeLoaded)
        LoadScheme();
    if (!m_schemeLoaded)
        return;
    // The user's own file, even one that is gone: then the event is silent rather than
    // sounding the scheme's sample the user replaced.
    if (const std::string file = Settings.GetOverride(eventId); !file.empty()) {
        PlaySample(file, {}, eventId);
        return;
    }
    if (m_scheme->HasSample(eventId)) {
        PlaySample("", m_scheme->GetSample(eventId), eventId);
        return;
    }
    // An event with neither an override nor a sample sounds only if it is one of the four message
    // events.
    PlayMessageSound(eventId);
}

bool TSoundManager::HasSound(int32_t eventId)
{
    if (!m_schemeLoaded)
        LoadScheme();
    if (!m_schemeLoaded || Settings.IsDisabled(eventId))
        return false;
    // An override counts as a sound even when its file is gone, and the mute state is not
    // consulted here.
    return !Settings.GetOverride(eventId).empty() || m_scheme->HasSample(eventId);
}

bool TSoundManager::PlaySample(const std::string& fileName, std::span<const uint8_t> data,
                               int32_t eventId)
{
    std::error_code error;
    // A named path that is not a regular file fails before either the stream or the player is
    // tried.
    if (!fileName.empty() && !std::filesystem::is_regular_file(fileName, error))
        return false;
    if (m_streaming) {
        bool handled = false;
        const bool result = StreamSample(fileName, data, eventId, handled);
        // handled false means the stream path gave up, and the request falls through to the
        // player.
        if (handled)
            return result;
    }
    // A mark applies to one request: it is cleared whichever path plays.
    CurrentSoundId = 0;
    return PlayOnPlayer(fileName, data);
}

bool TSoundManager::StreamSample(const std::string& fileName, std::span<const uint8_t> data,
                                 int32_t eventId, bool& handled)
{
    handled = true;
    // Sounds that ended go; an event marked as not to restart that still plays is heard
    // to its end.
    bool stillPlaying = false;
    // Erasing through std::next(sound).base() removes the element the reverse iterator points at.
    // Converted back, the returned iterator points at the next element in reverse order, so none
    // is skipped.
    for (auto sound = m_playing.rbegin(); sound != m_playing.rend();) {
        if (!sound->Stream->Playing()) {
            sound = decltype(sound)(m_playing.erase(std::next(sound).base()));
            continue;
        }
        // Id 0 never matches, so unnamed sounds are never kept from starting.
        stillPlaying = stillPlaying || (sound->EventId == eventId && eventId != 0);
        ++sound;
    }
    // The event still plays and the caller marked it, so it is heard to its end, and the request
    // counts as played.
    if (stillPlaying && CurrentSoundId == eventId) {
        CurrentSoundId = 0;
        return true;
    }
    CurrentSoundId = 0;
    // After the sweep only playing sounds remain. The exempt events start even at the limit.
    if (static_cast<int32_t>(m_playing.size()) >= MaxPlayingSounds && !ExemptFromLimit(eventId))
        return false;

    // Each sound gets its own audio output.
    auto stream = std::make_unique<TAudioStream>(CreateAudioOutput());
    if (fileName.empty())
        stream->LoadFromMemory(data);
    else
        stream->LoadFromFile(fileName);
    if (stream->HasBuffer()) {
        stream->Play();
        // Play does nothing for a wave with no data, so such a stream is kept but reported as not
        // playing; the next sweep drops it.
        const bool playing = stream->Playing();
        m_playing.push_back({ std::move(stream), eventId });
        return playing;
    }
    switch (stream->OpenResult()) {
    case TAudioOpen::NoDevice:
        // No sound server: the player takes every sound from now on (and stays silent
        // just as quietly).
        m_streaming = false;
        break;
    case TAudioOpen::Unsupported:
        // A sound in memory that is no wave has nothing any player could play.
        if (fileName.empty() && stream->DataSize() == 0)
            return false;
        break;
    case TAudioOpen::Opened:
        break;
    }
    handled = false;
    return false;
}

bool TSoundManager::PlayOnPlayer(const std::string& fileName, std::span<const uint8_t> data)
{
    std::string file = fileName;
    if (file.empty()) {
        if (data.empty())
            return false;
        // The player plays files: a sample goes to a file of its own once.
        std::string& written = m_sampleFiles[data.data()];
        if (written.empty()) {
            const std::string name = MakeUniqueTempFileName(".wav");
            std::ofstream out(name, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            if (!out)
                return false;
            written = name;
        }
        file = written;
    }
    const int64_t start = TickCount();
    GetSoundPlayer().PlayFile(file);
    // Example: the call starts at 5000 ms and returns at 5120 ms, so 120 ≥ 100 and SlowPlay is set
    // for LastPlaybackBlocked to read.
    SlowPlay = TickCount() - start >= SlowPlayMs;
    KeepLastSound = false;
    return true;
}

void TSoundManager::LoadScheme()
{
    UnloadScheme();
    // The messages of a failed load must not sound through the half-built scheme.
    TMutedSounds quiet;
    auto scheme = std::make_unique<TSoundScheme>(Settings.SchemePath);
    if (!scheme->Valid()) {
        const int32_t answer = MessageDialog(
            FormatMessageText("File \"%s\" is corrupted, or is not a valid data plugin.\rDo you "
                              "wish to retain this data plugin and make another attempt later?",
                              { Settings.SchemePath }),
            mtWarning, ButtonSet({ mbYes, mbNo }));
        // Answering No forgets the path so later loads do not retry it. Either way this session
        // goes on with an empty-path scheme.
        if (answer == mrNo)
            Settings.SchemePath.clear();
        scheme = std::make_unique<TSoundScheme>("");
    }
    m_scheme = std::move(scheme);
    // m_scheme is never null after this, so PlayEvent and HasSound may call it once loaded.
    m_schemeLoaded = true;
}

void TSoundManager::UnloadScheme()
{
    if (!m_schemeLoaded)
        return;
    // Sounds of the scheme play from its memory: they end with it.
    StopSounds();
    for (const auto& [data, file] : m_sampleFiles) {
        std::error_code error;
        // Removal errors are ignored, and every entry is dropped regardless.
        std::filesystem::remove(file, error);
    }
    m_sampleFiles.clear();
    m_scheme.reset();
    m_schemeLoaded = false;
}

TSoundManager* GetSoundManager()
{
    return g_manager;
}

void SetSoundManager(TSoundManager* manager)
{
    // Not owned; the caller keeps the manager alive while it is set.
    g_manager = manager;
}

void SetKeyRepeatQuery(std::function<bool()> query)
{
    KeyRepeatQuery() = std::move(query);
}

void PlayEventSound(int32_t eventId)
{
    TSoundManager* manager = GetSoundManager();
    if (!manager) {
        // Messages shown before start-up made the manager still sound as the desktop's.
        if (!SoundsMuted())
            PlayMessageSound(eventId);
        return;
    }
    if (eventId == se::AutoSave) {
        // AutoSave is always marked, so a second autosave while the first still streams does not
        // restart it.
        manager->CurrentSoundId = eventId;
    } else if (eventId == se::Delete || eventId == se::Copy || eventId == se::Paste ||
               eventId == se::TypeBreak) {
        // An unset query counts as no repeat, so these events are then never marked.
        if (KeyRepeatQuery() && KeyRepeatQuery()())
            manager->CurrentSoundId = eventId;
    }
    manager->PlayEvent(eventId);
}

bool IsSoundEventDisabled(int32_t eventId)
{
    const TSoundManager* manager = GetSoundManager();
    return manager && manager->Settings.IsDisabled(eventId);
}

void MuteSounds()
{
    ++g_muteDepth;
}

void UnmuteSounds()
{
    // An unmatched unmute leaves the depth at zero instead of going negative.
    if (g_muteDepth > 0)
        --g_muteDepth;
}

bool SoundsMuted()
{
    return g_muteDepth > 0;
}
