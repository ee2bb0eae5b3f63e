// The document spell check: a walk over ranges of a document, word by word, that marks
// misspellings for the zigzag underline, finds the next problem for the caret, or
// replaces the selected word.

#include "language/DocumentSpellCheck.h"

#include "foundation/CharClasses.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "language/AutocorrectLangOptions.h"
#include "language/AutocorrectManager.h"
#include "language/LanguageDialogServices.h"
#include "language/ParagraphSpelling.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/WordCheckInContext.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Formats.h"
#include "model/LangManager.h"
#include "model/Field.h"
#include "model/HeaderFooters.h"
#include "model/Section.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// Named apart: the file is compiled together with other language sources.
namespace DocumentSpellCheck {

// Text in no particular language: no spellchecker serves it.
constexpr int32_t NoLanguage = 1024;
// The operation that types text over the selection.
constexpr uint8_t InsertAtCaretOperation = 13;
// Background work is cut into slices of this many characters, repeated for a short while.
constexpr int32_t SliceCharacters = 32;
// Time in milliseconds after which RunBackgroundSlices starts no further slice; the test comes
// after each slice, so a slice begun within the budget still runs to its end.
constexpr int64_t BackgroundBudgetMs = 4;

// The paragraph's last position: its end mark.
int32_t LastPosition(const TDoc& doc, int32_t paragraph)
{
    // Length counts the end mark, so Length() - 1 is the end mark's offset; an empty paragraph of
    // length 0 gives 0 rather than -1.
    return std::max(0, doc.Par(paragraph)->Length() - 1);
}

// Offsets before 0 or at or past the paragraph's length count as blank, so the widening loops in
// WidenToWords stop at paragraph edges instead of reading outside the text.
bool IsWhitespaceAt(const TDoc& doc, int32_t paragraph, int32_t offset)
{
    const TPar& par = *doc.Par(paragraph);
    return offset < 0 || offset >= par.Length() || IsBlankOrBreak(par.CodeAt(offset));
}

// Widens each range to whole words, then merges ranges that touch and drops empty ones
// while another remains.
void WidenToWords(const TDoc& doc, std::vector<TTextRange>& ranges)
{
    // Start moves back while the character before it is not blank, and End moves forward while the
    // character at it is not blank, never past the end mark. Example: offsets 3 to 5 inside
    // "spelling here" widen to 0 to 8, the whole of "spelling".
    for (TTextRange& range : ranges) {
        while (range.Start.Offset > 0 &&
               !IsWhitespaceAt(doc, range.Start.Paragraph, range.Start.Offset - 1))
            --range.Start.Offset;
        while (range.End.Offset < LastPosition(doc, range.End.Paragraph) &&
               !IsWhitespaceAt(doc, range.End.Paragraph, range.End.Offset))
            ++range.End.Offset;
    }
    // Sorting by start lets the merge below compare each range with the last merged one alone.
    std::ranges::sort(ranges, [](const TTextRange& a, const TTextRange& b) {
        return ComparePositions(a.Start, b.Start) < 0;
    });
    std::vector<TTextRange> merged;
    for (const TTextRange& range : ranges) {
        // A range starting at or before the last merged end overlaps or touches it and is folded
        // in; the end moves only when the new range reaches further. For example, 0 to 8 and 8 to
        // 12 become 0 to 12.
        if (!merged.empty() && ComparePositions(range.Start, merged.back().End) <= 0) {
            if (ComparePositions(range.End, merged.back().End) > 0)
                merged.back().End = range.End;
            continue;
        }
        merged.push_back(range);
    }
    // merged.size() is the count before any element is removed, so a single merged range is kept
    // even when it is empty.
    std::erase_if(merged, [&](const TTextRange& range) {
        return merged.size() > 1 && IsEmptyRange(range);
    });
    ranges = std::move(merged);
}

// The position Length characters after the span's start, in the same paragraph; only the offset
// moves.
TTextPosition SpanEnd(const TTextSpan& span)
{
    TTextPosition end = span.Start;
    end.Offset += span.Length;
    return end;
}

// Function-local static set through SetSpellcheckTyper; while it is null, TypeReplacement performs
// the insert operation itself.
TSpellcheckTyper& Typer()
{
    static TSpellcheckTyper typer = nullptr;
    return typer;
}

// Types the text over the selection as a step named "spellcheck"; join: it undoes together
// with the step before it.
void TypeReplacement(TDoc& doc, const std::u16string& replacement, bool join)
{
    if (TSpellcheckTyper typer = Typer()) {
        typer(doc, replacement, join);
        return;
    }
    // Without the editing layer's typer the change is made all the same, as a step of its own.
    TMemory text;
    text.AppendWideString(replacement);
    // inUtf16 marks the memory as UTF-16 text; the operation receives the text and its flags by
    // address through the arguments array.
    uint16_t flags = inUtf16;
    void* const arguments[] { &text, &flags };
    // The override names the undo step of this one operation and is reset right after it, so later
    // steps keep their own names.
    doc.UndoNameOverride = unSpellcheck;
    {
        // The block limits the pushed flags to the operation alone; they end before the undo name
        // override is cleared.
        TPushedFlags keep(doc, { dfNoKeyboardTypingFormat, dfKeepEmptiedField,
                                 dfKeepCoveringHyperlink });
        doc.PerformOperation(InsertAtCaretOperation, arguments);
    }
    doc.UndoNameOverride = NoUndoNameOverride;
}

// One run of RunCheck: the state its steps share.
class TCheckRun
{
public:
    // mode is one of TSpellcheckManager's ck modes. It decides whether Step marks, searches or
    // asks.
    TCheckRun(TSpellcheckManager& manager, TDoc& doc, int32_t mode)
        : m_manager(manager), m_doc(doc), m_mode(mode)
    {
    }

