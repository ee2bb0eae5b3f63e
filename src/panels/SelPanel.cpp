#include "panels/SelPanel.h"

// Stand-in until the Selection page is built: an empty page.
TSelPanel::TSelPanel(QWidget* board) : QWidget(board) {}
TSelPanel::~TSelPanel() = default;
void TSelPanel::RefreshPage() {}
QWidget* TSelPanel::WheelTarget()
{
    return this;
}
bool TSelPanel::HasSelectedLockedFragment() const
{
    return false;
}
std::vector<TField*> TSelPanel::ChosenLockedFragments() const
{
    return {};
}
