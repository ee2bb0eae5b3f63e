/*
 * When line layout reports a position that does not fit, HyphenateAtMargin checks the paragraph
 * and document settings, the consecutive-hyphen limit and the hyphenation zone, then hands the
 * line to a TMarginAttempt. The attempt tries the word at the line end and, in automatic runs,
 * earlier words joined to it by separators. A word that gets hyphenation points sets Retrying, and
 * its points and optional hyphens stay in the document's THyphenationState. During the rebuilt
 * line, IsHyphenationPoint and NeedsHyphenRoom read that state to accept break positions. While
 * the manual tool targets the line, the same attempt fills the tool's request, and
 * OfferManualBreak records how much of the word fits.
 */
#include "layout/Hyphenation.h"

#include "foundation/CharClasses.h"
#include "language/HyphManager.h"
#include "language/HyphenateWord.h"
#include "language/ParagraphSpelling.h"
#include "layout/DeviceScaling.h"
#include "layout/LayoutState.h"
#include "layout/Line.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "platform/Locale.h"

#include <algorithm>

namespace {

// Words of this language are never proofed, so never hyphenated.
constexpr int32_t NoProofingLanguage = 1024;
// Compared with PrimaryLanguage of a word's language, so every language sharing this primary value
// gets the English preparation.
constexpr int32_t EnglishLanguage = 9;
// The manual tool offers only words longer than this.
constexpr int32_t ShortestOfferedWord = 4;

// The document of a line, when the line is one of its paragraphs' lines (a list
// label's lines are not).
TDoc* OwnerOfLine(const TLine& line)
{
    const TPar* paragraph = line.Paragraph;
    if (!paragraph || !paragraph->Owner)
        return nullptr;
    TDoc& doc = *paragraph->Owner;
    const int32_t index = paragraph->ParagraphIndex;
    // The paragraph must be the one the document holds at its own index. An index out of range, or
    // one that names another paragraph, gives nullptr, and callers then treat the line as having
    // no document.
    if (index < 0 || index >= doc.ParCount() || doc.Par(index) != paragraph)
        return nullptr;
    return &doc;
}

THyphenationState& StateOf(TDoc& doc)
{
    return doc.LayoutState().Hyphenation;
}

int32_t LineEnd(const TLine& line)
{
    return line.FirstPosition + line.Count;
}

// The room left on the line after its last break point, in twips.
int32_t FreeTwipsAtBreakPoint(TDoc& doc, const TLine& line, int32_t breakPointCount)
{
    // The difference is in layout units; it is turned into layout pixels and then twips so
    // HyphenateAtMargin can compare it with HyphenationZone.
    const int32_t units = line.AvailableWidth - line.Boundary(breakPointCount);
    return doc.LayoutPixelsToTwips(FromLayoutUnitsH(units, &doc));
}

// The word's optional hyphens at positions before the given one.
int32_t CountOptionalHyphensBefore(const THyphenationState& state, int32_t position)
{
    // Points offsets leave optional hyphens out, so IsHyphenationPoint and OfferManualBreak
    // subtract this count to turn a paragraph position into such an offset.
    return static_cast<int32_t>(std::count_if(state.OptionalHyphens.begin(),
                                              state.OptionalHyphens.end(),
                                              [position](int32_t at) { return at < position; }));
}

// Whether an optional hyphen stands inside the word after its first character, on the
// line so far.
bool WordHasOptionalHyphen(const TPar& paragraph, const TLine& line, int32_t start, int32_t length)
{
    // Only the word's part on this line is scanned: from the later of the line start and the
    // word's second character, to the earlier of the word end and the line end.
    const int32_t from = std::max(line.FirstPosition, start + 1);
    const int32_t to = std::min(start + length, LineEnd(line));
    for (int32_t i = from; i < to; ++i)
        if (paragraph.CodeAt(i) == ccOptionalHyphen)
            return true;
    return false;
}

void CollectOptionalHyphens(const TPar& paragraph, THyphenationState& state)
{
    // Clamped to zero and the paragraph length so a span reaching past either edge reads nothing
    // outside the paragraph; positions are appended in increasing order.
    const int32_t end = std::min(state.WordStart + state.WordLength, paragraph.Length());
    for (int32_t i = std::max(0, state.WordStart); i < end; ++i)
        if (paragraph.CodeAt(i) == ccOptionalHyphen)
            state.OptionalHyphens.push_back(i);
}

bool IsApostrophe(uint8_t c)
{
    return c == '\'' || c == '`' || c == 0x91 || c == 0x92;
}

// In a language with elisions the article before an apostrophe is a word of its own
// ("l'" of "l'organisation"): narrows the span to the part that holds the position.
void DropElision(const TPar& paragraph, TTextSpan& word, int32_t position)
{
    int32_t start = word.Start.Offset;
    int32_t end = start + word.Length;
    // Setting end to i also ends the loop, so the first apostrophe at or after the position ends
    // the span and the last one before it starts it.
    for (int32_t i = start; i < end; ++i) {
        if (!IsApostrophe(paragraph.CodeAt(i)))
            continue;
        // Example: "l'organisation" at 10, length 14, apostrophe at 11, position 15: start becomes
        // 12 and length 12. With position 10, end becomes 11 and length 1.
        if (i < position)
            start = i + 1;
        else
            end = i;
    }
    word.Start.Offset = start;
    word.Length = std::max(0, end - start);
}

// English words lose a possessive "'s"; an ending "n'" stands for "ng" ("runnin'").
void PrepareEnglishWord(std::string& text)
{
    const size_t n = text.size();
    // Examples: "John's" becomes "John", "runnin'" becomes "running", "dogs'" becomes "dogs".
    // Points then refer to the prepared text, not the paragraph.
    if (n >= 2 && IsApostrophe(static_cast<uint8_t>(text[n - 2])) &&
        (text[n - 1] == 's' || text[n - 1] == 'S')) {
        text.resize(n - 2);
        return;
    }
    if (n >= 1 && IsApostrophe(static_cast<uint8_t>(text[n - 1]))) {
        if (n >= 2 && (text[n - 2] == 'n' || text[n - 2] == 'N'))
            text[n - 1] = 'g';
        else
            text.resize(n - 1);
    }
}

bool IsInCapitals(TDoc& doc, const TTextSpan& word, int32_t language)
{
    // A word counts as capitals when upper-casing it for its language changes nothing, so a word
    // without letters counts too.
    const std::u16string text = doc.GetSpanTextW(word, 0);
    return text == ToUpperLocale(text, language);
}

// One word tried by HyphenateAtMargin.
class TMarginAttempt
{
public:
    // m_breakPosition is the paragraph position of the line's last break point; a word ending at
    // or before it is never tried.
    TMarginAttempt(TDoc& doc, TLine& line, int32_t breakPointCount, THyphenationState& state)
        : m_doc(doc), m_line(line), m_paragraph(*line.Paragraph), m_state(state),
          m_manual(ManualHyphenationRunsOn(line)),
          m_breakPosition(line.FirstPosition + breakPointCount)
    {}

