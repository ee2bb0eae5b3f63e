#pragma once

#include <functional>
#include <string>

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class TCommandBar;
class TRichViewer;

// The two windows shared by every command bar: the banner that names an opened toolbar
// under its overflow window, and the rich tooltip that describes the command under the
// mouse after a longer rest. Neither ever takes activation: the focus stays in the
// document. Each is made on first use and moves from bar to bar.

class TCommandBarCatHintWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TCommandBarCatHintWindow(QWidget* owner);

    // The bar's name, or for some context toolbars the count of the objects at the
    // active document's selection.
    static std::string BannerText(const TCommandBar& bar);
    // Puts the banner under the overflow window's screen rectangle, sized to its text.
    void Place(const QRect& overflow);

    std::string Text;
    QRect BannerRect; // screen rectangle
    QPointer<TCommandBar> Bar;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Its pop-up menu is the band's.
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class TCommandBarExtHintWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TCommandBarExtHintWindow(QWidget* owner);

    TRichViewer* Viewer { nullptr }; // a child
    QPointer<TCommandBar> Bar;

    // Shows the text at the width that suits it; the height follows the lines.
    void FitText(const std::string& text);
};

// Whether the rich tooltip shows for a control of the bar (or of its overflow bar): the
// standard hint then stays away.
bool RichTooltipShowsFor(const TCommandBar* bar);

// The width the bar's banner text takes in the banner's font.
int32_t BannerTextWidth(const TCommandBar& bar);

// The banner and the rich tooltip, or nullptr before their first use (or after the
// window that owned them went away).
TCommandBarCatHintWindow* BannerWindow();
TCommandBarCatHintWindow& EnsureBannerWindow(QWidget& mainWindow);
TCommandBarExtHintWindow* RichTooltipWindow();
TCommandBarExtHintWindow& EnsureRichTooltipWindow(QWidget& mainWindow);

// What the bars read of the desktop on every tick; tests put their own answers in.
struct TCommandBarDesktop
{
    std::function<QPoint()> CursorPos;       // empty: QCursor::pos
    std::function<bool()> ApplicationActive; // empty: the application's state
};
TCommandBarDesktop& CommandBarDesktop();
QPoint CommandBarCursorPos();
bool CommandBarApplicationActive();
