#include "docwindow/DocFormFlags.h"

#include <gtest/gtest.h>

#include <bit>

// The engine reads the tracking states through two masks; each named tracking state must
// be in them and nothing else may be.
TEST(DocFormFlags, TrackingMasksSelectExactlyTheTrackingStates)
{
    const uint32_t tracking[] = { dwPendingDrag,    dwSelecting,    dwBlockSelecting,
                                  dwResizingObject, dwDraggingTable, dwHandPanning,
                                  dwMiddleAutoscroll };
    uint32_t all = 0;
    for (uint32_t bit : tracking) {
        EXPECT_EQ(1, std::popcount(bit));
        EXPECT_NE(0u, DocFormTrackingStates & bit) << std::hex << bit;
        all |= bit;
    }
    EXPECT_EQ(DocFormTrackingStates, all);
    const uint32_t notTracking[] = { dwOffscreenPreview, dwAutoscrollTimer, dwDragCopies,
                                     dwShiftExtends,     dwCaretAllowed,    dwCaretShown,
                                     dwThumbHintShown,   dwCapsLockPressed, dwEscCancelled };
    for (uint32_t bit : notTracking)
        EXPECT_EQ(0u, DocFormTrackingStates & bit) << std::hex << bit;
    EXPECT_EQ(0u, DocFormTrackingStatesNarrow & (dwSelecting | dwMiddleAutoscroll));
}
