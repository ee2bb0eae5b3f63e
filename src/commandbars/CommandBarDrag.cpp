/*
 * Runs the drag of a customized toolbar's controls from one file-wide drag record, created by a
 * per-bar event filter when a left press on a control moves past the start-drag distance. Each
 * move finds the bar under the cursor, asks FindDropPlace where the drop would land there, and
 * paints an inverted mark over a saved picture of that bar through a mouse-transparent overlay.
 * The release either applies the drop to the edited toolbar settings or, when released off the
 * source bars, removes the source's entry. Esc or the destruction of the source cancels. A
 * settings change is announced through a queued call, so the bars rebuild only after the ending
 * event has been delivered.
 */
#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/CommandBarComboBox.h"
#include "commandbars/CommandBarControlInfo.h"
#include "commandbars/CommandBarDropPlace.h"
#include "commandbars/ToolbarCustomization.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "controls/DocCursors.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Dragging the controls of a customized toolbar: reordering them, inserting commands from
// the customization dialog's list, and removing a button by dragging it off its toolbar.
// The drag is the bar's own mouse capture rather than the platform's drag and drop, which
// cannot tell a release over nothing (a removal) from Esc (no change).

namespace {

// The drop mark: 2 pixels wide, a button high.
constexpr int DropMarkWidth = 2;

// Paints the bar's picture with the drop mark over the bar while a drag is over it.
class TDropMarkOverlay : public QWidget
{
public:
    explicit TDropMarkOverlay(TCommandBar& bar) : QWidget(&bar), m_bar(&bar)
    {
        // Mouse events pass through the overlay to the bar's controls, so it never takes part in
        // the drag's hit testing.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Sized to the bar once, at creation; LeaveTarget deletes the overlay, so each newly
        // entered bar gets a fresh one.
        setGeometry(bar.rect());
    }

protected:
    // WorkImage is the bar's grab with the mark inverted into it, and it carries the grab's device
    // pixel ratio, so drawing it over rect() shows the bar unchanged except for the mark.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(rect(), m_bar->WorkImage);
    }

private:
    // The bar is the overlay's parent, so it outlives the overlay.
    TCommandBar* m_bar;
};

// Exists only while a drag runs, owned by CommandBarDragObject; EndDrag takes it out and destroys
// it.
struct TCommandBarDragControlObject
{
    QPointer<QWidget> Source;
    // The source as it was, to recognise it while it is destroyed.
    const QObject* SourceObject { nullptr };
    // The connection to the source's destroyed signal, cut in EndDrag so a later destruction of
    // the source cannot end the drag a second time.
    QMetaObject::Connection SourceGone;
    QPointer<TCommandBar> SourceBar;
    // Taken from the control when the drag begins, so Drop and EndDrag can still use them after
    // the control is gone.
    int32_t SourceListIndex { 0 };
    int32_t SourceCommand { 0 };
    // The source bar is the dialog's command list: a drop inserts SourceCommand instead of moving
    // an entry, and the drag never removes anything.
    bool FromPalette { false };
    // The bar the drag is over, and where it would drop there.
    QPointer<TCommandBar> Target;
    std::optional<TDropPlace> Place;
    // Recomputed on every DragOver; only the final value, computed at the release position,
    // decides whether Drop runs.
    bool Accepted { false };
    QPointer<TDropMarkOverlay> Mark;
};

// Null when no drag runs; the event filter swallows key and mouse events whenever it is set.
std::unique_ptr<TCommandBarDragControlObject> CommandBarDragObject;

TCommandBar* BarOf(QWidget* widget)
{
    // Starts with the widget itself, so a bar passed in is returned as it is.
    for (; widget; widget = widget->parentWidget()) {
        if (auto* bar = qobject_cast<TCommandBar*>(widget))
            return bar;
    }
    return nullptr;
}

// The control of the bar that holds the widget (a combo's own editor, for one).
QWidget* ControlOf(QWidget* widget)
{
    // Climbs until the parent is a bar; a widget with no bar above it comes back as its top-level
    // ancestor, which the caller then rejects through BarOf.
    while (widget && widget->parentWidget() && !qobject_cast<TCommandBar*>(widget->parentWidget()))
        widget = widget->parentWidget();
    return widget;
}

