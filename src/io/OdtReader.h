#pragma once

struct TOpenState;

// Reads an OpenDocument text package into the open routine's reading state; returns success.
bool ReadOdt(TOpenState& state);
