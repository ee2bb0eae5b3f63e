#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QWidget>

class QPainter;
class TCommandBar;

// Which menu a button drops; the toolbar manager fills and shows it.
enum class TToolbarMenu : uint8_t
{
    None,
    Shared,        // the shared command menu, filled by the command
    FormatPalette, // 702
    Columns,       // 15600
    QuickTables,   // 15900
    Underline,     // 12160
    Language,      // 12440
};

// A flat picture button: toolbar buttons, the drop-down parts beside them, and the picture
// buttons of panels and dialogs. It paints its picture from the toolbar image strip, tinted
// by its state, the toolbar's brightness and background.
class TCommandBarButton : public QWidget
{
    Q_OBJECT

public:
    explicit TCommandBarButton(QWidget* owner = nullptr);

    // The command identifier (or the owner's own tag).
    int32_t Tag { 0 };
    // The left position the layout gave it (the band moves the Help bar's buttons).
    int32_t HomeLeft { 0 };
    bool MouseInside { false };
    // Index of its entry in the bar's command list.
    int32_t ListIndex { 0 };
    // Index of its picture in the image strip.
    int32_t ImageIndex { 0 };
    // 0 up, 1 down (checked, or being dragged), 2 mixed.
    uint8_t State { 0 };
    // The left button went down on it and has not been released yet.
    bool Pressed { false };
    // Size of the picture, centred in the button.
    int32_t ImageWidth { 0 };
    int32_t ImageHeight { 0 };
    // Paint the hover, press and idle frame.
    bool Framed { true };
    // The idle frame is light grey instead of invisible.
    bool GrayFrame { false };
    // Draws the picture instead of the strip when set.
    std::function<void(QPainter& painter, const QRect& imageRect)> OnPaintImage;
    // The other half of a button with a drop-down part.
    TCommandBarButton* Partner { nullptr };
    bool HasDropDown { false };
    bool IsDropDownPart { false };
    TToolbarMenu DropDownMenu { TToolbarMenu::None };
    // Runs on a click of the main part (released inside); empty for none.
    std::function<void(TCommandBarButton& button)> OnClick;
    // Why the button is greyed, asked while it is: added to its tooltip and shown in the
    // status bar while the pointer rests on it. Empty, or an empty answer, for nothing.
    std::function<std::string()> DisabledHint;

    // The tooltip as it shows now: the button's hint, with DisabledHint's answer while
    // the button is greyed.
    QString TooltipText() const;

    // The bar it stands on, or nullptr.
    TCommandBar* Bar() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override; // the hint (tooltip) show

private:
    // Shows or takes back the greyed button's reason in the status bar.
    void ShowDisabledHint(bool show);

    bool m_disabledHintShown { false };
};

// The button whose drop-down menu is open, or nullptr; the toolbar manager's menu filler
// and the bars' expansion read it.
TCommandBarButton* OpenMenuButton();
void SetOpenMenuButton(TCommandBarButton* button);