TCommandBar* MainBarOf(TCommandBar* bar)
{
    // An overflow bar counts as its owner; any other bar, and null, come back unchanged.
    return bar && bar->IsOverflowBar && bar->OwnerBar ? bar->OwnerBar : bar;
}

bool IsDraggableFrom(const TCommandBar& bar)
{
    const TToolbarCustomization& customization = ToolbarCustomization();
    // Drags start only while customizing, and only from the dialog's command list or from the
    // toolbar being edited.
    return customization.Active && (customization.IsPalette(bar) || customization.IsSelected(bar));
}

void MarkSource(QWidget* source, bool dragged)
{
    if (auto* button = qobject_cast<TCommandBarButton*>(source)) {
        // State 1 draws the button as dragged and 0 as normal; the Partner button gets the same
        // state so both are marked alike.
        const uint8_t state = dragged ? 1 : 0;
        button->State = state;
        button->update();
        if (button->Partner) {
            button->Partner->State = state;
            button->Partner->update();
        }
    } else if (auto* combo = qobject_cast<TCommandBarComboBox*>(source)) {
        // The palette is rebuilt from the application's each time, so passing false restores the
        // plain look, and dragged swaps the edit colours for the highlight colours.
        QPalette palette = QApplication::palette(combo);
        if (dragged) {
            palette.setColor(QPalette::Base, palette.color(QPalette::Highlight));
            palette.setColor(QPalette::Text, palette.color(QPalette::HighlightedText));
        }
        combo->setPalette(palette);
    }
}

// The bar's buttons and combos as the drop search sees them, in list order.
std::vector<TDropControl> DropControls(const TCommandBar& bar)
{
    std::vector<TDropControl> controls;
    // Only direct children are taken, so a combo's inner widgets are left out; drop-down parts and
    // hidden controls are skipped as well.
    for (QWidget* child : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto* button = qobject_cast<const TCommandBarButton*>(child);
        const bool combo = qobject_cast<const TCommandBarComboBox*>(child) != nullptr;
        if ((!button && !combo) || (button && button->IsDropDownPart) || child->isHidden())
            continue;
        const QRect rect = child->geometry();
        // The rectangle is stored as left, top, right, bottom, with right and bottom one past the
        // last pixel.
        controls.push_back(
            { { rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height() },
              CommandBarControlListIndex(child),
              button && button->HasDropDown });
    }
    // FindDropPlace takes the next control in this order as the one after; the stable sort keeps
    // child order among equal indices.
    std::stable_sort(
        controls.begin(), controls.end(),
        [](const TDropControl& a, const TDropControl& b) { return a.ListIndex < b.ListIndex; });
    return controls;
}

TDropBarGeometry DropGeometry(const TCommandBar& bar)
{
    TDropBarGeometry geometry;
    geometry.Width = bar.width();
    geometry.Height = bar.height();
    geometry.RowCount = bar.RowCount;
    geometry.ButtonSize = ToolbarButtonSize();
    geometry.Gap = ToolbarButtonGap();
    geometry.DropDownWidth = ToolbarDropDownWidth();
    // The list length comes from the main bar even for an overflow bar, so the end place is the
    // end of the whole list.
    const TCommandBar* main = bar.IsOverflowBar && bar.OwnerBar ? bar.OwnerBar : &bar;
    geometry.ListLength = static_cast<int32_t>(main->CommandList().size());
    // For a main bar whose overflow bar holds controls, the end of the visible bar maps to the
    // first overflowed entry, not to the end of the list.
    if (!bar.IsOverflowBar && bar.HasOverflowControls() && bar.OverflowBar()) {
        const std::vector<TDropControl> overflow = DropControls(*bar.OverflowBar());
        if (!overflow.empty())
            geometry.OverflowFirstIndex = overflow.front().ListIndex;
    }
    return geometry;
}

bool IsOverBar(const TCommandBar* bar, const QPoint& global)
{
    // A hidden bar never counts, even where its rectangle covers the point.
    return bar && bar->isVisible() &&
           QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()).contains(global);
}

// The cursor lies over the source's bar, its overflow bar or its owner bar.
bool IsOverSourceBars(const TCommandBarDragControlObject& drag, const QPoint& global)
{
    // The source's main bar and its overflow bar, whichever of the two the drag started on.
    TCommandBar* main = MainBarOf(drag.SourceBar.data());
    return IsOverBar(main, global) || (main && IsOverBar(main->OverflowBar(), global));
}

