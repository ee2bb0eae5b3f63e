#include "editing/TocBuilder.h"

#include "editing/BuiltinStyles.h"
#include "editing/InsertMemoryFormat.h"
#include "foundation/CodePages.h"
#include "foundation/Memory.h"
#include "layout/ParagraphQueries.h"
#include "model/CompoundFragment.h"
#include "model/DocumentHost.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t TocTitleType = 91;
constexpr int32_t TocLevelType = 18; // + the heading level 1-9
constexpr int32_t MaxHeadingLevel = 9;
constexpr int32_t NormalStyle = 0;
constexpr char16_t BookmarkBase[] = u"_Table_Of_Contents";

// The range of the paragraph from its start to before its mark.
TTextRange ParagraphText(const TDoc& doc, int32_t paragraph)
{
    const int32_t length = doc.Par(paragraph)->Length();
    return { PositionAt(paragraph, 0), PositionAt(paragraph, std::max(0, length - 1)) };
}

// The last right-aligned stop of the paragraph's tab table; taLeft alignment when none.
TTabStop LastRightStop(const TPar& paragraph)
{
    TTabStop found;
    if (const TTabTable* table = GetTabManager().Table(paragraph.Format[TParAttr::TabTable])) {
        for (uint32_t packed : table->Stops()) {
            const TTabStop stop = UnpackTabStop(packed);
            if (stop.Alignment == taRight)
                found = stop;
        }
    }
    return found;
}

bool HoldsTab(const TPar& paragraph)
{
    for (int32_t i = 0; i + 1 < paragraph.Length(); ++i) {
        if (paragraph.CodeAt(i) == ccTab)
            return true;
    }
    return false;
}

// Where right-aligned page numbers stand: the first column's right edge in a section of
// several columns, else the text width.
int32_t PageNumberTabPosition(TDoc& doc, int32_t paragraph)
{
    TSection* section = doc.SectionOfParagraph(paragraph);
    if (!section)
        return doc.DraftTextWidth;
    if (section->Format.ColumnCount > 1 && section->Format.Columns[0].Width > 0)
        return section->Format.Columns[0].Width;
    return section->PageParams[TPageParams::ppTextWidth];
}

} // namespace

TTocBuilder::TTocBuilder(TDoc& doc, TGenerateTOC_Options& options)
    : m_doc(doc), m_options(options)
{}

int32_t TTocBuilder::Run()
{
    const TTextPosition start = m_doc.HasSelection() ? m_doc.Selection->Item(0).Start : m_doc.Caret;
    TTextPosition before = start;
    before.Offset = std::max(0, before.Offset - 1);
    TTextRange oldRange;
    int32_t insertion = start.Paragraph;
    // An update without a table at the caret has nothing to keep: it builds anew.
    if (TField* old = m_doc.FindFieldAt(before, &oldRange, ftToc, fkField))
        insertion = RemoveOldTable(*old, oldRange);
    m_levels = std::clamp(m_options.Levels, 1, MaxHeadingLevel);

    int32_t scanEnd = ScanEnd(insertion);
    for (int32_t q = insertion; q <= scanEnd; ++q) {
        const int32_t level = HeadingLevel(q);
        if (level < 1 || level > m_levels)
            continue;
        TPar& heading = *m_doc.Par(q);
        if (heading.Length() <= 1 && ParagraphListLabel(heading).empty())
            continue;
        if (!m_begun) {
            // The split and the title move the headings down.
            const int32_t before = m_doc.ParCount();
            Begin(insertion);
            const int32_t added = m_doc.ParCount() - before;
            q += added;
            scanEnd += added;
        }
        // The entry goes in front of the heading and shifts it by one.
        AddEntry(q, level);
        ++q;
        ++scanEnd;
    }
    if (m_count == 0)
        return 0;
    Finish();
    return m_count;
}

