/*
 * Keeps one 256-entry table per character class, indexed by byte code, plus case-folding tables,
 * all in one shared state built on first use. Any query builds the tables from the user's default
 * language if nothing has built them yet. Spanish adds the two inverted marks to the word
 * separators and Set5. Separator overrides change WordSeparators and NonBlankSeparators together
 * and put back on destruction what they found.
 */
#include "foundation/CharClasses.h"

#include "platform/Locale.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Only the low ten bits, the primary language, are compared. So 0x040A and 0x0C0A both mask to 10
// and count as Spanish.
constexpr int32_t PrimaryLanguageMask = 0x3FF;
constexpr int32_t SpanishPrimaryLanguage = 10;

constexpr uint8_t InvertedExclamation = 161;
constexpr uint8_t InvertedQuestion = 191;

// A set as inclusive ranges of codes.
using TRanges = std::initializer_list<std::pair<int, int>>;

// Each list holds inclusive ranges that TableOf expands. WordSeparatorSet is also the base of
// NonBlankSeparators, which differs only by dropping the blank.
const TRanges WordSeparatorSet { { 2, 15 },    { 17, 17 },   { 19, 21 },   { 32, 37 },
                                 { 40, 47 },   { 58, 64 },   { 91, 95 },   { 123, 126 },
                                 { 128, 128 }, { 130, 130 }, { 132, 133 }, { 147, 148 },
                                 { 153, 153 }, { 169, 169 }, { 171, 171 }, { 174, 174 },
                                 { 187, 187 } };
const TRanges BreakMarkSet { { 2, 8 } };
const TRanges LineBreakPointSet { { 9, 9 }, { 14, 16 }, { 19, 21 }, { 32, 32 }, { 45, 45 } };
const TRanges SentenceEndSet { { 33, 33 }, { 46, 46 }, { 63, 63 } };
const TRanges BlankAndBreakSet { { 2, 9 }, { 12, 12 }, { 19, 21 }, { 32, 32 } };
const TRanges Set5 { { 2, 9 },     { 12, 13 },   { 19, 21 },   { 32, 32 },   { 35, 36 },
                     { 40, 40 },   { 42, 43 },   { 45, 45 },   { 47, 47 },   { 61, 61 },
                     { 64, 64 },   { 91, 91 },   { 94, 95 },   { 123, 123 }, { 126, 126 },
                     { 128, 128 }, { 132, 132 }, { 147, 147 }, { 171, 171 } };
const TRanges Set6 { { 2, 9 },     { 12, 13 },   { 17, 17 },   { 19, 21 },  { 32, 33 },
                     { 37, 37 },   { 41, 47 },   { 58, 59 },   { 63, 64 },  { 93, 95 },
                     { 125, 126 }, { 130, 130 }, { 148, 148 }, { 187, 187 } };
const TRanges Set7 { { 2, 9 },   { 12, 13 },   { 19, 21 },   { 32, 32 },   { 35, 35 },  { 40, 40 },
                     { 42, 43 }, { 45, 45 },   { 47, 47 },   { 61, 61 },   { 64, 64 },  { 91, 91 },
                     { 94, 95 }, { 123, 123 }, { 126, 126 }, { 132, 132 }, { 147, 147 } };
const TRanges Set8 { { 2, 9 },     { 12, 13 },   { 17, 17 },  { 19, 21 }, { 32, 32 },
                     { 41, 47 },   { 59, 59 },   { 61, 61 },  { 64, 64 }, { 93, 95 },
                     { 125, 126 }, { 130, 130 }, { 148, 148 } };
const TRanges DigitSet { { 48, 57 } };
// Set 10 is kept as its complement.
const TRanges Set10Complement { { 0, 31 },    { 92, 92 },   { 123, 123 },
                                { 125, 125 }, { 150, 151 }, { 160, 160 } };
const TRanges Set11 { { 34, 34 },   { 42, 42 },   { 47, 47 },   { 58, 58 },
                      { 60, 60 },   { 62, 63 },   { 91, 93 },   { 123, 125 },
                      { 132, 132 }, { 147, 148 }, { 171, 171 }, { 187, 187 } };

