#include "commandbars/CommandBar.h"

#include "commandbars/CommandBarButton.h"
#include "commandbars/ExtCommandBarForm.h"

// Stand-in until the command bar controls are built.
TCommandBar::TCommandBar(QWidget* owner) : QWidget(owner) {}

TCommandBar::~TCommandBar() = default;

void TCommandBar::Rebuild(std::span<const int32_t> list, size_t, int32_t, int32_t, int32_t,
                          uint32_t)
{
    m_list.assign(list.begin(), list.end());
}

void TCommandBar::UpdateControls() {}

TCommandBar* TCommandBar::OverflowBar() const
{
    return m_overflowForm ? &m_overflowForm->Bar() : nullptr;
}

bool TCommandBar::HasOverflowControls() const
{
    return false;
}

void TCommandBar::paintEvent(QPaintEvent*) {}

void TCommandBar::showEvent(QShowEvent*) {}

void TCommandBar::hideEvent(QHideEvent*) {}

bool IsMenuActive()
{
    return false;
}
