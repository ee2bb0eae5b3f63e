#pragma once

#include "layout/CharTables.h"
#include "layout/Hyphenation.h"
#include "layout/Line.h"
#include "layout/LineLayout.h"
#include "layout/MeasuringState.h"
#include "model/Formats.h"
#include "model/Par.h"

#include <algorithm>
#include <cstdint>

class TDoc;
class TDocObject;
class TField;
struct TLayoutState;

// The state of one BuildLine call. Items are read from the window in stream order;
// every position goes through AddLinePosition, which decides whether it fits, where
// the line may end after it, and when the line must go back to its last break point.
class TLineBuilder
{
public:
    TLineBuilder(TLine& line, TStreamWindow& window, TLayoutState& layout);

    void Build();

    // Adds a position of the class (a character code or special-character value) and
    // width, with the pair kerning against the previous position; itemSize is 1 for a
    // text byte and 8 for a tag. Returns whether the position was taken; when not,
    // the line has ended or, during a hyphenation retry, measuring goes on from the
    // last break point.
    bool AddLinePosition(int32_t charClass, int32_t width, int32_t ascent, int32_t textAscent,
                         int32_t descent, int32_t kerning, int32_t itemSize);

private:
    enum class TDecision
    {
        Append,
        BreakHere,    // the line ends before this position
        BreakAtPoint, // the line goes back to its last break point
    };

    struct TBreakPoint
    {
        int32_t Count { 0 }; // 0: none
        TField* Footnote { nullptr };
        TField* Endnote { nullptr };
        int32_t Offset { 0 };
        int32_t LastClass { -1 }; // of the position before the break point
    };

    // The format and line metrics as they were before the first format change after the
    // last break point, so that cutting the line back there restores them.
    struct TSaveSlot
    {
        bool Taken { false };
        TCharFormat Format;
        int32_t Ascent { 0 };
        int32_t Descent { 0 };
        int32_t TextAscent { 0 };
    };

    // A centred, right or decimal tab waits until the text after it is measured.
    struct TPendingTab
    {
        bool Active { false };
        int32_t Index { 0 }; // the tab's position on the line
        int32_t Alignment { 0 };
        int32_t Distance { 0 }; // from the tab's left boundary to its stop
    };

    // Items (LineLayout.cpp).
    void ReadTag(const TParTag& tag);
    void ReadTextRun();
    // Appends text bytes from the current offset on while they fit; stops before a
    // byte that needs AddLinePosition's full decision and at the end of the run.
    void AppendFittingBytes(int32_t end);
    void ReadTextByte(uint8_t byte);
    void ReadSpecialChar(int32_t value);
    void ReadMark(int32_t code);
    void ReadBreak(int32_t code);
    void ReadUnicodeChar(char16_t unit);
    void ReadFieldStart(int32_t id);
    void ReadFieldEnd(int32_t id);
    void ChangeFormat(int kind, int32_t value, bool reselect);
    void EndSymbolOverride();
    int32_t NoteNumberWidth();

    // Tabs (LineTabs.cpp).
    void ReadTab();
    void ResolvePendingTab();

    // Objects (LineObjects.cpp).
    void ReadObject(int32_t id);
    // The uniform scale that fits an object into the line's width and the page's height.
    int32_t FitScale(const TDocObject& object);

    // Positions and line ends (LinePositions.cpp).
    TDecision DecideOverflow(int32_t charClass);
    bool Refuse(TDecision decision);
    void RecordBreakPoint(bool hyphenationPoint);
    void SaveFormatState();
    void RestoreFormatState();
    void RestartFromBreakPoint();
    // Adds the width of a hyphen to a line that ends at a hyphenation point or on an
    // optional hyphen (the class of its last position).
    void AddTrailingHyphenWidth(int32_t lastClass);
    void AppendUnchecked(int32_t charClass, int32_t width, int32_t itemSize);
    void EndLine(int32_t streamLength);
    void CompleteLine();

    void EnsureFont();
    void RefreshRunValues();
    int32_t HyphenWidth() const;
    // The character code of position i of the line; 0 outside the paragraph.
    uint8_t LineCodeAt(int32_t i) const;
    // The paragraph position of the line's next position.
    int32_t NextPosition() const { return m_line.FirstPosition + m_line.Count; }
    // A view of the part of the stream this line reads.
    const uint8_t* Data() const { return m_window.Data; }

