#pragma once

#include "editing/SubOperation.h"
#include "model/Section.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <vector>

// A change of the page setup of the sections of a range. Kinds 0-5 change one field
// (left, right, top and bottom margin, header and footer distance), kind 6 turns the
// pages (portrait and landscape), kind 7 takes a whole record.
class TChangePageParamsOperation : public TSubOperation
{
public:
    enum : int32_t
    {
        pkLeftMargin = 0,
        pkFooterDistance = 5,
        pkOrientation = 6,
        pkWhole = 7,
    };

    // saved holds one record per section of the range, in section order: the values to
    // put in (only the changed field counts for kinds 0-5). For kind 6 a set orientation
    // in the records is the one to turn to; NotSet turns every section.
    TChangePageParamsOperation(TDoc& doc, const TTextRange& range, int32_t kind,
                               std::vector<TPageParams> saved);

    void Undo() override;
    void Redo() override;

private:
    void Exchange(bool undo);
    void Turn(TPageParams& params, int32_t wanted);

    std::vector<TPageParams> m_saved;
    std::vector<int32_t> m_wantedOrientation;
    TTextRange m_range;
    int32_t m_kind { pkWhole };
};

// The slot of the page-parameter record that kinds 0-5 change.
TPageParams::Slot PageParamsSlotOfKind(int32_t kind);
