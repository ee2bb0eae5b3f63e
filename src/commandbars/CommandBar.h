#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QPainter;
class TCommandBarButton;
class TExtCommandBarForm;

// Starts the ticks of every shown command bar: customization began or chose another bar,
// which a bar opens for whatever the mouse does.
void StartCommandBarTicks();

// Flags of TCommandBar::Rebuild.
enum : uint32_t
{
    rbKeepBounds = 0x1,  // leave the bar's own bounds alone
    rbPaletteMode = 0x2, // the customization dialog's command list
};
// Rebuild's maximum rows for a bar without a limit.
inline constexpr int32_t UnlimitedRows = std::numeric_limits<int32_t>::max();

// One toolbar: buttons and value combos laid out in rows from a list of command
// identifiers, with an overflow window for what the rows do not hold. The band's thirty
// bars, the floating toolbar, panels and dialogs use it.
class TCommandBar : public QWidget
{
    Q_OBJECT

public:
    explicit TCommandBar(QWidget* owner = nullptr);
    ~TCommandBar() override;

    // Recreates the controls from the list, starting at startIndex (see rb* flags).
    void Rebuild(std::span<const int32_t> list, size_t startIndex, int32_t width,
                 int32_t maximumRows, int32_t barIndex, uint32_t flags);
    // Enabled and check states, hints and combo contents.
    void UpdateControls();
    // The list the bar was last built from (the overflow bar's whole list included).
    std::span<const int32_t> CommandList() const { return m_list; }
    // The overflow window's bar, or nullptr.
    TCommandBar* OverflowBar() const;
    // Whether the overflow bar holds controls.
    bool HasOverflowControls() const;

    // --- Hover, expansion and dragging --------------------------------------------------
    // Arms the rich tooltip for a control under the mouse.
    void NoteHover(QWidget* control);
    // Disarms it and hides the rich tooltip when it shows for this bar.
    void CancelHover();
    // The per-tick expansion logic.
    void CheckExpansion();
    void Expand();
    void Collapse();

    // The bar's index in the band (0 to 29), or the owner's own tag.
    int32_t Tag { 0 };
    // Runs on a click of a button (the command manager's click for the band's bars).
    std::function<void(TCommandBarButton& button)> OnClick;

    QWidget* HoverControl { nullptr };
    int32_t HoverCommand { 0 };
    uint64_t HoverStart { 0 }; // tick count; 0 = none
    // Rows used by the last layout.
    int32_t RowCount { 0 };
    // Copies of the bar for the drop mark while dragging.
    QImage SavedImage;
    QImage WorkImage;
    bool DragFromPalette { false };
    bool DragFromSelf { false };
    bool Resizing { false };
    int32_t ResizeLineY { 0 };
    int32_t ResizeGrabOffset { 0 };
    uint64_t EnterTime { 0 };
    uint64_t LeaveTime { 0 };
    // May open an overflow window (every band bar but Help).
    bool CanExpand { false };
    bool Expanded { false };
    bool IsOverflowBar { false };
    // One-pixel grey borders: bit 0 left, bit 1 right, bit 2 top, bit 3 bottom.
    uint8_t Borders { 0 };
    // The advanced tooltips setting applies: plain hints leave out the hot key.
    bool RichTooltips { false };
    // The customization dialog's own bar: rich tooltips at the bar's top edge.
    bool CustomizePlacement { false };
    // Paints the four-pixel accent stripe of the context toolbars.
    bool AccentEdge { false };
    // Belongs to the toolbar set the customization dialog edits.
    bool Customizable { false };
    // For an overflow bar, the bar it belongs to.
    TCommandBar* OwnerBar { nullptr };
    // In the customization frame, the resizing edge is the left one.
    bool GripOnLeft { false };

    // --- Hints, expansion and dragging ---
    // The 50 ms tick of expansion and the rich tooltip runs only while they need it: the
    // cursor entering the bar, a control arming its tooltip and showing the bar start it,
    // and it stops itself once nothing waits (NeedsTicking). Hiding the bar stops it, which
    // also closes what the bar opened.
    void StartTicking();
    void StopTicking();
    bool NeedsTicking() const;
    bool IsTicking() const { return m_tickTimer.isActive(); }
    // Makes a button or combo of the bar draggable while the toolbars are customized;
    // Rebuild installs it on each control it makes.
    void InstallDragHandlers(QWidget& control);
    // --- controls ---
    // The buttons and combos the last Rebuild made, in list order.
    std::vector<QWidget*> Controls() const;
    // The first of them carrying the command, or nullptr.
    QWidget* FindControl(int32_t command) const;
    // The widest right edge of the controls.
    int32_t ControlsRight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Runs every 50 ms while the bar shows: expansion and the rich tooltip.
    void Tick();

    std::vector<int32_t> m_list;
    QPointer<TExtCommandBarForm> m_overflowForm;
    QBasicTimer m_tickTimer;

    // --- Hints, expansion and dragging ---
    void keyPressEvent(QKeyEvent* event) override;
    void ShowRichTooltip();
    // Shows the overflow window at its place and the banner under it.
    void ShowOverflow();
    QRect OverflowRect() const;
    // The cursor is over the bar, or over what the expanded bar opened.
    bool IsCursorOver(const QPoint& cursor) const;
    // A menu is open that a control of this bar (or of its overflow bar) dropped.
    bool OwnsActiveMenu() const;
    bool InResizeZone(const QPoint& point) const;
    void StartResize(int y);
    void TrackResize(int y);
    void EndResize(bool apply);
    void PlaceResizeLine();

    QPointer<QWidget> m_hoverControl; // HoverControl while it lives
    QPointer<QWidget> m_resizeLine;
    QObject* m_dragHandler { nullptr }; // a child
    // --- controls ---
    void ClearControls();
    void PrepareOverflowForm();
    void RebuildOverflow(size_t startIndex, int32_t width, int32_t barIndex);
    TCommandBarButton* CreateButton(int32_t command, size_t listIndex, int32_t left, int32_t top);
    void CreateDropDownPart(TCommandBarButton& main);
    void CreateCombo(int32_t command, size_t listIndex, int32_t left, int32_t top, int32_t width,
                     bool paletteMode);
    void UpdateButton(TCommandBarButton& button, bool enabled);
    void PaintCustomizationFrame(QPainter& painter, bool vertical);
    std::vector<QPointer<QWidget>> m_controls;
};

// Whether a pop-up menu of the program, the colour palette window, a dropped value combo
// or the menu bar holds the keyboard.
bool IsMenuActive();
