#pragma once

#include <array>
#include <cstdint>

#include <QWidget>

class QPainter;
class TCommandBar;
class TCommandBarButton;
struct TBandArrangement;

// The strip of the main window that holds the thirty toolbars side by side (or stacked
// when the toolbars stand at the left or right) and scrolls them when they do not fit.
class TCommandBarBand : public QWidget
{
    Q_OBJECT

public:
    explicit TCommandBarBand(QWidget* owner = nullptr);

    // Places the visible bars; keepExpansion leaves their widths alone.
    void Arrange(bool keepExpansion);
    void UpdateAllBars();
    void CollapseAll();
    // Recomputes the showing banner's text and re-expands when it changed.
    void RefreshBanner();
    // Finds the command's control over the visible bars, brings it into view and
    // activates it; false when the command is disabled or has no control.
    bool ActivateCommandControl(int32_t command);
    // No menu is active, no bar is expanded and the keyboard focus is in no bar.
    bool IsIdle() const;

    // The band's bars 0 to 29, made by the main window with the band as their parent.
    std::array<TCommandBar*, 30> Bars {};
    // Bits 0 to 29: the bars the main window wants shown.
    uint32_t VisibleBars { 0 };
    int32_t ScrollFirst { 0 };
    bool Scrolling { false };

    // --- controls ---
    // A grey line on the edge facing the document (the main window decides for a top
    // band; side bands always draw it).
    bool DocumentEdgeLine { true };
    // The back (left or up) and forward (right or down) scroll buttons.
    TCommandBarButton& ScrollButton(size_t index) const { return *m_scrollButtons[index]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Scroll(bool forward);

    // --- controls ---
    void PlaceScrollButtons(bool vertical, const TBandArrangement& arrangement);
    void MoveHelpControls(int32_t extra);
    QRect PlaceBar(int32_t index, const TBandArrangement& arrangement, bool vertical,
                   bool keepExpansion);

    std::array<TCommandBarButton*, 2> m_scrollButtons {};
};
