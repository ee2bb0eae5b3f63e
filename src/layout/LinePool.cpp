#include "layout/LinePool.h"

#include "foundation/FreeList.h"
#include "layout/Line.h"

namespace {

TFreeList<TLine>& Pool()
{
    static auto* pool = new TFreeList<TLine>(32768);
    return *pool;
}

} // namespace

void ReleaseLine(TLine* line)
{
    line->Paragraph = nullptr;
    Pool().Release(line);
}

int32_t LinePoolCount()
{
    return Pool().Count();
}
