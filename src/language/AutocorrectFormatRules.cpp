// The AutoCorrect rules that turn typed text into formatting or fields, or apply a
// language's own conventions: ordinals, fractions, web and mail addresses, Spanish
// ordinal letters, French ligatures and thousands, and horizontal lines typed as dashes.

#include "foundation/CharClasses.h"
#include "foundation/CodePages.h"
#include "foundation/Links.h"
#include "foundation/Options.h"
#include "language/AutocorrectLangOptions.h"
#include "language/AutocorrectRules.h"
#include "language/LanguageCollation.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "model/PushedFlags.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// Vertical positions of the character format.
constexpr int32_t Superscript = 1;
constexpr int32_t Subscript = 2;
// Rule 13 leaves years and other four-digit numbers alone.
constexpr size_t ShortestSeparatedNumber = 5;
// Rule 13 puts a no-break space before each full group of this many digits, counted from the
// right.
constexpr size_t ThousandsGroup = 3;

bool AllDigits(std::string_view text)
{
    // An empty text is not all digits.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return IsAsciiDigit(static_cast<uint8_t>(c));
    });
}

// The quotation marks a fraction may stand in: straight, grave, low, single, double and
// angle marks of Windows-1252.
bool IsQuotationCode(uint8_t c)
{
    return c == '"' || c == '\'' || c == '`' || c == 132 || c == 145 || c == 146 || c == 147 ||
           c == 148 || c == 171 || c == 187;
}

// The schemes that make a typed address a link of its own kind, followed by ".", as in
// "ftp.example.org".
bool StartsWithServiceName(std::u16string_view text)
{
    static constexpr std::u16string_view Services[] = { u"ftp",    u"http", u"https",   u"gopher",
                                                        u"mailto", u"news", u"nntp",    u"telnet",
                                                        u"wais",   u"file", u"prospero" };
    // A service counts only when a dot follows its name directly, with ASCII capitals folded
    // before comparing. So "FTP.host" matches, while "ftp" alone and "ftpx.host" do not.
    for (const std::u16string_view service : Services) {
        if (text.size() <= service.size() || text[service.size()] != u'.')
            continue;
        bool same = true;
        for (size_t i = 0; i < service.size() && same; ++i) {
            char16_t c = text[i];
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
            same = c == service[i];
        }
        if (same)
            return true;
    }
    return false;
}

// The look the options give links.
TCharFormat LinkLook()
{
    // Only underline and colour are set; the other attributes are left unset.
    TCharFormat format = UnsetCharFormat();
    format[TCharAttr::Underline] = GetOptions().Edit.HLinkULine;
    format[TCharAttr::Color] = GetOptions().Edit.HLinkColor;
    return format;
}

bool StartsWithWww(std::u16string_view text)
{
    // The first three letters must be w in either case, and the fourth character a dot.
    if (text.size() < 4 || text[3] != u'.')
        return false;
    for (size_t i = 0; i < 3; ++i) {
        if (text[i] != u'w' && text[i] != u'W')
            return false;
    }
    return true;
}

} // namespace

// --- Rule 8: ordinals -------------------------------------------------------------------

void TAutocorrector::FormatOrdinal()
{
    const TTextSpan word = WordLeft();
    if (word.Length <= 0)
        return;
    const std::string text = Text(word);
    // The suffix's start is counted in the paragraph from word.Start.Offset; a zero length means
    // the word is no listed ordinal.
    const TOrdinalSuffix suffix = FindOrdinalSuffix(m_options, text, word.Start.Offset);
    if (suffix.Length <= 0 || InSymbolFont(suffix.Start))
        return;
    m_call.Subject = AnsiToWide(text, m_options.CodePage());
    AnnounceBefore(suffix.Start, suffix.Start + suffix.Length);
    // A suffix already in superscript reports no change, so nothing is announced and Changed keeps
    // its value.
    if (SetAttribute(suffix.Start, suffix.Start + suffix.Length,
                     static_cast<int>(TCharAttr::VertPosition), Superscript))
        AnnounceAfter(suffix.Start, suffix.Start + suffix.Length);
}

// --- Rule 9: fractions -----------------------------------------------------------------

