#pragma once

#include "panels/BoardPage.h"

#include <cstdint>

#include <QListWidget>

// The Bookmarks page: the document's bookmarks, to go to, rename, delete and link.
class TBookmarkPanel : public QListWidget, public TBoardPage
{
    Q_OBJECT

public:
    explicit TBookmarkPanel(QWidget* board);
    ~TBookmarkPanel() override;

    // The Bookmarks refresh.
    void RefreshPage() override;
    QWidget* WheelTarget() override;

    int32_t SelectedCount() const;
    void GoToSelected();
    void RenameSelected();
    void DeleteSelected();
    void LinkSelectionToBookmark();
    // The next refresh fills the list again, whatever it finds.
    void ForceRebuild();
};
