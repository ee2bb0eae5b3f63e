#pragma once

#include "editing/SubOperation.h"

#include <cstdint>

// A change of the document's default tab interval. The interval is exchanged with the
// document's, so one call takes the change back and the next puts it in again; every
// paragraph's tab positions move with it.
class TFormatTabsOperation : public TSubOperation
{
public:
    TFormatTabsOperation(TDoc& doc, int32_t defaultTabInterval)
        : TSubOperation(doc), m_defaultTabInterval(defaultTabInterval)
    {}
    void Undo() override;

private:
    int32_t m_defaultTabInterval { 720 };
};
