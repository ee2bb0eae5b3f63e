/*
 * Builds the Roduz Idod option controls into an existing dialog and wires each one so that a
 * change is stored at once through the SetRoduzIdod… functions. AddTo creates the object as a
 * child of the form, so it lives as long as the dialog. It reads the current values from the
 * options and the spellcheck manager, lays the widgets out, and then connects their signals.
 * UpdateEnabledStates runs once at the end and again after either switch changes, so the greyed
 * controls always match the two switches. Validate belongs to the dialog's OK path, because the
 * length edit is the only control that can hold an unreadable value.
 */
#include "mainwindow/RoduzIdodControls.h"

#include "commands/RoduzIdodOptions.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "language/SpellcheckManager.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Handed to setMaxLength on the entry edit, when one is given.
constexpr int MaxEntryLength = 63;

QCheckBox* BoldCheckBox(const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
    return box;
}

} // namespace

// The form is the QObject parent, so Qt deletes this object together with the dialog and no other
// owner frees it.
TRoduzIdodControls::TRoduzIdodControls(QDialog& form) : QObject(&form) {}

TRoduzIdodControls* TRoduzIdodControls::AddTo(QDialog& form, QLineEdit* entryEdit)
{
    auto* controls = new TRoduzIdodControls(form);
    // A null entry edit is allowed; then only the option controls are added.
    if (entryEdit)
        entryEdit->setMaxLength(MaxEntryLength);
    const TOptions& options = GetOptions();

    controls->m_enable = BoldCheckBox(QStringLiteral("E&nable Roduz Idod"), &form);
    controls->m_enable->setChecked(options.Edit.Has(TEditOptions::efWordCompletion));
    controls->m_collect = BoldCheckBox(QStringLiteral("&Collect words for Roduz Idod"), &form);
    controls->m_collect->setChecked(SpellcheckManager().CollectsTypedWords);
    controls->m_exclude =
        new QCheckBox(QStringLiteral("Exclude &password-protected documents"), &form);
    controls->m_exclude->setChecked(options.Edit.Has(TEditOptions::efNoCompletionFromEncrypted));

    controls->m_lengthLabel = new QLabel(
        QStringLiteral("Suggestions must be &longer\nthan the typed word by at least"), &form);
    controls->m_length = new TUpDownEdit(&form);
    controls->m_length->SetNrOfDigitsAfterSeparator(0);
    controls->m_length->SetMin(MinRoduzIdodSuggestionLength);
    controls->m_length->SetMax(MaxRoduzIdodSuggestionLength);
    controls->m_length->SetIncrement(1);
    controls->m_length->SetValue(options.Edit.SuggestionAddedLength);
    controls->m_length->setFixedWidth(ScaleToUiFont(TValidationEdit::DefaultWidth / 2));
    controls->m_lengthLabel->setBuddy(controls->m_length);
    controls->m_lengthUnit = new QLabel(QStringLiteral("character(s)"), &form);

    // Below the list: the collect switch, the exclusion indented under it, then the length
    // row with the edit at the label's bottom.
    auto* below = new QVBoxLayout;
    below->setSpacing(ScaleToUiFont(4));
    below->addWidget(controls->m_collect);
    auto* excludeRow = new QHBoxLayout;
    excludeRow->addSpacing(ScaleToUiFont(20));
    excludeRow->addWidget(controls->m_exclude);
    below->addLayout(excludeRow);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(controls->m_lengthLabel, 0, Qt::AlignBottom);
    lengthRow->addSpacing(ScaleToUiFont(4));
    lengthRow->addWidget(controls->m_length, 0, Qt::AlignBottom);
    lengthRow->addSpacing(ScaleToUiFont(21));
    lengthRow->addWidget(controls->m_lengthUnit, 0, Qt::AlignBottom);
    lengthRow->addStretch(1);
    below->addLayout(lengthRow);
    below->addSpacing(ScaleToUiFont(7));

    // A box layout on the form is used directly. A form with no layout gets a new vertical one.
    // Any other kind of layout leaves layout null, and the else branch appends to that layout
    // instead.
    auto* layout = qobject_cast<QBoxLayout*>(form.layout());
    if (!layout)
        layout = form.layout() ? nullptr : new QVBoxLayout(&form);
    if (layout) {
        layout->insertWidget(0, controls->m_enable);
        // Inserting at count() - 1 places the lower block just before the last item. With [switch,
        // list, buttons], count is 3 and the block goes to index 2, ahead of the buttons. With a
        // fresh layout holding only the switch, std::max gives index 1, so the block still lands
        // below the switch.
        layout->insertLayout(std::max(1, layout->count() - 1), below);
    } else {
        // Layouts that are not boxes get the switch and a holder widget for the lower block
        // appended at their end.
        form.layout()->addWidget(controls->m_enable);
        auto* holder = new QWidget(&form);
        holder->setLayout(below);
        form.layout()->addWidget(holder);
    }
    // The switch comes first in the tab order.
    if (QWidget* first = form.nextInFocusChain(); first && first != controls->m_enable)
        QWidget::setTabOrder(controls->m_enable, first);

    // EnableToggled may refuse the change, so it is a member slot rather than a plain setter
    // lambda.
    connect(controls->m_enable, &QCheckBox::toggled, controls, &TRoduzIdodControls::EnableToggled);
    // Collecting changes which of the other controls may be used, so the states are recomputed
    // after storing it.
    connect(controls->m_collect, &QCheckBox::toggled, controls, [controls](bool checked) {
        SetRoduzIdodCollecting(checked);
        controls->UpdateEnabledStates();
    });
    connect(controls->m_exclude, &QCheckBox::toggled, controls,
            [](bool checked) { SetRoduzIdodExcludeEncrypted(checked); });
    // Only a value the edit accepts is stored; an unreadable entry stays unsaved until Validate
    // reports it.
    connect(controls->m_length, &TValidationEdit::valueChanged, controls, [controls] {
        if (controls->m_length->IsValid())
            SetRoduzIdodSuggestionLength(controls->m_length->Value());
    });
    // Sets the first greying from the values loaded above, before any toggled signal has fired.
    controls->UpdateEnabledStates();
    return controls;
}

// Returns true at once for a readable length; otherwise the edit reports the problem itself and OK
// is refused.
bool TRoduzIdodControls::Validate()
{
    if (m_length->IsValid())
        return true;
    m_length->ReportInvalid();
    return false;
}

void TRoduzIdodControls::EnableToggled(bool checked)
{
    // SetRoduzIdodEnabled returns the state that took effect. When that differs from the request,
    // the box is set back, and the blocker keeps that setChecked from calling this slot again.
    if (SetRoduzIdodEnabled(checked) != checked) {
        const QSignalBlocker blocker(m_enable);
        m_enable->setChecked(!checked);
    }
    UpdateEnabledStates();
}

// RoduzIdodControlStates derives every enabled state from the two switches. The label, edit and
// unit of the length row share one state.
void TRoduzIdodControls::UpdateEnabledStates()
{
    const TRoduzIdodControlStates states =
        RoduzIdodControlStates(m_enable->isChecked(), m_collect->isChecked());
    m_collect->setEnabled(states.Collect);
    m_exclude->setEnabled(states.ExcludeEncrypted);
    m_lengthLabel->setEnabled(states.SuggestionLength);
    m_length->setEnabled(states.SuggestionLength);
    m_lengthUnit->setEnabled(states.SuggestionLength);
}
