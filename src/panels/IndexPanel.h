#pragma once

#include "panels/BoardPage.h"

#include <cstdint>

#include <QListWidget>

// The Index page: the document's index entries, to go to, edit and delete.
class TIndexPanel : public QListWidget, public TBoardPage
{
    Q_OBJECT

public:
    explicit TIndexPanel(QWidget* board);
    ~TIndexPanel() override;

    // The Index refresh.
    void RefreshPage() override;
    QWidget* WheelTarget() override;

    int32_t SelectedCount() const;
    void GoToSelected();
    void EditSelected();
    void DeleteSelected();
    // The next refresh fills the list again, whatever it finds.
    void ForceRebuild();
};
