// Spell checking as you type: the document's spell state and its background check, the
// word being typed (judged only once it is finished), and the examination of the word at
// the caret for the spelling menu and the status bar.

#include "language/LiveSpelling.h"

#include "foundation/Options.h"
#include "language/DocumentSpellCheck.h"
#include "language/ParagraphSpelling.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/WordCheck.h"
#include "language/WordCheckInContext.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocumentFormat.h"
#include "model/DocumentHost.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <string>
#include <vector>

// Named apart: the file is compiled together with other language sources.
namespace LiveSpelling {

// A word left alone this long is judged although the caret still stands in it.
constexpr int64_t TrackedWordPatienceMs = 4999;
// How many paragraphs already checked one background run may step over.
constexpr int32_t MostParagraphsSteppedOver = 1024;

bool IsOpenDocument(const TDoc& doc)
{
    const std::vector<TDoc*> open = GetDocumentHost().OpenDocuments();
    return std::ranges::find(open, &doc) != open.end();
}

void RequestMainFormUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

// The index and span of the paragraph's laid-out line that holds the character at the
// offset; false when the paragraph has no lines (it is not laid out).
bool LineHolding(const TDoc& doc, int32_t paragraph, int32_t offset, int32_t& index,
                 int32_t& from, int32_t& to)
{
    const int32_t count = static_cast<int32_t>(doc.Par(paragraph)->Lines.size());
    for (index = 0; index < count; ++index)
        if (doc.LaidOutLineSpan(paragraph, index, from, to) && offset < to)
            return offset >= from || index == 0;
    // Past the last line: the paragraph's mark, on its last line.
    index = count - 1;
    return count > 0 && doc.LaidOutLineSpan(paragraph, index, from, to);
}

TTextPosition SpanEnd(const TTextSpan& span)
{
    TTextPosition end = span.Start;
    end.Offset += span.Length;
    return end;
}

// The tracked word with the start of the line before it: typing may have moved the word
// onto the next line, away from a mark it had at the end of the line before.
TTextRange TrackedWordRange(const TDoc& doc, const TTextSpan& word)
{
    TTextRange range;
    range.Start = word.Start;
    range.End = SpanEnd(word);
    int32_t index = 0;
    int32_t from = 0;
    int32_t to = 0;
    if (word.Start.Offset > 0 &&
        LineHolding(doc, word.Start.Paragraph, word.Start.Offset - 1, index, from, to))
        range.Start.Offset = std::min(range.Start.Offset, from);
    return range;
}

// The range to repaint after the tracked word was checked: on to the first position of the
// line after the word's, whose start may have changed with the word.
TTextRange RepaintRangeAfterCheck(const TDoc& doc, TTextRange range, const TTextSpan& word)
{
    const int32_t paragraph = word.Start.Paragraph;
    int32_t index = 0;
    int32_t from = 0;
    int32_t to = 0;
    const int32_t last = word.Start.Offset + std::max(0, word.Length - 1);
    if (!LineHolding(doc, paragraph, last, index, from, to))
        return range;
    if (doc.LaidOutLineSpan(paragraph, index + 1, from, to)) {
        range.End.Offset = from + 1;
        return range;
    }
    const int32_t next = paragraph + 1;
    if (next < doc.ParCount() && doc.StoryOfParagraph(next) == doc.StoryOfParagraph(paragraph) &&
        !doc.Par(next)->Lines.empty()) {
        range.End.Paragraph = next;
        range.End.Offset = 1;
    }
    return range;
}

// While the tracked word is checked, the word check knows it as the word just typed.
class TTypedWordScope
{
public:
    TTypedWordScope(const TDoc& doc, const TTextSpan& word)
    {
        const TTypedWordUnderCheck typed { word.Start, doc.FormatCode == fmtEncrypted };
        SetTypedWordQuery([typed]() -> std::optional<TTypedWordUnderCheck> { return typed; });
    }
    ~TTypedWordScope() { SetTypedWordQuery({}); }
    TTypedWordScope(const TTypedWordScope&) = delete;
    TTypedWordScope& operator=(const TTypedWordScope&) = delete;
};

// Steps the background position over whole paragraphs checked already (not the tracked
// word's, which is checked once the word is finished), taking in what they found; whether
// it stepped over any.
bool StepOverCheckedParagraphs(TDoc& doc, const TTextRange& body)
{
    TTextPosition& at = doc.SpellBackgroundPosition;
    const int32_t limit = at.Paragraph + MostParagraphsSteppedOver;
    const int32_t last = std::min(body.End.Paragraph, doc.ParCount() - 1);
    bool stepped = false;
    while (at.Paragraph <= last && at.Paragraph < limit) {
        const TPar& par = *doc.Par(at.Paragraph);
        if (!ParagraphSpellingValid(par, 0, par.Length()) ||
            (doc.SpellWordTracked && doc.TrackedWord.Start.Paragraph == at.Paragraph))
            break;
        doc.SpellMisspellingsFound |= par.Spelling->HasMisspellings != 0;
        doc.SpellUnsupportedFound |= par.Spelling->HasUnsupportedLanguage != 0;
        ++at.Paragraph;
        at.Offset = 0;
        stepped = true;
    }
    return stepped;
}

// A paragraph that painting checked in part, away from its start, is checked again from
// its start: the background's spans would not join the span checked.
void RestartPartlyCheckedParagraph(TDoc& doc)
{
    TTextPosition& at = doc.SpellBackgroundPosition;
    if (at.Paragraph < 0 || at.Paragraph >= doc.ParCount())
        return;
    TPar& par = *doc.Par(at.Paragraph);
    if (!par.Spelling || par.Spelling->Generation != SpellcheckManager().Generation ||
        par.Spelling->CheckedFrom == 0)
        return;
    par.Spelling->Generation = 0;
    at.Offset = 0;
}

void CheckBackgroundSlice(TDoc& doc)
{
    const TTextRange body = doc.GetBodyRange();
    if (BackgroundSpellCheckDone(doc))
        return;
    bool stepped = false;
    if (doc.SpellBackgroundPosition.Offset == 0 && !doc.EditedHeaderFooter)
        stepped = StepOverCheckedParagraphs(doc, body);
    if (stepped)
        return;
    RestartPartlyCheckedParagraph(doc);
    SpellcheckManager().RunCheck(doc, TSpellcheckManager::ckBackground, EmptyRange);
}

void SettleAtBodyEnd(TDoc& doc)
{
    if (doc.SpellWordTracked || !BackgroundSpellCheckDone(doc))
        return;
    if (doc.SpellMisspellingsFound)
        doc.SpellState = TDoc::TSpellState::MisspellingsSeen;
    else if (doc.SpellUnsupportedFound)
        doc.SpellState = TDoc::TSpellState::UnsupportedSeen;
    else
        doc.SpellState = TDoc::TSpellState::Clean;
    RequestMainFormUpdate();
}

} // namespace LiveSpelling

