#pragma once

#include "dialogs/FontFormatCore.h"

#include <functional>
#include <vector>

#include <Qt>

class QObject;
class QWidget;
class TValidationEdit;

// Keeps the controls of a formatting dialog and its working record in step. The dialog
// has one handler that reads the controls into the record and one that writes the record
// into the controls; the manager decides when they run and which controls a refill must
// leave alone, so that the control being changed and a number box holding text it cannot
// read are never overwritten behind the user's back. It checks the number boxes on OK.
//
// Owned by the dialog; it owns no control. Programmatic writes into controls still emit
// their change signals: the fill handler clears Active while it writes, so those are
// ignored instead of blocked.
class TDlgFormManager
{
public:
    // Fills the controls from the record; the sender is the manager or nullptr.
    std::function<void(QObject* sender)> OnSetDataToControls;
    // Reads the controls into the record; the sender is the changed control or nullptr.
    std::function<void(QObject* sender)> OnGetDataFromControls;

    // Change reactions run only while true; false until the dialog's first fill ends.
    bool Active { false };
    // While true, CollectInvalid protects nothing (a paste shows the whole record).
    bool ForceRefresh { false };
    // The control whose change is being processed; nullptr otherwise.
    QObject* ChangingControl { nullptr };

    // Number boxes are registered in the dialog's constructor, before the first fill.
    void RegisterEdit(TValidationEdit* edit);
    const std::vector<TValidationEdit*>& Edits() const { return m_edits; }
    const std::vector<QObject*>& ProtectedControls() const { return m_protected; }

    // Lets the next fill rewrite the control even when it holds unreadable text.
    void ReleaseControl(QObject* control);
    // Protects exactly the shown, enabled, non-empty number boxes whose text is not
    // valid (none while ForceRefresh). Every read handler calls it first.
    void CollectInvalid();
    // The change handler of every control of the dialog.
    void ControlChanged(QObject* sender);
    bool CanSetControl(const QObject* control) const;
    // The box's Value may be taken into the record: not protected and not empty.
    bool HasValue(const TValidationEdit* edit) const;
    // Reports the first non-empty invalid box, in registration order, and answers false;
    // true when all pass. A box hidden or disabled itself (or inside a hidden or disabled
    // group) cannot be corrected by the user and is skipped; one on a tab page that is
    // merely not in front is checked, and its page is brought forward.
    bool ValidateAll();

    // Shown as far as the user can reach it: neither the box nor a container up to its
    // window is hidden (a tab page not in front counts as shown) or disabled.
    static bool IsReachable(const QWidget* edit);
    // Holds no number: set empty, or its text erased by the user.
    static bool IsBlank(const TValidationEdit* edit);

private:
    std::vector<TValidationEdit*> m_edits;
    std::vector<QObject*> m_protected;
};

// --- Shared by the dialogs on the manager --------------------------------------------------

// Shows a value even outside the box's range (a record from a file may hold one); the box
// then reports it on OK.
void ShowNumber(TValidationEdit& edit, int32_t value);

// Three-state boxes: grey stands for unset.
Qt::CheckState QtStateOf(TCheckState state);
TCheckState CheckStateOf(Qt::CheckState state);

// Gives the control the context menu "Set &Undefined State", which runs the action (a list
// gets it on its viewport, where its context menu requests arrive).
void AddUndefinedStateMenu(QWidget* control, std::function<void()> setUndefined);
