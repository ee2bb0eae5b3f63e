#include "panels/SearchMatcher.h"

#include "foundation/LongArrays.h"
#include "foundation/Units.h"
#include "language/ParagraphSpelling.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "model/SearchState.h"
#include "model/StyleList.h"
#include "panels/FindFormat.h"
#include "panels/SearchPattern.h"
#include "platform/Locale.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// --- Character classes -----------------------------------------------------------
// What a loose comparison and the letter codes need to know of a UTF-16 unit, worked out
// once per unit and kept for the run (the user's locale does not change under it): the
// unit's equivalence class, and whether it is a letter, an upper-case or a lower-case
// one. Two units compare equal without "exact match" exactly when their classes are equal.

constexpr uint32_t InfoKnown = 1u << 31;
constexpr uint32_t InfoLetter = 1u << 30;
constexpr uint32_t InfoUpper = 1u << 29;
constexpr uint32_t InfoLower = 1u << 28;
constexpr uint32_t InfoClassMask = 0x00FFFFFF;

// The loose classes: any member finds any other, whatever the collation says.
enum : uint32_t
{
    LooseSpaces = 1,
    LooseDashes = 2,
    LooseDoubleQuotes = 3,
    LooseSingleQuotes = 4,
    FirstOtherClass = 5,
};

constexpr char16_t LooseSpaceMembers[] = { 12, 19, 20, 21, 32, 160, 8194, 8195, 8197 };
constexpr char16_t LooseDashMembers[] = { 13, 14, 15, 45, 173, 8208, 8209, 8211, 8212, 8213 };
constexpr char16_t LooseDoubleQuoteMembers[] = { 34, 171, 187, 8220, 8221, 8222 };
constexpr char16_t LooseSingleQuoteMembers[] = { 39, 96, 8216, 8217 };

uint32_t LooseClassOf(char16_t c)
{
    const auto in = [c](const auto& members) {
        return std::ranges::find(members, c) != std::end(members);
    };
    if (in(LooseSpaceMembers))
        return LooseSpaces;
    if (in(LooseDashMembers))
        return LooseDashes;
    if (in(LooseDoubleQuoteMembers))
        return LooseDoubleQuotes;
    if (in(LooseSingleQuoteMembers))
        return LooseSingleQuotes;
    return 0;
}

class TCharInfoTable
{
public:
    uint32_t Info(char16_t c)
    {
        std::unique_ptr<TPage>& page = m_pages[c >> 8];
        if (!page)
            page = std::make_unique<TPage>();
        uint32_t& info = (*page)[c & 0xFF];
        if (!(info & InfoKnown))
            info = Compute(c);
        return info;
    }

private:
    using TPage = std::array<uint32_t, 256>;

    uint32_t Compute(char16_t c)
    {
        uint32_t info = InfoKnown;
        const std::u16string_view text(&c, 1);
        if (IsLetterW(c))
            info |= InfoLetter;
        if (c >= 32 && !(c >= 0xD800 && c <= 0xDFFF)) {
            if (ToLowerLocale(text, m_language) != text)
                info |= InfoUpper;
            if (ToUpperLocale(text, m_language) != text)
                info |= InfoLower;
        }
        if (const uint32_t loose = LooseClassOf(c))
            return info | loose;
        // The paragraph's own codes, halves of surrogate pairs and what the collation
        // ignores at its first level (combining marks on their own, controls) would all
        // compare equal to one another by the collation: each is a class of its own.
        std::string key;
        if (c >= 32 && !(c >= 0xD800 && c <= 0xDFFF))
            key = PrimaryCollationKey(text);
        if (key.empty())
            return info | NewClass();
        const auto [it, added] = m_classOfKey.try_emplace(std::move(key), 0);
        if (added)
            it->second = NewClass();
        return info | it->second;
    }

    uint32_t NewClass() { return m_nextClass++ & InfoClassMask; }

    std::array<std::unique_ptr<TPage>, 256> m_pages {};
    std::unordered_map<std::string, uint32_t> m_classOfKey;
    uint32_t m_nextClass { FirstOtherClass };
    int32_t m_language { GetUserDefaultLangId() };
};

TCharInfoTable& CharInfo()
{
    thread_local TCharInfoTable table;
    return table;
}

uint32_t ClassOf(char16_t c)
{
    return CharInfo().Info(c) & InfoClassMask;
}

bool IsWhiteSpaceCode(char16_t c)
{
    return c == 9 || c == 12 || c == 19 || c == 20 || c == 21 || c == 32;
}

// The time of the last message step, shared by all searches, so that a run of short
// searches (Replace All) does not step more often than one long one.
int64_t& LastMessageStep()
{
    static int64_t last = 0;
    return last;
}

int64_t NowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Repetition ends remembered per attempt at most; beyond them the search goes on without.
constexpr size_t MaxRepetitionEnds = 1 << 20;

// What of a token's count decides the rest of an attempt: below the minimum every count,
// above it with no maximum only that it is reached (at least one for a leading wildcard).
int32_t CountThatMatters(const TToken& token, int32_t count)
{
    if (token.Max != TToken::Unbounded)
        return count;
    return std::min(count, std::max(token.Min, 1));
}

// Steps between two looks at the clock.
constexpr uint32_t StepsPerClockCheck = 4096;

bool IsIndentAttr(int attr)
{
    return attr == static_cast<int>(TParAttr::FirstIndent) ||
           attr == static_cast<int>(TParAttr::LeftIndent) ||
           attr == static_cast<int>(TParAttr::RightIndent);
}

