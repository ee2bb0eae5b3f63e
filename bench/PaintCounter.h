#pragma once

#include "BenchSupport.h"
#include "docwindow/DocView.h"

#include <cstdint>

#include <QEvent>
#include <QObject>

// Counts the paints document views receive, so that a measurement knows the screen caught
// up. Installed on the application it also sees views made after it.
class TPaintCounter : public QObject
{
public:
    int32_t Paints { 0 };
    // When the first paint had been drawn (not merely sent).
    TBenchClock::time_point FirstPaintDone {};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || dynamic_cast<TDocView*>(watched) == nullptr)
            return QObject::eventFilter(watched, event);
        ++Paints;
        if (Paints > 1)
            return false;
        // The view draws now, as it would right after this filter, so that the time
        // taken afterwards includes the drawing.
        static_cast<QObject*>(watched)->event(event);
        FirstPaintDone = TBenchClock::now();
        return true;
    }
};
