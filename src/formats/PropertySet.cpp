#include "formats/PropertySet.h"

// Stand-in until the property-set reader is built.
const std::array<uint8_t, 16> SummaryInformationFormatId {};
const std::u16string SummaryInformationStreamName = u"\x05SummaryInformation";

std::optional<std::map<uint32_t, TPropertyValue>> ReadPropertySet(const std::vector<uint8_t>&, const std::array<uint8_t, 16>&) { return std::nullopt; }
std::vector<uint8_t> WritePropertySet(const std::array<uint8_t, 16>&, const std::map<uint32_t, TPropertyValue>&) { return {}; }
