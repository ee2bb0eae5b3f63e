#pragma once

// The DOC writer's pictures: the block in the "Data" stream that a picture character
// points to, a picture header followed by the drawing records of an inline shape and,
// for a picture, its image.

#include <cstdint>
#include <vector>

class TDocObject;

// Appends the block of the picture or horizontal rule to data and returns its offset, the
// picture character's location. A metafile goes in as the PNG rendered from it.
uint32_t BuildPictureData(const TDocObject& object, std::vector<uint8_t>& data);
