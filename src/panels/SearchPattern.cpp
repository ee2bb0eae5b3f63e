/*
 * Compiles a find text or a replacement text into a tree of tokens held by the shared
 * TSearchPatterns. TPatternReader walks the text with a 1-based position held by reference and
 * appends tokens to a sequence. A group is read by calling TToken::Compile again, which finds the
 * current patterns and root through g_compileScope, set by a guard for the length of each
 * compilation. CompileFind and CompileReplace each clear their root, compile, and on a refusal
 * clear the root again and return LastRefusal. A replacement must be compiled after the find text,
 * because its back references are checked against FindRoot's groups and mark them Referenced.
 */
#include "panels/SearchPattern.h"

#include "foundation/CodePages.h"
#include "foundation/StartupTables.h"
#include "model/LayoutManager.h"
#include "panels/FindFormat.h"
#include "platform/CodePageConverter.h"
#include "platform/Locale.h"

#include <algorithm>
#include <optional>

namespace {

// The largest repeat count: one more is the "unbounded" maximum.
constexpr int32_t MaxRepeatCount = TToken::Unbounded - 1;
// Digits of a number are added up to this and no further, so that a long run of digits
// stays above every limit instead of wrapping below one.
constexpr int64_t SaturatedNumber = int64_t { TToken::Unbounded } + 1;

// Codes below this are control characters. The reader refuses them, except the tab in plain text,
// because they would collide with the internal search codes.
constexpr char16_t FirstPlainCharacter = 32;
// The value MapSpecialChar returns for a character that has no internal code.
constexpr uint16_t NoInternalCode = 255;

// The generated patterns of a search by format only: the rest of a paragraph up to and
// including its mark when the format holds a paragraph condition, else any run.
constexpr std::u16string_view ParagraphFormatPattern = u"[!^p^b]{0,}[^p^b]{0,1}";
// Read with wildcards on. FormatOnly is set before compiling, so ReadRepeatCount makes the "{1,}"
// repeat greedy.
constexpr std::u16string_view CharFormatPattern = u"?{1,}";

// What "^w" stands for: tab, the nonbreaking space, the three typographic spaces and
// the space.
constexpr std::array<uint16_t, 6> WhiteSpaceCodes {
    SearchCode::Tab,     SearchCode::NonbreakingSpace, SearchCode::EnSpace,
    SearchCode::EmSpace, SearchCode::QuarterEmSpace,   u' '
};

// The compilation in progress: whose refusal text and flags it writes, and the root
// whose groups back references count. Group reading calls TToken::Compile again, which
// finds them here.
struct TCompileScope
{
    // Receives LastRefusal and SkipOptionalHyphens for every reader of this compilation, nested
    // group readers included.
    TSearchPatterns* Patterns;
    // The depth-0 token. A finished group is pushed onto its Groups, and find-text back references
    // are checked against those Groups.
    TToken* Root;
};

// Null outside a compilation. TToken::Compile then falls back to SearchPatterns() and treats
// itself as the root.
TCompileScope* g_compileScope = nullptr;

// Installs a scope for its lifetime and then restores the one before it. Every return path of a
// compilation therefore leaves g_compileScope as it found it, including the nested calls made for
// groups.
class TCompileScopeGuard
{
public:
    explicit TCompileScopeGuard(TCompileScope& scope) : m_previous(g_compileScope)
    {
        g_compileScope = &scope;
    }
    TCompileScopeGuard(const TCompileScopeGuard&) = delete;
    TCompileScopeGuard& operator=(const TCompileScopeGuard&) = delete;
    ~TCompileScopeGuard() { g_compileScope = m_previous; }

private:
    TCompileScope* m_previous;
};

std::string Quoted(std::string_view fragment)
{
    return "\"" + std::string(fragment) + "\"";
}

std::string NotAllowed(std::string_view fragment)
{
    return Quoted(fragment) + " is not allowed.";
}

// Messages are built in UTF-8, so the typed UTF-16 fragment is converted first.
std::string NotAllowed(std::u16string_view typed)
{
    return NotAllowed(WideToUtf8(typed));
}

std::string MissingClosingBracket(std::string_view bracket)
{
    return "Missing closing bracket " + Quoted(bracket) + ".";
}

std::string NoOpeningBracket(std::string_view bracket)
{
    return "Closing bracket " + Quoted(bracket) + " with no opening bracket.";
}

std::string MustBePreceded(std::string_view symbol)
{
    return Quoted(symbol) + " must be preceded by a character.";
}

std::string InvalidGroupNumber(int32_t digit)
{
    return Quoted("\\" + std::to_string(digit)) + " is not a valid group number.";
}

const std::string BackslashMustBeFollowed = "\"\\\" must be followed by a character.";
const std::string CaretMustBeFollowed =
    "\"^\" must be followed by a character to form a valid special character.";

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Tokens that match a position rather than a character. ParagraphStart is produced only by turning
// the WordStart of "<<".
bool IsAnchor(const TToken& token)
{
    return token.Kind == TTokenKind::WordStart || token.Kind == TTokenKind::WordEnd ||
           token.Kind == TTokenKind::ParagraphStart;
}

// The code that "?", "*" and "^?" produce.
bool IsAnyCharacter(const TToken& token)
{
    return token.Kind == TTokenKind::Character && token.Code == SearchCode::AnyCharacter;
}

// Also true for a sequence with no children, so an empty group or an empty find text is refused
// like one holding only anchors.
bool HoldsOnlyAnchors(const TToken& sequence)
{
    return std::ranges::all_of(
        sequence.Children, [](const std::unique_ptr<TToken>& child) { return IsAnchor(*child); });
}

// A character's code in patterns: the internal code of a special character (tab, the
// dashes, the nonbreaking space and hyphen, the typographic spaces), else the character.
uint16_t PatternCode(char16_t c)
{
    // For example, a tab maps to its internal code, while a letter has none and is kept as it is.
    const uint8_t special = MapSpecialChar(c);
    return special != NoInternalCode ? special : c;
}

// The first code goes in the low 16 bits and the last in the high 16 bits. For example, 'a'..'z'
// packs to 0x007A0061, and a single character c packs as c in both halves.
int32_t PackRange(uint16_t first, uint16_t last)
{
    return static_cast<int32_t>(static_cast<uint32_t>(first) | (static_cast<uint32_t>(last) << 16));
}

// A byte of the code page as UTF-16; 0 when the code page has no character for it.
int32_t CharOfByte(int32_t byte, int32_t codePage)
{
    // Converts just this one byte in the given code page.
    const std::u16string converted =
        MultiByteToWide(codePage, std::string(1, static_cast<char>(byte)));
    // Anything other than exactly one UTF-16 unit, or the replacement character, means the byte
    // has no character. The resulting 0 is then refused by ReadNumber as an unknown control
    // number.
    if (converted.size() != 1 || converted.front() == u'\uFFFD')
        return 0;
    return converted.front();
}

// The code of a number below 32 typed after a caret; none for a number that names no
// special character, or names one the mode does not take.
std::optional<uint16_t> ControlNumberCode(int64_t value, TPatternMode mode)
{
    // Only these six numbers name special characters. Any other value below 32, 0 included, is
    // refused by the caller.
    switch (value) {
    case 1:
        // "Any picture" and "note number" can only be searched for, so a replacement text refuses
        // them.
        return mode == TPatternMode::Find ? std::optional<uint16_t>(SearchCode::Picture)
                                          : std::nullopt;
    case 2:
        return mode == TPatternMode::Find ? std::optional<uint16_t>(SearchCode::NoteNumber)
                                          : std::nullopt;
    case 9:
        return SearchCode::Tab;
    case 11:
        return SearchCode::LineBreak;
    case 12:
        return SearchCode::PageBreak;
    case 13:
        return SearchCode::ParagraphMark;
    case 14:
        return SearchCode::ColumnBreak;
    default:
        return std::nullopt;
    }
}

bool IsRepeatSeparator(char16_t c)
{
    // Accepts the locale's list separator as well as the four fixed ones, so "{2;5}" and "{2,5}"
    // read alike.
    return c == u',' || c == u'-' || c == u':' || c == u';' || c == GetUserListSeparator();
}

// A character, set element or escape as read from the text.
struct TReadCharacter
{
    uint16_t Code { 0 };
    // Set for caret escapes and caret numbers only. Plain and backslash-escaped characters leave
    // it false.
    bool Exact { false };
    bool WhiteSpace { false };         // "^w": the set of white-space codes
    bool AnyCharacterEscape { false }; // "^?"
};

// Reads one text into a sequence: the root at depth 0, a group at depth 1. Refusals go
// to the patterns' last refusal.
class TPatternReader
{
public:
    // The position is shared by reference, so the nested reader of a group leaves the outer reader
    // just past the group's ")".
    TPatternReader(std::u16string_view text, int32_t& position, TPatternMode mode, bool wildcards,
                   TSearchPatterns& patterns, TToken& root)
        : m_text(text), m_position(position), m_mode(mode), m_wildcards(wildcards),
          m_patterns(patterns), m_root(root)
    {
        // A position below 1 is treated as the first character.
        m_position = std::max(m_position, 1);
    }