    // Walks each range from its start, one Step at a time, until the range's end, the document's
    // end or Stopped. The ranges are copied so that Replace can shift the ones not yet walked, and
    // m_current tells it which those are. Once Stopped is set, later calls walk nothing.
    void CheckRanges(const std::vector<TTextRange>& ranges)
    {
        m_ranges = ranges;
        for (m_current = 0; m_current < m_ranges.size(); ++m_current) {
            TTextPosition position = m_ranges[m_current].Start;
            while (!Stopped && position.Paragraph < m_doc.ParCount() &&
                   ComparePositions(position, m_ranges[m_current].End) < 0)
                Step(position);
            if (Stopped)
                return;
        }
    }

    // The ranges of the last CheckRanges, moved with the changes made in them.
    const std::vector<TTextRange>& Ranges() const { return m_ranges; }

    // The marks made (background modes).
    int32_t Counter { 0 };
    // Words counted for checking, including those in no language and those without a spellchecker;
    // RunInteractiveCheck compares this count with NoLanguageWords.
    int32_t Words { 0 };
    int32_t NoLanguageWords { 0 };
    // Set when a search mode has moved the caret to a problem.
    bool Found { false };
    // Ends the walk: set by a search that found something or by a cancel in the dialog.
    bool Stopped { false };
    // Languages without spellchecker met in this check.
    std::set<int32_t> Reported;

private:
    // Both the timer's slices and the shown-text check mark problems instead of moving the caret
    // or asking.
    bool Background() const
    {
        return m_mode == TSpellcheckManager::ckBackground ||
               m_mode == TSpellcheckManager::ckShownText;
    }

    void NextParagraph(TTextPosition& position)
    {
        ++position.Paragraph;
        position.Offset = 0;
    }

    // One character on; past the paragraph's last offset it goes to the next paragraph's start.
    // Paragraph can then reach ParCount, which ends the loop in CheckRanges.
    void Advance(TTextPosition& position)
    {
        ++position.Offset;
        if (position.Offset >= m_doc.Par(position.Paragraph)->Length())
            NextParagraph(position);
    }

    // Leaves a collapsed caret at the position. The search modes later compare found positions
    // with this caret, so the next search passes the problem found here.
    void MoveCaret(const TTextPosition& position)
    {
        m_doc.SetCursorPos(position.Paragraph, position.Offset, -1, TDoc::scRemoveSelection);
        m_doc.ScrollCaretIntoView(0);
    }

