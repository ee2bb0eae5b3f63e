#pragma once

#include "language/Thesaurus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MyThes;

// The folder of the installed thesauri: "th_<language>_<region>_v2.idx" with its ".dat".
inline constexpr const char* SystemThesaurusFolder = "/usr/share/mythes/";

// One thesaurus (an index and data file pair) opened with libmythes. The files keep their
// words in the character set their first line names; words travel in that set.
class TMythesThesaurus
{
public:
    // nullptr when a file is missing, unreadable or empty, or its character set unknown.
    static std::unique_ptr<TMythesThesaurus> Open(const std::string& indexPath,
                                                  const std::string& dataPath);
    ~TMythesThesaurus();
    TMythesThesaurus(const TMythesThesaurus&) = delete;
    TMythesThesaurus& operator=(const TMythesThesaurus&) = delete;

    const std::string& Charset() const { return m_charset; }
    // The meanings of the word as written, else of its lower-case form (the thesauri list
    // their words in lower case). None for a word the thesaurus lacks or its character set
    // cannot hold. Meanings and synonyms the character set cannot decode are left out.
    std::vector<TThesaurusMeaning> Lookup(std::u16string_view word, int32_t language) const;

private:
    TMythesThesaurus(std::unique_ptr<MyThes> engine, std::string charset);
    std::vector<TThesaurusMeaning> LookupExact(std::u16string_view word) const;

    std::unique_ptr<MyThes> m_engine;
    std::string m_charset;
};

// An installed thesaurus and the language its file name gives.
struct TThesaurusFiles
{
    int32_t Language { 0 };
    std::string IndexPath;
    std::string DataPath;
};

// The thesauri of the folder whose names give a known language ("th_en_US_v2.idx",
// "th_de_DE.idx") and that have their data file beside them, by file name.
std::vector<TThesaurusFiles> ListThesauri(const std::string& folder);

// The thesaurus for text of the language: the language's own, else one of a variety of
// it; English for text of no particular language or of several. nullopt when none is
// installed.
std::optional<TThesaurusFiles> ChooseThesaurus(const std::vector<TThesaurusFiles>& thesauri,
                                               int32_t language);

// The word of a synonym without the note that may follow it: "glad (related term)" gives
// "glad".
std::u16string WithoutThesaurusNote(std::u16string_view text);

// The thesaurus provider over the installed thesauri: looks the word up in the thesaurus
// of its language and shows the meanings in the thesaurus window.
class TMythesThesaurusProvider final : public TThesaurusProvider
{
public:
    // Lists the folder's thesauri now; each is opened when first asked for.
    explicit TMythesThesaurusProvider(const std::string& folder = SystemThesaurusFolder);
    ~TMythesThesaurusProvider() override;

    bool HasAnyThesaurus() const override { return !m_thesauri.empty(); }

    bool HasThesaurus(int32_t language) override;
    bool ShowModalWordWeb(const std::u16string& word, int32_t language, std::u16string& result,
                          bool& found) override;

    // The opened thesaurus for the language; nullptr when none is installed or it cannot be
    // opened (it is then no longer offered).
    const TMythesThesaurus* ThesaurusFor(int32_t language);

private:
    std::vector<TThesaurusFiles> m_thesauri;
    // By index path; nullptr for one that failed to open.
    std::map<std::string, std::unique_ptr<TMythesThesaurus>> m_opened;
};