int32_t TTocBuilder::RemoveOldTable(TField& old, const TTextRange& range)
{
    if (m_options.Update) {
        m_oldInstruction = old.Instruction;
        KeepUserFormatting(range);
        ParseTocInstruction(m_oldInstruction, m_options);
        ReadPageNumberLayout(range);
    }
    // The table's own field and the bookmark over it go with it, so that the new table
    // takes their place rather than standing beside empty leftovers.
    m_doc.UpdateFieldList();
    std::vector<TField*> covering;
    for (TField* field : m_doc.FieldList) {
        if (field->Kind == fkBookmark && ComparePositions(field->Range.Start, range.Start) == 0 &&
            ComparePositions(field->Range.End, range.End) == 0)
            covering.push_back(field);
    }
    for (TField* bookmark : covering)
        m_doc.DeleteField(bookmark);
    m_doc.DeleteField(&old);
    // Whole paragraphs go; a table that ends its story leaves its last paragraph empty.
    const int32_t first = range.Start.Paragraph;
    const int32_t last = LastCoveredParagraph(range);
    const bool endsStory = last >= m_doc.StoryLast(m_doc.StoryOfParagraph(last));
    const TTextPosition end = endsStory ? ParagraphText(m_doc, last).End : PositionAt(last + 1, 0);
    m_doc.DeleteRange(nullptr, PositionAt(first, 0), end, 0);
    m_replaced = true;
    return first;
}

// What the user did to the old table's title and first entry of each level goes into
// their styles, so that the rebuilt paragraphs look the same.
void TTocBuilder::KeepUserFormatting(const TTextRange& range)
{
    std::vector<int32_t> types { TocTitleType };
    for (int32_t level = 1; level <= MaxHeadingLevel; ++level)
        types.push_back(TocLevelType + level);
    const int32_t last = LastCoveredParagraph(range);
    for (int32_t type : types) {
        const int32_t style = StyleOfType(type);
        if (style < 0)
            continue;
        for (int32_t p = range.Start.Paragraph; p <= last; ++p) {
            if (m_doc.Par(p)->Format[TParAttr::Style] != style)
                continue;
            const TTextRange text = ParagraphText(m_doc, p);
            m_doc.SetCursorPos(p, text.End.Offset, 0, 0);
            m_doc.SetSelection(p, 0, p, text.End.Offset, 0);
            m_doc.UpdateCurrentFormat();
            TPushedFlags noRepaint(m_doc, { dfNoPiecewiseSelectionRepaint });
            m_doc.UpdateStyleFromSelection(style);
            break;
        }
    }
    m_doc.ClearSelection(0);
}

// Page numbers and their alignment are read from the old table itself rather than from
// its switches, which the user may have edited away from what the table shows.
void TTocBuilder::ReadPageNumberLayout(const TTextRange& range)
{
    m_options.PageNumbers = 0;
    m_options.RightAligned = 0;
    const int32_t last = LastCoveredParagraph(range);
    for (int32_t p = range.Start.Paragraph; p <= last; ++p) {
        if (StyleType(p) <= TocLevelType || StyleType(p) > TocLevelType + MaxHeadingLevel)
            continue;
        const TTabStop stop = LastRightStop(*m_doc.Par(p));
        if (stop.Alignment == taRight && HoldsTab(*m_doc.Par(p))) {
            m_options.RightAligned = 1;
            m_options.Leader = static_cast<uint8_t>(stop.Leader);
        }
        break;
    }
    TPooledFragment set(NewFragment());
    set->SetRange(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                  range.End.Offset);
    std::vector<TField*> pageRefs;
    m_doc.CollectFieldsInFragment(*set, fkField, pageRefs, ftPageRef);
    m_options.PageNumbers = pageRefs.empty() ? 0 : 1;
}

// The last main-text paragraph, or the one before the next table of contents.
int32_t TTocBuilder::ScanEnd(int32_t insertion)
{
    int32_t end = m_doc.StoryLast(siMainText);
    m_doc.UpdateFieldList();
    for (const TField* field : m_doc.FieldList) {
        if (field->Kind == fkField && field->TypeCode == ftToc &&
            field->Range.Start.Paragraph >= insertion)
            end = std::min(end, field->Range.Start.Paragraph - 1);
    }
    return end;
}

