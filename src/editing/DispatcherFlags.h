#pragma once

// Document state flags the operation dispatcher sets and reads around each call.
constexpr int dfCaretFollowsFont = 34;
constexpr int dfStepRecorded = 111;
constexpr int dfOperationRunning = 113;
constexpr int dfRecreateCaret = 119;
constexpr int dfRepaintDeferred = 120;
constexpr int dfPaintDeferred = 121;
constexpr int dfKeepStatusText = 143;
