#pragma once

#include <cstdint>

class TDoc;

// The language typed text gets and the registered font of the typing font's face for
// that language's character set. Without a keyboard layout to ask, the typing format's
// own language and font stay.
void ChooseTypingLanguage(TDoc& doc, int32_t typingFont, int32_t& language, int32_t& font);
