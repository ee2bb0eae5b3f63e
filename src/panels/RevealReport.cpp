#include "panels/RevealReport.h"

void BuildRevealReport(TDoc& /*doc*/, const TRevealRequest& /*request*/,
                       TRevealCommonFormat& /*common*/, std::string& text)
{
    text.clear();
}
