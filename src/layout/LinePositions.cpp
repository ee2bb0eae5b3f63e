#include "layout/LineBuilder.h"
#include "model/Doc.h"

TLineBuilder::TDecision TLineBuilder::DecideOverflow(int32_t charClass)
{
    switch (charClass) {
    case ccTab:
        // A tab overflows once; after a blank has overflowed it ends the line.
        if (m_spaceOverflowed)
            return TDecision::BreakHere;
        m_spaceOverflowed = true;
        return TDecision::Append;
    case ccEnSpace:
    case ccEmSpace:
    case ccQuarterEmSpace:
    case ' ':
        // Blanks hang into the margin.
        m_spaceOverflowed = true;
        return TDecision::Append;
    default:
        break;
    }
    if (m_spaceOverflowed || m_firstOverflowed || (m_line.Count > 0 && m_breakPoint.Count == 0))
        return TDecision::BreakHere;
    if (m_line.Count == 0) {
        // The first position is always taken, so every line makes progress.
        m_firstOverflowed = true;
        return TDecision::Append;
    }
    return TDecision::BreakAtPoint;
}

bool TLineBuilder::Refuse(TDecision decision)
{
    const int32_t overflow = NextPosition();
    if (decision == TDecision::BreakHere) {
        if (m_breakPoint.Count == 0 && HyphenateAtMargin(m_line, overflow, 0, m_hyphenation)) {
            m_firstOverflowed = false;
            RestartFromBreakPoint();
            return false;
        }
        EndLine(m_offset);
        OfferManualBreak(m_line, TManualBreakCase::AtEnd);
        return false;
    }

    const bool retry = HyphenateAtMargin(m_line, overflow, m_breakPoint.Count, m_hyphenation);
    if (!retry)
        OfferManualBreak(m_line, TManualBreakCase::AtOverflow);
    if (retry) {
        RestartFromBreakPoint();
        return false;
    }
    m_line.Count = m_breakPoint.Count;
    m_line.FootnoteReference = m_breakPoint.Footnote;
    m_line.EndnoteReference = m_breakPoint.Endnote;
    EndLine(m_breakPoint.Offset);
    RestoreFormatState();
    AddTrailingHyphenWidth(m_breakPoint.LastClass);
    return false;
}

void TLineBuilder::RestartFromBreakPoint()
{
    m_line.Count = m_breakPoint.Count;
    m_line.FootnoteReference = m_breakPoint.Footnote;
    m_line.EndnoteReference = m_breakPoint.Endnote;
    m_offset = m_breakPoint.Offset;
    if (m_line.Count == 0)
        m_line.Ascent = m_line.Descent = m_line.TextAscent = 0;
    RestoreFormatState();
    if (m_pendingTab.Active && m_pendingTab.Index >= m_line.Count)
        m_pendingTab.Active = false;
    m_previousChar = m_line.Count > 0 ? LineCodeAt(m_line.Count - 1) : -1;
    m_watchHyphenation = HyphenationWatchesLine(m_line, m_hyphenation);
}

void TLineBuilder::RecordBreakPoint(bool hyphenationPoint)
{
    m_breakPoint = { m_line.Count, m_line.FootnoteReference, m_line.EndnoteReference, m_offset,
                     m_previousChar };
    // The format in effect here is the one a cut back to this point needs: the next
    // format change saves afresh.
    m_slot.Taken = false;
    // The flag tells whether the line ends at a hyphenation point, so the last break
    // point recorded decides it.
    if (hyphenationPoint)
        m_line.Flags |= lfHyphenated;
    else
        m_line.Flags &= ~lfHyphenated;
}

void TLineBuilder::SaveFormatState()
{
    if (m_slot.Taken || m_line.Count == 0)
        return;
    m_slot.Taken = true;
    m_slot.Format = m_state.Format;
    m_slot.Ascent = m_line.Ascent;
    m_slot.Descent = m_line.Descent;
    m_slot.TextAscent = m_line.TextAscent;
}

void TLineBuilder::RestoreFormatState()
{
    if (!m_slot.Taken)
        return;
    m_slot.Taken = false;
    m_state.Format = m_slot.Format;
    m_state.Reselect = true;
    // A SYMBOL field after the break point is read again when measuring goes on, and
    // cannot still be in effect on the next line when the line ends here.
    m_state.SymbolOverride = false;
    m_line.Ascent = m_slot.Ascent;
    m_line.Descent = m_slot.Descent;
    m_line.TextAscent = m_slot.TextAscent;
}

void TLineBuilder::AddTrailingHyphenWidth(int32_t lastClass)
{
    if (m_line.Count == 0)
        return;
    const bool hyphenated = (m_line.Flags & lfHyphenated) != 0;
    const bool optionalHyphen = lastClass == ccOptionalHyphen && !ManualHyphenationRunsOn(m_line);
    if (!hyphenated && !optionalHyphen)
        return;
    EnsureFont();
    m_line.Boundaries[m_line.Count] += HyphenWidth();
}

void TLineBuilder::AppendUnchecked(int32_t charClass, int32_t width, int32_t itemSize)
{
    const int32_t count = m_line.Count;
    m_line.ReserveBoundaries(count + 2);
    m_line.Boundaries[count + 1] = m_line.Boundaries[count] + std::max(0, width);
    m_line.Count = count + 1;
    m_offset += itemSize;
    m_previousChar = charClass;
}

void TLineBuilder::EndLine(int32_t streamLength)
{
    m_line.StreamLength = streamLength;
    m_window.Data += streamLength;
    m_window.Length -= streamLength;
    m_complete = true;
}

void TLineBuilder::CompleteLine()
{
    ResolvePendingTab();
    if (m_line.Ascent == 0 && m_line.Descent == 0) {
        // A line without text, or of blanks only, keeps the height of its font.
        m_line.Ascent = m_line.TextAscent = m_pendingAscent;
        m_line.Descent = m_pendingDescent;
    }
}

uint8_t TLineBuilder::LineCodeAt(int32_t i) const
{
    const int32_t position = m_line.FirstPosition + i;
    return position >= 0 && position < m_paragraph.Length() ? m_paragraph.CodeAt(position) : 0;
}
