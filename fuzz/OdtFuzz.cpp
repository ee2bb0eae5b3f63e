// Opens arbitrary bytes as an ODT package from memory into a hidden document, which must
// come out sound; then saves it as RTF and opens what was written, which must be sound
// too. scripts/fuzz starts the corpus with the ODT fixtures.
#include "DocumentFuzz.h"
#include "model/DocumentFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckOpenSaveAsOpen(data, size, fmtOpenDocument, fmtRtf, 0, [](TDoc&) {});
    return 0;
}
