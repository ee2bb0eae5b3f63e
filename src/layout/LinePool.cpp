#include "layout/LinePool.h"

#include "layout/Line.h"

#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<TLine>>& Pool()
{
    static std::vector<std::unique_ptr<TLine>> pool = [] {
        std::vector<std::unique_ptr<TLine>> lines;
        lines.reserve(32768);
        return lines;
    }();
    return pool;
}

} // namespace

void ReleaseLine(TLine* line)
{
    line->Paragraph = nullptr;
    Pool().emplace_back(line);
}

int32_t LinePoolCount()
{
    return static_cast<int32_t>(Pool().size());
}
