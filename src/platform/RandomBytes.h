#pragma once

#include <cstdint>
#include <span>

// Fills the bytes from the kernel's cryptographic random source (getrandom), for key
// material that must differ between runs and between calls. Throws std::runtime_error
// when the source cannot deliver, rather than handing out predictable bytes.
void RandomBytes(std::span<uint8_t> bytes);
