#pragma once

#include "commands/PanelServices.h"

class TClipLibPanel;

// What the commands ask of the Clip Library page, answered by a panel. The Control Board
// installs these answers while it shows the panel.
class TClipLibPageServices : public TPanelServices
{
public:
    explicit TClipLibPageServices(TClipLibPanel& panel) : m_panel(panel) {}

    bool HasClipLibraryPage() const override { return true; }
    bool ClipFolderHasClips() const override;
    void ShowClipFolder(const std::string& folder) override;
    std::vector<std::string> ClipFolderFileNames() const override;
    std::string SelectedClipFileName() const override;
    std::string ShownClipFolder() const override;

private:
    // The page is in use and on view.
    bool Shown() const;

    TClipLibPanel& m_panel;
};
