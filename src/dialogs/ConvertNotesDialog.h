#pragma once

#include "controls/StdDlgForm.h"

#include <array>

class QRadioButton;
class TDoc;

// "Convert Notes": turns all footnotes into endnotes, all endnotes into footnotes, or
// swaps the two kinds, in one undoable step. Only the conversions the document's notes
// allow can be chosen.
class TConvertNotesForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TConvertNotesForm(TDoc& doc, QWidget* owner = nullptr);

    QRadioButton* Option(int32_t choice) const;
    bool Converted() const { return m_converted; }

protected:
    void DlgButtonClick(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDoc& m_doc;
    std::array<QRadioButton*, 3> m_options {};
    bool m_converted { false };
};

// Runs the dialog on the document; true when it converted.
bool RunConvertNotesDialog(TDoc& doc, QWidget* owner = nullptr);
