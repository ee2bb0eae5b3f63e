/*
 * Tests TScrollBar95, which keeps its own Position apart from QAbstractSlider::value, so positions
 * beyond 16 bits and the true maximum can be reached. The bar is driven by mouse drags on the
 * style's thumb rectangle, by slider actions, by wheel events and by hiding it during a press.
 * TBarEvents replaces the OnChange, OnTrackEnd and OnThumbTrack callbacks and counts what they
 * report. ShowBar attaches those callbacks only after setup, so the counts start from zero at the
 * first user action.
 */
#include "controls/ScrollBar95.h"

#include <vector>

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Tells where the thumb is drawn, so that the mouse can take hold of it.
class TTestScrollBar : public TScrollBar95
{
public:
    using TScrollBar95::TScrollBar95;

    // Asks the current style for the thumb's rectangle, using the same style option the bar paints
    // with. A press at its centre therefore lands on the thumb whatever the style is.
    QRect ThumbRect() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                       this);
    }
    // Same query for the groove, the track the thumb moves along; its centre is the middle of the
    // range.
    QRect GrooveRect() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove,
                                       this);
    }
};

// Changes and TrackEnds count the callbacks; Tracked records each position OnThumbTrack reports,
// in order.
struct TBarEvents
{
    int Changes { 0 };
    int TrackEnds { 0 };
    std::vector<int32_t> Tracked;

    // Each lambda captures this, so the TBarEvents must outlive every event the bar raises after
    // Attach.
    void Attach(TScrollBar95& bar)
    {
        bar.OnChange = [this](QObject*) { ++Changes; };
        bar.OnTrackEnd = [this](QObject*) { ++TrackEnds; };
        bar.OnThumbTrack = [this](QObject*, int32_t position) { Tracked.push_back(position); };
    }
};

void SendWheel(QWidget& widget, int delta)
{
    // The event is aimed at the widget's centre, so it lands on the bar. In these tests a negative
    // delta moves the position towards the maximum, and 120 is one notch.
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent wheel(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &wheel);
}

// Shows the bar at the size and range given and counts its events from then on.
void ShowBar(TScrollBar95& bar, QSize size, int32_t max, TBarEvents& events)
{
    bar.resize(size);
    bar.SetParams(0, 0, max);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // Attaching last keeps the events raised by resize, SetParams and show out of the counts.
    events.Attach(bar);
}

TEST(ScrollBar95, DraggingTheThumbReachesPositionsBeyondSixteenBits)
{
    TTestScrollBar bar(Qt::Horizontal);
    // With a page of 1000 and a maximum of 200000, the last position is 200000 - 1000 + 1 =
    // 199001.
    bar.SetPageSize(1000);
    TBarEvents events;
    ShowBar(bar, QSize(400, 20), 200000, events);

    const QPoint grip = bar.ThumbRect().center();
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(&bar, QPoint(bar.GrooveRect().center().x(), grip.y()));
    const int32_t middle = bar.Position();
    // Midway along the groove the position must exceed 65535, beyond what a 16-bit value holds.
    EXPECT_GT(middle, 65535);
    EXPECT_LT(middle, 199001);
    QTest::mouseMove(&bar, QPoint(bar.width() - 1, grip.y()));
    EXPECT_EQ(bar.Position(), 199001); // the thumb stops where the last page is in view
    ASSERT_FALSE(events.Tracked.empty());
    EXPECT_EQ(events.Tracked.back(), 199001);
    // While the button is still held, no track end is reported.
    EXPECT_EQ(events.TrackEnds, 0);

    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar.width() - 1, grip.y()));
    EXPECT_EQ(bar.Position(), 199001);
    EXPECT_EQ(events.TrackEnds, 1);
}

TEST(ScrollBar95, BottomReachesMaxWhileStepsThereChangeNothing)
{
    TScrollBar95 bar;
    bar.SetParams(0, 0, 100);
    bar.SetSmallChange(5);
    TBarEvents events;
    events.Attach(bar);

    bar.triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar.Position(), 100);
    EXPECT_EQ(bar.value(), 83); // Qt's thumb at its last place
    EXPECT_EQ(events.Changes, 1);

    // At the maximum, a further step down and an EndScroll change neither the position nor the
    // change count.
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar.Scroll(TScrollRequest::EndScroll);
    EXPECT_EQ(bar.Position(), 100);
    EXPECT_EQ(events.Changes, 1);

    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    // One small change of 5 back from 100 gives 95, while the slider's own value stays at 83.
    EXPECT_EQ(bar.Position(), 95);
    EXPECT_EQ(bar.value(), 83);
    bar.triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(events.Changes, 3);
}

TEST(ScrollBar95, TheWheelScrollsByLinesAndStopsAtTheLastPage)
{
    TScrollBar95 bar;
    bar.resize(20, 200);
    // The position starts at 70 in a range of 0 to 100, with a small change of 1 per line.
    bar.SetParams(70, 0, 100);
    bar.SetSmallChange(1);
    const int32_t lines = QApplication::wheelScrollLines();
    ASSERT_GT(lines, 0);

    SendWheel(bar, -120);
    // One notch moves wheelScrollLines lines, capped at 83 where the last page is in view.
    EXPECT_EQ(bar.Position(), std::min(70 + lines, 83));
    for (int i = 0; i < 20; ++i)
        SendWheel(bar, -120);
    EXPECT_EQ(bar.Position(), 83);

    // A touchpad's small deltas add up to a notch before anything moves.
    SendWheel(bar, 60);
    EXPECT_EQ(bar.Position(), 83);
    SendWheel(bar, 60);
    // The two half notches add up to one full notch, so the position moves back by one notch's
    // lines.
    EXPECT_EQ(bar.Position(), 83 - lines);
}

TEST(ScrollBar95, TrackEndComesOnceForEachPressThatEnds)
{
    TTestScrollBar bar;
    TBarEvents events;
    ShowBar(bar, QSize(20, 200), 1000, events);

    const QPoint grip = bar.ThumbRect().center();
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, grip);
    EXPECT_EQ(events.TrackEnds, 1);

    // A press taken away (here: the bar is hidden) ends the tracking as well, once.
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, grip);
    bar.hide();
    EXPECT_EQ(events.TrackEnds, 2);
    // Hiding also lifts the slider, so the press no longer counts as held.
    EXPECT_FALSE(bar.isSliderDown());
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, grip);
    // A release after the press was taken away raises no second track end.
    EXPECT_EQ(events.TrackEnds, 2);
}

} // namespace
