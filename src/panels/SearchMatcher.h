#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <memory>

class TDoc;
class TSearchPatterns;
struct TFindFormat;

// Bits of the search options (the window's option bits, stored as "FindTextFlags").
enum TSearchOption : uint8_t
{
    soExactMatch = 1,
    soWholeWords = 2,
    soBackward = 4,
    soWildcards = 8,
};

// How a running search lets the user in: at most once per interval the matcher calls
// ProcessPendingMessages (the program runs its message step there, so that Esc is seen
// and windows repaint), and stops as soon as CancelRequested says so. Tests fake it.
class TSearchProgress
{
public:
    virtual ~TSearchProgress() = default;
    // Milliseconds between two calls of ProcessPendingMessages; 0 asks at every check.
    virtual int64_t Interval() const { return 1000; }
    virtual void ProcessPendingMessages() = 0;
    // The user pressed Esc.
    virtual bool CancelRequested() const = 0;
    // Progress of a long search: the position of the bar (paragraphs searched).
    virtual void SetPosition(int32_t /*position*/) {}
};

// The result of one search step: the found part (without context parts).
struct TSearchResult
{
    bool Found { false };
    TTextPosition Start { 0, 0 };
    TTextPosition End { 0, 0 };
};

// Finds occurrences of the compiled find pattern in a document: from a start position,
// in the direction of the options, within the document's search scope (its TSearchState),
// under the format conditions of the find format. The pattern's tokens hold the working
// state, so one matcher runs at a time per pattern.
class TSearchMatcher
{
public:
    TSearchMatcher(TDoc& doc, TSearchPatterns& patterns, uint8_t options,
                   const TFindFormat& findFormat, TSearchProgress* progress);
    ~TSearchMatcher();
    TSearchMatcher(const TSearchMatcher&) = delete;
    TSearchMatcher& operator=(const TSearchMatcher&) = delete;

    // Tries successive start positions from start in the search direction until a match
    // lies in the scope; its found part goes to result and the whole match to the
    // document's last match. limit is where the user's search began (a backward match
    // ends before it). With showProgress the progress position is reported, counted
    // from progressBase. False when nothing was found or the user cancelled.
    bool SearchFrom(const TTextPosition& start, const TTextPosition& limit, TSearchResult& result,
                    int32_t progressBase, bool showProgress);

    // Whether the position lies in a range of the scope fragment, both ends included;
    // always true for a whole-body scope.
    bool IsInSearchScope(const TTextPosition& position) const;

    // The user cancelled during the last step.
    bool Cancelled() const;

private:
    class TImpl;
    std::unique_ptr<TImpl> m_impl;
};
