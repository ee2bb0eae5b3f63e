/*
 * Runs manual hyphenation: spell-as-you-type is turned off, the options are recorded as a step,
 * and each selected range, or the caret's story, goes to a TManualPass. The pass walks each
 * paragraph line by line and relays it out with a manual request active, so that layout reports
 * the overflowing word. The dialog picks a break, and the line's optional hyphens are replaced by
 * the chosen one, each edit joined to the step before. Afterwards the spell flags come back, the
 * document is reformatted and the caret restored.
 */
#include "editing/ManualHyphenation.h"

#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "language/LanguageDialogServices.h"
#include "layout/Hyphenation.h"
#include "layout/LayoutState.h"
#include "layout/Line.h"
#include "layout/ParagraphQueries.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/HyphenationOptions.h"
#include "model/Par.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The byte that typing turns into an optional hyphen.
constexpr char OptionalHyphenByte = '\x1F';

class TManualPass
{
public:
    explicit TManualPass(TDoc& doc) : m_doc(doc), m_dialogs(GetLanguageDialogServices()) {}

    // Returns false when the user cancelled.
    bool HyphenateRange(const TTextRange& range)
    {
        const int32_t first = range.Start.Paragraph;
        const int32_t last = range.End.Paragraph;
        // A range inside one paragraph is cut at both offsets; otherwise the first paragraph runs
        // from the start offset, middle ones whole, the last up to the end offset, and the first
        // Cancel stops the walk.
        if (first == last)
            return HyphenateParagraphPart(first, range.Start.Offset, range.End.Offset);
        if (!HyphenateParagraphPart(first, range.Start.Offset, ParagraphLength(first)))
            return false;
        for (int32_t p = first + 1; p < last; ++p)
            if (!HyphenateParagraphPart(p, 0, ParagraphLength(p)))
                return false;
        return HyphenateParagraphPart(last, 0, range.End.Offset);
    }

    int32_t Skipped() const { return m_skipped; }

private:
    int32_t ParagraphLength(int32_t paragraph) const
    {
        return paragraph >= 0 && paragraph < m_doc.ParCount() ? m_doc.Par(paragraph)->Length() : 0;
    }

    bool HyphenateParagraphPart(int32_t paragraph, int32_t from, int32_t to)
    {
        if (paragraph < 0 || paragraph >= m_doc.ParCount())
            return true;
        // Paragraphs with the no-hyphenate attribute are counted for the closing message and left
        // untouched.
        if (m_doc.Par(paragraph)->Format[TParAttr::NoHyphenate] > 0) {
            ++m_skipped;
            return true;
        }
        // Both bounds are clipped to the paragraph length; e is the scan offset, moved forward one
        // line end per round.
        to = std::min(to, ParagraphLength(paragraph));
        int32_t e = std::min(from, ParagraphLength(paragraph));
        while (e < to) {
            TTextPosition end;
            end.Paragraph = paragraph;
            end.Offset = to;
            m_doc.LocatePosition(end);
            const TPar& par = *m_doc.Par(paragraph);
            const int32_t line = ParagraphLineOfChar(par, e, 0, TPreferPrevious::No);
            const TManualHyphenationRequest request = OfferLineEnd(paragraph, line);
            // Only a line where layout offered a word goes to the dialog, which also adjusts to as
            // hyphens are removed and added.
            if (request.WordOffered && !DecideWord(paragraph, line, request, to))
                return false;
            // Always advances past e, so the loop ends.
            e = LineEndAfterChanges(paragraph, line, e);
        }
        return true;
    }

    // Lays the paragraph out again with the tool on the line, and returns what line
    // layout offered there.
    TManualHyphenationRequest OfferLineEnd(int32_t paragraph, int32_t line)
    {
        // The request lives in the layout state; it is reset and marked active so that relaying
        // out this paragraph fills in the word, breaks and language for this line.
        TManualHyphenationRequest& request = m_doc.LayoutState().Hyphenation.Manual;
        request = {};
        request.Active = true;
        request.Paragraph = paragraph;
        request.Line = line;
        {
            // The guards clear Active and end the sensitive operation even if relayout throws; the
            // copy returned has Active already cleared.
            const TScopeGuard endRequest([&request] { request.Active = false; });
            BeginSensitiveOperation(&m_doc);
            const TScopeGuard endSensitive([] { EndSensitiveOperation(); });
            m_doc.RelayoutParagraph(paragraph);
            m_doc.FinishOperation();
        }
        return request;
    }

