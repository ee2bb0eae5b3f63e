/*
 * Draws spell-check marks as zigzag underlines on a line being painted. SpellMarksWanted checks
 * the options, the pause state, the document's spelling and preview state and dimming. When the
 * shown line's spelling is stale and checking is not paused, it runs a quiet check of that line's
 * range, and it accepts marks only from the manager's current generation. DrawSpellMarks clips
 * each mark to the line and to the bitmap bounds and sets pixels one to three rows below the
 * baseline. When the paragraph has raised or lowered runs, MarkBaseline finds the baseline at each
 * mark's start.
 */
#include "foundation/Options.h"
#include "language/ParagraphSpelling.h"
#include "language/SpellcheckManager.h"
#include "layout/Box.h"
#include "layout/Line.h"
#include "layout/LinePaintState.h"
#include "model/CharFormatCache.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/EngineUtils.h"
#include "model/PushedFlags.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <vector>

namespace {

// Rows of the zigzag below the baseline, by the phase of the column.
constexpr std::array<int32_t, 4> ZigzagRows { 1, 2, 3, 2 };

} // namespace

bool TDoc::LaidOutLineSpan(int32_t paragraph, int32_t line, int32_t& from, int32_t& to) const
{
    if (paragraph < 0 || paragraph >= ParCount())
        return false;
    const std::vector<TLine*>& lines = Par(paragraph)->Lines;
    // A null line pointer also fails, leaving from and to unchanged.
    if (line < 0 || line >= static_cast<int32_t>(lines.size()) || !lines[static_cast<size_t>(line)])
        return false;
    const TLine& shown = *lines[static_cast<size_t>(line)];
    from = shown.FirstPosition;
    // to is one past the line's last position.
    to = shown.FirstPosition + shown.Count;
    return true;
}

bool TLinePainter::SpellMarksWanted()
{
    const uint16_t options = GetOptions().SpellCheck.Flags2;
    TSpellcheckManager& spelling = SpellcheckManager();
    const bool paused = spelling.Paused();
    // Marks need the show option and either check-as-you-type or a paused checker; while paused,
    // existing marks are shown without a new check.
    if (!(options & TSpellCheckOptions::scShowMarks) ||
        !((options & TSpellCheckOptions::scCheckAsYouType) || paused))
        return false;
    if (m_doc.SpellState == TDoc::TSpellState::NotStarted || m_doc.PrintPreview != 0 || m_dimmed)
        return false;
    if (!paused) {
        // Headers and footers show other field results on every page: always checked anew.
        if (AreaKindOf(m_line.Box) == siHeadersFooters && m_par.Spelling)
            m_par.Spelling->Generation = 0;
        const int32_t from = m_line.FirstPosition;
        const int32_t to = from + m_line.Count;
        if (!ParagraphSpellingValid(m_par, from, to)) {
            TTextRange range;
            MakeRange(m_paragraph, from, m_paragraph, to, range);
            // Both flags are set for the duration of RunCheck, which covers just the shown line's
            // positions.
            TPushedFlags checking(m_doc, { dfCheckingShownLine, dfCheckingQuietly });
            spelling.RunCheck(m_doc, TSpellcheckManager::ckShownText, range);
        }
    }
    const TParSpellingState* state = m_par.Spelling.get();
    // Marks from an older generation are not drawn even when present.
    return state && state->Generation == spelling.Generation && !state->Marks.empty();
}

int32_t TLinePainter::MarkBaseline(int32_t position)
{
    // Raised and lowered runs carry their marks with them: the baseline under the
    // vertical offset in effect at the position.
    const TCharFormat saved = m_format;
    // m_format is borrowed from the line's start format and restored before returning, so the
    // painter's own format is unchanged.
    GetCachedCharFormat(m_doc, m_format, m_line.StartFormat);
    const int32_t size = m_par.Stream.Size();
    const int32_t at = std::clamp(m_line.StreamOffset, 0, size);
    const int32_t end = std::min(size, at + std::max(0, m_line.StreamLength));
    // Only this line's slice of the stream is scanned, clamped into it; the last offset tag at or
    // before the position wins, so tags at 3 and 8 with position 5 give the offset from 3.
    for (const TStreamItem& item : TStreamItems(m_par.Stream.Data(), end, at)) {
        if (item.Position > position)
            break;
        if (item.IsTag() && item.Tag.Kind == static_cast<int>(TCharAttr::VertOffset))
            m_format[TCharAttr::VertOffset] = item.Tag.Value;
    }
    const int32_t baseline = RunBaseline();
    m_format = saved;
    return baseline;
}

void TLinePainter::DrawSpellMarks()
{
    TServiceBitmap* bitmap = m_dc.Bitmap();
    const TParSpellingState* state = m_par.Spelling.get();
    if (!bitmap || !state || m_line.Count <= 0)
        return;
    const TPixelRect bounds =
        bitmap->Bounds().Intersected({ 0, 0, bitmap->Width(), bitmap->Height() });
    if (bounds.IsEmpty())
        return;
    const int32_t lineStart = m_line.FirstPosition;
    const int32_t lineEnd = lineStart + m_line.Count;
    const bool raisedRuns = (m_par.Flags & TPar::pfVertOffset) != 0;
    // Without raised runs one baseline serves the whole line; with them it is found per mark.
    const int32_t lineBaseline = raisedRuns ? 0 : LineBaseline();
    // Pending drawing is flushed before pixels are written straight into the bitmap.
    m_dc.Flush();
    for (auto mark = state->Marks.rbegin(); mark != state->Marks.rend(); ++mark) {
        // The remaining marks are visited last to first, so where two overlap the earlier one is
        // drawn over the later.
        if (mark->Kind == UnsupportedLanguageMark || mark->End <= lineStart ||
            mark->Start >= lineEnd)
            continue;
        // Mark bounds become offsets within the line: a mark 10..18 on a line starting at 12 with
        // Count 4 gives 0..4.
        const int32_t from = std::max(0, mark->Start - lineStart);
        const int32_t to = std::min(mark->End - lineStart, m_line.Count);
        // The marks' colours are written as pixels: the bitmap takes colour values.
        const int32_t color = AdaptColorToBackground(mark->Kind, m_cellBackground);
        // Both ends are clamped into the bounds, so the loop needs no x checks.
        const int32_t x1 = std::clamp(XAt(from), bounds.Left, bounds.Right - 1);
        const int32_t x2 = std::clamp(XAt(to), bounds.Left, bounds.Right - 1);
        const int32_t baseline = m_y + (raisedRuns ? MarkBaseline(from) : lineBaseline);
        // Anchored to the document, so that scrolling does not shift the zigzag.
        for (int32_t x = x1; x <= x2; ++x) {
            // For example, x 5 with scroll origin 2 gives phase 3 and row baseline + 2; a negative
            // sum is brought back into 0..3.
            const int64_t phase = (int64_t { x } + m_doc.ScrollOrigin.X) % 4;
            const int32_t row =
                baseline + ZigzagRows[static_cast<size_t>(phase < 0 ? phase + 4 : phase)];
            // Rows outside the bounds are skipped one pixel at a time.
            if (row >= bounds.Top && row < bounds.Bottom)
                bitmap->SetPixel(x, row, color);
        }
    }
}