// Writes 1 at each listed code and 0 elsewhere, so { 2, 4 } sets entries 2, 3 and 4. Every range
// must lie within 0 to 255, because the index is used unchecked.
constexpr TByteTable TableOf(TRanges ranges)
{
    TByteTable table {};
    for (const auto& [first, last] : ranges)
        for (int code = first; code <= last; ++code)
            table[static_cast<size_t>(code)] = 1;
    return table;
}

// Scans the ranges directly. It needs no built state and is untouched by language or separator
// overrides.
constexpr bool IsMember(TRanges ranges, uint8_t code)
{
    for (const auto& [first, last] : ranges)
        if (code >= first && code <= last)
            return true;
    return false;
}

// Built stays false until BuildCharClassTables has filled every table. Until then, each reader
// that goes through BuiltState starts a build.
struct TCharClassState
{
    bool Built { false };
    std::array<TByteTable, CharClassCount> Tables {};
    TByteTable LowerCase {};
    TByteTable LetterKeys {};
};

// A function-local static: created on first call and shared by every caller afterwards.
TCharClassState& State()
{
    static TCharClassState state;
    return state;
}

TByteTable& TableRef(TCharClassState& state, TCharClass charClass)
{
    return state.Tables[static_cast<size_t>(charClass)];
}

const TCharClassState& BuiltState()
{
    TCharClassState& state = State();
    if (!state.Built)
        BuildCharClassTables(GetUserDefaultLangId());
    return state;
}

void SetSeparator(uint8_t code, uint8_t value)
{
    // Builds first; otherwise a later lazy build would overwrite the value written here.
    BuiltState();
    TCharClassState& state = State();
    TableRef(state, TCharClass::WordSeparators)[code] = value;
    // The blank is kept out of NonBlankSeparators whatever value is set, matching how
    // BuildCharClassTables derives that table.
    TableRef(state, TCharClass::NonBlankSeparators)[code] = code == ' ' ? 0 : value;
}

void SetApostrophes(uint8_t value)
{
    for (uint8_t code : ApostropheCodes)
        SetSeparator(code, value);
}

} // namespace

// The reference points into the shared state, so later overrides and rebuilds show through it.
const TByteTable& CharClassTable(TCharClass charClass)
{
    return BuiltState().Tables[static_cast<size_t>(charClass)];
}

bool IsWordSeparator(uint8_t code)
{
    return IsInCharClass(code, TCharClass::WordSeparators);
}

bool IsNonBlankSeparator(uint8_t code)
{
    return IsInCharClass(code, TCharClass::NonBlankSeparators);
}

bool IsBreakMark(uint8_t code)
{
    return IsInCharClass(code, TCharClass::BreakMarks);
}

bool IsSentenceEnd(uint8_t code)
{
    return IsInCharClass(code, TCharClass::SentenceEnds);
}

bool IsBlankOrBreak(uint8_t code)
{
    return IsInCharClass(code, TCharClass::BlanksAndBreaks);
}

// Independent of language: true for both codes even when they are not separators.
bool IsInvertedMark(uint8_t code)
{
    return code == InvertedExclamation || code == InvertedQuestion;
}

bool IsQuotationMark(uint8_t code)
{
    return IsMember({ { 34, 34 },
                      { 39, 39 },
                      { 96, 96 },
                      { 132, 132 },
                      { 145, 148 },
                      { 171, 171 },
                      { 187, 187 } },
                    code);
}

bool IsStructureMark(uint8_t code)
{
    return IsMember({ { 2, 5 }, { 10, 11 }, { 16, 17 } }, code);
}

// Folds only A to Z; every other code maps to itself, so 'Q' gives 'q' and 200 gives 200.
uint8_t LowerCaseAscii(uint8_t code)
{
    return BuiltState().LowerCase[code];
}

// Zero for anything but an ASCII letter, so one call both tests and folds: 'Q' and 'q' give 'q',
// while '5' gives 0.
uint8_t AsciiLetterKey(uint8_t code)
{
    return BuiltState().LetterKeys[code];
}

