/*
 * Keeps each language's hyphenation data. The constructor checks the data file's signature,
 * trailer and directory once. GetLangData loads a language on its first request by reading and
 * inflating its section, then adding the user's words from the settings store. Loaded languages
 * stay in m_languages until the manager ends. SaveSettings writes user lists into the store the
 * options are saved to, and the hook functions attach it to that save. A missing or damaged file
 * leaves m_fileValid false, and every language then has its user list alone.
 */
#include "language/HyphManager.h"

#include "foundation/CommandLine.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramPaths.h"
#include "foundation/SettingsStorage.h"
#include "foundation/TextHelpers.h"
#include "model/LangManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <utility>

namespace {

// Optional messages the user may silence.
constexpr uint8_t ModuleMissingMessage = 26;
constexpr uint8_t LanguageUnsupportedMessage = 27;
// The languages whose stored lists a save into a new settings file carries over.
constexpr int32_t HighestStoredLanguage = 146;

bool ShuttingDown()
{
    return HasCommandLineOption(clShutDown);
}

bool WordLess(std::string_view a, std::string_view b)
{
    return CompareHyphenationWords(a, b) < 0;
}

} // namespace

// Each failing step returns before a member is assigned, so a damaged section leaves Patterns,
// Exceptions and HasData as they were.
bool TLangHyphData::LoadSection(std::string_view compressed)
{
    std::optional<std::string> inflated = InflateHyphenationSection(compressed);
    if (!inflated)
        return false;
    const std::optional<THyphenationSectionLayout> layout = LayOutHyphenationSection(*inflated);
    if (!layout)
        return false;
    // The patterns and exception words are read in place and share the section's bytes.
    auto section = std::make_shared<const std::string>(std::move(*inflated));
    // Read keeps this shared pointer, so the inflated bytes live as long as the exceptions do.
    std::optional<THyphenationExceptions> exceptions =
        THyphenationExceptions::Read(section, *layout);
    if (!exceptions)
        return false;
    Patterns = THyphenationPatterns::FromText(section, layout->PatternsBegin, layout->PatternsSize);
    Exceptions = std::move(*exceptions);
    HasData = true;
    return true;
}

// Each stored line is a form such as "com-bi-na-tion", whose key is "combination". An index array
// is sorted rather than the pairs, so UserKeys[i] and UserForms[i] stay matched after sorting.
void TLangHyphData::LoadUserList(TSettingsStorage& storage)
{
    std::string stored;
    {
        const TKeyPrefixScope scope(storage, HyphenationSettingsPrefix);
        stored = storage.ReadLongString(std::to_string(Language), {});
    }
    std::vector<std::string> forms = SplitHyphenationLines(UnescapeLineBreaks(stored));
    std::vector<std::string> keys;
    keys.reserve(forms.size());
    for (const std::string& form : forms) {
        std::string key = form;
        std::erase(key, '-');
        keys.push_back(std::move(key));
    }
    std::vector<size_t> order(forms.size());
    std::iota(order.begin(), order.end(), size_t { 0 });
    // The sort is stable, so two forms with one key keep their stored order, and FindUserForm's
    // bisection meets the first of them.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return WordLess(keys[a], keys[b]); });
    UserKeys.clear();
    UserForms.clear();
    for (const size_t index : order) {
        UserKeys.push_back(std::move(keys[index]));
        UserForms.push_back(std::move(forms[index]));
    }
}

// Forms are joined with CR LF and the breaks escaped, so the whole list is one long string under
// the language's decimal id; an empty list is still written.
void TLangHyphData::SaveUserList(TSettingsStorage& storage) const
{
    std::string joined;
    for (size_t i = 0; i < UserForms.size(); ++i) {
        if (i > 0)
            joined += "\r\n";
        joined += UserForms[i];
    }
    const TKeyPrefixScope scope(storage, HyphenationSettingsPrefix);
    storage.WriteLongString(std::to_string(Language), EscapeLineBreaks(joined));
}

namespace {

// The program's folder, or the shared data folder of an installed program.
std::string ShippedDataPath()
{
    // Candidates are tried in order. When none holds the file, the program folder's path is
    // returned anyway, so ReadDirectory fails to open it and reports the module missing.
    const std::vector<std::string> folders = ShippedFolderCandidates(GetProgramPaths().Folder, "");
    for (const std::string& folder : folders) {
        std::error_code error;
        if (std::filesystem::exists(folder + HyphenationFileName, error))
            return folder + HyphenationFileName;
    }
    return GetProgramPaths().Folder + HyphenationFileName;
}

} // namespace

THyphManager::THyphManager()
    : THyphManager(ShippedDataPath(),
                   []() -> TSettingsStorage& { return GetOptionsHolder().Storage(); })
{}

THyphManager::THyphManager(std::string dataPath, TStoreSource userStore)
    : m_dataPath(std::move(dataPath))
    , m_userStore(std::move(userStore))
{
    // While the program shuts down only the user lists are wanted.
    if (!ShuttingDown())
        ReadDirectory();
}

THyphManager::~THyphManager() = default;

