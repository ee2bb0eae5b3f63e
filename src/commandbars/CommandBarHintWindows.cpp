/*
 * Builds the two popup windows shown beside the toolbars: a banner with a bar's category text and
 * a rich tooltip sized to its text. Each is a single instance parented to the main window, created
 * by its Ensure function on first need and held through a QPointer, so it reads as absent once
 * destroyed. The banner's text can carry counts taken from the active document's selection; Place
 * measures it with word wrap and lets PlaceBanner put it against the overflow rectangle and the
 * current monitor. A replaceable desktop record can supply the cursor position and the
 * application's active state, falling back to Qt's own.
 */
#include "commandbars/CommandBarHintWindows.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarBanner.h"
#include "commandbars/CommandBarPlacement.h"
#include "commandbars/ToolbarCustomization.h"
#include "commandbars/ToolbarManager.h"
#include "controls/RichViewer.h"
#include "documents/DocDispatcher.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "model/Doc.h"
#include "model/ListSupport.h"
#include "platform/CurrentScreen.h"

#include <vector>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

namespace {

// The banner's text: Arial 10 points bold, navy (0x00BBGGRR).
constexpr int BannerFontPoints = 10;
constexpr uint32_t BannerTextColor = 0x800000;
// Its background on the grey toolbar background, and on any other.
constexpr uint32_t GreyToolbarBackground = 0xC0C0C0;
constexpr uint32_t BannerBackOnGrey = 0xE0E0E0;
constexpr uint32_t BannerBack = 0xF0F0F0;
constexpr uint32_t BannerLineColor = 0x808080;
constexpr int BannerTextTop = 4;
// The rich tooltip: Arial 9 points, 7 pixels above and below the text, 300 pixels wide
// at most and 100 at least (at 96 dots per inch).
constexpr int TooltipFontPoints = 9;
constexpr int TooltipVerticalMargin = 7;
constexpr int TooltipStartWidth = 300;
constexpr int TooltipMinWidth = 100;

// Renews the selection's field lists only when they are out of date.
constexpr int32_t AnyFieldType = 255;

QPointer<TCommandBarCatHintWindow> g_bannerWindow;
QPointer<TCommandBarExtHintWindow> g_richTooltipWindow;

QColor FromColorRef(uint32_t color)
{
    // The low byte is red, the next green and the third blue: 0x0000FF gives red 255.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Windows shown beside the bars that never take the focus from the document.
void MakeInactivePopup(QWidget& window)
{
    // The window is shown as a frameless tooltip that is never activated and never takes focus.
    window.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setFocusPolicy(Qt::NoFocus);
}

QFont BannerFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(BannerFontPoints);
    font.setBold(true);
    return font;
}

} // namespace

bool RichTooltipShowsFor(const TCommandBar* bar)
{
    // A tooltip shown for an owner bar also counts for that owner's overflow bar.
    const TCommandBarExtHintWindow* tooltip = RichTooltipWindow();
    if (!bar || !tooltip || !tooltip->isVisible() || !tooltip->Bar)
        return false;
    return tooltip->Bar == bar || tooltip->Bar == bar->OwnerBar;
}

int32_t BannerTextWidth(const TCommandBar& bar)
{
    // Measured with no wrap flags, so lines break only at the "\r" turned into newlines here.
    const QString text = QString::fromStdString(TCommandBarCatHintWindow::BannerText(bar))
                             .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return QFontMetrics(BannerFont()).boundingRect(QRect(), 0, text).width();
}

namespace {

// Lines break at "\r" in the banner texts.
QString DisplayText(const std::string& text)
{
    QString display = QString::fromStdString(text);
    display.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return display;
}

TBannerCounts SelectionCounts(TDoc& doc)
{
    TBannerCounts counts;
    // Collects the selection's fields first, so the Selected lists read below are current.
    doc.CollectSelectionFields(AnyFieldType);
    counts.Hyperlinks = static_cast<int32_t>(doc.SelectedHyperlinks.size());
    counts.Footnotes = static_cast<int32_t>(doc.SelectedFootnotes.size());
    counts.Endnotes = static_cast<int32_t>(doc.SelectedEndnotes.size());
    std::vector<TDocObject*> objects;
    TCompoundFragment set;
    // Each CollectSelectionObjects call returns the count for its kind, pictures here and
    // horizontal rules below.
    counts.Pictures = doc.CollectSelectionObjects(objects, set, TDoc::coPictures);
    objects.clear();
    TCompoundFragment rules;
    counts.HorizontalLines = doc.CollectSelectionObjects(objects, rules, TDoc::coHorzRules);
    const TAutoList* list = ListOfParagraph(doc, doc.Caret.Paragraph);
    // False when the caret's paragraph is in no list.
    counts.MultiLevelList = list && !list->SingleLevel;
    return counts;
}

bool BannerOnGrey()
{
    TToolbarManager* manager = GetToolbarManager();
    // Compares the stored background value with the grey constant exactly; no manager means not
    // grey.
    return manager && manager->CurrentSettings().BackgroundColor == GreyToolbarBackground;
}

} // namespace

TCommandBarCatHintWindow::TCommandBarCatHintWindow(QWidget* owner) : QWidget(owner)
{
    MakeInactivePopup(*this);
    setFont(BannerFont());
}

std::string TCommandBarCatHintWindow::BannerText(const TCommandBar& bar)
{
    // A negative Tag is read as index 0.
    const size_t index = static_cast<size_t>(std::max(bar.Tag, 0));
    TDoc* doc = GetActiveDoc();
    // While customizing, or with no active document, the banner text gets no counts.
    if (ToolbarCustomization().Active || !doc)
        return ::BannerText(index, nullptr);
    const TBannerCounts counts = SelectionCounts(*doc);
    return ::BannerText(index, &counts);
}

