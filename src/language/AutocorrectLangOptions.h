#pragma once

#include "language/LangStringList.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TSettingsStorage;

// One AutoCorrect replacement: the 8-bit text to replace, the stored replacement as it
// follows the TAB ("^_#U" and hexadecimal UTF-16) and that replacement decoded.
struct TReplaceText_Pair
{
    std::string What;
    std::string RawWith;
    std::u16string With;
};

// A language with switches of its own; flag bit i belongs to Captions[i].
struct TLangSpecificFlags
{
    int32_t Language { 0 };
    int32_t Count { 0 };
    std::array<const char*, 3> Captions {};
};
inline constexpr int32_t AutocorrectLangFlagsCount = 2;
extern const std::array<TLangSpecificFlags, AutocorrectLangFlagsCount> AutocorrectLangFlags;

// The French switch that joins "ae" and "oe" into one letter.
inline constexpr uint32_t FrenchLigatureFlag = 0x0001;

// Empty cells of the replacement index.
inline constexpr int32_t NoReplacementIndex = INT32_MIN;

// The prefix of a stored replacement.
inline constexpr std::string_view ReplacementPrefix = "^_#U";

// The AutoCorrect data of one primary language: exception lists, replacements, ordinals,
// quotation style, punctuation spacing and the language's own switches, loaded from the
// program's built-in lists merged with the user's settings.
class TAutocorrectLangOptions
{
public:
    // language: a primary language id (0..1023). The first form reads the program's
    // settings store.
    explicit TAutocorrectLangOptions(int32_t language);
    TAutocorrectLangOptions(int32_t language, TSettingsStorage& store);
    // A deep copy, for a dialog that edits the options and may give them back.
    TAutocorrectLangOptions(const TAutocorrectLangOptions& source) = default;
    TAutocorrectLangOptions& operator=(const TAutocorrectLangOptions&) = delete;
    // Takes every field of the source and rebuilds the replacement index.
    void Assign(const TAutocorrectLangOptions& source);

    // Writes the user's part of the data (what differs from the built-in lists) below
    // "Autocorrect\<id>" of the store.
    void SaveSettings(TSettingsStorage& store) const;

    // After every change of RplcTxt.
    void RebuildIndex();
    // The replacement entry whose key equals the text ignoring case, the one spelt
    // exactly so when there is one; -1 when none.
    int32_t FindReplacement(std::string_view what) const;
    TReplaceText_Pair GetReplacePair(int32_t index) const;
    // Adds the pair, or gives the pair of the same key the new replacement. with: 8-bit
    // text in the language's code page.
    void SetReplacePair(std::string_view what, std::string_view with);
    void SetReplacePair(std::string_view what, std::u16string_view with);
    // Puts the ordinals in match order: the longest number first.
    void SortOrdinals();

    int32_t CodePage() const;
    // The locale the lists collate in: the primary language with its default sublanguage.
    int32_t CollationLanguage() const { return Language | 0x400; }

    bool OrdinalsSorted { false };
    int32_t Language { 0 };
    TLangStringList CapSentEx;
    TLangStringList OtherEx;
    TLangStringList RplcTxt;
    std::array<int32_t, 256> FirstIndex {};
    std::array<int32_t, 256> LastIndex {};
    int32_t MaxKeyLength { 0 };
    // Answers for replacement keys during one interactive pass: 1 accept all, 2 reject all.
    TLangStringList SessionAnswers;
    bool ReplacementsChanged { false };
    // A new number for every rebuild of the index, unique in the program run: each
    // spellchecker of the language compares it with the one it last read, as the first of
    // them to look would otherwise clear ReplacementsChanged for all.
    uint32_t ReplacementsVersion { 0 };
    TLangStringList Ordinals;
    bool OrdinalsEditable { false };
    int32_t FlagsEntry { -1 };
    uint32_t Flags { 0 };
    bool AllowQuotes { true };
    uint8_t Quotes { 0 }; // 0 “…”, 1 «…», 2 „…“, 3 »…«
    // Characters that stand directly before a word (SepL) or after it (SepR) with no space
    // between; indexed by the stored code (the dashes at 14 and 15).
    std::array<bool, 256> SepL {};
    std::array<bool, 256> SepR {};
    bool TwoSentSpcs { true };
    bool NonbrSpcs { true };

private:
    void Load(TSettingsStorage& store);

    // The program's own entries, expanded and encoded as the lists hold them: a save
    // stores only how the user's lists differ from them.
    TLangStringList BuiltInCapSentEx;
    TLangStringList BuiltInOtherEx;
    TLangStringList BuiltInRplcTxt;
};

// "^_#U" and the hexadecimal UTF-16 of the replacement (the text after the TAB, or the
// whole line without one); a line already so encoded stays as it is.
std::string EncodeReplaceEntry(std::string_view line, int32_t codePage);

struct TSplitOrdinal
{
    bool Ok { false };
    std::string Number; // decimal digits
    bool Roman { false };
    std::string Suffix;
};
// Splits "21st" into 21 and "st"; with Roman numerals allowed "XIe" into 11 and "e".
TSplitOrdinal SplitOrdinal(std::string_view text, bool allowRoman);

struct TOrdinalSuffix
{
    int32_t Start { 0 };
    int32_t Length { 0 }; // 0: the word is no ordinal
};
// Where the ordinal suffix of the word lies (wordStart plus its offset in the word).
TOrdinalSuffix FindOrdinalSuffix(TAutocorrectLangOptions& options, std::string_view word,
                                 int32_t wordStart);

bool IsOpeningQuoteChar(const TAutocorrectLangOptions& options, uint8_t c);
bool IsClosingQuoteChar(const TAutocorrectLangOptions& options, uint8_t c);
bool IsOpeningDelimiter(const TAutocorrectLangOptions& options, uint8_t c);
bool IsClosingDelimiter(const TAutocorrectLangOptions& options, uint8_t c);
// The typographic mark of a quotation style (0..3) that replaces a straight quote.
uint8_t TypographicQuote(uint8_t style, bool isDouble, bool opening);

// The stored dash codes 14 and 15 as the characters 151 and 150; 0..32 as 0.
uint8_t SeparatorCodeToChar(uint8_t code);
uint8_t CharToSeparatorCode(uint8_t c);

// Joins "ae" and "oe" into "æ" and "œ" in the words of 8-bit text.
std::string ApplyLigatures(const TAutocorrectLangOptions& options, std::string_view text);
// Splits "œ", "æ", "Œ" and "Æ" into two letters; true when the word changed.
bool RemoveLigatures(const TAutocorrectLangOptions& options, std::string& word);

// The lines of a built-in text resource, read up to its first NUL; false, and no lines,
// when there is no such resource or it is empty.
bool LoadTextResourceLines(std::vector<std::string>& lines, std::string_view resourceName);
