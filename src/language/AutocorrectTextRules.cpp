// The AutoCorrect rules that correct text: replacement pairs, two initial capitals, Caps
// Lock, sentence capitals, quotation marks and the spacing rules.

#include "foundation/CharClasses.h"
#include "foundation/CodePages.h"
#include "foundation/Links.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "language/AutocorrectLangOptions.h"
#include "language/AutocorrectRules.h"
#include "language/LanguageCollation.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/WordCheck.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Par.h"
#include "platform/Keyboard.h"
#include "platform/Locale.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The longest stretch of text the replacement search reads back from the position.
constexpr int32_t ReplacementLookBack = 64;
// The wide right single quotation mark: it replaces straight apostrophes in replacements when
// quotes are allowed, and it marks elisions such as '90.
constexpr char16_t RightSingleQuoteW = 0x2019;
// The byte a no-break space stands as in the counted text, so keys holding that byte can match it.
constexpr uint8_t NoBreakSpaceByte = 0xA0;
// Byte codes of the single quotation marks as they stand in paragraph text; ReplaceText folds both
// to a straight apostrophe, and QuoteOpens reads them as earlier marks.
constexpr uint8_t LeftSingleQuote = 145;
constexpr uint8_t RightSingleQuote = 146;
// The change bracket's case conversions.
constexpr uint8_t UpperCaseKind = 1;
// Inverting rather than lowering lets one call mend both capital rules: "THe" inverts its second
// letter to "The", and "hELLO" inverts whole to "Hello".
constexpr uint8_t InvertCaseKind = 3;

// The replacement keys of one language by their lower-case form, so that every key equal
// to a text ignoring case is found at once; rebuilt when the list changes.
struct TReplacementKeyIndex
{
    // Version and Options together name the list the keys were built from; a change in either
    // forces a rebuild.
    uint32_t Version { 0 };
    const void* Options { nullptr };
    // Each lower-case key maps to the positions in RplcTxt of every entry with that key, in list
    // order.
    std::unordered_map<std::string, std::vector<int32_t>> Keys;
};

// The cached index is reused only when it was built from this very options object at the current
// version and holds keys; an empty list is therefore rebuilt on every call.
const TReplacementKeyIndex& ReplacementKeys(const TAutocorrectLangOptions& options,
                                            const TLocaleCollator& collator)
{
    // One index per language; a language's options object lives until the program ends.
    static std::unordered_map<int32_t, TReplacementKeyIndex> indexes;
    // The first call for a language creates an empty index here, which then fails the reuse test
    // below.
    TReplacementKeyIndex& index = indexes[options.Language];
    if (index.Options == &options && index.Version == options.ReplacementsVersion &&
        !index.Keys.empty())
        return index;
    index.Keys.clear();
    index.Options = &options;
    index.Version = options.ReplacementsVersion;
    for (int32_t i = 0; i < options.RplcTxt.Count(); ++i) {
        const std::string& entry = options.RplcTxt[i];
        // The key is the text before the first tab; an entry without a tab gives npos, and the
        // whole entry becomes the key.
        const std::string_view key = std::string_view(entry).substr(0, entry.find('\t'));
        // Entries whose keys differ only in case share one slot, so a single lookup yields all of
        // them.
        index.Keys[LowerCaseOf(collator, key)].push_back(i);
    }
    return index;
}

// The replacement with its marks read: "^s^" a no-break space, the first "^^" the start
// of the superscript part (npos: none).
std::u16string ReadReplacementMarks(std::u16string text, size_t& superscriptAt)
{
    // The search resumes at the replaced spot, which now holds the single no-break space, so
    // "a^s^b" gives "a", a no-break space, "b".
    for (size_t at = text.find(u"^s^"); at != std::u16string::npos; at = text.find(u"^s^", at))
        text.replace(at, 3, 1, NoBreakSpaceW);
    // Only the first "^^" is removed: "1^^st" becomes "1st" with superscriptAt 1; any later "^^"
    // stays as text.
    superscriptAt = text.find(u"^^");
    if (superscriptAt != std::u16string::npos)
        text.erase(superscriptAt, 2);
    return text;
}

// Upper-cases through the code page and returns c unchanged whenever c has no single-byte form,
// fails to round-trip, or its upper byte does not map back to exactly one character.
char16_t UpperCaseChar(char16_t c, const TLocaleCollator& collator, int32_t codePage)
{
    const std::string byte = WideToAnsi(std::u16string_view(&c, 1), codePage);
    if (byte.size() != 1)
        return c;
    const std::u16string back = AnsiToWide(byte, codePage);
    if (back.size() != 1 || back[0] != c)
        return c;
    const std::u16string upper = AnsiToWide(
        std::string(1, static_cast<char>(collator.ToUpper(static_cast<uint8_t>(byte[0])))),
        codePage);
    return upper.size() == 1 ? upper[0] : c;
}

