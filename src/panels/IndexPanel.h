#pragma once

#include "panels/BoardListPanel.h"
#include "panels/IndexPanelCore.h"

#include <cstdint>

// The Index page: the document's index entries, to go to, edit and delete.
class TIndexPanel : public TBoardListPanel
{
    Q_OBJECT

public:
    explicit TIndexPanel(QWidget* board);
    ~TIndexPanel() override;

    // The Index refresh.
    void RefreshPage() override;
    QWidget* WheelTarget() override;

    int32_t SelectedCount() const;
    void GoToSelected() override;
    void EditSelected();
    void DeleteSelected();
    // The next refresh fills the list again, whatever it finds.
    void ForceRebuild();

    // What the list shows.
    const TIndexPageModel& Model() const { return m_model; }

private:
    TIndexPageModel m_model;
};