TTextPosition Pos(int32_t paragraph, int32_t offset)
{
    TTextPosition position;
    position.Paragraph = paragraph;
    position.Offset = offset;
    return position;
}

bool SamePos(const TTextPosition& a, const TTextPosition& b)
{
    return a.Paragraph == b.Paragraph && a.Offset == b.Offset;
}

bool Before(const TTextPosition& a, const TTextPosition& b)
{
    return ComparePositions(a, b) < 0;
}

} // namespace

// The matcher runs the pattern as a small program over the token tree: each token is
// entered (Begin), then repeated (Rep decides whether to take another repetition,
// IterBegin..IterEnd is one repetition: a leaf, or the children of a group), and the root
// ends in Match. Alternatives are kept on an explicit stack with a trail of the token
// fields written since, so that neither repetitions nor characters use the machine stack.
class TSearchMatcher::TImpl
{
public:
    TImpl(TDoc& doc, TSearchPatterns& patterns, uint8_t options, const TFindFormat& findFormat,
          TSearchProgress* progress)
        : Doc(doc), Patterns(patterns), Options(options), FindFormat(findFormat), Progress(progress)
    {
        BuildProgram();
    }

    bool SearchFrom(const TTextPosition& start, const TTextPosition& limit, TSearchResult& result,
                    int32_t progressBase, bool showProgress);
    bool IsInSearchScope(const TTextPosition& position) const;
    // Sorts and merges the scope's ranges (each search step does it first).
    void PrepareScope();

    TDoc& Doc;
    TSearchPatterns& Patterns;
    uint8_t Options;
    const TFindFormat& FindFormat;
    TSearchProgress* Progress;
    bool Cancelled { false };
    bool Searching { false }; // inside SearchFrom: the scope is prepared

private:
    enum class TOp : uint8_t
    {
        Begin,
        Rep,
        IterBegin,
        Leaf,
        IterEnd,
        Match,
    };
    struct TInstr
    {
        TOp Op;
        TToken* Token;
        int32_t Jump;              // Rep: the instruction after the token; IterEnd: its Rep
        bool Context;              // the token lies in a context part: no format conditions
        TToken* Group { nullptr }; // the group the token lies in
    };
    // Where a repetition ended: all that the rest of the attempt depends on when the
    // pattern has no back references. Counts only as far as they make a difference; of
    // the group's current repetition only whether it has taken anything yet.
    struct TRepetitionEnd
    {
        int32_t Pc;
        int32_t Count;
        int32_t GroupCount;
        int32_t GroupTookNothing;
        int32_t Paragraph;
        int32_t Offset;
        bool operator==(const TRepetitionEnd& other) const = default;
    };
    struct TRepetitionEndHash
    {
        size_t operator()(const TRepetitionEnd& end) const
        {
            uint64_t hash = 1469598103934665603ull;
            for (const int32_t value : { end.Pc, end.Count, end.GroupCount, end.GroupTookNothing,
                                         end.Paragraph, end.Offset }) {
                hash ^= static_cast<uint32_t>(value);
                hash *= 1099511628211ull;
            }
            return static_cast<size_t>(hash);
        }
    };
    enum class TSlot : uint8_t
    {
        Count,
        Start,
        End,
        IterStart,
    };
    struct TTrailEntry
    {
        TToken* Token;
        TSlot Slot;
        int32_t Count;
        TTextPosition Position;
    };
    struct TChoice
    {
        int32_t Pc;
        TTextPosition Position;
        size_t TrailSize;
    };

    void BuildProgram();
    void Emit(TToken& token, bool context, TToken* group);

    // The matching steps.
    bool CanStartAt(TTextPosition position);
    bool MatchAt(const TTextPosition& start);
    void SetCount(TToken& token, int32_t count);
    void SetPosition(TToken& token, TSlot slot, const TTextPosition& position);
    bool NormalizePosition(TTextPosition& position);
    bool MatchLeaf(const TInstr& instr, TTextPosition& position);
    bool MatchCharacter(const TInstr& instr, const TTextPosition& position);
    bool MatchBackReference(const TInstr& instr, TTextPosition& position);
    bool CharMatches(uint16_t patternCode, char16_t c, bool exact, const TTextPosition& position);
    bool SetMatches(const TToken& token, char16_t c, const TTextPosition& position);
    bool RangeMatchesLoosely(const TToken& token, size_t element, char16_t c);
    bool IsSeparator(int32_t paragraph, int32_t offset);
    bool AnchorHolds(TTokenKind kind, const TTextPosition& position);
    bool Poll();

    // Paragraph access, cached for the paragraph looked at last.
    void Load(int32_t paragraph);
    int32_t Length(int32_t paragraph)
    {
        Load(paragraph);
        return m_length;
    }
    uint8_t CodeAt(const TTextPosition& position)
    {
        Load(position.Paragraph);
        return m_codes[position.Offset];
    }
    char16_t CharAt(const TTextPosition& position)
    {
        Load(position.Paragraph);
        const uint8_t code = m_codes[position.Offset];
        return code < 32 && code != ccUnicodeChar ? code : m_wide[position.Offset];
    }

    // Format conditions.
    void PrepareConditions();
    bool MatchesParaCondition(int32_t paragraph);
    bool MatchesCharCondition(int32_t paragraph, int32_t offset);
    bool FormatMeetsCharCondition(const TCharFormat& actual) const;

