/*
 * Runs the enabled AutoCorrect rules at one paragraph position and supplies the helpers every rule
 * shares. TDoc::AutocorrectAt filters each rule number through the call's mask, the pass's
 * recorded states and the user's switches. It then hands the remaining rules, in numeric order, to
 * one TAutocorrector, whose Run sends each to its method. The rules read the text through
 * WordLeft, Text, CodeAt and the exception tests. They change it only inside the bracket
 * AnnounceBefore, then Replace or SetAttribute, then AnnounceAfter, which records the change in
 * the call and keeps call.Position behind the text it follows.
 */
#include "language/AutocorrectEngine.h"

#include "foundation/CharClasses.h"
#include "foundation/CodePages.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "language/AutocorrectLangOptions.h"
#include "language/AutocorrectManager.h"
#include "language/AutocorrectRules.h"
#include "language/LanguageCollation.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "model/PostActions.h"

#include <algorithm>

namespace {

using TAcOptions = TAutocorrectOptions;

// FindFieldAt's "any type".
constexpr int32_t AnyFieldType = 255;
// The spelling options that make a check pass over whole kinds of words (capitalised,
// in capitals, with digits, mixed case): AutoCorrect wants the dictionary's own verdict.
constexpr uint16_t IgnoredWordKinds = 0x000F;
// The French switch that lets plain capitals stand for accented ones ("EDITION").
constexpr uint32_t FrenchPlainCapitalsFlag = 0x0004;

// The capitals whose accent a French text in capitals may leave out.
uint8_t PlainCapital(uint8_t c)
{
    // Codes outside the listed cases come back unchanged, so MatchesExceptionCase leaves the
    // entry's letter at those positions as it is.
    switch (c) {
    case 0xC0:
    case 0xC1:
    case 0xC2:
        return 'A';
    case 0xC8:
    case 0xC9:
    case 0xCA:
        return 'E';
    case 0xCC:
    case 0xCD:
    case 0xCE:
        return 'I';
    case 0xD2:
    case 0xD3:
    case 0xD4:
        return 'O';
    case 0xD9:
    case 0xDA:
    case 0xDB:
        return 'U';
    default:
        return c;
    }
}

// Whether the rule's switch is on for the call's language.
bool RuleSwitchedOn(TAutocorrectRule rule, const TAutocorrectLangOptions& options,
                    TAutocorrectMode mode)
{
    // The general switches come from the global AutoCorrect options and apply to every language;
    // only quotes, no-break spaces and the three language flags also consult the language's own
    // options.
    const uint16_t flags = GetOptions().Autocorrect.Flags;
    switch (rule) {
    case arReplaceText:
        return (flags & TAcOptions::acReplaceText) != 0;
    case arInitialCaps:
        return (flags & TAcOptions::acInitialCaps) != 0;
    case arCapsLock:
        return (flags & TAcOptions::acCapsLock) != 0;
    case arSentenceCapital:
        return (flags & TAcOptions::acCapitalizeSentences) != 0;
    case arQuotes:
        return options.AllowQuotes;
    case arSpareSpaces:
    case arMissingSpaces:
        return (flags & TAcOptions::acRemoveSpaces) != 0;
    case arNoBreakSpace:
        // No-break spaces need both the general space switch and the language's NonbrSpcs.
        return (flags & TAcOptions::acRemoveSpaces) != 0 && options.NonbrSpcs;
    case arOrdinals:
        return (flags & TAcOptions::acSuperscriptOrdinals) != 0;
    case arFractions:
        return (flags & TAcOptions::acFractions) != 0;
    case arHyperlinks:
        return (flags & TAcOptions::acFormatWebAddresses) != 0;
    case arAutomaticLists:
        return (flags & TAcOptions::acAutomaticLists) != 0;
    case arLanguageFlag0:
    case arLanguageFlag1:
    case arLanguageFlag2: {
        // A language with no entry in AutocorrectLangFlags has none of the three flags on,
        // whatever its Flags hold.
        if (options.FlagsEntry < 0)
            return false;
        // The rule's distance from arLanguageFlag0 is the bit it tests, and a bit at or past the
        // entry's Count is never on. French's default Flags of 0x7FFFFFFD leave bit 1 clear, so
        // arLanguageFlag1, thousands separation, starts off. A language whose entry has Count 1
        // can only ever run arLanguageFlag0.
        const int32_t bit = rule - arLanguageFlag0;
        return bit < AutocorrectLangFlags[static_cast<size_t>(options.FlagsEntry)].Count &&
               (options.Flags >> bit & 1) != 0;
    }
    case arTables:
        // Tables are made only while typing; Run checks the mode again.
        return (flags & TAcOptions::acCorrectTables) != 0 && mode == TAutocorrectMode::Typing;
    case arHorizontalRule:
        return (flags & TAcOptions::acHorizontalRules) != 0;
    }
    return false;
}

} // namespace