// Paragraph, section, cell, row, column, line and page ends.
bool IsBreakCode(uint8_t c)
{
    // Relies on the break codes forming one range from ccParagraphMark to ccPageBreak.
    return c >= ccParagraphMark && c <= ccPageBreak;
}

// The spacing classes of GetSpacingContext.
enum : uint8_t
{
    // Values as ClassifySpacingContext writes them into its five-entry array; the rules below
    // compare them by name.
    SpacingBlank = 0,
    SpacingOpening = 1,
    SpacingClosing = 2,
    SpacingOther = 3,
};

} // namespace

// --- Rule 0: replacement pairs ------------------------------------------------------------

namespace {

// The text the replacement search reads: the characters that count before the position,
// each with its offset (breaks, tabs, objects, Unicode characters and note marks are
// passed over, so a key never reaches past the paragraph's start).
struct TCountedText
{
    // Text and Offsets run in step: Text[k] stands at paragraph offset Offsets[k]. Offsets rise,
    // but they skip the codes that were passed over.
    std::string Text;
    std::vector<int32_t> Offsets;
};

// The window is counted in paragraph codes, not in kept characters: for end 100 it reads offsets
// 36 to 99, and each skipped code shortens the text further.
TCountedText CountedTextBefore(const TPar& par, int32_t end)
{
    TCountedText counted;
    for (int32_t i = std::max(0, end - ReplacementLookBack); i < end; ++i) {
        const uint8_t code = par.CodeAt(i);
        char c = 0;
        // Codes from 32 up are kept as they are; lower codes either map to the byte a key would
        // hold or are skipped.
        if (code >= 32)
            c = static_cast<char>(code);
        else if (code == ccNoBreakSpace)
            c = static_cast<char>(NoBreakSpaceByte);
        else if (code == ccNoBreakHyphen)
            c = '-';
        else if (code == ccEmDash)
            c = '\x97';
        else if (code == ccEnDash)
            c = '\x96';
        else if (code >= ccEnSpace && code <= ccQuarterEmSpace)
            c = ' ';
        else
            continue;
        counted.Text += c;
        counted.Offsets.push_back(i);
    }
    return counted;
}

struct TReplacementCandidate
{
    // Index is the entry's position in the replacement list; Key is the list's own spelling of it.
    int32_t Index { -1 };
    std::string Key;
    // MarkedUp keeps the entry with its "^s^" and "^^" marks; Replacement has them read.
    std::u16string MarkedUp;
    std::u16string Replacement;
    // Typed is the counted text that matched, in the case it was typed.
    std::string Typed;
    size_t SuperscriptAt { std::u16string::npos };
    // True when the typed text equals the key byte for byte; this wins ties and skips the case
    // transfer.
    bool Exact { false };
    // Where the typed text lies in the counted text.
    size_t From { 0 };
    size_t To { 0 };
};

} // namespace

