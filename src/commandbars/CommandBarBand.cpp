#include "commandbars/CommandBarBand.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarButton.h"

// Stand-in until the command bar controls are built.
TCommandBarBand::TCommandBarBand(QWidget* owner) : QWidget(owner) {}

void TCommandBarBand::Arrange(bool) {}

void TCommandBarBand::UpdateAllBars() {}

void TCommandBarBand::CollapseAll() {}

void TCommandBarBand::RefreshBanner() {}

bool TCommandBarBand::ActivateCommandControl(int32_t)
{
    return false;
}

bool TCommandBarBand::IsIdle() const
{
    return true;
}

void TCommandBarBand::paintEvent(QPaintEvent*) {}

void TCommandBarBand::Scroll(bool) {}