// Rebuilds every table from the fixed sets. This overwrites any separator changes made so far,
// including those of overrides still alive.
void BuildCharClassTables(int32_t userLangId)
{
    TCharClassState& state = State();
    TByteTable separators = TableOf(WordSeparatorSet);
    TByteTable set5 = TableOf(Set5);
    if ((userLangId & PrimaryLanguageMask) == SpanishPrimaryLanguage) {
        for (uint8_t mark : { InvertedExclamation, InvertedQuestion }) {
            separators[mark] = 1;
            set5[mark] = 1;
        }
    }
    TableRef(state, TCharClass::WordSeparators) = separators;
    TableRef(state, TCharClass::BreakMarks) = TableOf(BreakMarkSet);
    TableRef(state, TCharClass::LineBreakPoints) = TableOf(LineBreakPointSet);
    TableRef(state, TCharClass::SentenceEnds) = TableOf(SentenceEndSet);
    TableRef(state, TCharClass::BlanksAndBreaks) = TableOf(BlankAndBreakSet);
    TableRef(state, TCharClass::Set5) = set5;
    TableRef(state, TCharClass::Set6) = TableOf(Set6);
    TableRef(state, TCharClass::Set7) = TableOf(Set7);
    TableRef(state, TCharClass::Set8) = TableOf(Set8);
    TableRef(state, TCharClass::DecimalDigits) = TableOf(DigitSet);
    // Built from its listed exceptions and then flipped, so each code not listed is a member: 32
    // is in Set10, 92 is not.
    TByteTable& set10 = TableRef(state, TCharClass::Set10);
    set10 = TableOf(Set10Complement);
    for (uint8_t& member : set10)
        member ^= 1;
    TableRef(state, TCharClass::Set11) = TableOf(Set11);

    for (int code = 0; code < 256; ++code) {
        const bool upper = code >= 'A' && code <= 'Z';
        const bool lower = code >= 'a' && code <= 'z';
        const auto folded = static_cast<uint8_t>(upper ? code - 'A' + 'a' : code);
        state.LowerCase[static_cast<size_t>(code)] = folded;
        state.LetterKeys[static_cast<size_t>(code)] = upper || lower ? folded : 0;
    }

    // Copied after the Spanish additions, so the inverted marks are non-blank separators too; only
    // the blank is removed.
    TByteTable nonBlank = separators;
    nonBlank[' '] = 0;
    TableRef(state, TCharClass::NonBlankSeparators) = nonBlank;
    state.Built = true;
}

void SetApostrophesAreSeparators()
{
    SetApostrophes(1);
}

void SetApostrophesAreLetters()
{
    SetApostrophes(0);
}

TSeparatorOverride::TSeparatorOverride(std::initializer_list<uint8_t> codes, TAs as)
{
    Apply(codes.begin(), codes.size(), as);
}

TSeparatorOverride::TSeparatorOverride(TAs apostrophesAs)
{
    Apply(ApostropheCodes.data(), ApostropheCodes.size(), apostrophesAs);
}

// Records at most MostCodes codes, each with its prior membership, and then sets it. Codes past
// that limit are neither changed nor restored.
void TSeparatorOverride::Apply(const uint8_t* codes, size_t count, TAs as)
{
    m_count = std::min(count, MostCodes);
    for (size_t i = 0; i < m_count; ++i) {
        m_codes[i] = codes[i];
        // Read before the write. A code listed twice therefore records, at its second place, the
        // value set at its first, and the destructor's backwards walk undoes both in turn.
        m_wasSeparator[i] = IsWordSeparator(codes[i]) ? 1 : 0;
        SetSeparator(codes[i], as == TAs::Separators ? 1 : 0);
    }
}

// Nested overrides must end in reverse order of creation, as scoped objects do, for each to
// restore what it found.
TSeparatorOverride::~TSeparatorOverride()
{
    // Backwards, so that a code named twice ends as it was before the first.
    for (size_t i = m_count; i > 0; --i)
        SetSeparator(m_codes[i - 1], m_wasSeparator[i - 1]);
}
