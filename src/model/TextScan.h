#pragma once

#include "foundation/CharClasses.h"

#include <array>
#include <cstdint>
#include <vector>

class TDoc;
class TPar;

// A piece of the scanned paragraph: [Start, End).
struct TScanSpan
{
    int32_t Start { 0 };
    int32_t End { 0 };

    int32_t Length() const { return End - Start; }
    bool Covers(int32_t offset) const { return Start <= offset && offset <= End; }
};

// The word and sentence scanners' view of one paragraph (model/TextUnits*.cpp,
// model/Sentences.cpp): per position its code, its character and its class. Positions run
// from 0 to Last(), the end mark; the scanners never step past it.
class TParScan
{
public:
    TParScan(TDoc& doc, int32_t paragraph);

    TDoc& Doc() const { return m_doc; }
    int32_t Paragraph() const { return m_paragraph; }
    int32_t Length() const { return m_length; }
    int32_t Last() const { return m_length - 1; }
    uint8_t Code(int32_t i) const { return m_codes[i]; }
    char16_t Wide(int32_t i) const;

    // Text in a symbol font, and Unicode characters that are no letters or digits: they
    // group with punctuation in word movement. Unicode letters are letters like any other,
    // so that a word with one "ő" moves as one word.
    bool IsSymbol(int32_t i) const;
    // A byte below 0x80 by the ASCII test, anything else by its UTF-16 character.
    bool IsAlphaNumeric(int32_t i) const;
    bool IsSeparator(int32_t i) const { return IsWordSeparator(m_codes[i]); }
    // What backward word movement steps over in one go: punctuation and symbols.
    bool IsPunctuationOrSymbol(int32_t i) const
    {
        return IsNonBlankSeparator(m_codes[i]) || IsSymbol(i);
    }

    // A run of characters that a scanner found around an offset by walking both ways
    // while a test held: every offset of the run (its end included) finds the same one, so
    // that asking at each word of a long run walks it once, not once per word.
    struct TRunAround
    {
        bool Url { false }; // the run is of address characters, else of non-separators
        TByteTable Separators {};
        TScanSpan Run { 0, -1 };    // covers nothing before it is found
        TScanSpan Found;            // what the scanner made of it
        int8_t LooksLikeUrl { -1 }; // -1 not asked yet
        uint32_t Used { 0 };
    };
    // The remembered runs: the word count asks for an address and a word at every offset,
    // the sentence scanner for words by two tables.
    std::array<TRunAround, 3>& RunsAround() const { return m_runsAround; }
    uint32_t NextUse() const { return ++m_uses; }

private:
    TDoc& m_doc;
    int32_t m_paragraph;
    TPar& m_par;
    const uint8_t* m_codes;
    int32_t m_length;
    std::vector<int32_t> m_symbols; // ascending
    mutable std::array<TRunAround, 3> m_runsAround;
    mutable uint32_t m_uses { 0 };
};

enum class TUrlWords
{
    No,
    Yes, // with the "TreatURLsAsWords" setting on, a web address moves as one word
};

// Word movement inside the paragraph; WordLeftIn needs an offset above 0, WordRightIn one
// below the end mark.
int32_t WordLeftIn(const TParScan& scan, int32_t offset, TUrlWords urls);
int32_t WordRightIn(const TParScan& scan, int32_t offset, TUrlWords urls);
// The run of non-separators around the offset, after dropping leading characters of 0x80
// and above that are no letters or digits; empty at the offset when the offset lies
// before it.
TScanSpan WordSpanIn(const TParScan& scan, int32_t offset, const TByteTable& separators);
// A web or mail address around the offset (ends inclusive); empty when there is none.
TScanSpan UrlSpanIn(const TParScan& scan, int32_t offset);

// The word that TDoc::WordAt selects: the web address around the offset when those
// are words, else the run of word characters.
TScanSpan WordOrUrlSpanIn(const TParScan& scan, int32_t offset);

// Whether a web address moves and selects as one word.
bool UrlsAreWords();
