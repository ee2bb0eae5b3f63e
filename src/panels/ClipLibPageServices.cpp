/*
 * Answers the commands' questions about the Clip Library page from a TClipLibPanel. Shown, which
 * needs the page both in use and on view, gates whether the folder has clips and which folder is
 * shown; the file names and the selected clip are read from the panel's selected folder without
 * that gate. ShowClipFolder finds the folder by path in the library and selects it in the tree.
 */
#include "panels/ClipLibPageServices.h"

#include "documents/ClipLibFolder.h"
#include "panels/ClipLibPanel.h"

bool TClipLibPageServices::Shown() const
{
    return m_panel.Active && m_panel.isVisible();
}

bool TClipLibPageServices::ClipFolderHasClips() const
{
    return Shown() && m_panel.HasClips();
}

void TClipLibPageServices::ShowClipFolder(const std::string& folder)
{
    // A path the library does not know gives nullptr, and SelectFolder then changes nothing.
    m_panel.SelectFolder(FindClipFolder(m_panel.Library().Root.get(), folder));
}

std::vector<std::string> TClipLibPageServices::ClipFolderFileNames() const
{
    std::vector<std::string> names;
    // Empty when no folder is selected in the tree.
    if (const TClipLibFolder* folder = m_panel.SelectedFolder())
        for (const TClipLibFolder::TClipFile& file : folder->Files)
            names.push_back(file.Name);
    return names;
}

std::string TClipLibPageServices::SelectedClipFileName() const
{
    return m_panel.SelectedClipFileName();
}

std::string TClipLibPageServices::ShownClipFolder() const
{
    const TClipLibFolder* folder = Shown() ? m_panel.SelectedFolder() : nullptr;
    return folder ? folder->Path : std::string();
}
