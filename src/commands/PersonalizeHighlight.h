#pragma once

#include <cstdint>

// The elements of the main window that blink with a red frame while Quick Personalization
// talks about them; each element's paint routine draws the frame after painting itself
// when its bit is set. Outside the wizard no bit is set.
enum TPersonalizeHighlightBit : uint8_t
{
    phToolbarBand = 0x01,
    phControlBoard = 0x02,
    phDocBar = 0x04,
    phRulers = 0x08,
    // The wizard is typing its sample sentence.
    phSampleTyping = 0x10,
};

uint8_t& PersonalizeHighlight();
