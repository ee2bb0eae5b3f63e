#include "foundation/UiScale.h"

#include "platform/UiFont.h"

int32_t UiFactor()
{
    // Measured once: the layouts made so far must keep matching the later ones.
    static int32_t factor = 0;
    if (factor == 0)
        factor = UiFontTextHeight();
    return factor > 0 ? factor : BaseUiFactor;
}

int32_t ScaleToUiFont(int32_t size)
{
    return ScaleByUiFactor(size, UiFactor());
}
