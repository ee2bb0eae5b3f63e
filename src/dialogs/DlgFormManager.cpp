/*
 * Keeps the dialog's number boxes in a list, tracks which controls the next fill must skip, and
 * runs the read and fill handlers around each control change. Each read rebuilds the skip list
 * from the boxes holding unreadable text, and ControlChanged adds the changed control to that list
 * for the length of the fill. ValidateAll applies the same reachability and blank tests on OK. The
 * free helpers convert check states, show out-of-range numbers and attach the undefined-state
 * context menu.
 */
#include "dialogs/DlgFormManager.h"

#include "controls/ValidationEdit.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStackedWidget>

namespace {

// Shows the Set Undefined State menu on a control's context menu request.
class TUndefinedMenuFilter : public QObject
{
public:
    TUndefinedMenuFilter(QObject* parent, std::function<void()> setUndefined)
        : QObject(parent), m_setUndefined(std::move(setUndefined))
    {
    }

protected:
    // Only context menu requests are taken and consumed; returning false lets every other event
    // reach the control as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return false;
        QMenu menu;
        menu.addAction(QStringLiteral("Set &Undefined State"), [this] { m_setUndefined(); });
        // exec blocks until the menu closes, so the chosen action has run before the filter
        // returns.
        menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

private:
    std::function<void()> m_setUndefined;
};

} // namespace

void TDlgFormManager::RegisterEdit(TValidationEdit* edit)
{
    m_edits.push_back(edit);
}

void TDlgFormManager::ReleaseControl(QObject* control)
{
    // std::erase removes every entry equal to the control, including the one pushed by
    // ControlChanged.
    std::erase(m_protected, control);
}

bool TDlgFormManager::IsBlank(const TValidationEdit* edit)
{
    return edit->Empty() || edit->text().trimmed().isEmpty();
}

bool TDlgFormManager::IsReachable(const QWidget* edit)
{
    if (!edit->isEnabled())
        return false;
    // isEnabled already answers false under a disabled ancestor, so the walk only has to find
    // hidden containers, and it stops at the window.
    for (const QWidget* w = edit; w; w = w->parentWidget()) {
        if (w->isWindow())
            break; // a dialog not yet shown still has reachable boxes
        // A stacked widget (the pages of a tab widget) hides the pages not in front;
        // the user can bring them forward.
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    }
    return true;
}

void TDlgFormManager::CollectInvalid()
{
    // Cleared before the ForceRefresh test, so a forced refresh leaves nothing protected rather
    // than the previous list.
    m_protected.clear();
    if (ForceRefresh)
        return;
    for (TValidationEdit* edit : m_edits)
        if (IsReachable(edit) && !IsBlank(edit) && !edit->IsValid())
            m_protected.push_back(edit);
}

void TDlgFormManager::ControlChanged(QObject* sender)
{
    if (!Active)
        return;
    ChangingControl = sender;
    if (OnGetDataFromControls)
        OnGetDataFromControls(sender);
    // Pushed after the read because a read handler starts with CollectInvalid, which clears the
    // list; an invalid sender may then be listed twice, and the copy from CollectInvalid stays
    // after the pop below.
    m_protected.push_back(sender);
    if (OnSetDataToControls)
        OnSetDataToControls(nullptr);
    // The fill may have released it; only the entry added here goes.
    if (!m_protected.empty() && m_protected.back() == sender)
        m_protected.pop_back();
    ChangingControl = nullptr;
}

bool TDlgFormManager::CanSetControl(const QObject* control) const
{
    return std::find(m_protected.begin(), m_protected.end(), control) == m_protected.end();
}

bool TDlgFormManager::HasValue(const TValidationEdit* edit) const
{
    return CanSetControl(edit) && !IsBlank(edit);
}

bool TDlgFormManager::ValidateAll()
{
    for (TValidationEdit* edit : m_edits) {
        if (!IsReachable(edit) || IsBlank(edit) || edit->IsValid())
            continue;
        edit->ReportInvalid();
        return false;
    }
    return true;
}

void ShowNumber(TValidationEdit& edit, int32_t value)
{
    // An out-of-range value is written as text instead, so IsValid fails and ValidateAll reports
    // the box on OK.
    if (value >= edit.Min() && value <= edit.Max())
        edit.SetValue(value);
    else
        edit.setText(edit.FormatValue(value));
}

Qt::CheckState QtStateOf(TCheckState state)
{
    switch (state) {
    case TCheckState::Checked:
        return Qt::Checked;
    case TCheckState::Grayed:
        return Qt::PartiallyChecked;
    case TCheckState::Unchecked:
        // Unchecked, and any value outside the enum, fall through to Qt::Unchecked.
        break;
    }
    return Qt::Unchecked;
}

TCheckState CheckStateOf(Qt::CheckState state)
{
    return state == Qt::Checked            ? TCheckState::Checked
           : state == Qt::PartiallyChecked ? TCheckState::Grayed
                                           : TCheckState::Unchecked;
}

void AddUndefinedStateMenu(QWidget* control, std::function<void()> setUndefined)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    QWidget* target = area ? area->viewport() : control;
    // The filter is parented to the control, not to the viewport target, so it is destroyed with
    // the control.
    target->installEventFilter(new TUndefinedMenuFilter(control, std::move(setUndefined)));
}