// Checks, in order, that the file opens, starts with the signature, ends in a trailer giving a
// directory size that fits, and holds that directory right before the trailer. Every failure
// returns before m_fileValid is set, so LoadLanguage then looks up no entry.
void THyphManager::ReadDirectory()
{
    std::ifstream file(m_dataPath, std::ios::binary);
    if (!file) {
        // Creating the manager to save the options is no moment to tell of it.
        if (!(GetOptionsHolder().StateFlags & TOptionsHolder::osSaving))
            QueueMessage(OptionalMessage(ModuleMissingMessage).Text, mtInformation,
                         OptionalMessage(ModuleMissingMessage).Buttons, ModuleMissingMessage);
        return;
    }
    std::string signature(HyphenationSignatureSize, '\0');
    file.read(signature.data(), static_cast<std::streamsize>(signature.size()));
    if (!file || !HasHyphenationSignature(signature)) {
        ShowInformation(FormatMessageText(
            "The current Pelorind hyphenation module (\"%s\") is of a wrong version, or is "
            "corrupted. Please use the setup of Pelorind to re-install the hyphenation module.",
            { m_dataPath }));
        return;
    }
    // This size becomes m_fileSize, which ReadSection compares with to notice a file replaced
    // since.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    std::string trailer(HyphenationTrailerSize, '\0');
    file.seekg(size - static_cast<std::streamoff>(HyphenationTrailerSize));
    file.read(trailer.data(), static_cast<std::streamsize>(trailer.size()));
    const std::optional<uint32_t> directorySize =
        file && size > 0 ? HyphenationDirectorySize(trailer, static_cast<uint64_t>(size))
                         : std::nullopt;
    std::string directory(directorySize.value_or(0), '\0');
    if (directorySize) {
        // The directory ends where the trailer begins: a 1000-byte file with a 4-byte trailer and
        // a 36-byte directory is read from offset 960.
        file.seekg(size - static_cast<std::streamoff>(HyphenationTrailerSize + *directorySize));
        file.read(directory.data(), static_cast<std::streamsize>(directory.size()));
    }
    if (!directorySize || !file) {
        ShowError(FormatMessageText("Cannot open file \"%s\".", { m_dataPath }));
        return;
    }
    m_directory = DecodeHyphenationDirectory(directory);
    m_fileSize = static_cast<uint64_t>(size);
    m_directorySize = *directorySize;
    m_fileValid = true;
}

// The bounds are checked against the recorded sizes before the file is opened. A file whose length
// now differs yields nothing rather than bytes located by a stale directory.
std::optional<std::string> THyphManager::ReadSection(const THyphenationDirectoryEntry& entry) const
{
    if (!HyphenationSectionInside(entry, m_fileSize, m_directorySize))
        return std::nullopt;
    std::ifstream file(m_dataPath, std::ios::binary);
    file.seekg(0, std::ios::end);
    if (!file || static_cast<uint64_t>(file.tellg()) != m_fileSize)
        return std::nullopt;
    std::string bytes(entry.Size, '\0');
    file.seekg(entry.Offset);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        return std::nullopt;
    return bytes;
}

std::unique_ptr<TLangHyphData> THyphManager::LoadLanguage(int32_t language)
{
    auto data = std::make_unique<TLangHyphData>();
    data->Language = language & PrimaryLanguageMask;
    const std::optional<THyphenationDirectoryEntry> entry =
        m_fileValid ? FindHyphenationEntry(m_directory, language) : std::nullopt;
    bool loaded = false;
    if (entry && entry->Size > 0) {
        if (const std::optional<std::string> bytes = ReadSection(*entry))
            loaded = data->LoadSection(*bytes);
    }
    if (!loaded)
        ReportUnsupported(language);
    // The user list is read whether or not the section loaded, so a language without data still
    // hyphenates by the user's words.
    data->LoadUserList(m_userStore());
    return data;
}

void THyphManager::ReportUnsupported(int32_t language) const
{
    if (!m_fileValid)
        return;
    const TOptionalMessage& message = OptionalMessage(LanguageUnsupportedMessage);
    QueueMessage(FormatMessageText(message.Text, { GetLangManager().GetLanguageName(language) }),
                 mtInformation, message.Buttons, LanguageUnsupportedMessage);
}

// Searched newest first. Entries are unique_ptrs and never removed, so a returned reference stays
// valid while more languages are added, for the manager's whole life.
TLangHyphData& THyphManager::GetLangData(int32_t language)
{
    const int32_t id = language & PrimaryLanguageMask;
    for (auto it = m_languages.rbegin(); it != m_languages.rend(); ++it) {
        if ((*it)->Language == id)
            return **it;
    }
    m_languages.push_back(LoadLanguage(language));
    return *m_languages.back();
}

// When saving into an ini file or shutting down, each id from 0 to HighestStoredLanguage with a
// stored section in the load store is loaded first, with messages suppressed, so every such list
// is written to the target store. Otherwise only lists marked Modified are written.
void THyphManager::SaveSettings(TSettingsStorage& storage)
{
    const bool everyList =
        (GetOptionsHolder().StateFlags & TOptionsHolder::osSavingToIni) || ShuttingDown();
    if (everyList) {
        const bool wasSuppressed = SetMessagesSuppressed(true);
        for (int32_t id = 0; id <= HighestStoredLanguage; ++id) {
            TSettingsStorage& source = m_userStore();
            bool stored = false;
            {
                const TKeyPrefixScope scope(source, HyphenationSettingsPrefix);
                stored = source.SectionExists(std::to_string(id));
            }
            if (stored)
                GetLangData(id);
        }
        SetMessagesSuppressed(wasSuppressed);
    }
    for (auto it = m_languages.rbegin(); it != m_languages.rend(); ++it) {
        if ((*it)->Modified || everyList)
            (*it)->SaveUserList(storage);
    }
}

THyphManager& GetHyphManager()
{
    // Built on the first call and destroyed at program exit.
    static THyphManager manager;
    return manager;
}

void InstallHyphenationSettingsHook()
{
    GetOptionsHolder().SetHook(TSettingsHook::Hyphenation,
                               { nullptr, [](TSettingsStorage& store) {
                                    GetHyphManager().SaveSettings(store);
                                } });
}

void RemoveHyphenationSettingsHook()
{
    GetOptionsHolder().SetHook(TSettingsHook::Hyphenation, {});
}
