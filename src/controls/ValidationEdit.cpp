/*
 * A line edit whose text and integer value track each other. Redisplay formats m_value through the
 * format hook or FormatFixedValue; textChanged reads the text back through NumberTextOf and
 * ParseInt32. m_notifyChanges is the switch that keeps the box's own rewrites from coming back as
 * user edits; SetValue and SetOnFormatValue turn it off around their Redisplay. ReportInvalid
 * walks up through enclosing tab widgets to show and explain a bad entry.
 */
#include "controls/ValidationEdit.h"

#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"
#include "platform/Locale.h"

#include <QTabWidget>

namespace {

std::u16string ToU16(const QString& text)
{
    return text.toStdU16String();
}

} // namespace

TValidationEdit::TValidationEdit(QWidget* parent) : QLineEdit(parent)
{
    // Formatting and parsing both use the separator from the user's locale.
    m_format.DecimalSeparator = GetUserDecimalSeparator();
    resize(DefaultWidth, sizeHint().height());
    // Every text change, typed or set, reaches TextEdited; m_notifyChanges decides whether it
    // counts.
    connect(this, &QLineEdit::textChanged, this, &TValidationEdit::TextEdited);
    // A created box shows its value without taking its own text back as a change.
    m_notifyChanges = false;
    Redisplay();
    m_notifyChanges = true;
}

void TValidationEdit::SetValue(int32_t value)
{
    // With range checking on, an out-of-range value is ignored: with bounds 0..100, SetValue(150)
    // changes nothing and emits nothing.
    if (m_rangeCheck && (value < m_min || value > m_max))
        return;
    // The parsed text is compared, not m_value: a text that already reads as this value is left
    // alone, while an unreadable text is always replaced.
    if (!m_empty && ParsedNumber() == value)
        return;
    m_value = value;
    m_empty = false;
    {
        // The box's own rewrite is no edit: one change, one event.
        const bool notify = std::exchange(m_notifyChanges, false);
        TScopeGuard restore([&] { m_notifyChanges = notify; });
        Redisplay();
    }
    emit valueChanged();
}

void TValidationEdit::SetEmpty(bool empty)
{
    m_empty = empty;
    // Entering the empty state clears the text silently. Leaving it redisplays with notifications
    // on, so the shown text is read back through TextEdited.
    m_notifyChanges = !empty;
    if (empty)
        setText(QString());
    else
        Redisplay();
    // Whichever branch ran, notifications end up on, whatever they were before.
    m_notifyChanges = true;
}

void TValidationEdit::SetNrOfDigitsAfterSeparator(int32_t digits)
{
    m_format.NrOfDigitsAfterSeparator = digits;
    Redisplay();
}

QString TValidationEdit::TailString() const
{
    return QString::fromStdU16String(m_format.TailString);
}

void TValidationEdit::SetTailString(const QString& tail)
{
    m_format.TailString = ToU16(tail);
    Redisplay();
}

void TValidationEdit::SetNumberStyle(int32_t style)
{
    m_format.NumberStyle = style;
    Redisplay();
}

void TValidationEdit::SetOnFormatValue(TFormatTextHandler handler)
{
    m_formatValue = std::move(handler);
    if (m_empty)
        return;
    // The new hook's text replaces the old one silently; an empty box stays blank.
    const bool notify = std::exchange(m_notifyChanges, false);
    Redisplay();
    m_notifyChanges = notify;
}

QString TValidationEdit::FormatValue(int32_t value) const
{
    // The hook gets the first say: when it returns true, its text, such as a word for a special
    // value, is shown instead of the formatted number.
    if (std::u16string special; m_formatValue && m_formatValue(value, special))
        return QString::fromStdU16String(special);
    return QString::fromStdU16String(FormatFixedValue(value, m_format));
}

QString TValidationEdit::GetNumberText() const
{
    // The parse hook, when set, can read back texts that the format hook wrote.
    return QString::fromStdU16String(NumberTextOf(ToU16(text()), m_format, m_parseText));
}

std::optional<int32_t> TValidationEdit::ParsedNumber() const
{
    return ParseInt32(NumberTextOf(ToU16(text()), m_format, m_parseText));
}

bool TValidationEdit::IsValid() const
{
    const std::optional<int32_t> number = ParsedNumber();
    // An unreadable text is never valid; a readable one must also lie within Min..Max, but only
    // while RangeCheck is on.
    return number && (!m_rangeCheck || (*number >= m_min && *number <= m_max));
}

void TValidationEdit::ReadValue()
{
    // An invalid text leaves m_value at its last good value, yet the box no longer counts as
    // empty.
    if (IsValid())
        m_value = *ParsedNumber();
    m_empty = false;
}

void TValidationEdit::ReportInvalid()
{
    // Every enclosing tab widget switches to the page that holds the box, so nested pages all come
    // into view.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(ancestor);
        if (!tabs)
            continue;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(this))
                tabs->setCurrentIndex(i);
    }
    setFocus();
    // An unreadable text gets the invalid-number warning; an out-of-range one gets the bounds,
    // written by FormatValue as the box would show them.
    const std::optional<int32_t> number = ParsedNumber();
    if (!number) {
        ShowWarning("The specified number is invalid.");
        return;
    }
    // A readable, in-range text gets no message.
    if (m_rangeCheck && (*number < m_min || *number > m_max))
        ShowWarning(FormatMessageText("The number must be between %s and %s.",
                                      { FormatValue(m_min).toStdString(),
                                        FormatValue(m_max).toStdString() }));
}

void TValidationEdit::Redisplay()
{
    // The flag is not touched here; each caller decides whether this rewrite counts as an edit.
    setText(FormatValue(m_value));
}

void TValidationEdit::TextEdited()
{
    if (!m_notifyChanges)
        return;
    // m_value is updated before listeners hear of the change.
    ReadValue();
    emit valueChanged();
}
