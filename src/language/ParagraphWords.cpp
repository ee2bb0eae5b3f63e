/*
 * Builds a paragraph's word lists and keeps them on the paragraph until its valid flag is cleared.
 * TWordWalk reads the stream one position at a time and tracks font and language from the format
 * tags. It joins characters into words and keeps the separator text between them, per sentence. At
 * each sentence end it records every word, then every phrase of a word and up to 32 following
 * words. Order then sorts the entries by sentence and start and builds a case-insensitive
 * alphabetical index of them.
 */
#include "language/ParagraphWords.h"

#include "foundation/CharClasses.h"
#include "language/AutocorrectLangOptions.h"
#include "language/LanguageCollation.h"
#include "language/ParagraphSpelling.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/WordCheck.h"
#include "language/WordCheckInContext.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/ParWordLists.h"
#include "model/ParagraphStream.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Words in this language are dropped by FinishWord.
constexpr int32_t NoProofing = 1024;
// A phrase holds the word it starts with and up to this many after it.
constexpr size_t MaxPhraseExtension = 32;
// The first and last special characters that stand for a hyphen or dash.
constexpr int32_t FirstDashChar = ccNoBreakHyphen;
// A special character in this range writes '-' into the separator text, which AddPhrases treats as
// a join inside a compound.
constexpr int32_t LastDashChar = ccOptionalHyphen;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Double quotes of every kind read as '"': low, left and right, and guillemets.
bool IsDoubleQuoteChar(uint8_t code)
{
    return code == 132 || code == 147 || code == 148 || code == 171 || code == 187;
}

// Inside a number these join its digits: "3.14", "12:30", "1/2", "1,000".
bool IsNumberJoiner(char c)
{
    return c == ',' || c == '.' || c == '/' || c == ':';
}

// Separators that are not written into the separator text.
bool IsSilentSeparator(uint8_t code)
{
    return code == '#' || code == '$' || code == 128;
}

// Example: "1,000" and "3.14" are numbers, "3a3" is not; a word that does not start and end with a
// digit is left to SplitOrdinal.
bool IsNumberWord(const std::string& word)
{
    if (word.empty() || !IsDigit(word.front()) || !IsDigit(word.back()))
        return SplitOrdinal(word, false).Ok;
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return IsDigit(c) || IsNumberJoiner(c); });
}

// A quote, parenthesis, bracket or brace between two words keeps a phrase from spanning them.
bool EndsPhrase(const std::string& separator)
{
    return separator.find_first_of("\"()[]{}") != std::string::npos;
}

// End can differ from Start plus the text's length once FinishWord has normalized the text.
struct TSentenceWord
{
    std::string Text;
    int32_t Start { 0 };
    int32_t End { 0 };
    bool Number { false };
};

// One walk over a paragraph's stream, sentence by sentence.
class TWordWalk
{
public:
    TWordWalk(TDoc& doc, int32_t index, TParWordLists& lists)
        : m_doc(doc), m_par(*doc.Par(index)), m_index(index), m_lists(lists),
          m_language(doc.DefaultCharFormat[TCharAttr::Language]),
          m_symbolFont(IsSymbolFont(doc.DefaultCharFormat[TCharAttr::Font]))
    {}

    void Run()
    {
        // The last position is the paragraph mark and is never read; a paragraph with only the
        // mark has no words.
        const int32_t mark = m_par.Length() - 1;
        if (mark <= 0)
            return;
        m_sentenceEnd = NextSentenceEnd(0);
        for (const TStreamItem& item : TStreamItems(m_par, TRuns::ByCharacter)) {
            if (!item.TakesPosition()) {
                Tag(item);
                continue;
            }
            if (item.Position >= mark)
                break;
            if (item.IsRun())
                Text(item.Bytes[0], item.Position);
            else
                Tag(item);
            const int32_t next = item.Position + 1;
            // Example: a sentence ending at 12 closes after the item at 11; the EndSentence after
            // the loop closes the last sentence.
            if (next >= m_sentenceEnd) {
                EndSentence();
                m_sentenceEnd = next < mark ? NextSentenceEnd(next) : mark;
            }
        }
        EndSentence();
    }

private:
    int32_t NextSentenceEnd(int32_t from)
    {
        const int32_t mark = m_par.Length() - 1;
        const int32_t end = m_doc.SentenceAt({ m_index, from, 0, 0 }).End.Offset;
        // An end that does not pass from falls back to the mark, so the walk always moves on; ends
        // beyond the mark are clamped to it.
        return end > from ? std::min(end, mark) : mark;
    }