    // Moves position past one unit: a stretch already checked, the tail of a word, a character
    // outside words, or a whole word, which is checked in the way the mode asks. Ordinals, list
    // numbers and the word being typed are passed over without becoming the previous word for the
    // doubling check.
    void Step(TTextPosition& position)
    {
        TPar& par = *m_doc.Par(position.Paragraph);
        const int32_t length = par.Length();
        // Paragraphs already checked in this generation are skipped without finding words.
        if (Background() && !m_doc.CheckingTrackedWord &&
            ParagraphSpellingValid(par, position.Offset, std::min(length, position.Offset + 1))) {
            const TParSpellingState& state = *par.Spelling;
            // The document-wide flags take the paragraph's stored results only when no
            // spellchecker is forced.
            if (!m_manager.ForcedSpellchecker) {
                m_doc.SpellMisspellingsFound |= state.HasMisspellings != 0;
                m_doc.SpellUnsupportedFound |= state.HasUnsupportedLanguage != 0;
            }
            // When the checked part reaches the end mark, the rest of the paragraph is done.
            // Otherwise the walk jumps to CheckedTo, at least one character on: at offset 4 with
            // CheckedTo 20 in a 40-character paragraph, position becomes 20.
            if (state.CheckedTo >= LastPosition(m_doc, position.Paragraph))
                NextParagraph(position);
            else
                position.Offset = std::max(position.Offset + 1, state.CheckedTo);
            return;
        }

        // Filled by GetWordAt with the language of the word found.
        int32_t language = 0;
        const TWordSpan unit = m_manager.GetWordAt(m_doc, position, language);
        // The word found at the position can begin before it, when the position lies inside a
        // word. Position then goes to at least that word's end and one character further, or to
        // the next paragraph when it reaches the paragraph's length.
        if (unit.Length > 0 && unit.Start.Paragraph == position.Paragraph &&
            unit.Start.Offset < position.Offset) {
            // The tail of a word whose start lies before: not a word of its own.
            position.Offset = std::max(position.Offset, unit.Start.Offset + unit.Length);
            if (position.Offset >= length)
                NextParagraph(position);
            else
                Advance(position);
            return;
        }
        // No word at the position, or one starting in another paragraph: only one character on.
        if (unit.Length <= 0 || unit.Start.Paragraph != position.Paragraph) {
            Advance(position);
            return;
        }
        const TTextPosition end = SpanEnd(unit);
        // A span not to be checked is skipped whole and is not counted.
        if (unit.NotToBeChecked) {
            position = end;
            return;
        }

        ++Words;
        TSpellchecker* spellchecker = nullptr;
        // A forced spellchecker serves every language except NoLanguage. A NoLanguage word never
        // gets a spellchecker and goes to NoSpellchecker.
        if (language == NoLanguage)
            ++NoLanguageWords;
        else if (m_manager.ForcedSpellchecker)
            spellchecker = m_manager.ForcedSpellchecker;
        else
            spellchecker = m_manager.FindSpellchecker(language, true);
        if (!spellchecker) {
            position = end;
            NoSpellchecker(unit, language);
            return;
        }

        // Position is set to the word's end before the filters below, so every early return still
        // leaves the walk after the word.
        const std::string text = m_doc.GetSpanText(unit);
        position = end;
        if (text.empty() ||
            m_doc.IsListNumberWord(unit, m_doc.GetSpanTextW(unit, 0)))
            return;
        if (FindOrdinalSuffix(TAutocorrectManager::GetLangOptions(language), text, 0).Length > 0)
            return;
        // The word being typed is judged once it is finished, not before.
        if (m_doc.SpellWordTracked && !m_doc.CheckingTrackedWord &&
            m_doc.TrackedWord.Start.Paragraph == unit.Start.Paragraph &&
            m_doc.TrackedWord.Start.Offset == unit.Start.Offset)
            return;
        // While the tracked word is being determined, the word holding the caret is left alone,
        // including when the caret is at either of its ends.
        if (m_doc.DeterminingTrackedWord && m_doc.Caret.Paragraph == unit.Start.Paragraph &&
            m_doc.Caret.Offset >= unit.Start.Offset && m_doc.Caret.Offset <= end.Offset)
            return;

        // AskAbout returns false when the word was replaced or the run stopped, and Step then
        // returns at once without the doubling check.
        if (m_mode == TSpellcheckManager::ckInteractive) {
            if (!AskAbout(*spellchecker, text, unit, language, position))
                return;
        } else if (IsMisspelt(*spellchecker, text, unit, language)) {
            switch (m_mode) {
            case TSpellcheckManager::ckNextMisspelling:
                // A misspelling ending at the caret is the one the last search stopped at, so the
                // search goes on past it to the doubling check.
                if (ComparePositions(end, m_doc.Caret) == 0)
                    break;
                MoveCaret(end);
                Found = Stopped = true;
                return;
            case TSpellcheckManager::ckBackground:
            case TSpellcheckManager::ckShownText:
                // A marked word returns before the doubling check, so it does not become the
                // previous word either.
                Mark(unit, MisspellingMark);
                return;
            default:
                break;
            }
        }
        if (Stopped)
            return;
        // Doubled words are looked for only in the modes ordered before ckNextUnsupported, and
        // only when the option is on.
        if (m_mode < TSpellcheckManager::ckNextUnsupported &&
            (GetOptions().SpellCheck.Flags2 & TSpellCheckOptions::scReportDoubledWords))
            CheckDoubled(*spellchecker, unit, text, language);
        // This word is what the next word's doubling check compares against, unless that check
        // finds another word through FindPrevious.
        m_previous = unit;
        m_previousText = text;
        m_havePrevious = true;
    }

    // The phrase lexicons are consulted only after a plain misspelling. Any verdict other than
    // correct, a change-all verdict included, counts as wrong.
    bool IsMisspelt(TSpellchecker& spellchecker, const std::string& text, const TTextSpan& span,
                    int32_t language)
    {
        TSpellchecker::TCheckResult result = spellchecker.CheckWordInContext(
            text, &span, !m_doc.CheckingTrackedWord, nullptr, language);
        if (result == TSpellchecker::crMisspelt)
            result = spellchecker.CheckPhrases(m_doc, span, language, nullptr, text);
        // Outside the dialog a word with a known replacement is simply wrong.
        return result != TSpellchecker::crCorrect;
    }

    // A word repeating the one before it ("the the"): the second is the one marked.
    void CheckDoubled(TSpellchecker& spellchecker, const TWordSpan& current,
                      const std::string& currentText, int32_t language)
    {
        // The stored previous word is used only when it lies in the same paragraph and ends at or
        // before the current word's start. Otherwise the word is looked up across the spaces
        // before the current one, and when there is none the check ends.
        if (!m_havePrevious || m_previous.Start.Paragraph != current.Start.Paragraph ||
            m_previous.Start.Offset + m_previous.Length > current.Start.Offset)
            if (!FindPrevious(current))
                return;
        std::string pair;
        // IsDoubledWord fills pair with the text that the two words make together.
        if (!IsDoubledWord(m_doc, m_previous, current, pair, currentText, m_previousText))
            return;
        TTextSpan pairSpan;
        pairSpan.Start = m_previous.Start;
        // The pair span runs from the previous word's start to the current word's end, the gap
        // included. For example, a previous word at 10 with length 3 and a current word at 14 with
        // length 3 give length 7.
        pairSpan.Length = current.Start.Offset + current.Length - m_previous.Start.Offset;
        // Some doubled words are right ("had had"): the dictionaries know them as phrases.
        // Only the dialog offers a replacement; marking needs the verdict alone, and
        // suggestions cost a pass over the lexicons.
        std::vector<std::string> suggestions;
        const bool offered = m_mode == TSpellcheckManager::ckInteractive;
        TSpellchecker::TCheckResult result =
            spellchecker.CheckWord(pair, offered ? &suggestions : nullptr, language);
        if (result == TSpellchecker::crMisspelt)
            result = spellchecker.CheckPhrases(m_doc, pairSpan, language, nullptr, pair);
        // Holds the first suggestion, or nothing, for a change-all replacement of the pair.
        m_pairSuggestion = suggestions.empty() ? std::string() : suggestions.front();
        if (result == TSpellchecker::crCorrect)
            return;
        if (m_mode == TSpellcheckManager::ckInteractive) {
            // A change-all verdict replaces the pair with the stored suggestion without showing
            // the dialog.
            if (result == TSpellchecker::crChangeAll) {
                Replace(pairSpan, spellchecker.ToWide(m_pairSuggestion));
                return;
            }
            TSpellcheckDialogRequest request;
            request.Spellchecker = &spellchecker;
            request.Language = language;
            request.Word = spellchecker.ToWide(pair);
            // The dialog proposes the current word alone as the replacement for the whole pair,
            // which drops the repetition.
            request.Replacement = spellchecker.ToWide(currentText);
            request.Doubled = true;
            Ask(request, pairSpan);
            return;
        }
        // A search stops at the pair's end unless the caret already stands there.
        if (m_mode == TSpellcheckManager::ckNextMisspelling) {
            const TTextPosition end = SpanEnd(pairSpan);
            if (ComparePositions(end, m_doc.Caret) != 0) {
                MoveCaret(end);
                Found = Stopped = true;
            }
        } else if (Background()) {
            // Only the second word of the pair is marked.
            Mark(current, MisspellingMark);
        }
    }

