#pragma once

#include "model/TextPosition.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TFindFormat;

// The pattern language of the "Find what" and "Replace with" texts: plain text in which
// a caret introduces special characters, and with wildcards on, repetition, character
// sets, groups, back references, anchors and a context split. A text compiles into a
// tree of tokens that the matcher walks over the document and the replace routine walks
// to build the new text.

// The codes a pattern compares. Below 22 they are the per-position codes of the document
// text (TPar's code array), used unchanged; the rest exist only in patterns.
namespace SearchCode
{
inline constexpr uint16_t ParagraphMark = 2;
inline constexpr uint16_t SectionBreak = 3;
inline constexpr uint16_t ColumnBreak = 6;
inline constexpr uint16_t LineBreak = 7;
inline constexpr uint16_t PageBreak = 8;
inline constexpr uint16_t Tab = 9;
inline constexpr uint16_t Picture = 10;
inline constexpr uint16_t NonbreakingSpace = 12;
inline constexpr uint16_t NonbreakingHyphen = 13;
inline constexpr uint16_t LongDash = 14;
inline constexpr uint16_t ShortDash = 15;
inline constexpr uint16_t OptionalHyphen = 16;
inline constexpr uint16_t NoteNumber = 17;
inline constexpr uint16_t EnSpace = 19;
inline constexpr uint16_t EmSpace = 20;
inline constexpr uint16_t QuarterEmSpace = 21;
inline constexpr uint16_t AnyCharacter = 22;
inline constexpr uint16_t AnyDigit = 23;
inline constexpr uint16_t AnyLetter = 24;
inline constexpr uint16_t AnyUpperCase = 25;
inline constexpr uint16_t AnyLowerCase = 26;
inline constexpr uint16_t WhiteSpace = 27;
inline constexpr uint16_t FootnoteMark = 28;
inline constexpr uint16_t EndnoteMark = 29;
inline constexpr uint16_t FoundText = 30;
inline constexpr uint16_t ClipboardContents = 31;
inline constexpr uint16_t Caret = 94;
} // namespace SearchCode

// Where a caret escape may stand.
enum class TEscapeUse : uint8_t
{
    Both,
    Find,
    Replace,
};

// One caret escape: "^" and the letter (compared with case) stand for the code.
struct TSpecialEscape
{
    char16_t Letter;
    uint16_t Code;
    TEscapeUse Use;
    const char* MenuCaption; // the "Add special symbol" menu item
};

// The caret escapes in the order of the "Add special symbol" menus.
inline constexpr std::array<TSpecialEscape, 23> SpecialEscapes { {
    { u'p', SearchCode::ParagraphMark, TEscapeUse::Both, "&Paragraph End Mark" },
    { u'l', SearchCode::LineBreak, TEscapeUse::Both, "&Line Break" },
    { u'n', SearchCode::ColumnBreak, TEscapeUse::Both, "Col&umn Break" },
    { u'm', SearchCode::PageBreak, TEscapeUse::Both, "P&age Break" },
    { u'b', SearchCode::SectionBreak, TEscapeUse::Find, "Section &Break" },
    { u't', SearchCode::Tab, TEscapeUse::Both, "&Tab" },
    { u'g', SearchCode::Picture, TEscapeUse::Find, "Pi&cture" },
    { u'f', SearchCode::FootnoteMark, TEscapeUse::Find, "&Footnote Mark" },
    { u'e', SearchCode::EndnoteMark, TEscapeUse::Find, "Endnote Mar&k" },
    { u'w', SearchCode::WhiteSpace, TEscapeUse::Find, "&White Space" },
    { u's', SearchCode::NonbreakingSpace, TEscapeUse::Both, "Nonbreaking &Space" },
    { u'~', SearchCode::NonbreakingHyphen, TEscapeUse::Both, "Nonbreaking &Hyphen" },
    { u'-', SearchCode::OptionalHyphen, TEscapeUse::Both, "Optio&nal Hyphen" },
    { u'+', SearchCode::LongDash, TEscapeUse::Both, "Long &Dash" },
    { u'=', SearchCode::ShortDash, TEscapeUse::Both, "Sho&rt Dash" },
    { u'^', SearchCode::Caret, TEscapeUse::Both, "L&id Symbol" },
    { u'?', SearchCode::AnyCharacter, TEscapeUse::Find, "An&y Character" },
    { u'#', SearchCode::AnyDigit, TEscapeUse::Find, "Any Di&git" },
    { u'$', SearchCode::AnyLetter, TEscapeUse::Find, "Any L&etter" },
    { u'U', SearchCode::AnyUpperCase, TEscapeUse::Find, "Any Uppercase Letter" },
    { u'L', SearchCode::AnyLowerCase, TEscapeUse::Find, "Any Lowercase Letter" },
    { u'&', SearchCode::FoundText, TEscapeUse::Replace, "Find What Text" },
    { u'c', SearchCode::ClipboardContents, TEscapeUse::Replace, "Clipboard Contents" },
} };

