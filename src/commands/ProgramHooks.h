#pragma once

// Connects the low parts of the program that cannot reach the high ones to them: what
// happens around a message, what applying options does, and the settings of the
// documents. The program calls it once at start-up, before anything else runs; test
// programs call it so that the engine behaves as in the program.
void InstallProgramHooks();