// Reads back from the position over growing stretches, each up to MaxKeyLength + 1 counted
// characters, and looks each one up in the index. It keeps the best match, carries the typed case
// onto the replacement, then replaces the stretch, superscripts any part after "^^" and records
// the change in m_call.
void TAutocorrector::ReplaceText()
{
    // Held for the whole method, so each word read below treats apostrophes under the Separators
    // setting.
    const TSeparatorOverride apostrophes(TSeparatorOverride::TAs::Separators);
    const TCountedText counted = CountedTextBefore(*m_doc.Par(Paragraph()), Offset());
    // The grave accent and the single quotation marks count as apostrophes in keys.
    std::string t = counted.Text;
    // Folding keeps t the same length as counted.Text, so every index into t is also an index into
    // counted.Offsets.
    for (char& ch : t) {
        if (ch == '`' || ch == static_cast<char>(LeftSingleQuote) ||
            ch == static_cast<char>(RightSingleQuote))
            ch = '\'';
    }
    // With nothing counted there is no key to try.
    const auto n = static_cast<int32_t>(t.size());
    if (n == 0)
        return;
    const auto isLetter = [&](char c) { return m_collator.IsLetter(static_cast<uint8_t>(c)); };
    const auto isAlnum = [&](char c) {
        return isLetter(c) || IsAsciiDigit(static_cast<uint8_t>(c));
    };

    // A fraction just typed: only keys of its own length count ("11/2" is no "1/2").
    std::string fraction;
    {
        // The slash counts as a word character here, so WordLeft returns "1/2" as one word.
        const TSeparatorOverride slash({ '/' }, TSeparatorOverride::TAs::WordCharacters);
        const TTextSpan word = WordLeft();
        const std::string text = Text(word);
        const size_t slashAt = text.find('/');
        // Exactly one slash, with digits on both sides: "1/2" qualifies, while "/2", "1/" and
        // "1/2/3" do not.
        const bool digitsOnly =
            slashAt != std::string::npos && slashAt > 0 && slashAt + 1 < text.size() &&
            std::all_of(text.begin(), text.end(),
                        [](char c) { return c == '/' || IsAsciiDigit(static_cast<uint8_t>(c)); }) &&
            text.find('/', slashAt + 1) == std::string::npos;
        if (digitsOnly && !IsException(m_options.OtherEx, text)) {
            fraction = text;
            m_call.Subject = AnsiToWide(text, m_options.CodePage());
        }
    }

    const TReplacementKeyIndex& keys = ReplacementKeys(m_options, m_collator);
    // When the text ends in a sign, as in "teh,", each stretch is also tried without that last
    // character.
    const bool endsInSign = !isAlnum(t.back());
    TReplacementCandidate best;
    bool haveBest = false;

    // Looks up one stretch and weighs every entry found for it; a candidate replaces the current
    // best only after passing every filter below.
    const auto evaluate = [&](size_t from, size_t to, bool shortened) {
        const std::string tried = t.substr(from, to - from);
        if (tried.empty())
            return;
        const auto found = keys.Keys.find(LowerCaseOf(m_collator, tried));
        if (found == keys.Keys.end())
            return;
        for (const int32_t index : found->second) {
            const TReplaceText_Pair pair = m_options.GetReplacePair(index);
            TReplacementCandidate c;
            c.Index = index;
            c.Key = pair.What;
            c.MarkedUp = pair.With;
            c.Replacement = ReadReplacementMarks(pair.With, c.SuperscriptAt);
            c.Typed = tried;
            c.Exact = tried == pair.What;
            c.From = from;
            c.To = to;
            const bool hasSuperscript =
                c.SuperscriptAt != std::u16string::npos && c.SuperscriptAt < c.Replacement.size();
            // A match that differs from its key in case must still fit the key's case pattern.
            if (!c.Exact && !MatchesExceptionCase(m_collator, tried, pair.What, false))
                continue;
            const std::string replacementText = WideToAnsi(c.Replacement, m_options.CodePage());
            const bool onlyCase =
                m_collator.CompareIgnoreCase(replacementText, pair.What) == 0 &&
                AnsiToWide(replacementText, m_options.CodePage()) == c.Replacement;
            // An entry that only changes case, without a superscript, applies only when typed
            // exactly as its key.
            if (!c.Exact && onlyCase && !hasSuperscript)
                continue;
            // A longer key always wins. At equal length only an exact candidate displaces a
            // non-exact best, so otherwise the first one found stays.
            if (haveBest) {
                if (c.Key.size() < best.Key.size())
                    continue;
                if (c.Key.size() == best.Key.size() && !(c.Exact && !best.Exact))
                    continue;
            }
            // Typed "11/2" gives a fraction of length 4, so the key "1/2" (length 3) is refused.
            if (!fraction.empty() && c.Key.size() != fraction.size())
                continue;
            if (IsExceptionTail(tried))
                continue;
            // The shortened try must itself end in a letter or digit.
            if (shortened && !isAlnum(tried.back()))
                continue;
            best = std::move(c);
            haveBest = true;
        }
    };

    // Caps each stretch at MaxKeyLength + 1 characters and at the text's length. A run joined at
    // once by the inner loop can carry a stretch past this cap.
    const int32_t limit = std::min(m_options.MaxKeyLength + 1, n);
    int32_t start = n;
    while (n - start < limit && start > 0) {
        --start;
        const char c = t[static_cast<size_t>(start)];
        // For "x 2nd" the stretches tried are "nd", "2nd" and " 2nd": "d" first joins "n" but not
        // the "2", and the "2" is later taken alone because a letter follows it.
        const bool candidateStartsWithLetter =
            start + 1 < n && isLetter(t[static_cast<size_t>(start) + 1]);
        if (isAlnum(c) && !(IsAsciiDigit(static_cast<uint8_t>(c)) && candidateStartsWithLetter)) {
            // The whole run of letters and digits joins; letters never take digits before them.
            while (start > 0 && isAlnum(t[static_cast<size_t>(start) - 1]) &&
                   !(isLetter(t[static_cast<size_t>(start)]) &&
                     IsAsciiDigit(static_cast<uint8_t>(t[static_cast<size_t>(start) - 1]))))
                --start;
        }
        // A stretch ending as an exception tail is not looked up, but the stretches before it
        // still are.
        if (IsExceptionTail(t.substr(static_cast<size_t>(start))))
            continue;
        evaluate(static_cast<size_t>(start), static_cast<size_t>(n), false);
        // A one-character stretch has no shortened form.
        if (endsInSign && n - start > 1)
            evaluate(static_cast<size_t>(start), static_cast<size_t>(n) - 1, true);
    }
    if (!haveBest)
        return;

    // Recomputed for the winner; unlike the filter in evaluate, this case test does not ask that
    // the text round-trip.
    const bool hasSuperscript =
        best.SuperscriptAt != std::u16string::npos && best.SuperscriptAt < best.Replacement.size();
    std::u16string replacement = best.Replacement;
    const std::string replacementText = WideToAnsi(replacement, m_options.CodePage());
    const bool onlyCase = m_collator.CompareIgnoreCase(replacementText, best.Key) == 0;
    // The typed case carries over: for the key "teh" with replacement "the", typed "TEH" gives
    // "THE" and "Teh" gives "The". The first test needs at least one letter, so typed digits alone
    // never upper-case the replacement.
    if (!best.Exact && !onlyCase && !hasSuperscript) {
        if (IsAllUpperCase(m_collator, best.Typed) &&
            std::any_of(best.Typed.begin(), best.Typed.end(),
                        [&](char c) { return m_collator.IsLetter(static_cast<uint8_t>(c)); })) {
            for (char16_t& c : replacement)
                c = UpperCaseChar(c, m_collator, m_options.CodePage());
        } else if (m_collator.IsUpper(static_cast<uint8_t>(best.Typed[0])) &&
                   !replacement.empty()) {
            replacement[0] = UpperCaseChar(replacement[0], m_collator, m_options.CodePage());
        }
    }
    // A trailing space or no-break space is kept out of the superscript, so "1^^st " raises only
    // "st".
    size_t superscriptEnd = replacement.size();
    if (hasSuperscript && superscriptEnd > best.SuperscriptAt &&
        (replacement.back() == u' ' || replacement.back() == NoBreakSpaceW))
        --superscriptEnd;
    // Straight apostrophes in the replacement become right single quotes when the options allow
    // quotes.
    if (m_options.AllowQuotes)
        std::replace(replacement.begin(), replacement.end(), u'\'', RightSingleQuoteW);
    // Typed text already equal to the replacement, at the key's length, leaves nothing to change.
    const std::u16string typedWide =
        WideText(counted.Offsets[best.From], counted.Offsets[best.To - 1] + 1);
    if (!hasSuperscript && replacement == typedWide && best.Key.size() == best.Typed.size())
        return;

    // Applying it.
    if (!m_options.SessionAnswers.IsEmpty()) {
        const int32_t answer = m_options.SessionAnswers.IndexOf(best.Key);
        if (answer >= 0 && m_options.SessionAnswers.Object(answer) != 1)
            return;
    }
    // The text to be replaced decides, not whatever stands at the start of the stretch read.
    if (InSymbolFont(counted.Offsets[best.From]))
        return;
    // From the first matched character up to just past the last; skipped codes inside the stretch
    // are replaced with it.
    const int32_t from = counted.Offsets[best.From];
    const int32_t to = counted.Offsets[best.To - 1] + 1;
    AnnounceBefore(from, to);
    // The announcements wrap the call even when the text is already right and nothing is
    // rewritten.
    if (WideText(from, to) != replacement)
        Replace(from, to, replacement);
    const int32_t newEnd = from + static_cast<int32_t>(replacement.size());
    TTextRange superscript {};
    // The raised part runs from the "^^" position up to superscriptEnd, counted from the start of
    // the new text.
    if (hasSuperscript && superscriptEnd > best.SuperscriptAt) {
        const int32_t supFrom = from + static_cast<int32_t>(best.SuperscriptAt);
        const int32_t supTo = from + static_cast<int32_t>(superscriptEnd);
        SetAttribute(supFrom, supTo, static_cast<int>(TCharAttr::VertPosition), 1);
        superscript = { At(supFrom), At(supTo) };
    }
    AnnounceAfter(from, newEnd);
    // Subject is set again here, so it ends as the typed stretch even if the fraction branch set
    // it earlier.
    m_call.Subject = AnsiToWide(best.Typed, m_options.CodePage());
    m_call.Replacement = TAutocorrectReplacement { best.Index,  best.Key,   best.MarkedUp,
                                                   replacement, best.Typed, superscript };
}