    // Selects the span inside its paragraph without refreshing the interface, and scrolls it into
    // view, so the dialog's word is shown selected.
    void Select(const TTextSpan& span)
    {
        m_doc.SetSelection(span.Start.Paragraph, span.Start.Offset, span.Start.Paragraph,
                           span.Start.Offset + span.Length, TDoc::ssNoInterfaceRefresh);
        m_doc.ScrollCaretIntoView(0);
    }

    // The dialog's word: false when the walk goes on past it unchanged or changed (the
    // position is then after it), true when the word stands as it is.
    bool AskAbout(TSpellchecker& spellchecker, const std::string& text, const TTextSpan& unit,
                  int32_t language, TTextPosition& position)
    {
        std::vector<std::string> suggestions;
        // The context gives the spellchecker the paragraph and span while the suggestions are
        // made. It is cleared right after, so later checks do not see it.
        spellchecker.SuggestionContext = { m_doc.Par(unit.Start.Paragraph), unit };
        TSpellchecker::TCheckResult result =
            spellchecker.CheckWordInContext(text, &unit, true, &suggestions, language);
        if (result == TSpellchecker::crMisspelt)
            result = spellchecker.CheckPhrases(m_doc, unit, language, &suggestions, text);
        spellchecker.SuggestionContext = {};
        if (result == TSpellchecker::crCorrect)
            return true;
        // A change-all verdict replaces the word without the dialog, using the first suggestion,
        // or empty text when there is none.
        if (result == TSpellchecker::crChangeAll) {
            const std::u16string replacement =
                suggestions.empty() ? std::u16string() : spellchecker.ToWide(suggestions.front());
            position = Replace(unit, replacement);
            return false;
        }
        TSpellcheckDialogRequest request;
        request.Spellchecker = &spellchecker;
        request.Language = language;
        request.Word = spellchecker.ToWide(text);
        // Passes on the manager's one-word setting to the dialog.
        request.OneWord = m_manager.OneWordCheck;
        for (const std::string& suggestion : suggestions)
            request.Suggestions.push_back(spellchecker.ToWide(suggestion));
        if (!request.Suggestions.empty())
            request.Replacement = request.Suggestions.front();
        // Stopped means the user cancelled. A position means the word was replaced. No position
        // means any other answer left the word alone, and true then lets Step go on to the
        // doubling check.
        const std::optional<TTextPosition> after = Ask(request, unit);
        if (Stopped)
            return false;
        if (after) {
            position = *after;
            return false;
        }
        return true;
    }

    // Shows the dialog for the span; the position after the replacement when it replaced.
    std::optional<TTextPosition> Ask(const TSpellcheckDialogRequest& request,
                                     const TTextSpan& span)
    {
        Select(span);
        // The dialog may edit the replacement, so it works on a copy of the request's text.
        std::u16string replacement = request.Replacement;
        const int32_t answer =
            GetLanguageDialogServices().RunSpellcheckDialog(request, replacement);
        // A cancel stops the whole run, including every range and every header or footer still to
        // come.
        if (answer == sdCancel) {
            Stopped = true;
            return std::nullopt;
        }
        if (answer != sdReplace)
            return std::nullopt;
        return Replace(span, replacement);
    }

    // Types the replacement over the span, as one undo step with the check's earlier
    // changes; the ranges still to walk follow the edit.
    TTextPosition Replace(const TTextSpan& span, const std::u16string& replacement)
    {
        // The span is selected first because the typing replaces the selection.
        Select(span);
        // delta shifts every range position in the edited paragraph at or after the span's end.
        // For example, replacing a 5-letter word at 10 with 7 letters moves an end at 30 to 32.
        // Only ranges from m_current on are shifted, the ones being walked or still to walk.
        const int32_t delta = static_cast<int32_t>(replacement.size()) - span.Length;
        const TTextPosition end = SpanEnd(span);
        for (size_t i = m_current; i < m_ranges.size(); ++i)
            for (TTextPosition* at : { &m_ranges[i].Start, &m_ranges[i].End })
                if (at->Paragraph == span.Start.Paragraph && at->Offset >= end.Offset)
                    at->Offset += delta;
        // Counter > 0 joins every replacement after the first one to the step before it, so all
        // the check's changes undo together. Counter also counts replacements here.
        TypeReplacement(m_doc, replacement, Counter > 0);
        ++Counter;
        TTextPosition after = span.Start;
        after.Offset += static_cast<int32_t>(replacement.size());
        // The replacement text becomes the previous word, so a doubling with the next word is
        // judged on the new text.
        m_previous = span;
        m_previous.Length = static_cast<int32_t>(replacement.size());
        m_previousText = m_doc.GetSpanText(m_previous);
        m_havePrevious = true;
        return after;
    }