    std::vector<TInstr> m_program;
    std::vector<TChoice> m_choices;
    std::vector<TTrailEntry> m_trail;
    TToken* m_first { nullptr }; // the first token of the pattern
    bool m_backward { false };
    bool m_exact { false };
    TTextPosition m_limit {};
    int32_t m_attemptStory { 0 };
    int32_t m_bodyLastParagraph { -1 };
    uint32_t m_steps { 0 };

    int32_t m_loaded { -1 };
    const uint8_t* m_codes { nullptr };
    const char16_t* m_wide { nullptr };
    int32_t m_length { 0 };

    bool m_paraActive { false };
    TParFormat m_paraCondition {};
    int32_t m_paraMemoParagraph { -1 };
    bool m_paraMemo { false };
    bool m_charActive { false };
    TCharFormat m_charCondition {};
    int32_t m_charMemoParagraph { -1 };
    std::vector<int8_t> m_charMemo; // per offset: 0 not known, 1 holds, 2 fails
    // The condition asks nothing that fields show through from outside them (position,
    // font, underline, colour), so the stream's own format tags decide it.
    bool m_streamFormatSuffices { false };

    // Per set element given as a range: the classes of its members, made on first use.
    std::unordered_map<const int32_t*, std::vector<bool>> m_rangeClasses;

    // Repetition ends whose continuation has been tried in this attempt and failed: the
    // same continuation would fail again. Without them a pattern such as "(a@)@b" tries
    // every way of splitting a run of "a".
    bool m_memoEnabled { false };
    std::unordered_set<TRepetitionEnd, TRepetitionEndHash> m_failedEnds;

    // The scope: its ranges sorted and merged, and the paragraphs that bound the search.
    std::vector<TTextRange> m_scope;
    int32_t m_scopeFirstParagraph { 0 };
    int32_t m_scopeLastParagraph { -1 };
};

void TSearchMatcher::TImpl::BuildProgram()
{
    TToken& root = Patterns.FindRoot;
    const auto count = static_cast<int32_t>(root.Children.size());
    m_first = count > 0 ? root.Children.front().get() : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const bool left = root.FirstSplit != TToken::NoSplit && i < root.FirstSplit;
        const bool right = root.SecondSplit != TToken::NoSplit && i >= root.SecondSplit;
        Emit(*root.Children[static_cast<size_t>(i)], left || right, nullptr);
    }
    m_program.push_back({ TOp::Match, &root, 0, false });
    m_memoEnabled = std::none_of(m_program.begin(), m_program.end(), [](const TInstr& instr) {
        return instr.Token->Kind == TTokenKind::BackReference;
    });
}

void TSearchMatcher::TImpl::Emit(TToken& token, bool context, TToken* group)
{
    m_program.push_back({ TOp::Begin, &token, 0, context, group });
    const auto rep = static_cast<int32_t>(m_program.size());
    m_program.push_back({ TOp::Rep, &token, 0, context, group });
    m_program.push_back({ TOp::IterBegin, &token, 0, context, group });
    if (token.Kind == TTokenKind::Sequence) {
        for (const std::unique_ptr<TToken>& child : token.Children)
            Emit(*child, context, &token);
    } else {
        m_program.push_back({ TOp::Leaf, &token, 0, context, group });
    }
    m_program.push_back({ TOp::IterEnd, &token, rep, context, group });
    m_program[static_cast<size_t>(rep)].Jump = static_cast<int32_t>(m_program.size());
}

void TSearchMatcher::TImpl::Load(int32_t paragraph)
{
    if (paragraph == m_loaded)
        return;
    TPar& par = *Doc.Par(paragraph);
    BuildParagraphWideText(par);
    m_loaded = paragraph;
    m_length = par.Length();
    m_codes = par.Codes.Data();
    m_wide = reinterpret_cast<const char16_t*>(par.WideText->Data());
}

void TSearchMatcher::TImpl::SetCount(TToken& token, int32_t count)
{
    m_trail.push_back({ &token, TSlot::Count, token.Count, {} });
    token.Count = count;
}

void TSearchMatcher::TImpl::SetPosition(TToken& token, TSlot slot, const TTextPosition& position)
{
    TTextPosition& target = slot == TSlot::Start ? token.Start
                            : slot == TSlot::End ? token.End
                                                 : token.SavedStart;
    m_trail.push_back({ &token, slot, 0, target });
    target = Pos(position.Paragraph, position.Offset);
}

// Moves a position at or past the end of its paragraph to the start of the next one, as
// long as that one lies in the story of the attempt and in the body. False when the
// text ends there for this attempt.
bool TSearchMatcher::TImpl::NormalizePosition(TTextPosition& position)
{
    while (position.Offset >= Length(position.Paragraph)) {
        const int32_t next = position.Paragraph + 1;
        if (next >= Doc.ParCount() || next > m_bodyLastParagraph ||
            Doc.StoryOfParagraph(next) != m_attemptStory)
            return false;
        position = Pos(next, 0);
    }
    return true;
}

// Once every few thousand steps: at most once per interval the program gets its message
// step, and a cancel request ends the search.
bool TSearchMatcher::TImpl::Poll()
{
    if (Cancelled)
        return true;
    if (!Progress || ++m_steps % StepsPerClockCheck != 0)
        return false;
    const int64_t interval = Progress->Interval();
    const int64_t now = NowMilliseconds();
    if (interval > 0 && now - LastMessageStep() < interval)
        return false;
    LastMessageStep() = now;
    Progress->ProcessPendingMessages();
    // The message step may have rebuilt a paragraph's text: read it afresh.
    m_loaded = -1;
    m_paraMemoParagraph = -1;
    m_charMemoParagraph = -1;
    Cancelled = Progress->CancelRequested();
    return Cancelled;
}

