#include "foundation/UiScale.h"

#include "platform/Screen.h"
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

int32_t ScaleToScreenDpi(int32_t size)
{
    constexpr int32_t DesignPixelsPerInch = 96;
    return MulDiv(size, ScreenPixelsPerInch(), DesignPixelsPerInch);
}