void TAutocorrector::FormatFraction()
{
    TTextSpan word;
    {
        // For this lookup only, the slash is a word character, so "1/2" comes back as one word;
        // the override ends with the block.
        const TSeparatorOverride slash({ '/' }, TSeparatorOverride::TAs::WordCharacters);
        word = WordLeft();
    }
    // Three characters is the least that can hold digits, a slash and digits.
    if (word.Length < 3)
        return;
    const std::string text = Text(word);
    const size_t slashAt = text.find('/');
    // The word must start with one or more digits up to its first slash, and the denominator is
    // the run of digits right after it; in "3/4th" the fraction is "3/4".
    if (slashAt == std::string::npos || slashAt == 0 || !AllDigits(text.substr(0, slashAt)))
        return;
    size_t denominatorEnd = slashAt + 1;
    while (denominatorEnd < text.size() && IsAsciiDigit(static_cast<uint8_t>(text[denominatorEnd])))
        ++denominatorEnd;
    if (denominatorEnd == slashAt + 1)
        return;
    const std::string fraction = text.substr(0, denominatorEnd);
    if (IsException(m_options.OtherEx, fraction))
        return;
    m_call.Subject = AnsiToWide(fraction, m_options.CodePage());
    const int32_t from = word.Start.Offset;
    const int32_t slash = from + static_cast<int32_t>(slashAt);
    const int32_t to = from + static_cast<int32_t>(denominatorEnd);
    // The character before the fraction must be a blank, an opening bracket or a quotation mark;
    // at the paragraph start it is not checked.
    if (from > 0) {
        const uint8_t before = CodeAt(from - 1);
        if (!IsAutocorrectBlank(before) && before != '(' && before != '[' && before != '{' &&
            !IsQuotationCode(before))
            return;
    }
    // The same holds after the fraction, with closing brackets and the comma; at the paragraph's
    // end it is not checked.
    if (to < ParagraphLength()) {
        const uint8_t after = CodeAt(to);
        if (!IsAutocorrectBlank(after) && after != ')' && after != ',' && after != ']' &&
            after != '}' && !IsQuotationCode(after))
            return;
    }
    // A zero numerator is refused, and Position must be exactly one past the denominator. In "1/2
    // " with Position after the space the fraction is formatted; with Position right after the 2
    // it is not.
    if (fraction.substr(0, slashAt) == "0" || Offset() != to + 1)
        return;
    AnnounceBefore(from, to);
    // The numerator is raised, the denominator lowered and the slash put in italics; the change is
    // announced if any of the three took effect.
    bool changed =
        SetAttribute(from, slash, static_cast<int>(TCharAttr::VertPosition), Superscript);
    changed |= SetAttribute(slash + 1, to, static_cast<int>(TCharAttr::VertPosition), Subscript);
    changed |= SetAttribute(slash, slash + 1, static_cast<int>(TCharAttr::Italic), 1);
    if (changed)
        AnnounceAfter(from, to);
}

// --- Rule 10: web and mail addresses -------------------------------------------------------

void TAutocorrector::FormatHyperlink()
{
    const TTextSpan word = WordLeft();
    if (word.Length <= 0)
        return;
    // UrlAt widens the word to the whole address; an address starting in another paragraph is
    // skipped.
    const TTextSpan url = m_doc.UrlAt(word.Start);
    if (url.Length <= 0 || url.Start.Paragraph != Paragraph())
        return;
    const int32_t from = url.Start.Offset;
    const int32_t to = from + url.Length;
    const std::string text = Text(url);
    // Listed exceptions, text in symbol fonts and text inside a table-of-contents field keep their
    // text.
    if (IsException(m_options.OtherEx, text) || InSymbolFont(from) ||
        m_doc.FindFieldAt(At(from), nullptr, ftToc, fkField))
        return;
    const TPushedFlags noPiecewiseRepaint(m_doc, { dfNoPiecewiseSelectionRepaint });
    const std::u16string address = WideText(from, to);
    m_call.Subject = address;
    // Selecting the address moves the caret, so it is saved for the branch that only reformats.
    const TTextPosition caret = m_doc.Caret;
    AnnounceBefore(from, to);
    TTextRange existing {};
    // The address is selected because FieldAtSelection and InsertHyperlink work on the selection.
    m_doc.SetSelection(Paragraph(), from, Paragraph(), to, TDoc::ssNoInterfaceRefresh);
    if (m_doc.FieldAtSelection(fkField, ftHyperlink)) {
        // Already a link: it only takes the links' look.
        m_doc.FindFieldAt(At(from), &existing, ftHyperlink, fkField);
        m_doc.ClearSelection(TDoc::ssNoInterfaceRefresh);
        {
            // The caret stays where typing left it, whatever font the link takes.
            const TPushedFlags keepCaret(m_doc, { dfCaretFollowsFont }, TPushedFlags::TValue::Off);
            m_doc.FormatFont(nullptr, &existing, LinkLook(), 0);
        }
        m_doc.Caret = caret;
    } else {
        std::u16string target = address;
        const bool needsScheme =
            StartsWithWww(address) ||
            (!HasURLScheme(address) && address.find(u'@') == std::u16string::npos &&
             !StartsWithServiceName(address));
        if (needsScheme) {
            target.insert(0, u"http://");
            m_call.Subject.insert(0, u"http://");
        }
        m_doc.InsertHyperlink(BuildHyperlinkInstruction(WideToUtf8(target), {}, {}), {});
        m_doc.ClearSelection(TDoc::ssNoInterfaceRefresh);
    }
    // The change is reported as an empty range at the address's start, not as the link's extent.
    AnnounceAfter(from, from);
}