// --- Rules 1 and 2: capitals ----------------------------------------------------------------

void TAutocorrector::CorrectInitialCaps()
{
    // Mends two capitals opening a word of more than two letters when no later letter is a capital
    // or a digit and the word is no ordinal, exception, accepted spelling, symbol-font text or
    // field.
    const TTextSpan word = WordLeft();
    if (word.Length <= 2)
        return;
    const std::string text = NormalizeWordForCheck(Text(word), m_call.Language, true);
    if (text.size() <= 2 || !m_collator.IsUpper(static_cast<uint8_t>(text[0])) ||
        !m_collator.IsUpper(static_cast<uint8_t>(text[1])))
        return;
    // "THE" and "TH2" stay as typed: a later capital or digit means the capitals were meant.
    for (size_t i = 2; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (m_collator.IsUpper(c) || IsAsciiDigit(c))
            return;
    }
    if (FindOrdinalSuffix(m_options, text, 0).Length > 0 || IsException(m_options.OtherEx, text) ||
        SpellcheckerAccepts(text) || InSymbolFont(word.Start.Offset) ||
        InsideField(word.Start.Offset))
        return;
    // Only the second character changes, so "THe" becomes "The".
    const int32_t second = word.Start.Offset + 1;
    m_call.Subject = AnsiToWide(Text(word), m_options.CodePage());
    AnnounceBefore(second, second + 1);
    ConvertCase(second, second + 1, InvertCaseKind);
    AnnounceAfter(second, second + 1);
}

