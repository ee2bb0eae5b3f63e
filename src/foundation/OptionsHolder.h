#pragma once

#include "foundation/CommandNumbers.h"
#include "foundation/SavedWindowState.h"
#include "foundation/SettingsStorage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where every section of the settings lies: in the registry from the root, in an INI
// file as the start of each section name.
inline constexpr char SettingsKeyPrefix[] = "\\Software\\Pelorind Word Processor\\";
inline constexpr char DefaultSettingsFileName[] = "Pelorind.ini";

// The sections other parts of the program own and write through the options' save, in
// their place in the file. The slots are fixed so that the order of the file does not
// change as their owners arrive.
enum class TSettingsHook : uint8_t
{
    Toolbars,         // "Toolbars" and "ToolbarsClassic", after the "Internal" values
    LanguageHistory,  // "LangHistory", after "FavSymbols"
    HotKeys,          // the hot-key tables, after the language history
    AutoCorrectLists, // the AutoCorrect manager's sections, after "Autocorrect"
    Hyphenation,      // after every option section
    Sounds,           // after hyphenation
    FormatPalette,    // last; written when the palette exists, to INI files and with "sd"
    OverusedWords,    // gathers the overused-words lists into the options before their section
};
inline constexpr size_t SettingsHookCount = 8;

// What a section owner does at its place in the load and the save; either may be empty.
// Only the toolbar sets are read during Load; the other owners read their sections
// themselves through Storage(). The store's current section is undefined on entry: a
// hook opens its own.
struct TSettingsHookSlot
{
    std::function<void(TSettingsStorage&)> Load;
    std::function<void(TSettingsStorage&)> Save;
};

// One view's bars and mouse mode; the holder keeps one for the normal view and one for
// the print preview.
struct TViewOptionRecord
{
    uint8_t Ruler { 0 };
    uint8_t VerticalRuler { 0 };
    uint8_t ScrollBars { 3 }; // 0..3
    uint8_t StatusBar { 1 };
    uint8_t MouseMode { 0 }; // 0..6; always 0 for the normal view

    friend bool operator==(const TViewOptionRecord&, const TViewOptionRecord&) = default;
};

// What changed options do to the running program above the store: documents
// reformatted, lists cut, windows refreshed, a view's mouse mode switched by its command.
// The program installs it at start-up; without it only the store changes.
class TOptionsEffects
{
public:
    virtual ~TOptionsEffects() = default;

    // After the options dialog or the wizard changed the options in place.
    virtual void ApplyOptions() {}
    // Switches the main window to the mouse mode (0..6).
    virtual void SwitchMouseMode(uint8_t /*mode*/) {}
};
// nullptr: none.
void SetOptionsEffects(TOptionsEffects* effects);

// Loads the options at start-up, saves them at shut-down and pushes changed options
// into the running program. While the program runs, the settings are also written a few
// seconds after they change, so that a crash loses no more than those seconds.
class TOptionsHolder
{
public:
    // Bits of StateFlags.
    enum : uint8_t
    {
        osSaving = 1 << 0,
        osSavingToIni = 1 << 1,
    };
    // Whether the custom language data has been decoded is kept with that data
    // (TOverusedWordsOptions::LangDataDecoded), where its loader and saver see it.

    TOptionsHolder();
    TOptionsHolder(const TOptionsHolder&) = delete;
    TOptionsHolder& operator=(const TOptionsHolder&) = delete;
    ~TOptionsHolder();

    // The store settings are loaded from, chosen by the command line and portable
    // mode on the first call.
    TSettingsStorage& Storage();
    // Closes the load store at the end of a run: a later Storage() chooses and reads it
    // anew (a second run in one process, as tests make).
    void CloseStorage() { m_storage.reset(); }
    // Fills the options from the load store; what was read counts as saved.
    void Load();
    // Writes all options where the command line and portable mode say ("dss": nowhere);
    // throws std::system_error when the settings file cannot be written.
    void Save();
    void SaveToIni(const std::string& fileName);
    void SaveToRegistry();
    // Writes every section into the store.
    void SaveTo(TSettingsStorage& store);
    // Pushes changed options into the running program, after the options dialog.
    void Apply();
    // Makes the view's bars those of the record and switches to its mouse mode.
    void SetViewOptions(const TViewOptionRecord& record);

    // --- Saving while the program runs --------------------------------------------------
    // How long after the first unsaved change the settings are written, milliseconds:
    // the changes of a burst of commands go out in one write.
    static constexpr int32_t SaveDelay = 3000;
    // Asks for one call of SaveIfChanged after the given milliseconds: the program's
    // single-shot timer. Without one (tests, a process that hands its files over) changes
    // wait for the save at exit.
    using TSaveScheduler = std::function<void(int32_t milliseconds)>;
    void SetSaveScheduler(TSaveScheduler scheduler);
    // Something may have changed what the settings keep (a command ran, a list or the
    // window changed): schedules one save, unless one is scheduled already. Cheap.
    void NoteChange();
    bool IsSavePending() const { return m_savePending; }
    // The scheduled save: writes the settings as Save does when they differ from what was
    // last read or written; never before Load, and not once the program's filesystem is
    // gone. A failure is kept quiet and the changes wait for the next change or the exit.
    // Returns whether it wrote.
    bool SaveIfChanged();
    // Every section as SaveTo writes it, as one text: what the comparison compares.
    std::string SettingsText();

    // Gives a section owner its slot; an empty slot writes nothing.
    void SetHook(TSettingsHook hook, TSettingsHookSlot slot);
    // Runs the slot's save or load, when the owner gave one.
    void RunHookSave(TSettingsHook hook, TSettingsStorage& store) const;
    void RunHookLoad(TSettingsHook hook, TSettingsStorage& store) const;

    uint8_t StateFlags { 0 };
    // The backup folder ("BackupFolder"), with a trailing separator.
    std::string BackupFolder;
    TViewOptionRecord NormalView;
    TViewOptionRecord PreviewView { 0, 0, 2, 1, 3 };
    // The mouse mode the main window is in: the mouse tools and SetViewOptions set it.
    uint8_t CurrentMouseMode { 0 };
    TSavedWindowState Windows;
    // Stand-in until the recent fonts of the font box are built: the list lives here, sorted.
    std::vector<std::string> FontHistory;
    // Stand-in until the Insert Symbol window is built: its favourite symbols as stored, one
    // a line (font name, tab, decimal character code).
    std::string FavoriteSymbols;

private:
    std::unique_ptr<TSettingsStorage> ChooseLoadStore() const;
    void WriteSettings();

    std::unique_ptr<TSettingsStorage> m_storage;
    TSaveScheduler m_saveScheduler;
    bool m_savePending { false };
    // The settings as last read or written; nothing before the first Load or Save.
    std::optional<std::string> m_savedText;
    std::array<TSettingsHookSlot, SettingsHookCount> m_hooks;
};

// The one options holder of the program.
TOptionsHolder& GetOptionsHolder();
// GetOptionsHolder().NoteChange(), for the places that change what the settings keep.
void NoteSettingsChanged();

// A bare file name lies in the user data folder; a name with a folder part stays.
std::string ResolveSettingsPath(const std::string& fileName);
