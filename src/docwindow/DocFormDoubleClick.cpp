/*
 * Handles a left-button double click in the document window. WMLButtonDblClk filters by mouse
 * tool, hit-tests the pointer, may play the double-click sound and passes the hit to
 * DoubleClickAt. DoubleClickAt tries the targets in a fixed order and falls back to selecting the
 * word: cell border, shown marker, header/footer switch, area outside any box, table zones,
 * selection bar, picture, symbol field, note mark. Selections go through SelectDoubleClicked,
 * which adds to the selection when Ctrl is held. HoldSelection then records the unit and captures
 * the mouse, so a following drag extends by words, rows or paragraphs.
 */
#include "commands/CommandManager.h"
#include "commands/FieldDialogServices.h"
#include "docwindow/DocFormCore.h"
#include "docwindow/HeaderFooterHit.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "layout/Box.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FontManager.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "platform/Fonts.h"
#include "services/SoundManager.h"

// A double click of the left button: a word, a row, a table or a paragraph is selected,
// a picture's or a symbol's dialog opens, a note mark leads to the other end of its
// note, and header and footer editing is switched.

namespace {

// "Mouse click" (a switch for both click sounds) and "Double click".
constexpr int32_t ClickSound = 13000;
constexpr int32_t DoubleClickSound = 13100;

// SelectListParagraphs: the list level of the paragraph.
constexpr int32_t ListLevelGranularity = 2;

// A symbol font's codes below 256 stand in the private range from here.
constexpr int32_t SymbolFontPrivateBase = 0xF000;
constexpr int32_t SingleByteCodes = 256;
constexpr const char* DefaultSymbolFont = "Symbol";

// The tools that colour or format what is selected keep quiet while they work.
bool IsApplyingTool(uint8_t tool)
{
    return tool == mtFormatBrush || tool == mtHighlight || tool == mtFontColor;
}

// True only when the hit has a page, its paragraph index lies inside the document and that
// paragraph belongs to the story being edited; the handlers after this check index paragraphs by
// this position.
bool HasTextPosition(const TDoc& doc, const TDocHitInfo& hit)
{
    const int32_t paragraph = hit.CaretPos.Paragraph;
    return hit.CaretPos.Page >= 0 && paragraph >= 0 && paragraph < doc.ParCount() &&
           !doc.IsOutsideEditedStory(paragraph);
}

// The end is one past the last character in the start's paragraph: start offset 4 with length 3
// gives 4..7.
TTextRange RangeOfSpan(const TTextSpan& span)
{
    TTextRange range { span.Start, span.Start };
    range.End.Offset += span.Length;
    return range;
}

// The window's font and code for the symbol of a SYMBOL field: its own font when one of
// that name is registered, else "Symbol".
void SymbolOfField(const TField& field, std::string& fontName, int32_t& code)
{
    // The instruction is converted to ANSI in the default code page; the parser returns the code
    // and fills fontName.
    code = ParseSymbolInstruction(WideToAnsi(field.Instruction, GetDefaultCodePage()), fontName);
    TFontManager& fonts = GetFontManager();
    // An empty or unregistered name leaves no font, so the fallback font is used and the code is
    // kept as parsed.
    const int32_t index = fontName.empty() ? -1 : fonts.IndexOfFont(fontName);
    const TRegFont* font = index >= 0 ? fonts.RegFont(index) : nullptr;
    if (!font) {
        fontName = DefaultSymbolFont;
        return;
    }
    const TFontFamily* family = fonts.FamilyOf(*font);
    // A known family's charset wins over the font's own. In a symbol-charset font, code 65 becomes
    // 0xF041; codes of 256 and above are kept.
    const int32_t charset = family ? family->Charset : font->Charset;
    if (charset == csSymbol && code >= 0 && code < SingleByteCodes)
        code += SymbolFontPrivateBase;
}

} // namespace

void TDocFormCore::WMLButtonDblClk(const TMouseInput& mouse)
{
    // A false prologue ends the handling before any tool or hit test.
    if (!ButtonPrologue(mouse))
        return;
    const uint8_t tool = CurrentMouseTool();
    if (tool == mtEasyHand || tool == mtFormatPicker)
        return;
    if (tool == mtMagnifier) {
        ZoomAtPointer(mouse, true);
        return;
    }
    const TDocHitInfo hit = HitTestAt(mouse.Point);
    // Formatting tools stay silent, and the sound switch of ClickSound also mutes the double
    // click.
    if (!IsApplyingTool(tool) && !IsSoundEventDisabled(ClickSound))
        PlayEventSound(DoubleClickSound);
    DoubleClickAt(hit, mouse);
    // A click soon after this one is a triple click, until the pointer wanders off.
    Click.LastDoubleClick = mouse.Tick;
    Click.MovesBeforeForget = TripleClickMoves;
    ForgetKeyboardGoal();
}

