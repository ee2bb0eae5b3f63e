#pragma once

#include "foundation/SettingsStorage.h"

#include <cstdint>
#include <memory>
#include <string>

// Where every section of the settings lies: in the registry from the root, in an INI
// file as the start of each section name.
inline constexpr char SettingsKeyPrefix[] = "\\Software\\Pelorind Word Processor\\";
inline constexpr char DefaultSettingsFileName[] = "Pelorind.ini";

// Loads the options at start-up, saves them at shut-down and pushes changed options
// into the running program.
class TOptionsHolder
{
public:
    // Bits of StateFlags.
    enum : uint8_t
    {
        osSaving = 1 << 0,
        osSavingToIni = 1 << 1,
        osLanguageDataDecoded = 1 << 2,
    };

    TOptionsHolder();
    TOptionsHolder(const TOptionsHolder&) = delete;
    TOptionsHolder& operator=(const TOptionsHolder&) = delete;
    ~TOptionsHolder();

    // The store settings are loaded from, chosen by the command line and portable
    // mode on the first call.
    TSettingsStorage& Storage();
    // Fills the options from the load store.
    void Load();
    // Writes all options where the command line and portable mode say; throws
    // std::system_error when the settings file cannot be written.
    void Save();
    void SaveToIni(const std::string& fileName);
    void SaveToRegistry();
    // Writes every section into the store.
    void SaveTo(TSettingsStorage& store);

    uint8_t StateFlags { 0 };
    // The backup folder ("BackupFolder"), with a trailing separator.
    std::string BackupFolder;

private:
    std::unique_ptr<TSettingsStorage> ChooseLoadStore() const;

    std::unique_ptr<TSettingsStorage> m_storage;
};

// The one options holder of the program.
TOptionsHolder& GetOptionsHolder();

// A bare file name lies in the user data folder; a name with a folder part stays.
std::string ResolveSettingsPath(const std::string& fileName);