bool CheckingAsYouType()
{
    return (GetOptions().SpellCheck.Flags2 & TSpellCheckOptions::scCheckAsYouType) != 0;
}

void TDoc::InvalidateSpellState()
{
    using namespace LiveSpelling;
    if (NoSpellState || !IsOpenDocument(*this))
        return;
    SpellMisspellingsFound = false;
    SpellUnsupportedFound = false;
    if (SpellState == TSpellState::NotStarted)
        SpellRepaintPending = true;
    SpellState = TSpellState::Checking;
    SpellBackgroundPosition = TTextPosition();
    if (EditedHeaderFooter)
        SpellBackgroundPosition.Paragraph = GetHeaderFooterRange().Start.Paragraph;
    SpellWordTracked = false;
    RequestMainFormUpdate();
}

void TDoc::RepaintSpellMarks()
{
    if (SpellState == TSpellState::NotStarted)
        return;
    SpellRepaintPending = false;
    Paint(nullptr, nullptr);
}

void TDoc::TrackWordAtCaret(bool repaint)
{
    using namespace LiveSpelling;
    if (!CheckingAsYouType() || Caret.Paragraph < 0 || Caret.Paragraph >= ParCount())
        return;
    DeterminingTrackedWord = true;
    int32_t language = 0;
    const TWordSpan unit = SpellcheckManager().GetWordAt(*this, Caret, language);
    TrackedWord = unit;
    DeterminingTrackedWord = false;
    SpellWordTracked = unit.Length > 0;
    if (!SpellWordTracked)
        return;
    if (repaint && unit.Start.Paragraph == Caret.Paragraph) {
        // The word began on an earlier line: that line's part of it may carry a mark of
        // the word as it was, which the check of the shown line now leaves out.
        int32_t index = 0;
        int32_t from = 0;
        int32_t to = 0;
        if (LineHolding(*this, unit.Start.Paragraph, unit.Start.Offset, index, from, to) &&
            index < Caret.Line && LaidOutLineSpan(Caret.Paragraph, Caret.Line - 1, from, to)) {
            TTextRange range;
            range.Start = unit.Start;
            range.End = unit.Start;
            range.End.Offset = to;
            RepaintRange(range);
        }
    }
    TrackedWordTime = TickCount();
}

