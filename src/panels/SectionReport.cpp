#include "panels/SectionReport.h"

std::string BuildSectionReport(const TDoc& /*doc*/, int32_t /*section*/)
{
    return {};
}
