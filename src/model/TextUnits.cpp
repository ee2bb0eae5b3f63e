/*
 * Finds words, web addresses and file paths inside one paragraph, and builds the document's word
 * movement and selection on them. Each TDoc method checks the paragraph index, then builds a
 * TParScan holding the paragraph's codes, its sorted symbol positions and its wide text, and hands
 * it to the in-paragraph scanners. WordSpanIn and UrlSpanIn both go through RunAroundIn. It keeps
 * three found runs in the scan, one for addresses and two for words, so that asking at many
 * offsets of one run walks it only once. Movement across paragraphs stays inside the caret move
 * range and passes over paragraphs of merged-away cells. LinkAt prefers an address to a file path,
 * and WordOrLinkAt prefers a link to a word.
 */
#include "model/TextUnits.h"

#include "foundation/Links.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/ParagraphStream.h"
#include "model/TextScan.h"
#include "platform/Locale.h"

#include <algorithm>
#include <string>

namespace {

// Path characters that the word separators would split at ("\", "/", ":", ".") count as
// word characters in file paths; what stays a separator is what no path holds: the
// codes, the blank, and the characters that file names may not contain.
const TByteTable& PathSeparators()
{
    static const TByteTable table = [] {
        TByteTable separators {};
        for (int code = 2; code < 32; ++code)
            separators[static_cast<size_t>(code)] = 1;
        // The optional hyphen and a Unicode character are parts of words.
        separators[ccOptionalHyphen] = 0;
        separators[ccUnicodeChar] = 0;
        separators[' '] = 1;
        for (int code = 32; code < 256; ++code) {
            const auto c = static_cast<uint8_t>(code);
            if (IsFileNameInvalidChar(c) && c != '\\' && c != '/' && c != ':')
                separators[c] = 1;
        }
        return separators;
    }();
    return table;
}

bool IsUrlChar(uint8_t code)
{
    // Blanks, control codes and DEL never belong to an address, and the listed brackets and marks
    // end one too.
    if (code < 0x21 || code == 0x7F)
        return false;
    switch (code) {
    case '[':
    case ']':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
    case 0x84:
    case 0x93:
    case 0x94:
    case 0xAB:
    case 0xBB:
        return false;
    default:
        return true;
    }
}

// Punctuation that ends a sentence or encloses an address rather than belonging to it.
bool IsUrlEndEdge(uint8_t code)
{
    constexpr std::string_view edges = "!\"%&()+,-.:;<>?@";
    return code == 0x82 || edges.find(static_cast<char>(code)) != std::string_view::npos;
}

// The same without the plus sign.
bool IsUrlStartEdge(uint8_t code)
{
    return code != '+' && IsUrlEndEdge(code);
}

bool IsPathEdge(uint8_t code)
{
    // These characters are trimmed off both ends of a path candidate in FilePathAt.
    constexpr std::string_view edges = "!\"#$%&'()*+,-.:;<=>?@[]^`{|}";
    switch (code) {
    case 0x84:
    case 0x91:
    case 0x92:
    case 0x93:
    case 0x94:
    case 0xAB:
    case 0xBB:
        return true;
    default:
        return code > 0 && edges.find(static_cast<char>(code)) != std::string_view::npos;
    }
}

bool ValidParagraphIndex(const TDoc& doc, int32_t paragraph)
{
    return paragraph >= 0 && paragraph < doc.ParCount();
}

TTextSpan ToTextSpan(int32_t paragraph, const TScanSpan& span)
{
    TTextSpan result;
    MakePosition(paragraph, span.Start, result.Start);
    result.Length = span.Length();
    return result;
}

TTextSpan EmptySpanAt(const TTextPosition& position)
{
    TTextSpan span;
    // Length stays 0, which every caller reads as "nothing found".
    span.Start = position;
    return span;
}

std::u16string ScanText(const TParScan& scan, const TScanSpan& span)
{
    TTextSpan textSpan = ToTextSpan(scan.Paragraph(), span);
    return scan.Doc().GetSpanTextW(textSpan, 0);
}

char16_t UnitAsciiLower(char16_t c)
{
    // Only ASCII letters are lowered, which is all that the drive-letter and extension checks
    // need.
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool HasPathPrefix(std::u16string_view text)
{
    // A path is recognised by two leading backslashes, or by a drive letter followed by a colon
    // and a slash, such as "C:\" or "d:/". The size checks come first so that the indexing stays
    // in bounds.
    if (text.size() >= 2 && text[0] == u'\\' && text[1] == u'\\')
        return true;
    const bool driveLetter =
        text.size() >= 3 && UnitAsciiLower(text[0]) >= u'a' && UnitAsciiLower(text[0]) <= u'z';
    return driveLetter && text[1] == u':' && (text[2] == u'\\' || text[2] == u'/');
}

} // namespace

// --- The paragraph scanner ----------------------------------------------------------

TParScan::TParScan(TDoc& doc, int32_t paragraph)
    : m_doc(doc), m_paragraph(paragraph), m_par(*doc.Par(paragraph)), m_codes(m_par.Codes.Data()),
      m_length(m_par.Length()), m_symbols(ParagraphSymbolPositions(m_par))
{
    // The scanners read words' texts (GetSpanTextW) from the wide text; kept until the
    // paragraph changes, it saves walking the stream up to each word.
    BuildParagraphWideText(m_par);
}

char16_t TParScan::Wide(int32_t i) const
{
    return m_doc.WideCharAt(m_paragraph, i);
}

bool TParScan::IsSymbol(int32_t i) const
{
    // Symbol positions are ascending, hence the binary search. A Unicode character at such a
    // position that is a letter or digit is not a symbol.
    if (!std::binary_search(m_symbols.begin(), m_symbols.end(), i))
        return false;
    return m_codes[i] != ccUnicodeChar || !IsAlphaNumericW(Wide(i));
}

bool TParScan::IsAlphaNumeric(int32_t i) const
{
    const uint8_t code = m_codes[i];
    if (code < 0x80 && code != ccUnicodeChar)
        return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') ||
               (code >= 'A' && code <= 'Z');
    return IsAlphaNumericW(Wide(i));
}

bool UrlsAreWords()
{
    return GetOptions().Edit.Has(TEditOptions::efTreatURLsAsWords);
}

int32_t WordLeftIn(const TParScan& scan, int32_t offset, TUrlWords urls)
{
    const int32_t start = offset;
    int32_t o = offset - 1;
    // Blanks just before the offset are passed first.
    while (o > 0 && scan.Code(o) == ' ')
        --o;
    // A run of punctuation is one stop, but a break ends it: the caret does not leave
    // the line together with the marks before the break.
    const int32_t before = o;
    // The walk goes back only while both o and o - 1 are punctuation or symbols, so a lone mark
    // leaves o where it was.
    while (o > 0 && scan.IsPunctuationOrSymbol(o) && scan.IsPunctuationOrSymbol(o - 1)) {
        --o;
        if (IsBreakMark(scan.Code(o)))
            break;
    }
    if (o == before) {
        // Over the word; a character that is neither a letter, a digit nor a separator
        // (the apostrophe of "don't") is a stop of its own.
        while (o > 0 && !scan.IsSeparator(o) && !scan.IsSymbol(o)) {
            const int32_t previous = o - 1;
            // The walk stops before a preceding character that is neither a separator, a symbol, a
            // letter nor a digit, so that character becomes a stop of its own.
            if (!scan.IsSeparator(previous) && !scan.IsSymbol(previous) &&
                !scan.IsAlphaNumeric(previous))
                break;
            --o;
        }
    }
    // Stepped onto the bracket or mark that opens the word: the word starts after it.
    if (start - o > 1 && scan.IsSeparator(o) && o + 1 < scan.Length() && !scan.IsSeparator(o + 1))
        ++o;
    if (urls == TUrlWords::Yes && UrlsAreWords()) {
        const TScanSpan url = UrlSpanIn(scan, start);
        // An address that begins before the start offset pulls the stop back to its first
        // character, overriding the word stop.
        if (url.Length() > 0 && url.Start < start)
            o = url.Start;
    }
    return o;
}

int32_t WordRightIn(const TParScan& scan, int32_t offset, TUrlWords urls)
{
    const int32_t last = scan.Last();
    int32_t o = std::min(offset, last);
    if (urls == TUrlWords::Yes && UrlsAreWords()) {
        const TScanSpan url = UrlSpanIn(scan, o);
        // Inside an address, the move restarts from the address's last character with addresses
        // off, so it lands at or beyond the address end.
        if (url.Length() > 0 && url.End > o)
            return WordRightIn(scan, url.End - 1, TUrlWords::No);
    }
    bool passed = false;
    // Letters and digits are passed as a run. Any other non-separator is passed alone and ends the
    // step.
    while (o < last && !scan.IsSeparator(o) && !scan.IsSymbol(o)) {
        const bool alphaNumeric = scan.IsAlphaNumeric(o);
        ++o;
        passed = true;
        if (!alphaNumeric)
            break;
    }
    // Separators and symbols are crossed only when no word character was passed, and the walk
    // stops just after a break mark.
    if (!passed) {
        while (o < last && (scan.IsSeparator(o) || scan.IsSymbol(o))) {
            const bool breakMark = IsBreakMark(scan.Code(o));
            ++o;
            if (breakMark)
                break;
        }
    }
    // Trailing blanks are passed so that the caret lands on the next word.
    while (o < last && scan.Code(o) == ' ')
        ++o;
    return o;
}

// The run around the offset of characters that pass the test (of the address characters
// when `separators` is none), from the scanner's memory when the offset lies in a run
// found before; `found` is what the caller makes of a new run.
template <typename TTest, typename TFound>
TParScan::TRunAround& RunAroundIn(const TParScan& scan, int32_t o, const TByteTable* separators,
                                  TTest inRun, TFound found)
{
    std::array<TParScan::TRunAround, 3>& runs = scan.RunsAround();
    const bool url = separators == nullptr;
    TParScan::TRunAround* oldest = nullptr;
    for (TParScan::TRunAround& run : runs) {
        // A word run is reused only when its separator table is the same one that was asked for.
        const bool sameTest = run.Url == url && (url || run.Separators == *separators);
        if (sameTest && run.Run.Covers(o)) {
            run.Used = scan.NextUse();
            return run;
        }
        // An address run keeps its place; word runs take turns in the others.
        if ((url ? &run == &runs[0] : &run != &runs[0]) && (!oldest || run.Used < oldest->Used))
            oldest = &run;
    }
    const int32_t last = scan.Last();
    // The run grows both ways from o while the test holds, and its end never passes the end mark.
    // Because Covers includes End, an offset at the run's end finds the run again.
    TScanSpan run { o, o };
    while (run.End < last && inRun(scan.Code(run.End)))
        ++run.End;
    while (run.Start > 0 && inRun(scan.Code(run.Start - 1)))
        --run.Start;
    *oldest = { url, url ? TByteTable {} : *separators, run, found(run), -1, scan.NextUse() };
    return *oldest;
}

TScanSpan WordSpanIn(const TParScan& scan, int32_t offset, const TByteTable& separators)
{
    const int32_t last = scan.Last();
    // On an empty paragraph Last() is -1, so the offset clamps to 0.
    const int32_t o = std::clamp(offset, 0, std::max(0, last));
    const TScanSpan span =
        RunAroundIn(
            scan, o, &separators, [&](uint8_t code) { return !separators[code]; },
            [&](TScanSpan run) {
                while (run.Start < run.End && scan.Code(run.Start) >= 0x80 &&
                       !scan.IsAlphaNumeric(run.Start))
                    ++run.Start;
                return run;
            })
            .Found;
    // An offset on one of the dropped leading characters yields an empty span at that offset.
    if (o < span.Start)
        return { o, o };
    return span;
}

TScanSpan UrlSpanIn(const TParScan& scan, int32_t offset)
{
    const int32_t last = scan.Last();
    const int32_t o = std::clamp(offset, 0, std::max(0, last));
    TParScan::TRunAround& around = RunAroundIn(scan, o, nullptr, IsUrlChar, [&](TScanSpan span) {
        // Edge punctuation is trimmed from the end first, then from the start. For example,
        // "(a.b)." becomes "a.b".
        while (span.End > span.Start && IsUrlEndEdge(scan.Code(span.End - 1)))
            --span.End;
        while (span.Start < span.End && IsUrlStartEdge(scan.Code(span.Start)))
            ++span.Start;
        return span;
    });
    const TScanSpan span = around.Found;
    if (span.Length() == 0)
        return { o, o };
    // An offset on a trimmed edge gets an empty span at the address start.
    if (!span.Covers(o))
        return { span.Start, span.Start };
    // The LooksLikeURL verdict is cached in the run, so each run's text is read and tested only
    // once.
    if (around.LooksLikeUrl < 0)
        around.LooksLikeUrl = LooksLikeURL(ScanText(scan, span)) ? 1 : 0;
    if (around.LooksLikeUrl == 0)
        return { o, o };
    return span;
}

TScanSpan WordOrUrlSpanIn(const TParScan& scan, int32_t offset)
{
    if (UrlsAreWords()) {
        // When addresses count as words, an address found at the offset wins over the plain word.
        const TScanSpan url = UrlSpanIn(scan, offset);
        if (url.Length() > 0)
            return url;
    }
    return WordSpanIn(scan, offset, CharClassTable(TCharClass::WordSeparators));
}

// --- Document operations ------------------------------------------------------------------

bool IsFilePathText(std::u16string_view text)
{
    if (HasPathPrefix(text))
        return true;
    // The name is what follows the last slash or backslash, or the whole text when there is
    // neither.
    const size_t nameStart = text.find_last_of(u"\\/");
    const std::u16string_view name =
        nameStart == std::u16string_view::npos ? text : text.substr(nameStart + 1);
    const size_t dot = name.rfind(u'.');
    // A name needs a dot with something after it, so "file." and "file" are not paths.
    if (dot == std::u16string_view::npos || dot + 1 == name.size())
        return false;
    std::string extension;
    for (char16_t c : name.substr(dot + 1)) {
        // A non-ASCII extension can never match, so the text is rejected.
        if (c > 0x7F)
            return false;
        extension += static_cast<char>(UnitAsciiLower(c));
    }
    const std::vector<std::string>& known = GetOptions().Autocorrect.FileExts;
    // binary_search needs the extension list from the options to be sorted, and its entries must
    // be in lowercase to match.
    return std::binary_search(known.begin(), known.end(), extension);
}

char16_t TDoc::WideCharAt(int32_t paragraph, int32_t offset)
{
    if (!ValidParagraphIndex(*this, paragraph))
        return 0;
    TPar& par = *Par(paragraph);
    if (offset < 0 || offset >= par.Length())
        return 0;
    BuildParagraphWideText(par);
    // The wide text holds one UTF-16 unit per offset, read here as char16_t.
    return reinterpret_cast<const char16_t*>(par.WideText->Data())[offset];
}

TTextPosition TDoc::WordLeft(const TTextPosition& position)
{
    TTextPosition result = position;
    const int32_t p = position.Paragraph;
    if (!ValidParagraphIndex(*this, p))
        return result;
    const int32_t offset = std::min(position.Offset, Par(p)->Length());
    if (offset > 0) {
        const TParScan scan(*this, p);
        result.Offset = WordLeftIn(scan, offset, TUrlWords::Yes);
        return result;
    }
    // At a paragraph's start, the move crosses to the previous paragraph only inside the caret
    // move range.
    const TTextRange range = GetCaretMoveRange();
    if (p <= range.Start.Paragraph)
        return result;
    int32_t previous = p - 1;
    while (previous > range.Start.Paragraph && IsCellMergedAway(previous))
        --previous;
    // The result is the previous paragraph's end mark, or offset 0 when that paragraph's length is
    // 0.
    MakePosition(previous, std::max(0, Par(previous)->Length() - 1), result);
    return result;
}

TTextPosition TDoc::WordRight(const TTextPosition& position)
{
    TTextPosition result = position;
    const int32_t p = position.Paragraph;
    if (!ValidParagraphIndex(*this, p))
        return result;
    const TTextRange range = GetCaretMoveRange();
    // At or past the range end, the position does not move.
    if (ComparePositions(position, range.End) >= 0)
        return result;
    const int32_t length = Par(p)->Length();
    if (position.Offset >= length - 1) {
        if (p >= range.End.Paragraph) {
            // On the range's last paragraph, the move ends past the end mark, at offset length.
            MakePosition(p, length, result);
            return result;
        }
        int32_t next = p + 1;
        while (next < range.End.Paragraph && IsCellMergedAway(next))
            ++next;
        MakePosition(next, 0, result);
        return result;
    }
    const TParScan scan(*this, p);
    result.Offset = WordRightIn(scan, std::max(0, position.Offset), TUrlWords::Yes);
    return result;
}

TTextSpan TDoc::WordAt(const TTextPosition& position)
{
    if (!ValidParagraphIndex(*this, position.Paragraph))
        return EmptySpanAt(position);
    const TParScan scan(*this, position.Paragraph);
    return ToTextSpan(position.Paragraph, WordOrUrlSpanIn(scan, position.Offset));
}

TTextSpan TDoc::UrlAt(const TTextPosition& position)
{
    if (!ValidParagraphIndex(*this, position.Paragraph))
        return EmptySpanAt(position);
    const TParScan scan(*this, position.Paragraph);
    return ToTextSpan(position.Paragraph, UrlSpanIn(scan, position.Offset));
}

TTextSpan TDoc::FilePathAt(const TTextPosition& position)
{
    if (!ValidParagraphIndex(*this, position.Paragraph))
        return EmptySpanAt(position);
    const TParScan scan(*this, position.Paragraph);
    // The path table keeps the run together across path characters, so a whole path forms one run
    // before its edges are trimmed.
    TScanSpan span = WordSpanIn(scan, position.Offset, PathSeparators());
    while (span.End > span.Start && IsPathEdge(scan.Code(span.End - 1)))
        --span.End;
    while (span.Start < span.End && IsPathEdge(scan.Code(span.Start)))
        ++span.Start;
    // The trimmed path must still contain the offset and pass the prefix or extension test, or
    // nothing is found.
    if (span.Length() == 0 || !span.Covers(position.Offset) ||
        !IsFilePathText(ScanText(scan, span)))
        return EmptySpanAt(position);
    return ToTextSpan(position.Paragraph, span);
}

TTextSpan TDoc::LinkAt(const TTextPosition& position)
{
    const TTextSpan url = UrlAt(position);
    return url.Length > 0 ? url : FilePathAt(position);
}

TTextSpan TDoc::WordOrLinkAt(const TTextPosition& position)
{
    const TTextSpan link = LinkAt(position);
    return link.Length > 0 ? link : WordAt(position);
}
