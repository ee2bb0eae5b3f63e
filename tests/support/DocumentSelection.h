#pragma once

#include "model/Doc.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Setting up a document's text, caret and selection the way a user leaves them before a
// command: the current formats follow, as after a click or a drag.

// The main text becomes these paragraphs, without history, the caret at the start.
inline void BuildMainParagraphs(TDoc& doc, const std::vector<std::string>& paragraphs);

inline void PlaceCaret(TDoc& doc, int32_t paragraph, int32_t offset)
{
    doc.SetCursorPos(paragraph, offset, 0, TDoc::scRemoveSelection);
    doc.ClearSelection(0);
    doc.UpdateCurrentFormat();
}

// Selects from (p1, o1) to (p2, o2), the caret at the end.
inline void SelectText(TDoc& doc, int32_t p1, int32_t o1, int32_t p2, int32_t o2)
{
    doc.SetCursorPos(p2, o2, 0, 0);
    doc.SetSelection(p1, o1, p2, o2, 0);
    doc.UpdateCurrentFormat();
}

// The selection becomes these ranges, as a multiple selection leaves them, the caret at the
// end of the last.
inline void SelectRanges(TDoc& doc, const std::vector<TTextRange>& ranges)
{
    const TTextPosition& end = ranges.back().End;
    doc.SetCursorPos(end.Paragraph, end.Offset, 0, 0);
    doc.Selection->SetCount(static_cast<int32_t>(ranges.size()));
    for (size_t i = 0; i < ranges.size(); ++i)
        doc.Selection->Item(static_cast<int32_t>(i)) = ranges[i];
}

inline void BuildMainParagraphs(TDoc& doc, const std::vector<std::string>& paragraphs)
{
    KeepOnlyFirstMainParagraph(doc);
    doc.ClearTableCache();
    auto text = paragraphs.begin();
    TParagraphBuilder(*doc.Par(0)).Text(*text).End();
    TTableBuilder builder(doc);
    for (++text; text != paragraphs.end(); ++text)
        builder.Text(*text);
    doc.ResetPagination();
    PlaceCaret(doc, 0, 0);
}