    // Tries the word at the line end, then earlier words of the same unbreakable stretch;
    // returns whether a retry starts.
    bool Run()
    {
        // LineEnd is the first position past the line, so the first word looked up is the one
        // running past the margin.
        int32_t position = LineEnd(m_line);
        for (;;) {
            TTextPosition at;
            at.Paragraph = m_paragraph.ParagraphIndex;
            at.Offset = position;
            const TTextSpan word = m_doc.WordAt(at);
            if (TryWord(word, position))
                return true;
            // m_stop is set only for a word in the no-proofing language, which ends the whole
            // search instead of moving to an earlier word.
            if (m_stop)
                return false;
            const int32_t earlier = EarlierWordPosition(word);
            // An earlier position that is not smaller than the current one ends the loop, so the
            // search can never go round forever.
            if (earlier < 0 || earlier >= position)
                return false;
            position = earlier;
        }
    }

private:
    bool TryWord(const TTextSpan& found, int32_t position)
    {
        TTextSpan word = found;
        // The span is stored before any test, so a rejected word still leaves its span in the
        // state.
        m_state.WordStart = word.Start.Offset;
        m_state.WordLength = word.Length;
        const int32_t start = word.Start.Offset;
        const int32_t end = start + word.Length;
        // Rejected: one-character words, words starting past the line, words wholly before the
        // break point and, in automatic runs, words already holding an optional hyphen on the
        // line.
        if (word.Length <= 1 || start >= LineEnd(m_line) || end <= m_breakPosition ||
            (!m_manual && WordHasOptionalHyphen(m_paragraph, m_line, start, word.Length)))
            return false;

        // The language is read at the word's second character.
        const int32_t language = m_doc.GetLanguageAt(m_paragraph.ParagraphIndex, start + 1);
        if (language == NoProofingLanguage) {
            m_stop = true;
            return false;
        }
        if (IsElisionLanguage(language)) {
            DropElision(m_paragraph, word, position);
            m_state.WordStart = word.Start.Offset;
            m_state.WordLength = word.Length;
        }
        TManualHyphenationRequest& request = m_state.Manual;
        bool offer = false;
        // An offer needs at least ShortestOfferedWord characters, at least two of the word's
        // positions on the line, and room wider than the hyphenation zone.
        if (m_manual) {
            offer = word.Length >= ShortestOfferedWord &&
                    std::max(m_line.FirstPosition, word.Start.Offset) + 1 < LineEnd(m_line) &&
                    m_state.ZoneAllows;
        }

        std::string text = m_doc.GetSpanText(word);
        if (PrimaryLanguage(language) == EnglishLanguage)
            PrepareEnglishWord(text);

        m_state.Points.clear();
        m_state.OptionalHyphens.clear();
        bool retry = false;
        const TLangHyphData& data = GetHyphManager().GetLangData(language);
        // Without pattern data or user keys no points are made. Prepared text longer than
        // MaxHyphenatedWordLength bytes gets no points and is not offered.
        if (data.HasData || !data.UserKeys.empty()) {
            if (static_cast<int32_t>(text.size()) <= MaxHyphenatedWordLength) {
                HyphenateWord(data, text, m_state.Points);
                // Example: "NASA" with HyphenateCaps off starts no retry even when the patterns
                // give it points.
                retry = !m_state.Points.empty() &&
                        (m_doc.HyphenateCaps || !IsInCapitals(m_doc, word, language));
            } else {
                offer = false;
            }
        }
        // A web address or file path is never hyphenated. Looking for one scans the
        // paragraph, so it waits until the word would break.
        if ((retry || offer) && m_doc.LinkAt(found.Start).Length > 0) {
            retry = offer = false;
            m_state.Points.clear();
        }
        // The optional hyphens are recorded so positions can later be mapped to Points offsets,
        // which leave them out.
        if (retry || offer)
            CollectOptionalHyphens(m_paragraph, m_state);
        if (offer) {
            // An offered word always starts a retry so the line is built again with the tool
            // watching, even when Breaks is empty.
            retry = true;
            request.WordStart = m_state.WordStart;
            request.WordLength = m_state.WordLength;
            request.Word = text;
            request.Language = language;
            request.Breaks = m_state.Points;
        }
        // Written for each word that gets this far, so it is false after any automatic attempt.
        request.WordOffered = m_manual && offer;
        m_state.Retrying = retry;
        return retry;
    }

