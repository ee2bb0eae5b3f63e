/*
 * Splits field instructions into tokens and reads from them what the engine needs: hyperlink
 * targets, table-of-contents and index options, symbol codes, style and page references, date
 * pictures and number styles. It also builds hyperlink, table-of-contents and symbol instructions.
 * Each parser runs a TTokenReader over SplitFieldInstruction's tokens, which have the keyword
 * removed, outer quotes stripped and escapes undone. A switch that takes an argument consumes it
 * with Next, so the argument is never read as another part. 8-bit text goes through the default
 * code page, except note references, which are widened and narrowed byte for byte.
 */
#include "model/FieldInstructions.h"

#include "foundation/CodePages.h"
#include "foundation/StartupTables.h"
#include "model/Field.h"
#include "model/Formats.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace {

// Beyond every character code; a longer digit run must not overflow.
constexpr int32_t MaxSymbolCode = 0x10FFFF;

// Type codes that FieldHasHyperlinkSwitch and IsLinkedPictureField test; PageRefType equals
// ftPageRef.
constexpr uint8_t PageRefType = 37;
constexpr uint8_t NoteRefType = 72;
constexpr uint8_t IncludePictureType = 67;

using TTokens = std::vector<std::u16string>;

// Walks the tokens; a switch takes its argument with Next, which is empty at the end.
class TTokenReader
{
public:
    // The instruction is split once, when the reader is made.
    explicit TTokenReader(std::u16string_view instruction)
        : m_tokens(SplitFieldInstruction(instruction))
    {}

    bool AtEnd() const { return m_next >= m_tokens.size(); }
    // The next token without taking it; empty at the end.
    std::u16string_view Peek() const
    {
        return AtEnd() ? std::u16string_view() : std::u16string_view(m_tokens[m_next]);
    }
    // Take does not check bounds, so callers test AtEnd first; Next performs that test and returns
    // nullopt at the end.
    const std::u16string& Take() { return m_tokens[m_next++]; }
    std::optional<std::u16string> Next()
    {
        if (AtEnd())
            return std::nullopt;
        return Take();
    }

private:
    TTokens m_tokens;
    // Index of the next token to hand out.
    size_t m_next { 0 };
};

std::string ToAnsi(std::u16string_view text)
{
    return WideToAnsi(text, GetDefaultCodePage());
}

std::u16string ToWide(std::string_view text)
{
    return AnsiToWide(text, GetDefaultCodePage());
}

// Byte for byte, so that an 8-bit instruction splits as it stands.
std::u16string WidenBytes(std::string_view text)
{
    // Each byte becomes the UTF-16 unit of the same value (0xE9 becomes U+00E9), whatever the code
    // page.
    std::u16string wide;
    wide.reserve(text.size());
    for (char c : text)
        wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    return wide;
}

std::string NarrowBytes(std::u16string_view text)
{
    std::string narrow;
    narrow.reserve(text.size());
    // Keeps only the low byte of each unit, so it undoes WidenBytes exactly only for text that
    // came from there.
    for (char16_t c : text)
        narrow += static_cast<char>(c);
    return narrow;
}

