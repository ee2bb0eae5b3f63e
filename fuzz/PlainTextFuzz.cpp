// Opens arbitrary bytes as plain text (8-bit, or UTF-16 when the first byte is odd)
// into a hidden document, which must come out sound; then saves it as text of the same
// kind and opens that, which must be sound too.
#include "DocumentFuzz.h"
#include "io/SaveDocument.h"
#include "model/DocumentFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool utf16 = (data[0] & 1) != 0;
    CheckOpenSaveOpen(data + 1, size - 1, fmtPlainText, utf16 ? sfUtf16 : 0,
                      [utf16](TDoc& doc) { doc.SetFlag(dfPlainTextUtf16, utf16); });
    return 0;
}
