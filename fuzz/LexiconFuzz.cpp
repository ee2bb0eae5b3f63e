// Feeds arbitrary bytes to the word-table decoder and to the user-dictionary reader. No
// input may crash or stall them; a table that decodes keeps its own invariants and comes
// back the same through the writer, and a dictionary reads back as it was written.
#include "FuzzCheck.h"
#include "language/LanguageCollation.h"
#include "language/SpellcheckLexicon.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr int32_t EnglishUS = 1033;

bool EncoderCanHold(const TWordTable& table)
{
    if (table.Header.HasCorrections)
        return false;
    for (int32_t i = 0; i < table.WordCount(); ++i) {
        const std::string_view entry = table.Entry(i);
        if (entry.empty() || entry.find('\0') != std::string_view::npos ||
            entry.find('\x7F') != std::string_view::npos)
            return false;
    }
    return true;
}

void CheckTable(std::string_view bytes)
{
    const TCaseSwitchTable& caseSwitch = LanguageCollator(EnglishUS).CaseSwitchTable();
    TWordTable table;
    if (DecodeWordTable(bytes, caseSwitch, table) != TWordTableRead::Decoded) {
        Check(table.WordCount() == 0);
        return;
    }
    const int32_t count = table.WordCount();
    Check(static_cast<uint32_t>(count) == table.Header.WordCount);
    Check(table.WordStarts.back() == table.Header.DataSize);
    Check(table.Data.size() == table.Header.DataSize + 4u);
    for (int32_t i = 0; i < count; ++i)
        Check(table.WordStarts[i] < table.WordStarts[i + 1]);
    for (int32_t byte = 0; byte < 256; ++byte) {
        const int32_t first = table.FirstIndex[byte];
        const int32_t last = table.LastIndex[byte];
        Check((first == NoWordIndex) == (last == NoWordIndex));
        Check(first == NoWordIndex || (0 <= first && first <= last && last < count));
    }

    if (EncoderCanHold(table)) {
        std::vector<std::string> words;
        for (int32_t i = 0; i < count; ++i)
            words.emplace_back(table.Entry(i));
        TWordTable again;
        Check(DecodeWordTable(EncodeWordTable(words, EnglishUS, false, caseSwitch), caseSwitch,
                              again) == TWordTableRead::Decoded);
        Check(again.WordStarts == table.WordStarts);
        Check(again.Data == table.Data);
    }

    // A table out of order gives wrong answers, never answers outside it.
    TSpellcheckLexicon lexicon(EnglishUS);
    lexicon.Kind = TLexiconKind::WordTable;
    lexicon.Table = std::move(table);
    const std::string_view firstWord = count > 0 ? lexicon.WordAt(0) : std::string_view();
    for (const std::string_view word : { firstWord, bytes.substr(bytes.size() / 2, 8) }) {
        const TLangStringList::TRun run = lexicon.FindEqualRun(word);
        Check(0 <= run.First && run.First <= run.End && run.End <= count);
    }
}

void CheckWordList(std::string_view bytes)
{
    TSpellcheckLexicon lexicon(EnglishUS);
    ReadWordList(lexicon, bytes);
    for (const auto& entry : lexicon.Words.Entries())
        Check(!entry.Text.empty() && entry.Text[0] != '#' && entry.Text[0] != ';');
    const std::string written = lexicon.Words.Text();
    TSpellcheckLexicon again(EnglishUS);
    ReadWordList(again, written);
    Check(!again.Changed);
    Check(again.Words.Text() == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckTable(bytes);
    // Word lists are read whole; a few kilobytes show every line rule.
    CheckWordList(bytes.substr(0, 4096));
    return 0;
}
