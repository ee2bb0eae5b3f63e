#pragma once

#include <cstdint>

class TDoc;
class TField;
class TLine;
class TPar;

// The character code of position i of the line (0 .. Count - 1); 0 outside the
// paragraph.
uint8_t LineCode(const TLine& line, int32_t i);

// The last position is a column, line or page break.
bool LineEndsWithBreak(const TLine& line);
// The last position is a column or page break, or a section break whose next section
// starts on a new page.
bool LineEndsWithPageBreak(const TLine& line);
// The line holds nothing but a page-ending break.
bool LineIsLoneBreak(const TLine& line);
// Every position of the paragraph before the line is a column or page break.
bool LineFollowsOnlyBreaks(const TLine& line);
// The line is where the paragraph's list label stands: the paragraph has a label, the
// line is its first (after breaks only) and is not itself a lone column or page break.
bool LineShowsListLabel(const TLine& line);
// The selection is exactly one object (one position holding a picture or an OLE
// object) and that position lies on the line.
bool LineHoldsSelectedObject(const TLine& line);
// The note reference whose start marker stands among the tags directly before the
// stream offset of an automatic note number: a reference mark in the text or, in a
// note's own text, the reference that owns the note. nullptr when there is none.
const TField* NoteReferenceBefore(const TDoc& doc, const TPar& paragraph, int32_t streamOffset);
