/*
 * Counts a document's words and prints the frequency list built from them, one entry per line,
 * with numerals and phrases reported.
 */
#include "FrequenciesProbe.h"

#include "foundation/CodePages.h"
#include "foundation/Options.h"
#include "language/FrequencyList.h"
#include "language/WordFrequencies.h"

#include <iostream>

int PrintWordFrequencies(TDoc& doc)
{
    TWordFrequencies data;
    data.Update(doc);
    const int32_t codePage = GetLanguageCodePage(data.Language());
    using TFlags = TOverusedWordsOptions;
    const uint8_t flags = TFlags::owReportNumerals | TFlags::owReportPhrases;
    for (const TFrequencyListEntry& entry : BuildFrequencyList(data, flags)) {
        const TParWordRecord& first = entry.Occurrences.front();
        // The kind is read from the entry's first occurrence.
        const char* kind = first.Phrase ? "phrase" : first.Number ? "number" : "word";
        // Entry texts are in the code page of the counted language; they go through wide
        // characters to UTF-8 for printing.
        std::cout << entry.Count() << ' ' << kind << ' '
                  << WideToUtf8(AnsiToWide(entry.Text, codePage)) << '\n';
    }
    return 0;
}