    // Where the word before this one in the same unbreakable stretch ends (words joined
    // by a slash or a full stop), or -1 when there is none to try.
    int32_t EarlierWordPosition(const TTextSpan& word) const
    {
        // The manual tool only ever gets the word at the line end.
        if (m_manual || word.Length < 1)
            return -1;
        int32_t position = word.Start.Offset - 1;
        if (word.Start.Offset <= m_breakPosition || position < 0 ||
            !IsWordSeparator(m_paragraph.CodeAt(position)))
            return -1;
        // Walks back over a run of separators (such as "and/or", from the slash to the "d"), but
        // never below the break point.
        while (position > m_breakPosition && IsWordSeparator(m_paragraph.CodeAt(position)))
            --position;
        // Still on a separator here means the walk reached the break point without finding another
        // word.
        return IsWordSeparator(m_paragraph.CodeAt(position)) ? -1 : position;
    }

    TDoc& m_doc;
    TLine& m_line;
    const TPar& m_paragraph;
    THyphenationState& m_state;
    const bool m_manual;
    const int32_t m_breakPosition;
    bool m_stop { false };
};

} // namespace

bool ManualHyphenationRunsOn(const TLine& line)
{
    TDoc* doc = OwnerOfLine(line);
    if (!doc)
        return false;
    const TManualHyphenationRequest& request = StateOf(*doc).Manual;
    // Both the paragraph index and the line index within it must match the request.
    return request.Active && request.Paragraph == line.Paragraph->ParagraphIndex &&
           request.Line == line.IndexInParagraph;
}

bool HyphenationWatchesLine(const TLine& line, const THyphenationState& state)
{
    return state.Retrying || ManualHyphenationRunsOn(line);
}

