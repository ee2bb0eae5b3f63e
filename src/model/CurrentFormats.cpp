#include "model/Doc.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "model/PushedFlags.h"

#include <algorithm>

namespace {

constexpr int FontAttr = static_cast<int>(TCharAttr::Font);

// The tags that start in the stream bytes [from, to), in stream order.
template <typename OnTag>
void ForEachTagStartingIn(const TPar& par, int32_t from, int32_t to, OnTag onTag)
{
    const TMemory& stream = par.Stream;
    for (const TStreamItem& item : TStreamItems(stream.Data(), stream.Size(), std::max(0, from))) {
        if (item.Offset >= to)
            return;
        if (item.IsTag())
            onTag(item.Tag);
    }
}

// Applies the character-format tags of the stream bytes [from, to) in stream order.
void ApplyFormatTags(const TPar& par, int32_t from, int32_t to, TCharFormat& format)
{
    ForEachTagStartingIn(par, from, to, [&](const TParTag& tag) {
        if (tag.Kind <= tkLastCharAttr)
            format[tag.Kind] = tag.Value;
    });
}

// The format tags in [from, to) that change an attribute make it mixed; a font of the
// same face (one face registered for another character set) is no change.
void MarkChangedAttributes(const TPar& par, int32_t from, int32_t to, TCharFormat& format)
{
    TCharFormat running = format;
    const TFontManager& fonts = GetFontManager();
    ForEachTagStartingIn(par, from, to, [&](const TParTag& tag) {
        if (tag.Kind > tkLastCharAttr || running[tag.Kind] == tag.Value)
            return;
        const bool sameFace = tag.Kind == FontAttr && fonts.FontIdOf(running[FontAttr]) &&
                              fonts.FontIdOf(running[FontAttr]) == fonts.FontIdOf(tag.Value);
        running[tag.Kind] = tag.Value;
        if (!sameFace)
            format[tag.Kind] = NotSet;
    });
}

// The field attributes that show through in a field's result: the text there takes
// them from where the field starts, as if the field's own look were not there.
void CopyFieldAttributes(const TField& field, const TCharFormat& outside, TCharFormat& format)
{
    if (field.Kind == fkNoteReference || field.Kind == fkNoteNumber) {
        format[TCharAttr::VertPosition] = outside[TCharAttr::VertPosition];
    } else if (field.TypeCode == ftSymbol) {
        format[TCharAttr::Font] = outside[TCharAttr::Font];
    } else if (field.TypeCode == ftHyperlink) {
        format[TCharAttr::Underline] = outside[TCharAttr::Underline];
        format[TCharAttr::Color] = outside[TCharAttr::Color];
    }
}

bool ValidParagraph(const TDoc& doc, int32_t paragraph)
{
    return paragraph >= 0 && paragraph < doc.ParCount();
}

// Calls visit(paragraph, from, to) for every paragraph of every range, with the part
// of the paragraph the range covers.
template <typename Visit>
void ForEachRangeParagraph(const TDoc& doc, const TTextRange* ranges, int32_t count, Visit visit)
{
    for (int32_t i = 0; i < count; ++i) {
        const TTextRange& range = ranges[i];
        const int32_t first = std::max(0, range.Start.Paragraph);
        const int32_t last = std::min(doc.ParCount() - 1, range.End.Paragraph);
        for (int32_t p = first; p <= last; ++p) {
            const int32_t length = doc.Par(p)->Length();
            const int32_t from = p == range.Start.Paragraph ? range.Start.Offset : 0;
            const int32_t to = p == range.End.Paragraph ? range.End.Offset : length;
            visit(p, std::clamp(from, 0, length), std::clamp(to, 0, length));
        }
    }
}

void CommonParFormat(TDoc& doc, const TTextRange* ranges, int32_t count, TParFormat& format)
{
    bool any = false;
    ForEachRangeParagraph(doc, ranges, count, [&](int32_t p, int32_t, int32_t) {
        if (doc.IsRowMarkPar(p))
            return;
        if (!any)
            format = doc.Par(p)->Format;
        else
            IntersectParFormats(format, doc.Par(p)->Format);
        any = true;
    });
    if (!any)
        format = DefaultTableParFormat();
}

void CommonCharFormat(TDoc& doc, const TTextRange* ranges, int32_t count, TCharFormat& format)
{
    bool any = false;
    ForEachRangeParagraph(doc, ranges, count, [&](int32_t p, int32_t from, int32_t to) {
        TPar& par = *doc.Par(p);
        // A paragraph of nothing but its mark has no characters to show a format of.
        if (par.Length() <= 1 || doc.IsRowMarkPar(p))
            return;
        NormalizeParagraphStream(par);
        TCharFormat part = DefaultCharFormat();
        const int32_t start = ParagraphStreamOffset(par, from);
        ApplyFormatTags(par, 0, start, part);
        if (to > from)
            MarkChangedAttributes(par, start, ParagraphStreamOffset(par, to - 1), part);
        if (!any)
            format = part;
        else
            IntersectCharFormats(format, part);
        any = true;
    });
    if (!any)
        format = DefaultCharFormat();
}

} // namespace

