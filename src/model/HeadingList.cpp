#include "model/HeadingList.h"

// Stand-in until the Headings page is built: the queries find nothing.
void TDocMapItems::UnselectAll() {}

int32_t TDocMapItems::SelectedCount() const
{
    return 0;
}

int32_t TDocMapItems::IndexOfGoverningHeading(int32_t, int32_t) const
{
    return NoItem;
}

int32_t TDocMapItems::IndexOfParagraph(const TPar*) const
{
    return NoItem;
}
