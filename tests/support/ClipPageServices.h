#pragma once

#include "panels/BoardServices.h"
#include "panels/ClipLibPanel.h"

// The board's services answering for a test's Clip Library panel, with no board around it.
// Installed while they live, as the program's are.
class TClipPageServices : public TBoardServices
{
public:
    explicit TClipPageServices(TClipLibPanel& panel)
        : TBoardServices(nullptr, nullptr), m_panel(panel)
    {
    }

protected:
    TClipLibPanel* ClipPanel() const override { return &m_panel; }

private:
    TClipLibPanel& m_panel;
};
