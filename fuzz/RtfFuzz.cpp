// Opens arbitrary bytes as RTF from memory into a hidden document; whatever the input,
// the document must come out sound: its stories add up to its paragraphs, every
// paragraph but the open last one of the main text ends with a mark, and each
// paragraph's character codes are the ones its content stream describes.
#include "FuzzCheck.h"
#include "io/OpenDocument.h"
#include "model/Doc.h"
#include "model/Par.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace {

bool EndsWithMark(const TPar& par)
{
    if (par.Length() == 0)
        return false;
    const uint8_t last = par.CodeAt(par.Length() - 1);
    return last == ccParagraphMark || last == ccSectionBreak || last == ccCellEnd ||
           last == ccRowEnd;
}

void CheckSound(const TDoc& doc)
{
    const int32_t stories = std::accumulate(doc.StoryCounts.begin(), doc.StoryCounts.end(), 0);
    Check(stories == doc.ParCount());
    Check(doc.ParCount() > 0);
    TMemory derived;
    for (int32_t i = 0; i < doc.ParCount(); ++i) {
        const TPar* par = doc.Par(i);
        // A hidden document keeps its last main-text paragraph open, as a paste needs.
        if (i != doc.StoryCounts[siMainText] - 1)
            Check(EndsWithMark(*par));
        DeriveCharCodes(par->Stream, derived);
        Check(derived.Size() == par->Codes.Size());
        if (derived.Size() > 0)
            Check(std::memcmp(derived.Data(), par->Codes.Data(),
                              static_cast<size_t>(derived.Size())) == 0);
    }
}

} // namespace

// Opening a document sets up the font manager, and the font configuration library keeps
// a few allocations of its own until the process ends: not the reader's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDoc doc(TDocVisibility::Hidden);
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    options.Format = 0; // RTF
    options.Data = data;
    options.Length = size;
    if (doc.OpenDocument(options))
        CheckSound(doc);
    return 0;
}
