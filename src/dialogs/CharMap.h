#pragma once

#include "dialogs/CharMapCore.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QRawFont>
#include <QWidget>

class TCharMap;
class TScrollBar95;

// The enlarged character over the current cell while a grid shows its preview: a
// borderless window that never takes the activation.
class TSymbolLargePreviewForm : public QWidget
{
    Q_OBJECT

public:
    explicit TSymbolLargePreviewForm(TCharMap& grid);

    void SetChar(char16_t code, const QRawFont& font);
    char16_t Char() const { return m_code; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Presses and releases go to the grid under the window.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TCharMap& m_grid;
    char16_t m_code { 0 };
    QRawFont m_font;
};

// The character grid of the Symbols & Characters window: 16 columns of the characters of
// one font (or, for the favourites grid, one character and font per cell), a current cell
// moved with the mouse, the wheel and the keys, and an enlarged preview while the mouse
// button is held. The grid reports to its owner through the On... functions.
class TCharMap : public QWidget
{
    Q_OBJECT

public:
    explicit TCharMap(int32_t visibleRows = 5, QWidget* parent = nullptr);
    ~TCharMap() override;

    // The font of the main grid: loads its codes (or the allowed codes) and subsets and
    // keeps the current code when the font has it, else selects the first.
    void SetFontName(const std::string& fontName);
    const std::string& FontName() const { return m_fontName; }
    // Codes a picker caller allows instead of the font's own; empty for the font's own.
    void SetAllowedCodes(std::vector<char16_t> codes);
    // The favourites: a character and its font per cell.
    void SetFavourites(std::vector<char16_t> codes, std::vector<std::string> fonts);
    bool HasUnicodeMap() const { return m_unicodeMap; }
    const std::vector<int32_t>& Subsets() const { return m_subsets; }

    // Makes a character current (see TCharMapModel::SelectChar), repaints what changed
    // and places the preview.
    void SelectChar(char16_t code, const std::string& font, int32_t scrollHint, bool preview);
    void SelectIndex(int32_t index, int32_t scrollHint, bool preview);
    const TCharMapModel& Model() const { return m_model; }
    char16_t CurrentCode() const { return m_model.CurrentCode(); }
    const std::string& CurrentFont() const
    {
        return m_model.HasCellFonts() ? m_model.CurrentFont() : m_fontName;
    }

    TScrollBar95& ScrollBar() const { return *m_scrollBar; }
    TSymbolLargePreviewForm& PreviewForm() const { return *m_preview; }
    bool Dragging() const { return m_dragging; }
    // Codes in hints are hexadecimal rather than decimal.
    void SetHexCodes(bool hex) { m_hexCodes = hex; }
    // The hint of a cell: "font (code)" for a grid with cell fonts, else empty.
    QString CellHint(int32_t index) const;

    // Shows the enlarged character over the current cell while the preview is on (after
    // the window moved, too), hides it otherwise.
    void PlacePreview();

    // One step of the auto-scroll while dragging past the top or the bottom edge. The
    // main window's subscriber timer calls it while a drag lasts, and only then.
    void AutoScrollStep();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Double-click on a cell.
    std::function<void()> OnDblClick;
    // The current character changed (code or font): the owner's code box, subset box
    // and hot-key display follow.
    std::function<void(char16_t code, const std::string& font)> OnCurrentChanged;
    // The subset list changed with the codes.
    std::function<void(const std::vector<int32_t>& subsets)> OnSubsetsChanged;
    // The grid became the map in use (a press or the focus).
    std::function<void()> OnActivated;
    // Whether the current cell shows in the highlight colours: this grid is the map in
    // use and its code is the one in the code box. Without an owner it is.
    std::function<bool()> IsHighlighted;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TSymbolLargePreviewForm;

    void LoadCodes();
    void RecreateFonts();
    void UpdateScrollBar();
    void ApplySelection(const TCharMapSelection& selection, int32_t oldTop);
    void EndDrag();
    void RepaintRow(int32_t row);
    QRect CellRect(int32_t index) const;
    const QRawFont& CellFont(int32_t index, bool large) const;
    void DrawChar(QPainter& painter, const QRect& rect, char16_t code,
                  const QRawFont& font) const;
    void SubscribeAutoScroll();
    void UnsubscribeAutoScroll();

    TCharMapModel m_model;
    TScrollBar95* m_scrollBar { nullptr };
    TSymbolLargePreviewForm* m_preview { nullptr };
    // The grid's step is the main timer work's tick subscriber.
    bool m_subscribed { false };
    bool m_settingBar { false };
    bool m_dragging { false };
    bool m_unicodeMap { false };
    bool m_hexCodes { false };
    std::string m_fontName;
    std::vector<char16_t> m_allowed;
    std::vector<int32_t> m_subsets;
    QRawFont m_gridFont;
    QRawFont m_previewFont;
    std::vector<uint8_t> m_cmap;
    qint64 m_lastPress { 0 };
    int32_t m_dragY { 0 };
};

// A face of an installed font (or what the configuration puts in its place) at a size in
// points, made from the same file the document's text is drawn with; its "cmap" table
// into cmap when asked.
QRawFont CharMapFont(const std::string& fontName, double points,
                     std::vector<uint8_t>* cmap = nullptr);
// The installed family that draws a font name: the name itself, or the face the
// configuration puts in place of a missing one.
std::string CharMapFaceName(const std::string& fontName);