    // The word before the current one, across the blanks between them.
    bool FindPrevious(const TWordSpan& current)
    {
        const TWordSpan previous = PreviousWordAcrossSpaces(m_manager, m_doc, current);
        if (previous.Length <= 0)
            return false;
        m_previous = previous;
        m_previousText = m_doc.GetSpanText(previous);
        m_havePrevious = true;
        return true;
    }

    // The mode decides what happens to a word without a spellchecker. Background modes mark it, or
    // only flag the paragraph for text in no language. The interactive check warns once per
    // language, and the unsupported-language search stops at it.
    void NoSpellchecker(const TWordSpan& unit, int32_t language)
    {
        if (Background()) {
            TPar& par = *m_doc.Par(unit.Start.Paragraph);
            if (language == NoLanguage) {
                // Text in no language is not underlined; the paragraph only remembers it.
                ResetParagraphSpellState(par).HasUnsupportedLanguage = 1;
            } else {
                Mark(unit, UnsupportedLanguageMark);
                ResetParagraphSpellState(par).HasUnsupportedLanguage = 1;
                Reported.insert(language);
            }
        } else if (m_mode == TSpellcheckManager::ckInteractive) {
            // insert returns second == false for a language already warned about, so each language
            // is warned about at most once per run.
            if (language == NoLanguage || !Reported.insert(language).second)
                return;
            Select(unit);
            // Nothing is offered for download here: the warning is all there is to say.
            ShowWarning(FormatMessageText("No spellchecker is installed for language %s.",
                                          { GetLangManager().GetLanguageName(language) }));
        } else if (m_mode == TSpellcheckManager::ckNextUnsupported) {
            // The word the caret was put at by the last search: the next one is wanted.
            if (ComparePositions(unit.Start, m_doc.Caret) == 0)
                return;
            MoveCaret(unit.Start);
            Found = Stopped = true;
        }
    }

    // Adds the mark to the paragraph. Only misspelling marks set HasMisspellings and count in
    // Counter; unsupported-language marks are not counted.
    void Mark(const TTextSpan& span, int32_t kind)
    {
        TPar& par = *m_doc.Par(span.Start.Paragraph);
        AddParagraphSpellMark(par, span.Start.Offset, span.Start.Offset + span.Length, kind);
        if (kind == MisspellingMark) {
            ResetParagraphSpellState(par).HasMisspellings = 1;
            ++Counter;
        }
    }

    TSpellcheckManager& m_manager;
    TDoc& m_doc;
    int32_t m_mode;
    // The ranges being walked; Replace shifts them as it edits the text.
    std::vector<TTextRange> m_ranges;
    // Index of the range being walked; Replace shifts ranges from this one on.
    size_t m_current { 0 };
    // The last word accepted or replaced, for the doubling check; valid only when m_havePrevious
    // is set.
    TTextSpan m_previous;
    std::string m_previousText;
    std::string m_pairSuggestion;
    bool m_havePrevious { false };
};

// Records that the range's part of each paragraph of it has been checked.
void RecordChecked(TDoc& doc, const TTextRange& range)
{
    // The last paragraph is clamped to the document, so a range ending past the last paragraph
    // records only what exists.
    const int32_t last = std::min(doc.ParCount() - 1, range.End.Paragraph);
    for (int32_t p = std::max(0, range.Start.Paragraph); p <= last; ++p) {
        const int32_t from = p == range.Start.Paragraph ? range.Start.Offset : 0;
        // Middle paragraphs are recorded whole, and the range's end paragraph is recorded up to
        // range.End.
        int32_t to = p == range.End.Paragraph ? range.End.Offset : doc.Par(p)->Length();
        // Up to the end mark is the whole paragraph.
        if (to >= LastPosition(doc, p))
            to = doc.Par(p)->Length();
        // An empty part is skipped only in the end paragraph; in earlier paragraphs even a
        // zero-length part, such as an empty paragraph, is recorded.
        if (to > from || p != range.End.Paragraph)
            AddParagraphCheckedSpan(*doc.Par(p), from, to);
    }
}

// The next background slice: about 32 characters from the document's background position
// on, within the body. Each paragraph end passed counts as one of them, so that a long run
// of empty paragraphs (the cells of big tables) cannot make one slice walk the whole body.
TTextRange NextSlice(TDoc& doc, const TTextRange& body)
{
    // A position before the body or past the last paragraph restarts the slices at the body's
    // start.
    TTextPosition start = doc.SpellBackgroundPosition;
    if (ComparePositions(start, body.Start) < 0 || start.Paragraph >= doc.ParCount())
        start = body.Start;
    TTextPosition end = start;
    int32_t covered = 0;
    // For example, starting at offset 20 of a paragraph whose end mark is at 30 takes 10
    // characters, then 1 for the paragraph end, then up to 21 of the next paragraph.
    while (covered < SliceCharacters) {
        const int32_t last = LastPosition(doc, end.Paragraph);
        if (end.Offset >= last) {
            // In the body's last paragraph the slice stops at the end mark even when it is short
            // of 32.
            if (end.Paragraph >= body.End.Paragraph)
                break;
            ++end.Paragraph;
            end.Offset = 0;
            ++covered;
            continue;
        }
        const int32_t step = std::min(SliceCharacters - covered, last - end.Offset);
        end.Offset += step;
        covered += step;
    }
    TTextRange range;
    range.Start = start;
    range.End = end;
    return range;
}

// Done once the position reaches the end mark of the body's last paragraph or lies beyond that
// paragraph.
bool BackgroundDone(const TDoc& doc, const TTextRange& body)
{
    const TTextPosition& at = doc.SpellBackgroundPosition;
    return at.Paragraph > body.End.Paragraph ||
           (at.Paragraph == body.End.Paragraph &&
            at.Offset >= LastPosition(doc, body.End.Paragraph));
}

// Runs the check with the document marked as being checked, as it was before afterwards.
class TCheckRunningMark
{
public:
    // Keeping the earlier value means a nested RunCheck, as RunInteractiveCheck makes after
    // setting a language, leaves the flag set for the outer run.
    explicit TCheckRunningMark(TDoc& doc) : m_doc(doc), m_was(doc.SpellCheckRunning)
    {
        doc.SpellCheckRunning = true;
    }
    ~TCheckRunningMark() { m_doc.SpellCheckRunning = m_was; }
    TCheckRunningMark(const TCheckRunningMark&) = delete;
    TCheckRunningMark& operator=(const TCheckRunningMark&) = delete;

private:
    TDoc& m_doc;
    bool m_was;
};

} // namespace DocumentSpellCheck

