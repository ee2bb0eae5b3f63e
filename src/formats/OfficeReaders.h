#pragma once

struct TOpenState;

// The readers of the office formats, run by the open routine on its reading state;
// each returns success.
// Stand-in until the office format readers are built: each fails, and the open drops the document.
bool ReadOdt(TOpenState& state);
bool ReadWinWrite(TOpenState& state);
