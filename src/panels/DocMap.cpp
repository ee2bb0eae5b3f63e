#include "panels/DocMap.h"

// Stand-in until the Headings page is built: an empty page.
TDocMap::TDocMap(QWidget* board) : QWidget(board) {}
TDocMap::~TDocMap() = default;
void TDocMap::RefreshPage() {}
QWidget* TDocMap::WheelTarget()
{
    return this;
}
void TDocMap::Refresh(int32_t) {}
int32_t TDocMap::CurrentItem() const
{
    return -1;
}
void TDocMap::DropItems() {}
int32_t TDocMap::ItemCount() const
{
    return 0;
}
void TDocMap::ExpandAll(bool) {}
bool TDocMap::CanShiftLevels(int32_t)
{
    return false;
}
void TDocMap::ShiftLevels(int32_t) {}
void TDocMap::DeleteHeadings(bool) {}
void TDocMap::ConvertToBodyText() {}
void TDocMap::SelectHeadings(bool) {}
void TDocMap::CopyOutline() {}
