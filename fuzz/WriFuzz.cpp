// Opens arbitrary bytes as a Windows Write document from memory into a hidden document,
// which must come out sound; then saves it as RTF and opens what was written, which must be
// sound too. scripts/fuzz starts the corpus with the Write fixtures.
#include "DocumentFuzz.h"
#include "model/DocumentFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckOpenSaveAsOpen(data, size, fmtWindowsWrite, fmtRtf, 0, [](TDoc&) {});
    return 0;
}
