#pragma once

#include "foundation/IndexedTexts.h"
#include "services/SoundSettings.h"

#include <cstdint>
#include <string>
#include <vector>

class TSoundManager;

// The rules of the Sounds dialog, apart from its widgets. The dialog edits the sound
// manager's live settings, so that every change sounds at once; the copy taken at the
// start is what Cancel puts back.

// The shared glyphs of the event list.
namespace sound_glyph {
inline constexpr int32_t None = -1;
inline constexpr int32_t Silent = 9;
inline constexpr int32_t Sample = 10;
inline constexpr int32_t SampleOff = 11;
inline constexpr int32_t OwnFile = 12;
inline constexpr int32_t OwnFileOff = 13;
} // namespace sound_glyph

// What the controls below the event list show for the selected event.
struct TSoundEventState
{
    // The user's file registered for exactly this event (a keystroke's file shows on the
    // "Keystroke" item only, though every typing sound plays it).
    std::string CustomFile;
    bool CanClear { false };
    bool CanPlay { false };
    bool Enabled { true };

    bool operator==(const TSoundEventState&) const = default;
};

class TSoundsEditor
{
public:
    // Takes the copy of the manager's settings and loads their scheme.
    TSoundsEditor(TSoundManager& manager, std::vector<TIndexedText> events);

    // The events the dialog lists, in the table's order.
    const std::vector<TIndexedText>& Events() const { return m_events; }
    TSoundManager& Manager() const { return m_manager; }

    // The scheme file's name without its folder, "(None)" without a scheme.
    std::string SchemeCaption() const;
    bool CanRemoveScheme() const;
    // The scheme becomes the file (empty: none) and is loaded.
    void SetScheme(const std::string& path);
    void RemoveScheme() { SetScheme({}); }

    TSoundEventState StateOf(int32_t eventId) const;
    // The glyph the event's item shows (sound_glyph); none while no scheme is loaded.
    int32_t GlyphOf(int32_t eventId) const;

    // The user's own file for the event replaces the one it had; clearing removes it.
    void SetCustomFile(int32_t eventId, const std::string& fileName);
    void ClearCustomFile(int32_t eventId);

    void ToggleEnabled(int32_t eventId);
    void EnableAll();
    // Switches off every listed event.
    void DisableAll();

    // Plays what the event would sound: the user's file, else the scheme's sample.
    enum class TPlayResult
    {
        NothingToPlay,
        Played,
        Failed,
    };
    TPlayResult Play(int32_t eventId);

    // Puts back the settings the editor started with and reloads their scheme.
    void Cancel();

private:
    TSoundSettings& Settings() const;

    TSoundManager& m_manager;
    std::vector<TIndexedText> m_events;
    TSoundSettings m_saved;
};
