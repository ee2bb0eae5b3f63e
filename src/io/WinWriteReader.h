#pragma once

struct TOpenState;

// Reads a Windows Write document into the open routine's reading state; returns success.
bool ReadWinWrite(TOpenState& state);