void TDoc::AutocorrectAt(TAutocorrectCall& call)
{
    // A paragraph outside the document runs no rule and leaves every output of the call as the
    // caller set it.
    if (call.Position.Paragraph < 0 || call.Position.Paragraph >= ParCount())
        return;
    // For the length of the call, comparisons go by the collation of the call's language.
    TCompareLanguageScope collation(
        TAutocorrectManager::GetLangOptions(call.Language).CollationLanguage());
    // A web address is one word for every rule.
    const TRaisedBits<uint16_t> urlsAsWords(GetOptions().Edit.Flags,
                                            TEditOptions::efTreatURLsAsWords);
    // Only these two outputs are reset here; Changed, ChangedRange and the other results keep what
    // the caller put in, so a call that is used again must be cleared by its caller.
    call.Subject.clear();
    call.CaretToParagraphStart = false;
    // One corrector serves every rule of the call, so each rule sees the text and Position as the
    // rules before it left them.
    TAutocorrector rules(*this, call);
    const TAutocorrectLangOptions& options = TAutocorrectManager::GetLangOptions(call.Language);
    // Rules always run in their numeric order, whatever bits the mask holds: text replacement runs
    // before capitals, quotes, spacing and formatting.
    for (int rule = 0; rule < AutocorrectRuleCount; ++rule) {
        const auto r = static_cast<TAutocorrectRule>(rule);
        if ((call.RuleMask & AutocorrectRuleBit(r)) == 0)
            continue;
        // A rule the pass rejects outright is skipped; AcceptAll and Ask both let it run.
        if (call.RuleStates &&
            (*call.RuleStates)[static_cast<size_t>(rule)] == TAutocorrectRuleState::RejectAll)
            continue;
        if (!RuleSwitchedOn(r, options, call.Mode))
            continue;
        rules.Run(r);
    }
}

// --- TAutocorrector ------------------------------------------------------------------

TAutocorrector::TAutocorrector(TDoc& doc, TAutocorrectCall& call)
    : m_doc(doc), m_call(call), m_options(TAutocorrectManager::GetLangOptions(call.Language)),
      m_collator(LanguageCollator(m_options.CollationLanguage()))
{}

// Sends each rule number to its method. arLanguageFlag1 does work only for French. arLanguageFlag2
// has no method because its bit, FrenchPlainCapitalsFlag, is read by IsException and
// IsExceptionTail.
void TAutocorrector::Run(TAutocorrectRule rule)
{
    switch (rule) {
    case arReplaceText:
        ReplaceText();
        break;
    case arInitialCaps:
        CorrectInitialCaps();
        break;
    case arCapsLock:
        CorrectCapsLock();
        break;
    case arSentenceCapital:
        CapitalizeSentence();
        break;
    case arQuotes:
        ReplaceQuotes();
        break;
    case arSpareSpaces:
        RemoveSpareSpaces();
        break;
    case arMissingSpaces:
        AddMissingSpaces();
        break;
    case arNoBreakSpace:
        UseNoBreakSpace();
        break;
    case arOrdinals:
        FormatOrdinal();
        break;
    case arFractions:
        FormatFraction();
        break;
    case arHyperlinks:
        FormatHyperlink();
        break;
    case arAutomaticLists:
        MakeAutomaticList();
        break;
    case arTables:
        // Checked again here, so a direct call of Run outside typing makes no table.
        if (m_call.Mode == TAutocorrectMode::Typing)
            MakeTable();
        break;
    case arHorizontalRule:
        MakeHorizontalRule();
        break;
    case arLanguageFlag0:
        ApplyLanguageFlag0();
        break;
    case arLanguageFlag1:
        if ((m_options.Language & 0x3FF) == AutocorrectFrench)
            SeparateThousands();
        break;
    case arLanguageFlag2:
        break; // the flag only steers comparisons
    }
}