// A quick look at the first character before a whole attempt: most start positions of a
// search for a text fail on it.
bool TSearchMatcher::TImpl::CanStartAt(TTextPosition position)
{
    if (!m_first || m_first->Kind != TTokenKind::Character || m_first->Min < 1)
        return true;
    const int32_t length = Length(position.Paragraph);
    if (Patterns.SkipOptionalHyphens) {
        while (position.Offset < length && CodeAt(position) == ccOptionalHyphen)
            ++position.Offset;
    }
    if (position.Offset >= length)
        return true;
    const uint8_t code = CodeAt(position);
    if (code == ccCellEnd || code == ccRowEnd)
        return false;
    return CharMatches(m_first->Code, CharAt(position), m_exact || m_first->Exact, position);
}

bool TSearchMatcher::TImpl::MatchAt(const TTextPosition& start)
{
    m_choices.clear();
    m_trail.clear();
    if (!m_failedEnds.empty())
        m_failedEnds.clear();
    m_attemptStory = Doc.StoryOfParagraph(start.Paragraph);
    TTextPosition position = start;
    int32_t pc = 0;
    const auto backtrack = [&]() {
        if (m_choices.empty())
            return false;
        const TChoice choice = m_choices.back();
        m_choices.pop_back();
        while (m_trail.size() > choice.TrailSize) {
            const TTrailEntry& entry = m_trail.back();
            switch (entry.Slot) {
            case TSlot::Count:
                entry.Token->Count = entry.Count;
                break;
            case TSlot::Start:
                entry.Token->Start = entry.Position;
                break;
            case TSlot::End:
                entry.Token->End = entry.Position;
                break;
            case TSlot::IterStart:
                entry.Token->SavedStart = entry.Position;
                break;
            }
            m_trail.pop_back();
        }
        pc = choice.Pc;
        position = choice.Position;
        return true;
    };

    for (;;) {
        if (Poll())
            return false;
        const TInstr& instr = m_program[static_cast<size_t>(pc)];
        TToken& token = *instr.Token;
        bool ok = true;
        switch (instr.Op) {
        case TOp::Begin:
            NormalizePosition(position);
            SetPosition(token, TSlot::Start, position);
            SetPosition(token, TSlot::End, position);
            SetCount(token, 0);
            ++pc;
            break;
        case TOp::Rep: {
            const int32_t count = token.Count;
            if (count < token.Min) {
                ++pc;
            } else if (count >= token.Max) {
                pc = instr.Jump;
            } else if (token.Greedy) {
                m_choices.push_back({ instr.Jump, position, m_trail.size() });
                ++pc;
            } else {
                m_choices.push_back({ pc + 1, position, m_trail.size() });
                pc = instr.Jump;
            }
            break;
        }
        case TOp::IterBegin:
            SetPosition(token, TSlot::IterStart, position);
            ++pc;
            break;
        case TOp::Leaf:
            ok = MatchLeaf(instr, position);
            ++pc;
            break;
        case TOp::IterEnd:
            // A repetition that took nothing is not repeated past the minimum: it would
            // take nothing again, for ever.
            if (SamePos(position, token.SavedStart) && token.Count >= token.Min) {
                ok = false;
                break;
            }
            if (m_memoEnabled && !m_choices.empty() && m_failedEnds.size() < MaxRepetitionEnds) {
                const TToken* group = instr.Group;
                const TRepetitionEnd end {
                    pc,
                    CountThatMatters(token, token.Count + 1),
                    group ? CountThatMatters(*group, group->Count) : 0,
                    group && SamePos(position, group->SavedStart),
                    position.Paragraph,
                    position.Offset,
                };
                if (!m_failedEnds.insert(end).second) {
                    ok = false;
                    break;
                }
            }
            SetCount(token, token.Count + 1);
            SetPosition(token, TSlot::End, position);
            pc = instr.Jump;
            break;
        case TOp::Match: {
            if (!m_first)
                return false;
            // An empty match is no occurrence; look for a longer assignment.
            if (SamePos(m_first->Start, position)) {
                ok = false;
                break;
            }
            token.Start = m_first->Start;
            token.End = position;
            token.Count = 1;
            return true;
        }
        }
        if (!ok && !backtrack())
            return false;
    }
}

