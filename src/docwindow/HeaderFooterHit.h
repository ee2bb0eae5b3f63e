#pragma once

#include <cstdint>
#include <optional>

class TDoc;
class TField;
struct TDocHitInfo;

// The header or footer area of a page that a hit lies in.
struct THeaderFooterArea
{
    // The header or footer the page shows there; nullptr when the page has none yet.
    TField* Container { nullptr };
    int32_t Page { -1 };
};

// The page's header or footer area under the hit; nothing outside such areas.
std::optional<THeaderFooterArea> HeaderFooterAreaAt(const TDocHitInfo& hit);

// While a header or footer is edited, a click in another page's header or footer area
// moves the editing there. Returns whether it did: the hit then describes a layout
// that is gone.
bool MoveHeaderFooterEditTo(TDoc& doc, const TDocHitInfo& hit);
