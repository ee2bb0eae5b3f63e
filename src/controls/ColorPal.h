#pragma once

#include "foundation/CommandNumbers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// Colour values beyond 0x00BBGGRR that the colour lists carry.
inline constexpr uint32_t AutomaticColorValue = 0xFF000000;
inline constexpr uint32_t UnsetColorValue = 0x80000000;
inline constexpr uint32_t AnyColorValue = 0xFE000000; // no sample is drawn

// The colour grid every colour choice goes through: up to two special buttons ("Auto",
// "(None)"), the program's palette in rows of eight, a row for a selected colour outside
// the palette with a button that adds it, and "More Colors..." and "Customize...".
class TColorPal : public QWidget
{
    Q_OBJECT

public:
    static constexpr int32_t HighlightColorCommand = cmHighlightTool;
    static constexpr int32_t FontColorCommand = cmFontColorTool;

    explicit TColorPal(QWidget* parent = nullptr);

    // Owners set these, then Rebuild.
    std::array<uint32_t, 2> SpecialValue { AutomaticColorValue, UnsetColorValue };
    std::array<uint32_t, 2> SpecialSample { AnyColorValue, AnyColorValue };
    std::array<QString, 2> SpecialCaption;
    bool ShowSpecial1 { true };
    bool ShowSpecial2 { false };
    uint32_t SelectedColor { UnsetColorValue };
    int32_t CommandId { 0 };

    void Rebuild();
    void UpdateButtons();
    void AddCustomColor();
    void MoreColors();
    void Customize();

    // The grid's pieces, for owners and tests.
    QToolButton* SpecialButton(int index) const;
    const std::vector<QToolButton*>& ColorButtons() const { return m_colorButtons; }
    QToolButton* ExtraButton() const { return m_extraButton; }
    QToolButton* AddButton() const { return m_addButton; }
    QLabel* CustomLabel() const { return m_customLabel; }
    QPushButton* MoreButton() const { return m_moreButton; }
    QPushButton* CustomizeButton() const { return m_customizeButton; }

    // The key text of the complex command for a colour of CommandId 704 or 705, empty
    // without a key; the hot-key manager's, installed at start-up. Without a provider the
    // hints show no keys.
    using THotKeyTextProvider = std::function<std::string(int32_t commandId, uint32_t color)>;
    static void SetHotKeyTextProvider(THotKeyTextProvider provider);

signals:
    void gridResized();    // OnGridResize
    void colorSelected();  // OnColorSelect
    void paletteClosed();  // OnPaletteClose
    void paletteChanged(); // OnPaletteChanged

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t SpecialCount() const;
    bool HasExtra() const;
    QToolButton* MakeColorButton(uint32_t color, const QRect& bounds);
    QPixmap SpecialGlyph(int index, QSize size) const;
    QPixmap ColorGlyph(uint32_t color, int cell) const;
    QString HotKeyText(uint32_t color) const;
    void SelectColor(uint32_t color);
    // A modal dialog cannot run under a pop-up that holds the mouse: the pop-up goes first.
    // Returns the window the dialog belongs to.
    QWidget* HidePopupWindow();

    std::array<QToolButton*, 2> m_specialButtons {};
    std::vector<QToolButton*> m_colorButtons;
    QToolButton* m_extraButton { nullptr };
    QFrame* m_customSeparator { nullptr };
    QLabel* m_customLabel { nullptr };
    QToolButton* m_addButton { nullptr };
    QPushButton* m_moreButton { nullptr };
    QPushButton* m_customizeButton { nullptr };
};

// Shows the "Customize Colors" dialog on the program's palette and, on OK, replaces the
// palette (after its automatic entry) by the dialog's list.
bool RunCustomizeColors(QWidget* parent);