    bool ReadSequence(TToken& sequence, int32_t depth);

private:
    bool AtEnd() const { return Index() >= m_text.size(); }
    // Converts the 1-based position to an index into m_text.
    size_t Index() const { return static_cast<size_t>(m_position - 1); }
    char16_t Current() const { return m_text[Index()]; }
    void Advance(int32_t count = 1) { m_position += count; }
    std::u16string_view TypedSince(size_t index) const
    {
        // The text typed from index up to the current position, quoted in refusal messages.
        return m_text.substr(index, Index() - index);
    }

    // Stores the message and returns false so callers can write "return Refuse(...)". An empty
    // message means a refusal with no text to show.
    bool Refuse(std::string text)
    {
        m_patterns.LastRefusal = std::move(text);
        return false;
    }

    bool ReadCharacter(TReadCharacter& read);
    bool ReadCaret(TReadCharacter& read);
    bool ReadNumber(size_t caret, TReadCharacter& read);
    bool ReadEscapedCharacter(TReadCharacter& read);
    bool ReadSet(TToken& sequence);
    bool ReadGroup(TToken& sequence);
    bool ReadBackslash(TToken& sequence);
    bool ReadRepeatCount(TToken* previous, bool afterSplit);
    bool ReadSplit(TToken& sequence, int32_t depth);
    bool AddCharacter(TToken& sequence);
    bool FinishReplacement(TToken& sequence);