bool TSearchMatcher::TImpl::MatchLeaf(const TInstr& instr, TTextPosition& position)
{
    TToken& token = *instr.Token;
    // Where the text of the story ends, only a word can end.
    if (!NormalizePosition(position))
        return token.Kind == TTokenKind::WordEnd && AnchorHolds(token.Kind, position) &&
               !(m_backward && Before(m_limit, position));
    if (Patterns.SkipOptionalHyphens) {
        while (position.Offset < Length(position.Paragraph) &&
               CodeAt(position) == ccOptionalHyphen) {
            ++position.Offset;
        }
        if (!NormalizePosition(position))
            return token.Kind == TTokenKind::WordEnd && AnchorHolds(token.Kind, position) &&
                   !(m_backward && Before(m_limit, position));
    }
    const uint8_t code = CodeAt(position);
    if ((code == ccCellEnd || code == ccRowEnd) && token.Kind != TTokenKind::WordEnd)
        return false;
    // A match never runs into a table from the text before it.
    if (position.Offset == 0 && m_first && m_first->Start.Paragraph < position.Paragraph &&
        !Doc.Par(position.Paragraph - 1)->IsTableParagraph() &&
        Doc.Par(position.Paragraph)->IsTableParagraph())
        return false;

    switch (token.Kind) {
    case TTokenKind::Character:
    case TTokenKind::Set:
    case TTokenKind::NegatedSet: {
        // A backward match lies wholly before the place the search began.
        if (m_backward && !Before(position, m_limit))
            return false;
        if (!MatchCharacter(instr, position))
            return false;
        const TTextPosition after = Pos(position.Paragraph, position.Offset + 1);
        if (!IsInSearchScope(after))
            return false;
        position = after;
        return true;
    }
    case TTokenKind::WordStart:
    case TTokenKind::WordEnd:
    case TTokenKind::ParagraphStart:
        if (m_backward && Before(m_limit, position))
            return false;
        return AnchorHolds(token.Kind, position);
    case TTokenKind::BackReference:
        return MatchBackReference(instr, position);
    case TTokenKind::Sequence:
        break;
    }
    return false;
}

bool TSearchMatcher::TImpl::MatchCharacter(const TInstr& instr, const TTextPosition& position)
{
    const TToken& token = *instr.Token;
    if (!instr.Context && (!MatchesParaCondition(position.Paragraph) ||
                           !MatchesCharCondition(position.Paragraph, position.Offset)))
        return false;
    // A leading "*" or "?@" would reach back to where the search began: it is held to the
    // repetitions it needs, so that "*b" finds "ab" in "aaab" rather than the whole run.
    if (&token == m_first && token.Kind == TTokenKind::Character &&
        token.Code == SearchCode::AnyCharacter && token.Max == TToken::Unbounded &&
        !Patterns.FormatOnly && token.Count >= std::max(token.Min, 1))
        return false;
    const char16_t c = CharAt(position);
    if (token.Kind == TTokenKind::Character)
        return CharMatches(token.Code, c, m_exact || token.Exact, position);
    return SetMatches(token, c, position) == (token.Kind == TTokenKind::Set);
}

bool TSearchMatcher::TImpl::CharMatches(uint16_t patternCode, char16_t c, bool exact,
                                        const TTextPosition& position)
{
    switch (patternCode) {
    case SearchCode::AnyCharacter:
        return true;
    case SearchCode::AnyDigit:
        return c >= u'0' && c <= u'9';
    case SearchCode::AnyLetter:
        return (CharInfo().Info(c) & InfoLetter) != 0;
    case SearchCode::AnyUpperCase:
        return (CharInfo().Info(c) & InfoUpper) != 0;
    case SearchCode::AnyLowerCase:
        return (CharInfo().Info(c) & InfoLower) != 0;
    case SearchCode::WhiteSpace:
        return IsWhiteSpaceCode(c);
    case SearchCode::FootnoteMark:
    case SearchCode::EndnoteMark: {
        if (c != ccNoteNumber)
            return false;
        const bool endnote = patternCode == SearchCode::EndnoteMark;
        const int32_t story = Doc.StoryOfParagraph(position.Paragraph);
        if (story == (endnote ? siEndnotes : siFootnotes))
            return true;
        const TField* field = Doc.FindFieldAt(position, nullptr, 255, fkNoteReference);
        return field && field->NoteContainer && (field->NoteContainer->Endnote != 0) == endnote;
    }
    default:
        break;
    }
    if (patternCode == c)
        return true;
    return !exact && ClassOf(static_cast<char16_t>(patternCode)) == ClassOf(c);
}

bool TSearchMatcher::TImpl::SetMatches(const TToken& token, char16_t c,
                                       const TTextPosition& position)
{
    for (size_t i = 0; i < token.Ranges.size(); ++i) {
        const auto packed = static_cast<uint32_t>(token.Ranges[i]);
        const auto first = static_cast<uint16_t>(packed & 0xFFFF);
        const auto last = static_cast<uint16_t>(packed >> 16);
        const bool exact = m_exact || (i < token.RangeExact.size() && token.RangeExact[i]);
        if (first >= last) {
            if (CharMatches(first, c, exact, position))
                return true;
            continue;
        }
        if (c >= first && c <= last)
            return true;
        // Members of a range are plain characters (a range may not start below 32).
        if (!exact && RangeMatchesLoosely(token, i, c))
            return true;
    }
    return false;
}

// Whether a member of the range has the class of c: the classes of the range are
// gathered once, so that a wide range costs one lookup per text character.
bool TSearchMatcher::TImpl::RangeMatchesLoosely(const TToken& token, size_t element, char16_t c)
{
    const int32_t* key = &token.Ranges[element];
    auto it = m_rangeClasses.find(key);
    if (it == m_rangeClasses.end()) {
        const auto packed = static_cast<uint32_t>(*key);
        const uint32_t first = packed & 0xFFFF;
        const uint32_t last = packed >> 16;
        std::vector<bool> classes;
        for (uint32_t member = first; member <= last; ++member) {
            const uint32_t memberClass = ClassOf(static_cast<char16_t>(member));
            if (memberClass >= classes.size())
                classes.resize(memberClass + 1);
            classes[memberClass] = true;
        }
        it = m_rangeClasses.emplace(key, std::move(classes)).first;
    }
    const uint32_t textClass = ClassOf(c);
    return textClass < it->second.size() && it->second[textClass];
}

