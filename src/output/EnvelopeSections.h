#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDoc;
class TPar;

// An envelope is a section at the end of a document whose page has the envelope's size and
// no margins; its paragraphs carry one of the two envelope styles.
inline constexpr int32_t EnvelopeAddressStyleType = 36;
inline constexpr int32_t EnvelopeReturnStyleType = 37;

// Positions on an envelope are kept in hundredths of a percent of its width or height.
inline constexpr int32_t EnvelopeProportionScale = 10000;

bool IsEnvelopeStyleType(int32_t type);
// Whether the paragraph's style is one of the envelope styles.
bool IsEnvelopeParagraph(const TDoc& doc, const TPar& paragraph);

// The number of envelope pages at the end of the laid-out document. The first page never
// counts, so a document that is nothing but an envelope has none to leave out.
int32_t CountEnvelopePages(const TDoc& doc);

// Whether the page (by index) shows an envelope paragraph.
bool IsEnvelopePage(const TDoc& doc, int32_t page);

// Appends one envelope per delivery address at the end of the main text, each an operation
// of its own that undoes together with the one before, so one Undo takes them all away.
// Addresses and the return address (empty: none) have CR LF between their lines.
void AddEnvelopesToDoc(TDoc& doc, const std::vector<std::u16string>& addresses,
                       const std::u16string& returnAddress, uint8_t freshDocument);
