#include "documents/DuvaveZidu.h"

namespace {

TDuvaveZidu* g_replacement = nullptr;

} // namespace

void TDuvaveZidu::PasteInto(TDoc& /*doc*/)
{
    // Nothing to paste while the collection is always empty.
}

TDuvaveZidu& GetDuvaveZidu()
{
    static TDuvaveZidu zidu;
    return g_replacement ? *g_replacement : zidu;
}

void SetDuvaveZidu(TDuvaveZidu* zidu)
{
    g_replacement = zidu;
}