void TAutocorrector::CorrectCapsLock()
{
    // Apostrophes are dropped before the test, so "dON'T" counts as lower then upper throughout.
    const TTextSpan word = WordLeft();
    std::string text = Text(word);
    std::erase(text, '\'');
    // A single character never counts; the first character must be a lower-case letter.
    if (text.size() <= 1 || !m_collator.IsLower(static_cast<uint8_t>(text[0])))
        return;
    for (size_t i = 1; i < text.size(); ++i) {
        if (!m_collator.IsUpper(static_cast<uint8_t>(text[i])))
            return;
    }
    if (IsException(m_options.OtherEx, text) || SpellcheckerAccepts(text) ||
        InSymbolFont(word.Start.Offset) || InsideField(word.Start.Offset))
        return;
    // While typing, only a word typed with the lock on is the lock's doing; where the
    // session cannot tell (Wayland), typing leaves the word to a later pass.
    const bool typing = m_call.Mode == TAutocorrectMode::Typing;
    if (typing && CapsLockState() != TCapsLockState::On)
        return;
    const int32_t from = word.Start.Offset;
    const int32_t to = from + word.Length;
    m_call.Subject = AnsiToWide(Text(word), m_options.CodePage());
    AnnounceBefore(from, to);
    // Inverting mends the whole word at once: "hELLO" becomes "Hello".
    ConvertCase(from, to, InvertCaseKind);
    AnnounceAfter(from, to);
    // The lock is only switched off after a fix made while typing.
    if (typing)
        SwitchCapsLockOff();
}

// --- Rule 3: sentence capitals -------------------------------------------------------------

void TAutocorrector::CapitalizeSentence()
{
    // Capitalises the first letter of a word at a sentence start when the word holds no capital
    // and is no list number, exception, URL, field or symbol-font text.
    const TTextSpan word = WordLeft();
    if (word.Length <= 0 || InsideField(word.Start.Offset))
        return;
    const std::string text = Text(word);
    const auto first = static_cast<uint8_t>(text[0]);
    if (!m_collator.IsLetter(first))
        return;
    // Any capital anywhere, as in "mRNA", leaves the word as typed.
    for (const char c : text) {
        if (m_collator.IsUpper(static_cast<uint8_t>(c)))
            return;
    }
    const std::u16string wide = m_doc.GetSpanTextW(word, 0);
    if (m_doc.IsListNumberWord(word, wide) || IsException(m_options.OtherEx, text) ||
        m_doc.UrlAt(word.Start).Length > 0 || !m_doc.IsSentenceStart(word.Start) ||
        InSymbolFont(word.Start.Offset))
        return;
    const int32_t from = word.Start.Offset;
    m_call.Subject = wide;
    AnnounceBefore(from, from + 1);
    ConvertCase(from, from + 1, UpperCaseKind);
    AnnounceAfter(from, from + 1);
}

// --- Rule 4: quotation marks -------------------------------------------------------------

bool TAutocorrector::QuoteOpens(int32_t offset) const
{
    // A French mark right after an apostrophe opens. Otherwise a closing or other class before it
    // closes it, and a doubled mark closes. An apostrophe looks back for the nearest single quote.
    // A blank, bracket or paragraph start opens, and failing all these the nearest earlier quote
    // mark decides.
    const uint8_t mark = CodeAt(offset);
    const uint8_t before = offset > 0 ? CodeAt(offset - 1) : 0;
    if ((m_options.Language & 0x3FF) == AutocorrectFrench && offset > 0 &&
        (before == '\'' || before == LeftSingleQuote || before == RightSingleQuote))
        return true;
    std::array<uint8_t, 5> classes {};
    m_doc.ClassifySpacingContext(Paragraph(), offset, m_options, classes);
    if (offset > 0 && (classes[0] == SpacingClosing || classes[0] == SpacingOther))
        return false;
    // Typing the same mark twice makes the second one close.
    if (offset > 0 && before == mark)
        return false;
    // Scans back to the nearest single quote: a right one, or none at all, means this opens; a
    // left one still open means this closes it. The blank and bracket test below never applies to
    // apostrophes.
    if (mark == '\'') {
        for (int32_t i = offset - 1; i >= 0; --i) {
            const uint8_t c = CodeAt(i);
            if (c == RightSingleQuote)
                break;
            if (c == LeftSingleQuote)
                return false;
        }
        return true;
    }
    if (offset == 0 || IsAutocorrectBlank(before) || before == '(' || before == '[' ||
        before == '{')
        return true;
    // Left single quotes are passed over. The first earlier mark that the options call opening
    // makes this one close, and the first they call closing makes it open. Marks that are neither
    // are passed over as well.
    for (int32_t i = offset - 1; i >= 0; --i) {
        const uint8_t c = CodeAt(i);
        if (c != '"' && c != '\'' && c != '`' && c != 132 && c != LeftSingleQuote &&
            c != RightSingleQuote && c != 147 && c != 148 && c != 171 && c != 187)
            continue;
        if (c == LeftSingleQuote)
            continue;
        if (IsOpeningQuoteChar(m_options, c))
            return false;
        if (IsClosingQuoteChar(m_options, c))
            return true;
    }
    return true;
}

