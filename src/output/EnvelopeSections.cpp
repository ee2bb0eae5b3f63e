// Stand-in: envelope sections are being built; until then a document holds none.

#include "output/EnvelopeSections.h"

int32_t CountEnvelopePages(const TDoc&)
{
    return 0;
}