int32_t CountHyphenatedLinesBefore(const TLine& line)
{
    const TPar* paragraph = line.Paragraph;
    if (!paragraph)
        return 0;
    const auto lineCount = static_cast<int32_t>(paragraph->Lines.size());
    int32_t count = 0;
    for (int32_t i = std::min(line.IndexInParagraph, lineCount) - 1; i >= 0; --i) {
        if (!(paragraph->Lines[static_cast<size_t>(i)]->Flags & lfHyphenated))
            break;
        ++count;
    }
    return count;
}

bool HyphenateAtMargin(TLine& line, int32_t /*overflowPosition*/, int32_t breakPointCount,
                       THyphenationState& state)
{
    TDoc* doc = OwnerOfLine(line);
    const bool retrying = state.Retrying;
    // A second overflow during a retry only ends it: a word is hyphenated at most once
    // per line build.
    state.Retrying = false;
    if (!doc || retrying)
        return false;
    const bool manual = ManualHyphenationRunsOn(line);
    // Cleared on every attempt on the tool's line, so an offer from an earlier build of the line
    // does not survive.
    if (manual)
        state.Manual.WordOffered = false;
    // No attempt when the paragraph forbids hyphenation, or when neither automatic hyphenation nor
    // the manual tool applies.
    if (line.Paragraph->Format[TParAttr::NoHyphenate] > 0 || !(doc->AutoHyphenate || manual))
        return false;
    const int32_t limit = doc->ConsecutiveHyphenLimit;
    // A limit of zero or less means no limit. With limit 2 and two hyphenated lines just before
    // this one, the line is not hyphenated.
    if (limit > 0 && CountHyphenatedLinesBefore(line) >= limit)
        return false;

    // Clamped so Boundary reads one of the Count + 1 valid entries.
    breakPointCount = std::clamp(breakPointCount, 0, line.Count);
    // Automatic retries do not test ZoneAllows; IsHyphenationPoint refuses every point while it is
    // false, so such a retry breaks only where the line already could.
    state.ZoneAllows = doc->HyphenationZone <= 0 ||
                       FreeTwipsAtBreakPoint(*doc, line, breakPointCount) > doc->HyphenationZone;
    return TMarginAttempt(*doc, line, breakPointCount, state).Run();
}

bool IsHyphenationPoint(const TLine& line, int32_t position, int32_t charClass)
{
    // Optional hyphens are not accepted as points here.
    if (charClass == ccOptionalHyphen)
        return false;
    TDoc* doc = OwnerOfLine(line);
    if (!doc)
        return false;
    const THyphenationState& state = StateOf(*doc);
    if (!state.Retrying || !state.ZoneAllows || position < state.WordStart ||
        position >= state.WordStart + state.WordLength)
        return false;
    // Example: word at 20, optional hyphen at 23, position 25: 25 - 20 + 1 - 1 = 5, a break after
    // the fifth counted character (20, 21, 22, 24, 25).
    const int32_t offset =
        position - state.WordStart + 1 - CountOptionalHyphensBefore(state, position + 1);
    return std::find(state.Points.begin(), state.Points.end(), offset) != state.Points.end();
}

bool NeedsHyphenRoom(const TLine& line, int32_t position)
{
    const TPar* paragraph = line.Paragraph;
    if (!paragraph || position < 0 || position >= paragraph->Length())
        return false;
    if (IsHyphenationPoint(line, position, paragraph->CodeAt(position)))
        return true;
    if (!ManualHyphenationRunsOn(line))
        return false;
    // ManualHyphenationRunsOn has already found the owner, so Owner is set here. Every position of
    // an offered word except its last needs room for a hyphen.
    const THyphenationState& state = StateOf(*paragraph->Owner);
    return state.Manual.WordOffered && position >= state.WordStart &&
           position < state.WordStart + state.WordLength - 1;
}

void OfferManualBreak(TLine& line, TManualBreakCase breakCase)
{
    if (!ManualHyphenationRunsOn(line))
        return;
    THyphenationState& state = StateOf(*line.Paragraph->Owner);
    TManualHyphenationRequest& request = state.Manual;
    if (!request.WordOffered)
        return;
    const int32_t end = LineEnd(line);
    // At the overflow case, fewer than two of the word's positions on the line withdraws the
    // offer.
    if (breakCase == TManualBreakCase::AtOverflow &&
        std::max(line.FirstPosition, state.WordStart) + 1 >= end) {
        request.WordOffered = false;
        return;
    }
    // Example: word at 30, line end 36, an optional hyphen at 32: FittingCount is 36 - 30 - 1 = 5.
    request.FittingCount = end - state.WordStart - CountOptionalHyphensBefore(state, end);
}
