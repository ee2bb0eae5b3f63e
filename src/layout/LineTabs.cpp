/*
 * Places tab characters in the line being built. ReadTab first settles any earlier pending tab,
 * then finds the next stop past the line's last boundary. On a hanging first line it may use the
 * left indent as the stop instead. A left stop gets its full width at once. Other alignments add a
 * zero-width tab and record it in m_pendingTab. ResolvePendingTab later widens that tab once the
 * text after it is on the line, by shifting every later boundary.
 */
#include "layout/DeviceScaling.h"
#include "layout/LineBuilder.h"
#include "model/Doc.h"
#include "model/TabManager.h"

void TLineBuilder::ReadTab()
{
    ResolvePendingTab();
    EnsureFont();
    const int32_t last = m_line.LastBoundary();
    const int32_t x = FromLayoutUnitsH(m_doc.LayoutPixelsToTwips(last + 1), &m_doc);
    // A stop exactly at x counts only when the line already holds something and the previous
    // character was not a tab.
    const TInclusive inclusive =
        m_line.Count > 0 && m_previousChar != ccTab ? TInclusive::Yes : TInclusive::No;
    TTabManager& tabs = GetTabManager();
    TTabStop stop = UnpackTabStop(tabs.WorkingTable().NextStop(x, inclusive));

    // On the first line of a hanging paragraph the left indent acts as a stop, unless
    // the paragraph's own table holds a stop at the found position before it.
    const TParFormat& format = m_paragraph.Format;
    const int32_t leftIndent = CheckedTwips(format[TParAttr::LeftIndent]);
    if (m_line.IndexInParagraph == 0 && CheckedTwips(format[TParAttr::FirstIndent]) < 0 &&
        x < leftIndent) {
        const TTabTable* own = tabs.Table(format[TParAttr::TabTable]);
        if (!(leftIndent >= stop.Position && own && own->Contains(stop.Position)))
            stop = { leftIndent, taLeft, tlNone };
    }
    if (m_paragraph.Flags & TPar::pfListLabel)
        stop.Alignment = taLeft;
    if (stop.Alignment < taLeft || stop.Alignment > taDecimal)
        stop.Alignment = taLeft;

    // Painting reads the alignment and leader from the line instead of looking them up.
    m_line.SetTabLook(m_line.Count, static_cast<uint8_t>(stop.Alignment + 16 * stop.Leader));

    const int32_t distance =
        m_doc.TwipsToLayoutPixels(ToLayoutUnitsH(CheckedTwips(stop.Position), &m_doc)) - last;
    const int32_t ascent = m_state.RunAscent;
    if (stop.Alignment == taLeft) {
        AddLinePosition(ccTab, distance, ascent, ascent, m_state.RunDescent, 0, ParTagSize);
        return;
    }
    // The tab starts at zero width; its distance from the last boundary is kept for
    // ResolvePendingTab.
    if (AddLinePosition(ccTab, 0, ascent, ascent, m_state.RunDescent, 0, ParTagSize))
        m_pendingTab = { true, m_line.Count - 1, stop.Alignment, distance };
}

void TLineBuilder::ResolvePendingTab()
{
    if (!m_pendingTab.Active)
        return;
    m_pendingTab.Active = false;
    const int32_t tab = m_pendingTab.Index;
    const int32_t count = m_line.Count;
    if (tab >= count)
        return; // the tab went to the next line
    int32_t* boundaries = m_line.Boundaries.get();
    const int64_t distance = m_pendingTab.Distance;
    // The width of the text placed after the tab so far.
    const int64_t width = static_cast<int64_t>(boundaries[count]) - boundaries[tab + 1];

    int64_t shift = 0;
    switch (m_pendingTab.Alignment) {
    case taCenter:
        // Centres the text on the stop: with distance 40 and width 30 the shift is 25, so the
        // text's centre lands at 40.
        if (width < 2 * distance)
            shift = (2 * distance - width) / 2;
        break;
    case taDecimal: {
        const uint8_t decimal = LayoutDecimalChar();
        int32_t found = -1;
        for (int32_t i = tab + 1; i < count && found < 0; ++i) {
            if (LineCodeAt(i) == decimal)
                found = i;
        }
        if (found >= 0) {
            // Moves the first decimal character's left edge onto the stop; the shift is taken from
            // the zero-width tab's own boundary.
            shift = distance + boundaries[tab] - boundaries[found];
            break;
        }
        [[fallthrough]];
    }
    default: // right
        // Ends the text at the stop: with distance 50 and width 20 the shift is 30.
        if (width < distance)
            shift = distance - width;
        break;
    }
    // Text already reaching past the stop stays where it is.
    if (shift <= 0)
        return;
    for (int32_t i = tab + 1; i <= count; ++i)
        boundaries[i] += static_cast<int32_t>(shift);
}