    // A formatting tag switches the font or the language; a tag that takes a position
    // ends the word.
    void Tag(const TStreamItem& item)
    {
        const TParTag& tag = item.Tag;
        if (tag.Kind == static_cast<int>(TCharAttr::Font))
            m_symbolFont = IsSymbolFont(tag.Value);
        else if (tag.Kind == static_cast<int>(TCharAttr::Language))
            m_language = tag.Value;
        if (!item.TakesPosition())
            return;
        FinishWord();
        const bool dash =
            tag.Kind == tkSpecialChar && tag.Value >= FirstDashChar && tag.Value <= LastDashChar;
        m_separator += dash ? '-' : ' ';
    }

    void Text(uint8_t code, int32_t at)
    {
        // Characters in a symbol font never join a word and count as a space.
        if (m_symbolFont) {
            FinishWord();
            m_separator += ' ';
            return;
        }
        char c = static_cast<char>(code);
        // Apostrophe and quote variants become '\'' and '"' first, so words and separator texts
        // hold one form of each.
        if (IsApostropheChar(code, m_language))
            c = '\'';
        else if (IsDoubleQuoteChar(code))
            c = '"';
        const bool separator = IsWordSeparator(static_cast<uint8_t>(c)) ||
                               (c == '\'' && IsElisionLanguage(m_language));
        if (!separator) {
            if (m_word.empty()) {
                // The first character of a word records the separator after the word before.
                FlushSeparator();
                m_separator.clear();
                m_wordStart = at;
            }
            m_word += c;
            return;
        }
        // A joiner between two digits stays in the word ("3.14", "12:30"); in "3." at the sentence
        // end the '.' ends the word and goes into the separator.
        if (!m_word.empty() && IsDigit(m_word.back()) && IsNumberJoiner(c) &&
            at + 1 < m_par.Length() && IsDigit(static_cast<char>(m_par.CodeAt(at + 1)))) {
            m_word += c;
            return;
        }
        FinishWord();
        if (!IsSilentSeparator(code))
            m_separator += c;
    }

    bool Accepted(const std::string& word) const
    {
        // Without a spellchecker for the language nothing is accepted, so every leading apostrophe
        // is stripped.
        TSpellchecker* checker = SpellcheckManager().FindSpellchecker(m_language, true);
        return checker && checker->CheckWord(word, nullptr, m_language) == TSpellchecker::crCorrect;
    }

    void FinishWord()
    {
        if (m_word.empty())
            return;
        std::string word = std::move(m_word);
        m_word.clear();
        int32_t start = m_wordStart;
        int32_t end = start + static_cast<int32_t>(word.size());
        // A word in a link or in a no-proofing language is dropped, but the separator text around
        // it is kept.
        if (m_doc.LinkAt({ m_index, start, 0, 0 }).Length > 0 || m_language == NoProofing)
            return;
        // Leading apostrophes come off one at a time until the checker accepts the rest, and the
        // start moves with each.
        while (word.starts_with('\'') && !Accepted(word)) {
            word.erase(0, 1);
            ++start;
        }
        // A word with an apostrophe inside loses only a trailing one and is not normalized; any
        // other word is normalized and its end shifted by the change in length.
        if (word.find('\'') != std::string::npos) {
            if (word.ends_with('\'')) {
                word.pop_back();
                --end;
            }
        } else {
            const std::string normalized = NormalizeWordForCheck(word, m_language, false);
            end += static_cast<int32_t>(normalized.size()) - static_cast<int32_t>(word.size());
            word = normalized;
        }
        if (word.empty() || word == "&")
            return;
        // Stored in dictionary case.
        m_words.push_back({ GetDictionaryCase(word, m_language), start, end, IsNumberWord(word) });
    }

    // The separator after the word before, once: runs of two spaces made one, " " for none.
    void FlushSeparator()
    {
        // m_separators[k] is the separator after word k, so one is pushed only while it lags the
        // words. Runs of spaces shrink to one: "   " becomes "  ", then " ".
        if (m_separators.size() >= m_words.size())
            return;
        std::string separator = m_separator.empty() ? std::string(" ") : m_separator;
        for (size_t at = separator.find("  "); at != std::string::npos; at = separator.find("  "))
            separator.erase(at, 1);
        m_separators.push_back(std::move(separator));
    }

    void Add(std::string text, const TParWordRecord& record)
    {
        // The three lists stay the same length and share indexes.
        m_lists.Words.push_back(std::move(text));
        m_lists.Sentences.push_back(m_sentence);
        m_lists.Records.push_back(record);
    }

