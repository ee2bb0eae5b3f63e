#include "panels/BookmarkPanel.h"

// Stand-in until the Bookmarks page is built: an empty list.
TBookmarkPanel::TBookmarkPanel(QWidget* board) : QListWidget(board) {}
TBookmarkPanel::~TBookmarkPanel() = default;
void TBookmarkPanel::RefreshPage() {}
QWidget* TBookmarkPanel::WheelTarget()
{
    return this;
}
int32_t TBookmarkPanel::SelectedCount() const
{
    return 0;
}
void TBookmarkPanel::GoToSelected() {}
void TBookmarkPanel::RenameSelected() {}
void TBookmarkPanel::DeleteSelected() {}
void TBookmarkPanel::LinkSelectionToBookmark() {}
void TBookmarkPanel::ForceRebuild() {}