void TTocBuilder::EnsureStyles()
{
    bool missing = StyleOfType(TocTitleType) < 0;
    for (int32_t level = 1; level <= m_levels; ++level)
        missing = missing || StyleOfType(TocLevelType + level) < 0;
    std::vector<const TStyleList*> sources;
    if (m_options.StyleSource && m_options.StyleSource->Styles)
        sources.push_back(m_options.StyleSource->Styles.get());
    // Templates opened here close again when they go out of scope.
    TTemplateDoc named;
    TTemplateDoc ofFormat;
    TDocumentHost& host = GetDocumentHost();
    if (missing && !m_options.Update && !m_options.TemplateName.empty()) {
        named = host.OpenTemplate(m_options.TemplateName);
        if (named.Doc && named.Doc->Styles)
            sources.push_back(named.Doc->Styles.get());
    }
    if (missing && !host.IsInTemplatesFolder(m_doc.FileName)) {
        ofFormat = host.OpenTemplate(host.TemplateForFormat(m_doc.FormatCode));
        if (ofFormat.Doc && ofFormat.Doc->Styles)
            sources.push_back(ofFormat.Doc->Styles.get());
    }
    EnsureTocStyles(m_doc, sources, m_levels);
}

// Splits off an empty Normal paragraph in front of the insertion paragraph for the
// entries to go in front of, with the title before it.
void TTocBuilder::Begin(int32_t insertion)
{
    EnsureStyles();
    const int32_t headingStyle = m_doc.Par(insertion)->Format[TParAttr::Style];
    {
        TPushedFlags flags(m_doc, { dfNoKeyboardTypingFormat, dfKeepFieldMarkersOnInsert });
        const TTextPosition at = PositionAt(insertion, 0);
        m_doc.SaveFieldMarkersInRange(at, at, true);
        InsertText(at, u"\r");
        m_doc.RestoreFieldMarkers(at, PositionAt(insertion + 1, 0));
    }
    m_begun = true;
    SetParagraphStyle(insertion, NormalStyle);
    if (m_doc.Par(insertion + 1)->Format[TParAttr::Style] != headingStyle)
        SetParagraphStyle(insertion + 1, headingStyle);
    m_first = m_end = insertion;
    if (m_options.HasTitle) {
        InsertText(PositionAt(m_end, 0), m_options.Title + u"\r");
        SetParagraphStyle(m_end, StyleOfType(TocTitleType));
        ++m_end;
        ++m_count;
    }
}

void TTocBuilder::Finish()
{
    const TTextRange table { PositionAt(m_first, 0), ParagraphText(m_doc, m_end - 1).End };
    m_doc.ResetToStyle(nullptr, &table, 1);
    m_doc.ResetToStyle(nullptr, &table, 0);
    if (m_options.PageNumbers && m_options.RightAligned)
        AlignPageNumbers();
    // The empty paragraph the old table's deletion left goes.
    // Of the empty paragraph split off for the table and the one the old table left
    // behind, one goes; a paragraph with content is never merged into.
    if (m_replaced && m_end < m_doc.StoryLast(siMainText) && m_doc.Par(m_end)->Length() == 1 &&
        m_doc.Par(m_end + 1)->Length() == 1)
        m_doc.DeleteRange(nullptr, PositionAt(m_end, 0), PositionAt(m_end, 1), 0);
    const std::u16string instruction =
        m_options.Update && !m_oldInstruction.empty() ? m_oldInstruction
                                                      : BuildTocInstruction(m_options);
    m_doc.AddFieldMarkers(NewField(m_doc, fkField, ftToc, instruction), m_first, 0, m_end, 0);
    CoverWithBookmark();
    const TTextPosition caret = ParagraphText(m_doc, m_end - 1).End;
    m_doc.ClearSelection(0);
    m_doc.SetCursorPos(caret.Paragraph, caret.Offset, 0, 0);
    CollapseAt(m_doc, caret);
}

