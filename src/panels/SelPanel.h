#pragma once

#include "panels/BoardPage.h"

#include <vector>

#include <QWidget>

class TField;

// The Selection page: the fragments of the selection, or of the locked selection.
class TSelPanel : public QWidget, public TBoardPage
{
    Q_OBJECT

public:
    explicit TSelPanel(QWidget* board);
    ~TSelPanel() override;

    void RefreshPage() override;
    QWidget* WheelTarget() override;

    // Whether a locked fragment is highlighted in the list, and those highlighted, in
    // document order.
    bool HasSelectedLockedFragment() const;
    std::vector<TField*> ChosenLockedFragments() const;
};
