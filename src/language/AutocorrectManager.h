#pragma once

#include <array>
#include <cstdint>
#include <string>

// What smart spacing and quote handling read of a language's AutoCorrect settings.
struct TAutocorrectLangOptions
{
    // Entry c is not 0 when byte c is an opening (left) or closing (right) character
    // next to which no space belongs.
    std::array<uint8_t, 256> LeftSet {};
    std::array<uint8_t, 256> RightSet {};
    uint8_t QuoteStyle { 0 }; // 0-3
    uint8_t TwoSpacesAfterSentence { 0 };
};

// Stand-in until the AutoCorrect manager is built: holds only the language options.
class TAutocorrectManager
{
public:
    // The options of the language's primary language.
    // Stand-in until the AutoCorrect data is loaded: every language has the same options.
    // Brackets and the usual quotes open and close, punctuation closes.
    static const TAutocorrectLangOptions& GetLangOptions(int32_t language);
    // Makes the word be replaced by the replacement in the language's primary language.
    // Stand-in until the AutoCorrect data is loaded: the pairs live in memory for the run.
    static void SetReplacePair(int32_t language, const std::u16string& word,
                               const std::u16string& replacement);
    // The replacement of the word in the language's primary language; empty for none.
    static std::u16string ReplacementOf(int32_t language, const std::u16string& word);
};

// Whether the byte is one of the language's opening quote marks.
bool IsLeftSeparatorChar(const TAutocorrectLangOptions& options, uint8_t character);