bool TSearchMatcher::TImpl::IsSeparator(int32_t paragraph, int32_t offset)
{
    return IsWordSeparatorAt(Doc, paragraph, CodeAt(Pos(paragraph, offset)), offset);
}

bool TSearchMatcher::TImpl::AnchorHolds(TTokenKind kind, const TTextPosition& position)
{
    if (position.Offset >= Length(position.Paragraph)) {
        // The end of a story's text (its last paragraph has no mark) ends a word.
        return kind == TTokenKind::WordEnd && position.Offset >= 1 &&
               !IsSeparator(position.Paragraph, position.Offset - 1);
    }
    switch (kind) {
    case TTokenKind::WordStart:
        return (position.Offset == 0 || IsSeparator(position.Paragraph, position.Offset - 1)) &&
               !IsSeparator(position.Paragraph, position.Offset);
    case TTokenKind::WordEnd:
        return position.Offset >= 1 && !IsSeparator(position.Paragraph, position.Offset - 1) &&
               IsSeparator(position.Paragraph, position.Offset);
    case TTokenKind::ParagraphStart:
        return position.Offset == 0;
    default:
        return false;
    }
}

bool TSearchMatcher::TImpl::MatchBackReference(const TInstr& instr, TTextPosition& position)
{
    const TToken& token = *instr.Token;
    const std::vector<TToken*>& groups = Patterns.FindRoot.Groups;
    if (token.GroupIndex < 0 || static_cast<size_t>(token.GroupIndex) >= groups.size())
        return false;
    const TToken& group = *groups[static_cast<size_t>(token.GroupIndex)];
    const TTextPosition from = group.Start;
    const TTextPosition to = group.End;
    // A group that has not been entered in this attempt (the reference stands before
    // it) holds no match of this document.
    const auto valid = [&](const TTextPosition& at) {
        return at.Paragraph >= 0 && at.Paragraph < Doc.ParCount() && at.Offset >= 0 &&
               at.Offset <= Length(at.Paragraph);
    };
    if (!valid(from) || !valid(to))
        return false;
    TTextPosition end = position;
    if (Before(from, to)) {
        if (from.Paragraph == to.Paragraph) {
            end.Offset = position.Offset + (to.Offset - from.Offset);
            if (end.Offset > Length(position.Paragraph))
                return false;
        } else {
            const int32_t span = to.Paragraph - from.Paragraph;
            const int32_t last = position.Paragraph + span;
            if (last >= Doc.ParCount() || last > m_bodyLastParagraph ||
                Doc.StoryOfParagraph(last) != Doc.StoryOfParagraph(from.Paragraph))
                return false;
            if (Length(position.Paragraph) - position.Offset !=
                Length(from.Paragraph) - from.Offset)
                return false;
            for (int32_t k = 1; k < span; ++k) {
                if (Length(position.Paragraph + k) != Length(from.Paragraph + k))
                    return false;
            }
            if (Length(last) < to.Offset)
                return false;
            end = Pos(last, to.Offset);
        }
    }
    if (m_backward && Before(m_limit, end))
        return false;
    // Anchors that open the group hold at the copy's start, a closing word end at its end.
    if (group.Kind == TTokenKind::Sequence) {
        for (const std::unique_ptr<TToken>& child : group.Children) {
            if (child->Kind != TTokenKind::WordStart && child->Kind != TTokenKind::WordEnd &&
                child->Kind != TTokenKind::ParagraphStart)
                break;
            if (!AnchorHolds(child->Kind, position))
                return false;
        }
        if (!group.Children.empty() && group.Children.back()->Kind == TTokenKind::WordEnd) {
            TTextPosition at = end;
            if (!NormalizePosition(at) || !AnchorHolds(TTokenKind::WordEnd, at))
                return false;
        }
    }
    if (Before(from, to)) {
        const std::u16string model =
            Doc.GetRangeFullTextW(TTextRange { from, to }, TDoc::stFindEscapes);
        const std::u16string copy =
            Doc.GetRangeFullTextW(TTextRange { position, end }, TDoc::stFindEscapes);
        if (m_exact ? model != copy : !SameTextIgnoringAccents(model, copy))
            return false;
    }
    if (!IsInSearchScope(end))
        return false;
    if (!instr.Context) {
        for (int32_t p = position.Paragraph; p <= end.Paragraph; ++p) {
            if (!MatchesParaCondition(p))
                return false;
        }
        if (m_charActive) {
            for (TTextPosition at = position; Before(at, end);) {
                if (at.Offset >= Length(at.Paragraph)) {
                    at = Pos(at.Paragraph + 1, 0);
                    continue;
                }
                if (!MatchesCharCondition(at.Paragraph, at.Offset))
                    return false;
                ++at.Offset;
            }
        }
    }
    position = end;
    return true;
}

