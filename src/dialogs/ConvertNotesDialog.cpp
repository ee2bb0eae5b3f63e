/*
 * Builds the Convert Notes dialog: three radio options whose enabled and checked states come from
 * ConvertNotesChoices on the document's notes, with OK enabled only when one option starts
 * checked. An event filter turns a double-click on an enabled option into checking it and clicking
 * OK. On OK, DlgButtonClick runs ConvertDocumentNotes for the checked, enabled option and keeps
 * its result, which RunConvertNotesDialog returns once the modal run ends.
 */
#include "dialogs/ConvertNotesDialog.h"

#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "dialogs/NoteOptionsCore.h"

#include <algorithm>

#include <QEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t ConvertNotesMargin = 10;
constexpr int32_t ConvertNotesWidth = 300;
constexpr int32_t ConvertNotesRowGap = 14;

constexpr const char* ConvertOptionTexts[] { "Convert all &footnotes to endnotes",
                                             "Convert all &endnotes to footnotes",
                                             "&Swap footnotes and endnotes" };

} // namespace

TConvertNotesForm::TConvertNotesForm(TDoc& doc, QWidget* owner) : TStdDlgForm(owner), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Convert Notes"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* column = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves room for the standard button row below the options, plus a gap.
    column->setContentsMargins(ConvertNotesMargin, ConvertNotesMargin, ConvertNotesMargin,
                               row.BottomMargin + row.ButtonHeight + ConvertNotesRowGap);
    const TConvertNotesOptions choices = ConvertNotesChoices(FindDocumentNotes(doc));
    // Option i takes its text, enabled flag and check from index i of the tables; a negative
    // Checked leaves every option unchecked.
    for (size_t i = 0; i < m_options.size(); ++i) {
        m_options[i] = new QRadioButton(QString::fromLatin1(ConvertOptionTexts[i]), this);
        m_options[i]->setEnabled(choices.Enabled[i]);
        m_options[i]->setChecked(static_cast<int32_t>(i) == choices.Checked);
        // A double-click on an option acts as OK.
        m_options[i]->installEventFilter(this);
        column->addWidget(m_options[i]);
    }
    column->addStretch();
    // The OK button may be absent from the row; when present it starts disabled if no option is
    // checked.
    if (TDlgButton* ok = DlgButtons().RowButtons()[bkOk])
        ok->setEnabled(choices.Checked >= 0);

    // At least 300 pixels wide, wider if the layout asks for it, and centred on the work area.
    resize(std::max(ConvertNotesWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

QRadioButton* TConvertNotesForm::Option(int32_t choice) const
{
    // An out-of-range choice yields nullptr instead of indexing past the array.
    return choice >= 0 && choice < static_cast<int32_t>(m_options.size())
               ? m_options[static_cast<size_t>(choice)]
               : nullptr;
}

bool TConvertNotesForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* option = qobject_cast<QRadioButton*>(watched);
        TDlgButton* ok = DlgButtons().RowButtons()[bkOk];
        // A double-click on a disabled option, or with no OK button, falls through to the base
        // filter; returning true consumes the event.
        if (option && option->isEnabled() && ok) {
            option->setChecked(true);
            ok->click();
            return true;
        }
    }
    return TStdDlgForm::eventFilter(watched, event);
}

void TConvertNotesForm::DlgButtonClick(QObject* sender)
{
    // Clicks that do not come from a dialog button go to the base handler.
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    // Any button other than OK converts nothing.
    if (DlgButtons().LastClicked() != bkOk)
        return;
    // Radio buttons sharing a parent are mutually exclusive, so at most one conversion runs; with
    // none checked, m_converted stays false.
    for (size_t i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked() && m_options[i]->isEnabled())
            m_converted = ConvertDocumentNotes(m_doc, static_cast<int32_t>(i));
}

bool RunConvertNotesDialog(TDoc& doc, QWidget* owner)
{
    // The exec result is not checked; Converted alone reports whether a conversion ran and
    // succeeded.
    TConvertNotesForm form(doc, owner);
    form.exec();
    return form.Converted();
}
