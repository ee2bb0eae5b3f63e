#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QPushButton>

class TFormEx;

// The kinds of the buttons of a dialog's button row.
enum TDlgButtonKind : uint8_t
{
    bkOk = 0,
    bkCancel = 1,
    bkApply = 2, // closes like OK; the dialog tells it apart by LastClicked
};
inline constexpr uint8_t bkNone = 255;

class TDlgButton : public QPushButton
{
    Q_OBJECT

public:
    TDlgButton(uint8_t kind, QWidget* parent);

    uint8_t ButtonKind() const { return m_buttonKind; }
    // What a click makes of the form's modal result.
    int32_t ModalResult() const;

private:
    uint8_t m_buttonKind { bkOk };
};

// The row of OK, Cancel and Apply buttons at the bottom right of a standard dialog,
// made from a string of kind digits and placed from the form's size.
class TDlgButtons : public QObject
{
    Q_OBJECT

public:
    explicit TDlgButtons(TFormEx& form);

    // Pixels; scaled to the user-interface font once, before the first layout.
    int32_t ButtonWidth { 74 };
    int32_t ButtonHeight { 22 };
    int32_t RightMargin { 8 };
    int32_t BottomMargin { 8 };
    int32_t ButtonGap { 6 };
    // One digit per button, left to right: "0" OK, "1" Cancel, "2" Apply.
    std::string ButtonIndexes { "01" };
    // Called with the pressed button after the form's modal result is set to the
    // button's; setting the modal result back to 0 keeps the dialog open.
    std::function<void(QObject* sender)> OnClick;

    // The button of each kind, nullptr for a kind the row lacks.
    const std::array<TDlgButton*, 3>& RowButtons() const { return m_rowButtons; }
    // The kind of the button pressed last; bkNone before the first press.
    uint8_t LastClicked() const { return m_lastClicked; }
    // Every button made, left to right; a repeated digit makes two.
    const std::vector<TDlgButton*>& Buttons() const { return m_buttons; }

    // Scales the metrics to the user-interface font; only the first call does.
    void ScaleMetrics();
    // Replaces the buttons by those of ButtonIndexes, placed by the metrics. Returns
    // the kind of the last button made (0 when none is).
    uint8_t Rebuild();
    // Moves the buttons to the form's bottom right corner by the metrics.
    void Arrange();
    // What a press of the button does; Cancel when the dialog is closed otherwise.
    void Click(TDlgButton& button);
    // Whether a press of the Cancel button is being handled, so that the close it asks
    // for need not click Cancel again.
    bool CancelClickInProgress() const;

private:
    TFormEx& m_form;
    std::array<TDlgButton*, 3> m_rowButtons {};
    std::vector<TDlgButton*> m_buttons;
    uint8_t m_lastClicked { bkNone };
    bool m_clickInProgress { false };
    bool m_scaled { false };
};