    // A view only: the compiled text must outlive the reader.
    std::u16string_view m_text;
    int32_t& m_position;
    TPatternMode m_mode;
    bool m_wildcards;
    TSearchPatterns& m_patterns;
    TToken& m_root;
};

// A top-level token before the first or from the second "|": a context that must match
// but is no part of the found text.
bool InContextPart(const TToken& root, const TToken& token)
{
    // The token is located by address among the root's direct children, so a token nested inside a
    // group is never found and gives an index past the end.
    const auto place = std::ranges::find_if(
        root.Children, [&](const std::unique_ptr<TToken>& child) { return child.get() == &token; });
    const auto index = static_cast<int32_t>(place - root.Children.begin());
    // For "a|b|c", FirstSplit is 1 and SecondSplit is 2, so the children at index 0 ("a") and
    // index 2 ("c") are context. With one split only, the part before it is context.
    return (root.FirstSplit != TToken::NoSplit && index < root.FirstSplit) ||
           (root.SecondSplit != TToken::NoSplit && index >= root.SecondSplit);
}

TToken& Append(TToken& sequence, TTokenKind kind)
{
    // The returned reference stays valid as more children are appended, because each child lives
    // in its own unique_ptr.
    sequence.Children.push_back(std::make_unique<TToken>(kind));
    return *sequence.Children.back();
}

void AppendWhiteSpace(TToken& set)
{
    // Each white-space code becomes a one-code exact range, so a set holding "^w" gets six ranges.
    for (const uint16_t code : WhiteSpaceCodes) {
        set.Ranges.push_back(PackRange(code, code));
        set.RangeExact.push_back(true);
    }
}

bool TPatternReader::ReadCharacter(TReadCharacter& read)
{
    if (Current() == u'^')
        return ReadCaret(read);
    const char16_t c = Current();
    // A control character would be read as one of the internal codes (a line feed as
    // "any picture", 30 as the found text): only the tab stands for itself.
    if (c < FirstPlainCharacter && c != u'\t')
        return Refuse({});
    Advance();
    // A plain character is not exact.
    read = { PatternCode(c), false, false, false };
    return true;
}

bool TPatternReader::ReadCaret(TReadCharacter& read)
{
    // Remembered so a refusal can quote the whole escape, caret included.
    const size_t caret = Index();
    Advance();
    // A caret at the very end of the text.
    if (AtEnd())
        return Refuse(CaretMustBeFollowed);
    const char16_t letter = Current();
    // "^" followed by digits, or by "u" and digits, is a character number rather than a letter
    // escape.
    if (IsDigit(letter) || letter == u'u')
        return ReadNumber(caret, read);
    const bool replace = m_mode == TPatternMode::Replace;
    // Looks up the letter only among the escapes that the current mode (find or replace) allows.
    const auto escape = std::ranges::find_if(SpecialEscapes, [&](const TSpecialEscape& entry) {
        return entry.Letter == letter && EscapeAllowed(entry, replace);
    });
    if (escape == SpecialEscapes.end()) {
        // Show a character beyond 16 bits whole rather than half of it.
        const bool pair = letter >= 0xD800 && letter <= 0xDBFF && Index() + 1 < m_text.size() &&
                          m_text[Index() + 1] >= 0xDC00 && m_text[Index() + 1] <= 0xDFFF;
        // Advances past the unknown letter, or past both units of a surrogate pair, before quoting
        // it.
        Advance(pair ? 2 : 1);
        return Refuse(NotAllowed(TypedSince(caret)));
    }
    Advance();
    // Typing "^-" in a find text means optional hyphens must be matched as characters instead of
    // being skipped.
    if (escape->Code == SearchCode::OptionalHyphen && !replace)
        m_patterns.SkipOptionalHyphens = false;
    // Marks "^w" and "^?" so that callers can expand or refuse them.
    read = { escape->Code, true, escape->Code == SearchCode::WhiteSpace,
             escape->Code == SearchCode::AnyCharacter };
    return true;
}

bool TPatternReader::ReadNumber(size_t caret, TReadCharacter& read)
{
    const bool unicode = Current() == u'u';
    if (unicode)
        Advance();
    // A leading zero selects the keyboard layout's code page, otherwise the OEM code page is used.
    // For example, "^0233" and "^233" may give different characters. "^u" numbers never use a code
    // page.
    const bool leadingZero = !AtEnd() && Current() == u'0';
    int64_t value = 0;
    while (!AtEnd() && IsDigit(Current())) {
        // Saturates at SaturatedNumber, so an overlong run of digits still ends up above 0xFFFF
        // and is refused.
        value = std::min(value * 10 + (Current() - u'0'), SaturatedNumber);
        Advance();
    }
    const std::u16string_view typed = TypedSince(caret);
    if (value > 0xFFFF)
        return Refuse(NotAllowed(typed));
    // Without "u", the numbers 32..255 are bytes of a code page. "^u233" is taken directly as
    // UTF-16 code 233.
    if (!unicode && value >= 32 && value <= 255)
        value = CharOfByte(static_cast<int32_t>(value),
                           leadingZero ? ActiveKeyboardLayoutCodePage() : GetOemCodePage());
    uint16_t code = 0;
    // This also catches a byte that converted to 0.
    if (value < 32) {
        const std::optional<uint16_t> control = ControlNumberCode(value, m_mode);
        if (!control)
            return Refuse(NotAllowed(typed));
        code = *control;
    } else {
        code = PatternCode(static_cast<char16_t>(value));
    }
    read = { code, true, false, false };
    return true;
}

// The character after a backslash, taken literally; the position is on the backslash.
bool TPatternReader::ReadEscapedCharacter(TReadCharacter& read)
{
    // Advances past the backslash itself.
    Advance();
    if (AtEnd())
        return Refuse(BackslashMustBeFollowed);
    const char16_t c = Current();
    // Here the tab is refused as well, unlike in ReadCharacter.
    if (c < FirstPlainCharacter)
        return Refuse({});
    Advance();
    read = { PatternCode(c), false, false, false };
    return true;
}

bool TPatternReader::AddCharacter(TToken& sequence)
{
    TReadCharacter read;
    if (!ReadCharacter(read))
        return false;
    // "^w" in a sequence becomes a set repeated without an upper bound. It is greedy, so a run of
    // white space is taken whole.
    if (read.WhiteSpace) {
        // One or more white-space characters.
        TToken& set = Append(sequence, TTokenKind::Set);
        AppendWhiteSpace(set);
        set.Max = TToken::Unbounded;
        set.Greedy = true;
        return true;
    }
    TToken& token = Append(sequence, TTokenKind::Character);
    token.Code = read.Code;
    token.Exact = read.Exact;
    return true;
}

bool TPatternReader::ReadSet(TToken& sequence)
{
    Advance(); // "["
    // "[!" negates the set.
    const bool negated = !AtEnd() && Current() == u'!';
    if (negated)
        Advance();
    TToken& set = Append(sequence, negated ? TTokenKind::NegatedSet : TTokenKind::Set);

    // The element a "-" would make a range from; none at the start, after a range and
    // after "^w".
    TReadCharacter previous;
    // Tracks whether there is a single element before a "-" that can begin a range. After a range
    // or after "^w" there is none, so "[a-c-e" and "[^w-z" are refused.
    bool hasPrevious = false;
    bool afterRange = false;
    bool afterWhiteSpace = false;
    bool dash = false;
    for (;;) {
        // The text ended before "]".
        if (AtEnd())
            return Refuse(MissingClosingBracket("]"));
        const char16_t c = Current();
        if (c == u']') {
            // A dash right before "]", as in "[a-]".
            if (dash)
                return Refuse(NotAllowed("...-]"));
            // "[]" and "[!]": a set must hold at least one range.
            if (set.Ranges.empty())
                return Refuse(NotAllowed("[]"));
            Advance();
            return true;
        }
        if (c == u'-') {
            // Two dashes in a row, or a dash right after a range such as "[a-c-".
            if (dash || afterRange)
                return Refuse(NotAllowed("[...--"));
            // "^w" holds the tab and other codes below 32.
            if (afterWhiteSpace || (hasPrevious && previous.Code < FirstPlainCharacter))
                return Refuse(NotAllowed("[^...-"));
            // A set cannot start with "-".
            if (!hasPrevious)
                return Refuse(NotAllowed("[-"));
            dash = true;
            Advance();
            continue;
        }
        TReadCharacter read;
        // Inside a set, a backslash gives a literal character and a caret gives an escape or a
        // number.
        if (c == u'\\' ? !ReadEscapedCharacter(read) : !ReadCharacter(read))
            return false;
        // "^?" is refused inside a set.
        if (read.AnyCharacterEscape)
            return Refuse(NotAllowed("[...^?...]"));
        if (read.WhiteSpace) {
            if (dash)
                return Refuse(NotAllowed("[...-^..."));
            AppendWhiteSpace(set);
            hasPrevious = false;
            afterRange = false;
            afterWhiteSpace = true;
            continue;
        }
        if (!dash) {
            // A single element is stored as a range from a code to itself.
            set.Ranges.push_back(PackRange(read.Code, read.Code));
            set.RangeExact.push_back(read.Exact);
            previous = read;
            hasPrevious = true;
            afterRange = false;
            afterWhiteSpace = false;
            continue;
        }
        // The range overwrites the single element pushed for its first end, which keeps Ranges and
        // RangeExact the same length.
        const uint16_t first = previous.Code;
        const uint16_t last = read.Code;
        // The end of a range cannot be a code below 32 either.
        if (last < FirstPlainCharacter)
            return Refuse(NotAllowed("[...-^..."));
        // For example, "[z-a]" is refused.
        if (last < first)
            return Refuse(NotAllowed("[...z-a..."));
        set.Ranges.back() = PackRange(first, last);
        // The range is exact if either end was typed as an escape.
        set.RangeExact.back() = previous.Exact || read.Exact;
        // The ligatures sort among the letters, so a range of the alphabet takes them in.
        const auto addLigatures = [&](char16_t ae, char16_t oe) {
            for (const char16_t ligature : { ae, oe }) {
                set.Ranges.push_back(PackRange(ligature, ligature));
                set.RangeExact.push_back(false);
            }
        };
        // Only the exact ranges a-z and A-Z add the ligatures; "[b-z]" does not.
        if (first == u'a' && last == u'z')
            addLigatures(u'\u00E6', u'\u0153');
        else if (first == u'A' && last == u'Z')
            addLigatures(u'\u00C6', u'\u0152');
        hasPrevious = false;
        afterRange = true;
        dash = false;
    }
}

bool TPatternReader::ReadGroup(TToken& sequence)
{
    // Advances past "(".
    Advance(); // "("
    TToken& group = Append(sequence, TTokenKind::Sequence);
    // The nested Compile runs at depth 1. It stops after the matching ")" and writes refusals and
    // groups to the same patterns and root through g_compileScope.
    if (!group.Compile(m_text, m_position, 1, m_mode, m_wildcards))
        return false;
    // Refuses "()" and a group holding only anchors, such as "(<)".
    if (HoldsOnlyAnchors(group))
        return Refuse({});
    // A group is pushed once it is closed, and groups cannot nest, so "\1" refers to the first
    // group in the text.
    m_root.Groups.push_back(&group);
    return true;
}

// "\" and a digit: a back reference to a group; in a find text one closed before it, in a
// replacement one of the find pattern's found part. "\" and another character: that
// character. The position is on the backslash.
bool TPatternReader::ReadBackslash(TToken& sequence)
{
    if (Index() + 1 < m_text.size() && IsDigit(m_text[Index() + 1])) {
        const size_t backslash = Index();
        const int32_t digit = m_text[Index() + 1] - u'0';
        Advance(2);
        const bool replace = m_mode == TPatternMode::Replace;
        // In a replacement, group numbers count the groups of FindRoot, so the find text must have
        // been compiled first.
        const TToken& root = replace ? m_patterns.FindRoot : m_root;
        // "\0" and numbers beyond the count are refused. In a find text, only groups already
        // closed are counted.
        if (digit == 0 || static_cast<size_t>(digit) > root.Groups.size())
            return Refuse(InvalidGroupNumber(digit));
        // A replacement cannot use a group that lies in a context part.
        if (replace && InContextPart(root, *root.Groups[static_cast<size_t>(digit - 1)]))
            return Refuse(NotAllowed(TypedSince(backslash)));
        TToken& reference = Append(sequence, TTokenKind::BackReference);
        // Stored zero-based: "\1" becomes index 0.
        reference.GroupIndex = digit - 1;
        return true;
    }
    // A backslash followed by something other than a digit gives that character, not exact.
    TReadCharacter read;
    if (!ReadEscapedCharacter(read))
        return false;
    TToken& token = Append(sequence, TTokenKind::Character);
    token.Code = read.Code;
    return true;
}

// Reads "{...}" after the previous token; the position is on "{".
bool TPatternReader::ReadRepeatCount(TToken* previous, bool afterSplit)
{
    // A repeat cannot directly follow "|".
    if (afterSplit)
        return Refuse(NotAllowed("|{"));
    if (!previous)
        return Refuse(MustBePreceded("{"));
    // Takes the first "}" after "{", so "{2,{3}" reads "{2,{3}" and is refused.
    const size_t close = m_text.find(u'}', Index());
    if (close == std::u16string_view::npos)
        return Refuse(MissingClosingBracket("}"));
    // The kept text includes both braces, for example "{2,5}", and is quoted whole in refusals.
    const std::u16string_view kept = m_text.substr(Index(), close - Index() + 1);
    // Moves past "}": close + 1 is the 1-based position of "}" itself.
    m_position = static_cast<int32_t>(close) + 2;

    // Index 0 of kept is "{", so reading starts at index 1.
    size_t at = 1;
    const auto skipSpaces = [&] {
        // This always stops at the closing "}", because kept ends with it.
        while (kept[at] == u' ')
            ++at;
    };
    // Nothing when no digit is there.
    const auto readNumber = [&]() -> std::optional<int64_t> {
        skipSpaces();
        if (!IsDigit(kept[at]))
            return std::nullopt;
        int64_t value = 0;
        while (IsDigit(kept[at])) {
            value = std::min(value * 10 + (kept[at] - u'0'), SaturatedNumber);
            ++at;
        }
        return value;
    };
    const std::optional<int64_t> first = readNumber();
    if (!first)
        return Refuse(NotAllowed(kept));
    const int64_t min = *first;
    int64_t max = min;
    skipSpaces();
    // "{n}" means exactly n. "{0}" is refused.
    if (kept[at] == u'}') {
        if (min == 0)
            return Refuse(NotAllowed(kept));
    } else if (IsRepeatSeparator(kept[at])) {
        ++at;
        const std::optional<int64_t> second = readNumber();
        skipSpaces();
        if (kept[at] != u'}')
            return Refuse(NotAllowed(kept));
        if (second) {
            max = *second;
            // "{0,0}" is refused, but "{0,3}" is accepted.
            if (min == 0 && max == 0)
                return Refuse(NotAllowed("{0,0}"));
            if (max < min || max > MaxRepeatCount)
                return Refuse(NotAllowed(kept));
        } else {
            // "{n,}" has no upper bound.
            max = TToken::Unbounded;
        }
    } else {
        return Refuse(NotAllowed(kept));
    }
    // This also catches a saturated number in "{n}" or "{n,}".
    if (min > MaxRepeatCount)
        return Refuse(NotAllowed(kept));

    // An anchor takes no position, so repeating it means nothing.
    if (IsAnchor(*previous))
        return true;
    // The limits are stored only after every check has passed, so a refused repeat leaves the
    // previous token unchanged.
    previous->Min = static_cast<int32_t>(min);
    previous->Max = static_cast<int32_t>(max);
    // A format-only repeat is always greedy. A group is greedy if it holds anything besides
    // anchors and any-characters. A single token is greedy unless it is an any-character with no
    // upper bound, so "?{1,}" keeps its Greedy as it was.
    if (m_patterns.FormatOnly)
        previous->Greedy = true;
    else if (previous->Kind == TTokenKind::Sequence)
        previous->Greedy = std::ranges::any_of(previous->Children, [](const auto& child) {
            return !IsAnchor(*child) && !IsAnyCharacter(*child);
        });
    else if (!(IsAnyCharacter(*previous) && previous->Max == TToken::Unbounded))
        previous->Greedy = true;
    return true;
}

bool TPatternReader::ReadSplit(TToken& sequence, int32_t depth)
{
    // "|" is allowed only at the top level, not inside a group.
    if (depth > 0)
        return Refuse(NotAllowed("(...|...)"));
    Advance();
    // A split records how many children come before it.
    const int32_t count = static_cast<int32_t>(sequence.Children.size());
    if (sequence.FirstSplit == TToken::NoSplit) {
        sequence.FirstSplit = count;
        return true;
    }
    // A third "|" is refused.
    if (sequence.SecondSplit != TToken::NoSplit)
        return Refuse(NotAllowed("...|...|...|..."));
    // Two splits with nothing between them.
    if (count == sequence.FirstSplit)
        return Refuse(NotAllowed("||"));
    sequence.SecondSplit = count;
    return true;
}

// Turns the "^&" tokens into references to the whole found text, which cannot be mixed
// with references to groups.
bool TPatternReader::FinishReplacement(TToken& sequence)
{
    bool foundText = false;
    bool groups = false;
    for (const std::unique_ptr<TToken>& token : sequence.Children) {
        // "^&" has been read as a character with the FoundText code.
        if (token->Kind == TTokenKind::Character && token->Code == SearchCode::FoundText) {
            token->Kind = TTokenKind::BackReference;
            // GroupIndex -1 stands for the whole found text.
            token->GroupIndex = -1;
            token->Code = 0;
            foundText = true;
        } else if (token->Kind == TTokenKind::BackReference && token->GroupIndex >= 0) {
            groups = true;
        }
    }
    // Mixing "^&" with "\n" references in one replacement is refused.
    if (foundText && groups)
        return Refuse(NotAllowed("^&...\\n"));
    return true;
}

bool TPatternReader::ReadSequence(TToken& sequence, int32_t depth)
{
    // The split that the tokens from here on follow: "@" and "{" cannot repeat across it,
    // and anchors do not join with those before it.
    bool afterSplit = false;
    const auto previousToken = [&]() -> TToken* {
        return sequence.Children.empty() ? nullptr : sequence.Children.back().get();
    };
    while (!AtEnd()) {
        const char16_t c = Current();
        bool ok = true;
        bool split = false;
        // A replacement text and a non-wildcard find text take every character literally. The only
        // exception is a backslash in a wildcard replacement, which can be a back reference.
        if (m_mode == TPatternMode::Replace || !m_wildcards) {
            if (m_mode == TPatternMode::Replace && m_wildcards && c == u'\\')
                ok = ReadBackslash(sequence);
            else
                ok = AddCharacter(sequence);
        } else {
            TToken* previous = previousToken();
            switch (c) {
            // "?" is exactly one character. "*" is any number of characters, none included.
            case u'?':
            case u'*': {
                Advance();
                TToken& any = Append(sequence, TTokenKind::Character);
                any.Code = SearchCode::AnyCharacter;
                if (c == u'*') {
                    any.Min = 0;
                    any.Max = TToken::Unbounded;
                }
                break;
            }
            // "@" sets the previous token's Max to unbounded and makes it non-greedy, leaving its
            // Min unchanged. After an anchor it is accepted but has no effect.
            case u'@':
                if (afterSplit)
                    ok = Refuse(NotAllowed("|@"));
                else if (!previous)
                    ok = Refuse(MustBePreceded("@"));
                else {
                    Advance();
                    if (!IsAnchor(*previous)) {
                        previous->Max = TToken::Unbounded;
                        previous->Greedy = false;
                    }
                }
                break;
            case u'{':
                ok = ReadRepeatCount(previous, afterSplit);
                break;
            case u'[':
                ok = ReadSet(sequence);
                break;
            case u'(':
                // A group inside a group is refused.
                ok = depth > 0 ? Refuse(NotAllowed("(...(...)...)")) : ReadGroup(sequence);
                break;
            case u')':
                // At depth 0 a ")" has no group to close. At depth 1 it ends the group, and the
                // nested reader returns.
                if (depth == 0)
                    return Refuse(NoOpeningBracket(")"));
                Advance();
                return true;
            case u']':
                ok = Refuse(NoOpeningBracket("]"));
                break;
            case u'}':
                ok = Refuse(NoOpeningBracket("}"));
                break;
            case u'\\':
                ok = ReadBackslash(sequence);
                break;
            case u'<':
                Advance();
                // ">" directly followed by "<" is refused, unless a split lies between them.
                if (previous && !afterSplit && previous->Kind == TTokenKind::WordEnd) {
                    ok = Refuse(NotAllowed("><"));
                } else if (previous && !afterSplit && previous->Kind == TTokenKind::WordStart) {
                    // "<<": at the start of a paragraph.
                    // "<<<<" would make two; an anchor before a split does not count.
                    const auto count = static_cast<int32_t>(sequence.Children.size());
                    // The index of the first child after the latest split, or 0 when there is
                    // none.
                    const int32_t split =
                        std::max({ sequence.FirstSplit, sequence.SecondSplit, 0 });
                    // For "<<<<": the second "<" turns WordStart into ParagraphStart, and the
                    // third "<" appends a new WordStart. The fourth "<" then finds that WordStart
                    // with a ParagraphStart right before it, and is refused.
                    const bool paragraphBefore =
                        count - 2 >= split &&
                        sequence.Children[static_cast<size_t>(count - 2)]->Kind ==
                            TTokenKind::ParagraphStart;
                    if (paragraphBefore)
                        ok = Refuse(NotAllowed("<<<<"));
                    else
                        previous->Kind = TTokenKind::ParagraphStart;
                } else {
                    // A "<" with no "<" before it, or one right after a split, marks the start of
                    // a word.
                    Append(sequence, TTokenKind::WordStart);
                }
                break;
            case u'>':
                Advance();
                // ">" after any anchor is refused, for example "<>", ">>" or "<<>".
                if (previous && !afterSplit && IsAnchor(*previous))
                    ok = Refuse(NotAllowed("<>"));
                else
                    Append(sequence, TTokenKind::WordEnd);
                break;
            case u'|':
                ok = ReadSplit(sequence, depth);
                split = true;
                break;
            default:
                ok = AddCharacter(sequence);
                break;
            }
        }
        // The first refusal ends reading. LastRefusal already holds its message.
        if (!ok)
            return false;
        afterSplit = split;
    }
    // The text ended inside a group.
    if (depth > 0)
        return Refuse(MissingClosingBracket(")"));
    if (m_mode == TPatternMode::Replace)
        return FinishReplacement(sequence);
    return true;
}

// Empties a root for a new compilation.
void ClearRoot(TToken& root)
{
    // Resets every field to its starting value, so nothing from the previous compilation remains.
    root.Kind = TTokenKind::Sequence;
    root.Count = 0;
    root.Min = 1;
    root.Max = 1;
    root.Greedy = false;
    root.Cap = TToken::Unbounded;
    root.Exhausted = false;
    root.Start = root.End = TTextPosition { 0, 0 };
    root.Groups.clear();
    root.Children.clear();
    root.Code = 0;
    root.Exact = false;
    root.Ranges.clear();
    root.RangeExact.clear();
    root.GroupIndex = -1;
    root.Referenced = false;
    root.Placed = false;
    root.NewStart = root.NewEnd = TTextPosition { 0, 0 };
    root.FirstSplit = TToken::NoSplit;
    root.SecondSplit = TToken::NoSplit;
    root.SavedCount = 0;
    root.SavedCap = TToken::Unbounded;
    root.SavedExhausted = false;
    root.SavedStart = root.SavedEnd = TTextPosition { 0, 0 };
}

// Clears the mark on the whole tree before CompileReplace sets it again.
void ClearReferenced(TToken& token)
{
    token.Referenced = false;
    for (const std::unique_ptr<TToken>& child : token.Children)
        ClearReferenced(*child);
}

// Whole words put anchors around a character that can be part of a word.
bool IsWordCharacterToken(const TToken& token)
{
    if (token.Kind != TTokenKind::Character)
        return false;
    // The wildcard codes from AnyCharacter through AnyLowerCase count as word characters.
    if (token.Code >= SearchCode::AnyCharacter && token.Code <= SearchCode::AnyLowerCase)
        return true;
    // The space itself is not a word character.
    return token.Code > FirstPlainCharacter && IsAlphaNumericW(static_cast<char16_t>(token.Code));
}

} // namespace