    // Shows the word in the dialog and puts the optional hyphen where the user chose;
    // false on Cancel.
    bool DecideWord(int32_t paragraph, int32_t line, const TManualHyphenationRequest& request,
                    int32_t& to)
    {
        const TPar& par = *m_doc.Par(paragraph);
        if (line < 0 || line >= static_cast<int32_t>(par.Lines.size()))
            return true;
        const TLine& shown = *par.Lines[static_cast<size_t>(line)];
        const int32_t wordStart = request.WordStart;
        const int32_t wordEnd = wordStart + request.WordLength;
        const int32_t lineEnd = shown.FirstPosition + shown.Count;
        // With break points and a line ending inside the word, only the character before the line
        // end is selected; otherwise the whole word is.
        if (!request.Breaks.empty() && lineEnd > wordStart)
            m_doc.SetSelection(paragraph, lineEnd - 1, paragraph, lineEnd, 0);
        else
            m_doc.SetSelection(paragraph, wordStart, paragraph, wordEnd, 0);
        m_doc.ScrollCaretIntoView(TDoc::svCentre);

        // Word characters before the shown line count into leading, optional hyphens excluded;
        // optional hyphens from the line start on are collected for removal.
        std::vector<int32_t> optionalHyphens;
        int32_t leading = 0;
        for (int32_t i = wordStart; i < wordEnd; ++i) {
            const bool optional = par.CodeAt(i) == ccOptionalHyphen;
            if (i < shown.FirstPosition)
                leading += optional ? 0 : 1;
            else if (optional)
                optionalHyphens.push_back(i);
        }
        int32_t chosen = -1;
        const int32_t wordChars = static_cast<int32_t>(request.Word.size());
        // The dialog gets the number of word characters that do not fit and the leading count;
        // chosen comes back as a count of word characters, negative for no break.
        if (!m_dialogs.ShowManualHyphenation(request.Word, request.Language, request.Breaks,
                                             wordChars - request.FittingCount, leading, chosen))
            return false;

        // Deleting from the last offset backwards keeps the earlier collected offsets valid; each
        // deletion and insertion moves to by one so it still marks the same text.
        for (auto at = optionalHyphens.rbegin(); at != optionalHyphens.rend(); ++at) {
            DeleteOptionalHyphen(paragraph, *at);
            --to;
        }
        if (chosen >= 0) {
            InsertOptionalHyphen(paragraph, OffsetOfCount(paragraph, wordStart, chosen));
            ++to;
        }
        return true;
    }

    // The paragraph offset after count characters of the word, optional hyphens skipped.
    int32_t OffsetOfCount(int32_t paragraph, int32_t wordStart, int32_t count) const
    {
        const TPar& par = *m_doc.Par(paragraph);
        int32_t offset = wordStart;
        // Example: a word at 10 reading a, optional hyphen, b, c with count 2: a makes seen 1, 11
        // is skipped, b makes seen 2, and the loop stops at 13, before c. A count past the
        // paragraph gives its length.
        for (int32_t seen = 0; offset < par.Length(); ++offset) {
            if (par.CodeAt(offset) == ccOptionalHyphen)
                continue;
            if (seen == count)
                break;
            ++seen;
        }
        return offset;
    }

    void DeleteOptionalHyphen(int32_t paragraph, int32_t offset)
    {
        TTextPosition start;
        start.Paragraph = paragraph;
        start.Offset = offset;
        TTextPosition end = start;
        end.Offset = offset + 1;
        PerformJoined([&] { m_doc.Perform(TDeleteRangeRequest { .Start = start, .End = end }); });
    }

