#pragma once

#include "editing/SubOperation.h"
#include "model/CompoundFragment.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <vector>

class TDoc;

// The ranges a formatting operation works on: the given range, else the fragment
// normalised, else the caret.
TPooledFragment OperationTargets(const TDoc& doc, const TCompoundFragment* fragment,
                                 const TTextRange* range);

// A change of paragraph format attributes. Each saved value is exchanged with the
// paragraph's, so one call takes the change back and the next puts it in again.
class TFormatParsOperation : public TSubOperation
{
public:
    struct TSavedValue
    {
        int32_t Paragraph { 0 };
        int32_t Attribute { 0 };
        int32_t Value { 0 };
    };

    TFormatParsOperation(TDoc& doc, std::vector<TSavedValue> saved)
        : TSubOperation(doc), m_saved(std::move(saved))
    {}
    void Undo() override;

private:
    std::vector<TSavedValue> m_saved;
};
