// Opens arbitrary bytes as RTF from memory into a hidden document, which must come out
// sound; then saves it as RTF and opens what was written, which must be sound too.
#include "DocumentFuzz.h"
#include "model/DocumentFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckOpenSaveOpen(data, size, fmtRtf, 0, [](TDoc&) {});
    return 0;
}