void TDocFormCore::DoubleClickAt(const TDocHitInfo& hit, const TMouseInput& mouse)
{
    // A double click on a cell border does nothing.
    if (hit.CellBorder != 0)
        return;
    if (hit.Marker.Kind != 0) {
        InsertAtShownMarker(hit);
        return;
    }
    if (ToggleHeaderFooterAt(hit, mouse.Point))
        return;
    // Outside any box: in page view, a gap between pages toggles white space; any other spot opens
    // page settings.
    if (!hit.HitBox) {
        const bool pageView = m_doc.ViewMode == 0;
        ExecuteCommand(pageView && hit.InPageGap ? cmShowHideWhiteSpace : cmPageSettings);
        return;
    }
    // From here on, the caret paragraph is a valid index into the edited story.
    if (!HasTextPosition(m_doc, hit))
        return;
    const bool ctrl = (mouse.Keys & skCtrl) != 0;
    if (hit.InCellSelectZone || hit.InColumnSelectZone || hit.InRowSelectZone) {
        DoubleClickTableZone(hit, ctrl);
        return;
    }
    if (hit.InSelectionBar) {
        DoubleClickSelectionBar(hit, ctrl);
        return;
    }
    if (hit.OverObject && hit.Object) {
        DoubleClickPicture(hit);
        return;
    }
    // Ctrl skips symbol and note handling, so the word is added to the selection instead. Each of
    // these handlers returns false when the hit is not its kind.
    if (!ctrl && (DoubleClickSymbol(hit) || DoubleClickNoteMark(hit)))
        return;
    DoubleClickWord(hit, ctrl);
}

bool TDocFormCore::ToggleHeaderFooterAt(const TDocHitInfo& hit, TPixelPoint point)
{
    // With no header or footer being edited, a double click in such an area enters it. While one
    // is edited, a click inside an area returns false so normal handling goes on, and a click
    // outside leaves editing.
    const std::optional<THeaderFooterArea> area = HeaderFooterAreaAt(hit);
    if (!m_doc.EditedHeaderFooter) {
        if (!area)
            return false;
        m_doc.ToggleHeaderFooterEdit(area->Container, area->Page, m_doc.Caret);
        return true;
    }
    if (area)
        return false;
    // Back to the main text, with the caret where the double click was.
    const auto bodyStories = static_cast<TAreaKinds>(
        AreaKindBit(siMainText) | AreaKindBit(siFootnotes) | AreaKindBit(siEndnotes));
    // The hit test is limited to body, footnote and endnote stories, so the caret cannot land back
    // in a header or footer.
    const TDocHitInfo body = HitTestAt(point, bodyStories);
    m_doc.ToggleHeaderFooterEdit(nullptr, m_doc.EditedPage, body.CaretPos);
    return true;
}

void TDocFormCore::DoubleClickTableZone(const TDocHitInfo& hit, bool ctrl)
{
    const int32_t paragraph = hit.CaretPos.Paragraph;
    TTextRange range;
    if (hit.InCellSelectZone) {
        // The cell zone selects the whole row; a paragraph outside a table does nothing.
        if (!m_doc.GetRowRange(paragraph, range))
            return;
        SelectDoubleClicked(range, ctrl);
        Click.AnchorCell = hit.Cell;
        // The anchor is the start of the selection's first item and the caret moves there; rows
        // then extend from this anchor cell.
        m_doc.Anchor = m_doc.Selection->Item(0).Start;
        MoveCaretTo(m_doc.Anchor);
        HoldSelection(suRows);
        return;
    }
    // The whole table as rows, never as a block of cells.
    if (!m_doc.GetTableRange(paragraph, range))
        return;
    // wholeRows lives to the end of the method, so the flag is in effect while SelectDoubleClicked
    // sets the range.
    const TPushedFlags wholeRows(m_doc, { dfNoCellBlockSelection });
    SelectDoubleClicked(range, ctrl);
}