void TSearchMatcher::TImpl::PrepareConditions()
{
    m_charCondition = FindFormat.Char;
    m_charActive = std::any_of(m_charCondition.Values.begin(), m_charCondition.Values.end(),
                               [](int32_t value) { return value != NotSet; });
    m_streamFormatSuffices = true;
    for (const TCharAttr attr :
         { TCharAttr::VertPosition, TCharAttr::Font, TCharAttr::Underline, TCharAttr::Color })
        m_streamFormatSuffices = m_streamFormatSuffices && m_charCondition[attr] == NotSet;
    m_paraCondition = FindFormat.Par;
    int32_t style = NotSet;
    if (!FindFormat.StyleName.empty())
        style = Doc.Styles ? Doc.Styles->IndexOfDisplayName(FindFormat.StyleName) : -1;
    m_paraCondition[TParAttr::Style] = style;
    m_paraActive = std::any_of(m_paraCondition.Values.begin(), m_paraCondition.Values.end(),
                               [](int32_t value) { return value != NotSet; });
    m_paraMemoParagraph = -1;
    m_charMemoParagraph = -1;
}

bool TSearchMatcher::TImpl::MatchesParaCondition(int32_t paragraph)
{
    if (!m_paraActive)
        return true;
    if (paragraph == m_paraMemoParagraph)
        return m_paraMemo;
    const TParFormat& format = Doc.Par(paragraph)->Format;
    bool holds = true;
    for (int i = 0; i < TParFormat::Count && holds; ++i) {
        const int32_t wanted = m_paraCondition[i];
        if (wanted == NotSet)
            continue;
        // Indents are told apart only as finely as the user reads them.
        holds =
            IsIndentAttr(i) ? TwipsToUnits(format[i]) == TwipsToUnits(wanted) : format[i] == wanted;
    }
    m_paraMemoParagraph = paragraph;
    m_paraMemo = holds;
    return holds;
}

bool TSearchMatcher::TImpl::FormatMeetsCharCondition(const TCharFormat& actual) const
{
    TCharFormat wanted = m_charCondition;
    if (wanted[TCharAttr::Highlight] == ColorAny) {
        const int32_t highlight = actual[TCharAttr::Highlight];
        if (highlight == ColorAuto || highlight == NotSet)
            return false;
        wanted[TCharAttr::Highlight] = highlight;
    }
    FillUnsetCharFormat(wanted, actual);
    return CharFormatsEqual(wanted, actual);
}

bool TSearchMatcher::TImpl::MatchesCharCondition(int32_t paragraph, int32_t offset)
{
    if (!m_charActive)
        return true;
    if (paragraph != m_charMemoParagraph) {
        m_charMemoParagraph = paragraph;
        const auto length = static_cast<size_t>(Length(paragraph));
        m_charMemo.assign(length, 0);
        if (m_streamFormatSuffices) {
            // One walk over the paragraph's stream gives every character's format.
            TPar& par = *Doc.Par(paragraph);
            TCharFormat running = DefaultCharFormat();
            size_t filled = 0;
            const auto fill = [&](size_t to) {
                const int8_t holds = FormatMeetsCharCondition(running) ? 1 : 2;
                for (to = std::min(to, length); filled < to; ++filled)
                    m_charMemo[filled] = holds;
            };
            for (const TStreamItem& item : TStreamItems(par)) {
                if (item.IsTag() && item.Tag.Kind <= tkLastCharAttr)
                    running[item.Tag.Kind] = item.Tag.Value;
                else if (item.Positions() > 0)
                    fill(static_cast<size_t>(item.Position + item.Positions()));
            }
            fill(length);
        }
    }
    int8_t& memo = m_charMemo[static_cast<size_t>(offset)];
    if (memo == 0) {
        TCharFormat actual;
        // The format in effect after a character is that character's own.
        Doc.GetCharFormatInPar(paragraph, offset + 1, actual);
        memo = FormatMeetsCharCondition(actual) ? 1 : 2;
    }
    return memo == 1;
}

void TSearchMatcher::TImpl::PrepareScope()
{
    m_scope.clear();
    const TSearchState& state = Doc.Search;
    if (state.Scope == TSearchState::WholeBody) {
        const TTextRange body = Doc.GetBodyRange();
        m_scopeFirstParagraph = body.Start.Paragraph;
        m_scopeLastParagraph = body.End.Paragraph;
        return;
    }
    const TCompoundFragment& fragment = *state.ScopeFragment;
    for (int32_t i = 0; i < fragment.Count(); ++i)
        m_scope.push_back(fragment.Item(i));
    // Usually the scope is in order already (each search step prepares it, so a Replace
    // All within a selection of many ranges must not sort it every time).
    const auto byStart = [](const TTextRange& a, const TTextRange& b) {
        return Before(a.Start, b.Start);
    };
    if (!std::is_sorted(m_scope.begin(), m_scope.end(), byStart))
        std::sort(m_scope.begin(), m_scope.end(), byStart);
    // Merge overlapping and touching ranges, so that the search can bisect.
    size_t kept = 0;
    for (size_t i = 0; i < m_scope.size(); ++i) {
        const TTextRange range = m_scope[i];
        if (kept > 0 && !Before(m_scope[kept - 1].End, range.Start)) {
            if (Before(m_scope[kept - 1].End, range.End))
                m_scope[kept - 1].End = range.End;
        } else {
            m_scope[kept++] = range;
        }
    }
    m_scope.resize(kept);
    m_scopeFirstParagraph = m_scope.empty() ? 0 : m_scope.front().Start.Paragraph;
    m_scopeLastParagraph = m_scope.empty() ? -1 : m_scope.back().End.Paragraph;
}

bool TSearchMatcher::TImpl::IsInSearchScope(const TTextPosition& position) const
{
    if (Doc.Search.Scope == TSearchState::WholeBody)
        return true;
    // The last range that starts at or before the position is the only candidate.
    const auto after = std::upper_bound(
        m_scope.begin(), m_scope.end(), position,
        [](const TTextPosition& p, const TTextRange& range) { return Before(p, range.Start); });
    if (after == m_scope.begin())
        return false;
    return !Before(std::prev(after)->End, position);
}

