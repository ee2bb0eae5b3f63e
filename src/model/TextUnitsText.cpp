#include "foundation/TextHelpers.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/ParagraphStream.h"
#include "platform/Locale.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// What each position item turns into, by the flags of GetSpanTextW; an empty name or
// escape means the next flag in the order display names, find escapes, blanks decides.
struct TItemTexts
{
    uint8_t Code;
    std::u16string_view DisplayName;
    std::u16string_view FindEscape;
    bool Blank;
    std::u16string_view Plain;
};

constexpr std::array<TItemTexts, 19> ItemTexts { {
    { ccParagraphMark, u"<paragraph end mark>", u"^p", true, u"\r\n" },
    { ccSectionBreak, u"<section break>", u"^b", true, u"\r\n" },
    { ccCellEnd, {}, {}, true, u"\r\n" },
    { ccRowEnd, {}, {}, true, u"\r\n" },
    { ccColumnBreak, u"<column break>", u"^n", true, u"\r\n" },
    { ccLineBreak, u"<line break>", u"^l", true, u"\r\n" },
    { ccPageBreak, u"<page break>", u"^m", true, u"\f" },
    { ccTab, u"<tab character>", u"^t", true, u"\t" },
    { ccPicture, u"<picture>", u"^g", true, u" " },
    { ccOleObject, u"<picture>", u"^g", true, u" " },
    { ccNoBreakSpace, {}, {}, false, u" " },
    { ccNoBreakHyphen, {}, {}, false, u"-" },
    { ccEmDash, {}, u"^+", false, u"\u2014" },
    { ccEnDash, {}, u"^=", false, u"\u2013" },
    { ccOptionalHyphen, {}, {}, false, {} },
    { ccNoteNumber, {}, {}, false, {} },
    { ccEnSpace, {}, {}, true, u"\u2002" },
    { ccEmSpace, {}, {}, true, u"\u2003" },
    { ccQuarterEmSpace, {}, {}, true, u"\u2005" },
} };

const TItemTexts* ItemTextsOf(uint8_t code)
{
    for (const TItemTexts& texts : ItemTexts)
        if (texts.Code == code)
            return &texts;
    return nullptr;
}

const std::array<char16_t, 256>& WideTableOfFont(int32_t fontIndex)
{
    const TRegFont* font = GetFontManager().RegFont(fontIndex);
    return ByteToWideTable(StreamCodePage(font ? font->Charset : csAnsi));
}

// Calls text(byte, font) for each text byte and item(tag, code, font) for each tag that
// takes a position, with the position's offset; stops after the position before `to`.
template <typename TOnText, typename TOnItem>
void WalkPositions(const TPar& par, int32_t from, int32_t to, TCharFormat& format, TOnText onText,
                   TOnItem onItem)
{
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.Position >= to)
            break;
        if (item.IsRun()) {
            // Straight to `from`: a paragraph of plain text is one run, and the word
            // scanners ask for a word's text far into it.
            const int32_t end = std::min(item.Position + item.Length, to);
            for (int32_t position = std::max(item.Position, from); position < end; ++position)
                onText(item.Bytes[position - item.Position], format);
            continue;
        }
        if (item.Tag.Kind <= tkLastCharAttr) {
            format[item.Tag.Kind] = item.Tag.Value;
            continue;
        }
        if (item.Code >= 0 && item.Position >= from)
            onItem(item.Tag, static_cast<uint8_t>(item.Code), format);
    }
}

void AppendItem(std::u16string& text, const TParTag& tag, uint8_t code, int32_t flags,
                bool cellEndAsTab, bool beforeRowEnd)
{
    if (code == ccUnicodeChar) {
        text += static_cast<char16_t>(tag.Value & 0xFFFF);
        return;
    }
    const TItemTexts* texts = ItemTextsOf(code);
    if (!texts)
        return;
    if ((flags & TDoc::stDisplayNames) && !texts->DisplayName.empty()) {
        // The mark names itself only where it would otherwise leave the text empty.
        if (code != ccParagraphMark || text.empty())
            text += texts->DisplayName;
        return;
    }
    if ((flags & TDoc::stFindEscapes) && !texts->FindEscape.empty()) {
        text += texts->FindEscape;
        return;
    }
    if ((flags & TDoc::stBlanks) && texts->Blank) {
        text += u' ';
        return;
    }
    if (code == ccNoBreakSpace && (flags & TDoc::stKeepNoBreakSpace)) {
        text += u'\u00A0';
        return;
    }
    // Copied table rows read as tab-separated lines; the row's last cell needs no tab.
    if (cellEndAsTab && code == ccCellEnd) {
        if (!beforeRowEnd)
            text += u'\t';
        return;
    }
    if (cellEndAsTab && code == ccRowEnd)
        return;
    text += texts->Plain;
}

TTextSpan HeadSpan(const TDoc& doc, const TTextRange& range)
{
    TTextSpan span;
    span.Start = range.Start;
    const int32_t p = range.Start.Paragraph;
    if (p < 0 || p >= doc.ParCount())
        return span;
    const int32_t end = range.End.Paragraph == p ? range.End.Offset : doc.Par(p)->Length();
    span.Length = std::max(0, end - range.Start.Offset);
    return span;
}

} // namespace

