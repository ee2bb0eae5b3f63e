#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <string>

class TDoc;
class TField;

// The places the window types at after overtyping a multiple selection are empty
// bookmarks of this type whose name is "\001" and the range's index.
inline constexpr uint8_t OvertypeMarkerType = 6;

// An empty bookmark-kind field at the position, inserted as a recorded step: it marks a
// place that moves with the text while the text around it changes.
TField* InsertMarkerField(TDoc& doc, const TTextPosition& position, uint8_t typeCode,
                          const std::u16string& instruction);

// Whether the field is a place marker left by overtyping a multiple selection.
bool IsOvertypeMarker(const TField& field);
