#include "commandbars/ExtCommandBarForm.h"

#include "commandbars/CommandBar.h"

// Stand-in until the command bar controls are built.
TExtCommandBarForm::TExtCommandBarForm(TCommandBar& owner)
    : QWidget(&owner, Qt::Tool | Qt::FramelessWindowHint)
{
    m_bar = new TCommandBar(this);
    m_bar->IsOverflowBar = true;
    m_bar->OwnerBar = &owner;
}
