#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Comparison and letter case of 8-bit text of one code page under the collation and the
// casing rules of one locale. Differences of punctuation count (a sort of strings, not of
// words). Every operation is const and may run on several threads at once.
class TLocaleCollator
{
public:
    // localeTag: a BCP 47 tag ("tr-TR"); empty for the user's locale. An unknown tag or
    // code page falls back to the root collation and code page 1252.
    TLocaleCollator(const std::string& localeTag, int32_t codePage);
    ~TLocaleCollator();
    TLocaleCollator(const TLocaleCollator&) = delete;
    TLocaleCollator& operator=(const TLocaleCollator&) = delete;

    // -1, 0 or 1. Letters, accents and case all count (case last).
    int32_t Compare(std::string_view a, std::string_view b) const;
    // Case does not count, and nothing else is made equal with it: both texts are
    // case-folded character by character, so "Straße" differs from "STRASSE" and
    // "œuvre" from "OEUVRE". In Turkish "I" pairs with "ı" and "İ" with "i".
    int32_t CompareIgnoreCase(std::string_view a, std::string_view b) const;
    // Base letters only: case and accents do not count ("élève" equals "ELEVE").
    int32_t ComparePrimary(std::string_view a, std::string_view b) const;
    // Keys that are equal exactly when Compare (CompareIgnoreCase) finds the texts equal:
    // a text compared with many others is converted once.
    std::string SortKey(std::string_view text) const;
    std::string SortKeyIgnoreCase(std::string_view text) const;

    uint8_t ToUpper(uint8_t c) const { return Upper[c]; }
    uint8_t ToLower(uint8_t c) const { return Lower[c]; }
    bool IsUpper(uint8_t c) const { return (Classes[c] & UpperClass) != 0; }
    bool IsLower(uint8_t c) const { return (Classes[c] & LowerClass) != 0; }
    bool IsLetter(uint8_t c) const { return (Classes[c] & LetterClass) != 0; }
    // The byte with its case switched: an upper-case letter becomes lower case, any other
    // character upper case when it has an upper-case form in the code page; else itself.
    const std::array<uint8_t, 256>& CaseSwitchTable() const { return Switched; }
    // The character of a byte in the code page.
    char16_t CharOf(uint8_t c) const { return Chars[c]; }

private:
    enum : uint8_t
    {
        UpperClass = 1,
        LowerClass = 2,
        LetterClass = 4,
    };
    struct TCollators;

    int32_t CompareWith(const void* collator, std::string_view a, std::string_view b,
                        const std::array<char16_t, 256>& chars) const;
    std::string SortKeyWith(const void* collator, std::string_view text,
                            const std::array<char16_t, 256>& chars) const;

    std::unique_ptr<TCollators> Collators;
    std::array<char16_t, 256> Chars {};
    std::array<char16_t, 256> Folded {};
    std::array<uint8_t, 256> Upper {};
    std::array<uint8_t, 256> Lower {};
    std::array<uint8_t, 256> Switched {};
    std::array<uint8_t, 256> Classes {};
};
