// The AutoCorrect passes over text: the quiet pass inside another operation, and the
// AutoCorrect command that asks about every change.

#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/CharClasses.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/Progress.h"
#include "foundation/ScopeGuard.h"
#include "language/AutocorrectEngine.h"
#include "language/AutocorrectLangOptions.h"
#include "language/AutocorrectManager.h"
#include "language/LanguageDialogServices.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What each pass looks for after a word: first the rules that read the word, then the
// spacing and quotation rules, which read what the first pass left.
constexpr uint32_t WordRules = 0x1FF0F;           // rules 0-3 and 8-16
constexpr uint32_t RangeSpacingRules = 0xF0;      // rules 4-7
// The command's second pass adds bits 11 and 16 to the range pass's mask: 0x108F0 is 0xF0 plus
// 0x800 plus 0x10000.
constexpr uint32_t CommandSpacingRules = 0x108F0; // rules 4-7, lists and horizontal rules
// Both callers run the word rules over the whole paragraph first, then the spacing rules on a
// second run from its start.
constexpr int PassCount = 2;

// Rule 0 alone where no whole word stands before the position (plus the hyperlink rule
// where a web address ends); every word rule elsewhere.
uint32_t FirstPassMask(TDoc& doc, int32_t paragraph, int32_t offset)
{
    const TPar& par = *doc.Par(paragraph);
    // The code at offset - 2 is the last character before the separator at offset - 1. A
    // non-separator there means a whole word ends just before the position; at offset 0 or 1 no
    // such character exists.
    if (offset > 1 && !IsWordSeparator(par.CodeAt(offset - 2)))
        return WordRules;
    uint32_t mask = AutocorrectRuleBit(arReplaceText);
    // The hyperlink rule is added only when a URL ends exactly at offset - 1. For offset 10, a URL
    // starting at 3 must be 6 characters long.
    if (offset > 1) {
        TTextPosition before;
        MakePosition(paragraph, offset - 2, before);
        const TTextSpan url = doc.UrlAt(before);
        if (url.Length > 0 && url.Start.Offset + url.Length == offset - 1)
            mask |= AutocorrectRuleBit(arHyperlinks);
    }
    return mask;
}

// One past the end of the word or link at the offset, apostrophes splitting words.
int32_t AfterWordAt(TDoc& doc, int32_t paragraph, int32_t offset)
{
    // Apostrophes count as separators while this object lives, so the word span below stops at an
    // apostrophe.
    const TSeparatorOverride apostrophes(TSeparatorOverride::TAs::Separators);
    TTextPosition at;
    MakePosition(paragraph, offset, at);
    const TTextSpan word = doc.WordOrLinkAt(at);
    // With no word at the offset the result is offset + 1, a single step.
    const int32_t end = word.Length > 0 ? word.Start.Offset + word.Length : offset;
    return end + 1;
}

// The next offset the rules look back from: over one separator, or past the word there.
int32_t NextOffset(TDoc& doc, int32_t paragraph, int32_t offset)
{
    const TPar& par = *doc.Par(paragraph);
    int32_t next = offset + 1;
    // On a word character the scan jumps to just past the separator after the word, where the
    // rules see that word behind them.
    if (offset < par.Length() && !IsWordSeparator(par.CodeAt(offset))) {
        next = AfterWordAt(doc, paragraph, offset);
    } else if (offset < par.Length()) {
        TTextPosition at;
        MakePosition(paragraph, offset, at);
        if (doc.FilePathAt(at).Length > 0)
            next = AfterWordAt(doc, paragraph, offset);
    }
    // The paragraph's last word is looked at from the paragraph mark.
    const int32_t lastOffset = par.Length() - 1;
    // The max ensures the scan always moves forward by at least one.
    next = std::max(next, offset + 1);
    // Below the last offset the result is capped at it, so the paragraph mark's position is always
    // visited. Example: with length 20 a jump to 22 becomes 19; from 19 the step goes beyond the
    // paragraph and ends the scan.
    return offset < lastOffset ? std::min(next, lastOffset) : next;
}

int32_t FirstOffset(TDoc& doc, int32_t paragraph, int32_t from)
{
    const int32_t lastOffset = doc.Par(paragraph)->Length() - 1;
    // The first look is from just past the word at from, capped at the paragraph mark's offset.
    return std::min(AfterWordAt(doc, paragraph, from), lastOffset);
}

