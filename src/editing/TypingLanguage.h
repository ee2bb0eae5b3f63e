#pragma once

#include <cstdint>

class TDoc;

// The language typed text gets and the registered font of the typing font's face in
// that language's character set. language comes in as the typing format's own.
void ChooseTypingLanguage(TDoc& doc, int32_t typingFont, int32_t& language, int32_t& font);