void InvertMark(QImage& image, const QRect& logical)
{
    // The image is in device pixels: with ratio 1.5, a mark at x 9, width 2, becomes device x
    // qRound(13.5) = 14 and width 3, and is then clipped to the image.
    const qreal ratio = image.devicePixelRatio();
    const QRect device(QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
                       QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
    const QRect area = device.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // The line is read as 32-bit pixels, which holds because EnterTarget converts the grab to
        // RGB32; XOR with the mask flips the three colour bytes and leaves the top byte.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            line[x] ^= 0x00FFFFFF;
    }
}

void LeaveTarget(TCommandBarDragControlObject& drag)
{
    // Deleting through an empty QPointer does nothing; the update repaints the old target without
    // the overlay.
    delete drag.Mark.data();
    if (drag.Target)
        drag.Target->update();
    drag.Target = nullptr;
    drag.Place.reset();
    drag.Accepted = false;
}

void EnterTarget(TCommandBarDragControlObject& drag, TCommandBar& bar)
{
    drag.Target = &bar;
    // The bar is grabbed before any mark exists, so SavedImage is the clean picture that each
    // ShowMark copies from.
    bar.SavedImage = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    bar.DragFromPalette = drag.FromPalette;
    TCommandBar* sourceMain = MainBarOf(drag.SourceBar.data());
    // True when the target and the source share a main bar, an overflow bar counting as part of
    // its owner.
    bar.DragFromSelf = sourceMain && MainBarOf(&bar) == sourceMain;
}

void ShowMark(TCommandBarDragControlObject& drag)
{
    TCommandBar& bar = *drag.Target;
    // A refused place shows no mark: the overlay is removed and the bar shows itself.
    if (!drag.Accepted) {
        delete drag.Mark.data();
        return;
    }
    // Each mark starts from a fresh copy of the clean grab, so only one mark is ever visible;
    // copy() does not keep the ratio, hence the explicit set.
    bar.WorkImage = bar.SavedImage.copy();
    bar.WorkImage.setDevicePixelRatio(bar.SavedImage.devicePixelRatio());
    InvertMark(bar.WorkImage, QRect(drag.Place->Mark.X - DropMarkWidth / 2, drag.Place->Mark.Y,
                                    DropMarkWidth, ToolbarButtonSize()));
    // The overlay is created on the first accepted place over this target and raised above the
    // bar's controls.
    if (!drag.Mark) {
        drag.Mark = new TDropMarkOverlay(bar);
        drag.Mark->show();
    }
    drag.Mark->raise();
    drag.Mark->update();
}

void DragOver(TCommandBarDragControlObject& drag, TCommandBar* bar, const QPoint& global)
{
    // When the target changes, the old bar loses its mark before the new bar is grabbed.
    if (bar != drag.Target) {
        LeaveTarget(drag);
        if (bar)
            EnterTarget(drag, *bar);
    }
    // Only the toolbar being edited can take a drop; over any other bar Place keeps its last value
    // but Accepted stays false.
    drag.Accepted = false;
    if (bar && ToolbarCustomization().IsSelected(*bar)) {
        drag.Place =
            FindDropPlace({ bar->mapFromGlobal(global).x(), bar->mapFromGlobal(global).y() },
                          DropControls(*bar), DropGeometry(*bar));
        // A drag from another bar is never accepted; a move within the same bar is accepted only
        // when it changes the order, so with source 3 the places 3 and 4 are refused.
        drag.Accepted =
            drag.Place &&
            (drag.FromPalette || (bar->DragFromSelf && IsDropAccepted(false, drag.Place->ListIndex,
                                                                      drag.SourceListIndex)));
    }
    if (drag.Target)
        ShowMark(drag);

    // Replaces the cursor pushed in BeginDrag: a drop cursor when accepted, the forbidden cursor
    // where a release changes nothing, and the removal cursor outside the source bars, where a
    // release removes the source.
    if (drag.Accepted)
        QApplication::changeOverrideCursor(DocCursor("DragText"));
    else if (drag.FromPalette || IsOverSourceBars(drag, global))
        QApplication::changeOverrideCursor(QCursor(Qt::ForbiddenCursor));
    else
        QApplication::changeOverrideCursor(DocCursor("DragRmv"));
}

