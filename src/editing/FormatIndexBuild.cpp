/*
 * Builds the document's formatting index. It records, for a set of text ranges, which text carries
 * each character attribute value, each paragraph attribute value and each special character, in
 * the three tables of FormatIndex. TDoc::BuildFormatIndex feeds each range to a
 * TFormatIndexBuilder, which splits it into paragraph pieces and indexes each piece's paragraph
 * format, then walks its stream, where tags cut runs and FlushRun hands each run's values to
 * AddRun. AddRun merges a range into the last range of a matching entry when it continues it. Row
 * marks get no entries of their own; instead they lengthen entries that end at the paragraph
 * before. When the ranges are done, the tables and fields of the set are collected and the set is
 * remembered, so the same set is not built twice.
 */
#include "editing/FormatIndex.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "layout/ParagraphLayout.h"
#include "layout/ParagraphQueries.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <array>

namespace {

constexpr int StyleAttr = static_cast<int>(TParAttr::Style);
constexpr int CharStyleAttr = static_cast<int>(TCharAttr::CharStyle);
constexpr int LanguageAttr = static_cast<int>(TCharAttr::Language);
constexpr int FontAttr = static_cast<int>(TCharAttr::Font);

// The paragraph attributes that get entries of their own; the first-line indent and the
// spacing rule only qualify the left indent and the line spacing, and list membership
// and table membership are not formatting the user compares.
constexpr std::array<int, 15> IndexedParAttrs {
    1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16
};

// The character codes the special-character table records.
bool IsIndexedSpecialChar(int code)
{
    switch (code) {
    case ccSectionBreak:
    case ccColumnBreak:
    case ccLineBreak:
    case ccPageBreak:
    case ccTab:
    case ccPicture:
    case ccNoBreakSpace:
    case ccNoBreakHyphen:
    case ccEmDash:
    case ccEnDash:
    case ccOptionalHyphen:
    case ccEnSpace:
    case ccEmSpace:
    case ccQuarterEmSpace:
        return true;
    default:
        return false;
    }
}

// Fills the index tables of a document from its text, one paragraph piece at a time.
class TFormatIndexBuilder
{
public:
    // The options are read once, when the builder is made. Without reveal-for-doc and without a
    // selection, every run is indexed with the caret's typing format instead of its own.
    explicit TFormatIndexBuilder(TDoc& doc)
        : m_doc(doc),
          m_direct((GetOptions().Internal.Flags & TInternalOptions::ifRevealDirect) != 0),
          m_ownFormats((GetOptions().Internal.Flags & TInternalOptions::ifRevealForDoc) != 0 ||
                       doc.HasSelection())
    {}

    void IndexRange(const TTextRange& range);

private:
    void IndexParagraph(int32_t paragraph, int32_t from, int32_t to);
    void ExtendOverRowMark(int32_t paragraph);
    void IndexParagraphFormat(int32_t paragraph, int32_t from, int32_t to);
    void IndexCharacters(int32_t paragraph, int32_t from, int32_t to);
    void FlushRun(int32_t paragraph, const TCharFormat& runFormat, int32_t from, int32_t to);
    void AddRun(int table, int32_t type, int32_t value, int32_t paragraph, int32_t from,
                int32_t to);
    int32_t FindEntry(int table, int32_t type, int32_t value, int32_t paragraph) const;
    bool Continues(const TTextRange& last, int32_t paragraph, int32_t from) const;
    int32_t SpecialCharCode(const TParTag& tag) const;
    // The style of the paragraph a position ends; a row end counts as the paragraph
    // before it, which its row's formatting follows.
    int32_t StyleOfParagraphEnding(int32_t paragraph) const;
    bool EndsParagraph(const TTextPosition& position, int32_t paragraph) const;
    // Resolves the style's formats unless they were resolved last; false for a style the
    // document does not have.
    bool ResolveStyle(int32_t style);

