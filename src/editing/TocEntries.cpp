#include "editing/TocBuilder.h"
#include "foundation/CodePages.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "layout/ParagraphQueries.h"
#include "model/EditingFlags.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Par.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t TocLevelType = 18; // + the heading level 1-9
// An entry takes at most this many positions of its heading.
constexpr int32_t MaxEntryLength = 256;
// The page number stands in as this until the fields are updated.
constexpr char16_t PageNumberPlaceholder[] = u"?";

bool IsBreakMark(uint8_t code)
{
    return code >= ccParagraphMark && code <= ccPageBreak;
}

// Breaks and tabs, which an entry of one line shows as a blank.
bool BecomesBlank(uint8_t code)
{
    return code >= ccColumnBreak && code <= ccTab;
}

} // namespace

// Appends the entry of the heading at the end of the table: its text as a hyperlink to
// a bookmark on the heading, then the page number, in the style of its level.
void TTocBuilder::AddEntry(int32_t heading, int32_t level)
{
    // The copied heading text goes in as it is, without blanks added around it.
    TEditOptions& edit = GetOptions().Edit;
    TScopeGuard restoreEditFlags([&edit, saved = edit.Flags] { edit.Flags = saved; });
    edit.Flags = static_cast<uint16_t>(edit.Flags & ~TEditOptions::efWiseCutAndPaste);

    const std::u16string bookmark = HeadingBookmark(heading);
    const TTextPosition at = PositionAt(m_end, 0);
    const int32_t length = std::min(m_doc.Par(heading)->Length() - 1, MaxEntryLength);
    if (length > 0)
        m_doc.MoveOrCopyFragment(nullptr, PositionAt(heading, 0), PositionAt(heading, length), at,
                                 mcFieldsAsText);
    const std::u16string label = ParagraphListLabel(*m_doc.Par(heading));
    if (!label.empty())
        InsertText(at, label);
    CleanEntry(m_end);

    const int32_t textEnd = m_doc.Par(m_end)->Length() - 1;
    if (m_options.PageNumbers)
        InsertText(PositionAt(m_end, textEnd),
                   (m_options.RightAligned ? u"\t" : u" ") + std::u16string(PageNumberPlaceholder));
    const int32_t linkEnd = m_doc.Par(m_end)->Length() - 1;
    InsertText(PositionAt(m_end, linkEnd), u"\r");
    if (m_options.PageNumbers) {
        TField* pageRef = NewField(m_doc, fkField, ftPageRef, u"PAGEREF " + bookmark);
        m_doc.AddFieldMarkers(pageRef, m_end, linkEnd - 1, m_end, linkEnd);
    }
    if (linkEnd > 0) {
        m_doc.SetCursorPos(m_end, linkEnd, 0, 0);
        m_doc.SetSelection(m_end, 0, m_end, linkEnd, 0);
        m_doc.InsertHyperlink(
            BuildHyperlinkInstruction({}, WideToAnsi(bookmark, GetDefaultCodePage()), {}), {});
    }
    SetParagraphStyle(m_end, StyleOfType(TocLevelType + level));
    ++m_end;
    ++m_count;
}

// The name of the first bookmark that starts in the heading, else of a new one over its
// text.
std::u16string TTocBuilder::HeadingBookmark(int32_t heading)
{
    m_doc.UpdateFieldList();
    const TField* first = nullptr;
    for (const TField* field : m_doc.FieldList) {
        if (field->Kind != fkBookmark || field->Range.Start.Paragraph != heading)
            continue;
        if (!first || field->Range.Start.Offset < first->Range.Start.Offset)
            first = field;
    }
    if (first)
        return first->Instruction;

    const TPar& par = *m_doc.Par(heading);
    const int32_t end = par.Length() - 1;
    int32_t start = 0;
    while (start < end && IsBreakMark(par.CodeAt(start)))
        ++start;
    const TTextRange range { PositionAt(heading, start), PositionAt(heading, end) };
    // A heading of no text names its bookmark from its own (empty) sentence, not from
    // wherever the caret stood.
    m_doc.SetCursorPos(heading, start, 0, 0);
    const std::u16string name =
        AnsiToWide(m_doc.SuggestBookmarkName(range), GetDefaultCodePage());
    m_doc.AddFieldMarkers(NewField(m_doc, fkBookmark, 0, name), heading, start, heading, end);
    return name;
}

// An entry is one line: breaks and tabs become blanks (dropped at its start), and note
// numbers go.
void TTocBuilder::CleanEntry(int32_t paragraph)
{
    for (int32_t i = m_doc.Par(paragraph)->Length() - 2; i >= 0; --i) {
        const uint8_t code = m_doc.Par(paragraph)->CodeAt(i);
        if (!BecomesBlank(code) && code != ccNoteNumber)
            continue;
        m_doc.DeleteRange(nullptr, PositionAt(paragraph, i), PositionAt(paragraph, i + 1), 0);
        if (BecomesBlank(code) && i > 0)
            InsertText(PositionAt(paragraph, i), u" ");
    }
}