// Whether the character is escaped: an odd number of backslashes stands before it, so
// an argument ending in an escaped backslash ("C:\\") still closes with its quote.
bool IsEscaped(std::u16string_view text, size_t i)
{
    // Counts the backslashes directly before position i. In C:\\" the quote has two before it, an
    // even count, so it is a real quote.
    size_t backslashes = 0;
    while (backslashes < i && text[i - 1 - backslashes] == u'\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

bool IsBlank(char16_t c)
{
    // Only a space separates tokens; tabs stay inside them.
    return c == u' ';
}

template <typename TText>
TText Trimmed(const TText& text)
{
    size_t start = 0;
    size_t end = text.size();
    // Trims every character with a code at or below the space (control characters, tabs, blanks)
    // from both ends.
    while (start < end && static_cast<uint32_t>(text[start]) <= ' ')
        ++start;
    while (end > start && static_cast<uint32_t>(text[end - 1]) <= ' ')
        --end;
    return text.substr(start, end - start);
}

// The token as a decimal number; 0 when it is not one.
int32_t TokenNumber(std::u16string_view token)
{
    const std::string digits = NarrowBytes(token);
    int32_t value = 0;
    // The whole token must parse: "12a", an empty token or a value beyond int32 gives 0; a leading
    // minus is accepted.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return 0;
    return value;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// "\r2", "\y3": a switch with its digit written on.
std::optional<int32_t> SwitchDigit(std::u16string_view token, std::u16string_view name)
{
    // The token must be exactly three units: "\r2" with name "\r" gives 2, while "\r" or "\r10"
    // gives nothing.
    if (token.size() != 3 || !token.starts_with(name) || !IsDigit(token[2]))
        return std::nullopt;
    return token[2] - u'0';
}

std::u16string Decimal(int32_t n)
{
    const std::string digits = std::to_string(n);
    // std::to_string yields ASCII digits only, so copying them unit by unit widens them correctly.
    return std::u16string(digits.begin(), digits.end());
}

std::u16string Quoted(std::u16string_view text)
{
    return u"\"" + EscapeFieldArgument(text) + u"\"";
}

// Switches whose argument is no bookmark or name.
bool TakesFormatArgument(std::u16string_view token)
{
    // The arguments of \*, \@ and \# are formats and must be skipped, not taken as the bookmark.
    return token == u"\\*" || token == u"\\@" || token == u"\\#";
}

int32_t ResolveStyleName(const TStyleList& styles, const std::string& name)
{
    // Tries the exact name, then the display name, then a French built-in name mapped to its
    // built-in style's name; the result is -1 when none matches.
    int32_t index = styles.IndexOfName(name);
    if (index < 0)
        index = styles.IndexOfDisplayName(name);
    if (index < 0) {
        const int32_t type = FindFrenchBuiltInStyleType(ToWide(name));
        if (type >= 0)
            index = styles.IndexOfName(BuiltInStyleName(type));
    }
    return index;
}

// The bookmark comes back in bookmark, to be made 8-bit as the instruction was.
TReferenceParts ParseReference(std::u16string_view instruction, std::u16string_view relativeSwitch,
                               std::u16string_view formatSwitch, std::u16string& bookmark)
{
    TReferenceParts parts;
    bool haveBookmark = false;
    TTokenReader reader(instruction);
    while (!reader.AtEnd()) {
        const std::u16string& token = reader.Take();
        // \h is read in every reference kind. An empty relativeSwitch or formatSwitch means that
        // switch is not looked for.
        if (token == u"\\h")
            parts.Hyperlink = true;
        else if (!relativeSwitch.empty() && token == relativeSwitch)
            parts.Relative = true;
        else if (!formatSwitch.empty() && token == formatSwitch)
            parts.NoteFormat = true;
        else if (TakesFormatArgument(token))
            reader.Next();
        else if (!haveBookmark && !token.starts_with(u'\\')) {
            // Only the first plain token is the bookmark; later ones are ignored.
            bookmark = token;
            haveBookmark = true;
        }
    }
    return parts;
}

} // namespace

// --- Tokens -------------------------------------------------------------------------------

std::vector<std::u16string> SplitFieldInstruction(std::u16string_view instruction)
{
    // Walking backwards meets a closing quote first, so a break can go right after it.
    std::u16string text(instruction);
    bool inQuotes = false;
    // Walking backwards, each unescaped quote toggles inQuotes, and the first quote met is an
    // argument's closing one.
    for (size_t i = text.size(); i-- > 0;) {
        const char16_t c = text[i];
        if (IsBlank(c) && !inQuotes) {
            // Blanks outside quotes become '\r', the separator; a '\r' already in the instruction
            // splits as well.
            text[i] = u'\r';
        } else if (c == u'"' && !IsEscaped(text, i)) {
            // Adds a separator after a closing quote that is glued to what follows, so "a"b splits
            // into "a" and b. Inserting after i does not move the characters still to be visited.
            if (!inQuotes && i + 1 < text.size() && text[i + 1] != u'\r')
                text.insert(i + 1, 1, u'\r');
            inQuotes = !inQuotes;
        }
    }

    std::u16string unescaped;
    unescaped.reserve(text.size());
    // Collapses each pair of backslashes into one; a lone backslash stays, so \" can still be
    // found below.
    for (size_t i = 0; i < text.size(); ++i) {
        unescaped += text[i];
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'\\')
            ++i;
    }

    TTokens tokens;
    size_t start = 0;
    // The <= test also visits the text after the last separator. Runs of separators produce empty
    // tokens, which are dropped.
    while (start <= unescaped.size()) {
        size_t end = unescaped.find(u'\r', start);
        if (end == std::u16string::npos)
            end = unescaped.size();
        std::u16string token = unescaped.substr(start, end - start);
        // One quote is stripped from each end, so "C:\Docs" becomes C:\Docs.
        if (!token.empty() && token.front() == u'"')
            token.erase(0, 1);
        if (!token.empty() && token.back() == u'"')
            token.pop_back();
        if (!token.empty()) {
            // After erasing the backslash, the quote sits at at, so the next search starts just
            // past it.
            for (size_t at = token.find(u"\\\""); at != std::u16string::npos;
                 at = token.find(u"\\\"", at + 1))
                token.erase(at, 1);
            tokens.push_back(std::move(token));
        }
        start = end + 1;
    }
    if (!tokens.empty())
        tokens.erase(tokens.begin()); // the keyword
    return tokens;
}

std::u16string EscapeFieldArgument(std::u16string_view text)
{
    std::u16string escaped;
    escaped.reserve(text.size());
    for (char16_t c : text) {
        // a"b becomes a\"b, and a\b becomes a\\b.
        if (c == u'"' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

std::vector<std::u16string> FieldFormatSwitchArguments(std::u16string_view instruction)
{
    std::vector<std::u16string> arguments;
    TTokenReader reader(instruction);
    while (!reader.AtEnd()) {
        // Collects the argument of every \*, in order; a \* at the end of the instruction adds
        // nothing.
        if (reader.Take() == u"\\*") {
            if (std::optional<std::u16string> argument = reader.Next())
                arguments.push_back(*argument);
        }
    }
    return arguments;
}

// --- Parsers ------------------------------------------------------------------------------

THyperlinkParts ParseHyperlinkInstruction(std::u16string_view instruction)
{
    THyperlinkParts parts;
    bool haveTarget = false;
    TTokenReader reader(instruction);
    while (!reader.AtEnd()) {
        const std::u16string& token = reader.Take();
        // \l and \o take their arguments; the first other token is the target, and later ones are
        // ignored.
        if (token == u"\\l") {
            if (std::optional<std::u16string> bookmark = reader.Next())
                parts.Bookmark = ToAnsi(*bookmark);
        } else if (token == u"\\o") {
            if (std::optional<std::u16string> tooltip = reader.Next())
                parts.Tooltip = *tooltip;
        } else if (!haveTarget) {
            parts.Target = ToAnsi(token);
            haveTarget = true;
        }
    }
    return parts;
}

void ParseTocInstruction(std::u16string_view instruction, TGenerateTOC_Options& options)
{
    // Defaults before reading: page numbers on, not right-aligned, no leader, three levels, no
    // title.
    options.PageNumbers = 1;
    options.RightAligned = 0;
    options.Leader = 0;
    options.Levels = 3;
    options.HasTitle = 0;
    options.Title.clear();

    TTokenReader reader(instruction);
    while (!reader.AtEnd()) {
        const std::u16string& token = reader.Take();
        if (token == u"\\e") {
            if (std::optional<std::u16string> title = reader.Next()) {
                options.HasTitle = 1;
                options.Title = *title;
            }
        } else if (token == u"\\n") {
            options.PageNumbers = 0;
        } else if (token == u"\\o") {
            // Only a range from level 1 is the builder's own; any other stays a token.
            const std::u16string_view range = reader.Peek();
            // The range is taken only when it starts with 1. "1-5" gives 5 levels; starts_with
            // guarantees back() exists, and the clamp turns a last character that is not a digit
            // into 1 or 9.
            if (range.starts_with(u'1')) {
                options.Levels = std::clamp<int32_t>(range.back() - u'0', 1, 9);
                reader.Take();
            }
        } else if (token == u"\\p") {
            // The separator argument of \p is skipped, not stored.
            reader.Next();
        } else if (const std::optional<int32_t> digit = SwitchDigit(token, u"\\r")) {
            options.RightAligned = 1;
            // "\r2" gives leader 1; "\r0" wraps to 255, which BuildTocInstruction writes back as
            // \r0.
            options.Leader = static_cast<uint8_t>(*digit - 1);
        }
    }
}

void ParseIndexEntryInstruction(std::u16string_view instruction, TXEOptions& options)
{
    // Reset first, so that nothing from an earlier parse remains.
    options = TXEOptions();
    TTokenReader reader(instruction);
    while (!reader.AtEnd()) {
        const std::u16string& token = reader.Take();
        if (token == u"\\t") {
            if (std::optional<std::u16string> text = reader.Next())
                options.CrossReference = *text;
        } else if (token == u"\\r") {
            if (std::optional<std::u16string> bookmark = reader.Next())
                options.Bookmark = ToAnsi(*bookmark);
        } else if (token == u"\\b") {
            options.Bold = 1;
        } else if (token == u"\\i") {
            options.Italic = 1;
        } else if (token == u"\\y") {
            reader.Next();
        } else {
            // Every other token replaces the entry text, so the last one wins.
            options.EntryText = token;
        }
    }
    options.EntryText = Trimmed(options.EntryText);
    options.Bookmark = Trimmed(options.Bookmark);
}

void ParseIndexInstruction(std::u16string_view instruction, TIndexOptions& options)
{
    options = TIndexOptions();
    TTokenReader reader(instruction);
    while (!reader.AtEnd()) {
        const std::u16string& token = reader.Take();
        if (token == u"\\c") {
            if (std::optional<std::u16string> columns = reader.Next())
                options.Columns = std::clamp(TokenNumber(*columns), 0, 4);
        } else if (token == u"\\e") {
            if (std::optional<std::u16string> separator = reader.Next())
                options.TabSeparator = *separator == u"\t" ? 1 : 0;
        } else if (token == u"\\h") {
            options.Headings = 1;
            // The argument of \h is skipped once Headings is set.
            reader.Next();
        } else if (token == u"\\r") {
            options.RunIn = 1;
        } else if (token == u"\\z") {
            if (std::optional<std::u16string> language = reader.Next())
                options.Language = TokenNumber(*language);
        } else if (const std::optional<int32_t> digit = SwitchDigit(token, u"\\y")) {
            // The digit is stored minus one, so "\y3" gives 2.
            options.LetterHeadingLevel = static_cast<uint8_t>(*digit - 1);
        }
    }
    // A language that is absent or not a number falls back to the default character format's
    // language.
    if (options.Language == 0)
        options.Language = DefaultCharFormat()[TCharAttr::Language];
}

int32_t ParseSymbolInstruction(std::string_view instruction, std::string& fontName)
{
    fontName.clear();
    // The code starts after the first blank: for SYMBOL 183 \f "Symbol" this gives 183 and the
    // font Symbol. An instruction without a blank gives '?'.
    const size_t blank = instruction.find(' ');
    if (blank == std::string_view::npos)
        return '?';

    int32_t code = 0;
    // Digits are read up to the first other character, so no digits give 0. The running value is
    // capped, so a long run of digits cannot overflow.
    for (size_t i = blank + 1; i < instruction.size(); ++i) {
        const char c = instruction[i];
        if (c < '0' || c > '9')
            break;
        code = code * 10 + (c - '0');
        if (code > MaxSymbolCode)
            code = MaxSymbolCode;
    }

    // The font switch is searched anywhere in the instruction and must be followed by a blank.
    const size_t font = instruction.find("\\f ");
    if (font == std::string_view::npos)
        return code;
    size_t nameStart = font + 3;
    while (nameStart < instruction.size() && instruction[nameStart] == ' ')
        ++nameStart;
    if (nameStart < instruction.size() && instruction[nameStart] == '"') {
        const size_t quote = instruction.find('"', nameStart + 1);
        // A quote that is never closed leaves the font name empty.
        if (quote != std::string_view::npos)
            fontName = instruction.substr(nameStart + 1, quote - nameStart - 1);
    } else {
        // Written without quotes the name ends at the next blank or switch.
        const size_t end = instruction.find_first_of(" \\", nameStart);
        // The name runs to the end of the text when no blank or backslash follows.
        fontName = instruction.substr(
            nameStart, end == std::string_view::npos ? std::string_view::npos : end - nameStart);
    }
    return code;
}

TStyleRefParts ParseStyleRefInstruction(const TStyleList& styles, std::u16string_view instruction)
{
    TStyleRefParts parts;
    bool haveName = false;
    std::u16string name;
    TTokenReader reader(instruction);
    while (!reader.AtEnd()) {
        const std::u16string& token = reader.Take();
        // \l and \n are flags; the argument of \* is skipped, and the first plain token is the
        // style name.
        if (token == u"\\l")
            parts.FromBottom = true;
        else if (token == u"\\n")
            parts.NumberFlag = true;
        else if (token == u"\\*")
            reader.Next();
        else if (!haveName && !token.starts_with(u'\\')) {
            name = token;
            haveName = true;
        }
    }
    // "Heading 1,h1": the names after the first comma are aliases.
    if (const size_t comma = name.find(u','); comma != std::u16string::npos)
        name.erase(comma);
    // An empty name is not looked up, and StyleIndex keeps its default.
    parts.StyleName = ToAnsi(name);
    if (parts.StyleName.empty())
        return parts;
    parts.StyleIndex = ResolveStyleName(styles, parts.StyleName);
    if (parts.StyleIndex >= 0)
        parts.StyleName = styles[parts.StyleIndex].Name;
    return parts;
}

TReferenceParts ParsePageRefInstruction(std::u16string_view instruction)
{
    std::u16string bookmark;
    // For page references \p is the relative switch, and there is no note-format switch.
    TReferenceParts parts = ParseReference(instruction, u"\\p", {}, bookmark);
    parts.Bookmark = ToAnsi(bookmark);
    return parts;
}

TReferenceParts ParseNoteRefInstruction(std::string_view instruction)
{
    std::u16string bookmark;
    // A note reference arrives 8-bit and is widened byte for byte, with \f as its format switch;
    // the bookmark is narrowed back the same way.
    TReferenceParts parts = ParseReference(WidenBytes(instruction), {}, u"\\f", bookmark);
    parts.Bookmark = NarrowBytes(bookmark);
    return parts;
}

std::u16string FieldDatePicture(std::u16string_view instruction)
{
    const TTokens tokens = SplitFieldInstruction(instruction);
    // Walks backwards so the last \@ wins. Index i runs from the end down to 1, so a \@ that is
    // the last token has no argument and is passed over.
    for (size_t i = tokens.size(); i-- > 1;) {
        if (tokens[i - 1] == u"\\@")
            return tokens[i];
    }
    return {};
}

int32_t FieldNumberStyleSwitch(std::u16string_view instruction, int32_t defaultStyle)
{
    static constexpr std::array<std::u16string_view, 4> names { u"alphabetic", u"ALPHABETIC",
                                                                u"roman", u"ROMAN" };
    const TTokens arguments = FieldFormatSwitchArguments(instruction);
    // The first name in table order that appears as an exact-case \* argument wins: alphabetic 1,
    // ALPHABETIC 2, roman 3, ROMAN 4. Otherwise a default of 255 becomes 0.
    for (size_t style = 0; style < names.size(); ++style) {
        if (std::ranges::find(arguments, names[style]) != arguments.end())
            return static_cast<int32_t>(style) + 1;
    }
    return defaultStyle == 255 ? 0 : defaultStyle;
}

bool FieldHasHyperlinkSwitch(const TField& field)
{
    if (field.TypeCode == PageRefType)
        return ParsePageRefInstruction(field.Instruction).Hyperlink;
    // The note reference parser takes 8-bit text, so the instruction goes through the code page
    // first.
    if (field.TypeCode == NoteRefType)
        return ParseNoteRefInstruction(ToAnsi(field.Instruction)).Hyperlink;
    return false;
}

bool IsLinkedPictureField(const TField& field)
{
    if (field.Kind != fkField || field.TypeCode != IncludePictureType)
        return false;
    const std::vector<std::u16string> tokens = SplitFieldInstruction(field.Instruction);
    // The \d token may appear anywhere among the arguments.
    return std::find(tokens.begin(), tokens.end(), u"\\d") != tokens.end();
}

// --- Builders -----------------------------------------------------------------------------

std::u16string BuildHyperlinkInstruction(std::string_view target, std::string_view bookmark,
                                         std::u16string_view tooltip)
{
    std::string fullTarget(target);
    // A target with '@' but no "//" and no "mailto:" is treated as a mail address, so a@b becomes
    // mailto:a@b.
    const bool mailAddress = fullTarget.find('@') != std::string::npos &&
                             fullTarget.find("//") == std::string::npos &&
                             fullTarget.find("mailto:") == std::string::npos;
    if (mailAddress)
        fullTarget.insert(0, "mailto:");

    std::u16string instruction = u"HYPERLINK ";
    // Without a bookmark, the target is written even when empty; with a bookmark, an empty target
    // is left out.
    if (bookmark.empty()) {
        instruction += Quoted(ToWide(fullTarget));
    } else {
        if (!fullTarget.empty())
            instruction += Quoted(ToWide(fullTarget)) + u" ";
        instruction += u"\\l " + Quoted(ToWide(bookmark));
    }
    if (!tooltip.empty())
        instruction += u" \\o " + Quoted(tooltip);
    return instruction;
}

std::u16string BuildTocInstruction(const TGenerateTOC_Options& options)
{
    // Levels are clamped to 1..9, as in TOC \h \o "1-3".
    std::u16string instruction =
        u"TOC \\h \\o \"1-" + Decimal(std::clamp(options.Levels, 1, 9)) + u"\"";
    // Exactly one of \n, \rN or \p " " follows.
    if (options.PageNumbers == 0)
        instruction += u" \\n";
    else if (options.RightAligned != 0)
        instruction += u" \\r" + Decimal((options.Leader + 1) % 256 % 10);
    else
        instruction += u" \\p \" \"";
    if (options.HasTitle != 0)
        instruction += u" \\e " + Quoted(options.Title);
    return instruction;
}

std::string BuildSymbolInstruction(int32_t code, std::string_view fontName)
{
    // The font name goes between quotes without escaping.
    std::string instruction = "SYMBOL " + std::to_string(code) + " \\f \"";
    instruction += fontName;
    instruction += '"';
    if (code > 255)
        instruction += " \\u";
    return instruction;
}