void TAutocorrector::ReplaceQuotes()
{
    // First settles elisions; failing that, turns the straight mark just before the position into
    // the typographic one, with an optional space.
    const int32_t p = Offset();
    // Elided words: the mark before '90 or 'em is an apostrophe.
    {
        const TSeparatorOverride apostrophes(TSeparatorOverride::TAs::Separators);
        // With no word to the left, the word at the position is used instead.
        TTextSpan word = WordLeft();
        if (word.Length <= 0)
            word = m_doc.WordAt(m_call.Position);
        const int32_t start = word.Start.Offset;
        const int32_t end = start + word.Length;
        // The word must lie in this paragraph, reach at least to just before the position, follow
        // a straight or left single quote, and not be followed by an apostrophe: "'90" qualifies.
        if (word.Length > 0 && word.Start.Paragraph == Paragraph() && end >= p - 1 && start > 0 &&
            (CodeAt(start - 1) == '\'' || CodeAt(start - 1) == LeftSingleQuote) &&
            CodeAt(end) != '\'' && CodeAt(end) != RightSingleQuote) {
            const std::string text = Text(word);
            const bool number = std::all_of(text.begin(), text.end(), [](char c) {
                return IsAsciiDigit(static_cast<uint8_t>(c));
            });
            const bool em = (m_options.Language & 0x3FF) == AutocorrectEnglish &&
                            m_collator.CompareIgnoreCase(text, "em") == 0;
            if (number || em) {
                // An elision already marked is left as it is, but the method still returns, so no
                // opening quote is made for it.
                if (CodeAt(start - 1) != RightSingleQuote) {
                    AnnounceBefore(start - 1, start);
                    Replace(start - 1, start, std::u16string(1, RightSingleQuoteW));
                    AnnounceAfter(start - 1, start);
                    m_call.StraightQuote = u'\'';
                    m_call.TypographicQuote = RightSingleQuoteW;
                }
                return;
            }
        }
    }
    if (p <= 0)
        return;
    const int32_t at = p - 1;
    const uint8_t mark = CodeAt(at);
    if (mark != '"' && mark != '\'')
        return;
    const bool opening = QuoteOpens(at);
    // Chooses the byte from the quote style, single or double, and opening or closing.
    const uint8_t typographic = TypographicQuote(m_options.Quotes, mark == '"', opening);
    // The marks are those of Windows-1252, whatever the language's code page.
    const std::u16string markText =
        AnsiToWide(std::string(1, static_cast<char>(typographic)), 1252);
    std::u16string replacement = markText;
    // With this flag set, a space (a no-break one when NonbrSpcs is set) goes after an opening
    // delimiter unless SepL marks it, or before a closing one unless SepR marks it.
    if ((GetOptions().Autocorrect.Flags & TAutocorrectOptions::acRemoveSpaces) != 0) {
        uint8_t lookup = typographic;
        // Style 3 reads the separator tables with 171 and 187 swapped.
        if (m_options.Quotes == 3 && (lookup == 171 || lookup == 187))
            lookup = lookup == 171 ? 187 : 171;
        const std::u16string space(1, m_options.NonbrSpcs ? NoBreakSpaceW : u' ');
        if (IsOpeningDelimiter(m_options, typographic) && !m_options.SepL[lookup]) {
            replacement += space;
        } else if (IsClosingDelimiter(m_options, typographic)) {
            uint8_t closing = lookup;
            // Style 2 reads its closing mark 147 under the entry for 148.
            if (m_options.Quotes == 2 && closing == 147)
                closing = 148;
            if (!m_options.SepR[closing]) {
                replacement.insert(0, space);
            }
        }
    }
    m_call.StraightQuote = mark;
    m_call.TypographicQuote = markText[0];
    AnnounceBefore(at, p);
    // Replace keeps the position behind the new mark (and its space).
    Replace(at, p, replacement);
    // The announced range covers the new mark and any space added with it.
    AnnounceAfter(at, at + static_cast<int32_t>(replacement.size()));
}

