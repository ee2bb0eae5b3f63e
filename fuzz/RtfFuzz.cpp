// Opens arbitrary bytes as RTF from memory into a hidden document, which must come out
// sound; then saves it as RTF and opens what was written, which must be sound too.
#include "DocumentFuzz.h"
#include "io/DocumentFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDoc doc(TDocVisibility::Hidden);
    if (!OpenFromMemory(doc, data, size, dfRtf))
        return 0;
    CheckSound(doc);
    TMemory saved;
    SaveToMemory(doc, dfRtf, 0, saved);
    TDoc again(TDocVisibility::Hidden);
    Check(OpenFromMemory(again, saved.Data(), static_cast<size_t>(saved.Size()), dfRtf));
    CheckSound(again);
    return 0;
}
