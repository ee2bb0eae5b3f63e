#pragma once

#include <cstdint>

// Whether another running instance of the program qualifies for the mode: 0 any instance;
// 1 and 2 one that can take documents now (to open, to print); 3 a test copy that neither
// loads nor saves settings.
// Stand-in until the main window's local server is built: no other instance is seen.
bool FindOtherInstance(uint8_t mode);
