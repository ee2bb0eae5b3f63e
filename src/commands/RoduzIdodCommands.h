#pragma once

#include "commands/PreferencesDialogServices.h"
#include "foundation/ServiceTable.h"

#include <cstdint>
#include <string>
#include <vector>

// What the Roduz Idod commands need of the spell checker of one language: its Roduz Idod
// word list, each entry with its use count, and its word check.
class TRoduzIdodSpellchecker
{
public:
    virtual ~TRoduzIdodSpellchecker() = default;
    // The list is read in the background; it is complete once this returns.
    virtual void WaitForRoduzIdodLoad() {}
    virtual std::vector<TStringListEntry>& RoduzIdodList() = 0;
    // The list is saved with the spell checker's data when it changed.
    virtual void MarkRoduzIdodListChanged() = 0;
    // Whether the word is spelt right; when it is not, the suggestions, best first.
    virtual bool CheckWord(const std::u16string& word,
                           std::vector<std::u16string>& suggestions) = 0;
};

// The spell checkers by language.
// Stand-in until the spell checkers keep Roduz Idod lists: no language has one.
class TSpellcheckerServices
{
public:
    virtual ~TSpellcheckerServices() = default;
    // The language's spell checker, initialised; nullptr when there is none.
    virtual TRoduzIdodSpellchecker* FindSpellchecker(int32_t /*language*/) { return nullptr; }
};

inline TSpellcheckerServices& GetSpellcheckerServices()
{
    return ServiceTable<TSpellcheckerServices>();
}

// nullptr puts back the stand-in.
inline void SetSpellcheckerServices(TSpellcheckerServices* services)
{
    SetServiceTable(services);
}

// Adds a text to the spell checker's Roduz Idod list under the language's case rules. A
// text the list holds in some capitalisation raises that entry's use count and takes its
// place only when it has fewer capitals; a new text keeps its capitals only when the
// spell checker does not know its lower-case form and does not suggest it capitalised
// otherwise.
void AddToRoduzIdodList(TRoduzIdodSpellchecker& checker, const std::u16string& text,
                        int32_t language);
