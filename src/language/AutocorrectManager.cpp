/*
 * Keeps one AutoCorrect options object per primary language in a process-wide list, and routes
 * every lookup, save and confirmation-pass step through that list. GetLangOptions searches the
 * list and, on a miss, builds the language from a settings store and appends it. Create must run
 * before use: it installs the capitalization query and the save hook, and Destroy removes both.
 * Two flags track the interactive pass, and Destroy resets them too.
 */
#include "language/AutocorrectManager.h"

#include "foundation/CodePages.h"
#include "foundation/CommandLine.h"
#include "foundation/OptionsHolder.h"
#include "foundation/SettingsStorage.h"
#include "model/AbbreviationLists.h"
#include "platform/Locale.h"

#include <memory>
#include <vector>

namespace {

// Settings are rewritten whole for the language ids up to this one.
constexpr int32_t StoredLanguageIdCount = 147;

// In creation order.
std::vector<std::unique_ptr<TAutocorrectLangOptions>>& Languages()
{
    // The list owns the objects. Growing the vector moves only the pointers, so references handed
    // out earlier stay valid across later loads until Destroy clears the list.
    static std::vector<std::unique_ptr<TAutocorrectLangOptions>> languages;
    return languages;
}

TAutocorrectLangOptions* FindLoaded(int32_t primary)
{
    auto& languages = Languages();
    // Scans newest first. The loaders never append a second object for a primary that is already
    // present, so at most one entry matches.
    for (auto it = languages.rbegin(); it != languages.rend(); ++it)
        if ((*it)->Language == primary)
            return it->get();
    return nullptr;
}

bool g_asked = false;
bool g_confirmationRunning = false;

} // namespace

void TAutocorrectManager::Create()
{
    SetAbbreviationQuery(IsCapitalizationException);
    GetOptionsHolder().SetHook(TSettingsHook::AutoCorrectLists,
                               { nullptr, [](TSettingsStorage& store) { SaveSettings(store); } });
}

void TAutocorrectManager::Destroy()
{
    GetOptionsHolder().SetHook(TSettingsHook::AutoCorrectLists, {});
    SetAbbreviationQuery(nullptr);
    Languages().clear();
    g_asked = false;
    g_confirmationRunning = false;
}

TAutocorrectLangOptions& TAutocorrectManager::GetLangOptions(int32_t language)
{
    const int32_t primary = PrimaryLanguage(language);
    if (TAutocorrectLangOptions* loaded = FindLoaded(primary))
        return *loaded;
    // On a miss the language is loaded from the options holder's own store.
    return GetLangOptions(primary, GetOptionsHolder().Storage());
}

TAutocorrectLangOptions& TAutocorrectManager::GetLangOptions(int32_t language,
                                                             TSettingsStorage& from)
{
    const int32_t primary = PrimaryLanguage(language);
    if (TAutocorrectLangOptions* loaded = FindLoaded(primary))
        return *loaded;
    Languages().push_back(std::make_unique<TAutocorrectLangOptions>(primary, from));
    return *Languages().back();
}

void TAutocorrectManager::SaveSettings(TSettingsStorage& store)
{
    TOptionsHolder& holder = GetOptionsHolder();
    // Stored languages are pulled in only when writing a new INI file or when shutting down.
    // Otherwise nullptr limits the save to the languages already loaded.
    const bool everyLanguage = (holder.StateFlags & TOptionsHolder::osSavingToIni) != 0 ||
                               HasCommandLineOption(clShutDown);
    SaveSettings(store, everyLanguage ? &holder.Storage() : nullptr);
}

void TAutocorrectManager::SaveSettings(TSettingsStorage& store, TSettingsStorage* everyStoredFrom)
{
    if (everyStoredFrom) {
        // The store's prefix is switched to the AutoCorrect root only for the existence test. It
        // is restored before loading, so the load reads under the store's original prefix. For
        // example, id 9 is loaded only if section "9" exists under that root.
        const std::string saved = everyStoredFrom->KeyPrefix;
        for (int32_t id = 0; id < StoredLanguageIdCount; ++id) {
            everyStoredFrom->KeyPrefix = std::string(SettingsKeyPrefix) + "Autocorrect\\";
            const bool stored = everyStoredFrom->SectionExists(std::to_string(id));
            everyStoredFrom->KeyPrefix = saved;
            // A language that is already loaded is kept as it is and not reloaded from the store.
            if (stored)
                GetLangOptions(id, *everyStoredFrom);
        }
    }
    for (const auto& options : Languages())
        options->SaveSettings(store);
}

int32_t TAutocorrectManager::LanguageCount()
{
    return static_cast<int32_t>(Languages().size());
}

void TAutocorrectManager::SetReplacePair(int32_t language, const std::u16string& word,
                                         const std::u16string& replacement)
{
    TAutocorrectLangOptions& options = GetLangOptions(language);
    options.SetReplacePair(WideToAnsi(word, options.CodePage()), replacement);
}

std::u16string TAutocorrectManager::ReplacementOf(int32_t language, const std::u16string& word)
{
    const TAutocorrectLangOptions& options = GetLangOptions(language);
    const std::string what = WideToAnsi(word, options.CodePage());
    // The pair found is accepted only when its word equals the converted word exactly. Any other
    // result gives the empty string.
    const TReplaceText_Pair pair = options.GetReplacePair(options.FindReplacement(what));
    return pair.What == what ? pair.With : std::u16string();
}

bool TAutocorrectManager::Asked()
{
    return g_asked;
}

void TAutocorrectManager::SetAsked(bool asked)
{
    g_asked = asked;
}

bool TAutocorrectManager::ConfirmationRunning()
{
    return g_confirmationRunning;
}

void TAutocorrectManager::BeginConfirmation()
{
    g_asked = false;
    g_confirmationRunning = true;
}

void TAutocorrectManager::EndConfirmation()
{
    for (const auto& options : Languages())
        options->SessionAnswers.Clear();
    // Cleared only after every loaded language has dropped its session answers.
    g_confirmationRunning = false;
}

bool IsCapitalizationException(int32_t language, std::u16string_view word)
{
    // A character without a language (negative ids) has no list.
    if (word.empty() || language < 0)
        return false;
    // Merely asking loads the language if it is not loaded yet.
    const TAutocorrectLangOptions& options = TAutocorrectManager::GetLangOptions(language);
    // An empty list answers false without converting the word to the language's code page.
    if (options.CapSentEx.IsEmpty())
        return false;
    return options.CapSentEx.IndexOf(WideToAnsi(word, options.CodePage())) >= 0;
}
