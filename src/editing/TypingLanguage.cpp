#include "editing/TypingLanguage.h"

void ChooseTypingLanguage(TDoc&, int32_t typingFont, int32_t&, int32_t& font)
{
    // The platform layer does not report the active keyboard layout's language, so the
    // language stays and the font is the typing font itself.
    font = typingFont;
}
