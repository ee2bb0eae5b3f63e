#include "foundation/OptionsHolder.h"

TOptionsHolder& GetOptionsHolder()
{
    static TOptionsHolder holder;
    return holder;
}
