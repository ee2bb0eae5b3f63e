#pragma once

// The DOC writer's sections: each section's properties (SEPX) in "WordDocument", and the
// section table that maps the main text's CPs to them in the table stream.

#include <cstdint>
#include <vector>

class TDoc;
class TSection;

// A part of the main text that one section formats: the CP after its last character (the
// section break, or the end of everything written for the last part) and the section.
struct TWordSectionPiece
{
    uint32_t EndCp { 0 };
    const TSection* Section { nullptr };
};

// Where a block of the table stream lies, for its fc/lcb pair of the file information block.
struct TWordTableBlock
{
    uint32_t Fc { 0 };
    uint32_t Lcb { 0 };
};

// Appends the section's property list (without its length word) to out. startBreakKind is
// the kind of break the section starts after: that of the section before it.
void BuildSectionSprms(const TSection& section, uint8_t startBreakKind, std::vector<uint8_t>& out);

// The kind of the break the section starts after: the break ending the section of the
// paragraph before its first one; its own when it starts the document.
uint8_t SectionStartBreakKind(TDoc& doc, const TSection& section);

// Writes a SEPX per piece at the end of main and the section table (the CP 0, each
// piece's end CP, then a descriptor per piece) at the end of table; returns where the
// table went. The pieces come in text order, the last ending at the count of all CPs
// written (main text, notes, headers and footers together).
TWordTableBlock WriteSections(TDoc& doc, const std::vector<TWordSectionPiece>& pieces,
                              std::vector<uint8_t>& main, std::vector<uint8_t>& table);
