/*
 * Reads count signed x, y pairs, 16- or 32-bit each, as doubles; the whole run is checked first,
 * so a short record gives no points at all.
 */
#include "imaging/MetafileRecordReader.h"

namespace MetafilePlayback {

std::vector<double> TRecordReader::Points(uint64_t at, uint64_t count, TCoordinateSize size)
{
    const bool small = size == TCoordinateSize::Bits16;
    if (!Has(at, count * (small ? 4 : 8)))
        return {};
    std::vector<double> xy(static_cast<size_t>(count * 2));
    for (size_t i = 0; i < xy.size(); ++i)
        xy[i] = small ? I16(at + 2 * i) : I32(at + 4 * i);
    return xy;
}

} // namespace MetafilePlayback