// The dialog rebuilds the bars when told of a change: not while the event that ended the
// drag is still being delivered to a control the rebuild deletes.
void NotifyChangedLater()
{
    // Queued on the application object, the call runs after the current event has returned.
    QMetaObject::invokeMethod(
        qApp, [] { ToolbarCustomization().MarkChanged(); }, Qt::QueuedConnection);
}

TToolbarSettings* EditedSettings()
{
    TToolbarManager* manager = GetToolbarManager();
    // Null when no manager exists or no toolbar is selected.
    return manager && ToolbarCustomization().SelectedBar >= 0 ? &manager->CurrentSettings()
                                                              : nullptr;
}

// The caller runs this only with Accepted and Place set; a command from the dialog's list is
// inserted, and any other drag moves the source's entry.
void Drop(const TCommandBarDragControlObject& drag)
{
    TToolbarSettings* settings = EditedSettings();
    if (!settings)
        return;
    const auto toolbar = static_cast<size_t>(ToolbarCustomization().SelectedBar);
    const bool changed =
        drag.FromPalette
            ? DropCommandOnToolbar(*settings, toolbar, drag.Place->ListIndex, drag.SourceCommand,
                                   DefaultToolbarLength(toolbar, settings->SizeColumn()),
                                   GetToolbarMinWidth(toolbar))
            : MoveToolbarCommand(*settings, toolbar, drag.SourceListIndex, drag.Place->ListIndex);
    if (changed)
        NotifyChangedLater();
}

void EndDrag(TDragEnd end, const QPoint& global)
{
    // The record is taken out first, so during the cleanup CommandBarDragObject is null and
    // neither the event filter nor the destroyed handler sees a running drag.
    const std::unique_ptr<TCommandBarDragControlObject> drag = std::move(CommandBarDragObject);
    QObject::disconnect(drag->SourceGone);
    // Pops the cursor pushed in BeginDrag; the DragOver changes only replaced it.
    QApplication::restoreOverrideCursor();
    LeaveTarget(*drag);
    // Source is null when the drag ends because the source was destroyed.
    if (drag->Source) {
        drag->Source->releaseMouse();
        drag->Source->releaseKeyboard();
        MarkSource(drag->Source, false);
    }
    // Only a release on nothing can remove, judged at the release position.
    if (!DragRemovesSource(end, drag->FromPalette, IsOverSourceBars(*drag, global)))
        return;
    TToolbarSettings* settings = EditedSettings();
    const auto toolbar = static_cast<size_t>(ToolbarCustomization().SelectedBar);
    if (settings && RemoveToolbarCommand(*settings, toolbar, drag->SourceListIndex))
        NotifyChangedLater();
}

void BeginDrag(QWidget& control, TCommandBar& bar)
{
    // The record is stored before the signal is connected and the mouse is grabbed, so every
    // handler that follows finds the drag.
    auto drag = std::make_unique<TCommandBarDragControlObject>();
    drag->Source = &control;
    drag->SourceObject = &control;
    drag->SourceBar = &bar;
    drag->SourceListIndex = CommandBarControlListIndex(&control);
    drag->SourceCommand = CommandBarControlTag(&control);
    drag->FromPalette = ToolbarCustomization().IsPalette(bar);
    CommandBarDragObject = std::move(drag);
    // A rebuild of the bars during the drag takes the source away: nothing would end it.
    CommandBarDragObject->SourceGone =
        QObject::connect(&control, &QObject::destroyed, qApp, [](QObject* gone) {
            // The handler is connected to this control only, so the check also guards against a
            // later drag on another control.
            if (!CommandBarDragObject || CommandBarDragObject->SourceObject != gone)
                return;
            CommandBarDragObject->Source = nullptr;
            EndDrag(TDragEnd::Cancelled, QCursor::pos());
        });
    MarkSource(&control, true);
    bar.CancelHover();
    // Both grabs send every mouse and key event to the control, where this bar's filter already
    // watches.
    control.grabMouse();
    control.grabKeyboard();
    QApplication::setOverrideCursor(QCursor(Qt::ForbiddenCursor));
}

