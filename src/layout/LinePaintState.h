#pragma once

#include "layout/Underlines.h"
#include "model/Formats.h"
#include "platform/Region.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TBox;
class TDeviceContext;
class TDoc;
class TLine;
class TPar;
class TSharedFont;
struct TParTag;
struct TTextRange;

// The area kind of the story area that holds the box; NoArea outside areas.
uint8_t AreaKindOf(const TBox* box);

// Buffers that every painted line reuses. A list label is painted from inside its
// owner's line, so there is one set per nesting level.
struct TLinePaintScratch
{
    std::u16string Wide;                     // a pending run of Unicode characters
    std::vector<TUnderlineSegment> Segments; // underlines waiting for the line's end
    std::vector<uint8_t> Codes;              // the line's codes before display translation
    std::vector<int32_t> X;                  // device x of every boundary of the line
    std::vector<int32_t> LayoutX;            // the same in layout pixels at 100 %
    std::string Text;                        // upper-cased or converted run text
};

// The paint state of one line: the format in effect at the current position, the run
// waiting to be drawn (positions L .. L + N - 1, all 8-bit or all Unicode) and the
// line's geometry at the zoom. PaintLine makes one per call; its parts live in
// LinePainter.cpp (the walk), LineRunPainter.cpp (runs and effects),
// LineBackgrounds.cpp (highlight, field shading, selection), Underlines.cpp,
// FormattingMarks.cpp and SpellMarks.cpp.
class TLinePainter
{
public:
    TLinePainter(TLine& line, TDeviceContext& dc, int32_t x, int32_t y, TLinePaintScratch& scratch);
    TLinePainter(const TLinePainter&) = delete;
    TLinePainter& operator=(const TLinePainter&) = delete;

    void Paint();

private:
    // --- The walk (LinePainter.cpp) ---------------------------------------------------
    bool OutsideUpdateRegion() const;
    bool LineIsDimmed() const;
    int32_t FindCellBackground() const;
    void PrepareColours();
    void PrepareGeometry();
    void WalkStream();
    void ReadTextBytes(const uint8_t* bytes, int32_t count);
    void ReadTag(const TParTag& tag);
    void ReadUnicodeChar(char16_t unit);
    // value: the tag's value (a section break's section).
    void ReadSpecialChar(int32_t code, int32_t value);
    void ReadFieldMarker(int32_t id, bool isStart);
    void SkipPosition();
    void DisplayAsText(int32_t code);
    void PaintObject(int32_t id);
    void PaintListLabel();
    void DrawBarTabs();

    // --- Runs and effects (LineRunPainter.cpp) ----------------------------------------
    void SelectPaintFont();
    int32_t RunTextColor() const { return TextColorFor(m_format[TCharAttr::Color], m_format); }
    // The text colour rule for any colour: dimmed text is grey, automatic text takes
    // the scheme's text colour (or black adapted to a shaded cell).
    int32_t TextColorFor(int32_t color, const TCharFormat& format) const;
    int32_t TextTopY();
    int32_t RunBaseline() const;
    int32_t LineBaseline() const;
    // The baseline shift of multiple spacing below single, device pixels.
    int32_t MultipleSpacingCorrection() const;
    void FlushRun();
    void DrawEffects();
    void DrawRunText(int32_t dx, int32_t dy, std::optional<int32_t> color);
    void DrawTextPiece(int32_t start, int32_t count, const uint8_t* bytes, int32_t dx, int32_t dy);
    void DrawStrikeThrough();
    // The run's end, less the paragraph mark when the run reaches it.
    int32_t RunEndWithoutMark() const;

    // --- Backgrounds and selection (LineBackgrounds.cpp) --------------------------------
    void PaintHighlights();
    void FillHighlight(int32_t from, int32_t to, int32_t color);
    TPixelRect RangeRect(int32_t from, int32_t to) const;
    bool FieldShadingWanted() const;
    void PaintFieldShading();
    void PaintSelection();
    bool SelectionPassApplies(bool secondPass) const;
    bool InEditedHeaderFooter() const;
    void AddSelectionRects();
    // Indexes of the first and last selected ranges that may meet the line; false when
    // none.
    bool FindSelectionRanges(int32_t& first, int32_t& last) const;
    TTextRange LineRange() const;
    // A shape of the background or of a mark: into the off-screen bitmap when the
    // context draws into it, else through the context.
    void FillShape(const TPixelRect& rect, int32_t color);