// --- Rules 5 to 7: spacing ------------------------------------------------------------------

void TAutocorrector::RemoveSpareSpaces()
{
    // At a break or the paragraph end, every blank-like code before the position goes, and nothing
    // after it. Otherwise the run of blanks around the position is trimmed, keeping none, one, or
    // two after a sentence end.
    const int32_t p = Offset();
    const int32_t length = ParagraphLength();
    int32_t from = p;
    int32_t to = p;
    const uint8_t atP = CodeAt(p);
    if (IsBreakCode(atP) || p >= length) {
        while (from > 0) {
            const uint8_t c = CodeAt(from - 1);
            if (c != ccTab && c != ccNoBreakSpace && c != ccOptionalHyphen && c != ' ' &&
                !(c >= ccEnSpace && c <= ccQuarterEmSpace))
                break;
            --from;
        }
    } else {
        int32_t a = p;
        int32_t b = p;
        while (a > 0 && IsAutocorrectBlank(CodeAt(a - 1)))
            --a;
        while (b < length && IsAutocorrectBlank(CodeAt(b)))
            ++b;
        const int32_t run = b - a;
        // No blanks at the position means nothing to remove.
        if (run == 0)
            return;
        from = a;
        to = b;
        // A run that reaches a break or the paragraph end is removed whole; only a run with text
        // after it keeps blanks.
        if (!IsBreakCode(CodeAt(b)) && b < length) {
            const uint8_t before = a > 0 ? CodeAt(a - 1) : 0;
            std::array<uint8_t, 5> around {};
            m_doc.ClassifySpacingContext(Paragraph(), a, m_options, around);
            std::array<uint8_t, 5> after {};
            m_doc.ClassifySpacingContext(Paragraph(), b, m_options, after);
            // With two-space sentences, "end.  Next" keeps both blanks (from equals to), while
            // three blanks lose one.
            if (m_options.TwoSentSpcs && run > 1 &&
                (before == '.' || before == '!' || before == '?'))
                from = a + 2;
            else if (a == 0 || around[0] == SpacingBlank || around[0] == SpacingOpening)
                from = a;
            else if (after[1] == SpacingClosing || after[1] == SpacingBlank)
                from = a;
            else
                from = a + 1;
        }
        to = b;
    }
    if (from >= to)
        return;
    // Recorded before the deletion, while the range still holds the blanks.
    m_call.RemovedBlanks = { At(from), At(to) };
    AnnounceBefore(from, to);
    m_doc.DeleteRange(nullptr, At(from), At(to), 0);
    // The position moves to where the blanks began.
    m_call.Position.Offset = from;
    AnnounceAfter(from, from);
}