    void InsertOptionalHyphen(int32_t paragraph, int32_t offset)
    {
        // Placing the caret and clearing the selection makes the insertion land at offset without
        // replacing text.
        m_doc.SetCursorPos(paragraph, offset, 0, 0);
        m_doc.ClearSelection(0);
        TMemory text;
        text.AppendString(std::string(1, OptionalHyphenByte));
        PerformJoined([&] { m_doc.Perform(TInsertAtCaretRequest { .Text = text }); });
    }

    // Every change of the pass is undone together with the step before it, so that the
    // pass and the options change at its start are one step named "Hyphenation".
    template <class TPerform>
    void PerformJoined(TPerform perform)
    {
        // The override names the step while it is recorded and the guard resets it even on
        // exceptions; Join is set only when a step was actually recorded.
        m_doc.UndoNameOverride = unHyphenation;
        {
            const TScopeGuard resetName([this] { m_doc.UndoNameOverride = NoUndoNameOverride; });
            perform();
        }
        if (m_doc.Flag(dfStepRecorded))
            if (TOperation* step = m_doc.LastStep())
                step->Join = 1;
    }

    // The offset after the line that showed the word, as it stands after the changes.
    int32_t LineEndAfterChanges(int32_t paragraph, int32_t line, int32_t e)
    {
        m_doc.EnsureParagraphLaidOut(paragraph);
        const TPar& par = *m_doc.Par(paragraph);
        if (line < 0 || line >= static_cast<int32_t>(par.Lines.size()))
            return par.Length();
        const TLine& after = *par.Lines[static_cast<size_t>(line)];
        // The next scan starts one past the line's end as laid out now, and at least one past e.
        return std::max(e + 1, after.FirstPosition + after.Count + 1);
    }

    TDoc& m_doc;
    TLanguageDialogServices& m_dialogs;
    int32_t m_skipped { 0 };
};

std::string CompletionMessage(int32_t skipped)
{
    if (skipped == 0)
        return "Hyphenation is complete.";
    return FillPlaceholder(
        "Hyphenation is complete.\r\rPelorind skipped over %d paragraph(s) which had the \"Do "
        "not hyphenate\" attribute set. If you now want to hyphenate these paragraphs either "
        "automatically or manually, you must first toggle the \"Do not hyphenate\" attribute "
        "off for these paragraphs (\"Format | Paragraph...\" dialog, \"Line and Page Breaks\" "
        "tab).",
        "%d", std::to_string(skipped));
}

} // namespace

void RunManualHyphenation(TDoc& doc, const THyphenationOptions& options)
{
    // Checking spelling while the pass types would mark words it only passes by.
    uint16_t& spellFlags = GetOptions().SpellCheck.Flags2;
    // The whole flags word is saved and written back after the pass, also after Cancel.
    const uint16_t savedSpellFlags = spellFlags;
    spellFlags &= static_cast<uint16_t>(~TSpellCheckOptions::scCheckAsYouType);

    // Recorded first, so that the pass's joined steps merge into this one.
    doc.Perform(TSetHyphenationOptionsRequest { .Options = options });

    // A copy of the selection is walked, since the pass changes the document's own selection.
    TPooledFragment ranges { NewFragment() };
    ranges->Assign(*doc.Selection);
    const bool caretOnly = IsCaretOnly(*ranges);
    TManualPass pass(doc);
    bool cancelled = false;
    for (int32_t i = 0; i < ranges->Count() && !cancelled; ++i) {
        const TTextRange range = caretOnly ? doc.GetStoryRange() : ranges->Item(i);
        cancelled = !pass.HyphenateRange(range);
    }
    ranges.reset();

    spellFlags = savedSpellFlags;
    // The caret is read after the pass and set again after reformatting, leaving no selection.
    const TTextPosition caret = doc.Caret;
    doc.ReformatAll();
    doc.SetCursorPos(caret.Paragraph, caret.Offset, 0, 0);
    doc.ClearSelection(0);
    if (!cancelled)
        ShowInformation(CompletionMessage(pass.Skipped()));
}