void TToken::Reset()
{
    // Count starts at 0 when at least one occurrence is required, and at -1 for an optional token.
    Count = Min > 0 ? 0 : -1;
    Cap = Unbounded;
    Exhausted = false;
}

bool TToken::Compile(std::u16string_view text, int32_t& position, int32_t depth, TPatternMode mode,
                     bool wildcards)
{
    // Outside a compilation, the shared SearchPatterns() receives the refusals.
    TSearchPatterns& patterns = g_compileScope ? *g_compileScope->Patterns : SearchPatterns();
    // A nested call at depth 1 keeps the outer root, so the group it reads is registered there.
    TToken& root = depth == 0 || !g_compileScope ? *this : *g_compileScope->Root;
    // Installs a scope for this call, so any deeper reading sees the same patterns and root.
    TCompileScope scope { &patterns, &root };
    const TCompileScopeGuard guard(scope);
    TPatternReader reader(text, position, mode, wildcards, patterns, root);
    return reader.ReadSequence(*this, depth);
}

TCompileResult TSearchPatterns::CompileFind(std::u16string_view text, bool wildcards,
                                            bool wholeWords, const TFindFormat& format)
{
    // Each compilation starts from clean flags. SkipOptionalHyphens stays true unless the text
    // contains "^-".
    LastRefusal.clear();
    FormatOnly = false;
    SkipOptionalHyphens = true;
    ClearRoot(FindRoot);
    // On a refusal, the partial tree and the format-only flag are dropped, so a failed compile
    // leaves an empty FindRoot.
    const auto refuse = [&] {
        ClearRoot(FindRoot);
        FormatOnly = false;
        return TCompileResult { false, LastRefusal };
    };
    if (text.empty()) {
        // Nothing to find and no format to find it by.
        if (IsFindFormatEmpty(format))
            return refuse();
        // An empty text with a format searches by format alone. It uses one of the generated
        // wildcard patterns, chosen by whether the format has a paragraph condition.
        text = HasParagraphCondition(format) ? ParagraphFormatPattern : CharFormatPattern;
        wildcards = true;
        FormatOnly = true;
    }
    TCompileScope scope { this, &FindRoot };
    const TCompileScopeGuard guard(scope);
    int32_t position = 1;
    if (!FindRoot.Compile(text, position, 0, TPatternMode::Find, wildcards))
        return refuse();
    // A text holding only anchors, for example "<" alone, is refused.
    if (HoldsOnlyAnchors(FindRoot))
        return refuse();
    // Whole words adds anchors only to non-wildcard and format-only patterns. A wildcard text
    // places its own "<" and ">".
    if (wholeWords && (FormatOnly || !wildcards)) {
        auto& children = FindRoot.Children;
        // The root is not empty here, since an empty root failed the previous check. An anchor is
        // added only on a side whose end token is a word character: "ab." gets WordStart only.
        if (FormatOnly || IsWordCharacterToken(*children.front()))
            children.insert(children.begin(), std::make_unique<TToken>(TTokenKind::WordStart));
        if (FormatOnly || IsWordCharacterToken(*children.back()))
            children.push_back(std::make_unique<TToken>(TTokenKind::WordEnd));
    }
    return { true, {} };
}