// Whether the escape may stand in a find text (replace false) or a replacement.
constexpr bool EscapeAllowed(const TSpecialEscape& escape, bool replace)
{
    return escape.Use == TEscapeUse::Both ||
           escape.Use == (replace ? TEscapeUse::Replace : TEscapeUse::Find);
}

enum class TTokenKind : uint8_t
{
    Sequence,       // the root, or a parenthesised group
    Character,      // one code
    Set,            // one of the ranges
    NegatedSet,     // none of the ranges
    BackReference,  // the text a group (or the whole found text) matched
    WordStart,      // anchors: they take no position
    WordEnd,
    ParagraphStart,
};

enum class TPatternMode : uint8_t
{
    Find,
    Replace,
};

// One element of a compiled pattern. Besides what the compiler sets, it carries the
// matcher's working state for the current attempt and the replace routine's bookkeeping.
class TToken
{
public:
    static constexpr int32_t Unbounded = INT32_MAX; // max: no upper limit
    static constexpr int32_t NoSplit = INT32_MIN;   // the root has no such context split

    TToken() = default;
    explicit TToken(TTokenKind kind) : Kind(kind) {}
    TToken(const TToken&) = delete;
    TToken& operator=(const TToken&) = delete;

    // Prepares the token for a new attempt: optional tokens (min 0) start unvisited
    // (count -1), others at 0; no cap, not exhausted.
    void Reset();

    // Compiles text from the 1-based position (advanced past what was read) into this
    // token's children. depth is 0 at the top level and 1 inside a group. False on a
    // refusal, whose text (possibly empty) is left in the search patterns' last refusal.
    // Callers use TSearchPatterns::CompileFind and CompileReplace; this is the step those
    // and group reading share.
    bool Compile(std::u16string_view text, int32_t& position, int32_t depth, TPatternMode mode,
                 bool wildcards);

    TTokenKind Kind { TTokenKind::Sequence };
    int32_t Count { 0 }; // repetitions matched in the current attempt; -1 not visited yet
    int32_t Min { 1 };
    int32_t Max { 1 };
    bool Greedy { false };
    int32_t Cap { Unbounded }; // limit imposed while backtracking
    bool Exhausted { false };
    TTextPosition Start { 0, 0 }; // the current match, end exclusive
    TTextPosition End { 0, 0 };

    std::vector<std::unique_ptr<TToken>> Children; // sequences, in pattern order
    std::vector<TToken*> Groups; // the root: groups in the order their ")" was read

    uint16_t Code { 0 };  // Character: the code to match
    bool Exact { false }; // Character: from a caret escape, compared exactly always

    // Sets: first code in the low 16 bits, last in the high 16 bits; and whether each
    // element was written as a caret escape.
    std::vector<int32_t> Ranges;
    std::vector<bool> RangeExact;

    int32_t GroupIndex { -1 }; // BackReference: index into the find root's groups; -1 all

    // Set after a replacement is compiled: the replacement refers to this group (on the
    // root: it uses "^&").
    bool Referenced { false };
    // Replace bookkeeping: this piece of the found text has its new place.
    bool Placed { false };
    TTextPosition NewStart { 0, 0 };
    TTextPosition NewEnd { 0, 0 };

    // The root: tokens before the first and before the second top-level "|".
    int32_t FirstSplit { NoSplit };
    int32_t SecondSplit { NoSplit };

    // The matcher's saved copies for backtracking (its own to use).
    int32_t SavedCount { 0 };
    int32_t SavedCap { Unbounded };
    bool SavedExhausted { false };
    TTextPosition SavedStart { 0, 0 };
    TTextPosition SavedEnd { 0, 0 };
};

// The outcome of compiling a text: the refusal text is empty for refusals that have
// none (a pattern of anchors only, an empty group).
struct TCompileResult
{
    bool Ok { false };
    std::string Refusal; // UTF-8
};

// The two compiled patterns of the program and what a find compilation decides for the
// matcher. Made once; every compilation rebuilds its root in place.
class TSearchPatterns
{
public:
    // Compiles the find text into the find root. An empty text with a non-empty format
    // becomes a format-only pattern. wholeWords is the "&Whole words" option (it adds word
    // anchors only with wildcards off).
    TCompileResult CompileFind(std::u16string_view text, bool wildcards, bool wholeWords,
                               const TFindFormat& format);
    // Compiles the replacement into the replace root against the find root compiled last,
    // and marks the find tokens the replacement refers to (Referenced).
    TCompileResult CompileReplace(std::u16string_view text, bool wildcards);

    TToken FindRoot;
    TToken ReplaceRoot;
    // The find text was empty and a generated pattern searches by format only.
    bool FormatOnly { false };
    // Optional hyphens in the text are passed over (the find text holds no "^-").
    bool SkipOptionalHyphens { true };
    // The text of the last refusal; empty when none.
    std::string LastRefusal;
};

// The program's one pair of patterns.
TSearchPatterns& SearchPatterns();