// Decides whether typed text equals a list entry in letters while honouring the entry's case. An
// all-lowercase entry matches any casing of the same letters, so "etc" matches "ETC" and "Etc".
// Any other entry matches only when HasCapitalizedPart holds for it and the text either passes
// HasCapitalizedPart too or is all capitals.
bool MatchesExceptionCase(const TLocaleCollator& collator, std::string_view text,
                          std::string_view entry, bool plainCapitals)
{
    // Byte lengths must agree before any case folding; an exact match needs no collator.
    if (text.size() != entry.size())
        return false;
    if (text == entry)
        return true;
    std::string upperText = UpperCaseOf(collator, text);
    std::string upperEntry = UpperCaseOf(collator, entry);
    if (plainCapitals) {
        // A capital typed without its accent matches the entry's accented one.
        for (size_t i = 0; i < text.size(); ++i) {
            const auto typed = static_cast<uint8_t>(upperText[i]);
            const auto listed = static_cast<uint8_t>(upperEntry[i]);
            // Only positions typed as capitals are relaxed; a lowercase letter must still match
            // the entry's letter exactly after uppercasing.
            if (collator.IsUpper(static_cast<uint8_t>(text[i])) && PlainCapital(listed) == typed)
                upperEntry[i] = static_cast<char>(typed);
        }
    }
    if (upperText != upperEntry)
        return false;
    if (IsAllLowerCase(collator, entry))
        return true;
    return HasCapitalizedPart(collator, entry) &&
           (HasCapitalizedPart(collator, text) || IsAllUpperCase(collator, text));
}

bool TAutocorrector::IsException(const TLangStringList& list, std::string_view text) const
{
    if (text.empty())
        return false;
    // The unaccented-capitals relaxation applies only when the low ten bits of the language are
    // French and its Flags hold FrenchPlainCapitalsFlag.
    const bool plainCapitals = (m_options.Language & 0x3FF) == AutocorrectFrench &&
                               (m_options.Flags & FrenchPlainCapitalsFlag) != 0;
    // The list ignores case: every entry equal so is weighed, not only the first found.
    const TLangStringList::TRun run = list.FindEqualRun(text);
    // An empty run, where First is not below End, finds nothing and returns false.
    for (int32_t i = run.First; i < run.End; ++i) {
        if (MatchesExceptionCase(m_collator, text, list[i], plainCapitals))
            return true;
    }
    return false;
}

// Decides whether text matches the end of any OtherEx entry, comparing it with that entry's last
// text.size() bytes through MatchesExceptionCase. With entry "abc." listed, a typed "bc." matches
// because the entry's last three bytes are "bc.". The entries are scanned one by one.
bool TAutocorrector::IsExceptionTail(std::string_view text) const
{
    if (text.empty())
        return false;
    const bool plainCapitals = (m_options.Language & 0x3FF) == AutocorrectFrench &&
                               (m_options.Flags & FrenchPlainCapitalsFlag) != 0;
    for (const auto& item : m_options.OtherEx.Entries()) {
        const std::string_view entry = item.Text;
        // An entry shorter than the text cannot end with it.
        if (entry.size() < text.size())
            continue;
        if (MatchesExceptionCase(m_collator, text, entry.substr(entry.size() - text.size()),
                                 plainCapitals))
            return true;
    }
    return false;
}

// Decides whether the language's spellchecker finds the word correct; an empty word, or a language
// without a spellchecker, counts as not accepted.
bool TAutocorrector::SpellcheckerAccepts(std::string_view word) const
{
    if (word.empty())
        return false;
    TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(m_call.Language, true);
    if (!spellchecker)
        return false;
    // While dictionaryVerdict lives, the ignored-kinds bits of Flags2 are cleared, so a word in
    // capitals or with digits gets the dictionary's answer rather than a pass.
    const TClearedBits<uint16_t> dictionaryVerdict(GetOptions().SpellCheck.Flags2,
                                                   IgnoredWordKinds);
    return spellchecker->CheckWordInContext(word, nullptr, true, nullptr, m_call.Language) ==
           TSpellchecker::crCorrect;
}

bool TAutocorrector::InSymbolFont(int32_t offset) const
{
    // Offsets outside the paragraph count as not in a symbol font.
    if (offset < 0 || offset >= m_doc.Par(Paragraph())->Length())
        return false;
    TCharFormat format;
    // The format in effect at an offset is that of the character before it.
    m_doc.GetCharFormatInPar(Paragraph(), offset + 1, format);
    return IsSymbolFont(format[TCharAttr::Font]);
}

bool TAutocorrector::InsideField(int32_t offset) const
{
    // Any field covering the offset counts, whatever its type.
    return m_doc.FindFieldAt(At(offset), nullptr, AnyFieldType, fkField) != nullptr;
}

// --- The change bracket ----------------------------------------------------------------

void TAutocorrector::AnnounceBefore(int32_t from, int32_t to)
{
    // A pass that rejects the change undoes it and finds the text it asked about selected.
    if (m_call.Mode == TAutocorrectMode::Pass)
        m_doc.SetOpenStepSelectionBefore({ At(from), At(to) }, m_call.Position);
    // Text the rule puts in takes the look of what it replaces.
    m_doc.PrepareTypingFormat(At(from), TDoc::TForceTyping::Yes);
}