void TDoc::CheckTrackedWord(bool repaint)
{
    using namespace LiveSpelling;
    if (!SpellWordTracked)
        return;
    const TTextSpan word = TrackedWord;
    SpellWordTracked = false;
    if (word.Start.Paragraph >= 0 && word.Start.Paragraph < ParCount() &&
        !IsOutsideEditedStory(word.Start.Paragraph)) {
        const TTextRange range = TrackedWordRange(*this, word);
        CheckingTrackedWord = true;
        {
            const TTypedWordScope typed(*this, word);
            SpellcheckManager().RunCheck(*this, TSpellcheckManager::ckShownText, range);
        }
        CheckingTrackedWord = false;
        if (repaint)
            RepaintRange(RepaintRangeAfterCheck(*this, range, word));
    }
    InvalidateSpellState();
}

void BackgroundSpellStep(TDoc& doc)
{
    using namespace LiveSpelling;
    if (doc.SpellCheckRunning || doc.ParCount() == 0)
        return;
    if (doc.SpellState == TDoc::TSpellState::Checking) {
        if (doc.SpellWordTracked && TickCount() - doc.TrackedWordTime > TrackedWordPatienceMs)
            doc.CheckTrackedWord(true);
        CheckBackgroundSlice(doc);
        SettleAtBodyEnd(doc);
    }
    if (doc.SpellRepaintPending)
        doc.RepaintSpellMarks();
}

bool BackgroundSpellWorkWaits(const TDoc& doc)
{
    return doc.SpellState == TDoc::TSpellState::Checking || doc.SpellRepaintPending;
}