void TAutocorrector::AddMissingSpaces()
{
    // Adds a space before or after the sign just typed when the spacing classes ask for one.
    // Decimals such as "3.5", words the spellchecker accepts, exception tokens and a parenthesised
    // word ending are left alone.
    const int32_t p = Offset();
    if (p <= 0)
        return;
    const uint8_t c = CodeAt(p - 1);
    if (!IsWordSeparator(c) || c == '\'' || IsAutocorrectBlank(c) || IsBreakCode(c) || c == ccTab)
        return;
    const uint8_t decimal = static_cast<uint8_t>(GetUserDecimalSeparator());
    // A comma, point, slash or the user's decimal separator between digits, as in "1,5" or "1/2",
    // needs no space.
    if ((c == ',' || c == '.' || c == '/' || c == decimal) && p >= 2 &&
        IsAsciiDigit(CodeAt(p - 2)) && IsAsciiDigit(CodeAt(p)))
        return;
    int32_t language = m_call.Language;
    const TWordSpan spelled = SpellcheckManager().GetWordAt(m_doc, m_call.Position, language);
    // A word through the sign that the spellchecker accepts keeps its sign unspaced.
    if (spelled.Length > 0 && spelled.Start.Offset < p && SpellcheckerAccepts(Text(spelled)))
        return;
    // The blank-delimited token around the position, without separators at its ends.
    int32_t from = p - 1;
    int32_t to = p;
    const int32_t length = ParagraphLength();
    // The token runs outward to the nearest blank, break or tab on each side.
    while (from > 0 && !IsAutocorrectBlank(CodeAt(from - 1)) && !IsBreakCode(CodeAt(from - 1)) &&
           CodeAt(from - 1) != ccTab)
        --from;
    while (to < length && !IsAutocorrectBlank(CodeAt(to)) && !IsBreakCode(CodeAt(to)) &&
           CodeAt(to) != ccTab)
        ++to;
    TTextSpan token;
    token.Start = At(from);
    token.Length = to - from;
    std::string tokenText = Text(token);
    // Separators are trimmed from both ends before the exception check, so "(etc.)" is checked as
    // "etc".
    while (!tokenText.empty() && IsWordSeparator(static_cast<uint8_t>(tokenText.back())))
        tokenText.pop_back();
    while (!tokenText.empty() && IsWordSeparator(static_cast<uint8_t>(tokenText.front())))
        tokenText.erase(0, 1);
    if (IsException(m_options.OtherEx, tokenText))
        return;
    m_call.Subject = AnsiToWide(tokenText, m_options.CodePage());

    std::array<uint8_t, 5> before {};
    m_doc.ClassifySpacingContext(Paragraph(), p - 1, m_options, before);
    std::array<uint8_t, 5> after {};
    m_doc.ClassifySpacingContext(Paragraph(), p, m_options, after);
    const uint8_t classOfC = after[0];
    const bool cOpensOrOther = before[1] == SpacingOpening || before[1] == SpacingOther;
    // A space before needs a closing or other class before the sign, an opening or other class at
    // the sign, and at least one character before the sign.
    bool spaceBefore =
        (before[0] == SpacingClosing || before[0] == SpacingOther) && cOpensOrOther && p >= 2;
    if (spaceBefore && c == '(') {
        // Scans letters after the "(" for a ")"; any other character ends the scan with -1, so
        // only a bare letter run in parentheses is checked as an ending.
        const int32_t close = [&] {
            for (int32_t i = p; i < length; ++i) {
                if (CodeAt(i) == ')')
                    return i;
                if (!m_collator.IsLetter(CodeAt(i)))
                    return -1;
            }
            return -1;
        }();
        if (close > p) {
            TTextSpan ending;
            ending.Start = At(p);
            ending.Length = close - p;
            if (IsParenthesizedEnding(*m_doc.Par(Paragraph()), ending, Text(ending),
                                      m_call.Language))
                spaceBefore = false;
        }
    }
    // A space after needs a next character that is no separator, a closing or other class at the
    // sign, and an opening or other class after it.
    const bool spaceAfter = p < length && !IsWordSeparator(CodeAt(p)) &&
                            (classOfC == SpacingClosing || classOfC == SpacingOther) &&
                            (after[1] == SpacingOpening || after[1] == SpacingOther);
    if (!spaceBefore && !spaceAfter)
        return;
    const bool opening = IsOpeningDelimiter(m_options, c);
    const char16_t afterSpace = m_options.NonbrSpcs && opening ? NoBreakSpaceW : u' ';
    const char16_t beforeSpace =
        m_options.NonbrSpcs && !m_options.SepL[c] && !m_options.SepR[c] && !opening ? NoBreakSpaceW
                                                                                    : u' ';
    AnnounceBefore(p - 1, p);
    // The space before goes in first and shifts the sign one place: for p 5, the space goes at 4,
    // the sign moves to 5 and a space after goes at 6, and the announced range is 4 to 7.
    int32_t signAt = p - 1;
    if (spaceBefore) {
        Replace(signAt, signAt, std::u16string(1, beforeSpace));
        ++signAt;
        m_call.SpacesInsertedBefore = 1;
    }
    if (spaceAfter) {
        Replace(signAt + 1, signAt + 1, std::u16string(1, afterSpace));
        m_call.SpacesInsertedAfter = 1;
    }
    AnnounceAfter(p - 1, signAt + 1 + (spaceAfter ? 1 : 0));
}

void TAutocorrector::UseNoBreakSpace()
{
    // Turns the space just typed into a no-break one after an opening delimiter, before a closing
    // one, or before a separator when the spacing classes and the separator tables put it against
    // that sign.
    const int32_t p = Offset();
    if (p <= 0 || CodeAt(p - 1) != ' ')
        return;
    const int32_t at = p - 1;
    const uint8_t before = at > 0 ? CodeAt(at - 1) : 0;
    const uint8_t after = CodeAt(p);
    bool change = at > 0 && IsOpeningDelimiter(m_options, before);
    if (!change && IsClosingDelimiter(m_options, after))
        change = true;
    if (!change && p < ParagraphLength() && IsWordSeparator(after)) {
        std::array<uint8_t, 5> left {};
        m_doc.ClassifySpacingContext(Paragraph(), at, m_options, left);
        std::array<uint8_t, 5> right {};
        m_doc.ClassifySpacingContext(Paragraph(), p, m_options, right);
        // The space must follow a non-blank class, or stand at the paragraph start, and precede a
        // non-blank class; the sign after must be marked in neither separator table and must not
        // open, and a quote after counts only when it does not open.
        change = (at == 0 || left[0] != SpacingBlank) && right[1] != SpacingBlank &&
                 !m_options.SepL[after] && !m_options.SepR[after] &&
                 !IsOpeningDelimiter(m_options, after) &&
                 (after != '"' && after != '\'' ? true : !QuoteOpens(p));
    }
    if (!change)
        return;
    AnnounceBefore(at, p);
    Replace(at, p, std::u16string(1, NoBreakSpaceW));
    AnnounceAfter(at, p);
}