// --- Rules 12 and 13: the languages' own conventions ----------------------------------------

void TAutocorrector::ApplyLanguageFlag0()
{
    // Only the low ten bits of the language are compared.
    const int32_t language = m_options.Language & 0x3FF;
    const TTextSpan word = WordLeft();
    if (word.Length <= 0)
        return;
    const std::string text = Text(word);
    if (IsException(m_options.OtherEx, text))
        return;
    const int32_t from = word.Start.Offset;
    const int32_t to = from + word.Length;
    if (language == AutocorrectSpanish) {
        // Spanish: a number followed by one "a" or "o", as in "1o", has that letter replaced by
        // the matching ordinal indicator. A number too large for int32_t fails from_chars and is
        // skipped.
        const TSplitOrdinal split = SplitOrdinal(text, false);
        int32_t number = 0;
        if (!split.Ok || split.Suffix.size() != 1 ||
            std::from_chars(split.Number.data(), split.Number.data() + split.Number.size(), number)
                    .ec != std::errc {})
            return;
        const char letter = split.Suffix[0];
        if (letter != 'a' && letter != 'o')
            return;
        m_call.Subject = AnsiToWide(text, m_options.CodePage());
        AnnounceBefore(to - 1, to);
        // One character replaces one, so Position does not move.
        Replace(to - 1, to, letter == 'a' ? u"\u00AA" : u"\u00BA");
        AnnounceAfter(to - 1, to);
    } else if (language == AutocorrectFrench) {
        // French: a word inside a link keeps its letters.
        const TTextSpan link = m_doc.LinkAt(word.Start);
        if (link.Length > 0)
            return;
        const std::string ligated = ApplyLigatures(m_options, text);
        if (ligated == text)
            return;
        m_call.Subject = AnsiToWide(text, m_options.CodePage());
        AnnounceBefore(from, to);
        const std::u16string replacement = AnsiToWide(ligated, m_options.CodePage());
        Replace(from, to, replacement);
        // Each joined pair makes the word one character shorter, so the announced range ends at
        // the replacement's length.
        AnnounceAfter(from, from + static_cast<int32_t>(replacement.size()));
    }
}

void TAutocorrector::SeparateThousands()
{
    const TTextSpan word = WordLeft();
    // With no word, the text is empty and the length test below refuses it.
    const std::string text = Text(word);
    if (text.size() < ShortestSeparatedNumber || !AllDigits(text) ||
        IsException(m_options.OtherEx, text))
        return;
    m_call.Subject = AnsiToWide(text, m_options.CodePage());
    std::u16string grouped;
    // Only runs of five or more digits are grouped. "12345" becomes "12", a no-break space and
    // "345"; "1234567" gets two spaces, one after the 1 and one after the 4.
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && (text.size() - i) % ThousandsGroup == 0)
            grouped += NoBreakSpaceW;
        // Digits are ASCII, so each byte widens directly to its UTF-16 code.
        grouped += static_cast<char16_t>(text[i]);
    }
    const int32_t from = word.Start.Offset;
    AnnounceBefore(from, from + word.Length);
    Replace(from, from + word.Length, grouped);
    // The grouped text is longer than the word, so Replace moves Position on by the number of
    // spaces added.
    AnnounceAfter(from, from + static_cast<int32_t>(grouped.size()));
}

// --- Rule 16: a line of dashes ------------------------------------------------------------

namespace {

bool IsRuleDash(uint8_t c)
{
    return c == '-' || c == ccEnDash || c == ccEmDash;
}

} // namespace

void TAutocorrector::MakeHorizontalRule()
{
    const int32_t length = ParagraphLength();
    // Three dashes open the paragraph, or a dash that AutoCorrect already made of two
    // hyphens stands alone with one more.
    const bool threeDashes =
        length >= 3 && IsRuleDash(CodeAt(0)) && IsRuleDash(CodeAt(1)) && IsRuleDash(CodeAt(2));
    const bool madeDash =
        length == 2 && (CodeAt(0) == ccEnDash || CodeAt(0) == ccEmDash) && IsRuleDash(CodeAt(1));
    if (!threeDashes && !madeDash)
        return;
    AnnounceBefore(0, length);
    m_doc.ReplaceTextByHorizontalRule(Paragraph());
    // The paragraph's length changes when it becomes a rule, so Position is clamped to the new
    // length before the whole paragraph is announced.
    m_call.Position.Offset = std::min(m_call.Position.Offset, ParagraphLength());
    AnnounceAfter(0, ParagraphLength());
}