    // --- Underlines (Underlines.cpp) ----------------------------------------------------
    void AddUnderlineSegment();
    void AddUnderlineAt(int32_t position);
    void DrawUnderlines();
    void DrawUnderlineWithEffects(const TUnderlineSegment& segment);
    void DrawUnderlineKind(const TUnderlineSegment& segment, int32_t kind, int32_t start,
                           int32_t end, int32_t dx, int32_t dy, int32_t color);
    void FillUnderlineBar(int32_t x1, int32_t x2, int32_t top, int32_t height, int32_t color);
    void FillPattern(const TUnderlinePattern& pattern, int32_t x1, int32_t x2, int32_t top,
                     int32_t height, int32_t color);

    // --- Formatting marks and tabs (FormattingMarks.cpp) --------------------------------
    // The marks of the special-symbols view are drawn (never for a printer or image).
    bool MarksOn() const { return m_specialSymbols && m_window; }
    bool MarksShown(uint8_t type) const { return MarksOn() && (m_symbolTypes & type) != 0; }
    int32_t ShapeMarkColour() const;
    int32_t SymbolMarkColour() const;
    void TranslateMarks();
    void RestoreCodes();
    void UseMarkFont(int32_t code);
    void DrawParagraphEndMark(int32_t code);
    void DrawCharacterMark(int32_t code);
    void DrawParagraphPropertyMarker();
    void DrawTab(int32_t alignment, int32_t leader);
    void DrawTabLeader(int32_t alignment, int32_t leader, int32_t left, int32_t width);
    void DrawBreakLabel(int32_t index);
    int32_t SectionBreakIndex() const;
    void DrawLineBreakMark();
    void ReadOptionalHyphen();
    void DrawOptionalHyphenMark();
    void DrawNoteMark();
    void DrawFieldMark(int32_t position, bool isStart, bool isIndexEntry, bool isBookmark,
                       uint8_t fieldFlags);
    void FillMarkRect(int32_t left, int32_t top, int32_t width, int32_t height, int32_t color);

    // --- Spelling marks (SpellMarks.cpp) ------------------------------------------------
    bool SpellMarksWanted();
    void DrawSpellMarks();
    int32_t MarkBaseline(int32_t position);

    // --- Geometry ---------------------------------------------------------------------
    // The device x of the left boundary of a line position (Count: the line's end).
    int32_t XAt(int32_t position) const;
    // LineCharX: layout pixels at 100 %.
    int32_t LayoutXAt(int32_t position) const;
    int32_t PositionWidth(int32_t position) const { return XAt(position + 1) - XAt(position); }
    // Whether position is the paragraph mark at the end of the paragraph's last line.
    bool IsParagraphMarkAt(int32_t position) const;
    uint8_t& CodeAt(int32_t position) { return m_codes[position]; }
    // The code before any display translation.
    uint8_t OriginalCodeAt(int32_t position) const;
    int32_t Ascent() const;
    int32_t Descent() const;

    TLine& m_line;
    TPar& m_par;
    TDoc& m_doc;
    TDeviceContext& m_dc;
    TLinePaintScratch& m_scratch;
    int32_t m_x { 0 };
    int32_t m_y { 0 };
    int32_t m_inset { 0 }; // the box's left pixel inset
    int32_t m_count { 0 }; // the line's positions that the paragraph holds
    uint8_t* m_codes { nullptr };
    int32_t m_paragraph { 0 }; // index in the document
    bool m_label { false };    // the line belongs to a list-label paragraph
    bool m_window { true };    // drawing for the document window
    bool m_specialSymbols { false };
    uint8_t m_symbolTypes { 0 };
    bool m_dimmed { false };
    int32_t m_cellBackground { ColorAuto };
    bool m_schemeSymbolColour { false }; // the user's scheme sets "Special Symbol"
    bool m_specialColour { false };      // marks take that colour
    bool m_translated { false };

    TCharFormat m_format;
    bool m_fontDirty { true };
    TSharedFont* m_font { nullptr };
    int32_t m_m { 0 }; // the next position
    int32_t m_l { 0 }; // the pending run
    int32_t m_n { 0 };
    int32_t m_extraX { 0 };
    bool m_decorationsOnly { false };
    bool m_symbolOverride { false };
    int32_t m_symbolSavedFont { 0 };
    int32_t m_tagOffset { 0 };    // stream offset of the tag being read
    int32_t m_breakSection { 0 }; // the section a section-break tag names
};
