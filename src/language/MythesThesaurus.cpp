/*
 * Finds the installed thesauri by file name, opens each with libmythes only when it is first asked
 * for, and turns its lookups into meanings with a description and synonyms. ListThesauri scans a
 * folder and keeps each index whose name yields a language and whose data file sits beside it.
 * ChooseThesaurus picks an exact language match, else one with the same primary language. The
 * provider keeps opened thesauri by index path, and a failed open is kept too, as nullptr. A
 * lookup converts the word into the thesaurus's character set, queries the engine and converts the
 * results back.
 */
#include "language/MythesThesaurus.h"

#include "foundation/LanguageCodes.h"
#include "foundation/LongArrays.h"
#include "platform/CodePageConverter.h"
#include "platform/Files.h"
#include "platform/Locale.h"

#include <algorithm>
#include <cstdio> // mythes.hxx uses FILE without including it
#include <filesystem>

#include <mythes.hxx>

namespace {

// Masks a language id to its primary-language part, so ChooseThesaurus can match regional
// varieties of one language.
constexpr int32_t ThesaurusPrimaryLanguageMask = 0x3FF;
constexpr int32_t ThesaurusFallbackLanguage = 0x409;

// The language of a thesaurus file name: "th_en_US_v2.idx" gives English (United States).
int32_t ThesaurusFileLanguage(std::string_view name)
{
    constexpr std::string_view prefix = "th_";
    constexpr std::string_view extension = ".idx";
    constexpr std::string_view version = "_v2";
    if (!name.starts_with(prefix) || !name.ends_with(extension))
        return 0;
    // Strips the prefix and extension, then the optional version: "th_en_US_v2.idx" becomes
    // "en_US_v2" and then "en_US", and "th_de_DE.idx" becomes "de_DE".
    name = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
    if (name.ends_with(version))
        name.remove_suffix(version.size());
    // Only ASCII letters and underscores may remain, so "th_en_US_v3.idx" leaves "en_US_v3" and
    // gives 0 for its digit.
    if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_") !=
                            std::string_view::npos)
        return 0;
    std::string tag(name);
    std::ranges::replace(tag, '_', '-');
    // A 0 here makes ListThesauri skip the file.
    return LanguageTagToLangId(tag);
}

} // namespace

std::unique_ptr<TMythesThesaurus> TMythesThesaurus::Open(const std::string& indexPath,
                                                         const std::string& dataPath)
{
    // Both files are checked before the engine is built, so a missing or empty file gives nullptr
    // without reaching MyThes.
    if (!IsReadableNonEmptyFile(indexPath) || !IsReadableNonEmptyFile(dataPath))
        return nullptr;
    auto engine = std::make_unique<MyThes>(indexPath.c_str(), dataPath.c_str());
    // The engine may report no encoding; an empty name then goes to the conversion probe below.
    const char* charset = engine->get_th_encoding();
    std::string name = charset ? charset : "";
    // Words must reach the thesaurus in its character set.
    if (!WideToCharset(name, u"a"))
        return nullptr;
    // Uses new because the constructor is private and make_unique cannot reach it.
    return std::unique_ptr<TMythesThesaurus>(new TMythesThesaurus(std::move(engine), std::move(name)));
}

TMythesThesaurus::TMythesThesaurus(std::unique_ptr<MyThes> engine, std::string charset)
    : m_engine(std::move(engine)), m_charset(std::move(charset))
{
}

TMythesThesaurus::~TMythesThesaurus() = default;

std::vector<TThesaurusMeaning> TMythesThesaurus::Lookup(std::u16string_view word,
                                                        int32_t language) const
{
    // The exact form is tried first. The lower-case form is tried only when that finds nothing and
    // lowering changes the word, so "Happy" retries as "happy" but "happy" is not looked up twice.
    std::vector<TThesaurusMeaning> meanings = LookupExact(word);
    if (meanings.empty()) {
        const std::u16string lower = ToLowerLocale(word, language);
        if (lower != word)
            meanings = LookupExact(lower);
    }
    return meanings;
}

std::vector<TThesaurusMeaning> TMythesThesaurus::LookupExact(std::u16string_view word) const
{
    std::vector<TThesaurusMeaning> meanings;
    const std::optional<std::string> bytes = WideToCharset(m_charset, word);
    // The word must convert, be non-empty, hold no NUL and stay shorter than MAX_WD_LEN bytes;
    // otherwise it gets no meanings.
    if (!bytes || bytes->empty() || bytes->find('\0') != std::string::npos ||
        bytes->size() >= MAX_WD_LEN)
        return meanings;
    mentry* entries = nullptr;
    const int count = m_engine->Lookup(bytes->data(), static_cast<int>(bytes->size()), &entries);
    // Checking entries as well guards against a positive count with no array.
    for (int i = 0; i < count && entries; ++i) {
        const mentry& entry = entries[i];
        TThesaurusMeaning meaning;
        if (entry.defn) {
            if (std::optional<std::u16string> text = CharsetToWide(m_charset, entry.defn))
                meaning.Description = WithoutThesaurusNote(*text);
        }
        for (int j = 0; j < entry.count && entry.psyns; ++j) {
            if (!entry.psyns[j])
                continue;
            std::optional<std::u16string> synonym = CharsetToWide(m_charset, entry.psyns[j]);
            if (synonym && !synonym->empty())
                meaning.Synonyms.push_back(std::move(*synonym));
        }
        // An entry whose definition and synonyms all failed to decode or were empty is dropped.
        if (!meaning.Description.empty() || !meaning.Synonyms.empty())
            meanings.push_back(std::move(meaning));
    }
    // The entries are released through the engine, and only when it reported some.
    if (count > 0)
        m_engine->CleanUpAfterLookup(&entries, count);
    return meanings;
}

