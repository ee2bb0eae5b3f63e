#pragma once

#include "panels/BoardListPanel.h"
#include "panels/BookmarkPanelCore.h"

#include <cstdint>

// The Bookmarks page: the document's bookmarks, to go to, rename, delete and link.
class TBookmarkPanel : public TBoardListPanel
{
    Q_OBJECT

public:
    explicit TBookmarkPanel(QWidget* board);
    ~TBookmarkPanel() override;

    // The Bookmarks refresh.
    void RefreshPage() override;
    QWidget* WheelTarget() override;

    int32_t SelectedCount() const;
    void GoToSelected() override;
    void RenameSelected();
    void DeleteSelected();
    void LinkSelectionToBookmark();
    // The next refresh fills the list again, whatever it finds.
    void ForceRebuild();

    // What the list shows.
    const TBookmarkPageModel& Model() const { return m_model; }

private:
    TBookmarkPageModel m_model;
};
