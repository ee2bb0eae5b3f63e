#pragma once

#include "foundation/NumericText.h"

#include <QLineEdit>

#include <cstdint>

// An edit box for a number: an integer Value standing for a decimal number with
// NrOfDigitsAfterSeparator implied decimals and a unit (TailString) after it, or for a list
// number in a list style. Text the box cannot read stays until the user corrects it; only
// ReportInvalid tells the user why.
class TValidationEdit : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int32_t DefaultWidth = 70;

    explicit TValidationEdit(QWidget* parent = nullptr);

    int32_t Value() const { return m_value; }
    void SetValue(int32_t value);
    bool Empty() const { return m_empty; }
    void SetEmpty(bool empty);
    int32_t Min() const { return m_min; }
    void SetMin(int32_t min) { m_min = min; }
    int32_t Max() const { return m_max; }
    void SetMax(int32_t max) { m_max = max; }
    bool RangeCheck() const { return m_rangeCheck; }
    void SetRangeCheck(bool check) { m_rangeCheck = check; }
    int32_t NrOfDigitsAfterSeparator() const { return m_format.NrOfDigitsAfterSeparator; }
    void SetNrOfDigitsAfterSeparator(int32_t digits);
    QString TailString() const;
    void SetTailString(const QString& tail);
    int32_t NumberStyle() const { return m_format.NumberStyle; }
    void SetNumberStyle(int32_t style);
    bool NotifyChanges() const { return m_notifyChanges; }
    void SetNotifyChanges(bool notify) { m_notifyChanges = notify; }
    void SetOnParseText(TParseTextHandler handler) { m_parseText = std::move(handler); }
    // Shows special values as words; pair it with a parse hook that reads them back.
    void SetOnFormatValue(TFormatTextHandler handler);

    QString FormatValue(int32_t value) const;
    // The text as the digits of an integer in Value units; empty when unreadable.
    QString GetNumberText() const;
    bool IsValid() const;
    void ReadValue();
    // Brings the box into view (its tab page too), focuses it and says why its text is
    // not accepted.
    void ReportInvalid();
    void Redisplay();

signals:
    void valueChanged(); // OnValueChanged

private:
    std::optional<int32_t> ParsedNumber() const;
    void TextEdited();

    TNumericFormat m_format;
    TParseTextHandler m_parseText;
    TFormatTextHandler m_formatValue;
    int32_t m_value { 0 };
    int32_t m_min { 0 };
    int32_t m_max { 100 };
    bool m_empty { false };
    bool m_rangeCheck { true };
    bool m_notifyChanges { true };
};
