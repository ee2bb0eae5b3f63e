#pragma once

#include <QObject>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class TUpDownEdit;

// The Roduz Idod options that the Roduz Idod command adds to the word-list editor's form:
// the switch above the list, and below it what is collected and how much longer than the
// typed word a suggestion must be. Every change takes effect at once.
class TRoduzIdodControls : public QObject
{
    Q_OBJECT

public:
    // Adds the controls to the form's box layout: the switch first, the rest just before
    // the last item (the button row). The entry edit takes at most 63 characters.
    static TRoduzIdodControls* AddTo(QDialog& form, QLineEdit* entryEdit);

    // Whether the dialog may close with OK; an unreadable length has been reported.
    bool Validate();

    QCheckBox* EnableBox() const { return m_enable; }
    QCheckBox* CollectBox() const { return m_collect; }
    QCheckBox* ExcludeBox() const { return m_exclude; }
    TUpDownEdit* LengthEdit() const { return m_length; }

private:
    explicit TRoduzIdodControls(QDialog& form);
    void UpdateEnabledStates();
    void EnableToggled(bool checked);

    QCheckBox* m_enable { nullptr };
    QCheckBox* m_collect { nullptr };
    QCheckBox* m_exclude { nullptr };
    QLabel* m_lengthLabel { nullptr };
    TUpDownEdit* m_length { nullptr };
    QLabel* m_lengthUnit { nullptr };
};
