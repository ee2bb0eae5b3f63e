#include "foundation/OptionsHolder.h"

#include "foundation/CommandLine.h"
#include "foundation/IniFile.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/ProcessFlags.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RegistryEx.h"
#include "foundation/ScopeGuard.h"
#include "platform/Files.h"

#include <algorithm>
#include <filesystem>

namespace {

bool FileExists(const std::string& fileName)
{
    std::error_code error;
    return std::filesystem::is_regular_file(fileName, error);
}

// The INI file's store; a damaged file goes aside, the user is told, and the defaults
// apply: the save at exit then writes a new file rather than over the old one.
std::unique_ptr<TSettingsStorage> OpenIniStore(const std::string& fileName)
{
    auto store = std::make_unique<TIniFile>(fileName, IniFileMode::Read);
    if (!store->Damaged())
        return store;
    const std::string keptAs = SetFileAside(fileName);
    if (!keptAs.empty())
        ReportSettingsFileSetAside(fileName, keptAs);
    return std::make_unique<TSettingsStorage>();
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

// A store that keeps nothing: it collects what a save writes as one text, so that two
// saves can be compared. Every part carries its length, so different saves never give
// the same text.
class TSettingsTextStore : public TSettingsStorage
{
public:
    void OpenSection(std::string_view section) override
    {
        Add('[', KeyPrefix);
        Add(']', section);
    }
    void WriteBool(std::string_view name, bool value) override
    {
        Add('b', name);
        Add('=', value ? "1" : "0");
    }
    void WriteInteger(std::string_view name, int32_t value) override
    {
        Add('i', name);
        Add('=', std::to_string(value));
    }
    void WriteString(std::string_view name, std::string_view value) override
    {
        Add('s', name);
        Add('=', value);
    }

    std::string Text;

private:
    void Add(char kind, std::string_view part)
    {
        Text += kind;
        Text += std::to_string(part.size());
        Text += ':';
        Text += part;
    }
};

TOptionsEffects* g_effects = nullptr;

} // namespace

void SetOptionsEffects(TOptionsEffects* effects)
{
    g_effects = effects;
}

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
            return OpenIniStore(fileName);
        ShowError("Cannot open file \"" + fileName + "\".");
        return std::make_unique<TSettingsStorage>();
    }
    if (HasCommandLineOption(clLoadSettingsFromReg))
        return std::make_unique<TRegistryEx>();
    if (PortableMode()) {
        const std::string fileName = SettingsFilePath();
        if (FileExists(fileName))
            return OpenIniStore(fileName);
    }
    return std::make_unique<TRegistryEx>();
}

void TOptionsHolder::Load()
{
    TSettingsStorage& store = Storage();
    TOptions& options = GetOptions();
    options.Internal.SettingsVersion = ReadSettingsVersion(store);
    LoadInternalSection(store, options, *this);
    RunHookLoad(TSettingsHook::Toolbars, store);
    LoadTocSection(store, options);
    LoadEnvelopesSection(store, options);
    LoadMainWindowSection(store, *this);
    LoadFindReplaceSection(store, *this);
    LoadNewDocSection(store, options);
    LoadPreviewSection(store, options, *this);
    LoadGeneralSection(store, options);
    LoadDefDocTemplatesSection(store, options);
    LoadRecentFileSections(store);
    LoadViewSection(store, options, *this);
    LoadEditSection(store, options);
    LoadLoadSaveSection(store, options, *this);
    LoadPrintSection(store, options);
    LoadPageNumSection(store, options);
    LoadColorSchemeSection(store, options);
    LoadUserColorSchemesSection(store, options);
    // After "Edit": the spelling section moves two of the edit flags.
    LoadSpellcheckSection(store, options);
    LoadAutocorrectSection(store, options);
    LoadSaveAsWebSection(store, options);
    LoadClipLibSection(store, options);
    LoadDateTimeSection(store, options);
    LoadOverusedWordsSection(store, options);
    LoadWritingDataSection(store, options);
    LoadEbookMetaSection(store, options);
    // Changes are measured from here: a run that changes nothing writes nothing before
    // its exit.
    m_savedText = SettingsText();
}

void TOptionsHolder::Save()
{
    if (HasCommandLineOption(clDontSaveSettings))
        return;
    std::string text = SettingsText();
    WriteSettings();
    m_savedText = std::move(text);
}

void TOptionsHolder::WriteSettings()
{
    if (HasCommandLineOption(clSaveSettingsToIni) ||
        (!HasCommandLineOption(clSaveSettingsToReg) && PortableMode()))
        SaveToIni(SettingsFilePath());
    else
        SaveToRegistry();
}

void TOptionsHolder::SetSaveScheduler(TSaveScheduler scheduler)
{
    m_saveScheduler = std::move(scheduler);
    m_savePending = false;
}

void TOptionsHolder::NoteChange()
{
    if (m_savePending || !m_saveScheduler)
        return;
    m_savePending = true;
    m_saveScheduler(SaveDelay);
}

