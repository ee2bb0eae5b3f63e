#pragma once

// The DOC writer's document-wide structures that need no property lists: the font
// indexes of one save and the font table, the document properties (DOP), and the
// associated strings with the summary-information stream. Each takes what it needs and
// appends its bytes to a stream held in memory; none changes the document.

#include <cstdint>
#include <map>
#include <vector>

class TDoc;
struct TSaveState;

// The font indexes (ftc) of one save, by registered font. They live here rather than in
// the registered fonts, so that a save changes neither the document nor the registry's
// entries, and a failed save leaves nothing behind.
struct TWordFontIndexes
{
    // The registered font of each font index, in the order of the font table.
    std::vector<int32_t> Fonts;
    // The font index of each registered font in Fonts.
    std::map<int32_t, int32_t> Indexes;

    // The font index of a registered font; 0 ("Times New Roman") for one the table does
    // not hold, which the census never leaves out.
    int32_t IndexOf(int32_t registeredFont) const;
    // Gives the font the next index unless it has one.
    void Add(int32_t registeredFont);
};

// "Times New Roman" 0 and "Symbol" 1, then the fonts the census marked used and the
// fonts SYMBOL fields name, in registration order. A SYMBOL field's font that is not
// registered yet is registered. Brings the document's field list up to date.
TWordFontIndexes AssignFontIndexes(TSaveState& save);

// The font table (SttbfFfn): the count, then one record per font index with the font's
// character set and its name in UTF-16. Names longer than a face name may be are cut on a
// whole character.
void WriteFontTable(const TWordFontIndexes& fonts, std::vector<uint8_t>& table);

// The document properties (DOP), 500 bytes: facing pages, mirror margins and the note
// settings of the first section; hyphenation, default tab, default language, the three
// dates and the zoom of the document.
void WriteDop(const TDoc& doc, std::vector<uint8_t>& table);

// The associated strings (SttbfAssoc: title, subject, keywords, comments, author and last
// author) appended to table, and the summary-information stream (the same texts in UTF-8
// and the program's name and version) into summary, replacing what it held. A last author
// who is the author is written empty in both.
void WriteAssocAndSummary(const TDoc& doc, std::vector<uint8_t>& table,
                          std::vector<uint8_t>& summary);
