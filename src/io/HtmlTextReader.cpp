/*
 * Turns copied HTML into plain text. CopiedPart cuts the copied fragment out of the input, using
 * the offsets of an "HTML Format" header when one leads and the fragment comments when they are
 * there. THtmlTextReader then walks that part byte by byte, sending markup, character references
 * and text into a TTextBuilder. The builder holds back breaks, spaces and cell tabs until text
 * follows, and writes paragraphs as "\r\n" and line breaks as '\v'. Bytes of 0x80 and above pass
 * through unchanged, and the UTF-8 result is converted to UTF-16 at the end.
 */
#include "io/HtmlTextReader.h"

#include "foundation/CodePages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace {

using namespace std::string_view_literals;

constexpr std::string_view StartFragmentMarker = "<!--StartFragment-->";
constexpr std::string_view EndFragmentMarker = "<!--EndFragment-->";
constexpr char32_t ReplacementChar = 0xFFFD;
// The break inside a paragraph, kept apart from the "\r\n" that ends one.
constexpr char LineBreakCode = '\v';

char Lower(char c)
{
    // ASCII letters only; the bytes of multi-byte UTF-8 characters are left as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHtmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Where needle (lower case) stands in text at or after from, in any case.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from)
{
    if (needle.empty() || from > text.size())
        return std::string_view::npos;
    // Only the text side is lowered, so a needle with upper-case letters never matches.
    for (size_t i = from; i + needle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && Lower(text[i + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

// The number after key in an "HTML Format" header; nothing when it is missing, negative
// (some programs write -1 for "none") or too large to be an offset.
std::optional<size_t> HeaderNumber(std::string_view header, std::string_view key)
{
    const size_t at = header.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    size_t i = at + key.size();
    size_t value = 0;
    size_t digits = 0;
    for (; i < header.size() && IsDigit(header[i]); ++i, ++digits) {
        // More than 12 digits is no offset. "StartHTML:0000000105" gives 105; "-1" gives nothing,
        // because '-' is no digit and so the digit count stays 0.
        if (digits >= 12)
            return std::nullopt;
        value = value * 10 + static_cast<size_t>(header[i] - '0');
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

// The part of the input that was copied: the block's fragment by its offsets, else its
// page; then, inside that, what the fragment comments enclose when they are there.
std::string_view CopiedPart(std::string_view html)
{
    std::string_view part = html;
    if (html.starts_with("Version:")) {
        // The header of offsets ends where the markup starts.
        const size_t headerEnd = std::min(html.find('<'), html.size());
        const std::string_view header = html.substr(0, headerEnd);
        const auto valid = [&](std::optional<size_t> start, std::optional<size_t> end) {
            // Both numbers are needed, the start must lie past the header, and start <= end <=
            // size.
            return start && end && *start >= headerEnd && *start <= *end && *end <= html.size();
        };
        const std::optional<size_t> start = HeaderNumber(header, "StartFragment:");
        const std::optional<size_t> end = HeaderNumber(header, "EndFragment:");
        const std::optional<size_t> startHtml = HeaderNumber(header, "StartHTML:");
        std::optional<size_t> endHtml = HeaderNumber(header, "EndHTML:");
        // Without a usable EndHTML the page runs to the input's end, so "StartHTML:105" alone
        // still selects bytes 105 onward below.
        if (!valid(startHtml, endHtml))
            endHtml = html.size();
        // The fragment offsets win over the page offsets, and the page offsets win over everything
        // after the header.
        if (valid(start, end))
            part = html.substr(*start, *end - *start);
        else if (valid(startHtml, endHtml))
            part = html.substr(*startHtml, *endHtml - *startHtml);
        else
            part = html.substr(headerEnd);
    }
    // When the end comment is missing, substr with npos keeps the rest of the part.
    const size_t marker = part.find(StartFragmentMarker);
    if (marker != std::string_view::npos) {
        part.remove_prefix(marker + StartFragmentMarker.size());
        part = part.substr(0, part.find(EndFragmentMarker));
    }
    return part;
}

void AppendUtf8(std::string& out, char32_t c)
{
    // One to four bytes by the character's size; 0x20AC gives E2 82 AC.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

struct TNamedReference
{
    std::string_view Name;
    char32_t Char;
};

// The Latin-1 names, 160 to 255 in order.
constexpr std::array<std::string_view, 96> Latin1Names {
    "nbsp"sv,   "iexcl"sv,  "cent"sv,   "pound"sv,  "curren"sv, "yen"sv,    "brvbar"sv,
    "sect"sv,   "uml"sv,    "copy"sv,   "ordf"sv,   "laquo"sv,  "not"sv,    "shy"sv,
    "reg"sv,    "macr"sv,   "deg"sv,    "plusmn"sv, "sup2"sv,   "sup3"sv,   "acute"sv,
    "micro"sv,  "para"sv,   "middot"sv, "cedil"sv,  "sup1"sv,   "ordm"sv,   "raquo"sv,
    "frac14"sv, "frac12"sv, "frac34"sv, "iquest"sv, "Agrave"sv, "Aacute"sv, "Acirc"sv,
    "Atilde"sv, "Auml"sv,   "Aring"sv,  "AElig"sv,  "Ccedil"sv, "Egrave"sv, "Eacute"sv,
    "Ecirc"sv,  "Euml"sv,   "Igrave"sv, "Iacute"sv, "Icirc"sv,  "Iuml"sv,   "ETH"sv,
    "Ntilde"sv, "Ograve"sv, "Oacute"sv, "Ocirc"sv,  "Otilde"sv, "Ouml"sv,   "times"sv,
    "Oslash"sv, "Ugrave"sv, "Uacute"sv, "Ucirc"sv,  "Uuml"sv,   "Yacute"sv, "THORN"sv,
    "szlig"sv,  "agrave"sv, "aacute"sv, "acirc"sv,  "atilde"sv, "auml"sv,   "aring"sv,
    "aelig"sv,  "ccedil"sv, "egrave"sv, "eacute"sv, "ecirc"sv,  "euml"sv,   "igrave"sv,
    "iacute"sv, "icirc"sv,  "iuml"sv,   "eth"sv,    "ntilde"sv, "ograve"sv, "oacute"sv,
    "ocirc"sv,  "otilde"sv, "ouml"sv,   "divide"sv, "oslash"sv, "ugrave"sv, "uacute"sv,
    "ucirc"sv,  "uuml"sv,   "yacute"sv, "thorn"sv,  "yuml"sv,
};

// The other names that copied text commonly holds.
constexpr TNamedReference OtherNames[] = {
    { "amp", U'&' },       { "lt", U'<' },        { "gt", U'>' },        { "quot", U'"' },
    { "apos", U'\'' },     { "OElig", 0x152 },    { "oelig", 0x153 },    { "Scaron", 0x160 },
    { "scaron", 0x161 },   { "Yuml", 0x178 },     { "fnof", 0x192 },     { "circ", 0x2C6 },
    { "tilde", 0x2DC },    { "ensp", 0x2002 },    { "emsp", 0x2003 },    { "thinsp", 0x2009 },
    { "zwnj", 0x200C },    { "zwj", 0x200D },     { "lrm", 0x200E },     { "rlm", 0x200F },
    { "ndash", 0x2013 },   { "mdash", 0x2014 },   { "lsquo", 0x2018 },   { "rsquo", 0x2019 },
    { "sbquo", 0x201A },   { "ldquo", 0x201C },   { "rdquo", 0x201D },   { "bdquo", 0x201E },
    { "dagger", 0x2020 },  { "Dagger", 0x2021 },  { "bull", 0x2022 },    { "hellip", 0x2026 },
    { "permil", 0x2030 },  { "prime", 0x2032 },   { "Prime", 0x2033 },   { "lsaquo", 0x2039 },
    { "rsaquo", 0x203A },  { "oline", 0x203E },   { "euro", 0x20AC },    { "trade", 0x2122 },
    { "larr", 0x2190 },    { "uarr", 0x2191 },    { "rarr", 0x2192 },    { "darr", 0x2193 },
    { "harr", 0x2194 },    { "minus", 0x2212 },   { "le", 0x2264 },      { "ge", 0x2265 },
    { "ne", 0x2260 },      { "infin", 0x221E },   { "asymp", 0x2248 },   { "sum", 0x2211 },
    { "Alpha", 0x391 },    { "Beta", 0x392 },     { "Gamma", 0x393 },    { "Delta", 0x394 },
    { "Omega", 0x3A9 },    { "alpha", 0x3B1 },    { "beta", 0x3B2 },     { "gamma", 0x3B3 },
    { "delta", 0x3B4 },    { "epsilon", 0x3B5 },  { "lambda", 0x3BB },   { "mu", 0x3BC },
    { "pi", 0x3C0 },       { "sigma", 0x3C3 },    { "tau", 0x3C4 },      { "phi", 0x3C6 },
    { "omega", 0x3C9 },
};

std::optional<char32_t> NamedReference(std::string_view name)
{
    // A name's index in the table gives its character: "copy" is index 9, so it gives 0xA9. Lookup
    // is case-sensitive, so "Auml" and "auml" differ.
    const auto latin1 = std::find(Latin1Names.begin(), Latin1Names.end(), name);
    if (latin1 != Latin1Names.end())
        return static_cast<char32_t>(0xA0 + (latin1 - Latin1Names.begin()));
    for (const TNamedReference& reference : OtherNames) {
        if (reference.Name == name)
            return reference.Char;
    }
    return std::nullopt;
}

// Numbers 128-159 in character references mean the Windows-1252 characters, as browsers
// read them; 0 where that code page has none.
constexpr std::array<char16_t, 32> Windows1252High {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t NumericReferenceChar(uint32_t value)
{
    // 0x80-0x9F go through the table: 0x93 is index 19, which gives 0x201C. Holes in the table
    // give the replacement character.
    if (value >= 0x80 && value <= 0x9F) {
        const char16_t mapped = Windows1252High[value - 0x80];
        return mapped ? mapped : ReplacementChar;
    }
    // Zero, surrogates and anything past 0x10FFFF become U+FFFD. ReadReference caps huge numbers
    // at 0x110000 so that they land here.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return ReplacementChar;
    return value;
}

// Collects the text: paragraph breaks, spaces and tabs wait until text follows them, so
// that markup never leaves blank paragraphs or spaces at either end of one.
class TTextBuilder
{
public:
    void Byte(char c)
    {
        Flush();
        m_out.push_back(c);
        m_content = m_started = true;
    }
    void Char(char32_t c)
    {
        Flush();
        AppendUtf8(m_out, c);
        m_content = m_started = true;
    }
    void Space()
    {
        // Nothing follows a space but text, so a run of spaces stays one pending space. None is
        // kept at a block's start or before a pending break.
        if (m_content && !m_pendingBreak)
            m_pendingSpace = true;
    }
    // The end or start of a block element.
    void Block()
    {
        m_pendingSpace = false;
        // A block with no content leaves nothing pending, so several block edges in a row give one
        // paragraph break.
        if (!m_content)
            return;
        // A line break at the end of a block is the block's end.
        if (!m_out.empty() && m_out.back() == LineBreakCode)
            m_out.pop_back();
        // "<p>a</p><p>b</p>" gives "a", a pending break at the first </p>, and "\r\n" only when
        // 'b' flushes it: "a\r\nb".
        m_pendingBreak = true;
        m_pendingTabs = 0;
        m_content = false;
    }
    void LineBreak()
    {
        Flush();
        m_out.push_back(LineBreakCode);
        m_content = m_started = true;
    }
    // A line end of preformatted text.
    void ParagraphBreak()
    {
        Flush();
        m_out += "\r\n";
        // Content is false after the break, so a following Space or Block adds nothing until text
        // comes.
        m_content = false;
        m_started = true;
    }
    // Tabs count up and are written by the next Flush, before that text.
    void CellTab() { ++m_pendingTabs; }
    std::string Take()
    {
        // A line break left at the very end is dropped, like one at a block's end.
        if (!m_out.empty() && m_out.back() == LineBreakCode)
            m_out.pop_back();
        return std::move(m_out);
    }

private:
    void Flush()
    {
        if (m_pendingBreak) {
            // With nothing yet written, the break is dropped, so output never starts with a blank
            // paragraph.
            if (m_started)
                m_out += "\r\n";
            m_pendingBreak = false;
            m_pendingSpace = false;
        }
        // Tabs stand between cells in place of any space that was pending.
        if (m_pendingTabs > 0) {
            m_out.append(static_cast<size_t>(m_pendingTabs), '\t');
            m_pendingTabs = 0;
            m_pendingSpace = false;
        }
        if (m_pendingSpace) {
            m_out.push_back(' ');
            m_pendingSpace = false;
        }
    }

    std::string m_out;
    // m_started is whether anything at all has been written; m_content is whether the current
    // block has text yet.
    bool m_started { false };
    bool m_content { false };
    bool m_pendingBreak { false };
    bool m_pendingSpace { false };
    int32_t m_pendingTabs { 0 };
};

bool IsBlockElement(std::string_view name)
{
    static constexpr std::string_view Blocks[] = {
        "address", "article",  "aside", "blockquote", "caption", "center", "dd",
        "details", "dialog",   "dir",   "div",        "dl",      "dt",     "fieldset",
        "figcaption", "figure", "footer", "form",     "h1",      "h2",     "h3",
        "h4",      "h5",       "h6",    "header",     "hgroup",  "hr",     "legend",
        "li",      "main",     "menu",  "nav",        "ol",      "p",      "section",
        "summary", "ul",
    };
    return std::find(std::begin(Blocks), std::end(Blocks), name) != std::end(Blocks);
}

// Elements whose content is no text of the page.
bool IsHiddenElement(std::string_view name)
{
    return name == "script" || name == "style" || name == "title" || name == "template" ||
           name == "xml" || name == "head";
}

class THtmlTextReader
{
public:
    explicit THtmlTextReader(std::string_view html) : m_html(html) {}

    std::string Read()
    {
        while (m_at < m_html.size()) {
            const char c = m_html[m_at];
            // Each branch advances m_at itself; this loop only picks the branch by the next byte.
            if (c == '<')
                ReadMarkup();
            else if (c == '&')
                ReadReference();
            else
                ReadCharacter(c);
        }
        return m_out.Take();
    }

private:
    void ReadCharacter(char c)
    {
        ++m_at;
        if (IsHtmlSpace(c)) {
            WhiteSpace(c);
            return;
        }
        // Control codes mean breaks to the text reader; a page's stray ones mean nothing.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return;
        // Any text after <pre> ends the chance to skip its first line end.
        m_skipNewline = false;
        m_out.Byte(c);
    }

    void WhiteSpace(char c)
    {
        // Outside preformatted text every white-space byte is one collapsible space.
        if (m_pre == 0) {
            m_out.Space();
            return;
        }
        // CR LF is one line end, not two.
        if (c == '\r' && m_at < m_html.size() && m_html[m_at] == '\n')
            ++m_at;
        if (c == '\r' || c == '\n') {
            // The line end right after the start tag belongs to the markup.
            if (!m_skipNewline)
                m_out.ParagraphBreak();
            m_skipNewline = false;
            return;
        }
        m_skipNewline = false;
        // Inside preformatted text spaces and tabs are kept as they are, and a form feed becomes a
        // space.
        m_out.Byte(c == '\f' ? ' ' : c);
    }

    void ReadReference()
    {
        const size_t start = m_at + 1;
        size_t i = start;
        std::optional<char32_t> decoded;
        if (i < m_html.size() && m_html[i] == '#') {
            ++i;
            const bool hex = i < m_html.size() && (m_html[i] == 'x' || m_html[i] == 'X');
            if (hex)
                ++i;
            uint64_t value = 0;
            size_t digits = 0;
            for (; i < m_html.size(); ++i, ++digits) {
                const char d = m_html[i];
                int32_t digit = -1;
                if (IsDigit(d))
                    digit = d - '0';
                else if (hex && Lower(d) >= 'a' && Lower(d) <= 'f')
                    digit = Lower(d) - 'a' + 10;
                if (digit < 0)
                    break;
                // Past the last character every number is as wrong as the next.
                value = std::min<uint64_t>(value * (hex ? 16 : 10) + static_cast<uint64_t>(digit),
                                           0x110000);
            }
            // "&#;" or "&#x;" has no digits, so it is left as literal text.
            if (digits > 0) {
                decoded = NumericReferenceChar(static_cast<uint32_t>(value));
                if (i < m_html.size() && m_html[i] == ';')
                    ++i;
            }
        } else {
            // A name is at most 10 letters and digits.
            while (i < m_html.size() && i - start < 10 &&
                   (IsAsciiLetter(m_html[i]) || IsDigit(m_html[i])))
                ++i;
            const std::string_view name = m_html.substr(start, i - start);
            const bool terminated = i < m_html.size() && m_html[i] == ';';
            // The oldest names are known without their semicolon too.
            const bool legacy =
                name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "nbsp";
            // So "&amp" without ';' decodes, while "&copy" without ';' stays literal text.
            if (terminated || legacy)
                decoded = NamedReference(name);
            if (decoded && terminated)
                ++i;
        }
        if (!decoded) {
            // Only the '&' is taken; what follows is read again as ordinary text.
            ++m_at;
            m_skipNewline = false;
            m_out.Byte('&');
            return;
        }
        m_at = i;
        const char32_t c = *decoded;
        // Decoded white space behaves like the byte itself, so "&#10;" inside <pre> breaks the
        // paragraph. U+00A0 from "&nbsp;" is no space here and is kept as a character.
        if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r') {
            WhiteSpace(static_cast<char>(c));
            return;
        }
        if (c < 0x20 || c == 0x7F)
            return;
        m_skipNewline = false;
        m_out.Char(c);
    }

    void ReadMarkup()
    {
        const size_t open = m_at;
        // A comment runs to its "-->", and an unclosed one swallows the rest of the input.
        if (m_html.substr(open).starts_with("<!--")) {
            const size_t end = m_html.find("-->", open + 4);
            m_at = end == std::string_view::npos ? m_html.size() : end + 3;
            return;
        }
        size_t i = open + 1;
        // Declarations and processing instructions such as "<!DOCTYPE ...>" end at their first
        // '>'.
        if (i < m_html.size() && (m_html[i] == '!' || m_html[i] == '?')) {
            const size_t end = m_html.find('>', i);
            m_at = end == std::string_view::npos ? m_html.size() : end + 1;
            return;
        }
        const bool closing = i < m_html.size() && m_html[i] == '/';
        if (closing)
            ++i;
        // "a < b" keeps its '<', as does "</" not followed by a letter.
        if (i >= m_html.size() || !IsAsciiLetter(m_html[i])) {
            // A "<" that starts no tag is text.
            ++m_at;
            m_skipNewline = false;
            m_out.Byte('<');
            return;
        }
        std::string name;
        // Names are lowered, and ':' is allowed so that prefixed names such as "o:p" are read
        // whole.
        while (i < m_html.size() && (IsAsciiLetter(m_html[i]) || IsDigit(m_html[i]) ||
                                     m_html[i] == ':' || m_html[i] == '-' || m_html[i] == '_'))
            name.push_back(Lower(m_html[i++]));
        // Attributes are skipped, so "<br/>" reads as an opening br.
        m_at = TagEnd(i);
        if (closing)
            EndTag(name);
        else
            StartTag(name);
    }

    // Where the tag whose attributes start at i ends: after its ">", quoted values
    // skipped whole; the input's end when it never ends.
    size_t TagEnd(size_t i) const
    {
        bool afterEquals = false;
        while (i < m_html.size() && m_html[i] != '>') {
            const char c = m_html[i];
            // A quote counts only as a value after '='; the spaces between them do not break that.
            // This lets title="a>b" keep its '>' inside the tag.
            if ((c == '"' || c == '\'') && afterEquals) {
                const size_t close = m_html.find(c, i + 1);
                if (close == std::string_view::npos)
                    return m_html.size();
                i = close + 1;
                afterEquals = false;
                continue;
            }
            if (c == '=')
                afterEquals = true;
            else if (!IsHtmlSpace(c))
                afterEquals = false;
            ++i;
        }
        return i < m_html.size() ? i + 1 : m_html.size();
    }

    void StartTag(const std::string& name)
    {
        if (IsHiddenElement(name)) {
            SkipContent(name);
            return;
        }
        if (name == "br") {
            m_out.LineBreak();
        } else if (name == "pre" || name == "listing" || name == "plaintext") {
            m_out.Block();
            ++m_pre;
            // The line end right after <pre> is dropped.
            m_skipNewline = true;
        } else if (name == "table" || name == "tr") {
            m_out.Block();
            // The first cell of a row gets no tab and each later one gets one: "<tr><td>a<td>b"
            // gives "a\tb".
            m_cellsInRow = 0;
        } else if (name == "td" || name == "th") {
            if (m_cellsInRow++ > 0)
                m_out.CellTab();
        } else if (IsBlockElement(name)) {
            m_out.Block();
        }
    }

    void EndTag(const std::string& name)
    {
        // A stray "</br>" still breaks the line.
        if (name == "br") {
            m_out.LineBreak();
        } else if (name == "pre" || name == "listing" || name == "plaintext") {
            m_out.Block();
            // An unmatched </pre> cannot push the count below zero.
            m_pre = std::max(0, m_pre - 1);
        } else if (name == "table" || name == "tr" || IsBlockElement(name)) {
            m_out.Block();
        }
    }

    // Passes over the content of a hidden element up to its end tag. A head without one
    // is read as it is (its text may well be the page's); the others hide the rest.
    void SkipContent(const std::string& name)
    {
        // The name is already lower case, as FindNoCase needs.
        const size_t end = FindNoCase(m_html, "</" + name, m_at);
        if (end == std::string_view::npos) {
            // For a head with no end tag, m_at stays just after the start tag, so its content is
            // read as text.
            if (name != "head")
                m_at = m_html.size();
            return;
        }
        // The search resumes after the end tag's name, so its attributes and '>' are skipped like
        // any tag's.
        m_at = TagEnd(end + 2 + name.size());
    }

    std::string_view m_html;
    size_t m_at { 0 };
    TTextBuilder m_out;
    // Nesting depth of pre, listing and plaintext; white space is kept while it is above zero.
    int32_t m_pre { 0 };
    int32_t m_cellsInRow { 0 };
    bool m_skipNewline { false };
};

} // namespace

std::u16string HtmlToPlainText(std::string_view html)
{
    // The reader's output is UTF-8 with the input's non-ASCII bytes unchanged; Utf8ToWide gives
    // the final UTF-16.
    return Utf8ToWide(THtmlTextReader(CopiedPart(html)).Read());
}