void TAutocorrector::AnnounceAfter(int32_t from, int32_t to)
{
    // ChangedRange is overwritten by each change, so after several rules it holds only the last
    // one's range; Changed, once set, stays set for the call.
    m_call.Changed = true;
    m_call.ChangedRange.Start = At(from);
    m_call.ChangedRange.End = At(to);
    // In a pass, the selection left after the run covers the changed text.
    if (m_call.Mode == TAutocorrectMode::Pass)
        m_doc.GetPostActions().Selection->SetRange(Paragraph(), from, Paragraph(), to);
}

void TAutocorrector::Replace(int32_t from, int32_t to, std::u16string_view text)
{
    TMemory memory;
    memory.AppendWideString(text);
    // The text goes in at the caret: an empty range deletes nothing that would put it there.
    m_doc.Caret = At(from);
    m_doc.ReplaceRange(At(from), At(to), memory, inUtf16);
    // Position follows the edit. Past the range it shifts by the length change; inside the range
    // it moves to the end of the new text; at or before from it stays. Replacing offsets 3 to 5
    // with three characters gives a change of +1: Position 8 becomes 9, Position 4 becomes 6, and
    // Position 3 stays 3.
    const int32_t change = static_cast<int32_t>(text.size()) - (to - from);
    if (m_call.Position.Offset >= to)
        m_call.Position.Offset += change;
    else if (m_call.Position.Offset > from)
        m_call.Position.Offset = from + static_cast<int32_t>(text.size());
}

bool TAutocorrector::SetAttribute(int32_t from, int32_t to, int attribute, int32_t value)
{
    // An empty range changes nothing.
    if (from >= to)
        return false;
    TTextRange range { At(from), At(to) };
    TCharFormat common;
    m_doc.GetCommonCharFormat(range, common);
    const auto attr = static_cast<TCharAttr>(attribute);
    // A range already sharing the value is left alone and reports false, so callers send
    // AnnounceAfter only when something changed.
    if (common[attr] == value)
        return false;
    // Starting from UnsetCharFormat, the format carries only this one attribute to FormatFont.
    TCharFormat format = UnsetCharFormat();
    format[attr] = value;
    m_doc.FormatFont(nullptr, &range, format, 0);
    return true;
}

void TAutocorrector::ConvertCase(int32_t from, int32_t to, uint8_t kind)
{
    TTextRange range { At(from), At(to) };
    m_doc.ConvertSelectionText(nullptr, &range, kind, 0, nullptr);
}

// --- Text of the paragraph --------------------------------------------------------------

int32_t TAutocorrector::ParagraphLength() const
{
    // The paragraph's length without its final code, never below zero; CodeAt can still read that
    // final code.
    return std::max(0, m_doc.Par(Paragraph())->Length() - 1);
}

uint8_t TAutocorrector::CodeAt(int32_t offset) const
{
    const TPar& par = *m_doc.Par(Paragraph());
    // Offsets before the start, or at or past the paragraph's length, read as 0.
    if (offset < 0 || offset >= par.Length())
        return 0;
    return par.CodeAt(offset);
}

TTextPosition TAutocorrector::At(int32_t offset) const
{
    // Keeps Position's paragraph and other fields and replaces only the offset.
    TTextPosition position = m_call.Position;
    position.Offset = offset;
    return position;
}

// Returns the word that ends at or before Position in the same paragraph, or an empty span at
// Position when there is none. The document's word is refused if it starts in another paragraph,
// starts at or after Position, or runs past Position, so a word the caret sits inside yields
// nothing.
TTextSpan TAutocorrector::WordLeft() const
{
    TTextSpan none;
    none.Start = m_call.Position;
    none.Length = 0;
    if (Offset() <= 0)
        return none;
    const TTextPosition start = m_doc.WordLeft(m_call.Position);
    if (start.Paragraph != Paragraph() || start.Offset >= Offset())
        return none;
    TTextSpan word = m_doc.WordAt(start);
    if (word.Start.Paragraph != Paragraph() || word.Length <= 0 ||
        word.Start.Offset + word.Length > Offset())
        return none;
    return word;
}

std::string TAutocorrector::Text(const TTextSpan& span) const
{
    // An empty or negative span gives an empty string without asking the document.
    if (span.Length <= 0)
        return {};
    return m_doc.GetSpanText(span);
}

std::u16string TAutocorrector::WideText(int32_t from, int32_t to) const
{
    // An empty range gives an empty string; no-break spaces stay in the returned text.
    if (from >= to)
        return {};
    TTextSpan span;
    span.Start = At(from);
    span.Length = to - from;
    return m_doc.GetSpanTextW(span, TDoc::stKeepNoBreakSpace);
}