    TDoc& m_doc;
    bool m_direct { false };
    // The runs carry their own formats rather than the typing format at the caret.
    bool m_ownFormats { false };
    int32_t m_resolvedStyle { NotSet };
    bool m_styleValid { false };
    TCharFormat m_styleChar;
    TParFormat m_stylePar;
};

void TFormatIndexBuilder::IndexRange(const TTextRange& range)
{
    // Paragraph numbers are clamped to the document and offsets to each paragraph's length. For
    // example, (2,5)-(4,3) gives the pieces 2:[5,len), 3:[0,len) and 4:[0,3).
    const int32_t last = std::min(range.End.Paragraph, m_doc.ParCount() - 1);
    const int32_t first = std::max(range.Start.Paragraph, 0);
    for (int32_t p = first; p <= last; ++p) {
        const int32_t length = m_doc.Par(p)->Length();
        const int32_t from = p == range.Start.Paragraph ? range.Start.Offset : 0;
        const int32_t to = p == range.End.Paragraph ? range.End.Offset : length;
        IndexParagraph(p, std::clamp(from, 0, length), std::clamp(to, 0, length));
    }
}

void TFormatIndexBuilder::IndexParagraph(int32_t paragraph, int32_t from, int32_t to)
{
    // This check comes before the empty-piece test, so a row mark extends entries even when its
    // piece is empty.
    if (m_doc.IsRowMarkPar(paragraph)) {
        ExtendOverRowMark(paragraph);
        return;
    }
    // A cell under a merged cell is not shown: its text is no part of what the user sees.
    if (m_doc.Par(paragraph)->IsTableParagraph() && m_doc.IsCellMergedAway(paragraph))
        return;
    // An empty piece, such as a range ending at offset 0 of a paragraph, adds nothing.
    if (from >= to)
        return;
    IndexParagraphFormat(paragraph, from, to);
    IndexCharacters(paragraph, from, to);
}

void TFormatIndexBuilder::ExtendOverRowMark(int32_t paragraph)
{
    // Paragraph 0 has no paragraph before it to extend.
    if (paragraph <= 0)
        return;
    // Only the last range of each entry is checked, and special characters are left alone. An
    // entry ending exactly at the end of the paragraph before is moved to offset 1 of the row
    // mark.
    for (int table : { fiCharAttributes, fiParAttributes }) {
        for (TPooledFragment& ranges : m_doc.FormatIndex[table].Ranges) {
            TTextPosition& end = ranges->Last().End;
            if (EndsParagraph(end, paragraph - 1))
                MakePosition(paragraph, 1, end);
        }
    }
}

void TFormatIndexBuilder::IndexParagraphFormat(int32_t paragraph, int32_t from, int32_t to)
{
    const TParFormat& own = m_doc.Par(paragraph)->Format;
    TParFormat format = own;
    // When only direct formatting is revealed, values the paragraph's style already gives are left
    // out. The style value itself is kept.
    if (m_direct && ResolveStyle(own[TParAttr::Style])) {
        StripEqualParFormat(format, m_stylePar);
        format[StyleAttr] = own[StyleAttr];
    }
    for (int attr : IndexedParAttrs) {
        if (format[attr] != NotSet)
            AddRun(fiParAttributes, attr, format[attr], paragraph, from, to);
    }
}

void TFormatIndexBuilder::IndexCharacters(int32_t paragraph, int32_t from, int32_t to)
{
    TPar& par = *m_doc.Par(paragraph);
    NormalizeParagraphStream(par);
    // The format in effect for the first character: the tags before it are applied.
    TCharFormat format;
    m_doc.GetCharFormatInPar(paragraph, from + 1, format);
    const TMemory& stream = par.Stream;
    const int32_t startByte = ParagraphStreamOffset(par, from);
    // A piece that reaches the paragraph's length walks the stream to its very end, so tags
    // standing after the last character are seen too.
    const int32_t endByte = to >= par.Length() ? stream.Size() : ParagraphStreamOffset(par, to);

    int32_t runStart = from;
    int32_t position = from;
    for (const TStreamItem& item : TStreamItems(stream.Data(), endByte, startByte, from)) {
        if (item.IsRun()) {
            position += item.Length;
            continue;
        }
        const TParTag& tag = item.Tag;
        // Tag kinds up to tkLastCharAttr are character attributes, and the kind is used as the
        // attribute index. The run before the tag is flushed with the old values, and only then
        // does the tag's value take effect for the next run.
        if (tag.Kind <= tkLastCharAttr || tag.Kind == tkFieldStart || tag.Kind == tkFieldEnd) {
            // Field markers only cut the run; the pieces join again when recorded.
            FlushRun(paragraph, format, runStart, position);
            runStart = position;
            if (tag.Kind <= tkLastCharAttr)
                format[tag.Kind] = tag.Value;
            continue;
        }
        // Tags that take no position are skipped without moving the position.
        if (!item.TakesPosition())
            continue;
        const int32_t code = SpecialCharCode(tag);
        // A recorded special character gets a one-character range. Other positional tags only
        // advance the position.
        if (code == HorizontalRuleCode || IsIndexedSpecialChar(code))
            AddRun(fiSpecialChars, code, code, paragraph, position, position + 1);
        ++position;
    }
    // The last run reaches to the end of the piece.
    FlushRun(paragraph, format, runStart, position);
}

void TFormatIndexBuilder::FlushRun(int32_t paragraph, const TCharFormat& runFormat, int32_t from,
                                   int32_t to)
{
    if (from >= to)
        return;
    // The copy lets the style stripping below leave the caller's format untouched.
    TCharFormat format = m_ownFormats ? runFormat : m_doc.CurrentCharFormat;
    if (m_direct && ResolveStyle(m_doc.Par(paragraph)->Format[TParAttr::Style]))
        StripEqualCharFormat(format, m_styleChar);
    // The character style is never recorded. The font is recorded under IndexedFont, so that one
    // face in several character sets shares an entry, as in the similar-formatting search.
    for (int attr = 0; attr < TCharFormat::Count; ++attr) {
        if (attr == CharStyleAttr || format[attr] == NotSet)
            continue;
        const int32_t value = attr == FontAttr ? IndexedFont(format[attr]) : format[attr];
        AddRun(fiCharAttributes, attr, value, paragraph, from, to);
    }
}

void TFormatIndexBuilder::AddRun(int table, int32_t type, int32_t value, int32_t paragraph,
                                 int32_t from, int32_t to)
{
    TRevealedFormatting& entries = m_doc.FormatIndex[table];
    TTextRange range;
    MakeRange(paragraph, from, paragraph, to, range);
    const int32_t entry = FindEntry(table, type, value, paragraph);
    if (entry < 0) {
        // The new entry's fragment comes with one range slot, and that slot takes the range.
        entries.Add(type, value).Item(0) = range;
        return;
    }
    TCompoundFragment& ranges = *entries.Ranges[static_cast<size_t>(entry)];
    // Special characters stay one range each, so that each can be counted and found.
    if (table != fiSpecialChars && Continues(ranges.Last(), paragraph, from)) {
        TTextPosition& end = ranges.Last().End;
        if (ComparePositions(range.End, end) > 0)
            end = range.End;
        return;
    }
    // Otherwise the range is appended, so an entry's ranges stay in the order they were built.
    ranges.Insert(ranges.Count(), range);
}

int32_t TFormatIndexBuilder::FindEntry(int table, int32_t type, int32_t value,
                                       int32_t paragraph) const
{
    const TRevealedFormatting& entries = m_doc.FormatIndex[table];
    const TParFormat& own = m_doc.Par(paragraph)->Format;
    // With direct-only reveal, paragraph entries and character entries other than the language are
    // also split by paragraph style. The same value under two styles then gets two entries.
    const bool byStyle = m_direct && (table == fiParAttributes ||
                                      (table == fiCharAttributes && type != LanguageAttr));
    for (int32_t i = 0; i < entries.Count(); ++i) {
        const size_t at = static_cast<size_t>(i);
        if (entries.Types[at] != type || entries.Values[at] != value)
            continue;
        const TCompoundFragment& ranges = *entries.Ranges[at];
        const int32_t qualifier = table == fiParAttributes ? QualifyingParAttr(type) : -1;
        // The qualifier is checked against the entry's first paragraph. For example, a left indent
        // of 720 under a first-line indent of 0 and under one of 360 lands in different entries.
        if (qualifier >= 0 &&
            m_doc.Par(ranges.Item(0).Start.Paragraph)->Format[qualifier] != own[qualifier])
            continue;
        if (byStyle && StyleOfParagraphEnding(ranges.Last().End.Paragraph) != own[StyleAttr])
            continue;
        return i;
    }
    return -1;
}

bool TFormatIndexBuilder::Continues(const TTextRange& last, int32_t paragraph, int32_t from) const
{
    const TTextPosition& end = last.End;
    // A range never continues into another story.
    if (m_doc.StoryOfParagraph(end.Paragraph) != m_doc.StoryOfParagraph(paragraph))
        return false;
    // In the same paragraph, an end that reaches or passes the new start joins the two.
    if (end.Paragraph == paragraph)
        return end.Offset >= from;
    // Across paragraphs, the new run must start at offset 0 and the last range must end at the
    // previous paragraph's end, or at the end of the paragraph before a row mark.
    if (from != 0 || paragraph == 0)
        return false;
    if (EndsParagraph(end, paragraph - 1))
        return true;
    return paragraph >= 2 && m_doc.IsRowMarkPar(paragraph - 1) && EndsParagraph(end, paragraph - 2);
}

bool TFormatIndexBuilder::EndsParagraph(const TTextPosition& position, int32_t paragraph) const
{
    return position.Paragraph == paragraph && position.Offset == m_doc.Par(paragraph)->Length();
}

int32_t TFormatIndexBuilder::SpecialCharCode(const TParTag& tag) const
{
    if (tag.Kind != tkPicture && tag.Kind != tkOleObject)
        return CharCodeOfTag(tag);
    const TDocObject* object = m_doc.ObjectById(tag.Value);
    // A picture or OLE object whose object is not found counts as a plain picture.
    return object && object->IsHorizontalRule() ? HorizontalRuleCode : ccPicture;
}

int32_t TFormatIndexBuilder::StyleOfParagraphEnding(int32_t paragraph) const
{
    // Paragraph 0 is used as it is, even if it is a row mark.
    if (paragraph > 0 && m_doc.IsRowMarkPar(paragraph))
        --paragraph;
    return m_doc.Par(paragraph)->Format[TParAttr::Style];
}

bool TFormatIndexBuilder::ResolveStyle(int32_t style)
{
    // Only the most recent style is cached. Since m_resolvedStyle starts as NotSet, a NotSet style
    // returns false without any lookup.
    if (style == m_resolvedStyle)
        return m_styleValid;
    m_resolvedStyle = style;
    // A style is invalid when the document has no style list or the number is outside it.
    m_styleValid = m_doc.Styles && style >= 0 && style < m_doc.Styles->Count();
    if (m_styleValid)
        ResolveStyleFormat((*m_doc.Styles)[style], &m_styleChar, &m_stylePar, 0);
    return m_styleValid;
}

// The whole tables that the set's paragraphs lie in, each once, in the order met.
void CollectIndexedTables(TDoc& doc, const TCompoundFragment& set, TCompoundFragment& tables)
{
    tables.Clear();
    bool first = true;
    for (int32_t i = 0; i < set.Count(); ++i) {
        const TTextRange& range = set.Item(i);
        const int32_t last = std::min(range.End.Paragraph, doc.ParCount() - 1);
        for (int32_t p = std::max(range.Start.Paragraph, 0); p <= last; ++p) {
            TTextRange table;
            if (!doc.Par(p)->IsTableParagraph() || !doc.GetTableRange(p, table))
                continue;
            // Jumping to the table's last paragraph stops this range from meeting the same table
            // again. Repeats across ranges are caught by ContainsFragment.
            p = std::max(p, table.End.Paragraph);
            TPooledFragment single(NewFragment());
            single->Item(0) = table;
            if (!first && tables.ContainsFragment(*single))
                continue;
            // The first table goes into the cleared set's first item rather than being inserted.
            if (first)
                tables.Item(0) = table;
            else
                tables.Insert(tables.Count(), table);
            first = false;
        }
    }
}

} // namespace

