#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class TSettingsStorage;

// A language with its display name.
struct TLanguageName
{
    std::string Name;
    int32_t Id { 0 };
};

// A row of a per-language count table (the language tools count words by language).
struct TLanguageCount
{
    int32_t Language { 0 };
    int32_t Count { 0 };
};

// Every Windows language identifier the system can name, with its display name, and
// the short list of recently used languages that the language boxes offer first.
class TLangManager
{
public:
    static constexpr int32_t MaxHistory = 8;
    // The settings section of the recent languages.
    static constexpr const char* HistorySection = "LangHistory";

    // The system's display name of a language identifier, empty when it names none.
    using TNameSource = std::function<std::string(int32_t langId)>;

    // Fills the language list from the system's names (GetLocaleLanguageName in the
    // default code page).
    void LoadLanguages();
    // Fills the language list from the names the source gives, sorted by name.
    void LoadLanguages(const TNameSource& nameOf);

    // Sorted by name.
    const std::vector<TLanguageName>& Languages() const { return m_languages; }
    // "<none>" for 0x80000000 and 1024 (no proofing), the listed name, else
    // "<Another language (ID: %d)>".
    std::string GetLanguageName(int32_t langId) const;

    // Most recent first.
    const std::vector<int32_t>& History() const { return m_history; }
    // Moves or inserts the language at the front; the oldest beyond eight drop out.
    void AddToHistory(int32_t langId);
    void ClearHistory() { m_history.clear(); }

    // The recent languages from the settings section "LangHistory"; on the first run
    // (no "Count" stored) the program's default language and the spell checkers'
    // languages, the first spell checker's first. The options holder calls this while
    // it loads.
    void LoadHistory(TSettingsStorage& storage);
    // Writes "A" (the most recent), "B", ... and "Count" to "LangHistory". The options
    // holder calls this while it saves.
    void SaveHistory(TSettingsStorage& storage) const;

private:
    std::vector<TLanguageName> m_languages;
    std::vector<int32_t> m_history;
};

// The one language manager, made and filled with the languages on first use
// (defined with the other shared objects).
TLangManager& GetLangManager();

// The index of the first row among entries 0..lastIndex with that language and a
// positive count; -1 when none.
int32_t FindLanguageEntry(std::span<const TLanguageCount> entries, int32_t lastIndex,
                          int32_t langId);
