/*
 * Fills the language list by probing every primary/sublanguage combination for a display name,
 * then sorts it with a locale-aware comparison of the names. Also keeps the recent-language
 * history, which is read from and written to settings under one-letter value names.
 * FindLanguageEntry searches a per-language count table.
 */
#include "model/LangManager.h"

#include "foundation/CodePages.h"
#include "foundation/SettingsStorage.h"
#include "model/Formats.h"
#include "model/SpellcheckerLanguages.h"
#include "platform/Locale.h"
#include "platform/TextCollation.h"

#include <algorithm>

namespace {

constexpr int32_t NoProofing = 1024;
constexpr int32_t NoLanguage = static_cast<int32_t>(0x80000000);
constexpr int32_t LastPrimaryLanguage = 146;
// A language identifier keeps its sublanguage in six bits.
constexpr int32_t LastSublanguage = 63;
// The one identifier kept even without a system name; it is listed under the fixed name "Latin".
constexpr int32_t Latin = 1142;
// What ReadInteger returns when no "Count" is stored; LoadHistory takes that as the first run.
constexpr int32_t MissingCount = -1;

// What the settings may hold as a recent language: a 16-bit language identifier.
bool IsStorableLanguage(int32_t langId)
{
    return langId > 0 && langId <= 0xFFFF;
}

std::string HistoryValueName(int32_t index)
{
    // Index 0 gives "A" and 7 gives "H"; MaxHistory of 8 keeps the names within those letters.
    return std::string(1, static_cast<char>('A' + index));
}

} // namespace

void TLangManager::LoadLanguages()
{
    LoadLanguages([](int32_t langId) {
        // Unknown identifiers give an empty name, which the other overload treats as "no such
        // language".
        return IsKnownLanguageId(langId) ? GetLanguageDisplayName(langId) : std::string();
    });
}

void TLangManager::LoadLanguages(const TNameSource& nameOf)
{
    m_languages.clear();
    for (int32_t primary = 1; primary <= LastPrimaryLanguage; ++primary) {
        for (int32_t sub = 1; sub <= LastSublanguage; ++sub) {
            // The sublanguage sits above the ten primary bits; for example, sub 2 with primary 7
            // gives 2 * 1024 + 7 = 2055.
            const int32_t id = sub * 1024 + primary;
            std::string name = nameOf(id);
            if (name.empty() && id == Latin) {
                m_languages.push_back({ "Latin", id });
                break;
            }
            if (name.empty()) {
                // Some languages have no first sublanguage but a second one.
                if (sub == 1)
                    continue;
                // Any later missing sublanguage ends this primary language's run, so gaps after
                // the first are not probed past.
                break;
            }
            m_languages.push_back({ std::move(name), id });
        }
    }
    // The names are converted to UTF-16 from the default code page because CompareTextLocale
    // compares wide text. The stable sort keeps identifier order among equal names.
    std::vector<std::pair<std::u16string, TLanguageName>> keyed;
    keyed.reserve(m_languages.size());
    for (TLanguageName& language : m_languages)
        keyed.emplace_back(AnsiToWide(language.Name, GetDefaultCodePage()), std::move(language));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return CompareTextLocale(a.first, b.first, TLetterCase::Ignore) < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        m_languages[i] = std::move(keyed[i].second);
}

std::string TLangManager::GetLanguageName(int32_t langId) const
{
    if (langId == NoLanguage || langId == NoProofing)
        return "<none>";
    // Linear search by Id; the first row with that identifier wins.
    const auto found = std::ranges::find(m_languages, langId, &TLanguageName::Id);
    if (found != m_languages.end())
        return found->Name;
    return "<Another language (ID: " + std::to_string(langId) + ")>";
}

void TLangManager::AddToHistory(int32_t langId)
{
    // Removing before inserting keeps each language at most once; for example, adding A to [B, A,
    // C] gives [A, B, C].
    std::erase(m_history, langId);
    m_history.insert(m_history.begin(), langId);
    if (m_history.size() > static_cast<size_t>(MaxHistory))
        m_history.resize(MaxHistory);
}

void TLangManager::LoadHistory(TSettingsStorage& storage)
{
    m_history.clear();
    storage.OpenSection(HistorySection);
    const int32_t defaultLanguage = ProgramDefaultLanguage();
    const int32_t count = storage.ReadInteger("Count", 0, MaxHistory, MissingCount);
    if (count == MissingCount) {
        AddToHistory(defaultLanguage);
        const std::vector<int32_t>& spellcheckers =
            GetSpellcheckerLanguageSource().ServedLanguages();
        // Each AddToHistory puts its language in front, so walking backwards leaves the first
        // spell checker's language first and the default last. For example, served [X, Y] and
        // default D give [D], then [Y, D], then [X, Y, D].
        for (auto language = spellcheckers.rbegin(); language != spellcheckers.rend(); ++language)
            AddToHistory(*language);
        return;
    }
    // The oldest first, so that "A" ends up in front. Values that cannot be a language
    // identifier are passed over.
    for (int32_t i = std::clamp(count, 0, MaxHistory) - 1; i >= 0; --i) {
        const int32_t language =
            storage.ReadInteger(HistoryValueName(i), INT32_MIN, INT32_MAX, defaultLanguage);
        if (IsStorableLanguage(language))
            AddToHistory(language);
    }
}

void TLangManager::SaveHistory(TSettingsStorage& storage) const
{
    storage.OpenSection(HistorySection);
    for (size_t i = 0; i < m_history.size(); ++i)
        storage.WriteInteger(HistoryValueName(static_cast<int32_t>(i)), m_history[i]);
    // Count limits what LoadHistory reads back, so letters past it are not read.
    storage.WriteInteger("Count", static_cast<int32_t>(m_history.size()));
}

int32_t FindLanguageEntry(std::span<const TLanguageCount> entries, int32_t lastIndex,
                          int32_t langId)
{
    // Caps the scan at the span's last row; a negative lastIndex or an empty span skips the loop
    // and gives -1.
    const int32_t last = std::min(lastIndex, static_cast<int32_t>(entries.size()) - 1);
    for (int32_t i = 0; i <= last; ++i) {
        const TLanguageCount& entry = entries[static_cast<size_t>(i)];
        // A row with the language but a count of zero or less does not match.
        if (entry.Language == langId && entry.Count > 0)
            return i;
    }
    return -1;
}