int32_t IndexedFont(int32_t font)
{
    TFontManager& fonts = GetFontManager();
    const std::optional<int32_t> id = fonts.FontIdOf(font);
    // A font the manager has no id for is recorded as it is.
    if (!id)
        return font;
    // NotSet as the character set asks for the first font registered for the face. If none is
    // found, the font itself is kept.
    const int32_t first = fonts.FindFontForCharset(*id, NotSet);
    return first >= 0 ? first : font;
}

int32_t QualifyingParAttr(int32_t type)
{
    if (type == static_cast<int32_t>(TParAttr::LeftIndent))
        return static_cast<int32_t>(TParAttr::FirstIndent);
    if (type == static_cast<int32_t>(TParAttr::LineSpacing))
        return static_cast<int32_t>(TParAttr::LineSpacingMultiple);
    return -1;
}

void TDoc::BuildFormatIndex(const TCompoundFragment& set)
{
    // Building for the set already indexed does nothing, so callers that need a fresh index must
    // clear it first.
    if (set.Equals(*IndexedFragment))
        return;
    ClearFormatIndex();
    // A build cut short leaves nothing that a later build for the same set would keep.
    TScopeGuard incomplete([this] { ClearFormatIndex(); });
    TPushedFlags plainFormat(*this, { dfPlainStreamFormat });

    TFormatIndexBuilder builder(*this);
    for (int32_t i = 0; i < set.Count(); ++i)
        builder.IndexRange(set.Item(i));
    CollectIndexedTables(*this, set, *IndexedTables);
    CollectFieldsInFragment(set, 255, IndexedFields, -1);
    // The set is recorded only after everything else has succeeded. Dismissing the guard then
    // keeps the finished index.
    IndexedFragment->Assign(set);
    incomplete.Dismiss();
}

void TDoc::ClearFormatIndex()
{
    // Clearing the recorded set makes the next build run even for the same set.
    IndexedFragment->Clear();
    for (TRevealedFormatting& table : FormatIndex)
        table.Clear();
    IndexedTables->Clear();
    IndexedFields.clear();
}
