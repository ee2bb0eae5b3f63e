/*
 * Keeps the highlight bits in one static byte, zero at start, changed through the returned
 * reference.
 */
#include "commands/PersonalizeHighlight.h"

uint8_t& PersonalizeHighlight()
{
    static uint8_t bits = 0;
    return bits;
}