// Only space characters count as the gap, and at least one is needed. A word directly before
// current, or spaces reaching the paragraph's start, give the empty result with current's start.
TWordSpan PreviousWordAcrossSpaces(TSpellcheckManager& manager, TDoc& doc,
                                   const TTextSpan& current)
{
    TWordSpan none;
    none.Start = current.Start;
    const TPar& par = *doc.Par(current.Start.Paragraph);
    int32_t offset = current.Start.Offset - 1;
    int32_t spaces = 0;
    while (offset >= 0 && par.CodeAt(offset) == ' ') {
        --offset;
        ++spaces;
    }
    if (spaces == 0 || offset < 0)
        return none;
    TTextPosition at = current.Start;
    at.Offset = offset;
    int32_t language = 0;
    // The word is looked up at the last character before the spaces.
    const TWordSpan previous = manager.GetWordAt(doc, at, language);
    if (previous.Length <= 0 || previous.Start.Paragraph != current.Start.Paragraph)
        return none;
    return previous;
}

// Stores the typer in the static that TypeReplacement reads.
void SetSpellcheckTyper(TSpellcheckTyper typer)
{
    DocumentSpellCheck::Typer() = typer;
}

// A document without paragraphs counts as done.
bool BackgroundSpellCheckDone(TDoc& doc)
{
    return doc.ParCount() == 0 || DocumentSpellCheck::BackgroundDone(doc, doc.GetBodyRange());
}

// Resets the last results, then dispatches. ckReplaceWithSuggestion does nothing here, background
// runs timed slices, shown text checks the given range, and the two searches go round from the
// caret. Every other mode runs the interactive check.
void TSpellcheckManager::RunCheck(TDoc& doc, int32_t mode, const TTextRange& range)
{
    using namespace DocumentSpellCheck;
    LastCheckCount = 0;
    LastCheckFound = false;
    if (mode == ckReplaceWithSuggestion || doc.ParCount() == 0)
        return;
    // The mark stays set for the whole call, nested runs included.
    const TCheckRunningMark running(doc);
    const TTextRange body = doc.GetBodyRange();

    if (mode == ckBackground) {
        RunBackgroundSlices(doc, body);
        return;
    }

    std::vector<TTextRange> ranges;
    if (mode == ckShownText) {
        // The requested range is clamped into the document: paragraphs to existing ones, the start
        // offset to the end mark, and the end offset to the paragraph's length.
        TTextRange checked = range;
        const int32_t last = doc.ParCount() - 1;
        checked.Start.Paragraph = std::clamp(checked.Start.Paragraph, 0, last);
        checked.End.Paragraph = std::clamp(checked.End.Paragraph, 0, last);
        checked.Start.Offset = std::clamp(checked.Start.Offset, 0,
                                          LastPosition(doc, checked.Start.Paragraph));
        checked.End.Offset =
            std::clamp(checked.End.Offset, 0, doc.Par(checked.End.Paragraph)->Length());
        ranges.push_back(checked);
        WidenToWords(doc, ranges);
        TCheckRun run(*this, doc, mode);
        run.CheckRanges(ranges);
        // WidenToWords turns one range into exactly one, so recording the front range records all
        // that was checked.
        LastCheckCount = run.Counter;
        RecordChecked(doc, ranges.front());
        return;
    }

    if (mode == ckNextMisspelling || mode == ckNextUnsupported) {
        // From after the caret, leaving out the word the caret stands in.
        TTextPosition start = doc.Caret;
        // Moves two characters past the caret, or one when the caret is at the end mark. For
        // example, caret 5 gives 7; if a word covers 7 and starts at 3, start becomes 3, and if it
        // starts at 7, start becomes 6.
        start.Offset += start.Offset < LastPosition(doc, start.Paragraph) ? 2 : 1;
        // When the move overshoots the end mark, as from a caret at the end mark or just before
        // it, the start stays at the end mark.
        if (start.Offset > LastPosition(doc, start.Paragraph)) {
            start.Offset = LastPosition(doc, start.Paragraph);
        } else {
            int32_t language = 0;
            const TWordSpan word = GetWordAt(doc, start, language);
            if (word.Length > 0 && word.Start.Paragraph == start.Paragraph)
                start.Offset = std::min(start.Offset - 1, word.Start.Offset);
        }
        TTextRange first;
        first.Start = start;
        first.End = body.End;
        TCheckRun run(*this, doc, mode);
        run.CheckRanges({ first });
        // The same run walks the second range, so Found and Reported carry over. The round from
        // the body's start is walked only when nothing was found after the caret.
        if (!run.Found) {
            // Round from the body's start to where the walk began.
            TTextRange rest;
            rest.Start = body.Start;
            rest.End = start;
            run.CheckRanges({ rest });
        }
        LastCheckFound = run.Found;
        return;
    }
    RunInteractiveCheck(doc);
}

