#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TAutocorrectLangOptions;

// The rules of the AutoCorrect confirmation window and the AutoCorrect dialogs, without
// their windows.

// --- The confirmation window --------------------------------------------------------------

// The blink of the change a question is about: the document shows the change for six ticks
// and the text before it for one, by undoing and redoing its last step.
class TAutocorrectBlink
{
public:
    static constexpr int32_t TickMilliseconds = 200;

    enum class TStep : uint8_t
    {
        None,
        Undo,
        Redo,
    };

    // A new question: the change is shown, the count starts again.
    void Start();
    // The next tick, and what the document must do for it.
    TStep Tick();
    // The question ends: what leaves the change applied.
    TStep Finish();
    // The text before the change is shown.
    bool Undone() const { return m_undone; }

private:
    static constexpr int32_t Period = 7;
    static constexpr int32_t HiddenTick = 6;

    int32_t m_counter { 0 };
    bool m_undone { false };
};

// --- The options dialog -------------------------------------------------------------------

// The bits of the AutoCorrect option word the options dialog shows; the others it keeps.
inline constexpr uint16_t AutocorrectDialogBits = 0x17FF;

// The option word with the dialog's bits taken from shown.
uint16_t WithDialogBits(uint16_t word, uint16_t shown);

// Whether every character of the text has a place in the code page (an 8-bit key could
// not hold the others).
bool FitsCodePage(std::u16string_view text, int32_t codePage);

// How the list of pairs shows a replacement: "^s^" (a no-break space) as the degree sign,
// and the part after "^^" raised as a superscript.
struct TReplacementView
{
    std::u16string Normal;
    std::u16string Raised;
};
TReplacementView ViewOfReplacement(std::u16string_view with);

// The replacement pairs of a language as the options dialog edits them: keys typed and
// shown as Unicode, the list held by the language's options.
class TAutocorrectPairs
{
public:
    // The longest text to replace the dialog lets the user type.
    static constexpr int32_t MaxKeyLength = 32;

    explicit TAutocorrectPairs(TAutocorrectLangOptions& options);

    int32_t Count() const;
    std::u16string Key(int32_t index) const;
    // With its markup ("^s^", "^^").
    std::u16string Replacement(int32_t index) const;

    // The pair whose key equals the text, the one spelt exactly so first, ignoring case
    // else; -1 for none.
    int32_t Find(std::u16string_view key) const;
    // Add needs a key no pair has; Replace a key a pair has and a pair that is not in the
    // list already as it stands.
    bool CanAdd(std::u16string_view key) const;
    bool CanReplace(std::u16string_view key, std::u16string_view with) const;
    // Both return the index of the new pair.
    int32_t Add(std::u16string_view key, std::u16string_view with);
    int32_t Replace(std::u16string_view key, std::u16string_view with);
    // Deletes the pair; the index to select next (the same place, or the last pair), -1
    // when the list is empty.
    int32_t Delete(int32_t index);

    // The pair the list shows while the replacement is typed with no key: among those
    // whose replacement and the text agree over the shorter of the two, the one agreeing
    // longest, the first of equals; -1 for none.
    int32_t MatchByReplacement(std::u16string_view with) const;
    // The first pair whose key starts with the text, with case, else ignoring case; -1.
    int32_t MatchByKey(std::u16string_view key) const;

    // A pair file: one pair a line as key, TAB, replacement, UTF-8. Loading replaces the
    // whole list; lines without a TAB or without a key are dropped, and of lines with one
    // key only the first in the list's order stays. Returns the number of pairs.
    int32_t Load(std::string_view bytes);
    // Lines joined by CR LF, no byte-order mark.
    std::string FileText() const;
    // The program's own pairs of the language take the place of the list.
    void RestoreDefault();

private:
    std::string EntryOf(std::u16string_view key, std::u16string_view with) const;
    std::string KeyBytes(std::u16string_view key) const;
    std::u16string Shown(std::string_view bytes) const;
    // Takes the entry in at its sorted place; its index.
    int32_t Insert(const std::string& entry);

    TAutocorrectLangOptions& m_options;
    int32_t m_codePage { 0 };
};

// --- The list editors the options dialog opens --------------------------------------------

// A word after which no sentence capital is forced: at least two characters, ending in
// ".", "!" or "?", and no separator but "-" and "." before its last character.
bool IsCapitalizationExceptionEntry(std::u16string_view text, int32_t codePage);
// A file-name extension is typed without its dot.
bool IsFileExtensionEntry(std::u16string_view text);
// The extensions as the file-name test looks them up: lower case, sorted, once each.
std::vector<std::string> FileExtensionsFromList(const std::vector<std::u16string>& items);

// --- Smart Space Management ---------------------------------------------------------------

// The characters a set leaves out, as the dialog's edit shows them: separated by single
// spaces, the stored dash codes 14 and 15 shown as the dashes.
std::u16string SpacingEditText(const std::array<bool, 256>& set, int32_t codePage);
// Back from the edit: a separator sign is in the set exactly when the text does not hold
// it. The positions up to the space, but for the dashes, stay as they are.
void ApplySpacingEditText(std::u16string_view text, int32_t codePage, std::array<bool, 256>& set);
// The character picked in the symbol chooser joins the edit's text, after a space, unless
// it is a control character or there already; the position it stands at, or -1 when it
// did not join.
int32_t AppendSpacingChar(std::u16string& text, char16_t c);

// --- The language's own switches ---------------------------------------------------------

// Bit i of the flags becomes checks[i]; the other bits stay.
uint32_t WithLanguageFlags(uint32_t flags, const std::vector<bool>& checks);
