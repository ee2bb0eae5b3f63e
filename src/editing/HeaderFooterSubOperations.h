#pragma once

#include "editing/SubOperation.h"
#include "model/Section.h"
#include "model/TextPosition.h"

#include <array>
#include <vector>

class TField;

// Exchanges a section's six header/footer slots with the ones it holds.
class TChangeSectHeadersOperation : public TSubOperation
{
public:
    TChangeSectHeadersOperation(TDoc& doc, TSection& section,
                                const std::array<TField*, HeaderFooterSlotCount>& slots)
        : TSubOperation(doc), m_section(section), m_slots(slots)
    {}
    void Undo() override;

private:
    TSection& m_section;
    std::array<TField*, HeaderFooterSlotCount> m_slots;
};

// Exchanges the page-number format and start of each section of a range with the
// pair held for it, in section order.
class TFormatPageNumberOperation : public TSubOperation
{
public:
    TFormatPageNumberOperation(TDoc& doc, std::vector<TPageNumbering> numberings,
                               const TTextRange& range)
        : TSubOperation(doc), m_numberings(std::move(numberings)), m_range(range)
    {}
    void Undo() override;

private:
    std::vector<TPageNumbering> m_numberings;
    TTextRange m_range;
};