TCompileResult TSearchPatterns::CompileReplace(std::u16string_view text, bool wildcards)
{
    LastRefusal.clear();
    ClearRoot(ReplaceRoot);
    TCompileScope scope { this, &ReplaceRoot };
    const TCompileScopeGuard guard(scope);
    int32_t position = 1;
    // On a refusal, the partial tree is cleared and FindRoot's marks are left as they were.
    if (!ReplaceRoot.Compile(text, position, 0, TPatternMode::Replace, wildcards)) {
        ClearRoot(ReplaceRoot);
        return { false, LastRefusal };
    }
    // The marks are reset and then set only for what this replacement uses.
    ClearReferenced(FindRoot);
    for (const std::unique_ptr<TToken>& token : ReplaceRoot.Children) {
        if (token->Kind != TTokenKind::BackReference)
            continue;
        // "^&" marks the whole find root; "\n" marks the matching group of the find pattern.
        if (token->GroupIndex < 0)
            FindRoot.Referenced = true;
        else
            FindRoot.Groups[static_cast<size_t>(token->GroupIndex)]->Referenced = true;
    }
    return { true, {} };
}

TSearchPatterns& SearchPatterns()
{
    // A function-local static, created on first use and shared by every caller.
    static TSearchPatterns patterns;
    return patterns;
}
