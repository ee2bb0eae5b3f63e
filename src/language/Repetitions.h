#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TDoc;
class TOverusedWords_LangData;

// Stepping through the main text to the next or previous word repeated too soon (or
// phrase, the repeated words grown to the longest run both places share) and to the next
// or previous overlong sentence. The Overused Words window's buttons and the browse
// objects "Repetition" and "Overlong sentence" both run StepToRepetition and
// StepToOverlongSentence.

enum class TSearchDirection : uint8_t
{
    Previous,
    Next,
};

// The settings of a repetition search: a word is compared with the Distance words after
// it; Flags are TOverusedWordsOptions bits (owReportInflected, owReportHomophones).
struct TRepetitionSettings
{
    int32_t Distance { 15 };
    uint8_t Flags { 0 };
};

// A repetition: the first occurrence and the second, each within one paragraph, and the
// language whose data matched them.
struct TRepetition
{
    TTextRange First;
    TTextRange Second;
    int32_t Language { 0 };
};

// An overlong sentence, within one paragraph, and its word count.
struct TOverlongSentence
{
    TTextRange Range;
    int32_t Words { 0 };
};

// Whether a step that finds nothing says so: browse steps stay quiet.
enum class TNotFoundMessage : uint8_t
{
    Shown,
    Suppressed,
};
// The messages shown when a step finds nothing.
inline constexpr char NoRepetitionsMessage[] = "No word repetitions.";
inline constexpr char NoOverlongSentencesMessage[] = "No overlong sentences.";

// Whether w2 repeats w1: equal ignoring case, or, as the flags allow, forms of one word
// or words that sound alike.
bool IsRepetitionOf(std::string_view w1, std::string_view w2, const TOverusedWords_LangData& data,
                    uint8_t flags);
// Whether the pair "w1,w2" or "w2,w1" is among the language's ignore pairs.
bool IsIgnoredPair(std::string_view w1, std::string_view w2, const TOverusedWords_LangData& data);
// Whether the text is made only of the digits 0 to 9 (false for empty text).
bool IsAllDigits(std::string_view text);

// The next (or previous) repetition from the given position, the main text's end (or
// start) being the limit; none when there is none.
std::optional<TRepetition> FindRepetition(TDoc& doc, const TTextPosition& from,
                                          TSearchDirection direction,
                                          const TRepetitionSettings& settings);
// Where a step from the caret starts: going back from a repetition still shown, its first
// occurrence's start; else the caret, moved past the word it stands in going forwards
// (unless it stands at that word's start) and to that word's start going backwards.
TTextPosition RepetitionSearchStart(TDoc& doc, TSearchDirection direction);
// Selects the two occurrences, brings both into view and leaves the caret at the first
// one's end; the repetition counts as shown until the selection changes.
void ShowRepetition(TDoc& doc, const TRepetition& repetition);
// The repetition last shown in the document, while its selection is still the two
// occurrences; none otherwise.
std::optional<TRepetition> ShownRepetition(const TDoc& doc);
// Adds the texts of the shown repetition's occurrences as an ignore pair of its language
// and clears the selection. False when no repetition is shown.
bool IgnoreShownRepetition(TDoc& doc);
// Finds and shows the next (or previous) repetition with the settings of the options;
// false when none was found, after the information message when it is to be shown.
bool StepToRepetition(TDoc& doc, TSearchDirection direction, TNotFoundMessage message);

// The words of a range within one paragraph as the document statistics count them.
int32_t CountSentenceWords(TDoc& doc, const TTextRange& range);
// The next (or previous) sentence of at least minWords words, starting from the sentence
// at the selection's start (or the caret).
std::optional<TOverlongSentence> FindOverlongSentence(TDoc& doc, TSearchDirection direction,
                                                      int32_t minWords);
// Selects the sentence, brings it into view with the caret at its start and shows its word
// count in the status bar.
void ShowOverlongSentence(TDoc& doc, const TOverlongSentence& sentence);
// Finds and shows the next (or previous) overlong sentence with the size of the options;
// false when none was found, after the information message when it is to be shown.
bool StepToOverlongSentence(TDoc& doc, TSearchDirection direction, TNotFoundMessage message);