void TSpellcheckManager::CheckWordAtCaret(TDoc& doc)
{
    using namespace LiveSpelling;
    TMisspeltWordAtCaretPos& word = WordAtCaret;
    word.Misspelt = false;
    word.Doubled = false;
    word.DoubledText.clear();
    word.Suggestions.clear();
    word.Word.clear();
    word.Spellchecker = nullptr;
    word.NoSpellchecker = false;
    word.Span = TWordSpan();
    word.Span.Start = doc.Caret;
    word.Range.Start = word.Range.End = doc.Caret;
    if (doc.Caret.Paragraph < 0 || doc.Caret.Paragraph >= doc.ParCount())
        return;

    word.Span = GetWordAt(doc, doc.Caret, word.Language);
    if (word.Span.Length <= 0) {
        // Just after a word: the word before the blanks or stops the caret stands after.
        TTextPosition back = doc.Caret;
        const TPar& par = *doc.Par(back.Paragraph);
        while (back.Offset > 0 &&
               IsWordSeparatorAt(doc, back.Paragraph, par.CodeAt(back.Offset - 1),
                                 back.Offset - 1))
            --back.Offset;
        if (back.Offset != doc.Caret.Offset)
            word.Span = GetWordAt(doc, back, word.Language);
    }
    if (word.Span.NotToBeChecked)
        word.Span.Length = 0;
    if (word.Span.Length <= 0)
        return;

    const std::string text = doc.GetSpanText(word.Span);
    RangeFromPositionLength(word.Span, word.Range);
    if (doc.SpellState == TDoc::TSpellState::NotStarted) {
        doc.InvalidateSpellState();
        doc.RepaintSpellMarks();
    }

    word.NoSpellchecker = !HasSpellchecker(word.Language);
    TSpellchecker* spellchecker = word.NoSpellchecker ? nullptr
                                                      : FindSpellchecker(word.Language, true);
    word.NoSpellchecker = spellchecker == nullptr;
    word.Spellchecker = spellchecker;
    if (!spellchecker)
        return;
    word.Word = spellchecker->ToWide(text);

    std::vector<std::string> suggestions;
    spellchecker->SuggestionContext = { doc.Par(word.Span.Start.Paragraph), word.Span };
    word.Misspelt = spellchecker->CheckWordInContext(text, &word.Span, true, &suggestions,
                                                     word.Language) ==
                        TSpellchecker::crMisspelt &&
                    spellchecker->CheckPhrases(doc, word.Span, word.Language, &suggestions,
                                               text) == TSpellchecker::crMisspelt;
    spellchecker->SuggestionContext = {};

    if (!word.Misspelt && (GetOptions().SpellCheck.Flags2 & TSpellCheckOptions::scReportDoubledWords)) {
        const TWordSpan previous = PreviousWordAcrossSpaces(*this, doc, word.Span);
        std::string pair;
        if (previous.Length > 0 && IsDoubledWord(doc, previous, word.Span, pair, text,
                                                 doc.GetSpanText(previous))) {
            TTextSpan pairSpan;
            pairSpan.Start = previous.Start;
            pairSpan.Length =
                word.Span.Start.Offset + word.Span.Length - previous.Start.Offset;
            suggestions.clear();
            if (spellchecker->CheckWord(pair, nullptr, word.Language) ==
                    TSpellchecker::crMisspelt &&
                spellchecker->CheckPhrases(doc, pairSpan, word.Language, &suggestions, pair) ==
                    TSpellchecker::crMisspelt) {
                word.Misspelt = true;
                word.Doubled = true;
                word.DoubledText = spellchecker->ToWide(pair);
            }
        }
    }
    if (word.Misspelt)
        for (const std::string& suggestion : suggestions)
            word.Suggestions.push_back(spellchecker->ToWide(suggestion));
}

bool TSpellcheckManager::StatusBarClick(TDoc& doc)
{
    doc.CheckTrackedWord(true);
    const bool misspellings =
        doc.SpellState == TDoc::TSpellState::MisspellingsSeen ||
        (doc.SpellState == TDoc::TSpellState::Checking && doc.SpellMisspellingsFound);
    const bool unsupported = doc.SpellState == TDoc::TSpellState::UnsupportedSeen;
    if (misspellings || unsupported) {
        RunCheck(doc, misspellings ? ckNextMisspelling : ckNextUnsupported, EmptyRange);
        CheckWordAtCaret(doc);
        const bool found = misspellings ? WordAtCaret.Misspelt : WordAtCaret.NoSpellchecker;
        if (!found)
            return false;
        if (doc.DocForm)
            doc.DocForm->PopupContextMenuAtCaret();
        return true;
    }
    if (doc.SpellState == TDoc::TSpellState::NotStarted)
        doc.InvalidateSpellState();
    return false;
}
