#pragma once

#include "foundation/ServiceTable.h"

#include <cstdint>
#include <string>
#include <vector>

// The thesaurus lies outside the program: an optional provider, installed when one is
// available, looks words up in its own modal window. Without one the thesaurus command
// is disabled.
class TThesaurusProvider
{
public:
    // The longest result the provider may hand back, in UTF-16 units.
    static constexpr size_t MaxResultLength = 255;

    virtual ~TThesaurusProvider() = default;
    // Whether the provider has a thesaurus for any language at all.
    virtual bool HasAnyThesaurus() const { return true; }
    // Whether the provider has a thesaurus for text of the language (a Windows language
    // identifier; NotSet for text of several languages).
    virtual bool HasThesaurus(int32_t /*language*/) { return true; }
    // Shows the provider's window for the word of the language and waits for it. Returns
    // false when the window could not run; otherwise found tells whether the user chose a
    // word, and result holds it (possibly padded with blanks or cut by a zero).
    virtual bool ShowModalWordWeb(const std::u16string& word, int32_t language,
                                  std::u16string& result, bool& found) = 0;
};

// The installed provider, or nullptr. Not owned.
TThesaurusProvider* GetThesaurusProvider();
// nullptr takes the provider away.
void SetThesaurusProvider(TThesaurusProvider* provider);
bool IsThesaurusLoaded();

// Whether the thesaurus command waits for the provider's window.
bool IsThesaurusRunning();
void SetThesaurusRunning(bool running);

// One meaning of a looked-up word: its description ("(adj) glad") and the words that
// share it, each possibly followed by a note in parentheses ("content (related term)").
struct TThesaurusMeaning
{
    std::u16string Description;
    std::vector<std::u16string> Synonyms;

    bool operator==(const TThesaurusMeaning&) const = default;
};

// The thesaurus window, filled in by the user interface at start-up.
class TThesaurusWindowServices
{
public:
    virtual ~TThesaurusWindowServices() = default;

    virtual bool HasThesaurusWindow() const { return false; }
    // Shows the meanings of the word (none when the thesaurus does not know it) and lets
    // the user pick or type a replacement; true with the replacement when the user chose
    // to replace the word.
    virtual bool ShowThesaurusWindow(const std::u16string& /*word*/,
                                     const std::vector<TThesaurusMeaning>& /*meanings*/,
                                     std::u16string& /*replacement*/)
    {
        return false;
    }
};

inline TThesaurusWindowServices& GetThesaurusWindowServices()
{
    return ServiceTable<TThesaurusWindowServices>();
}

// nullptr puts back the absent window.
inline void SetThesaurusWindowServices(TThesaurusWindowServices* services)
{
    SetServiceTable(services);
}