std::string TDoc::GetSpanText(const TTextSpan& span)
{
    std::string text;
    const int32_t p = span.Start.Paragraph;
    if (p < 0 || p >= ParCount())
        return text;
    const TPar& par = *Par(p);
    const int32_t from = std::clamp(span.Start.Offset, 0, par.Length());
    const int32_t to = std::clamp(from + std::max(0, span.Length), from, par.Length());
    for (int32_t i = from; i < to; ++i) {
        const uint8_t code = par.CodeAt(i);
        if (code >= 32)
            text += static_cast<char>(code);
        else if ((code >= ccColumnBreak && code <= ccTab) || code == ccNoBreakSpace ||
                 (code >= ccEnSpace && code <= ccQuarterEmSpace))
            text += ' ';
        else if (code == ccNoBreakHyphen)
            text += '-';
        else if (code == ccEmDash)
            text += '\x97';
        else if (code == ccEnDash)
            text += '\x96';
    }
    return text;
}

std::u16string TDoc::GetSpanTextW(const TTextSpan& span, int32_t flags)
{
    std::u16string text;
    const int32_t p = span.Start.Paragraph;
    if (p < 0 || p >= ParCount())
        return text;
    const TPar& par = *Par(p);
    const int32_t from = std::clamp(span.Start.Offset, 0, par.Length());
    const int32_t to = std::clamp(from + std::max(0, span.Length), from, par.Length());
    const bool cellEndAsTab = Flag(dfCellEndAsTab);
    const bool beforeRowEnd = p + 1 < ParCount() && IsRowMarkPar(p + 1);
    // A valid wide text holds each character in its font's code page already: reading it
    // costs the span alone, where walking the stream costs the paragraph up to the span,
    // which the word and sentence scanners pay for every word.
    if ((par.Flags & TPar::pfWideTextValid) && (par.Flags & TPar::pfNormalized) && par.WideText &&
        par.WideText->Size() >= 2 * par.Length()) {
        const auto* wide = reinterpret_cast<const char16_t*>(par.WideText->Data());
        for (int32_t i = from; i < to; ++i) {
            const uint8_t code = par.CodeAt(i);
            if (code >= 32 || code == ccUnicodeChar)
                text += wide[i];
            else // the item's text needs no more of its tag than its code
                AppendItem(text, TParTag {}, code, flags, cellEndAsTab, beforeRowEnd);
        }
        return text;
    }
    TCharFormat format = ::DefaultCharFormat();
    const std::array<char16_t, 256>* table = nullptr;
    int32_t tableFont = NotSet;
    WalkPositions(
        par, from, to, format,
        [&](uint8_t byte, const TCharFormat& current) {
            if (!table || tableFont != current[TCharAttr::Font]) {
                tableFont = current[TCharAttr::Font];
                table = &WideTableOfFont(tableFont);
            }
            text += (*table)[byte];
        },
        [&](const TParTag& tag, uint8_t code, const TCharFormat&) {
            AppendItem(text, tag, code, flags, cellEndAsTab, beforeRowEnd);
        });
    return text;
}

std::string TDoc::GetRangeHeadText(const TTextRange& range)
{
    return GetSpanText(HeadSpan(*this, range));
}

std::u16string TDoc::GetRangeHeadTextW(const TTextRange& range, int32_t flags)
{
    return GetSpanTextW(HeadSpan(*this, range), flags);
}

std::u16string TDoc::GetRangeFullTextW(const TTextRange& range, int32_t flags)
{
    std::u16string text;
    const int32_t first = std::max(0, range.Start.Paragraph);
    const int32_t last = std::min(range.End.Paragraph, ParCount() - 1);
    for (int32_t p = first; p <= last; ++p) {
        TTextSpan span;
        MakePosition(p, p == range.Start.Paragraph ? range.Start.Offset : 0, span.Start);
        const int32_t end = p == range.End.Paragraph ? range.End.Offset : Par(p)->Length();
        span.Length = std::max(0, end - span.Start.Offset);
        text += GetSpanTextW(span, flags);
    }
    return text;
}

std::u16string TDoc::GetParagraphTextW(int32_t paragraph)
{
    if (paragraph < 0 || paragraph >= ParCount())
        return {};
    TPar& par = *Par(paragraph);
    std::u16string text;
    bool allSmallCaps = true;
    bool allCaps = true;
    int32_t language = NotSet;
    bool sameLanguage = true;
    const auto note = [&](const TCharFormat& format) {
        allSmallCaps = allSmallCaps && format[TCharAttr::SmallCaps] != 0;
        allCaps = allCaps && format[TCharAttr::AllCaps] != 0;
        if (language == NotSet)
            language = format[TCharAttr::Language];
        sameLanguage = sameLanguage && language == format[TCharAttr::Language];
    };
    TCharFormat format = ::DefaultCharFormat();
    // The end mark takes no part: it would only add a blank and its format.
    WalkPositions(
        par, 0, par.Length() - 1, format,
        [&](uint8_t byte, const TCharFormat& current) {
            note(current);
            const int32_t font = current[TCharAttr::Font];
            text += IsSymbolFont(font) ? u' ' : WideTableOfFont(font)[byte];
        },
        [&](const TParTag& tag, uint8_t code, const TCharFormat& current) {
            note(current);
            if (code == ccUnicodeChar)
                text += static_cast<char16_t>(tag.Value & 0xFFFF);
            else if (code == ccNoBreakHyphen || code == ccEmDash || code == ccEnDash)
                text += u'-';
            else if (code != ccOptionalHyphen) // an invisible break point inside a word
                text += u' ';
        });
    if (!text.empty() && (allSmallCaps || allCaps))
        text = ToUpperLocale(text, sameLanguage ? language : 0);
    return TrimBlanks(ParagraphListLabel(par) + text);
}