    TLine& m_line;
    TStreamWindow& m_window;
    TMeasuringState& m_state;
    THyphenationState& m_hyphenation;
    TPar& m_paragraph;
    TDoc& m_doc;
    int32_t m_offset { 0 };
    bool m_complete { false };
    bool m_measuringPass { false };
    bool m_exactSpacing { false };
    bool m_watchHyphenation { false };
    bool m_spaceOverflowed { false };
    bool m_firstOverflowed { false };
    bool m_metFittedOrRule { false };
    int32_t m_pendingAscent { 0 };
    int32_t m_pendingDescent { 0 };
    int32_t m_spacing { 0 }; // added to every character, layout units
    int32_t m_previousChar { -1 };
    // The offset of the second unit of a surrogate pair whose first unit took the width.
    int32_t m_pairedLowAt { -1 };
    TBreakPoint m_breakPoint;
    TSaveSlot m_slot;
    TPendingTab m_pendingTab;
};

// Values from a document, kept in range so that the layout-unit conversions (eight
// times the value) cannot overflow; only damaged files reach the limits. NotSet
// counts as 0.
inline int32_t CheckedTwips(int32_t value)
{
    return value == NotSet ? 0 : std::clamp(value, -0x3FFFFF, 0x3FFFFF);
}
// Up to the largest size a document can set, 1638 points.
inline int32_t CheckedHalfPoints(int32_t value)
{
    return std::clamp(value, 1, 3276);
}

// Size and kerning threshold of a format from half points into layout units (device
// units at the zoom while a line is measured for the screen).
void PrepareMeasuringFormat(TCharFormat& format, const TDoc& doc);

// Raised text lifts the line's ascent and lowers its descent unless the line spacing is
// exact; points to layout units.
int32_t VertOffsetShift(const TDoc& doc, int32_t points);

inline bool TLineBuilder::AddLinePosition(int32_t charClass, int32_t width, int32_t ascent,
                                          int32_t textAscent, int32_t descent, int32_t kerning,
                                          int32_t itemSize)
{
    int32_t testWidth = width;
    if (m_watchHyphenation && NeedsHyphenRoom(m_line, NextPosition()))
        testWidth += HyphenWidth();
    const int32_t count = m_line.Count;
    TDecision decision = TDecision::Append;
    if (m_line.Flags & lfHorzRule) {
        decision = TDecision::BreakHere;
    } else if (m_measuringPass ||
               static_cast<int64_t>(m_line.Boundaries[count]) + testWidth + kerning <=
                   m_line.AvailableWidth) {
        if (m_metFittedOrRule && count > 0)
            decision = TDecision::BreakHere;
    } else {
        decision = DecideOverflow(charClass);
    }
    if (decision != TDecision::Append)
        return Refuse(decision);

    if (IsBlankClass(charClass)) {
        m_pendingAscent = ascent;
        m_pendingDescent = descent;
        ascent = textAscent = descent = 0;
    }
    if (width < 0 || charClass == ccOptionalHyphen)
        width = 0; // an optional hyphen shows only where the line ends on it
    m_line.ReserveBoundaries(count + 2);
    int32_t* boundaries = m_line.Boundaries.get();
    boundaries[count] += kerning;
    boundaries[count + 1] = boundaries[count] + width;
    if (const int32_t points = m_state.Format[TCharAttr::VertOffset];
        points != 0 && !m_exactSpacing) {
        const int32_t shift = VertOffsetShift(m_doc, points);
        ascent = std::max(0, ascent + shift);
        descent = std::max(0, descent - shift);
    }
    if (count == 0) {
        m_line.Ascent = ascent;
        m_line.Descent = descent;
        m_line.TextAscent = textAscent;
    } else {
        m_line.Ascent = std::max(m_line.Ascent, ascent);
        m_line.Descent = std::max(m_line.Descent, descent);
        m_line.TextAscent = std::max(m_line.TextAscent, textAscent);
    }
    m_line.Count = count + 1;
    m_offset += itemSize;
    m_previousChar = charClass;

    const bool hyphenationPoint =
        m_watchHyphenation && IsHyphenationPoint(m_line, NextPosition() - 1, charClass);
    if (hyphenationPoint || (IsBreakAfterClass(charClass) &&
                             (charClass != ccOptionalHyphen || !ManualHyphenationRunsOn(m_line) ||
                              m_breakPoint.Count == count)))
        RecordBreakPoint(hyphenationPoint);
    return true;
}
