#pragma once

#include "model/CompoundFragment.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TDoc;
class TField;

// The rules of the Selection page of the Control Board, apart from its widgets: one row
// per range of the selection, or of the locked fragments when there are some.

// Where the rows come from.
enum class TSelectionSource : uint8_t
{
    None,      // nothing selected, nothing locked
    Selection, // the ranges of the selection
    Locked,    // the locked fragments
};

struct TSelectionRows
{
    TSelectionSource Source { TSelectionSource::None };
    // The start of each range's text (see SelectionRowText).
    std::vector<std::u16string> Texts;
    // Locked rows: the field id of each row's locked fragment.
    std::vector<int32_t> LockedIds;

    bool operator==(const TSelectionRows&) const = default;
};

// How many positions of its range a row shows at most.
inline constexpr int32_t SelectionRowMaxPositions = 100;

// The part of a range a row shows: up to the end of its first paragraph (before the
// paragraph mark), and at most SelectionRowMaxPositions positions.
TTextRange SelectionRowRange(const TDoc& doc, const TTextRange& range);
// The text of that part: breaks, tabs and objects as blanks or by their names, never
// ending in half a surrogate pair.
std::u16string SelectionRowText(TDoc& doc, const TTextRange& range);

// The rows the document gives now (its field list brought up to date first).
TSelectionRows BuildSelectionRows(TDoc& doc);

// The label above the list: "<No selected fragments>", or the kind and count of the rows.
std::string SelectionPageCaption(const TSelectionRows& rows);

// Keeps the rows of the active document and reads them again only when the document,
// its text, or the listed ranges changed since.
class TSelectionPageModel
{
public:
    // Brings the rows up to date; true when they differ from those shown before. Nothing
    // changes while a selection preview runs: the previewed range is not the selection.
    bool Refresh(TDoc& doc);
    const TSelectionRows& Rows() const { return m_rows; }
    // Whether the rows were read from the document.
    bool ReadFrom(const TDoc& doc) const;

private:
    TSelectionRows m_rows;
    // What m_rows were read from.
    int32_t m_docSerial { -1 };
    int32_t m_changeCounter { 0 };
    TPooledFragment m_ranges { NewFragment() };
};

// The locked fragments of the rows chosen (row indexes of rows), in document order.
// Rows that no longer stand for a locked fragment of the document are left out.
std::vector<TField*> LockedFragmentsOfRows(TDoc& doc, const TSelectionRows& rows,
                                           const std::vector<int32_t>& chosen);

// The range that hovering over a row previews: the locked fragment's, else that of the
// selection as it was before a running preview. False when there is no such row.
bool SelectionRowPreviewRange(TDoc& doc, int32_t row, TTextRange& range);

// Goes to the start of a row's range: a running preview gives the user's selection back
// first; a locked fragment also leaves header and footer editing and drops the selection.
// The caret is centred in the view.
void GoToSelectionRow(TDoc& doc, int32_t row);

// A text's width in pixels as the row draws it.
using TRowTextWidth = std::function<int32_t(std::u16string_view text)>;
// A row's text as it fits in room pixels: without blanks at either end, and when too
// wide, cut at its end on a whole character, stripped of blanks again, and ended by "...".
std::u16string FitSelectionRowText(std::u16string_view text, int32_t room,
                                   const TRowTextWidth& width);
