#pragma once

#include "commandbars/FullListPreviewLayout.h"

#include <cstdint>
#include <functional>
#include <optional>

#include <QPointer>
#include <QWidget>

class QPainter;
class TCommandBarButton;

// A list control whose items may be too small to judge: it registers with the main
// window, which then offers the "Full preview" button over such items.
struct TListPreviewHost
{
    QPointer<QWidget> Control;
    // The item under the cursor (in the control's pixels) when it has a full preview.
    std::function<std::optional<TListPreviewItem>(const QPoint& cursor)> HitTest;
    // Draws the item's full preview into the preview's client rectangle.
    std::function<void(QPainter& painter, const QRect& clientRect, const TListPreviewItem& item)>
        Draw;
};

// The main window keeps the hosts; list controls of dialogs and pages register with it
// through these. Without a main window they do nothing.
void RegisterListPreviewHost(const TListPreviewHost& host);
void UnregisterListPreviewHost(const QWidget* control);

// The small borderless window with the "Full preview" button, shown over an item of a
// host's list; a click opens the item's full preview. It never takes the focus from the
// list.
class TFullListPreviewButtonForm : public QWidget
{
    Q_OBJECT

public:
    explicit TFullListPreviewButtonForm(QWidget* owner = nullptr);

    // The host and item the button stands for now.
    void Serve(const TListPreviewHost& host, const TListPreviewItem& item);
    const TListPreviewHost& Host() const { return m_host; }
    const TListPreviewItem& Item() const { return m_item; }
    TCommandBarButton& Button() const { return *m_button; }

    // Hides the button and shows the full preview of the item it serves.
    void OpenFullPreview();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Window systems that activate every window shown take the keyboard from the list:
    // it goes back at once.
    bool event(QEvent* event) override;

private:
    TListPreviewHost m_host;
    TListPreviewItem m_item;
    TCommandBarButton* m_button { nullptr }; // a child
};

// The borderless window that shows one list item at its full size, over the item and
// inside the work area. It goes away as soon as the user turns to anything else.
class TFullListPreviewForm : public QWidget
{
    Q_OBJECT

public:
    TFullListPreviewForm(const TListPreviewHost& host, const TListPreviewItem& item,
                         QWidget* owner = nullptr);
    ~TFullListPreviewForm() override;

    const TListPreviewItem& Item() const { return m_item; }
    // Whether it shows an item of the host's list.
    bool Serves(const QWidget* control) const { return m_host.Control == control; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TListPreviewHost m_host;
    TListPreviewItem m_item;
};

// The full preview while one is open, else nullptr.
TFullListPreviewForm* FullListPreviewForm();

// A square picture button with the eye glyph of the toolbar images, sized to the screen's
// resolution, with the hint: the preview buttons of lists share it.
TCommandBarButton* MakePreviewButton(QWidget* parent, const QString& hint);
