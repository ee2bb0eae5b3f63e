#include "panels/IndexPanel.h"

// Stand-in until the Index page is built: an empty list.
TIndexPanel::TIndexPanel(QWidget* board) : QListWidget(board) {}
TIndexPanel::~TIndexPanel() = default;
void TIndexPanel::RefreshPage() {}
QWidget* TIndexPanel::WheelTarget()
{
    return this;
}
int32_t TIndexPanel::SelectedCount() const
{
    return 0;
}
void TIndexPanel::GoToSelected() {}
void TIndexPanel::EditSelected() {}
void TIndexPanel::DeleteSelected() {}
void TIndexPanel::ForceRebuild() {}
