#pragma once

#include <cstdint>
#include <functional>

#include <QWidget>

class QPainter;
class TAdvComboBox;

// A preview beside the open list of a combo box, painted by its owner for the item
// highlighted in the list and repainted whenever the highlight moves. It takes over the
// box's OnDropDown (shows the preview) and OnListClose (hides it); the owner keeps it as
// long as the box. At most one preview is shown at a time.
class TComboBoxHint : public QWidget
{
    Q_OBJECT

public:
    using TPaintPreview =
        std::function<void(TComboBoxHint& preview, QPainter& painter, int32_t itemIndex)>;

    TComboBoxHint(TAdvComboBox& combo, TPaintPreview onPaintPreview, int32_t height, int32_t width);
    ~TComboBoxHint() override;

    int32_t PreviewWidth() const { return m_previewWidth; }
    int32_t PreviewHeight() const { return m_previewHeight; }
    // The item last painted; -1 before the first paint.
    int32_t LastIndex() const { return m_lastIndex; }
    TAdvComboBox& Combo() const { return m_combo; }

    // Where the preview goes for a box at boxRect (screen coordinates) whose list is
    // listWidth wide: right of the list's left edge plus its width, or left of the box
    // when it would cross the monitor's right edge and the box is on the monitor's
    // right half. Top level with the top of the list.
    static QPoint PreviewPosition(const QRect& boxRect, int32_t listWidth, QSize previewSize,
                                  const QRect& monitor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowBesideList();
    void HideWithList();
    void Highlighted(int index);

    TAdvComboBox& m_combo;
    TPaintPreview m_onPaintPreview;
    int32_t m_lastIndex { -1 };
    int32_t m_previewWidth { 0 };
    int32_t m_previewHeight { 0 };
};
