#include "language/RoduzIdodLearning.h"

#include "foundation/CharClasses.h"
#include "foundation/Options.h"
#include "language/RoduzIdodCandidates.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/WordCheck.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/Par.h"
#include "model/ParSpellingState.h"

#include <algorithm>

namespace {

bool IsSeparatorChar(char c)
{
    return IsWordSeparator(static_cast<uint8_t>(c));
}

// Where the word that ends at end starts, walking back over word characters.
size_t WordStartBefore(std::string_view text, size_t end)
{
    while (end > 0 && !IsSeparatorChar(text[end - 1]))
        --end;
    return end;
}

size_t GapStartBefore(std::string_view text, size_t end)
{
    while (end > 0 && IsSeparatorChar(text[end - 1]))
        --end;
    return end;
}

// Two characters before a word are the least that can hold a word and what separates it.
constexpr size_t RoomForAnotherWord = 2;

} // namespace

std::vector<std::string> RoduzIdodSequencesOf(std::string_view textToWordEnd, size_t wordStart)
{
    std::vector<std::string> sequences;
    const size_t gap1 = GapStartBefore(textToWordEnd, wordStart);
    const size_t word1 = WordStartBefore(textToWordEnd, gap1);
    if (gap1 == 0 || word1 == gap1) {
        // Nothing but separators before it: the paragraph starts with this word.
        if (gap1 == 0)
            sequences.emplace_back(textToWordEnd.substr(wordStart));
        return sequences;
    }
    sequences.emplace_back(textToWordEnd.substr(word1));
    if (word1 < RoomForAnotherWord)
        return sequences;
    const size_t gap2 = GapStartBefore(textToWordEnd, word1);
    const size_t word2 = WordStartBefore(textToWordEnd, gap2);
    if (word2 < gap2)
        sequences.emplace_back(textToWordEnd.substr(word2));
    return sequences;
}

void CountTypedSequence(TLangStringList& statistics, std::string_view text)
{
    // The list ignores case in its order; the count belongs to the text as typed.
    const TLangStringList::TRun run = statistics.FindEqualRun(text);
    for (int32_t i = run.First; i < run.End; ++i)
        if (statistics[i] == text) {
            statistics.SetObject(i, statistics.Object(i) + 1);
            return;
        }
    statistics.Add(text, 1);
}

void UncountTypedSequence(TLangStringList& list, std::string_view text)
{
    const TLangStringList::TRun run = list.FindEqualRun(text);
    for (int32_t i = run.First; i < run.End; ++i)
        if (list[i] == text)
            list.SetObject(i, std::max(0, list.Object(i) - 1));
}

std::vector<std::string> RoduzIdodShorterTexts(std::string_view candidate)
{
    std::vector<std::string> texts;
    for (size_t i = 1; i < candidate.size(); ++i)
        if (!IsSeparatorChar(candidate[i - 1]) && IsSeparatorChar(candidate[i]))
            texts.emplace_back(candidate.substr(0, i));
    return texts;
}

void TSpellcheckManager::RoduzIdodCollect(TDoc& doc, const TTextRange& range,
                                          TSpellchecker& spellchecker)
{
    if (!CollectsTypedWords || !spellchecker.RoduzIdodCollectsWords)
        return;
    // What is typed in an encrypted document stays in it when the user says so.
    if (doc.FormatCode == fmtEncrypted &&
        GetOptions().Edit.Has(TEditOptions::efNoCompletionFromEncrypted))
        return;
    const TTextPosition& start = range.Start;
    if (range.End.Paragraph != start.Paragraph ||
        range.End.Offset - start.Offset < RoduzIdodMinPrefix || start.Paragraph < 0 ||
        start.Paragraph >= doc.ParCount() || start.Offset < 0 ||
        range.End.Offset > doc.Par(start.Paragraph)->Length())
        return;
    spellchecker.WaitForRoduzIdodLoad();
    const TPar& par = *doc.Par(start.Paragraph);
    const std::string_view codes(reinterpret_cast<const char*>(par.Codes.Data()),
                                 static_cast<size_t>(range.End.Offset));
    const std::string text = NormalizeQuotes(codes, spellchecker.Language);
    for (const std::string& sequence :
         RoduzIdodSequencesOf(text, static_cast<size_t>(start.Offset)))
        CountTypedSequence(spellchecker.RoduzIdodStatistics, sequence);
    spellchecker.DescriptionChanged = true;
}

void TSpellcheckManager::RoduzIdodAccepted(int32_t candidate)
{
    if (!RoduzIdodSpellchecker || candidate < 0 || candidate >= RoduzIdodCandidates.Count())
        return;
    TSpellchecker& checker = *RoduzIdodSpellchecker;
    checker.WaitForRoduzIdodLoad();
    TLangStringList& words = checker.RoduzIdodWords;
    const std::string& text = RoduzIdodCandidates[candidate];
    int32_t entry = RoduzIdodCandidates.Object(candidate);
    // One from the other English variant has no entry here to count. The list may have
    // grown since the candidates were found: the entry is found again by its text then.
    if (entry >= words.Count() || (entry >= 0 && words.CompareStrings(words[entry], text) != 0))
        entry = words.IndexOf(text);
    if (entry >= 0)
        words.SetObject(entry, words.Object(entry) + 2);
    // Taking the whole shows that its beginnings alone were not meant.
    for (const std::string& shorter : RoduzIdodShorterTexts(text)) {
        UncountTypedSequence(words, shorter);
        UncountTypedSequence(checker.RoduzIdodStatistics, shorter);
    }
    checker.DescriptionChanged = true;
}