    void EndSentence()
    {
        FinishWord();
        if (m_words.empty())
            return;
        // This records the separator after the last word, so every word has one for AddPhrases.
        FlushSeparator();
        for (const TSentenceWord& word : m_words)
            Add(word.Text, { m_index, word.Start, word.End, word.Number, 0 });
        AddPhrases();
        // Only sentences with words advance the sentence number.
        ++m_sentence;
        m_words.clear();
        m_separators.clear();
        m_separator.clear();
    }

    // The separator after word k; "" when none was met.
    const std::string& SeparatorAfter(size_t k) const
    {
        static const std::string none;
        return k < m_separators.size() ? m_separators[k] : none;
    }

    void AddPhrases()
    {
        // Example: words "well", "known", "fact" with separators "-" and " " give "well-known" and
        // "well-known fact"; "known" starts nothing, and a phrase ending just before a '-' is
        // skipped.
        for (size_t k = 0; k + 1 < m_words.size(); ++k) {
            // A word inside a hyphenated compound starts no phrase.
            if (k > 0 && SeparatorAfter(k - 1).starts_with('-'))
                continue;
            std::string phrase = m_words[k].Text;
            const size_t last = std::min(k + MaxPhraseExtension, m_words.size() - 1);
            for (size_t m = k + 1; m <= last; ++m) {
                const std::string& separator = SeparatorAfter(m - 1);
                if (EndsPhrase(separator))
                    break;
                phrase += separator + m_words[m].Text;
                if (SeparatorAfter(m).starts_with('-'))
                    continue;
                // A phrase counts as a number when its first or last word is one.
                const bool number = m_words[k].Number || m_words[m].Number;
                Add(phrase, { m_index, m_words[k].Start, m_words[m].End, number, 1 });
            }
        }
    }

    TDoc& m_doc;
    TPar& m_par;
    const int32_t m_index;
    TParWordLists& m_lists;
    int32_t m_language;
    bool m_symbolFont;
    int32_t m_sentenceEnd { 0 };
    int32_t m_sentence { 0 };
    std::string m_word;
    int32_t m_wordStart { 0 };
    std::string m_separator;
    std::vector<TSentenceWord> m_words;
    std::vector<std::string> m_separators;
};

// Entries and records in sentence order, then by start; the sorted copy made anew.
void Order(TParWordLists& lists)
{
    std::vector<int32_t> order(lists.Words.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so at equal keys a word comes before the phrases starting with it, and
    // shorter phrases come before longer ones.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        const auto key = [&](int32_t i) {
            return std::pair(lists.Sentences[static_cast<size_t>(i)],
                             lists.Records[static_cast<size_t>(i)].Start);
        };
        return key(a) < key(b);
    });
    TParWordLists ordered;
    for (const int32_t i : order) {
        ordered.Words.push_back(std::move(lists.Words[static_cast<size_t>(i)]));
        ordered.Sentences.push_back(lists.Sentences[static_cast<size_t>(i)]);
        ordered.Records.push_back(lists.Records[static_cast<size_t>(i)]);
    }
    // The copy only gives Sorted its size; iota then overwrites it.
    ordered.Sorted = order;
    std::iota(ordered.Sorted.begin(), ordered.Sorted.end(), 0);
    const TLocaleCollator& collator = LanguageCollator(CompareLanguage());
    // Sorted indexes the ordered entries alphabetically, ignoring case under CompareLanguage's
    // collator; equal words keep their text order.
    std::stable_sort(ordered.Sorted.begin(), ordered.Sorted.end(), [&](int32_t a, int32_t b) {
        return collator.CompareIgnoreCase(ordered.Words[static_cast<size_t>(a)],
                                          ordered.Words[static_cast<size_t>(b)]) < 0;
    });
    lists = std::move(ordered);
}

} // namespace

const TParWordLists& CollectParagraphWords(TDoc& doc, int32_t paragraph)
{
    TPar& par = *doc.Par(paragraph);
    // The stream is normalized before any walk reads it.
    NormalizeParagraphStream(par);
    // A paragraph copied with its flags has no lists to keep.
    if (!par.WordLists) {
        par.WordLists = std::make_unique<TParWordLists>();
        par.Flags &= static_cast<uint16_t>(~TPar::pfWordListsValid);
    }
    TParWordLists& lists = *par.WordLists;
    // The lists are rebuilt only when the valid flag was cleared.
    if (!(par.Flags & TPar::pfWordListsValid)) {
        lists = {};
        TWordWalk(doc, paragraph, lists).Run();
        Order(lists);
        par.Flags |= TPar::pfWordListsValid;
    }
    // This runs on every call, so the records always carry the index passed in, even for lists
    // built earlier under another index.
    for (TParWordRecord& record : lists.Records)
        record.Paragraph = paragraph;
    return lists;
}
