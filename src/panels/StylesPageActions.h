#pragma once

#include <cstdint>

class TDoc;

// What the Styles page does to the document: each change of the style sheet is one
// undoable step, after which the document remembers the style concerned as the page's
// current style.

// 9600 a new style ("Style %d"), 9601 the highlighted style edited, 9625 styles
// imported. True when the document changed; a cancelled dialog leaves it as it was.
bool RunStylesPageCommand(TDoc& doc, int32_t commandId, int32_t highlighted);
// Deletes the highlighted style after the delete routine's questions.
bool DeleteStyleOfPage(TDoc& doc, int32_t highlighted);
// Whether target may become the dragged style's based-on style: not the style itself,
// its present based-on style or one derived from it.
bool MayRebaseStyle(const TDoc& doc, int32_t dragged, int32_t target);
// Makes target the dragged style's based-on style when it may be, as one step.
bool RebaseStyleByDrag(TDoc& doc, int32_t dragged, int32_t target);
// The body's paragraphs of the style (row ends left out). Unless only counting, they
// become the selection, each whole, except that a cell's end mark stays out when a
// paragraph of the cell has another style; the caret goes to the first, centred in the
// window, which takes the focus.
int32_t SelectParagraphsOfStyle(TDoc& doc, int32_t style, bool countOnly);
