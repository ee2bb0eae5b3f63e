/*
 * Holds the Sounds dialog's rules on the sound manager's live settings: every edit writes straight
 * into the manager's Settings. The constructor copies those settings into m_saved before loading
 * their scheme, and Cancel writes the copy back and reloads. Per-event state comes from two lists:
 * Overrides, which pairs an event id with the user's file, and DisabledEvents, which holds
 * switched-off ids. SetCustomFile keeps at most one override per event by removing the old one
 * first.
 */
#include "dialogs/SoundsCore.h"

#include "services/SoundManager.h"
#include "services/SoundScheme.h"

#include <algorithm>
#include <filesystem>

TSoundsEditor::TSoundsEditor(TSoundManager& manager, std::vector<TIndexedText> events)
    : m_manager(manager), m_events(std::move(events)), m_saved(manager.Settings)
{
    m_manager.LoadScheme();
}

TSoundSettings& TSoundsEditor::Settings() const
{
    return m_manager.Settings;
}

std::string TSoundsEditor::SchemeCaption() const
{
    if (Settings().SchemePath.empty())
        return "(None)";
    return std::filesystem::path(Settings().SchemePath).filename().string();
}

bool TSoundsEditor::CanRemoveScheme() const
{
    return !Settings().SchemePath.empty();
}

void TSoundsEditor::SetScheme(const std::string& path)
{
    Settings().SchemePath = path;
    m_manager.LoadScheme();
}

// Searches Overrides for this exact id. CanPlay is true for the user's own file or, with a scheme
// loaded, for the scheme's sample.
TSoundEventState TSoundsEditor::StateOf(int32_t eventId) const
{
    TSoundEventState state;
    const std::vector<TSoundOverride>& overrides = Settings().Overrides;
    const auto own = std::find_if(overrides.begin(), overrides.end(),
                                  [eventId](const TSoundOverride& o) { return o.EventId == eventId; });
    if (own != overrides.end())
        state.CustomFile = own->FileName;
    state.CanClear = !state.CustomFile.empty();
    const TSoundScheme* scheme = m_manager.Scheme();
    state.CanPlay = state.CanClear || (scheme && scheme->HasSample(eventId));
    state.Enabled = !Settings().IsDisabled(eventId);
    return state;
}

// An own file outranks a scheme sample. An event with neither shows no glyph while enabled and
// Silent while disabled.
int32_t TSoundsEditor::GlyphOf(int32_t eventId) const
{
    const TSoundScheme* scheme = m_manager.Scheme();
    if (!m_manager.SchemeLoaded() || !scheme)
        return sound_glyph::None;
    const bool enabled = !Settings().IsDisabled(eventId);
    if (!Settings().GetOverride(eventId).empty())
        return enabled ? sound_glyph::OwnFile : sound_glyph::OwnFileOff;
    if (scheme->HasSample(eventId))
        return enabled ? sound_glyph::Sample : sound_glyph::SampleOff;
    return enabled ? sound_glyph::None : sound_glyph::Silent;
}

void TSoundsEditor::SetCustomFile(int32_t eventId, const std::string& fileName)
{
    ClearCustomFile(eventId);
    if (!fileName.empty())
        Settings().Overrides.push_back({ eventId, fileName });
}

void TSoundsEditor::ClearCustomFile(int32_t eventId)
{
    std::erase_if(Settings().Overrides,
                  [eventId](const TSoundOverride& o) { return o.EventId == eventId; });
}

void TSoundsEditor::ToggleEnabled(int32_t eventId)
{
    std::vector<int32_t>& disabled = Settings().DisabledEvents;
    // std::erase returns how many entries it removed. Zero means the event was enabled, so it is
    // added; otherwise every copy of the id is removed.
    if (std::erase(disabled, eventId) == 0)
        disabled.push_back(eventId);
}

void TSoundsEditor::EnableAll()
{
    Settings().DisabledEvents.clear();
}

void TSoundsEditor::DisableAll()
{
    std::vector<int32_t>& disabled = Settings().DisabledEvents;
    // Clearing first means the list ends up holding each listed event exactly once, whatever it
    // held before.
    disabled.clear();
    for (const TIndexedText& event : m_events)
        disabled.push_back(event.Id);
}

TSoundsEditor::TPlayResult TSoundsEditor::Play(int32_t eventId)
{
    // The "Keystroke" file stands for every typing sound; the items show exact ids, so
    // the lookup with the mapping finds the same file here.
    if (const std::string file = Settings().GetOverride(eventId); !file.empty())
        return m_manager.PlaySample(file, {}, 0) ? TPlayResult::Played : TPlayResult::Failed;
    TSoundScheme* scheme = m_manager.Scheme();
    if (!scheme || !scheme->HasSample(eventId))
        return TPlayResult::NothingToPlay;
    const auto sample = scheme->GetSample(eventId);
    // A sample that does not inflate cannot be played.
    if (sample.empty())
        return TPlayResult::Failed;
    return m_manager.PlaySample("", sample, 0) ? TPlayResult::Played : TPlayResult::Failed;
}

void TSoundsEditor::Cancel()
{
    Settings() = m_saved;
    m_manager.LoadScheme();
}
