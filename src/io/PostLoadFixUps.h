#pragma once

struct TOpenState;

// The fix-ups that turn what a reader produced into the document model's invariants,
// run by the open routine after a successful read.
void RunPostLoadFixUps(TOpenState& state);