std::vector<TThesaurusFiles> ListThesauri(const std::string& folder)
{
    std::vector<TThesaurusFiles> thesauri;
    std::error_code error;
    // The error-code form turns a missing or unreadable folder into an empty list instead of an
    // exception.
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return thesauri;
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const int32_t language = ThesaurusFileLanguage(name);
        if (language == 0)
            continue;
        std::filesystem::path data = entry.path();
        data.replace_extension(".dat");
        // The index entry and its derived ".dat" path must both be regular files, so a directory
        // named like an index is skipped.
        if (!std::filesystem::is_regular_file(entry.path(), error) ||
            !std::filesystem::is_regular_file(data, error))
            continue;
        thesauri.push_back({ language, entry.path().string(), data.string() });
    }
    // Sorting by index path fixes the order whatever the directory iteration gives.
    // ChooseThesaurus's variety fallback takes the first match, so with th_en_GB and th_en_US
    // installed, another English variety gets th_en_GB.
    std::ranges::sort(thesauri, {}, &TThesaurusFiles::IndexPath);
    return thesauri;
}

std::optional<TThesaurusFiles> ChooseThesaurus(const std::vector<TThesaurusFiles>& thesauri,
                                               int32_t language)
{
    // Text of no particular language, or of several, is looked up in English.
    if (language == NotSet || (language & ThesaurusPrimaryLanguageMask) == 0)
        language = ThesaurusFallbackLanguage;
    const auto exact = std::ranges::find(thesauri, language, &TThesaurusFiles::Language);
    if (exact != thesauri.end())
        return *exact;
    const auto variety = std::ranges::find_if(thesauri, [language](const TThesaurusFiles& files) {
        return (files.Language & ThesaurusPrimaryLanguageMask) == (language & ThesaurusPrimaryLanguageMask);
    });
    if (variety != thesauri.end())
        return *variety;
    return std::nullopt;
}

std::u16string WithoutThesaurusNote(std::u16string_view text)
{
    // A note stands in parentheses after the word and a blank.
    if (text.ends_with(u')')) {
        // A space-parenthesis at position 0 is not cut, so a text that is only a note keeps it.
        const size_t open = text.rfind(u" (");
        if (open != std::u16string_view::npos && open > 0)
            text = text.substr(0, open);
    }
    // Trailing blanks go whether or not a note was removed.
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return std::u16string(text);
}

TMythesThesaurusProvider::TMythesThesaurusProvider(const std::string& folder)
    : m_thesauri(ListThesauri(folder))
{
}

TMythesThesaurusProvider::~TMythesThesaurusProvider() = default;

bool TMythesThesaurusProvider::HasThesaurus(int32_t language)
{
    // Opened now, so that a thesaurus that cannot be read greys the command rather than
    // failing when the user runs it.
    return ThesaurusFor(language) != nullptr;
}

const TMythesThesaurus* TMythesThesaurusProvider::ThesaurusFor(int32_t language)
{
    const std::optional<TThesaurusFiles> files = ChooseThesaurus(m_thesauri, language);
    if (!files)
        return nullptr;
    // Failed opens are stored as nullptr, so a broken thesaurus is tried once per provider, and
    // HasThesaurus then answers false for it.
    auto opened = m_opened.find(files->IndexPath);
    if (opened == m_opened.end())
        opened = m_opened
                     .emplace(files->IndexPath, TMythesThesaurus::Open(files->IndexPath, files->DataPath))
                     .first;
    return opened->second.get();
}

bool TMythesThesaurusProvider::ShowModalWordWeb(const std::u16string& word, int32_t language,
                                                std::u16string& result, bool& found)
{
    // Cleared first, so every early return leaves found false.
    found = false;
    const TMythesThesaurus* thesaurus = ThesaurusFor(language);
    TThesaurusWindowServices& window = GetThesaurusWindowServices();
    // False means nothing could be shown. True means the window ran, and found then tells whether
    // it returned a replacement.
    if (!thesaurus || !window.HasThesaurusWindow())
        return false;
    // NotSet reaches the lower-casing as 0.
    const std::vector<TThesaurusMeaning> meanings =
        thesaurus->Lookup(word, language == NotSet ? 0 : language);
    std::u16string replacement;
    found = window.ShowThesaurusWindow(word, meanings, replacement);
    // The replacement is cut to MaxResultLength characters; result is left untouched when nothing
    // was chosen.
    if (found)
        result = replacement.substr(0, MaxResultLength);
    return true;
}
