#pragma once

#include "panels/BoardPage.h"

#include <cstdint>

#include <QWidget>

// The Headings page: the outline of the active document's headings.
class TDocMap : public QWidget, public TBoardPage
{
    Q_OBJECT

public:
    explicit TDocMap(QWidget* board);
    ~TDocMap() override;

    // The Headings refresh: the heading list built again when the headings may have
    // changed, and the heading that governs the caret made current.
    void RefreshPage() override;
    QWidget* WheelTarget() override;

    // Rows and geometry made again with the item as current, and a repaint.
    void Refresh(int32_t currentItem);
    int32_t CurrentItem() const;
    // The map lets go of the list it shows, so that the next refresh takes the document's
    // again (the shown levels changed, or the board hid).
    void DropItems();
    // The items of the list shown; 0 without one.
    int32_t ItemCount() const;

    // The page's commands, on the selected headings with their hidden descendants.
    void ExpandAll(bool expand);
    bool CanShiftLevels(int32_t delta);
    void ShiftLevels(int32_t delta);
    void DeleteHeadings(bool withText);
    void ConvertToBodyText();
    void SelectHeadings(bool withText);
    void CopyOutline();
};
