#pragma once

// The AutoCorrect rules at work: one object per TDoc::AutocorrectAt, shared by the text
// rules (AutocorrectTextRules.cpp) and the formatting rules (AutocorrectFormatRules.cpp).

#include "language/AutocorrectEngine.h"
#include "model/Par.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <string>
#include <string_view>

class TAutoList;
class TAutocorrectLangOptions;
class TDoc;
class TLangStringList;
class TLocaleCollator;

// Primary languages whose conventions the rules know.
inline constexpr int32_t AutocorrectEnglish = 9;
inline constexpr int32_t AutocorrectSpanish = 10;
inline constexpr int32_t AutocorrectFrench = 12;
inline constexpr char16_t NoBreakSpaceW = 0x00A0;

inline bool IsAsciiDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

// The blanks of the spacing rules: space, no-break and special spaces.
inline bool IsAutocorrectBlank(uint8_t c)
{
    return c == ' ' || c == ccNoBreakSpace || (c >= ccEnSpace && c <= ccQuarterEmSpace);
}

class TAutocorrector
{
public:
    TAutocorrector(TDoc& doc, TAutocorrectCall& call);

    void Run(TAutocorrectRule rule);

    // --- Shared tests ----------------------------------------------------------------
    // The text is in the list (OtherEx or CapSentEx) under the exception case rule.
    bool IsException(const TLangStringList& list, std::string_view text) const;
    // Some OtherEx entry ends with the text under the same rule.
    bool IsExceptionTail(std::string_view text) const;
    // The language's spellchecker knows the word.
    bool SpellcheckerAccepts(std::string_view word) const;
    // The character at the offset of the position's paragraph is in a symbol font.
    bool InSymbolFont(int32_t offset) const;
    bool InsideField(int32_t offset) const;

private:
    // Rules 0 to 7 (AutocorrectTextRules.cpp).
    void ReplaceText();
    void CorrectInitialCaps();
    void CorrectCapsLock();
    void CapitalizeSentence();
    void ReplaceQuotes();
    void RemoveSpareSpaces();
    void AddMissingSpaces();
    void UseNoBreakSpace();
    // Rules 8 to 16 (AutocorrectFormatRules.cpp).
    void FormatOrdinal();
    void FormatFraction();
    void FormatHyperlink();
    void ApplyLanguageFlag0();
    void SeparateThousands();
    void MakeHorizontalRule();
    // Rule 11 (AutocorrectListRule.cpp) and rule 15 (AutocorrectTableRule.cpp).
    void MakeAutomaticList();
    // Rule 11's typed labels: a picture bullet, a character bullet, a number. Each gives
    // the document's list the paragraph takes, or nullptr, changing nothing, when the
    // paragraph does not start so.
    TAutoList* PictureBulletList();
    TAutoList* CharacterBulletList();
    TAutoList* NumberedList();
    void MakeTable();

    // --- The change bracket: a rule announces the offsets it will change and those the
    // change left.
    void AnnounceBefore(int32_t from, int32_t to);
    void AnnounceAfter(int32_t from, int32_t to);
    // Replaces offsets from..to of the position's paragraph by UTF-16 text and moves the
    // position by the change in length when it lies behind the range.
    void Replace(int32_t from, int32_t to, std::u16string_view text);
    // Gives the offsets one attribute unless they all have it; true when it changed.
    bool SetAttribute(int32_t from, int32_t to, int attribute, int32_t value);
    // Case conversions of the text: 1 upper case, 3 inverted.
    void ConvertCase(int32_t from, int32_t to, uint8_t kind);

    // --- Text of the position's paragraph -----------------------------------------------
    int32_t Paragraph() const { return m_call.Position.Paragraph; }
    int32_t Offset() const { return m_call.Position.Offset; }
    int32_t ParagraphLength() const; // without the paragraph mark
    uint8_t CodeAt(int32_t offset) const;
    TTextPosition At(int32_t offset) const;
    // The word that ends before the position (its span in the position's paragraph;
    // length 0 when none there), and its 8-bit text.
    TTextSpan WordLeft() const;
    std::string Text(const TTextSpan& span) const;
    std::u16string WideText(int32_t from, int32_t to) const;
    // The straight mark at the offset opens or closes a quotation.
    bool QuoteOpens(int32_t offset) const;

    TDoc& m_doc;
    TAutocorrectCall& m_call;
    TAutocorrectLangOptions& m_options;
    const TLocaleCollator& m_collator;
};

// The character case rule of the exception lists, for a typed text against a list entry
// of the same length: equal as they stand, or equal in capitals with the entry in lower
// case, or both with a capitalised part (or the text all capitals). With plainCapitals the
// entry's accented capitals also match the text's plain ones.
bool MatchesExceptionCase(const TLocaleCollator& collator, std::string_view text,
                          std::string_view entry, bool plainCapitals);