void TSpellcheckManager::RunBackgroundSlices(TDoc& doc, const TTextRange& body)
{
    using namespace DocumentSpellCheck;
    // Slices follow each other for a few milliseconds: the typing that the timer's runs
    // are woven between never waits long.
    const int64_t started = TickCount();
    do {
        std::vector<TTextRange> ranges { NextSlice(doc, body) };
        // The position moves to the slice's end before widening, so the next slice starts after
        // this one. When widening carried the end further in the same paragraph, the position
        // follows, so the next slice does not begin inside the word just checked.
        doc.SpellBackgroundPosition = ranges.front().End;
        WidenToWords(doc, ranges);
        if (ComparePositions(ranges.back().End, doc.SpellBackgroundPosition) > 0 &&
            ranges.back().End.Paragraph == doc.SpellBackgroundPosition.Paragraph)
            doc.SpellBackgroundPosition = ranges.back().End;
        TCheckRun run(*this, doc, ckBackground);
        run.CheckRanges(ranges);
        // Accumulates over the slices, since RunCheck set LastCheckCount to zero first.
        LastCheckCount += run.Counter;
        if (run.Counter > 0)
            doc.SpellMisspellingsFound = true;
        if (!run.Reported.empty() || run.NoLanguageWords > 0)
            doc.SpellUnsupportedFound = true;
        RecordChecked(doc, ranges.front());
    } while (!BackgroundDone(doc, body) && TickCount() - started < BackgroundBudgetMs);
}

namespace DocumentSpellCheck {

std::vector<TTextRange> ToRanges(const TCompoundFragment& fragment)
{
    std::vector<TTextRange> ranges;
    for (int32_t i = 0; i < fragment.Count(); ++i)
        ranges.push_back(fragment.Item(i));
    return ranges;
}

// The parts of the body the ranges leave out, empty ones dropped.
std::vector<TTextRange> RestOfBody(const TDoc& doc, const std::vector<TTextRange>& ranges,
                                   const TTextRange& body)
{
    // After InvertFragments the fragment is read back as the parts of the body outside the ranges.
    TCompoundFragment fragment;
    fragment.SetCount(static_cast<int32_t>(ranges.size()));
    for (size_t i = 0; i < ranges.size(); ++i)
        fragment.Item(static_cast<int32_t>(i)) = ranges[i];
    doc.InvertFragments(fragment, body);
    std::vector<TTextRange> rest = ToRanges(fragment);
    std::erase_if(rest, [](const TTextRange& range) { return IsEmptyRange(range); });
    return rest;
}

// The header and footer containers in the order they are offered: every header, section
// by section, then every footer; each container once.
std::vector<TField*> HeaderFooterContainers(TDoc& doc)
{
    // Section bounds are brought up to date before SortedSections is read.
    doc.UpdateSectionBounds();
    std::vector<TField*> containers;
    for (const bool headers : { true, false })
        for (TSection* section : doc.SortedSections)
            for (int slot = 0; slot < HeaderFooterSlotCount; ++slot) {
                TField* container = section->HeadersFooters[static_cast<size_t>(slot)];
                // A container found in several slots or sections is added once only.
                if (container && IsHeaderSlot(slot) == headers &&
                    std::ranges::find(containers, container) == containers.end())
                    containers.push_back(container);
            }
    return containers;
}

} // namespace DocumentSpellCheck