void TDoc::GetCharFormatInPar(int32_t paragraph, int32_t offset, TCharFormat& format)
{
    format = ::DefaultCharFormat();
    if (!ValidParagraph(*this, paragraph))
        return;
    TPar& par = *Par(paragraph);
    NormalizeParagraphStream(par);
    // Text typed at an offset continues the character before it; at a paragraph's start
    // there is none, so the first character speaks for it.
    const int32_t character = std::max(0, offset - 1);
    ApplyFormatTags(par, 0, ParagraphStreamOffset(par, character), format);
    if (Flag(dfPlainStreamFormat))
        return;

    TTextPosition position;
    MakePosition(paragraph, character, position);
    TTextRange range;
    const TField* field = FindFieldAt(position, &range, 255, 255);
    if (!field)
        return;
    TCharFormat outside;
    {
        TPushedFlags plainFormat(*this, { dfPlainStreamFormat });
        GetCharFormatInPar(range.Start.Paragraph, range.Start.Offset, outside);
    }
    CopyFieldAttributes(*field, outside, format);
}

void TDoc::GetCharFormatAt(const TTextPosition& position, TCharFormat& format)
{
    GetCharFormatInPar(position.Paragraph, position.Offset, format);
}

int32_t TDoc::GetLanguageAt(int32_t paragraph, int32_t offset)
{
    TCharFormat format;
    GetCharFormatInPar(paragraph, offset, format);
    return format[TCharAttr::Language];
}

void TDoc::GetCommonParFormat(const TCompoundFragment& set, TParFormat& format)
{
    CommonParFormat(*this, &set.Item(0), set.Count(), format);
}

void TDoc::GetCommonParFormat(const TTextRange& range, TParFormat& format)
{
    CommonParFormat(*this, &range, 1, format);
}

void TDoc::GetCommonCharFormat(const TCompoundFragment& set, TCharFormat& format)
{
    CommonCharFormat(*this, &set.Item(0), set.Count(), format);
}

void TDoc::GetCommonCharFormat(const TTextRange& range, TCharFormat& format)
{
    CommonCharFormat(*this, &range, 1, format);
}

void TDoc::UpdateCurrentFormat()
{
    if (HasSelection()) {
        GetCommonParFormat(*Selection, CurrentParFormat);
        GetCommonCharFormat(*Selection, CurrentCharFormat);
        return;
    }
    if (ValidParagraph(*this, Caret.Paragraph))
        CurrentParFormat = Par(Caret.Paragraph)->Format;
    if (!Flag(dfTypingFormatSet))
        GetCharFormatAt(Caret, CurrentCharFormat);
}