void TDocFormCore::DoubleClickSelectionBar(const TDocHitInfo& hit, bool ctrl)
{
    const TTextPosition at = hit.CaretPos;
    // Over a list label with the normal tool, the list paragraphs are selected without labels, and
    // no unit is held for extension.
    if (hit.OverListLabel && CurrentMouseTool() == mtNormal) {
        m_doc.ClearSelection(0);
        m_doc.SetFlag(dfSelectionCoversLabels, false);
        SelectListParagraphs(at, ListLevelGranularity, NoParagraph);
        return;
    }
    // The whole paragraph on the hit's page, from offset 0 to its length.
    const TTextRange paragraph { { at.Paragraph, 0, at.Page, 0 },
                                 { at.Paragraph, m_doc.Par(at.Paragraph)->Length(), at.Page, 0 } };
    SelectDoubleClicked(paragraph, ctrl);
    m_doc.Anchor = paragraph.Start;
    HoldSelection(suParagraphs);
}

void TDocFormCore::DoubleClickPicture(const TDocHitInfo& hit)
{
    const bool rule = hit.Object->IsHorizontalRule();
    const TTextPosition at = hit.CharPos;
    // The object is the single character at CharPos, offset to offset + 1, selected before its
    // format dialog opens.
    m_doc.SetSelection(at.Paragraph, at.Offset, at.Paragraph, at.Offset + 1, 0);
    ExecuteCommand(rule ? cmHorizontalLineFormat : cmPictureFormat);
}

bool TDocFormCore::DoubleClickSymbol(const TDocHitInfo& hit)
{
    const TField* field = hit.Field;
    // Only a plain SYMBOL field qualifies, and not when the hit is also on a note reference or
    // note number.
    if (!field || field->Kind != fkField || field->TypeCode != ftSymbol || hit.NoteRefField ||
        hit.NoteNumberField)
        return false;
    std::string fontName;
    int32_t code = 0;
    SymbolOfField(*field, fontName, code);
    const TTextRange range = m_doc.GetFieldRange(hit.Field);
    m_doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                       range.End.Offset, 0);
    GetFieldDialogServices().ShowInsertSymbolForm(fontName, code);
    return true;
}

bool TDocFormCore::DoubleClickNoteMark(const TDocHitInfo& hit)
{
    // From a reference mark the caret goes to the start of its note text, centred in view. From a
    // note's number it goes back to the reference mark without centring.
    if (hit.NoteRefField && hit.NoteRefField->NoteContainer) {
        const TTextRange text = m_doc.GetFieldRange(hit.NoteRefField->NoteContainer);
        m_doc.SetCursorPos(text.Start.Paragraph, text.Start.Offset, 0, TDoc::scRemoveSelection);
        m_doc.ScrollCaretIntoView(TDoc::svCentre);
        return true;
    }
    const TField* note = hit.NoteTextField;
    if (hit.NoteNumberField && note && note->ReferenceMark) {
        const TTextRange reference = m_doc.GetFieldRange(note->ReferenceMark);
        m_doc.SetCursorPos(reference.Start.Paragraph, reference.Start.Offset, 0,
                           TDoc::scRemoveSelection);
        return true;
    }
    return false;
}

void TDocFormCore::DoubleClickWord(const TDocHitInfo& hit, bool ctrl)
{
    const TTextSpan word = m_doc.WordAt(hit.CaretPos);
    const TTextPosition& character = hit.WordCharPos;
    // A punctuation mark or other character outside the word is selected alone.
    const bool insideWord =
        character.Offset == NoParagraph ||
        (character.Paragraph == word.Start.Paragraph && character.Offset >= word.Start.Offset &&
         character.Offset < word.Start.Offset + word.Length);
    TTextSpan span = word;
    if (!insideWord) {
        span.Start = character;
        span.Length = 1;
    }
    SelectDoubleClicked(RangeOfSpan(span), ctrl);
    // The stored span is the base that word-wise extension grows from.
    WordExtension.DoubleClickWord = span;
    m_doc.Anchor = span.Start;
    m_doc.Anchor.Line = hit.CaretPos.Line;
    HoldSelection(suWords);
}

void TDocFormCore::SelectDoubleClicked(const TTextRange& range, bool add)
{
    int32_t flags = 0;
    if (add) {
        // Adding saves the current selection first and adds the range with ssAddRange; without
        // add, the range replaces the selection.
        m_doc.SaveSelection();
        flags = TDoc::ssAddRange;
    }
    m_doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                       range.End.Offset, flags);
}

void TDocFormCore::HoldSelection(uint8_t unit)
{
    WordExtension.Unit = unit;
    SetFlag(dwSelecting, true);
    // Mouse capture keeps moves reaching this window outside it while dwSelecting is set.
    m_host.CaptureMouse();
}
