#pragma once

#include "model/ParWordLists.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TDoc;

// Every word and phrase of a document's main text, footnotes and endnotes with where it
// occurs, and the list the frequency page shows made from it.

// Told how far a long pass has come (0 to FrequencyPassEnd) every fifty steps; it lets
// the user's events through and answers false when the user cancelled.
using TFrequencyPassStep = std::function<bool(int32_t progress)>;
inline constexpr int32_t FrequencyPassEnd = 410;

// One distinct word or phrase: its occurrences in document order.
struct TWordFrequencyEntry
{
    std::string Text; // the first of its written forms in sorted order
    std::vector<TParWordRecord> Occurrences;
    bool Unwanted { false };

    int32_t Count() const { return static_cast<int32_t>(Occurrences.size()); }
    bool Phrase() const { return !Occurrences.empty() && Occurrences.front().Phrase != 0; }
    bool Number() const { return !Occurrences.empty() && Occurrences.front().Number != 0; }
};

// The frequency data of one document state, computed once and reused until the text
// changes.
class TWordFrequencies
{
public:
    enum class TResult
    {
        Computed,
        Reused,    // nothing changed since the last complete computation
        Cancelled, // the data is gone; the next update starts again
    };

    // Brings the data up to date with the document. Phrases that occur once, English
    // phrases that begin or end with a function word, and phrases whose every occurrence
    // lies within a longer listed phrase that occurs at least as often are left out,
    // unless the user does not want them.
    TResult Update(TDoc& doc, const TFrequencyPassStep& step = {});
    // Forgets the data: the next update computes it again (the unwanted words changed).
    void Invalidate();

    bool Valid() const { return m_valid; }
    // Sorted by text, ignoring case.
    const std::vector<TWordFrequencyEntry>& Entries() const { return m_entries; }
    std::vector<TWordFrequencyEntry>& Entries() { return m_entries; }
    int32_t Language() const { return m_language; }

private:
    struct TStamp
    {
        int32_t Document { 0 };
        int32_t Undo { 0 };
        int32_t Redo { 0 };
        // Typing that grows the last undo step changes the text without a new step.
        int32_t Changes { 0 };
        bool operator==(const TStamp&) const = default;
    };
    static TStamp StampOf(const TDoc& doc);

    std::vector<TWordFrequencyEntry> m_entries;
    TStamp m_stamp;
    int32_t m_language { 0 };
    bool m_valid { false };
};

// The language most paragraphs of the main text, footnotes and endnotes begin in; at a tie
// the one whose last such paragraph stands earliest.
int32_t DominantLanguage(TDoc& doc);

// In English, a phrase that begins or ends with "a", "and", "or", "that", "the" or "to";
// one that begins with "to" and has three or more words ("to go home") does not count.
bool IsFunctionWordPhrase(std::string_view phrase, int32_t language);

// Document order of occurrences: by paragraph, then start, then end.
bool OccursBefore(const TParWordRecord& a, const TParWordRecord& b);