bool TOptionsHolder::SaveIfChanged()
{
    m_savePending = false;
    // The modes that never save, and a settings file that went with its filesystem.
    if (HasCommandLineOption(clDontSaveSettings) || GetProcessFlags().ProgramDriveRemoved)
        return false;
    // Before the settings were read there is nothing of the user's to keep: a write would
    // replace their settings with defaults.
    if (!m_savedText)
        return false;
    try {
        std::string text = SettingsText();
        if (text == *m_savedText)
            return false;
        WriteSettings();
        m_savedText = std::move(text);
        return true;
    } catch (const std::exception&) {
        // The file keeps its last good content (every write replaces it whole, or not at
        // all); the changes go out with the next save, at the latest at exit, which reports
        // its failure.
        return false;
    }
}

std::string TOptionsHolder::SettingsText()
{
    TSettingsTextStore store;
    SaveTo(store);
    return std::move(store.Text);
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
    SaveInternalSection(store, options, *this);
    RunHookSave(TSettingsHook::Toolbars, store);
    SaveTocSection(store, options);
    SaveEnvelopesSection(store, options);
    SaveMainWindowSection(store, *this);
    SaveDefDocTemplatesSection(store, options);
    SaveRecentFileSections(store);
    SaveFindReplaceSection(store, *this);
    SaveNewDocSection(store, options);
    SavePreviewSection(store, options, *this);
    SaveGeneralSection(store, options);
    SaveViewSection(store, options, *this);
    SaveEditSection(store, options);
    SaveLoadSaveSection(store, options, *this);
    SavePrintSection(store, options);
    SavePageNumSection(store, options);
    SaveFontHistoryAndSymbols(store, *this);
    RunHookSave(TSettingsHook::LanguageHistory, store);
    RunHookSave(TSettingsHook::HotKeys, store);
    SaveColorSchemeSection(store, options);
    SaveUserColorSchemesSection(store, options);
    SaveSpellcheckSection(store, options);
    SaveAutocorrectSection(store, options);
    RunHookSave(TSettingsHook::AutoCorrectLists, store);
    SaveSaveAsWebSection(store, options);
    SaveClipLibSection(store, options);
    SaveDateTimeSection(store, options);
    SaveListGallerySection(store, options, *this);
    RunHookSave(TSettingsHook::OverusedWords, store);
    SaveOverusedWordsSection(store, options);
    SaveWritingDataSection(store, options);
    SaveEbookMetaSection(store, options);
    RunHookSave(TSettingsHook::Hyphenation, store);
    RunHookSave(TSettingsHook::Sounds, store);
    RunHookSave(TSettingsHook::FormatPalette, store);
}

void TOptionsHolder::SetHook(TSettingsHook hook, TSettingsHookSlot slot)
{
    m_hooks.at(static_cast<size_t>(hook)) = std::move(slot);
}

void TOptionsHolder::RunHookSave(TSettingsHook hook, TSettingsStorage& store) const
{
    const TSettingsHookSlot& slot = m_hooks.at(static_cast<size_t>(hook));
    if (slot.Save)
        slot.Save(store);
}

void TOptionsHolder::RunHookLoad(TSettingsHook hook, TSettingsStorage& store) const
{
    const TSettingsHookSlot& slot = m_hooks.at(static_cast<size_t>(hook));
    if (slot.Load)
        slot.Load(store);
}

void TOptionsHolder::SetViewOptions(const TViewOptionRecord& record)
{
    TViewOptions& view = GetOptions().View;
    view.Ruler = record.Ruler;
    view.VerticalRuler = record.VerticalRuler;
    view.ScrollBars = record.ScrollBars;
    view.StatusBar = record.StatusBar;
    NoteChange();
    if (record.MouseMode == CurrentMouseMode)
        return;
    CurrentMouseMode = record.MouseMode;
    if (g_effects)
        g_effects->SwitchMouseMode(record.MouseMode);
}

void TOptionsHolder::Apply()
{
    // The options dialogs and the wizard change the options in place: they are kept soon.
    NoteChange();
    const int32_t docsToKeep = GetOptions().General.DocsToKeep;
    if (g_effects)
        g_effects->ApplyOptions();
    const auto keep = static_cast<size_t>(std::max(docsToKeep, 0));
    for (auto* history :
         { &Windows.FindReplace.FindHistory, &Windows.FindReplace.ReplaceHistory }) {
        if (history->size() > keep)
            history->resize(keep);
    }
    // Stand-in until background spell checking is built: nothing to restart.
}

TOptionsHolder& GetOptionsHolder()
{
    static TOptionsHolder holder;
    return holder;
}

void NoteSettingsChanged()
{
    GetOptionsHolder().NoteChange();
}

std::string ResolveSettingsPath(const std::string& fileName)
{
    if (fileName.find('/') != std::string::npos)
        return fileName;
    return GetProgramFolder(4) + fileName;
}