// Watches the bar's controls (and their inner widgets) for the press, move and release
// of a drag, and for Esc while one runs.
class TCommandBarDragHandler : public QObject
{
public:
    // Owned by the bar, so the filter goes with it.
    explicit TCommandBarDragHandler(TCommandBar& bar) : QObject(&bar) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events on a combo's inner editor are handled as events on the combo.
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* control = ControlOf(widget);
        // Widgets outside a bar get normal handling.
        TCommandBar* bar = BarOf(control ? control->parentWidget() : nullptr);
        if (!control || !bar)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return Press(*control, *bar, static_cast<QMouseEvent&>(*event));
        case QEvent::MouseMove:
            return Move(*control, *bar, static_cast<QMouseEvent&>(*event));
        case QEvent::MouseButtonRelease:
            return Release(static_cast<QMouseEvent&>(*event));
        case QEvent::KeyPress:
            // Esc cancels the drag; while one runs, every other key is swallowed as well.
            if (CommandBarDragObject && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                EndDrag(TDragEnd::Cancelled, QCursor::pos());
                // Clearing the press keeps later moves from starting a new drag.
                m_pressed = nullptr;
                return true;
            }
            return CommandBarDragObject != nullptr;
        default:
            return false;
        }
    }

private:
    bool Press(QWidget& control, TCommandBar& bar, const QMouseEvent& event)
    {
        // A second press during a drag is swallowed and changes nothing.
        if (CommandBarDragObject)
            return true;
        if (!IsDraggableFrom(bar))
            return false;
        // While customizing, a control is moved, not clicked.
        if (event.button() == Qt::LeftButton) {
            m_pressed = &control;
            m_pressPos = event.globalPosition().toPoint();
        }
        // Every press on a draggable bar is swallowed so the control does not act, but only the
        // left button records a drag start.
        return true;
    }

    bool Move(QWidget& control, TCommandBar& bar, const QMouseEvent& event)
    {
        const QPoint global = event.globalPosition().toPoint();
        if (CommandBarDragObject) {
            // The bar is found from the widget under the cursor, not from the grabbing control, so
            // the drag can pass over other bars.
            DragOver(*CommandBarDragObject, BarOf(QApplication::widgetAt(global)), global);
            return true;
        }
        // Only moves of the pressed control with the left button held can start a drag.
        if (!m_pressed || m_pressed != &control || !(event.buttons() & Qt::LeftButton))
            return false;
        // With a start distance of 10, a press at (100, 50) and a move to (106, 54) give 6 + 4 =
        // 10, and the drag begins.
        if ((global - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            BeginDrag(control, bar);
            // Shows the mark and cursor at once, without waiting for the next move.
            DragOver(*CommandBarDragObject, BarOf(QApplication::widgetAt(global)), global);
        }
        return true;
    }

    bool Release(const QMouseEvent& event)
    {
        // A release is swallowed when its press was swallowed, so a click while customizing never
        // triggers the control.
        const bool pressed = m_pressed != nullptr;
        m_pressed = nullptr;
        if (!CommandBarDragObject)
            return pressed;
        const QPoint global = event.globalPosition().toPoint();
        TCommandBarDragControlObject& drag = *CommandBarDragObject;
        // A final DragOver at the release point refreshes Place and Accepted before they decide.
        DragOver(drag, BarOf(QApplication::widgetAt(global)), global);
        const bool dropped = drag.Accepted && drag.Place;
        if (dropped)
            Drop(drag);
        // A refused release is reported as OnNothing; DragRemovesSource then decides by the
        // cursor's place and the source's bar.
        EndDrag(dropped ? TDragEnd::Dropped : TDragEnd::OnNothing, global);
        return true;
    }

    QPointer<QWidget> m_pressed;
    QPoint m_pressPos;
};

} // namespace

void TCommandBar::InstallDragHandlers(QWidget& control)
{
    // One handler per bar, created on first use and shared by all its controls.
    if (!m_dragHandler)
        m_dragHandler = new TCommandBarDragHandler(*this);
    control.installEventFilter(m_dragHandler);
    // Covers the inner widgets that exist at this call, such as a combo's editor.
    for (QWidget* inner : control.findChildren<QWidget*>())
        inner->installEventFilter(m_dragHandler);
}
