#pragma once

#include "language/LanguageDialogServices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TSpellchecker;
class TSpellcheckManager;

// What adding a word with capitals to a user dictionary asks, and the forms it offers.

// The question for an 8-bit word of the language: none when the word is taken as it is
// (one character, no capital, or a part of mixed case such as "McDonald"). The forms are
// in the language's code page converted to UTF-16; the proposed choice is the upper form
// for a word without lower-case letters, else the capitalised one.
std::optional<TWordCaseQuestion> WordCaseQuestion(std::string_view word, int32_t langId);
// The word in lower case with its first letter, every letter after a hyphen and, in
// English, French and Italian, every letter after an apostrophe in upper case.
std::string CapitalizedForm(std::string_view word, int32_t langId);
// Asks through the language dialogs when the word needs it and puts the chosen form into
// word; false when the user cancelled. Without the question the word stays as written.
bool AskWordCase(std::string& word, int32_t langId);

// Makes sure the spellchecker has a user dictionary: when it has none, offers to make one
// ("My Dictionary N.tlx") and makes it on Yes. True when one exists afterwards.
bool EnsureUserDictionary(TSpellcheckManager& manager, TSpellchecker& spellchecker,
                          int32_t language);

// The user dictionary's name as lists show it: the file name without folder and extension.
std::string UserDictionaryDisplayName(const std::string& fileName);