// Every paragraph of the table gets one right-aligned stop at the text width with the
// leader, unless it has just that already.
void TTocBuilder::AlignPageNumbers()
{
    const int32_t position = PageNumberTabPosition(m_doc, m_first);
    for (int32_t p = m_first; p < m_end; ++p) {
        const TTabTable* own = GetTabManager().Table(m_doc.Par(p)->Format[TParAttr::TabTable]);
        int32_t leader = m_options.Leader;
        if (leader == 255)
            leader = own && own->Count() > 0 ? UnpackTabStop((*own)[own->Count() - 1]).Leader
                                             : tlDots;
        const uint32_t wanted = PackTabStop(position, taRight, leader);
        int32_t beyond = 0;
        bool matches = false;
        for (int32_t i = 0; own && i < own->Count(); ++i) {
            const TTabStop stop = UnpackTabStop((*own)[i]);
            if (stop.Position < position)
                continue;
            ++beyond;
            matches = stop.Alignment == taRight && stop.Leader == leader;
        }
        if (beyond == 1 && matches)
            continue;
        TTabTable table;
        table.Add(wanted);
        TParFormat format = UnsetParFormat();
        format[TParAttr::TabTable] = GetTabManager().FindOrAddTable(table);
        const TTextRange range = ParagraphText(m_doc, p);
        m_doc.FormatParagraphs(nullptr, &range, format);
    }
}

void TTocBuilder::CoverWithBookmark()
{
    const std::string base = WideToAnsi(BookmarkBase, GetDefaultCodePage());
    std::string name = base;
    for (int32_t number = 2; m_doc.BookmarkExists(name, nullptr); ++number)
        name = base + "_" + std::to_string(number);
    TField* bookmark =
        NewField(m_doc, fkBookmark, 0, AnsiToWide(name, GetDefaultCodePage()));
    m_doc.AddFieldMarkers(bookmark, m_first, 0, m_end, 0);
}

void TTocBuilder::InsertText(const TTextPosition& at, const std::u16string& text)
{
    TMemory memory;
    memory.AppendWideString(text);
    m_doc.PrepareTypingFormat(at, TDoc::TForceTyping::Yes);
    m_doc.InsertTextMemory(memory, at, imUtf16);
}

// Only the style field of the paragraph's format is set; a missing style leaves it be.
void TTocBuilder::SetParagraphStyle(int32_t paragraph, int32_t style)
{
    if (style < 0 || !m_doc.Styles->Find(style))
        return;
    TParFormat format = UnsetParFormat();
    format[TParAttr::Style] = style;
    const TTextRange range = ParagraphText(m_doc, paragraph);
    m_doc.FormatParagraphs(nullptr, &range, format);
}

int32_t TTocBuilder::StyleOfType(int32_t type) const
{
    return m_doc.Styles ? m_doc.Styles->IndexOfType(type) : -1;
}

// The built-in type of the paragraph's style; -1 without a style.
int32_t TTocBuilder::StyleType(int32_t paragraph) const
{
    const TStyle* style =
        m_doc.Styles ? m_doc.Styles->Find(m_doc.Par(paragraph)->Format[TParAttr::Style]) : nullptr;
    return style ? style->BuiltInType : -1;
}

// The heading level of the paragraph's style, 0 for any other style.
int32_t TTocBuilder::HeadingLevel(int32_t paragraph) const
{
    const int32_t type = StyleType(paragraph);
    return type >= 1 && type <= MaxHeadingLevel ? type : 0;
}

// Builds the table of contents at the caret, or rebuilds the one there.
int32_t TDoc::GenerateTOC(TGenerateTOC_Options& options)
{
    return TTocBuilder(*this, options).Run();
}
