#pragma once

#include "language/AutocorrectLangOptions.h"

#include <cstdint>
#include <string>

class TSettingsStorage;

// The keeper of every primary language's AutoCorrect data: a language is loaded the
// first time anybody asks for it and kept until the program ends.
class TAutocorrectManager
{
public:
    // At start-up: makes sentence detection consult the languages' "don't capitalize
    // after" lists and the options' save write every loaded language.
    static void Create();
    // At shut-down: undoes what Create installed and frees every language.
    static void Destroy();

    // The options of the language's primary language (0x0409 and 0x0809 share one
    // object), loaded from the program's settings store on first use. Never fails: a
    // language without data gets empty lists and the common replacements.
    static TAutocorrectLangOptions& GetLangOptions(int32_t language);
    // The same, loading a language not yet loaded from the given store.
    static TAutocorrectLangOptions& GetLangOptions(int32_t language, TSettingsStorage& from);

    // Writes every loaded language into the store. When the options go into a new INI
    // file or the program is told to shut down ("sd"), every language stored in the
    // program's settings is loaded first, so that the target receives them all.
    static void SaveSettings(TSettingsStorage& store);
    // The same with the store to take the stored languages from, or nullptr for only the
    // loaded ones.
    static void SaveSettings(TSettingsStorage& store, TSettingsStorage* everyStoredFrom);

    // The number of languages loaded.
    static int32_t LanguageCount();

    // Makes the word be replaced by the replacement in the language.
    static void SetReplacePair(int32_t language, const std::u16string& word,
                               const std::u16string& replacement);
    // The replacement of exactly this word in the language; empty for none.
    static std::u16string ReplacementOf(int32_t language, const std::u16string& word);

    // --- The interactive pass -----------------------------------------------------------
    // A question of the current pass has been answered: from then on the pass shows its
    // progress in the confirmation window, where Cancel stays within reach.
    static bool Asked();
    static void SetAsked(bool asked);
    // Whether an interactive pass runs. Until it ends nothing but the confirmation window
    // may act: the command manager refuses every command and hot key, so that no undo,
    // save or second pass can slip in while the pass waits for an answer.
    static bool ConfirmationRunning();
    // The start of a pass: no question answered yet, and commands refused.
    static void BeginConfirmation();
    // The end of a pass, also a cancelled one: every loaded language forgets the answers
    // given for its replacements, and commands run again.
    static void EndConfirmation();
};

// Whether the word, with its trailing marks ("Dr."), is one after which a sentence goes
// on: an entry of the "don't capitalize after" list of the word's language.
bool IsCapitalizationException(int32_t language, std::u16string_view word);