// Runs one rule at the offset as code 27; true when it recorded a change, with what the
// rule did in result.
bool RunRule(TDoc& doc, int32_t paragraph, int32_t offset, int rule, TAutocorrectCall& result)
{
    TTextPosition at;
    MakePosition(paragraph, offset, at);
    // result is reachable through this pointer only during Perform. The guard clears it
    // afterwards, on an exception too, so no pointer to the local outlives the call.
    doc.AutocorrectRuleResult = &result;
    const TScopeGuard forget([&doc] { doc.AutocorrectRuleResult = nullptr; });
    doc.Perform(
        TAutocorrectRangeRuleRequest { .Position = at, .Rule = static_cast<uint8_t>(rule) });
    // Success is read from the dfStepRecorded flag after Perform, not from a return value.
    return doc.Flag(dfStepRecorded);
}

void JoinLastStep(TDoc& doc)
{
    // Setting Join on the newest undo step ties it to the step before.
    if (TOperation* step = doc.LastStep())
        step->Join = 1;
}

std::u16string Widened(std::string_view text)
{
    // Always converts with code page 1252, whatever the document's code page.
    return AnsiToWide(text, 1252);
}

std::u16string ReplaceAll(std::u16string text, std::u16string_view what, std::u16string_view with)
{
    // The search resumes after the inserted text, so replacement text is never scanned again; with
    // an empty replacement it resumes at the same place.
    for (size_t at = text.find(what); at != std::u16string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::u16string Filled(std::u16string text, std::initializer_list<std::u16string> values)
{
    for (const std::u16string& value : values) {
        // Each value fills the next %s. Extra values are dropped, and a %s with no value left
        // stays as it is.
        const size_t at = text.find(u"%s");
        if (at == std::u16string::npos)
            break;
        text.replace(at, 2, value);
    }
    return text;
}

const char* RuleMessage(int rule)
{
    static constexpr const char* messages[AutocorrectRuleCount] {
        "",
        "Correct two initial capitals",
        "Correct accidental use of CAPS LOCK key",
        "Capitalize first letter of sentence",
        "",
        "Spare space(s) or tab(s) - Remove",
        "Add missing space(s)",
        "Replace ordinary space\rwith nonbreaking space",
        "Ordinal - Format abbreviation with superscript",
        "Fraction - Format with super/sub script (\xBD)",
        "Format hyperlink",
        "Replace manual bulleting or numbering with automatic",
        "",
        "",
        "",
        "",
        "Replace hyphens with horizontal line",
    };
    // Indexed by rule number.
    return messages[rule];
}

// The question for one change of a rule.
std::u16string ChangeMessage(int rule, const TAutocorrectCall& call)
{
    const TAutocorrectLangOptions& options = TAutocorrectManager::GetLangOptions(call.Language);
    switch (rule) {
    case arReplaceText: {
        const TAutocorrectReplacement& found = call.Replacement;
        // A replacement with a superscript range is asked about only as superscripting.
        if (!IsEmptyRange(found.Superscript))
            return u"Superscript the abbreviated part";
        // In the replacement, ^s^ shows as a degree sign and ^^ is dropped; in the typed text,
        // no-break spaces also show as degree signs.
        const std::u16string shown =
            ReplaceAll(ReplaceAll(found.MarkedUp, u"^s^", u"\u00B0"), u"^^", u"");
        return Filled(u"Replace\r\"%s\" with\r\"%s\"",
                      { ReplaceAll(Widened(found.Typed), u"\u00A0", u"\u00B0"), shown });
    }
    case arQuotes: {
        // A single straight quote shows the exact curly character. A double quote names the
        // language's quotation style instead, and indexes above 3 use the last style.
        if (call.StraightQuote == u'\'')
            return Filled(u"Replace straight '\rwith curly %s",
                          { std::u16string(1, call.TypographicQuote) });
        static constexpr const char16_t* styles[] { u"\u201Ccurly\u201D", u"\u00ABFrench\u00BB",
                                                    u"\u201EGerman\u201C",
                                                    u"\u00BBGerman guillemets\u00AB" };
        return Filled(u"\"Straight\" quote\rReplace with %s quote",
                      { styles[std::min<int>(options.Quotes, 3)] });
    }
    case arLanguageFlag0:
    case arLanguageFlag1:
    case arLanguageFlag2:
        // Language flag rules take their caption from the language's flag entry; with no entry or
        // no caption the question is empty.
        if (options.FlagsEntry >= 0)
            if (const char* caption = AutocorrectLangFlags[static_cast<size_t>(options.FlagsEntry)]
                                          .Captions[static_cast<size_t>(rule - arLanguageFlag0)])
                return Widened(caption);
        return {};
    default:
        return Widened(RuleMessage(rule));
    }
}

// The paragraphs of a pass, in the order it visits them.
struct TParagraphSpan
{
    int32_t First { 0 };
    int32_t Last { 0 };
};

std::vector<TParagraphSpan> PassScope(TDoc& doc)
{
    std::vector<TParagraphSpan> scope;
    // A real selection gives its ranges' paragraphs, sorted and merged where they overlap or
    // touch: 2-4, 5-7 and 10-11 become 2-7 and 10-11.
    if (!IsCaretOnly(*doc.Selection)) {
        for (int32_t i = 0; i < doc.Selection->Count(); ++i) {
            const TTextRange range = doc.Selection->Item(i);
            scope.push_back({ range.Start.Paragraph, range.End.Paragraph });
        }
        std::ranges::sort(scope, {}, &TParagraphSpan::First);
        std::vector<TParagraphSpan> merged;
        for (const TParagraphSpan& span : scope) {
            if (!merged.empty() && span.First <= merged.back().Last + 1)
                merged.back().Last = std::max(merged.back().Last, span.Last);
            else
                merged.push_back(span);
        }
        return merged;
    }
    // From the caret's paragraph to the end, then round from the start to the paragraph
    // before it.
    const TTextRange story = doc.GetStoryRange();
    // With only a caret, the caret's paragraph, clamped into the story, starts a wrap-around
    // scope: caret 5 in a story of paragraphs 0-9 gives 5-9, then 0-4.
    const int32_t caret =
        std::clamp(doc.Caret.Paragraph, story.Start.Paragraph, story.End.Paragraph);
    scope.push_back({ caret, story.End.Paragraph });
    if (caret > story.Start.Paragraph)
        scope.push_back({ story.Start.Paragraph, caret - 1 });
    return scope;
}

// One AutoCorrect command over a document: its answers so far and what it has changed.
class TInteractivePass
{
public:
    explicit TInteractivePass(TDoc& doc) : m_doc(doc), m_dialogs(GetLanguageDialogServices()) {}

    bool Cancelled() const { return m_cancelled; }
    int32_t Changes() const { return m_changes; }

    void RunParagraph(int32_t paragraph)
    {
        // Each paragraph gets both passes before the next paragraph starts, and the second pass
        // restarts at the paragraph's first word.
        for (int pass = 1; pass <= PassCount && !m_cancelled; ++pass) {
            int32_t offset = FirstOffset(m_doc, paragraph, 0);
            // The length is read again on every round, because the rules change the text.
            while (!m_cancelled && offset < m_doc.Par(paragraph)->Length()) {
                const uint32_t mask =
                    pass == 1 ? FirstPassMask(m_doc, paragraph, offset) : CommandSpacingRules;
                for (int rule = 0; rule < AutocorrectRuleCount && !m_cancelled; ++rule)
                    if ((mask & AutocorrectRuleBit(static_cast<TAutocorrectRule>(rule))) != 0)
                        offset = RunRuleAt(paragraph, offset, rule);
                if (m_cancelled || offset >= m_doc.Par(paragraph)->Length())
                    break;
                offset = NextOffset(m_doc, paragraph, offset);
            }
        }
    }

    // A question answered: from now on the window shows the progress, and its Cancel
    // ends the pass.
    void OfferCancel()
    {
        // The dialog is called only once some question has been asked, and a Cancel answer stops
        // the pass.
        if (!m_cancelled && TAutocorrectManager::Asked() &&
            m_dialogs.AskAutocorrectConfirmation({}, {}, 0, true) ==
                TLanguageDialogServices::caCancel)
            m_cancelled = true;
    }

private:
    // Runs the rule at the offset, decides about its change, and returns the offset the
    // scan goes on from.
    int32_t RunRuleAt(int32_t paragraph, int32_t offset, int rule)
    {
        TAutocorrectCall result;
        bool changed = false;
        {
            // Rules run without the keyboard's typing format. After Autocorrect All the caret is
            // also not scrolled to each change; that flag is popped before keep restores the rest.
            TPushedFlags keep(m_doc, { dfNoKeyboardTypingFormat });
            if (m_autocorrectAll)
                m_doc.PushFlagOn(dfNoCaretScroll);
            changed = RunRule(m_doc, paragraph, offset, rule, result);
            if (m_autocorrectAll)
                m_doc.PopFlags(1);
        }
        if (!changed)
            return offset;
        // Every recorded change sets dfAutocorrectChanged, even one the user then rejects and
        // undoes.
        m_doc.SetFlag(dfAutocorrectChanged, true);
        const bool keep = Decide(rule, result);
        int32_t next = offset;
        if (keep) {
            // Every kept change after the first is joined to the step before it.
            if (m_changes > 0)
                JoinLastStep(m_doc);
            ++m_changes;
            // Where the rule left the position: the caret shows the changed text selected.
            next = result.Position.Offset;
            // When the missing-spaces rule inserted a space before the position, the scan moves
            // one further to account for it.
            if (rule == arMissingSpaces && result.SpacesInsertedBefore > 0)
                ++next;
        } else {
            // A rejected change is undone and the redo list cleared, so it cannot be redone.
            m_doc.Undo(true);
            m_doc.ClearRedo();
            // After a rejected removal of spare blanks the scan jumps past those blanks, so they
            // are not offered again.
            if (rule == arSpareSpaces && result.RemovedBlanks.End.Offset > offset)
                next = result.RemovedBlanks.End.Offset;
        }
        m_doc.ClearSelection(0);
        // Whatever the rule reported, the clamp keeps the offset between 0 and the paragraph
        // mark's offset.
        return std::clamp(next, 0, m_doc.Par(paragraph)->Length() - 1);
    }

    // Whether the change stays: from what the pass already knows, or by asking.
    bool Decide(int rule, const TAutocorrectCall& result)
    {
        const auto index = static_cast<size_t>(rule);
        TLangStringList& answers =
            TAutocorrectManager::GetLangOptions(result.Language).SessionAnswers;
        // Replace-text answers are kept per replacement key in the language's session list; the
        // other rules keep one state per rule in m_states.
        const int32_t keyAt = rule == arReplaceText ? answers.IndexOf(result.Replacement.Key) : -1;
        const int32_t keyAnswer = keyAt >= 0 ? answers.Object(keyAt) : 0;
        // After Autocorrect All nothing more is asked, and only a rule or key rejected for all is
        // still refused.
        if (m_autocorrectAll)
            return m_states[index] != TAutocorrectRuleState::RejectAll && keyAnswer != KeyRejected;
        if (rule == arReplaceText ? keyAnswer == KeyAccepted
                                  : m_states[index] == TAutocorrectRuleState::AcceptAll)
            return true;
        if (rule == arReplaceText ? keyAnswer == KeyRejected
                                  : m_states[index] == TAutocorrectRuleState::RejectAll)
            return false;
        // The caret, which shows the changed text selected, is centred before the question.
        m_doc.ScrollCaretIntoView(TDoc::svCentre);
        const uint8_t answer =
            m_dialogs.AskAutocorrectConfirmation(ChangeMessage(rule, result), result.Subject,
                                                 m_doc.TypingFormat[TCharAttr::Language], false);
        switch (answer) {
        case TLanguageDialogServices::caAcceptAll:
            Remember(rule, result, TAutocorrectRuleState::AcceptAll);
            return true;
        case TLanguageDialogServices::caAutocorrectAll:
            // Autocorrect All turns every rule still on Ask into AcceptAll; rules already on
            // RejectAll keep that state.
            for (TAutocorrectRuleState& state : m_states)
                if (state == TAutocorrectRuleState::Ask)
                    state = TAutocorrectRuleState::AcceptAll;
            m_autocorrectAll = true;
            return true;
        case TLanguageDialogServices::caReject:
            return false;
        case TLanguageDialogServices::caRejectAll:
            Remember(rule, result, TAutocorrectRuleState::RejectAll);
            return false;
        case TLanguageDialogServices::caCancel:
            m_cancelled = true;
            return false;
        // Any other answer keeps the change.
        default:
            return true;
        }
    }

    void Remember(int rule, const TAutocorrectCall& result, TAutocorrectRuleState state)
    {
        if (rule != arReplaceText) {
            m_states[static_cast<size_t>(rule)] = state;
            return;
        }
        TLangStringList& answers =
            TAutocorrectManager::GetLangOptions(result.Language).SessionAnswers;
        answers.Add(result.Replacement.Key,
                    state == TAutocorrectRuleState::AcceptAll ? KeyAccepted : KeyRejected);
    }

    // The answers a replacement's key keeps for the rest of the pass.
    static constexpr int32_t KeyAccepted = 1;
    static constexpr int32_t KeyRejected = 2;

    TDoc& m_doc;
    TLanguageDialogServices& m_dialogs;
    TAutocorrectRuleStates m_states {};
    bool m_autocorrectAll { false };
    bool m_cancelled { false };
    // Counts the kept changes for the closing message.
    int32_t m_changes { 0 };
};

int32_t ParagraphCount(const std::vector<TParagraphSpan>& scope)
{
    int32_t count = 0;
    // Example: spans 2-7 and 10-11 give 8 paragraphs, the progress total.
    for (const TParagraphSpan& span : scope)
        count += span.Last - span.First + 1;
    return count;
}

} // namespace

void TDoc::AutocorrectRange(const TTextRange& range, uint32_t ruleMask)
{
    // Only the range's first paragraph is corrected. Where the range ends in a later paragraph,
    // the scan runs to the end of the first one.
    const int32_t paragraph = range.Start.Paragraph;
    if (paragraph < 0 || paragraph >= ParCount())
        return;
    bool changed = false;
    for (int pass = 1; pass <= PassCount; ++pass) {
        int32_t offset = FirstOffset(*this, paragraph, range.Start.Offset);
        const int32_t end =
            range.End.Paragraph == paragraph ? range.End.Offset : Par(paragraph)->Length();
        // The rules look back from the position: at the range's end they read the last
        // word of the range, which must not be left out.
        while (offset <= end && offset < Par(paragraph)->Length()) {
            // The caller's mask limits both passes, and the second pass uses RangeSpacingRules,
            // without the list and horizontal-rule bits.
            const uint32_t mask =
                (pass == 1 ? FirstPassMask(*this, paragraph, offset) : RangeSpacingRules) &
                ruleMask;
            for (int rule = 0; rule < AutocorrectRuleCount; ++rule) {
                if ((mask & AutocorrectRuleBit(static_cast<TAutocorrectRule>(rule))) == 0)
                    continue;
                TAutocorrectCall result;
                // Nothing is asked here: each rule runs without caret scrolling or the keyboard's
                // typing format, and every recorded change, the first one included, is joined to
                // the step before it.
                TPushedFlags keep(*this, { dfNoCaretScroll, dfNoKeyboardTypingFormat });
                if (RunRule(*this, paragraph, offset, rule, result)) {
                    changed = true;
                    JoinLastStep(*this);
                }
            }
            offset = NextOffset(*this, paragraph, offset);
        }
    }
    if (changed)
        SetFlag(dfAutocorrectChanged, true);
}

void TDoc::RunAutocorrect()
{
    // The running flag stays set for the whole command and is cleared on both return paths.
    SetFlag(dfAutocorrectRunning, true);
    const std::vector<TParagraphSpan> scope = PassScope(*this);
    // A scope without paragraphs, or an empty document, ends the command at once.
    if (scope.empty() || ParCount() == 0) {
        SetFlag(dfAutocorrectRunning, false);
        return;
    }
    // The caret moves to the start of the first span's first paragraph and the selection is
    // dropped, so the questions start at the scope's beginning.
    SetCursorPos(scope.front().First, 0, 0, scRemoveSelection);
    TLanguageDialogServices& dialogs = GetLanguageDialogServices();
    // Confirmation begins here and ends at EndAutocorrectConfirmation after the progress closes.
    dialogs.BeginAutocorrectConfirmation();
    TProgressServices* progress = GetProgress();
    if (progress)
        progress->BeginProgress(
            ParagraphCount(scope),
            FormatMessageText("Performing %s ...", { UndoName(unAutoCorrect) }));
    SetFlag(dfAutocorrectChanged, false);
    TInteractivePass pass(*this);
    {
        // The saving and post-load flags are pushed, and URLs are treated as words, for the length
        // of this block; both are restored before the progress closes.
        TPushedFlags keep(*this, { dfSaving, dfPostLoadFixUps });
        const TRaisedBits<uint16_t> urlsAsWords(GetOptions().Edit.Flags,
                                                TEditOptions::efTreatURLsAsWords);
        int32_t done = 0;
        for (const TParagraphSpan& span : scope) {
            // Cancel ends each span's loop at its condition, so later spans start but run no
            // paragraph.
            for (int32_t paragraph = span.First; paragraph <= span.Last && !pass.Cancelled();
                 ++paragraph) {
                if (progress)
                    progress->SetProgressPosition(done);
                // A paragraph beyond the current count, after rules removed paragraphs, is skipped
                // but still counted for progress.
                if (paragraph < ParCount())
                    pass.RunParagraph(paragraph);
                ++done;
                // After each paragraph the user gets a chance to cancel.
                pass.OfferCancel();
            }
        }
        // A cancelled pass leaves the bar where it stopped.
        if (progress && !pass.Cancelled())
            progress->SetProgressPosition(done);
    }
    if (progress)
        progress->EndProgress();
    dialogs.EndAutocorrectConfirmation();
    ScrollCaretIntoView(svPlain);
    // The count of changes is shown only when the pass ran to its end.
    if (!pass.Cancelled())
        ShowInformation(FillPlaceholder("AutoCorrect complete.\r%d change(s) made.", "%d",
                                        std::to_string(pass.Changes())));
    SetFlag(dfAutocorrectRunning, false);
}