void TCommandBarCatHintWindow::Place(const QRect& overflow)
{
    const TScreenRect screen = CurrentScreen();
    const TPixelRect monitor { screen.Left, screen.Top, screen.Left + screen.Width,
                               screen.Top + screen.Height };
    const TPixelRect below { overflow.left(), overflow.top(), overflow.left() + overflow.width(),
                             overflow.top() + overflow.height() };
    // The text is rebuilt on each placement; with no bar it is empty.
    Text = Bar ? BannerText(*Bar) : std::string();
    const QFontMetrics metrics(font());
    // The wrap width comes from BannerMeasureWidth, with the screen height as the limit on height.
    const QRect measured =
        metrics.boundingRect(QRect(0, 0, BannerMeasureWidth(below, monitor), screen.Height),
                             Qt::TextWordWrap, DisplayText(Text));
    const TPixelRect banner = PlaceBanner(below, monitor, measured.width(), measured.height());
    // Only BannerRect is stored and the window repainted; the window's own geometry is left to the
    // caller.
    BannerRect = QRect(banner.Left, banner.Top, banner.Width(), banner.Height());
    update();
}

void TCommandBarCatHintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, FromColorRef(BannerOnGrey() ? BannerBackOnGrey : BannerBack));
    painter.setPen(FromColorRef(BannerLineColor));
    // The left, right and bottom edges are always drawn.
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.drawLine(area.topRight(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    // In a vertical band an empty overflow window leaves the banner's top open.
    const bool vertical = GetOptions().View.GetToolbarAlign() != 0;
    if (vertical && Bar && !Bar->HasOverflowControls())
        painter.drawLine(area.topLeft(), area.topRight());
    painter.setPen(FromColorRef(BannerTextColor));
    painter.drawText(area.adjusted(0, BannerTextTop, 0, 0), Qt::AlignHCenter | Qt::TextWordWrap,
                     DisplayText(Text));
}

void TCommandBarCatHintWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* band = Bar ? Bar->parentWidget() : nullptr;
    if (!band)
        return;
    // A right-click on the banner goes to the bar's parent, with the position mapped into that
    // widget.
    QContextMenuEvent forwarded(event->reason(), band->mapFromGlobal(event->globalPos()),
                                event->globalPos(), event->modifiers());
    QCoreApplication::sendEvent(band, &forwarded);
}

TCommandBarExtHintWindow::TCommandBarExtHintWindow(QWidget* owner) : QWidget(owner)
{
    MakeInactivePopup(*this);
    const QPalette tips = QGuiApplication::palette();
    Viewer = new TRichViewer(this);
    Viewer->SetFontSize(TooltipFontPoints);
    Viewer->SetTextColor(tips.color(QPalette::ToolTipText));
    Viewer->SetBackColor(tips.color(QPalette::ToolTipBase));
    Viewer->setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette back = palette();
    back.setColor(QPalette::Window, tips.color(QPalette::ToolTipBase));
    setPalette(back);
    setAutoFillBackground(true);
}

void TCommandBarExtHintWindow::FitText(const std::string& text)
{
    Viewer->SetText(text);
    // Held to at least 1 so the line count below never divides by zero.
    const int32_t lineHeight = std::max(1, Viewer->LineHeight());
    const auto lines = [&](int32_t width) {
        // Counts wrapped lines at a width, never fewer than 1.
        return std::max(1, Viewer->HeightForWidth(width) / lineHeight);
    };
    // FitTooltipWidth picks the width, starting from 300 and going no lower than 100, both scaled
    // to the screen's DPI.
    const int32_t width = FitTooltipWidth(ScaleToScreenDpi(TooltipStartWidth),
                                          ScaleToScreenDpi(TooltipMinWidth), lines);
    const int32_t height = lines(width) * lineHeight;
    Viewer->setGeometry(0, TooltipVerticalMargin, width, height);
    // With 3 lines of 15 pixels the viewer is 45 high and the window 45 + 2 × 7 = 59.
    resize(width, 2 * TooltipVerticalMargin + height);
}

TCommandBarCatHintWindow* BannerWindow()
{
    return g_bannerWindow.data();
}

TCommandBarCatHintWindow& EnsureBannerWindow(QWidget& mainWindow)
{
    // Created again when the earlier window has been destroyed.
    if (!g_bannerWindow)
        g_bannerWindow = new TCommandBarCatHintWindow(&mainWindow);
    return *g_bannerWindow;
}

TCommandBarExtHintWindow* RichTooltipWindow()
{
    return g_richTooltipWindow.data();
}

TCommandBarExtHintWindow& EnsureRichTooltipWindow(QWidget& mainWindow)
{
    if (!g_richTooltipWindow)
        g_richTooltipWindow = new TCommandBarExtHintWindow(&mainWindow);
    return *g_richTooltipWindow;
}

TCommandBarDesktop& CommandBarDesktop()
{
    // A function-local static, built on first use and shared by every caller.
    static TCommandBarDesktop desktop;
    return desktop;
}

QPoint CommandBarCursorPos()
{
    const TCommandBarDesktop& desktop = CommandBarDesktop();
    // The desktop's own cursor function, when one is set, takes the place of the system cursor.
    return desktop.CursorPos ? desktop.CursorPos() : QCursor::pos();
}

bool CommandBarApplicationActive()
{
    const TCommandBarDesktop& desktop = CommandBarDesktop();
    if (desktop.ApplicationActive)
        return desktop.ApplicationActive();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}