bool TSearchMatcher::TImpl::SearchFrom(const TTextPosition& start, const TTextPosition& limit,
                                       TSearchResult& result, int32_t progressBase,
                                       bool showProgress)
{
    result.Found = false;
    Cancelled = false;
    struct TSearchingFlag
    {
        bool& Flag;
        explicit TSearchingFlag(bool& flag) : Flag(flag) { Flag = true; }
        ~TSearchingFlag() { Flag = false; }
        TSearchingFlag(const TSearchingFlag&) = delete;
        TSearchingFlag& operator=(const TSearchingFlag&) = delete;
    } searching(Searching);
    m_backward = (Options & soBackward) != 0;
    m_exact = (Options & soExactMatch) != 0;
    m_limit = limit;
    m_loaded = -1;
    PrepareConditions();
    PrepareScope();
    const TTextRange body = Doc.GetBodyRange();
    m_bodyLastParagraph = body.End.Paragraph;
    TToken& root = Patterns.FindRoot;
    if (!m_first || Doc.ParCount() == 0)
        return false;
    // Each attempt enters every token afresh (Begin), so one reset serves the whole step.
    const auto reset = [](TToken& token, const auto& self) -> void {
        token.Reset();
        for (const std::unique_ptr<TToken>& child : token.Children)
            self(*child, self);
    };
    reset(root, reset);

    TTextPosition position = Pos(start.Paragraph, start.Offset);
    for (;;) {
        if (Poll() || (Progress && Progress->CancelRequested())) {
            Cancelled = true;
            return false;
        }
        if (position.Paragraph < 0 || position.Paragraph >= Doc.ParCount())
            return false;
        if (m_backward ? position.Paragraph < m_scopeFirstParagraph
                       : position.Paragraph > m_scopeLastParagraph)
            return false;
        const int32_t length = Length(position.Paragraph);
        if (position.Offset >= 0 && position.Offset < length) {
            if (CanStartAt(position) && MatchAt(position) && IsInSearchScope(root.Start) &&
                IsInSearchScope(root.End)) {
                const auto children = static_cast<int32_t>(root.Children.size());
                TTextPosition from = root.Start;
                TTextPosition to = root.End;
                if (root.FirstSplit != TToken::NoSplit && root.FirstSplit > 0)
                    from = root.FirstSplit < children
                               ? root.Children[static_cast<size_t>(root.FirstSplit)]->Start
                               : root.End;
                if (root.SecondSplit != TToken::NoSplit && root.SecondSplit > 0)
                    to = root.Children[static_cast<size_t>(root.SecondSplit - 1)]->End;
                if (Patterns.SkipOptionalHyphens) {
                    while (Before(from, to)) {
                        if (from.Offset >= Length(from.Paragraph))
                            from = Pos(from.Paragraph + 1, 0);
                        else if (CodeAt(from) == ccOptionalHyphen)
                            ++from.Offset;
                        else
                            break;
                    }
                    while (Before(from, to) && to.Offset > 0 &&
                           CodeAt(Pos(to.Paragraph, to.Offset - 1)) == ccOptionalHyphen)
                        --to.Offset;
                }
                if (to.Offset == 0 && from.Paragraph < to.Paragraph)
                    to = Pos(to.Paragraph - 1, Length(to.Paragraph - 1));
                if (Before(from, to)) {
                    result.Found = true;
                    result.Start = from;
                    result.End = to;
                    Doc.Search.LastMatch = TTextRange { root.Start, root.End };
                    return true;
                }
            }
            if (Cancelled)
                return false;
        }
        // The next start.
        if (!m_backward) {
            if (position.Offset + 1 >= length) {
                position = Pos(position.Paragraph + 1, 0);
                if (showProgress && Progress)
                    Progress->SetPosition(progressBase + position.Paragraph -
                                          m_scopeFirstParagraph);
            } else {
                ++position.Offset;
            }
        } else {
            if (position.Offset <= 0) {
                const int32_t previous = std::min(position.Paragraph, Doc.ParCount()) - 1;
                if (previous < 0)
                    return false;
                position = Pos(previous, Length(previous) - 1);
                if (showProgress && Progress)
                    Progress->SetPosition(progressBase + m_scopeLastParagraph - previous);
            } else {
                position.Offset = std::min(position.Offset, length) - 1;
            }
        }
    }
}

TSearchMatcher::TSearchMatcher(TDoc& doc, TSearchPatterns& patterns, uint8_t options,
                               const TFindFormat& findFormat, TSearchProgress* progress)
    : m_impl(std::make_unique<TImpl>(doc, patterns, options, findFormat, progress))
{}

TSearchMatcher::~TSearchMatcher() = default;

bool TSearchMatcher::SearchFrom(const TTextPosition& start, const TTextPosition& limit,
                                TSearchResult& result, int32_t progressBase, bool showProgress)
{
    return m_impl->SearchFrom(start, limit, result, progressBase, showProgress);
}

bool TSearchMatcher::IsInSearchScope(const TTextPosition& position) const
{
    if (!m_impl->Searching)
        m_impl->PrepareScope();
    return m_impl->IsInSearchScope(position);
}

bool TSearchMatcher::Cancelled() const
{
    return m_impl->Cancelled;
}
