#include "documents/WritingTime.h"

double DocWritingTime(const TDoc& /*doc*/)
{
    return 0;
}