// Checks the selection, or from the caret to the body's end and then round from the body's start.
// Then, after confirmation, it checks the rest of the body after a selection and the headers and
// footers, empties the change-all lists and reports. In one-word mode only the first walk runs and
// no report is shown.
void TSpellcheckManager::RunInteractiveCheck(TDoc& doc)
{
    using namespace DocumentSpellCheck;
    const bool oneWord = OneWordCheck;
    const bool hadSelection = doc.HasSelection();
    const bool inHeaderFooter = doc.EditedHeaderFooter != nullptr;
    // Saved so the caret can return to it after the dialogs have moved it.
    const TTextPosition savedCaret = doc.Caret;
    const TTextRange body = doc.GetBodyRange();
    std::vector<TTextRange> ranges;
    if (hadSelection) {
        ranges = ToRanges(*doc.CopySelection());
    } else {
        TTextRange fromCaret;
        fromCaret.Start = doc.Caret;
        fromCaret.End = body.End;
        ranges.push_back(fromCaret);
    }
    WidenToWords(doc, ranges);
    TPushedFlags checking(doc, { dfSaving });
    TCheckRun run(*this, doc, ckInteractive);
    run.CheckRanges(ranges);
    // The ranges as shifted by replacements, so the rest of the body is worked out from where the
    // text now is.
    ranges = run.Ranges();
    // Round from the body's start to the caret.
    if (!hadSelection && !run.Stopped && !oneWord)
        run.CheckRanges(RestOfBody(doc, ranges, doc.GetBodyRange()));

    if (!oneWord && !run.Stopped && hadSelection) {
        const std::vector<TTextRange> rest = RestOfBody(doc, ranges, doc.GetBodyRange());
        // The optional message entry depends on whether a header or footer was being edited; the
        // same entry is passed to MessageDialogOptional.
        const int32_t entry = inHeaderFooter ? 29 : 14;
        if (!rest.empty() &&
            MessageDialogOptional(OptionalMessage(entry).Text, mtConfirm, entry) == mrYes)
            run.CheckRanges(rest);
    }
    if (!oneWord && !run.Stopped) {
        const std::vector<TField*> containers = HeaderFooterContainers(doc);
        const int32_t entry = inHeaderFooter ? 31 : 30;
        if (!containers.empty() &&
            MessageDialogOptional(OptionalMessage(entry).Text, mtConfirm, entry) == mrYes)
            for (TField* container : containers) {
                // The header or footer being edited is skipped.
                if (container == doc.EditedHeaderFooter)
                    continue;
                TTextRange range = container->Range;
                // Each container's range is taken to its end paragraph's end mark.
                range.End.Offset = LastPosition(doc, range.End.Paragraph);
                run.CheckRanges({ range });
                if (run.Stopped)
                    break;
            }
    }

    // Each spellchecker's change-all lists are emptied after every interactive check, also after a
    // cancel or in one-word mode.
    for (const std::unique_ptr<TSpellchecker>& spellchecker : m_spellcheckers)
        if (spellchecker->ChangeAllLexicon) {
            spellchecker->ChangeAllLexicon->Words.Clear();
            spellchecker->ChangeAllLexicon->Replacements.Clear();
        }
    LastCheckCount = run.Counter;
    if (run.Stopped || oneWord)
        return;

    // When every word counted had no language, the user picks a language. It is applied to the
    // selection's ranges or to the whole body, and the interactive check then runs anew, which
    // resets the last results.
    if (run.Words > 0 && run.Words == run.NoLanguageWords) {
        ShowInformation("No specific language coding could be found for any fragment of this "
                        "document.\rPlease specify which language you wish Pelorind to use.");
        TLanguageDialogServices& dialogs = GetLanguageDialogServices();
        int32_t language = 0;
        // A cancel or a choice of NoLanguage ends the check here with nothing changed.
        if (!dialogs.ChooseLanguage(language, 0, "Language", 16000) || language == NoLanguage)
            return;
        // Only the language attribute is set in the format that FormatFont applies.
        TCharFormat format = UnsetCharFormat();
        format[TCharAttr::Language] = language;
        std::vector<TTextRange> target;
        if (hadSelection)
            target = ranges;
        else
            target.push_back(doc.GetBodyRange());
        WidenToWords(doc, target);
        TCompoundFragment fragment;
        fragment.SetCount(static_cast<int32_t>(target.size()));
        for (size_t i = 0; i < target.size(); ++i)
            fragment.Item(static_cast<int32_t>(i)) = target[i];
        doc.FormatFont(&fragment, nullptr, format, 0);
        RunCheck(doc, ckInteractive, EmptyRange);
        return;
    }
    // The caret returns to its saved place only when that still lies in the body.
    if (PositionInRangeInclusive(savedCaret, doc.GetBodyRange()))
        doc.SetCursorPos(savedCaret.Paragraph, savedCaret.Offset, -1, TDoc::scRemoveSelection);
    doc.ScrollCaretIntoView(0);
    const std::string caution =
        run.NoLanguageWords > 0
            ? "\r\rCaution! All text fragments with no specific language coding have been "
              "skipped over by the spellchecker.\rIf you wish Pelorind to check over such "
              "uncoded fragments of text, please select them first, then apply the appropriate "
              "language coding to them.\rLaunch spellchecking again."
            : "";
    // Only the first "%d" in the report is replaced with the count of replacements; the caution is
    // then formatted into the text.
    std::string report = OptionalMessage(48).Text;
    const size_t count = report.find("%d");
    if (count != std::string::npos)
        report.replace(count, 2, std::to_string(run.Counter));
    MessageDialogOptional(FormatMessageText(report, { caution }), mtInformation, 48);
}

void TSpellcheckManager::RunCheck(TDoc& doc, int32_t mode, const TTextRange& range,
                                  const std::u16string& replacement)
{
    // Types the text over the selection as its own undo step, not joined to the one before it, and
    // records one change.
    if (mode != ckReplaceWithSuggestion) {
        RunCheck(doc, mode, range);
        return;
    }
    LastCheckCount = 0;
    DocumentSpellCheck::TypeReplacement(doc, replacement, false);
    LastCheckCount = 1;
}

void TSpellcheckManager::RunCheck(TDoc& doc, int32_t mode, const TTextRange& range,
                                  int32_t replacement)
{
    const std::vector<std::u16string>& suggestions = WordAtCaret.Suggestions;
    if (mode != ckReplaceWithSuggestion) {
        RunCheck(doc, mode, range);
        return;
    }
    // An index outside the caret word's suggestions does nothing and leaves LastCheckCount as it
    // was.
    if (replacement < 0 || replacement >= static_cast<int32_t>(suggestions.size()))
        return;
    const std::u16string text = suggestions[static_cast<size_t>(replacement)];
    RunCheck(doc, mode, range, text);
}
