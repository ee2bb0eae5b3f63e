#include "foundation/OptionsHolder.h"

#include "foundation/CommandLine.h"
#include "foundation/IniFile.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RegistryEx.h"
#include "foundation/ScopeGuard.h"

#include <filesystem>

namespace {

bool FileExists(const std::string& fileName)
{
    std::error_code error;
    return std::filesystem::is_regular_file(fileName, error);
}

std::string SettingsFilePath()
{
    return ResolveSettingsPath(
        GetCommandLineOptionValue(clSettingsFileName, DefaultSettingsFileName));
}

// Sets a state bit; the returned guard takes it off again. A save never half-happens: the
// bit comes off whether the writers succeed or throw.
[[nodiscard]] auto StateBitScope(uint8_t& flags, uint8_t bit)
{
    flags |= bit;
    return TScopeGuard([&flags, bit] { flags &= static_cast<uint8_t>(~bit); });
}

} // namespace

TOptionsHolder::TOptionsHolder() = default;
TOptionsHolder::~TOptionsHolder() = default;

TSettingsStorage& TOptionsHolder::Storage()
{
    if (!m_storage)
        m_storage = ChooseLoadStore();
    m_storage->KeyPrefix = SettingsKeyPrefix;
    return *m_storage;
}

std::unique_ptr<TSettingsStorage> TOptionsHolder::ChooseLoadStore() const
{
    if (HasCommandLineOption(clDontLoadSettings))
        return std::make_unique<TSettingsStorage>();
    if (HasCommandLineOption(clLoadSettingsFromIni)) {
        const std::string fileName = SettingsFilePath();
        if (FileExists(fileName))
            return std::make_unique<TIniFile>(fileName, IniFileMode::Read);
        ShowError("Cannot open file \"" + fileName + "\".");
        return std::make_unique<TSettingsStorage>();
    }
    if (HasCommandLineOption(clLoadSettingsFromReg))
        return std::make_unique<TRegistryEx>();
    if (PortableMode()) {
        const std::string fileName = SettingsFilePath();
        if (FileExists(fileName))
            return std::make_unique<TIniFile>(fileName, IniFileMode::Read);
    }
    return std::make_unique<TRegistryEx>();
}

void TOptionsHolder::Load()
{
    TSettingsStorage& store = Storage();
    TOptions& options = GetOptions();
    LoadInternalSection(store, options);
    LoadGeneralSection(store, options);
    LoadLoadSaveSection(store, options, *this);
}

void TOptionsHolder::Save()
{
    if (HasCommandLineOption(clDontSaveSettings))
        return;
    if (HasCommandLineOption(clSaveSettingsToIni) ||
        (!HasCommandLineOption(clSaveSettingsToReg) && PortableMode()))
        SaveToIni(SettingsFilePath());
    else
        SaveToRegistry();
}

void TOptionsHolder::SaveToIni(const std::string& fileName)
{
    const auto saving = StateBitScope(StateFlags, osSavingToIni);
    TIniFile store(fileName, IniFileMode::Write);
    SaveTo(store);
    store.Flush();
}

void TOptionsHolder::SaveToRegistry()
{
    TRegistryEx store;
    SaveTo(store);
    store.Flush();
}

void TOptionsHolder::SaveTo(TSettingsStorage& store)
{
    const auto saving = StateBitScope(StateFlags, osSaving);
    store.KeyPrefix = SettingsKeyPrefix;
    const TOptions& options = GetOptions();
    SaveInternalSection(store, options);
    SaveGeneralSection(store, options);
    SaveLoadSaveSection(store, options, *this);
}

TOptionsHolder& GetOptionsHolder()
{
    static TOptionsHolder holder;
    return holder;
}

std::string ResolveSettingsPath(const std::string& fileName)
{
    if (fileName.find('/') != std::string::npos)
        return fileName;
    return GetProgramFolder(4) + fileName;
}
