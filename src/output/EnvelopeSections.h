#pragma once

#include <cstdint>

class TDoc;

// The pages of the envelope sections kept at the end of the document: they are printed
// on their own, never as part of "all pages".
int32_t CountEnvelopePages(const TDoc& doc);
